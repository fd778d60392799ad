// Draggable points: clamping and snapping, the move protocol with its veto,
// arrow-key steps (also from infinity), the view of infinite coordinates,
// shape points, the drawing cursor and the vertex handles.
#include "graph/GraphCursor.h"
#include "graph/GraphHandle.h"
#include "graph/KXGraphShapeBlob.h"
#include "graph/KXXYGraph.h"

#include "graph/GraphFixture.h"
#include "graph/GraphPixels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A blob that counts its drawings.
class CountingBlob : public TKXGraphBlob
{
public:
    explicit CountingBlob(QObject *owner) : TKXGraphBlob(owner) {}
    int Draws = 0;
    void Draw(Bitmap32 &, bool, TColor32) override { ++Draws; }
};

struct BlobGraph : ::testing::Test
{
    TKXXYGraph g;
    BlobGraph() { g.resize(420, 420); } // plot 20..400, 19 pixels a unit
    Bitmap32 &render() { return graphtest::render(g); }
};

TEST_F(BlobGraph, SnapGridTable)
{
    auto *b = new CountingBlob(&g);
    b->SetSnapIntervalX(0.5);
    b->SetSnapOriginX(0.25);
    double lo = -10, hi = 10, ylo = -10, yhi = 10;
    b->GetSnapLimits(lo, hi, ylo, yhi);
    EXPECT_DOUBLE_EQ(lo, -9.75);
    EXPECT_DOUBLE_EQ(hi, 9.75);
    EXPECT_EQ(ylo, -10); // no grid in Y: left as it came
    const struct
    {
        double to, expected;
    } table[] = {
        {3.6, 3.75}, {3.5, 3.25}, // grid index 6.5 goes to the even 6
        {3.0, 3.25},              // index 5.5 goes to 6
        {100, 9.75}, {-100, -9.75}, {std::nan(""), -9.75}, {1e300, 9.75},
    };
    for (const auto &row : table) {
        b->MoveTo(gbMouseDrag, row.to, 0);
        EXPECT_DOUBLE_EQ(b->GetLocationX(), row.expected) << row.to;
    }
    // A grid of 3 on 0..10 keeps the point within 0..9.
    g.Model()->AxisX()->SetRange(0, 10);
    b->SetSnapIntervalX(3);
    b->SetSnapOriginX(0);
    b->MoveTo(gbMouseDrag, 10, 0);
    EXPECT_DOUBLE_EQ(b->GetLocationX(), 9);
    // A tiny interval is no grid at all.
    b->SetSnapIntervalX(1e-9);
    b->MoveTo(gbMouseDrag, 4.123, 0);
    EXPECT_DOUBLE_EQ(b->GetLocationX(), 4.123);
}

TEST_F(BlobGraph, SnapToTicksOnTheSamePixel)
{
    g.resize(340, 340); // plot 300 pixels: 15 a unit, ticks every 2
    auto *b = new CountingBlob(&g);
    b->SnapToTicks = true;
    render(); // the tick list exists from the rendering
    b->MoveTo(gbMouseDrag, 4.02, 3.98);
    EXPECT_DOUBLE_EQ(b->GetLocationX(), 4);
    EXPECT_DOUBLE_EQ(b->GetLocationY(), 4);
    b->MoveTo(gbMouseDrag, 4.2, 0.5);
    EXPECT_DOUBLE_EQ(b->GetLocationX(), 4.2);
}

TEST_F(BlobGraph, MoveProtocol)
{
    auto *b = new CountingBlob(&g);
    render();
    const int renders = g.RenderCount();
    std::vector<TKXGraphBlobState> states;
    b->OnMoved = [&](TKXGraphBlob *, double &, double &, TKXGraphBlobState s) { states.push_back(s); };
    b->MoveTo(gbMouseDrag, 2, 3);
    EXPECT_EQ(b->GetLocationX(), 2);
    EXPECT_EQ(b->Draws, 2); // once on its layer at rendering, once for the move
    EXPECT_EQ(g.RenderCount(), renders);
    EXPECT_FALSE(g.IsDirty());

    // A handler that puts the point back vetoes the move: no repaint.
    b->OnMoved = [](TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState) {
        x = static_cast<TKXGraphBlob *>(sender)->GetLocationX();
        y = static_cast<TKXGraphBlob *>(sender)->GetLocationY();
    };
    b->MoveTo(gbMouseDrag, 5, 5);
    EXPECT_EQ(b->GetLocationX(), 2);
    EXPECT_EQ(b->Draws, 2);

    // What the handler gives is not constrained again: infinity stays.
    b->OnMoved = [](TKXGraphBlob *, double &x, double &, TKXGraphBlobState) { x = kInf; };
    b->MoveTo(gbMouseDrag, 5, 5);
    EXPECT_EQ(b->GetLocationX(), kInf);
    EXPECT_EQ(b->ViewX(), g.Model()->AxisX()->GetPixelMax() + 10);
    b->OnMoved = [](TKXGraphBlob *, double &, double &y, TKXGraphBlobState) { y = -kInf; };
    b->MoveTo(gbMouseDrag, 0, 0);
    EXPECT_EQ(b->ViewY(), g.Model()->AxisY()->GetPixelMin() + 10); // below the bottom end

    // The setters constrain and render the graph again.
    b->OnMoved = nullptr;
    b->SetLocationX(50);
    EXPECT_EQ(b->GetLocationX(), 10);
    EXPECT_TRUE(g.IsDirty());
}

