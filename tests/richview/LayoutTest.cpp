// Paragraph layout with real fonts: widths in percent, justification, borders,
// indents, line flags, tabs and list markers.
#include "richview/RichTestSupport.h"
#include "platform/richview/RVIncrementalLayout.h"
#include "platform/richview/RVLayout.h"
#include "platform/richview/RVLayoutEnv.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace rv;

namespace {
// Must stay long enough to wrap: the justification test asserts at least three lines at a width of
// 300, and the indent test at least two at 250. Shortening it stops those tests at their ASSERT
// lines.
const QString kLong = QStringLiteral(
    "Interest compounds when the earnings of each period are added to the principal, so that the "
    "next period earns interest on a larger amount than the one before it did.");
}

TEST(Layout, PercentWidthFillsTheLineAndFollowsTheWidth)
{
    StyleSheet sheet;
    sheet.paraStyles[0].leftIndent = 10;
    sheet.paraStyles[0].rightIndent = 20;
    RVData d;
    auto *w = new rvtest::FakeControl(50, 20);
    ControlItem *c = rvtest::addControl(d, w, true, 2);
    // The percentage is taken of the line between the indents, not of the whole width: at 400 the
    // box gets 400 - 10 - 20 = 370, at 250 it gets 220. The control's own size of 50 by 20 must
    // not show through.
    c->percentWidth = 100;
    for (qreal width : {400.0, 250.0}) {
        FormattedData fd = Layout::format(d, sheet, width);
        const Box *b = fd.boxOfItem(0);
        ASSERT_NE(b, nullptr);
        EXPECT_DOUBLE_EQ(b->rect.left(), 10);
        EXPECT_DOUBLE_EQ(b->rect.width(), width - 30);
        // The inner rectangle loses another 4 px, which is the 2 passed to addControl taken off
        // both the left and the right side: 366 inside a box of 370.
        EXPECT_DOUBLE_EQ(b->inner().width(), width - 34);
    }
}

TEST(Layout, JustifiedLinesReachTheRightEdgeExceptTheLast)
{
    StyleSheet sheet;
    sheet.paraStyles[0].alignment = Alignment::Justify;
    RVData d;
    rvtest::addText(d, kLong);
    const qreal width = 300;
    FormattedData fd = Layout::format(d, sheet, width);
    ASSERT_GE(fd.lines.size(), 3u);
    QFontMetricsF fm(sheet.text(0).font());
    for (size_t i = 0; i < fd.lines.size(); ++i) {
        const Line &ln = fd.lines[i];
        const Box &first = fd.boxes[size_t(ln.firstBox)];
        const Box &last = fd.boxes[size_t(ln.firstBox + ln.boxCount - 1)];
        // The right edge is worked out from the natural advance of the last box's text, not from
        // its rectangle. This reaches the full width only if no widened space lies inside that
        // last box, so the stretch has to sit before it.
        const qreal right = last.rect.left() + fm.horizontalAdvance(d.item(0)->text.mid(last.start(), last.length));
        EXPECT_DOUBLE_EQ(first.rect.left(), 0);
        if (i + 1 < fd.lines.size())
            EXPECT_NEAR(right, width, 0.01) << "line " << i;
        else
            EXPECT_LT(right, width - 20) << "the last line keeps its natural spacing";
    }
    // Same text left-aligned: lines end short of the edge.
    sheet.paraStyles[0].alignment = Alignment::Left;
    FormattedData left = Layout::format(d, sheet, width);
    // Justifying spreads the slack of lines that are already broken, so changing the alignment
    // must leave the number of lines as it was.
    EXPECT_EQ(left.lines.size(), fd.lines.size());
}

TEST(Layout, CentreAndRightAlignment)
{
    StyleSheet sheet;
    ParaStyle centre, right;
    centre.alignment = Alignment::Center;
    right.alignment = Alignment::Right;
    sheet.paraStyles.push_back(centre);
    sheet.paraStyles.push_back(right);
    RVData d;
    rvtest::addText(d, QStringLiteral("middle"), 0, true, 1);
    rvtest::addText(d, QStringLiteral("end"), 0, true, 2);
    FormattedData fd = Layout::format(d, sheet, 400);
    QFontMetricsF fm(sheet.text(0).font());
    const Box *m = fd.boxOfItem(0);
    const Box *r = fd.boxOfItem(1);
    // Half the text's advance added to its left edge gives the middle of the word, which has to
    // fall on 200, half of the 400 available. The right-aligned word is checked by its end
    // instead, at 400.
    EXPECT_NEAR(m->rect.left() + fm.horizontalAdvance(QStringLiteral("middle")) / 2, 200, 0.01);
    EXPECT_NEAR(r->rect.left() + fm.horizontalAdvance(QStringLiteral("end")), 400, 0.01);
}

