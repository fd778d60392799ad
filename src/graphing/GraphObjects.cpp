/*
 * Gives editable graph objects their shared behaviour: points are kept as expressions, evaluated
 * together by GetPointValues whenever something is drawn or hit-tested, and turned into pixels
 * through the axes of the graph. Plot-like objects then hand the values to Paint, while a region
 * object passes its first point to its base class as the location. An empty value list means "no
 * shape", so the drawing methods leave without painting. The setters here report through
 * changed(); AddPoint does not.
 */
#include "graphing/GraphObjects.h"

#include "graph/GraphHandle.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"

#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

// Half the width of the point marks of ShowPoints.
constexpr int kPointMarkSize = 3;

QPoint pixelOf(const TKXGraphPart &part, const TKXGraphPt &p)
{
    return QPoint(part.GetXAxis()->ValueToPixel(p.X), part.GetYAxis()->ValueToPixel(p.Y));
}

} // namespace

// ---- geometry in pixels ----

int PixelPointDistance(const TKXGraphPart &part, const TKXGraphPt &a, const TKXGraphPt &b)
{
    // Without a graph the pixel mapping is not tried and -1 stands for "no distance". The ends are
    // whole pixels before they are compared: (10, 10) and (13, 14) are 5 apart.
    if (!part.GetGraph())
        return -1;
    const QPoint pa = pixelOf(part, a), pb = pixelOf(part, b);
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
    // Stays -1 until a segment has been measured, so an empty list or a single point gives -1. A
    // point with a non-finite Y breaks the curve and drops both segments that touch it: with point
    // 2 of 0..4 broken, only 0-1 and 3-4 count. The d >= 0 test keeps a failed segment from
    // winning as the nearest.
    int best = -1;
    for (size_t i = 1; i < points.size(); ++i) {
        if (!std::isfinite(points[i - 1].Y) || !std::isfinite(points[i].Y))
            continue;
        const int d = PixelSegmentDistance(part, points[i - 1], points[i], false, p);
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
    changed();
}

TKXGraphExprPt *IEditableGraphObject::AddPoint()
{
    // The point lives on the heap, so the returned pointer stays good while the list grows, until
    // ClearPoints destroys it. The list keeps ownership; the caller fills the point and reports
    // the change.
    m_points.push_back(std::make_unique<TKXGraphExprPt>());
    return m_points.back().get();
}

void IEditableGraphObject::ClearPoints()
{
    m_points.clear();
    changed();
}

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

void IEditableGraphObject::SetLabelText(const QString &text)
{
    if (text == m_labelText)
        return;
    m_labelText = text;
    changed();
}

void IEditableGraphObject::SetShowPoints(bool value)
{
    if (value == m_showPoints)
        return;
    m_showPoints = value;
    changed();
}

void IEditableGraphObject::drawLabel(Bitmap32 &bmp)
{
    const QString text = m_labelText.trimmed();
    TKXGraphPart *part = GetObject();
    if (text.isEmpty() || !part || !part->GetGraph())
        return;
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty())
        return;
    // Picks the rightmost point, where the label has the line to its left; >= lets the later of
    // two equals win, so X values 1, 4, 4 give index 2.
    size_t ref = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].X >= points[ref].X)
            ref = i;
    const QPoint at = pixelOf(*part, points[ref]);
    bmp.setFont(part->GetXAxis()->GetLabelFont());
    const QSize size = TextExtentAA(bmp, text, 2);
    QRect r(at.x() + 5, at.y() - size.height() / 2, size.width(), size.height());
    DrawTextAA(bmp, text, 2, Color32FromColor(GetColor()), r, TextFlags::DT_SINGLELINE | TextFlags::DT_NOPREFIX);
}

// ---- TAbstractGraphObject ----

TAbstractGraphObject::TAbstractGraphObject(QObject *owner) : TKXGraphCustomPlot(owner) {}

std::uint8_t TAbstractGraphObject::GetLineStyle() const
{
    if (!CanChangeStyle)
        return kNoLineStyle;
    // Styles other than solid all read as dashed here, and SetLineStyle turns everything but
    // dashed into solid, so a finer style does not survive a round trip.
    return TKXGraphCustomPlot::GetLineStyle() == grSolid ? kLineStyleSolid : kLineStyleDashed;
}