TEST_F(BlobGraph, ArrowKeySteps)
{
    auto *b = new CountingBlob(&g);
    render();
    b->SetSnapIntervalY(1);
    b->StepBy(0, 1);
    EXPECT_EQ(b->GetLocationY(), 1);
    b->SetSnapIntervalY(0);
    b->StepBy(0, 1);
    EXPECT_NEAR(b->GetLocationY(), 1 + 1.0 / 19, 1e-12); // one pixel's worth, up
    b->StepBy(-1, 0);
    EXPECT_NEAR(b->GetLocationX(), -1.0 / 19, 1e-12);

    // From infinity, a step inward lands on the axis end; outward stays
    // infinite only when the owner says so again.
    const auto fromInfinity = [&](double x, int step, bool keepInfinity) {
        b->OnMoved = [](TKXGraphBlob *, double &x, double &, TKXGraphBlobState) { x = kInf; };
        b->MoveTo(gbKeyMove, 0, 0);
        b->OnMoved = [x](TKXGraphBlob *, double &nx, double &, TKXGraphBlobState) { nx = x; };
        b->MoveTo(gbKeyMove, 0, 0); // now at x
        b->OnMoved = nullptr;
        if (keepInfinity)
            b->OnMoved = [](TKXGraphBlob *, double &nx, double &, TKXGraphBlobState) {
                if (nx >= 10)
                    nx = kInf;
            };
        b->StepBy(step, 0);
        return b->GetLocationX();
    };
    EXPECT_EQ(fromInfinity(-kInf, 1, false), -10);
    EXPECT_EQ(fromInfinity(kInf, -1, false), 10);
    EXPECT_EQ(fromInfinity(kInf, 1, false), 10);
    EXPECT_EQ(fromInfinity(kInf, 1, true), kInf);
}

TEST_F(BlobGraph, VisibilityFocusAndTracking)
{
    auto *b = new CountingBlob(&g);
    int gained = 0, lost = 0;
    b->OnFocusGained = [&](TKXGraphBlob *) { ++gained; };
    b->OnFocusLost = [&](TKXGraphBlob *) { ++lost; };
    b->SetFocused(true);
    EXPECT_TRUE(b->GetFocused());
    g.Model()->SetFocusedBlob(b); // again: lost, then gained
    EXPECT_EQ(gained, 2);
    EXPECT_EQ(lost, 1);
    b->SetVisible(false);
    EXPECT_EQ(g.Model()->GetFocusedBlob(), nullptr);
    EXPECT_EQ(lost, 2);
    render();
    EXPECT_EQ(b->Layer(), nullptr); // invisible: no layer
    b->SetVisible(true);
    render();
    EXPECT_NE(b->Layer(), nullptr);
    b->SetTrackMouse(true);
    EXPECT_EQ(g.Model()->GetMouseBlob(), b);
    b->SetTrackMouse(false);
    EXPECT_EQ(g.Model()->GetMouseBlob(), nullptr);
    // Without a graph nothing happens.
    CountingBlob loose(nullptr);
    loose.SetFocused(true);
    loose.MoveTo(gbMouseDrag, 1e9, 1e9);
    EXPECT_EQ(loose.GetLocationX(), 1e9);
    EXPECT_FALSE(loose.GetFocused());
}

// ---- shape points, cursor, handles ---------------------------------------------