TEST(Layout, BottomBorderAddsItsOffsetAndWidthBelowTheText)
{
    StyleSheet sheet;
    ParaStyle bordered;
    bordered.border.style = BorderStyle::Single;
    bordered.border.width = 2;
    bordered.border.borderOffsets.bottom = 3;
    // The fourth flag is the bottom side; the other three stay hidden, so the frame may add
    // nothing at the left or the top.
    bordered.border.visibleBorders = {false, false, false, true};
    bordered.spaceAfter = 4;
    sheet.paraStyles.push_back(bordered);
    RVData d;
    rvtest::addText(d, QStringLiteral("Total"), 0, true, 1);
    rvtest::addText(d, QStringLiteral("Next"), 0, true, 0);
    FormattedData fd = Layout::format(d, sheet, 300);
    ASSERT_EQ(fd.paras.size(), 2u);
    const Line &l0 = fd.lines[0];
    const ParaFrame &p0 = fd.paras[0];
    // Only the bottom side is visible: the text starts at the top, the border sits below it.
    EXPECT_DOUBLE_EQ(l0.top, 0);
    EXPECT_DOUBLE_EQ(p0.textRect.bottom(), l0.top + l0.height);
    // The frame ends 5 px under the text: 3 of offset, then 2 of line width.
    EXPECT_DOUBLE_EQ(p0.rect.bottom(), p0.textRect.bottom() + 3 + 2);
    // The space after the paragraph is counted from the outside of the border, so the next line
    // starts 3 + 2 + 4 = 9 px below the text of the first paragraph.
    EXPECT_DOUBLE_EQ(fd.lines[1].top, p0.rect.bottom() + 4);
    EXPECT_DOUBLE_EQ(p0.textRect.left(), 0) << "hidden sides take no room";
}

TEST(Layout, ParagraphAndLineFlags)
{
    StyleSheet sheet;
    RVData d;
    rvtest::addText(d, QStringLiteral("one"));
    rvtest::addText(d, QStringLiteral(" same"), 0, false);
    TextItem *nl = rvtest::addText(d, QStringLiteral("line"), 0, false);
    nl->sameAsPrev = false;
    nl->newLine = true;
    rvtest::addText(d, QStringLiteral("two"));
    FormattedData fd = Layout::format(d, sheet, 400);
    EXPECT_EQ(fd.paras.size(), 2u);
    ASSERT_EQ(fd.lines.size(), 3u);
    EXPECT_EQ(fd.boxOfItem(1)->lineNo, 0);
    EXPECT_EQ(fd.boxOfItem(2)->lineNo, 1);
    EXPECT_EQ(fd.boxOfItem(3)->lineNo, 2);
    EXPECT_GT(fd.boxOfItem(1)->rect.left(), fd.boxOfItem(0)->rect.left());
}

TEST(Layout, IndentsSpacingAndLineSpacing)
{
    StyleSheet sheet;
    ParaStyle p;
    p.leftIndent = 20;
    p.firstIndent = 15;
    p.spaceBefore = 7;
    p.lineSpacing = 200;
    // Replaces style 0 itself, the style that addText uses when no paragraph style is passed.
    sheet.paraStyles[0] = p;
    RVData d;
    rvtest::addText(d, kLong);
    FormattedData fd = Layout::format(d, sheet, 250);
    ASSERT_GE(fd.lines.size(), 2u);
    // The space before applies to the first paragraph of the document too, so the text does not
    // start at 0.
    EXPECT_DOUBLE_EQ(fd.lines[0].top, 7);
    // The first-line indent is added to the left indent, 20 + 15 = 35, while the second line falls
    // back to 20.
    EXPECT_DOUBLE_EQ(fd.boxes[size_t(fd.lines[0].firstBox)].rect.left(), 35);
    EXPECT_DOUBLE_EQ(fd.boxes[size_t(fd.lines[1].firstBox)].rect.left(), 20);
    // A spacing of 200 percent doubles the distance from one line top to the next. The line's own
    // height stays the unspaced one, which is why the factor 2 appears on the right-hand side.
    EXPECT_DOUBLE_EQ(fd.lines[1].top - fd.lines[0].top, 2 * fd.lines[0].height);
    for (const Box &b : fd.boxes)
        EXPECT_LE(b.rect.left() + 0, 250);
}

