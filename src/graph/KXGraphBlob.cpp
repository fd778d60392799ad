/*
 * Keeps a marker's location in axis values, holds it within the axis ranges and snaps it to a grid
 * or to ticks. StepBy turns steps into a target for MoveTo, which constrains it, reports it to
 * OnMoved, stores it and repaints the layer; the location setters constrain and store, then end in
 * Changed. The mouse and focus roles are held by the graph model, and the blob only compares
 * itself with the one named there. Without a graph, constraining, stepping and the role setters
 * have no effect.
 */
#include "graph/KXGraphBlob.h"

#include "graph/KXGraphTickList.h"
#include "utils/KXMath.h"

#include <QCursor>
#include <QPointer>
#include <cmath>
#include <limits>

TKXGraphBlob::TKXGraphBlob(QObject *owner) : TKXGraphPart(owner, TKXGraphPartKind::Blob) {}

TKXGraphBlob::~TKXGraphBlob()
{
    // The graph forgets the blob (and drops its layer) while it is still a
    // whole blob; the part's own destructor then files it out of the lists.
    if (graph::GraphModel *graph = GetGraph())
        graph->ForgetBlob(this);
}

// ---- location -----------------------------------------------------------------

void TKXGraphBlob::SetLocationX(double value)
{
    if (value == m_locationX)
        return;
    double y = m_locationY;
    // Both coordinates go through the constraint, so setting X can also move Y, for instance onto
    // a grid point.
    ConstrainLocation(value, y);
    StoreLocation(value, y);
    Changed();
}

void TKXGraphBlob::SetLocationY(double value)
{
    if (value == m_locationY)
        return;
    double x = m_locationX;
    ConstrainLocation(x, value);
    StoreLocation(x, value);
    Changed();
}

int TKXGraphBlob::ViewX() const
{
    if (!GetGraph())
        return 0;
    const TKXGraphAxis *axis = GetXAxis();
    // An infinite location has no pixel of its own, so the marker is put InfinityOffset pixels
    // outside the matching end of the axis.
    if (std::isinf(m_locationX))
        return m_locationX > 0 ? axis->GetPixelMax() + InfinityOffset : axis->GetPixelMin() - InfinityOffset;
    return XToPixel(m_locationX);
}

int TKXGraphBlob::ViewY() const
{
    if (!GetGraph())
        return 0;
    const TKXGraphAxis *axis = GetYAxis();
    // Pixel rows grow downward: +infinity lies above the top end.
    if (std::isinf(m_locationY))
        return m_locationY > 0 ? axis->GetPixelMax() - InfinityOffset : axis->GetPixelMin() + InfinityOffset;
    return YToPixel(m_locationY);
}

// ---- snapping -------------------------------------------------------------------

void TKXGraphBlob::setSnap(double &field, double value)
{
    if (field == value)
        return;
    field = value;
    // The stored location is refitted in place to the new grid, without a call to OnMoved.
    ConstrainLocation(m_locationX, m_locationY);
    InvalidateGraph();
}

void TKXGraphBlob::SetSnapIntervalX(double value) { setSnap(m_snapIntervalX, value); }
void TKXGraphBlob::SetSnapIntervalY(double value) { setSnap(m_snapIntervalY, value); }
void TKXGraphBlob::SetSnapOriginX(double value) { setSnap(m_snapOriginX, value); }
void TKXGraphBlob::SetSnapOriginY(double value) { setSnap(m_snapOriginY, value); }

