// The "style" section: every attribute, the loading modes and their maps.
#include "richtext/RVXMLStyleMaps.h"
#include "richtext/RichViewXML.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace rv;

namespace {

struct Section {
    TXMLTree tree;
    TXMLTag *style = nullptr;
    explicit Section(const QString &text)
    {
        tree.Parse(text);
        style = tree.Items.Find("style");
    }
};

QString written(const StyleSheet &sheet, bool names = true)
{
    TXMLTree tree;
    TXMLTag *style = tree.Items.Add("style", &tree, &tree);
    WriteStyleSection(*style, sheet, names, false);
    QStringList lines;
    tree.WriteLines(lines, false);
    return lines.join("\n");
}

StyleSheet sheetWithTextStyles(int n)
{
    StyleSheet s;
    for (int i = 1; i < n; ++i) {
        TextStyle t;
        t.size = 10 + i;
        s.textStyles.push_back(t);
    }
    return s;
}

} // namespace

TEST(RVXMLStyles, FixtureReadsEveryAttribute)
{
    Document doc;
    TRichViewXML x;
    x.Document = &doc;
    x.LoadFromString(QString::fromUtf8(testsupport::readFixture("richtext/styles.rvxml")));
    const StyleSheet &s = doc.styles();
    EXPECT_EQ(s.inactiveSelColor, 0x112233u);
    EXPECT_EQ(s.inactiveSelTextColor, 0x00FFFFu);
    ASSERT_EQ(s.textStyles.size(), 2u);
    const TextStyle &t = s.textStyles[0];
    EXPECT_EQ(t.backColor, 0xFFFF00u);
    EXPECT_EQ(t.charScale, 90);
    EXPECT_EQ(t.charSpacing, 5);
    EXPECT_EQ(t.charset, 161);
    EXPECT_EQ(t.fontName, "Times New Roman");
    EXPECT_TRUE(t.jump && t.bold && t.italic && t.underline && t.strikeOut && t.overline && t.allCaps && t.unicode);
    EXPECT_EQ(t.protection, unsigned(ProtectStyle | ProtectStickToBottom));
    EXPECT_EQ(t.biDiMode, BiDiMode::RightToLeft);
    EXPECT_FALSE(t.standard);
    EXPECT_TRUE(t.rtfCode && t.htmlCode);
    ASSERT_EQ(s.paraStyles.size(), 1u);
    const ParaStyle &p = s.paraStyles[0];
    EXPECT_EQ(p.alignment, Alignment::Justify);
    EXPECT_EQ(p.border.style, BorderStyle::Double);
    EXPECT_FALSE(p.border.visibleBorders.left);
    EXPECT_TRUE(p.border.visibleBorders.top);
    EXPECT_EQ(p.lineSpacingType, LineSpacingType::SpaceBetween);
    EXPECT_TRUE(p.noWrap && p.readOnly && p.keepLinesTogether && p.keepWithNext);
    ASSERT_EQ(p.tabs.size(), 2u);
    EXPECT_EQ(p.tabs[1].align, TabAlign::Center);
    EXPECT_EQ(p.tabs[1].leader, "-");
    ASSERT_EQ(s.listStyles.size(), 1u);
    const ListStyle &l = s.listStyles[0];
    ASSERT_EQ(l.levels.size(), 3u);
    EXPECT_EQ(l.levels[0].listType, ListType::UpperRoman);
    EXPECT_EQ(l.levels[0].formatStringW, "%0)");
    EXPECT_EQ(l.levels[0].markerAlignment, MarkerAlign::Right);
    EXPECT_FALSE(l.levels[0].continuous);
    EXPECT_TRUE(l.levels[0].legalStyleNumbering);
    EXPECT_EQ(l.levels[0].font.name, "Courier New");
    EXPECT_TRUE(l.levels[0].font.strikeOut);
    ASSERT_TRUE(l.levels[1].imageList);
    EXPECT_EQ(l.levels[1].imageList->count(), 2);
    EXPECT_EQ(l.levels[2].picture.image.size(), QSize(3, 2));
}

