// The graph control: layout, the default picture's axes and ticks, the
// lists of parts, clearing and copying, and the order of the passes.
#include "graph/KXGraphBlob.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXGraphShape.h"
#include "graph/KXXYGraph.h"

#include "graph/GraphFixture.h"

#include <QPointer>
#include <gtest/gtest.h>

using graphtest::rgbAt;
using graphtest::TestPlot;

namespace {

// Most tests here build a graph, change its model, draw it through graphtest::render and then
// compare single pixels or model values with numbers worked out by hand. A 300 by 300 control has
// a plot of 20..280, so the default range of -10..10 gets 13 pixels a unit. Pixels, plot
// rectangles and blob layers are read only after a rendering, because that is what brings them up
// to date. Parts are created with new and belong to the graph, or to another part, which deletes
// them.
const QRgb kAxis = 0x000000;   // clBtnText
const QRgb kPaper = 0xFFFFFF;  // clWindow

// A part of the draggable kind without a picture.
class TestBlob : public TKXGraphBlob
{
public:
    explicit TestBlob(QObject *owner) : TKXGraphBlob(owner) {}
    // Set by the SetLayer override, so a test can see whether a rendering handed out a layer. The
    // field hides the accessor of the same name in the base class.
    BitmapLayer *Layer = nullptr;
    // One marked pixel is enough for BlobLayers to find the drawing again, first on the layer and
    // then in the finished picture. The colour passed in is ignored.
    void Draw(Bitmap32 &bmp, bool, TColor32) override { bmp.setPixel(1, 1, clBlack32); }
    void SetLayer(BitmapLayer *layer) override { Layer = layer; }
};

TEST(GraphControl, DefaultAxesAndTicks)
{
    TKXXYGraph g;
    g.resize(300, 300);
    Bitmap32 &bmp = graphtest::render(g);
    ASSERT_EQ(g.Model()->GetPlotRect(), (TKXRect{20, 20, 280, 280}));
    // Zero is 10 units from the lower end on both axes: 20 + 10 * 13 = 150.
    EXPECT_EQ(g.Model()->AxisX()->GetPosition(), 150);
    EXPECT_EQ(g.Model()->AxisY()->GetPosition(), 150);
    // The X axis line runs from the left edge to just before the right one.
    for (int x = 20; x < 280; ++x)
        ASSERT_EQ(rgbAt(bmp, x, 150), kAxis) << x;
    EXPECT_NE(rgbAt(bmp, 19, 150), kAxis);
    // The Y axis runs up from the bottom row (the top row holds the tick at 10).
    for (int y = 20; y <= 280; ++y)
        ASSERT_EQ(rgbAt(bmp, 150, y), kAxis) << y;
    EXPECT_NE(rgbAt(bmp, 150, 19), kAxis);
    EXPECT_NE(rgbAt(bmp, 150, 281), kAxis);
    // Zero is left out because its marks would fall on the line of the other axis.
    for (int v = -10; v <= 10; v += 2) {
        if (v == 0)
            continue;
        // The labelled ticks are -8, -4, 4 and 8; -10, -6, -2, 2, 6 and 10 get the short mark.
        const int length = v % 4 == 0 ? 5 : 3; // labelled every second tick
        const int x = 20 + (v + 10) * 13;
        // Pixel rows count downwards, so Y values are taken off the bottom edge: 8 gives 280 - 18
        // * 13 = 46, while the column for 8 is 20 + 18 * 13 = 254.
        const int y = 280 - (v + 10) * 13;
        for (int d = 1; d <= length; ++d) {
            EXPECT_EQ(rgbAt(bmp, x, 150 + d), kAxis) << "x tick " << v << " at " << d;
            EXPECT_EQ(rgbAt(bmp, 150 - d, y), kAxis) << "y tick " << v << " at " << d;
        }
        if (length == 3) { // unlabelled: nothing beyond the mark
            EXPECT_NE(rgbAt(bmp, x, 154), kAxis) << v;
            EXPECT_NE(rgbAt(bmp, 146, y), kAxis) << v;
        }
        // Nothing above the X axis or right of the Y axis.
        EXPECT_EQ(rgbAt(bmp, x, 149), kPaper) << v;
        EXPECT_EQ(rgbAt(bmp, 151, y), kPaper) << v;
    }
    // Labels below the X axis and left of the Y axis, at the labelled ticks.
    const auto inkIn = [&](QRect r) {
        // QRect's right() and bottom() are the last column and row inside the rectangle, hence the
        // <= in both loops.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += rgbAt(bmp, x, y) != kPaper;
        return n;
    };
    // Only a minimum of ink is asked for, since the exact shape of a digit depends on the font.
    EXPECT_GT(inkIn(QRect(20 + 18 * 13 - 6, 156, 12, 12)), 3);  // "8" under x = 8
    // The box starts at row 156 and the short mark at x = 6 ends at row 153, so even one inked
    // pixel would mean a label.
    EXPECT_EQ(inkIn(QRect(20 + 16 * 13 - 6, 156, 12, 12)), 0);  // nothing under x = 6
    EXPECT_GT(inkIn(QRect(130, 280 - 18 * 13 - 6, 14, 12)), 3); // "8" left of y = 8
}

TEST(GraphControl, IsotropicAndSquareLayouts)
{
    const struct
    {
        const char *name;
        QSize size;
        bool isotropic, square, alignTop;
        double xMax, yMax;
        // An isotropic plot takes the smaller scale for both axes. With X 0..10 and Y 0..5 in 260
        // by 260 pixels that is 26 a unit, so the height is 130 and centring gives rows 85..215. A
        // square plot takes the shorter side: 300 by 200 leaves 200, centred at 70..270.
        TKXRect want;
    } cases[] = {
        {"half as high, centred", {300, 300}, true, false, false, 10, 5, {20, 85, 280, 215}},
        {"half as high, at the top", {300, 300}, true, false, true, 10, 5, {20, 20, 280, 150}},
        {"narrowed", {300, 300}, true, false, false, 5, 10, {85, 20, 215, 280}},
        {"square of a wide plot", {340, 240}, false, true, false, 10, 10, {70, 20, 270, 220}},
        {"square of a tall plot", {240, 340}, false, true, false, 10, 10, {20, 70, 220, 270}},
        {"free", {340, 240}, false, false, false, 10, 5, {20, 20, 320, 220}},
    };
    for (const auto &c : cases) {
        TKXXYGraph g;
        g.resize(c.size);
        // The expected rectangles count on margins of 20 pixels, which automatic adjustment could
        // change.
        g.Model()->SetAutoAdjustMargins(false);
        g.Model()->SetIsotropic(c.isotropic);
        g.Model()->SetSquareGraph(c.square);
        g.Model()->SetAlignPlotTop(c.alignTop);
        g.Model()->AxisX()->SetRange(0, c.xMax);
        g.Model()->AxisY()->SetRange(0, c.yMax);
        graphtest::render(g);
        EXPECT_EQ(g.Model()->GetPlotRect(), c.want) << c.name;
    }
}

TEST(GraphControl, TooSmallAndEmptyRanges)
{
    TKXXYGraph g;
    g.resize(30, 30);
    graphtest::render(g);
    // Two margins of 20 do not fit into 30 pixels, so the edges would cross. The layout falls back
    // to a plot of one pixel at the middle, 15..16.
    EXPECT_EQ(g.Model()->GetPlotRect(), (TKXRect{15, 15, 16, 16}));

    // An empty X range in an isotropic graph collapses the plot: background only.
    TKXXYGraph h;
    h.resize(200, 200);
    h.Model()->AxisX()->SetRange(1, 1);
    Bitmap32 &bmp = graphtest::render(h);
    EXPECT_TRUE(h.Model()->GetPlotRect().IsEmpty());
    EXPECT_EQ(rgbAt(bmp, 100, 100), 0xFFFFFFu);
}

TEST(GraphControl, PartsAreFiledAndForgotten)
{
    TKXXYGraph g;
    auto *region = new TKXGraphRegion(&g);
    auto *shape = new TKXGraphShape(&g);
    auto *plot = new TestPlot(&g);
    auto *label = new TKXGraphLabel(&g);
    auto *owned = new TKXGraphLabel(plot); // owned by a part: still the graph's
    auto *blob = new TestBlob(&g);
    EXPECT_EQ(g.Model()->GetPartCount(), 6);
    EXPECT_EQ(g.Model()->GetPart(0), region);
    EXPECT_EQ(g.Model()->GetPart(1), shape);
    EXPECT_EQ(g.Model()->GetPart(2), plot);
    EXPECT_EQ(g.Model()->GetPart(3), label);
    EXPECT_EQ(g.Model()->GetPart(4), owned);
    EXPECT_EQ(g.Model()->GetPart(5), blob);
    // An index one past the last part yields null.
    EXPECT_EQ(g.Model()->GetPart(6), nullptr);
    EXPECT_EQ(owned->GetGraph(), g.Model());

    // All five references of the model point at parts about to be deleted; each must be dropped
    // with its part, or it would dangle.
    g.Model()->SetDragBlob(blob);
    g.Model()->SetFocusedBlob(blob);
    g.Model()->SetMouseBlob(blob);
    g.Model()->SetHoverLabel(owned);
    g.Model()->SetClickedPlot(plot);
    delete blob;
    EXPECT_EQ(g.Model()->GetDragBlob(), nullptr);
    EXPECT_EQ(g.Model()->GetFocusedBlob(), nullptr);
    EXPECT_EQ(g.Model()->GetMouseBlob(), nullptr);
    delete plot; // takes the label it owns along
    EXPECT_EQ(g.Model()->GetHoverLabel(), nullptr);
    EXPECT_EQ(g.Model()->GetClickedPlot(), nullptr);
    // Of the two labels only the one owned by the graph is left; the other went with its plot.
    EXPECT_EQ(g.Model()->GetLabelCount(), 1);
    EXPECT_EQ(g.Model()->GetPlotCount(), 0);

    // A mouse blob must be one of the graph's.
    TestBlob stray(nullptr);
    // The mouse blob is already null here, so the check below shows that a blob without a graph is
    // refused.
    g.Model()->SetMouseBlob(&stray);
    EXPECT_EQ(g.Model()->GetMouseBlob(), nullptr);

    // Moving a part to another graph files it there and nowhere else.
    TKXXYGraph other;
    label->SetOwner(&other);
    EXPECT_EQ(g.Model()->GetLabelCount(), 0);
    EXPECT_EQ(other.Model()->GetLabel(0), label);
    EXPECT_EQ(label->GetGraph(), other.Model());
}

TEST(GraphControl, ChangesRenderOnce)
{
    TKXXYGraph g;
    g.resize(100, 100);
    auto *plot = new TestPlot(&g);
    graphtest::render(g);
    EXPECT_FALSE(g.IsDirty());
    // The first rendering has already drawn the plot, so the test compares with this count and not
    // with zero.
    const int draws = plot->DrawCount;
    g.Model()->AxisX()->SetRange(-5, 5);
    plot->SetColor(Colors::clRed);
    plot->SetColor(Colors::clRed); // unchanged: nothing more
    EXPECT_TRUE(g.IsDirty());
    graphtest::render(g);
    // The graph is clean by now, so this call must not draw the plot again; otherwise the count
    // would rise by two.
    graphtest::render(g);
    EXPECT_EQ(plot->DrawCount, draws + 1); // many changes, one rendering
}

TEST(GraphControl, ClearPartsKeepsTagAndBlobs)
{
    TKXXYGraph g;
    auto *keep = new TKXGraphLabel(&g);
    keep->SetTag(-1);
    new TKXGraphLabel(&g);
    new TKXGraphRegion(&g);
    auto *keptPlot = new TestPlot(&g);
    keptPlot->SetTag(-1);
    new TKXGraphShape(&g);
    new TestBlob(&g);
    // A QPointer turns null when its object is destroyed, so the test can ask about the deletion
    // without touching freed memory.
    QPointer<QWidget> control = new QWidget(&g);
    EXPECT_EQ(g.GetControlCount(), 1);
    // Parts tagged -1 survive and the others are deleted, except the blob, which stays without
    // carrying the tag. Child widgets of the graph go too.
    g.ClearParts(-1);
    EXPECT_EQ(g.Model()->GetLabelCount(), 1);
    EXPECT_EQ(g.Model()->GetLabel(0), keep);
    EXPECT_EQ(g.Model()->GetPlotCount(), 1);
    EXPECT_EQ(g.Model()->GetRegionCount(), 0);
    EXPECT_EQ(g.Model()->GetShapeCount(), 0);
    EXPECT_EQ(g.Model()->GetBlobCount(), 1);
    EXPECT_TRUE(control.isNull());
    EXPECT_EQ(g.GetControlCount(), 0);
    // Without a tag to keep, the label and the plot spared above are removed as well.
    g.Clear();
    EXPECT_EQ(g.Model()->GetPartCount(), 1); // the blob
}

TEST(GraphControl, CopyPartsByTag)
{
    TKXXYGraph source, target;
    auto *a = new TKXGraphLabel(&source);
    a->SetTag(-1);
    a->SetText(QStringLiteral("A"));
    a->SetLocationX(2);
    auto *b = new TKXGraphLabel(&source);
    b->SetTag(0);
    auto *r = new TKXGraphRegion(&source);
    r->SetTag(-1); // regions cannot copy themselves: skipped
    // The braces list single tags and are not a range: the label tagged 0 lies between -1 and 1
    // but is not copied.
    target.CopyParts(&source, {-1, 1});
    ASSERT_EQ(target.Model()->GetPartCount(), 1);
    EXPECT_EQ(target.Model()->GetLabel(0)->GetText(), QStringLiteral("A"));
    EXPECT_EQ(target.Model()->GetLabel(0)->GetLocationX(), 2);
    EXPECT_EQ(target.Model()->GetLabel(0)->GetTag(), -1);
    EXPECT_EQ(source.Model()->GetPartCount(), 3);
}

TEST(GraphControl, OnTopLabelsDrawLast)
{
    TKXXYGraph g;
    g.resize(200, 200);
    // Both labels sit at the origin and this one is created first, so plain creation order would
    // let the blue one cover it.
    auto *top = new TKXGraphLabel(&g);
    top->SetOnTop(true);
    top->SetSymbolSize(6);
    top->SetSymbolBackground(Colors::clRed);
    auto *under = new TKXGraphLabel(&g);
    under->SetSymbolSize(6);
    under->SetSymbolBackground(Colors::clBlue);
    Bitmap32 &bmp = graphtest::render(g);
    const int x = g.Model()->AxisX()->ValueToPixel(0), y = g.Model()->AxisY()->ValueToPixel(0);
    // Two pixels off the centre is still inside both symbols, so the colour tells which was drawn
    // last.
    EXPECT_EQ(rgbAt(bmp, x + 2, y + 2), 0xFF0000u);
}

TEST(GraphControl, PlotsAreClippedUnlessTheyEscape)
{
    const auto leftOfPlot = [](bool clip, bool noClip) {
        TKXXYGraph g;
        g.resize(300, 300);
        g.Model()->SetClipFunctions(clip);
        auto *plot = new TestPlot(&g);
        // The row spans the whole control: column 10 lies in the left margin and column 100 inside
        // the plot, which starts at 20.
        for (int x = 0; x < 300; ++x)
            plot->Pixels.push_back({x, 85});
        plot->SetColor(Colors::clRed);
        plot->SetNoClip(noClip);
        auto *broken = new TestPlot(&g);
        broken->Throws = true; // left out, the rest is drawn
        Bitmap32 &bmp = graphtest::render(g);
        EXPECT_EQ(rgbAt(bmp, 100, 85), 0xFF0000u);
        return rgbAt(bmp, 10, 85) == 0xFF0000u;
    };
    EXPECT_FALSE(leftOfPlot(true, false));
    EXPECT_TRUE(leftOfPlot(true, true));
    EXPECT_TRUE(leftOfPlot(false, false));
}

TEST(GraphControl, BlobLayers)
{
    TKXXYGraph g;
    g.resize(50, 50);
    auto *shown = new TestBlob(&g);
    auto *hidden = new TestBlob(&g);
    hidden->SetVisible(false);
    graphtest::render(g);
    EXPECT_EQ(g.Model()->Layers().count(), 1);
    ASSERT_NE(shown->Layer, nullptr);
    EXPECT_EQ(hidden->Layer, nullptr);
    EXPECT_EQ(shown->Layer->bitmap.pixel(1, 1), clBlack32);
    // The mark also shows in the finished picture, so the layers are merged into it.
    EXPECT_EQ(g.Picture().pixel(1, 1), 0xFF000000u);
}

TEST(GraphControl, LabelOnAxisTickAndText)
{
    TKXXYGraph g;
    g.resize(300, 300);
    auto *label = new TKXGraphLabel(&g);
    label->SetLocationUnits(XAxis);
    label->SetLocationX(5);
    label->SetSymbol(grNone);
    label->SetSymbolColor(Colors::clRed);
    label->SetHAlignment(taCenter);
    label->SetText(QStringLiteral("Q"));
    Bitmap32 &bmp = graphtest::render(g);
    // x = 5 falls between the regular ticks at 4 and 6, so the red mark is the label's own: 20 +
    // 15 * 13 = 215.
    const int x = 20 + 15 * 13;
    for (int d = 0; d <= 5; ++d)
        EXPECT_EQ(rgbAt(bmp, x, 150 + d), 0xFF0000u) << d;
    // Its text starts MajorTickLength + LabelMargin below the axis line.
    int firstInk = -1;
    // The centre column is skipped because the red mark runs there. The columns 210..220 stay
    // clear of the ticks at 202 and 228.
    for (int y = 151; y < 190 && firstInk < 0; ++y)
        for (int dx = -5; dx <= 5; ++dx)
            if (dx != 0 && rgbAt(bmp, x + dx, y) != kPaper) {
                firstInk = y;
                break;
            }
    // The line at 150, a mark of 5 and a margin of 2 make 157; up to three more rows allow for
    // blank space above the letter.
    EXPECT_GE(firstInk, 157);
    EXPECT_LE(firstInk, 160);

    // Hits: the symbol square only.
    label->SetLocationUnits(PlotCoords);
    label->SetSymbol(grCircle);
    label->SetLocationY(0);
    // The corner, 3 across and 3 up, is about 4.2 from the centre and so outside a circle of
    // radius 3, yet it counts as a hit.
    EXPECT_TRUE(label->HitTest(x + 3, 150 - 3));
    EXPECT_FALSE(label->HitTest(x + 4, 150));
}

TEST(GraphControl, PercentUnitsAreOfTheControl)
{
    TKXXYGraph g;
    g.resize(400, 200);
    // Uneven margins keep the plot's centre away from the control's, so percentages of the plot
    // would give another anchor.
    g.Model()->SetMargins(50, 10, 10, 60);
    auto *label = new TKXGraphLabel(&g);
    label->SetLocationUnits(GraphPercent);
    label->SetLocationX(50);
    label->SetLocationY(50);
    graphtest::render(g);
    const TKXGraphLabel::Anchor a = label->GetAnchor();
    EXPECT_EQ(a.X, 200);
    EXPECT_EQ(a.Y, 100);
    // Vertical percentages count from the bottom, so 0 is the full height of 200.
    EXPECT_EQ(g.Model()->PercentToPixelY(0), 200);
}

} // namespace