TEST_F(BlobGraph, ShapeBlobHitAndInfinity)
{
    auto *b = new TKXGraphShapeBlob(&g);
    render();
    b->MoveTo(gbMouseDrag, 2, 3);
    const auto hitAt = [&](int dx, int dy) {
        return b->HitTest(g.Model()->AxisX()->PixelToValue(b->ViewX() + dx), g.Model()->AxisY()->PixelToValue(b->ViewY() + dy));
    };
    EXPECT_EQ(hitAt(10, 10), b);
    EXPECT_EQ(hitAt(11, 0), nullptr);
    EXPECT_EQ(hitAt(0, -11), nullptr);

    // At +infinity the marker sits beyond the right end, without the
    // vertical guide.
    b->SetShowVertLine(true);
    b->SetShowHorzLine(true);
    b->OnMoved = [](TKXGraphBlob *, double &x, double &, TKXGraphBlobState) { x = kInf; };
    render();
    b->MoveTo(gbMouseDrag, 0, 0);
    Bitmap32 &layer = b->Layer()->bitmap;
    const int right = g.Model()->AxisX()->GetPixelMax();
    EXPECT_GT(AlphaComponent(layer.pixel(right + 10, b->ViewY())), 100); // the marker
    int vertical = 0;
    for (int y = 30; y < 390; ++y)
        for (int x = 20; x < right - 11; ++x)
            vertical += AlphaComponent(layer.pixel(x, y)) > 0 && std::abs(y - b->ViewY()) > 12;
    EXPECT_EQ(vertical, 0);
    int horizontal = 0;
    for (int x = 20; x < right - 11; ++x)
        horizontal += AlphaComponent(layer.pixel(x, b->ViewY())) > 0 ||
                      AlphaComponent(layer.pixel(x, b->ViewY() - 1)) > 0;
    EXPECT_GT(horizontal, 100); // the dotted horizontal guide
}

TEST_F(BlobGraph, CursorCrossHairFollowsFocus)
{
    auto *c = new TGraphCursor(&g);
    EXPECT_EQ(g.Model()->GetMouseBlob(), c);
    EXPECT_TRUE(c->StickyFocus);
    EXPECT_EQ(c->GetSize(), 3);
    EXPECT_FALSE(c->GetShowVertLine());
    c->SetFocused(true);
    EXPECT_TRUE(c->GetShowVertLine());
    EXPECT_TRUE(c->GetShowHorzLine());
    render();
    c->MoveTo(gbMouseTrack, 3, 4);
    const auto inkAt = [&](int x, int y) { return AlphaComponent(c->Layer()->bitmap.pixel(x, y)) > 0; };
    const auto lineInk = [&] {
        int n = 0;
        for (int y = 20; y < 400; ++y)
            n += inkAt(c->ViewX(), y) || inkAt(c->ViewX() - 1, y);
        return n;
    };
    EXPECT_GT(lineInk(), 100);
    EXPECT_TRUE(inkAt(c->ViewX(), c->ViewY()));
    c->SetFocused(false);
    EXPECT_FALSE(c->GetShowVertLine());
    render();
    EXPECT_LT(lineInk(), 10);
    c->SetFocused(true);
    c->SetHideCrossHair(true);
    EXPECT_FALSE(c->GetShowVertLine());
    render();
    EXPECT_EQ(lineInk(), 0); // neither lines nor dot
    EXPECT_EQ(g.Model()->GetMouseBlob(), c);
}

TEST_F(BlobGraph, HandleLookAndHitArea)
{
    auto *h = new TGraphHandle(&g);
    EXPECT_EQ(h->GetSize(), 4);
    EXPECT_FALSE(h->StickyFocus);
    EXPECT_EQ(g.Model()->GetMouseBlob(), nullptr);
    render();
    h->MoveTo(gbMouseDrag, 1, 1);
    EXPECT_EQ(h->HitTest(g.Model()->AxisX()->PixelToValue(h->ViewX() + 4), 1), h);
    EXPECT_EQ(h->HitTest(g.Model()->AxisX()->PixelToValue(h->ViewX() + 5), 1), nullptr);
    const auto centre = [&] { return h->Layer()->bitmap.pixel(h->ViewX(), h->ViewY()) & 0xFFFFFFu; };
    EXPECT_EQ(centre(), HandleFillColor & 0xFFFFFFu);
    h->SetFocused(true);
    render();
    EXPECT_EQ(centre(), HandleFocusColor & 0xFFFFFFu);
    Bitmap32 &layer = h->Layer()->bitmap;
    // The body's edge, half a pixel beyond its 3-pixel half-size, is in the
    // line colour; nothing lies further out.
    const TColor32 edge = layer.pixel(h->ViewX() - 4, h->ViewY()); // straight from a partly covered pixel
    EXPECT_NEAR(RedComponent(edge), RedComponent(HandleLineColor), 2);
    EXPECT_NEAR(GreenComponent(edge), GreenComponent(HandleLineColor), 2);
    EXPECT_NEAR(BlueComponent(edge), BlueComponent(HandleLineColor), 2);
    EXPECT_EQ(AlphaComponent(layer.pixel(h->ViewX() - 5, h->ViewY())), 0);
    EXPECT_EQ(AlphaComponent(layer.pixel(h->ViewX() + 4, h->ViewY())), 0);
}

} // namespace