void TAbstractGraphObject::SetLineStyle(std::uint8_t value)
{
    if (CanChangeStyle)
        TKXGraphCustomPlot::SetLineStyle(value == kLineStyleDashed ? grDashed : grSolid);
}

TArrayOfFixedPoint TAbstractGraphObject::ToFixed(const TKXGraphPtArray &points) const
{
    // Points that are not finite are left out, so the result may be shorter and its indexes need
    // not match those of the input.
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
    // A RequiredPoints of 0 or less accepts any non-empty list; otherwise the count must match
    // exactly, which keeps a half-built object from being painted.
    const int needed = RequiredPoints();
    if (points.empty() || (needed > 0 && int(points.size()) != needed))
        return;
    // The mask holds the bare shape, always solid: point marks and label are left out.
    if (maskOnly) {
        Paint(bmp, points, maskColor, 0, grSolid, true);
        return;
    }
    const TColor32 color = Color32FromColor(TKXGraphCustomPlot::GetColor());
    Paint(bmp, points, color, 1.2f, TKXGraphCustomPlot::GetLineStyle(), false);
    if (m_showPoints)
        for (const TFixedPoint &p : ToFixed(points))
            DrawSymbol(bmp, grCircle, p.X, p.Y, color, color, true, kPointMarkSize);
    drawLabel(bmp);
}

void TAbstractGraphObject::DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32 color)
{
    const int needed = RequiredPoints();
    if (!GetGraph() || points.empty() || (needed > 0 && int(points.size()) != needed))
        return;
    Paint(bmp, points, color, 1.5f, TKXGraphCustomPlot::GetLineStyle(), false);
}

std::unique_ptr<TKXGraphPart> TAbstractGraphObject::Clone() const
{
    // Made without an owner, so the returned pointer is the only one. Colour and style go through
    // the base class because this class's own style accessors would flatten the style, or ignore
    // it when CanChangeStyle is off.
    std::unique_ptr<TAbstractGraphObject> copy = NewOfKind(nullptr);
    AssignBase(*copy);
    copy->TKXGraphCustomPlot::SetColor(TKXGraphCustomPlot::GetColor());
    copy->TKXGraphCustomPlot::SetLineStyle(TKXGraphCustomPlot::GetLineStyle());
    copy->SetNoRegion(GetNoRegion());
    copy->SetNoClip(GetNoClip());
    for (const auto &p : m_points)
        copy->AddPoint()->Assign(*p);
    copy->m_showPoints = m_showPoints;
    copy->m_labelText = m_labelText;
    return copy;
}

// ---- TGraphRegionObject ----

TGraphRegionObject::TGraphRegionObject(QObject *owner) : TKXGraphRegion(owner) { DrawMarker = true; }

int TGraphRegionObject::HitDistance(double x, double y)
{
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty())
        return -1;
    return PixelPointDistance(*this, {x, y}, points[0]);
}

void TGraphRegionObject::DrawObject(Bitmap32 &bmp, const TKXGraphPtArray &points, TColor32)
{
    if (points.empty() || !GetGraph())
        return;
    // The passed colour is ignored; the marker takes its handle colours.
    const QPoint p = pixelOf(*this, points[0]);
    DrawRegionMarker(bmp, p.x(), p.y(), HandleLineColor, true, HandleFocusColor);
}

void TGraphRegionObject::Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor)
{
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty() || !GetGraph())
        return;
    // The seed follows the point without a repaint of its own.
    StoreLocation(points[0].X, points[0].Y);
    TKXGraphRegion::Draw(bmp, maskOnly, maskColor);
}

void TGraphRegionObject::PaintMarker(Bitmap32 &bmp)
{
    const TKXGraphPtArray points = GetPointValues();
    if (points.empty())
        return;
    // Stored again here, so the marker is right even when Draw has not run since the point
    // changed.
    StoreLocation(points[0].X, points[0].Y);
    TKXGraphRegion::PaintMarker(bmp);
    drawLabel(bmp);
}

std::unique_ptr<TKXGraphPart> TGraphRegionObject::Clone() const
{
    auto copy = std::make_unique<TGraphRegionObject>(nullptr);
    AssignBase(*copy);
    copy->TKXGraphRegion::SetColor(TKXGraphRegion::GetColor());
    for (const auto &p : m_points)
        copy->AddPoint()->Assign(*p);
    copy->m_labelText = m_labelText;
    return copy;
}