namespace {

TEST(GraphControl, AxisArrows)
{
    TKXXYGraph g;
    g.resize(300, 300);
    g.Model()->AxisX()->SetShowMaxArrow(true);
    g.Model()->AxisX()->SetShowMinArrow(true);
    g.Model()->AxisY()->SetShowMaxArrow(true);
    Bitmap32 &bmp = graphtest::render(g);
    const TKXRect r = g.Model()->GetPlotRect();
    const int row = g.Model()->AxisX()->GetPosition(), col = g.Model()->AxisY()->GetPosition();
    // The line runs 12 pixels on; the head reaches 15 beyond the edge.
    for (int d = 0; d < 12; ++d) {
        // The plain axis line stops just before r.Right but includes r.Left and r.Top, so the
        // extension starts at r.Right here and one pixel further out on the other two ends.
        EXPECT_EQ(rgbAt(bmp, r.Right + d, row), kAxis) << d;
        EXPECT_EQ(rgbAt(bmp, r.Left - 1 - d, row), kAxis) << d;
        EXPECT_EQ(rgbAt(bmp, col, r.Top - 1 - d), kAxis) << d;
    }
    // A threshold instead of the exact colour lets the smoothed edges of the arrow head pass.
    const auto dark = [&](int x, int y) { return qGray(bmp.pixel(x, y)) < 100; };
    // 13 pixels out is past the end of the line, so only the head can be dark there.
    EXPECT_TRUE(dark(r.Right + 13, row)); // the head
    EXPECT_TRUE(dark(r.Right + 7, row + 2)); // its lower wing
    EXPECT_FALSE(dark(r.Right + 16, row));
    EXPECT_TRUE(dark(col, r.Top - 13));
    EXPECT_TRUE(dark(col + 2, r.Top - 8));
    EXPECT_TRUE(dark(r.Left - 13, row));
}

} // namespace