TEST(Layout, TabStopsAndLeaders)
{
    StyleSheet sheet;
    sheet.paraStyles[0].tabs = {{100, TabAlign::Left, QString()}, {250, TabAlign::Right, QStringLiteral(".")}};
    RVData d;
    rvtest::addText(d, QStringLiteral("Cash"));
    auto tab1 = std::make_unique<TabItem>();
    // The tab has to continue the paragraph, or it would not share a line with the text before it.
    // The items end up as 0 "Cash", 1 tab, 2 "debit", 3 tab, 4 "1,200", and the checks below use
    // these indices.
    tab1->sameAsPrev = true;
    d.append(std::move(tab1));
    rvtest::addText(d, QStringLiteral("debit"), 0, false);
    auto tab2 = std::make_unique<TabItem>();
    tab2->sameAsPrev = true;
    d.append(std::move(tab2));
    rvtest::addText(d, QStringLiteral("1,200"), 0, false);
    FormattedData fd = Layout::format(d, sheet, 400);
    QFontMetricsF fm(sheet.text(0).font());
    // A left stop fixes where the following text begins; the right stop at 250 fixes where it
    // ends, so "1,200" is checked by its left edge plus its advance.
    EXPECT_DOUBLE_EQ(fd.boxOfItem(2)->rect.left(), 100);
    EXPECT_NEAR(fd.boxOfItem(4)->rect.left() + fm.horizontalAdvance(QStringLiteral("1,200")), 250, 0.01);
    // The leader travels as the label of the tab's own box, not of the text that follows it.
    EXPECT_EQ(fd.boxOfItem(3)->label, QStringLiteral("."));
    // Past the last stop, tabs go to the next multiple of 48 px.
    sheet.paraStyles[0].tabs.clear();
    fd = Layout::format(d, sheet, 400);
    // Relies on "Cash" being narrower than 48 px in the default font; a wider word would push the
    // tab on to 96.
    EXPECT_DOUBLE_EQ(fd.boxOfItem(2)->rect.left(), 48);
}

TEST(Layout, NumberedListMarkers)
{
    StyleSheet sheet;
    ListStyle ls;
    ListLevel lv;
    lv.listType = ListType::Decimal;
    lv.formatString = QStringLiteral("%0:s.");
    lv.leftIndent = 24;
    lv.firstIndent = 0;
    lv.markerIndent = 4;
    ls.levels.push_back(lv);
    ListLevel sub = lv;
    sub.listType = ListType::LowerAlpha;
    // %0 stands for the number of the outer level and %1 for that of this level, each written in
    // its own level's list type, so the first sub-item under item 1 reads "1.a)".
    sub.formatString = QStringLiteral("%0:s.%1:s)");
    ls.levels.push_back(sub);
    sheet.listStyles.push_back(ls);
    RVData d;
    // Appends two items per entry, the marker that opens the paragraph and the text that continues
    // it, so markers have even item indices and texts odd ones.
    auto addItem = [&](int level, const QString &s) {
        auto m = std::make_unique<MarkerItem>();
        m->listNo = 0;
        m->level = level;
        d.append(std::move(m));
        rvtest::addText(d, s, 0, false);
    };
    addItem(0, QStringLiteral("first"));
    addItem(1, QStringLiteral("sub"));
    addItem(1, QStringLiteral("sub"));
    addItem(0, QStringLiteral("second"));
    addItem(1, QStringLiteral("sub again"));
    FormattedData fd = Layout::format(d, sheet, 400);
    QStringList labels;
    for (const Box &b : fd.boxes)
        if (b.kind == BoxKind::Marker)
            labels << b.label;
    // The inner counter runs on between neighbouring sub-items (a, b) and starts again at a once
    // the outer level has moved to 2.
    EXPECT_EQ(labels, (QStringList{"1.", "1.a)", "1.b)", "2.", "2.a)"}));
    EXPECT_DOUBLE_EQ(fd.boxOfItem(0)->rect.left(), 4);
    EXPECT_DOUBLE_EQ(fd.boxOfItem(1)->rect.left(), 24) << "text starts at the level's indent";
}

