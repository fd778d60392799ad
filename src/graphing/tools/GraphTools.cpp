/*
 * Collects clicks in graph units and turns them into previews and a finished object.
 * AddClickPoint() fills Clicks and reports when the count is reached; CreateObject() then has the
 * manager's factory make the object and stores each click in it as a point. Previews take the
 * other path: ToFixed() maps graph units to pixels through the model's axes, and ClippedPreview()
 * limits the drawing to the plot.
 */
#include "graphing/tools/GraphTools.h"

#include "graph/GraphHandle.h"
#include "graph/GraphModel.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphAxis.h"
#include "graph/KXVectorDraw.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/DrawnShapeKinds.h"

#include <algorithm>
#include <cmath>

using EditGeometry::TKXGraphPt;
using EditGeometry::TKXGraphPtArray;

// ---- the base ----

TArrayOfFixedPoint TAbstractGraphTool::ToFixed(const TKXGraphPtArray &points) const
{
    TArrayOfFixedPoint fixed;
    graph::GraphModel *model = Manager ? Manager->Model() : nullptr;
    if (!model)
        return fixed;
    fixed.reserve(points.size());
    // Points with a NaN or infinite coordinate are dropped, so the result can be shorter than the
    // input and its indexes need not match.
    for (const TKXGraphPt &p : points)
        if (std::isfinite(p.X) && std::isfinite(p.Y))
            fixed.push_back({model->AxisX()->ValueToFixed(p.X), model->AxisY()->ValueToFixed(p.Y)});
    return fixed;
}

TColor32 TAbstractGraphTool::PreviewColor() const { return Manager ? Manager->GetPreviewColor() : clBlack32; }

void TAbstractGraphTool::PreviewLine(Bitmap32 &bmp, const TKXGraphPtArray &points) const
{
    DrawPolyline(bmp, ToFixed(points), PreviewColor(), grSolid, kPreviewLineWidth);
}

void TAbstractGraphTool::ClippedPreview(Bitmap32 &bmp, const std::function<void(Bitmap32 &)> &draw)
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
    // Opaque mode replaces the pixels of the layer; the copy already holds what was there, so
    // blending would apply it twice.
    scratch.setDrawMode(TDrawMode::dmOpaque);
    // Right and Bottom count as part of the plot, hence the + 1: Left 10 and Right 19 give a width
    // of 10.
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
    // Clicks beyond the fixed count are not stored, and complete stays true for them.
    if (ClickCount() < m_clicks)
        AddClick({x, y});
    complete = ClickCount() == m_clicks;
}

IEditableGraphObject *TFixedClicksTool::CreateObject()
{
    if (!Manager || !Manager->Factory() || (m_clicks > 0 && ClickCount() != m_clicks))
        return nullptr;
    IEditableGraphObject *object = Manager->Factory()->CreateObject(Manager->Model(), ObjectKind);
    if (!object)
        return nullptr;
    for (const TKXGraphPt &click : Clicks) {
        TKXGraphExprPt *p = object->AddPoint();
        p->OnEvaluate = [](const QString &text) { return TGraphManager::EvaluatePoint(text); };
        p->SetValue(click);
    }
    // Announced once, after the last point is set, not per point.
    object->GetObject()->Changed();
    return object;
}

QString TFixedClicksTool::GetPrompt() const
{
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(ObjectKind);
    if (!shape)
        return {};
    const auto &prompts = shape->prompts;
    // Prompts end at the first null entry. With three prompts and m_clicks 0, five clicks still
    // show the third one; with a fixed count, the text is empty once the prompts run out.
    const auto given = size_t(std::find(prompts.begin(), prompts.end(), nullptr) - prompts.begin());
    size_t i = size_t(ClickCount());
    if (m_clicks == 0 && given > 0)
        i = std::min(i, given - 1);
    return i < given ? QString::fromLatin1(prompts[i]) : QString();
}

void TFixedClicksTool::DrawLinePreview(Bitmap32 &bmp, double x, double y, bool startArrow, bool endArrow)
{
    if (ClickCount() != 1)
        return;
    const TKXGraphPtArray ends{GetClick(0), {x, y}};
    ClippedPreview(bmp, [&](Bitmap32 &b) {
        PreviewLine(b, ends);
        // A non-finite end is missing from f, so the size is checked before both ends are indexed.
        const TArrayOfFixedPoint f = ToFixed(ends);
        if (f.size() != 2)
            return;
        if (startArrow)
            DrawArrowHead(b, f[1], f[0], PreviewColor(), kArrowHeadSize);
        if (endArrow)
            DrawArrowHead(b, f[0], f[1], PreviewColor(), kArrowHeadSize);
    });
}
