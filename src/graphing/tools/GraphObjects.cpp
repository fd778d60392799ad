/*
 * Holds what the drawn objects share: their expression points, their label, their painting and the
 * pixel distances for hit tests. GetPointValues turns the points into numbers, and Draw and
 * PlaceLabel take its empty result as nothing to show. DrawObject gets its points from the caller
 * instead, but both drawing methods end in the kind's Paint with a different pen. SetPoint places
 * the label and repaints, while AddPoint leaves both to its caller.
 */
#include "graphing/tools/GraphObjects.h"

#include "graph/GraphHandle.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphManager.h"

#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// Half the width of the point marks of ShowPoints.
constexpr int kPointMarkSize = 3;

// The part must be on a graph, so the distance functions test GetGraph() before they call this.
QPoint pixelOf(const TKXGraphPart &part, const TKXGraphPt &p)
{
    return QPoint(part.GetXAxis()->ValueToPixel(p.X), part.GetYAxis()->ValueToPixel(p.Y));
}

} // namespace

QString GraphObjectKindWord(int kind) { return DrawnShapes::WordOf(kind); }

TGraphRanges GraphRangesOf(const TKXGraphPart &part)
{
    return {part.GetXAxis()->GetMinimum(), part.GetXAxis()->GetMaximum(), part.GetYAxis()->GetMinimum(),
            part.GetYAxis()->GetMaximum()};
}

// ---- geometry in pixels ----

int PixelPointDistance(const TKXGraphPart &part, const TKXGraphPt &a, const TKXGraphPt &b)
{
    if (!part.GetGraph())
        return -1;
    const QPoint pa = pixelOf(part, a), pb = pixelOf(part, b);
    // Measured between whole pixels: offsets of 3 and 4 pixels give 5.
    return GuardedRound(std::hypot(double(pa.x() - pb.x()), double(pa.y() - pb.y())), -1);
}

int PixelSegmentDistance(const TKXGraphPart &part, const TKXGraphPt &a, const TKXGraphPt &b, bool asLine,
                         const TKXGraphPt &p)
{
    if (!part.GetGraph())
        return -1;
    const QPoint pa = pixelOf(part, a), pb = pixelOf(part, b), pp = pixelOf(part, p);
    return GuardedRound(PointSegmentDistance(pp.x(), pp.y(), asLine, pa.x(), pa.y(), pb.x(), pb.y()), -1);
}

int PixelPolylineDistance(const TKXGraphPart &part, const TKXGraphPtArray &points, const TKXGraphPt &p)
{
    int best = -1;
    for (size_t i = 1; i < points.size(); ++i) {
        // A Y that is not finite breaks the polyline: with five points and the third undefined,
        // just the first and the last segment are measured.
        if (!std::isfinite(points[i - 1].Y) || !std::isfinite(points[i].Y))
            continue;
        const int d = PixelSegmentDistance(part, points[i - 1], points[i], false, p);
        // The -1 in best means that nothing was measured yet, so the first real distance replaces
        // it although it is larger.
        if (d >= 0 && (best < 0 || d < best))
            best = d;
    }
    return best;
}

// ---- IEditableGraphObject ----

IEditableGraphObject::~IEditableGraphObject() = default;

void IEditableGraphObject::changed()
{
    if (TKXGraphPart *part = GetObject())
        part->Changed();
}

void IEditableGraphObject::SetPoint(int index, double x, double y)
{
    if (index < 0 || index >= GetPointCount())
        return;
    m_points[size_t(index)]->SetValue({x, y});
    // The label is placed before the repaint is asked for, so both show the same points.
    PlaceLabel();
    changed();
}

// The returned pointer stays valid while more points are added, since the vector moves the owning
// pointers and not the points; ClearPoints ends it.
TKXGraphExprPt *IEditableGraphObject::AddPoint()
{
    m_points.push_back(std::make_unique<TKXGraphExprPt>());
    return m_points.back().get();
}

void IEditableGraphObject::ClearPoints()
{
    m_points.clear();
    changed();
}