TEST(Layout, RulesTablesAndEmptyParagraphsTakeTheirRoom)
{
    StyleSheet sheet;
    RVData d;
    d.addEmptyParagraph();
    auto br = std::make_unique<BreakItem>();
    br->width = 3;
    d.append(std::move(br));
    rvtest::addText(d, QStringLiteral("after"), 0, false); // forced to start a paragraph after a rule
    EXPECT_FALSE(d.item(2)->sameAsPrev);
    FormattedData fd = Layout::format(d, sheet, 200);
    ASSERT_EQ(fd.lines.size(), 3u);
    EXPECT_GT(fd.lines[0].height, 10) << "an empty paragraph is one line of the font high";
    // The rule takes more room than its line: 3 px of width plus 10 px of space make a box 13
    // high.
    EXPECT_DOUBLE_EQ(fd.boxOfItem(1)->rect.height(), 13);
    EXPECT_DOUBLE_EQ(fd.boxOfItem(1)->rect.width(), 200);
    // The total height ends at the bottom of the last line, and heightForWidth must agree with a
    // full format at the same width.
    EXPECT_DOUBLE_EQ(fd.height, fd.lines[2].top + fd.lines[2].height);
    EXPECT_DOUBLE_EQ(Layout::heightForWidth(d, sheet, 200), fd.height);
}

TEST(Layout, PrinterResolutionScalesLengthsAndFonts)
{
    StyleSheet sheet;
    sheet.paraStyles[0].leftIndent = 10;
    RVData d;
    rvtest::addText(d, QStringLiteral("Scaled"));
    FormattedData screen = Layout::format(d, sheet, 400, 96);
    // Lengths from the style sheet scale by 600 / 96 = 6.25, so the indent of 10 becomes 62.5. The
    // available width is already in device pixels and is passed scaled, 400 * 6.25 = 2500.
    FormattedData paper = Layout::format(d, sheet, 2500, 600);
    EXPECT_DOUBLE_EQ(paper.boxOfItem(0)->rect.left(), 62.5);
    // The tolerance is wide because font heights need not scale exactly with the resolution,
    // unlike the indent above.
    EXPECT_NEAR(paper.lines[0].height / screen.lines[0].height, 6.25, 0.6);
}

TEST(Layout, UnbreakableContentWidensTheContentNotTheLine)
{
    StyleSheet sheet;
    RVData d;
    rvtest::addText(d, QStringLiteral("Supercalifragilisticexpialidocious"));
    FormattedData fd = Layout::format(d, sheet, 40);
    EXPECT_EQ(fd.lines.size(), 1u);
    EXPECT_GT(fd.contentWidth, 40);
    const WidthRange w = Layout::widths(d, sheet);
    // A single word offers no place to break, so the narrowest width it can take equals its width
    // on one line.
    EXPECT_DOUBLE_EQ(w.min, w.max);
}

