#include "graphing/tools/GraphTools.h"

#include "graph/GraphHandle.h"
#include "graph/GraphModel.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXVectorDraw.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphShapes.h"

#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

namespace {

constexpr float kPreviewWidth = 1.2f;
constexpr int kArrowSize = 15;

bool samePoint(const TKXGraphPt &a, const TKXGraphPt &b) { return SameGraphValue(a.X, b.X) && SameGraphValue(a.Y, b.Y); }

} // namespace

// ---- the base ----

TArrayOfFixedPoint TAbstractGraphTool::ToFixed(const TKXGraphPtArray &points) const
{
    TArrayOfFixedPoint fixed;
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    if (!model)
        return fixed;
    fixed.reserve(points.size());
    for (const TKXGraphPt &p : points)
        if (std::isfinite(p.X) && std::isfinite(p.Y))
            fixed.push_back({model->AxisX()->ValueToFixed(p.X), model->AxisY()->ValueToFixed(p.Y)});
    return fixed;
}

TColor32 TAbstractGraphTool::PreviewColor() const { return Manager ? Manager->GetPreviewColor() : clBlack32; }

void TAbstractGraphTool::PreviewLine(Bitmap32 &bmp, const TKXGraphPtArray &points) const
{
    DrawPolyline(bmp, ToFixed(points), PreviewColor(), grSolid, kPreviewWidth);
}

template <class F> void TAbstractGraphTool::ClippedPreview(Bitmap32 &bmp, F &&draw)
{
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    if (!model)
        return;
    const TKXRect &r = model->GetPlotRect();
    // The preview is drawn on a copy of the layer; only the plot rectangle
    // of the copy comes back.
    Bitmap32 scratch;
    scratch.imageForUpdate() = bmp.image().copy();
    draw(scratch);
    scratch.setDrawMode(TDrawMode::dmOpaque);
    const QRect plot(r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
    scratch.drawTo(bmp, plot.topLeft(), plot);
}

void TAbstractGraphTool::DrawClickHandles(Bitmap32 &bmp)
{
    for (const TFixedPoint &p : ToFixed(Clicks))
        DrawSquareHandle(bmp, p.X, p.Y, false);
}

// ---- fixed click counts ----

void TFixedClicksTool::AddClickPoint(bool &complete, double x, double y)
{
    if (ClickCount() < m_clicks)
        AddClick({x, y});
    complete = ClickCount() == m_clicks;
}

IEditableGraphObject *TFixedClicksTool::CreateObject()
{
    if (!Manager || !Manager->Factory() || (m_clicks > 0 && ClickCount() != m_clicks))
        return nullptr;
    std::uint8_t kind = m_objectKind;
    if (auto *line = dynamic_cast<TLineGraphTool *>(this); line && kind == okLine)
        kind = line->StartArrow && line->EndArrow ? okDblArrow : (line->EndArrow ? okArrow : okLine);
    if (auto *parabola = dynamic_cast<TParabolaGraphTool *>(this))
        kind = parabola->ParabolaType == EditGeometry::TParabolaType::ptLeftRight ? okParabolaLeftRight
                                                                                 : okParabolaUpDown;
    IEditableGraphObject *object = Manager->Factory()->CreateObject(Manager->Model(), kind);
    if (!object)
        return nullptr;
    for (const TKXGraphPt &click : Clicks) {
        TKXGraphExprPt *p = object->AddPoint();
        p->OnEvaluate = [](const QString &text) { return TGraphManager::EvaluatePoint(text); };
        p->SetValue(click);
    }
    object->GetObject()->Changed();
    return object;
}

QString TFixedClicksTool::GetPrompt() const
{
    const size_t i = size_t(ClickCount());
    return i < m_prompts.size() ? TGraphObjectFactory::GetPrompt(m_prompts[i]) : QString();
}

// ---- lines ----

TLineGraphTool::TLineGraphTool(bool startArrow, bool endArrow)
    : TFixedClicksTool(2, okLine, {101, 102}), StartArrow(startArrow), EndArrow(endArrow)
{
}

void TLineGraphTool::DrawLinePreview(Bitmap32 &bmp, double x, double y)
{
    if (ClickCount() != 1)
        return;
    const TKXGraphPtArray ends{GetClick(0), {x, y}};
    ClippedPreview(bmp, [&](Bitmap32 &b) {
        PreviewLine(b, ends);
        const TArrayOfFixedPoint f = ToFixed(ends);
        if (f.size() != 2)
            return;
        if (StartArrow)
            DrawArrowHead(b, f[1], f[0], PreviewColor(), kArrowSize);
        if (EndArrow)
            DrawArrowHead(b, f[0], f[1], PreviewColor(), kArrowSize);
    });
}

void TLineGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    DrawLinePreview(bmp, x, y);
    DrawClickHandles(bmp);
}

void TCircleGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    if (ClickCount() == 1) {
        const TKXGraphPt c = GetClick(0);
        const double r = std::hypot(x - c.X, y - c.Y);
        const TArrayOfFixedPoint f = ToFixed({{c.X - r, c.Y + r}, {c.X + r, c.Y - r}});
        if (f.size() == 2)
            ClippedPreview(bmp, [&](Bitmap32 &b) {
                DrawEllipseOutline(b, TFixedRect{f[0].X, f[0].Y, f[1].X, f[1].Y}, PreviewColor(), grSolid,
                                   kPreviewWidth);
            });
    }
    DrawClickHandles(bmp);
}