TEST(RVXMLStyles, DefaultsAreLeftOut)
{
    StyleSheet s;
    s.textStyles[0] = TextStyle{};
    s.paraStyles[0] = ParaStyle{};
    s.paraStyles[0].noWrap = true;
    ListStyle list;
    ListLevel level;
    level.listType = ListType::Decimal;
    level.formatString = "%0:s.";
    list.levels.push_back(level);
    s.listStyles.push_back(list);
    s.textStyles.push_back(TextStyle{});
    s.textStyles[1].styleName = "Normal";
    s.textStyles[1].charSpacing = 5;
    EXPECT_EQ(written(s), "<style inactiveselcolor=\"clHighlight\" inactiveseltextcolor=\"clHighlightText\">\n"
                          "<font />\n"
                          "<font charspacing=\"5\" name=\"Normal\" />\n"
                          "<para wrap=\"0\" />\n"
                          "<list>\n"
                          "<marker type=\"decimal\" formatstr=\"%0:s.\" />\n"
                          "</list>\n"
                          "</style>");
    // names only when asked for
    EXPECT_FALSE(written(s, false).contains("name="));
}

TEST(RVXMLStyles, LoadingModes)
{
    const QString text = "<style inactiveselcolor=\"clRed\"><font size=\"13\"/><font size=\"99\" bold=\"1\"/></style>";
    // Ignore: nothing changes, the maps are the identity over the sheet.
    {
        StyleSheet sheet = sheetWithTextStyles(4);
        const StyleSheet before = sheet;
        TRVXMLStyleMaps maps;
        Section sec(text);
        ReadStyleSection(sec.style, sheet, slmIgnore, maps);
        EXPECT_TRUE(sheet == before);
        EXPECT_EQ(maps.Text, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(maps.Para, (std::vector<int>{0}));
    }
    // Replace: two text styles; the paragraph styles are kept since the section has none.
    {
        StyleSheet sheet = sheetWithTextStyles(4);
        TRVXMLStyleMaps maps;
        Section sec(text);
        QStringList warnings;
        ReadStyleSection(sec.style, sheet, slmReplace, maps, {}, &warnings);
        EXPECT_EQ(sheet.textStyles.size(), 2u);
        EXPECT_EQ(sheet.paraStyles.size(), 1u);
        EXPECT_EQ(sheet.inactiveSelColor, clRed);
        EXPECT_EQ(maps.Text, (std::vector<int>{0, 1}));
        EXPECT_EQ(maps.Para, (std::vector<int>{0}));
        EXPECT_EQ(warnings.size(), 1);
    }
    // Merge: the first equals sheet style 3, the second is appended.
    {
        StyleSheet sheet = sheetWithTextStyles(4); // sizes 10, 11, 12, 13
        TRVXMLStyleMaps maps;
        Section sec(text);
        ReadStyleSection(sec.style, sheet, slmMerge, maps);
        EXPECT_EQ(maps.Text, (std::vector<int>{3, 4}));
        ASSERT_EQ(sheet.textStyles.size(), 5u);
        EXPECT_FALSE(sheet.textStyles[4].standard);
        EXPECT_TRUE(sheet.textStyles[4].bold);
    }
    // Map: each read style goes to the most similar; nothing is appended.
    {
        StyleSheet sheet = sheetWithTextStyles(4);
        TRVXMLStyleMaps maps;
        Section sec("<style><font size=\"12\"/><font jump=\"1\"/><para align=\"center\"/></style>");
        ReadStyleSection(sec.style, sheet, slmMap, maps);
        EXPECT_EQ(maps.Text.size(), 2u);
        EXPECT_EQ(maps.Text[0], 2);
        EXPECT_EQ(maps.Para, (std::vector<int>{0}));
        EXPECT_EQ(sheet.textStyles.size(), 4u);
    }
}

TEST(RVXMLStyles, ContentFollowsTheMaps)
{
    Document doc;
    doc.styles() = sheetWithTextStyles(4);
    TRichViewXML x;
    x.Document = &doc;
    x.StyleLoadingMode = slmMerge;
    x.LoadFromString("<rvxml><style><font size=\"13\"/><font size=\"40\"/><para/></style>"
                     "<document><text>a</text><text textstyleno=\"1\">b</text></document></rvxml>");
    ASSERT_EQ(doc.data().count(), 2);
    EXPECT_EQ(doc.data().item(0)->styleNo, 3);
    EXPECT_EQ(doc.data().item(1)->styleNo, 4);
}