// All or nothing: if the third point fails, the first two values are dropped too, so an index in a
// filled result is also the index of the object's point.
TKXGraphPtArray IEditableGraphObject::GetPointValues() const
{
    TKXGraphPtArray values;
    values.reserve(m_points.size());
    try {
        for (const auto &p : m_points)
            values.push_back(p->GetValue());
    } catch (const std::exception &) {
        // A point that cannot be evaluated leaves the object without shape.
        values.clear();
    }
    return values;
}

// The cast is unchecked, so m_label may hold nothing but a TGraphObjectLabel. It turns null by
// itself when the label is deleted elsewhere.
TGraphObjectLabel *IEditableGraphObject::GetLabel() const { return static_cast<TGraphObjectLabel *>(m_label.data()); }

QString IEditableGraphObject::GetLabelText() const { return m_label ? GetLabel()->GetText() : QString(); }

// Does nothing when a label exists, so repeated calls are harmless. The manager may be null; the
// label is then no formula.
void IEditableGraphObject::CreateLabel(TGraphManager *manager)
{
    TKXGraphPart *part = GetObject();
    if (m_label || !part)
        return;
    // The label is a part of the object's graph, listed after the object.
    auto *label = new TGraphObjectLabel(part->parent());
    label->Formula = manager && manager->FormulaLabels;
    if (LabelHasOwner())
        label->OwnerObject = part;
    label->SetTag(-1);
    // PlaceLabel needs both this point and m_label: it reaches the label through m_label and moves
    // point 0, and SetPoint ignores an index outside the points.
    label->AddPoint();
    m_label = label;
    PlaceLabel();
}

void IEditableGraphObject::SetLabelText(TGraphManager *manager, const QString &text)
{
    CreateLabel(manager);
    if (!m_label)
        return;
    GetLabel()->SetText(text);
    // Needed for a label made earlier while the object had no usable points; one already placed is
    // left alone.
    PlaceLabel();
}

void IEditableGraphObject::PlaceLabel()
{
    TGraphObjectLabel *label = GetLabel();
    if (!label)
        return;
    const TKXGraphPtArray points = GetPointValues();
    // The first placement is automatic; a placed label stays where it is.
    if (points.empty() || label->PositionSet)
        return;
    size_t ref = 0;
    double minY = points[0].Y, maxY = points[0].Y;
    for (size_t i = 1; i < points.size(); ++i) {
        // Picks the rightmost point, and the last one among equals: X values 1, 4, 4 give index 2.
        if (points[i].X >= points[ref].X)
            ref = i;
        minY = std::min(minY, points[i].Y);
        maxY = std::max(maxY, points[i].Y);
    }
    label->SetPoint(0, points[ref].X, points[ref].Y);
    label->RefPoint = int(ref);
    label->OffsetX = 0;
    label->OffsetY = 0;
    // Right of the point and centred on it; hanging below a point at the
    // top of the object, standing above one at its bottom.
    label->HAlignment = taLeftJustify;
    label->VAlignment = taMiddle;
    // Points at one height would divide by zero, so they keep the middle alignment. With Y from 0
    // to 10, a reference point at 9.5 gives d = 0.95 and taTop, one at 0.5 gives 0.05 and
    // taBottom, and one at 5 stays in the middle.
    if (!SameGraphValue(minY, maxY) && std::isfinite(maxY - minY)) {
        const double d = (points[ref].Y - minY) / (maxY - minY);
        if (d > 0.9)
            label->VAlignment = taTop;
        else if (d < 0.1)
            label->VAlignment = taBottom;
    }
    // From here on PlaceLabel returns early, so later moves of the points do not undo a place the
    // student chose.
    label->PositionSet = true;
}

void IEditableGraphObject::freeLabel()
{
    if (TKXGraphPart *label = m_label.data()) {
        // Cleared before the delete, so code that runs during it finds no label. If the graph
        // freed the label first, the pointer is already null and nothing is deleted twice.
        m_label = nullptr;
        delete label;
    }
}

void IEditableGraphObject::SetShowPoints(bool value)
{
    if (value == m_showPoints)
        return;
    m_showPoints = value;
    changed();
}