// A coordinate without a snap grid keeps the limits passed in, so the caller must fill them with
// the axis range first.
void TKXGraphBlob::GetSnapLimits(double &xMin, double &xMax, double &yMin, double &yMax)
{
    graph::GraphModel *graph = GetGraph();
    if (!graph)
        return;
    // The axis range shrunk to the grid points inside it; the small nudge
    // keeps an end that lies on the grid.
    const auto shrink = [](const TKXGraphAxis *axis, double origin, double step, double &lo, double &hi) {
        // For a range of 0 to 10, origin 1 and step 4, the limits become 1 and 9. The nudge
        // matters because 0.3 / 0.1 comes out just under 3 in doubles and would otherwise be
        // floored to 2.
        hi = std::floor((axis->GetMaximum() - origin) / step + 1e-8) * step + origin;
        lo = std::ceil((axis->GetMinimum() - origin) / step - 1e-8) * step + origin;
    };
    if (HasSnapGridX())
        shrink(graph->AxisX(), m_snapOriginX, m_snapIntervalX, xMin, xMax);
    if (HasSnapGridY())
        shrink(graph->AxisY(), m_snapOriginY, m_snapIntervalY, yMin, yMax);
}

// Matching is by whole pixel, not by value: v takes the exact value of the first tick that shares
// its pixel, and stays unchanged if there is none.
void TKXGraphBlob::snapToTicks(TKXGraphAxis *axis, double &v) const
{
    if (!axis->HasTickList())
        return;
    const auto wholePixel = [axis](double value) { return GuardedRound(FixedToDouble(axis->ValueToFixed(value))); };
    const int pixel = wholePixel(v);
    const TKXGraphTickList &ticks = axis->GetTickList();
    for (int i = 0; i < ticks.Count(); ++i)
        if (wholePixel(ticks.Ticks(i).Value) == pixel) {
            v = ticks.Ticks(i).Value;
            return;
        }
}

void TKXGraphBlob::ConstrainLocation(double &x, double &y)
{
    graph::GraphModel *graph = GetGraph();
    if (!graph)
        return;
    double xMin = graph->AxisX()->GetMinimum(), xMax = graph->AxisX()->GetMaximum();
    double yMin = graph->AxisY()->GetMinimum(), yMax = graph->AxisY()->GetMaximum();
    GetSnapLimits(xMin, xMax, yMin, yMax);
    const auto constrain = [this](double &v, double lo, double hi, bool grid, double origin, double step,
                                  TKXGraphAxis *axis) {
        // Clamping comes before snapping, so an infinite value is brought to a finite limit before
        // it enters the grid arithmetic.
        if (!(v >= lo)) // NaN too
            v = lo;
        if (v > hi)
            v = hi;
        // The grid takes precedence over ticks. With origin 1 and step 4, 6.8 gives index 1.45,
        // rounded to 1, hence 5; 7 gives 1.5, which rounds to the even 2, hence 9.
        if (grid)
            // The grid index stays a double: no integer conversion can overflow.
            v = origin + step * RoundHalfEven((v - origin) / step);
        else if (SnapToTicks)
            snapToTicks(axis, v);
    };
    constrain(x, xMin, xMax, HasSnapGridX(), m_snapOriginX, m_snapIntervalX, graph->AxisX());
    constrain(y, yMin, yMax, HasSnapGridY(), m_snapOriginY, m_snapIntervalY, graph->AxisY());
}

// ---- moves ----------------------------------------------------------------------

void TKXGraphBlob::MoveTo(TKXGraphBlobState state, double x, double y)
{
    ConstrainLocation(x, y);
    if (OnMoved) {
        // The handler may free the blob (or the graph); nothing more then.
        QPointer<TKXGraphBlob> alive(this);
        // Called before the new location is stored, and even when the blob ends up where it was.
        OnMoved(this, x, y, state);
        if (!alive)
            return;
    }
    if (SameValueRel(x, m_locationX) && SameValueRel(y, m_locationY))
        return;
    StoreLocation(x, y);
    graph::GraphModel *graph = GetGraph();
    // ViewX and ViewY read the stored location, so this has to follow StoreLocation. Only key
    // moves ask for the pointer, to bring it along to the blob that tracks the mouse.
    if (graph && state == gbKeyMove && graph->GetMouseBlob() == this)
        graph->RequestPointer(QPoint(ViewX(), ViewY()));
    RedrawLayer();
}