TParabolaGraphTool::TParabolaGraphTool(EditGeometry::TParabolaType type)
    : TFixedClicksTool(2, type == EditGeometry::TParabolaType::ptLeftRight ? okParabolaLeftRight : okParabolaUpDown,
                       {103, 104}),
      ParabolaType(type)
{
}

void TParabolaGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    if (model && ClickCount() == 1) {
        const TKXGraphPtArray samples = EditGeometry::ParabolaPoints(
            ParabolaType, GetClick(0), {x, y}, model->AxisX()->GetMinimum(), model->AxisX()->GetMaximum(),
            model->AxisY()->GetMinimum(), model->AxisY()->GetMaximum());
        ClippedPreview(bmp, [&](Bitmap32 &b) { PreviewLine(b, samples); });
    }
    DrawClickHandles(bmp);
}

void TTriangleGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    DrawLinePreview(bmp, x, y);
    if (ClickCount() == 2) {
        const TKXGraphPt cursor{x, y};
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            if (samePoint(cursor, GetClick(0)) || samePoint(cursor, GetClick(1)))
                PreviewLine(b, {GetClick(0), GetClick(1)});
            else
                DrawPolygon(b, ToFixed({GetClick(0), GetClick(1), cursor}), PreviewColor(), DrawFlags::FillAA,
                            true, 0);
        });
    }
    DrawClickHandles(bmp);
}

void TRectangleGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    if (ClickCount() == 1) {
        const TKXGraphPt a = GetClick(0);
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            if (!SameGraphValue(a.X, x) && !SameGraphValue(a.Y, y))
                DrawPolygon(b, ToFixed({a, {x, a.Y}, {x, y}, {a.X, y}}), PreviewColor(), DrawFlags::FillAA, true,
                            0);
            else
                PreviewLine(b, {a, {x, y}});
        });
    }
    DrawClickHandles(bmp);
}

void TCurve3GraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    DrawLinePreview(bmp, x, y);
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    if (model && ClickCount() == 2) {
        const TKXGraphPt cursor{x, y};
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            if (samePoint(cursor, GetClick(0)) || samePoint(cursor, GetClick(1))) {
                PreviewLine(b, {GetClick(0), GetClick(1)});
                return;
            }
            const double xSpan = model->AxisX()->GetMaximum() - model->AxisX()->GetMinimum();
            const double ySpan = model->AxisY()->GetMaximum() - model->AxisY()->GetMinimum();
            PreviewLine(b, EditGeometry::Curve3Samples(GetClick(0), GetClick(1), cursor, xSpan, ySpan, 100));
        });
    }
    DrawClickHandles(bmp);
}

void TCurve4GraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    DrawLinePreview(bmp, x, y);
    if (ClickCount() >= 2) {
        TKXGraphPtArray points = Clicks;
        points.push_back({x, y});
        ClippedPreview(bmp, [&](Bitmap32 &b) {
            if (ClickCount() > 2 && !SameGraphValue(x, Clicks.back().X))
                PreviewLine(b, EditGeometry::Curve4Samples(points, 100));
            else
                PreviewLine(b, points);
        });
    }
    DrawClickHandles(bmp);
}

void TRegionGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    const TArrayOfFixedPoint f = ToFixed({{x, y}});
    if (!f.empty())
        DrawRegionMarker(bmp, FixedFloor(f[0].X), FixedFloor(f[0].Y), TGraphObjectFactory::GetToolColor(tkRegion),
                         false, 0);
}

// ---- polygon ----

void TPolygonGraphTool::AddClickPoint(bool &complete, double x, double y)
{
    complete = false;
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    if (ClickCount() >= 3 && model) {
        const int dx = model->AxisX()->ValueToPixel(x) - model->AxisX()->ValueToPixel(GetClick(0).X);
        const int dy = model->AxisY()->ValueToPixel(y) - model->AxisY()->ValueToPixel(GetClick(0).Y);
        complete = GuardedRound(std::hypot(double(dx), double(dy)), CloseDistance) < CloseDistance;
    }
    if (!complete)
        AddClick({x, y});
}

IEditableGraphObject *TPolygonGraphTool::CreateObject()
{
    return ClickCount() >= 3 ? TFixedClicksTool::CreateObject() : nullptr;
}

QString TPolygonGraphTool::GetPrompt() const
{
    return TGraphObjectFactory::GetPrompt(m_prompts[size_t(std::min(ClickCount(), 3))]);
}

void TPolygonGraphTool::DrawPreview(Bitmap32 &bmp, double x, double y)
{
    if (ClickCount() >= 1) {
        TKXGraphPtArray points = Clicks;
        points.push_back({x, y});
        ClippedPreview(bmp, [&](Bitmap32 &b) { PreviewLine(b, points); });
    }
    DrawClickHandles(bmp);
}

void TPolygonGraphTool::KeyDown(int &key)
{
    if (key != Qt::Key_Escape || ClickCount() <= 2 || !Manager)
        return;
    key = 0;
    // The manager replaces this tool; nothing of it is touched afterwards.
    Manager->FinishObject();
}