// A text style changed in place (the sheet's entry edited, its number
// kept) lays its texts out in the new look: every format after the change,
// by itself or by the layout a view keeps across passes, equals a format of
// new items that were never measured. A measure kept from the old look
// leaves the old widths and line breaks.
TEST(Layout, ATextStyleChangedInPlaceIsMeasuredAgain)
{
    struct Change {
        const char *what;
        void (*apply)(TextStyle &);
    };
    // The changes pile up, since the style is not reset between them: "bold" is tried at size 15,
    // and "capitals" with everything before it still in force. Each step is therefore compared
    // with a fresh format of the same combined style.
    const Change changes[] = {
        {"size", [](TextStyle &t) { t.size = 15; }},
        {"bold", [](TextStyle &t) { t.bold = true; }},
        {"italic", [](TextStyle &t) { t.italic = true; }},
        {"family", [](TextStyle &t) { t.fontName = QStringLiteral("Times New Roman"); }},
        {"character scale", [](TextStyle &t) { t.charScale = 70; }},
        {"character spacing", [](TextStyle &t) { t.charSpacing = 3; }},
        {"capitals", [](TextStyle &t) { t.allCaps = true; }},
    };
    const qreal width = 300;
    // Style 1 is changed; the text in style 0 beside it is not.
    const auto fill = [](RVData &d) {
        rvtest::addText(d, kLong, 1);
        rvtest::addText(d, QStringLiteral(" and more"), 0, false);
        rvtest::addText(d, kLong, 1);
    };
    StyleSheet sheet;
    sheet.textStyles.push_back(sheet.textStyles[0]);
    RVData kept;
    fill(kept);
    IncrementalLayout viewLayout;
    FormattedData viewed;
    // This format and the view's first one below run before any change, so that the kept items and
    // the view's layout already hold measures of the old look. Without them there would be nothing
    // stale to detect.
    Layout::format(kept, sheet, width);
    viewLayout.format(kept, sheet, width, 96, viewed);
    for (const Change &c : changes) {
        c.apply(sheet.textStyles[1]);
        // New items in each round give a reference that cannot carry a measure from an earlier
        // look.
        RVData unmeasured;
        fill(unmeasured);
        const FormattedData fresh = Layout::format(unmeasured, sheet, width);
        // The view's layout runs before the separate format of the same items. In the other order,
        // that format could renew the items' measures first and hide a stale one from this check.
        viewLayout.format(kept, sheet, width, 96, viewed);
        const std::pair<const char *, FormattedData> formats[] = {{"a format", Layout::format(kept, sheet, width)},
                                                                   {"the view's layout", std::move(viewed)}};
        for (const auto &[by, fd] : formats) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << by);
            EXPECT_EQ(fd.height, fresh.height);
            EXPECT_EQ(fd.contentWidth, fresh.contentWidth);
            // Guards the indexing below; a mismatch ends the whole test, including the changes
            // still to come.
            ASSERT_EQ(fd.boxes.size(), fresh.boxes.size());
            for (size_t i = 0; i < fresh.boxes.size(); ++i) {
                EXPECT_EQ(fd.boxes[i].rect, fresh.boxes[i].rect) << "box " << i;
                EXPECT_EQ(fd.boxes[i].start(), fresh.boxes[i].start()) << "box " << i;
                EXPECT_EQ(fd.boxes[i].length, fresh.boxes[i].length) << "box " << i;
            }
        }
        // The result was moved into the array above, so it is put back to a known empty state
        // before the view's layout writes to it in the next round.
        viewed = FormattedData();
    }
}

TEST(Layout, FiguresBreakAtTheSpacesBetweenThemAndNeverInside)
{
    // A row of amounts wraps between its figures, as words do; a point or a
    // comma between digits never ends a line.
    struct Case {
        const char *text;
        // Positions count the UTF-16 units of the QString, and spaces belong to the piece before
        // them. In "12  34 x" the two spaces fill 2 and 3, so the next piece starts at 4. In the
        // last case the no-break space joins "12" and "34" into one piece and counts as one unit,
        // though it takes two bytes in UTF-8, so "56" starts at 6.
        std::vector<int> starts; // where each piece the line may end after begins
    } cases[] = {
        {"12 34 56", {0, 3, 6}},
        {"12305.47 881.3 4412.9", {0, 9, 15}},
        {"1,200 3,400 5", {0, 6, 12}},
        {"12  34 x", {0, 4, 7}},
        {"a 12 34 b", {0, 2, 5, 8}},
        {"$12 $34 -5 6%", {0, 4, 8, 11}},
        {"12\u00A034 56", {0, 6}},
    };
    StyleSheet sheet;
    detail::FontCache fonts(sheet, 96);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TextItem item(QString::fromUtf8(c.text));
        // Measures the item directly, without a layout or a width, so the segments show every
        // place where a line may end rather than the breaks chosen for one width.
        detail::measureText(item, fonts.get(0));
        std::vector<int> starts;
        for (size_t k = 0; k < item.measure.segments.size(); ++k)
            starts.push_back(item.measure.start(k));
        EXPECT_EQ(starts, c.starts);
    }
}