#include "graph/KXGraphFormula.h"

namespace {

// A formula picture: a filled square of its size; "bad" does not parse.
class SquareFormula : public TKXGraphFormula
{
public:
    QSize Size() const override { return QSize(8, 6); }
    // The fill covers exactly the size reported above, so the test can check its first and last
    // pixel and the one just outside.
    void Paint(Bitmap32 &bmp, int x, int y) override { bmp.painter().fillRect(QRect(x, y, 8, 6), Qt::red); }
};

TEST(GraphControl, FormulaLabelsThroughTheFactory)
{
    TKXGraphFormulaSettings seen;
    SetGraphFormulaFactory([&seen](const QString &text, const TKXGraphFormulaSettings &settings) {
        if (text == QStringLiteral("bad"))
            throw std::runtime_error("Error in expression");
        // Reached only by text that parses, so it keeps the settings of the last good formula.
        seen = settings;
        return std::unique_ptr<TKXGraphFormula>(new SquareFormula);
    });
    TKXXYGraph g;
    g.resize(300, 300);
    g.Model()->Numbers.SIComma = true;
    auto *label = new TKXGraphLabel(&g);
    label->SetSymbol(grNone);
    label->SetFormula(true);
    label->SetInterpretFunctions(true);
    label->SetText(QStringLiteral("x^2"));
    label->SetLocationX(2);
    label->SetLocationY(2);
    Bitmap32 &bmp = graphtest::render(g);
    // The label at (2, 2) has its anchor at column 176 and row 124; the margin of 2 puts the
    // picture at 178, 126.
    const int x = 20 + 12 * 13 + 2, y = 280 - 12 * 13 + 2; // anchor + margin
    EXPECT_EQ(rgbAt(bmp, x, y), 0xFF0000u);
    EXPECT_EQ(rgbAt(bmp, x + 7, y + 5), 0xFF0000u);
    EXPECT_EQ(rgbAt(bmp, x + 8, y + 6), kPaper);
    EXPECT_TRUE(seen.Numbers.SIComma);
    EXPECT_TRUE(seen.InterpretFunctions);

    // Text that does not parse shows "!ERROR" as plain text; painting goes on.
    label->SetText(QStringLiteral("bad"));
    graphtest::render(g);
    int ink = 0;
    for (int dy = 0; dy < 14; ++dy)
        for (int dx = 0; dx < 40; ++dx)
            ink += rgbAt(bmp, x + dx, y + dy) != kPaper;
    // Ink without the red square means that the replacement text was drawn and not the formula's
    // picture.
    EXPECT_GT(ink, 20);
    EXPECT_NE(rgbAt(bmp, x + 1, y + 1), 0xFF0000u);
    // The factory outlives this test and holds a reference to the local settings, so it must be
    // removed before they go out of scope.
    SetGraphFormulaFactory({});
}

} // namespace