// ---- TAbstractGraphObject ----

TAbstractGraphObject::TAbstractGraphObject(QObject *owner, int requiredPoints)
    : TKXGraphCustomPlot(owner), m_requiredPoints(requiredPoints)
{
}

// The label was created under the object's parent, not under the object, so it would otherwise
// outlive it.
TAbstractGraphObject::~TAbstractGraphObject() { freeLabel(); }

std::uint8_t TAbstractGraphObject::GetLineStyle() const
{
    if (!CanChangeStyle)
        return kNoLineStyle;
    // A style other than grSolid reads as dashed, and SetLineStyle in turn takes a value other
    // than dashed as solid.
    return TKXGraphCustomPlot::GetLineStyle() == grSolid ? kLineStyleSolid : kLineStyleDashed;
}

void TAbstractGraphObject::SetLineStyle(std::uint8_t value)
{
    if (CanChangeStyle)
        TKXGraphCustomPlot::SetLineStyle(value == kLineStyleDashed ? grDashed : grSolid);
}

// Points that are not finite are left out, so the result can be shorter and its indices need not
// match the input.
TArrayOfFixedPoint TAbstractGraphObject::ToFixed(const TKXGraphPtArray &points) const
{
    TArrayOfFixedPoint fixed;
    fixed.reserve(points.size());
    for (const TKXGraphPt &p : points)
        if (std::isfinite(p.X) && std::isfinite(p.Y))
            fixed.push_back({XToFixed(p.X), YToFixed(p.Y)});
    return fixed;
}

void TAbstractGraphObject::Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor)
{
    if (!GetGraph())
        return;
    const TKXGraphPtArray points = GetPointValues();
    const int needed = RequiredPoints();
    // A needed count of 0 accepts any number of points; a kind that needs three draws nothing
    // while it has two.
    if (points.empty() || (needed > 0 && int(points.size()) != needed))
        return;
    if (maskOnly) {
        // The mask is solid whatever the object's style, so a dashed outline leaves no gaps in it,
        // and the return keeps the point marks out.
        Paint(bmp, points, {maskColor, 0, grSolid, true});
        return;
    }
    const TColor32 color = Color32FromColor(TKXGraphCustomPlot::GetColor());
    Paint(bmp, points, {color, 1.2f, TKXGraphCustomPlot::GetLineStyle(), false});
    if (m_showPoints)
        for (const TFixedPoint &p : ToFixed(points))
            DrawSymbol(bmp, grCircle, p.X, p.Y, color, color, true, kPointMarkSize);
}

// The points need not be the object's own, but their number must still fit the kind. The pen is
// wider than Draw's 1.2, which lets a selection outline stand out.
void TAbstractGraphObject::DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color)
{
    const int needed = RequiredPoints();
    if (!GetGraph() || points.empty() || (needed > 0 && int(points.size()) != needed))
        return;
    Paint(bmp, points, {color, 1.5f, TKXGraphCustomPlot::GetLineStyle(), false});
}

// The copy has no owner; the caller holds it through the returned pointer. Its points are assigned
// one by one as expressions rather than evaluated, and no label is made for it here.
std::unique_ptr<TKXGraphPart> TAbstractGraphObject::Clone() const
{
    std::unique_ptr<TAbstractGraphObject> copy = NewOfKind(nullptr);
    AssignBase(*copy);
    copy->TKXGraphCustomPlot::SetColor(TKXGraphCustomPlot::GetColor());
    // The base class is called directly because this class's SetLineStyle ignores the value when
    // CanChangeStyle is false and knows just solid and dashed.
    copy->TKXGraphCustomPlot::SetLineStyle(TKXGraphCustomPlot::GetLineStyle());
    copy->SetNoRegion(GetNoRegion());
    copy->SetNoClip(GetNoClip());
    for (const auto &p : m_points)
        copy->AddPoint()->Assign(*p);
    copy->m_showPoints = m_showPoints;
    copy->m_objectKind = m_objectKind;
    return copy;
}
