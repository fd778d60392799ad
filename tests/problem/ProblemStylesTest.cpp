// The problem's "styles" section on the player's style sheet.
#include "problem/QMXProblem.h"
#include "problem/QMXStyleSection.h"

#include <gtest/gtest.h>

using namespace rv;

namespace {

// The player's sheet: standard text styles "Normal text" and "Arial text",
// standard paragraph style "Normal", and an "EX_" style left from an export.
StyleSheet playerSheet()
{
    StyleSheet s;
    s.textStyles[0].styleName = "Normal text";
    s.textStyles[0].fontName = "Times New Roman";
    TextStyle arial;
    arial.styleName = "Arial text";
    s.textStyles.push_back(arial);
    TextStyle ex;
    ex.styleName = "EX_Old";
    s.textStyles.push_back(ex);
    return s;
}

QByteArray doc(const char *styles)
{
    return QByteArray("<?xml version=\"1.0\"?><qmx version=\"1.0\"><styles>") + styles
        + "</styles><objects/><windows/><layout/><controller/></qmx>";
}

} // namespace

TEST(ProblemStyles, ReadsStylesOnTheStandardOnes)
{
    TQMXProblem p;
    p.AssignStyle(playerSheet());
    p.LoadFromBytes(doc("<font name=\"Big\" base=\"normal TEXT\" size=\"14\" bold=\"1\" color=\"clRed\"/>"
                        "<font name=\"Orphan\" base=\"nosuch\" italic=\"1\"/>"
                        "<para name=\"Tabs\" base=\"Normal\" align=\"Center\" keeplinestogether=\"1\" linespacingtype=\"absolute\">"
                        "<tab position=\"20\" align=\"RIGHT\"/><tab position=\"40\" leader=\".\"/></para>"
                        "<unknown/>"));
    const StyleSheet &s = *p.Styles();
    ASSERT_EQ(s.textStyles.size(), 4u); // EX_Old removed, two added
    EXPECT_EQ(s.textStyles[2].styleName, "Big");
    EXPECT_EQ(s.textStyles[2].fontName, "Times New Roman"); // from the base
    EXPECT_EQ(s.textStyles[2].size, 14);
    EXPECT_TRUE(s.textStyles[2].bold);
    EXPECT_EQ(s.textStyles[2].color, 0x0000FFu);
    EXPECT_FALSE(s.textStyles[2].standard);
    // an unknown base keeps the defaults and the style stays standard
    EXPECT_TRUE(s.textStyles[3].standard);
    EXPECT_EQ(s.textStyles[3].fontName, "Arial");
    ASSERT_EQ(s.paraStyles.size(), 2u);
    EXPECT_EQ(s.paraStyles[1].alignment, Alignment::Center);
    EXPECT_TRUE(s.paraStyles[1].keepLinesTogether);
    EXPECT_EQ(s.paraStyles[1].lineSpacingType, LineSpacingType::SpaceBetween);
    ASSERT_EQ(s.paraStyles[1].tabs.size(), 2u);
    EXPECT_EQ(s.paraStyles[1].tabs[0].align, TabAlign::Right);
    EXPECT_EQ(s.paraStyles[1].tabs[1].leader, ".");

    // Written: only styles that are not standard, as differences from the base.
    const QString written = QString::fromUtf8(p.SaveToBytes(false));
    EXPECT_TRUE(written.contains("<styles><font name=\"Normal text.1\" base=\"Normal text\" color=\"clRed\" size=\"14\" "
                                 "bold=\"1\"/><para name=\"Normal.1\" base=\"Normal\" align=\"center\" "
                                 "linespacingtype=\"absolute\" keeplinestogether=\"1\"><tab position=\"20\" "
                                 "align=\"right\"/><tab position=\"40\" leader=\".\"/></para></styles>"))
        << written.toStdString();

    // A bad tab position stops the load.
    TQMXProblem bad;
    bad.AssignStyle(playerSheet());
    EXPECT_ANY_THROW(bad.LoadFromBytes(doc("<para name=\"x\"><tab position=\"q\"/></para>")));
}

TEST(ProblemStyles, NormalisesNames)
{
    StyleSheet s = playerSheet();
    TextStyle h;
    h.styleName = "Heading";
    h.fontName = "Times New Roman";
    h.standard = false;
    s.textStyles.push_back(h);
    s.textStyles.push_back(h);
    TextStyle derived;
    derived.styleName = "dir\\Normal text.7";
    derived.standard = false;
    derived.fontName = "Times New Roman";
    s.textStyles.push_back(derived);
    TextStyle arialBased;
    arialBased.styleName = "Arial text.2";
    arialBased.standard = false;
    s.textStyles.push_back(arialBased);
    s.textStyles.push_back(s.textStyles[0]); // a standard duplicate name
    const TQMXStyleBases bases = NormalizeStyleNames(s);
    EXPECT_EQ(s.textStyles[3].styleName, "Normal text.1");
    EXPECT_EQ(s.textStyles[4].styleName, "Normal text.2");
    EXPECT_EQ(s.textStyles[5].styleName, "dir\\Normal text.7"); // derives from its base already
    EXPECT_EQ(s.textStyles[6].styleName, "Arial text.2");      // Arial font: based on text style 1
    EXPECT_EQ(bases.Text[6], 1);
    EXPECT_EQ(s.textStyles[7].styleName, "Normal text.3");
    EXPECT_EQ(bases.Text[0], -1);

    ResetStyles(&s);
    EXPECT_EQ(s.textStyles.size(), 3u); // standard ones, EX_ gone, the standard duplicate stays
}

TEST(ProblemStyles, WithoutSheetTheSectionIsKept)
{
    TQMXProblem p;
    p.LoadFromBytes(doc("<font name=\"EX_Big\" base=\"Normal\" size=\"14\"/>"));
    EXPECT_TRUE(QString::fromUtf8(p.SaveToBytes(false)).contains("<styles><font name=\"EX_Big\" base=\"Normal\" size=\"14\"/></styles>"));
}