void TKXGraphBlob::StepBy(int stepsX, int stepsY)
{
    graph::GraphModel *graph = GetGraph();
    if (!graph)
        return;
    const auto next = [](double location, double step, const TKXGraphAxis *axis) {
        // Adding a step to an infinity leaves it infinite, so a step back toward the axis enters
        // at the nearer end instead.
        if (std::isinf(location)) {
            if (location < 0 && step > 0)
                return axis->GetMinimum();
            if (location > 0 && step < 0)
                return axis->GetMaximum();
            return location;
        }
        return location + step;
    };
    // Without a snap interval one step is one pixel, converted to axis units; with an interval of
    // 0.5, three steps make 1.5.
    const double stepX = m_snapIntervalX > 0 ? m_snapIntervalX * stepsX : PixelSpanToX(stepsX);
    // Pixel rows grow downward, so a step up is a negative pixel span.
    const double stepY = m_snapIntervalY > 0 ? m_snapIntervalY * stepsY : PixelSpanToY(-stepsY);
    MoveTo(gbKeyMove, next(m_locationX, stepX, graph->AxisX()), next(m_locationY, stepY, graph->AxisY()));
}

// ---- roles --------------------------------------------------------------------------

bool TKXGraphBlob::GetTrackMouse() const
{
    return GetGraph() && GetGraph()->GetMouseBlob() == this;
}

void TKXGraphBlob::SetTrackMouse(bool value)
{
    graph::GraphModel *graph = GetGraph();
    if (!graph || GetTrackMouse() == value)
        return;
    // The check above ensures that null is passed only when this blob holds the role, so another
    // blob's role is not cleared.
    graph->SetMouseBlob(value ? this : nullptr);
    Changed();
}

bool TKXGraphBlob::GetFocused() const
{
    return GetGraph() && GetGraph()->GetFocusedBlob() == this;
}

void TKXGraphBlob::SetFocused(bool value)
{
    graph::GraphModel *graph = GetGraph();
    if (!graph || GetFocused() == value)
        return;
    graph->SetFocusedBlob(value ? this : nullptr);
    Changed();
}

void TKXGraphBlob::SetVisible(bool value)
{
    // Focus is given up before hiding, so a hidden blob does not keep it.
    if (!value && GetFocused())
        GetGraph()->SetFocusedBlob(nullptr);
    TKXGraphPart::SetVisible(value);
}

void TKXGraphBlob::DoFocusGained()
{
    if (OnFocusGained)
        OnFocusGained(this);
}

void TKXGraphBlob::DoFocusLost()
{
    if (OnFocusLost)
        OnFocusLost(this);
}

TKXGraphBlob *TKXGraphBlob::HitTest(double, double)
{
    return nullptr;
}

// ---- painting ------------------------------------------------------------------------

BitmapLayer *TKXGraphBlob::Layer() const
{
    graph::GraphModel *graph = GetGraph();
    return graph ? graph->Layers().layerOf(this) : nullptr;
}

void TKXGraphBlob::RedrawLayer()
{
    if (DisableRedraw)
        return;
    // A blob owned by another blob is painted through its owner, so the call climbs to the
    // outermost one, stopping at any level where DisableRedraw is set.
    if (auto *owner = dynamic_cast<TKXGraphBlob *>(parent())) {
        owner->RedrawLayer();
        return;
    }
    BitmapLayer *layer = Layer();
    if (!layer)
        return;
    layer->bitmap.clear(clTransparentWhite32);
    try {
        Draw(layer->bitmap, false, clWhite32);
    } catch (...) {
        // A marker that fails to draw leaves its layer empty.
    }
    // Placed after the catch so that painting is ended even when Draw has thrown.
    layer->bitmap.endPaint();
    InvalidateGraph();
}

void TKXGraphBlob::InvalidateGraph()
{
    if (graph::GraphModel *graph = GetGraph())
        graph->LayersChanged();
}
