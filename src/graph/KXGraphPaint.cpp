// Rendering of a graph in its fixed order (see PaintGraph).
#include "graph/KXCustomGraph.h"

#include "graph/KXGraphCustomPlot.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXPixelLines.h"

#include <QPainter>

namespace {
// Plots that fail to draw are left out; the rest of the graph is drawn.
template <typename F>
void guarded(F &&draw)
{
    // Pixels drawn before the exception stay in the bitmap; only the rest of that plot is lost.
    try {
        draw();
    } catch (...) {
    }
}
} // namespace

// Later steps paint over earlier ones, so the order of calls is the stacking order: regions and
// shapes lie under the grid, plots cover the axes, and labels cover the plots. Blobs come last,
// each on a layer of its own.
void TKXCustomGraph::PaintGraph(Bitmap32 &bmp)
{
    m_viewSize = QSize(bmp.width(), bmp.height());
    CalcLayout(bmp, TKXRect{0, 0, bmp.width(), bmp.height()});
    CalcScales();
    if (m_plotRect.IsEmpty()) {
        // The layers are rebuilt even when there is no plot to paint, so none from an earlier
        // paint with another size is left.
        RebuildBlobLayers(bmp);
        return;
    }
    // CalcScales may have reshaped the plot, so the axis lines are placed only now, before
    // anything is drawn against them.
    PlaceAxes();
    TitleY = m_titlePosition == tpBottom ? m_plotRect.Bottom : m_plotRect.Top - 1;
    DrawBackground(bmp);
    DrawRegions(bmp);
    DrawShapes(bmp);
    DrawGrid(bmp);
    DrawOutline(bmp);
    LabelsBottom = m_plotRect.Bottom;
    LabelsLeft = m_plotRect.Left;
    m_axisX->DrawAxis(bmp);
    m_axisY->DrawAxis(bmp);
    m_altAxisY->DrawAxis(bmp);
    if (m_axisY->GetShowMinArrow())
        LabelsBottom = std::max(LabelsBottom, m_plotRect.Bottom + TKXGraphAxis::kArrowLength);
    m_axisX->DrawTitle(bmp);
    m_axisY->DrawTitle(bmp);
    m_altAxisY->DrawTitle(bmp);
    DrawTitle(bmp);
    DrawPlots(bmp);
    DrawRegionMarkers(bmp);
    DrawLabels(bmp);
    RebuildBlobLayers(bmp);
}

void TKXCustomGraph::DrawBackground(Bitmap32 &bmp)
{
    bmp.painter().fillRect(m_plotRect.ToQRect(), ToQColor(Color32FromColor(m_plotColor)));
}

void TKXCustomGraph::DrawShapes(Bitmap32 &bmp)
{
    for (TKXGraphPart *shape : PartsOfKind(TKXGraphPartKind::Shape))
        shape->Draw(bmp, false, clWhite32);
}

void TKXCustomGraph::DrawGrid(Bitmap32 &bmp)
{
    if (!m_showGrid)
        return;
    m_axisX->DrawGrid(bmp, m_gridColor);
    m_axisY->DrawGrid(bmp, m_gridColor);
    m_altAxisY->DrawGrid(bmp, m_gridColor);
}

void TKXCustomGraph::DrawOutline(Bitmap32 &bmp)
{
    if (!m_showOutline)
        return;
    const TColor32 c = Color32FromColor(m_outlineColor);
    const TKXRect &r = m_plotRect;
    HorzLinePx(bmp, r.Left, r.Right, r.Top, c);
    HorzLinePx(bmp, r.Left, r.Right, r.Bottom, c);
    VertLinePx(bmp, r.Left, r.Top, r.Bottom, c);
    VertLinePx(bmp, r.Right, r.Top, r.Bottom, c);
}

void TKXCustomGraph::DrawTitle(Bitmap32 &bmp)
{
    if (m_title.isEmpty())
        return;
    using namespace TextFlags;
    bmp.setFont(m_titleFont);
    const int right = bmp.width() - m_titleMarginRight;
    QRect r(m_titleMarginLeft, 0, std::max(0, right - m_titleMarginLeft), 1);
    // This call only measures: DT_CALCRECT puts the wrapped height into r, which the placement
    // below needs.
    DrawTextAA(bmp, m_title, 2, clBlack32, r, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    const int height = r.height();
    // TitleY is the top edge of a bottom title but the lower limit of a top one: at TitleY 59 and
    // height 20 the text starts at row 39.
    r = QRect(m_titleMarginLeft, m_titlePosition == tpBottom ? TitleY : TitleY - height,
              std::max(0, right - m_titleMarginLeft), height);
    DrawTextAA(bmp, m_title, 2, Color32FromColor(m_titleFont.color), r, DT_WORDBREAK | DT_CENTER);
}

void TKXCustomGraph::DrawPlots(Bitmap32 &bmp)
{
    const QList<TKXGraphPart *> plots = PartsOfKind(TKXGraphPartKind::Plot);
    const auto clipped = [](TKXGraphPart *part) {
        auto *plot = dynamic_cast<TKXGraphCustomPlot *>(part);
        // A part that is not a TKXGraphCustomPlot counts as clipped.
        return !plot || !plot->GetNoClip();
    };
    if (m_clipFunctions) {
        // Plots draw on a copy; only the plot rectangle (and one pixel to
        // its right and below, where the axis ends lie) comes back.
        Bitmap32 temp;
        // The copy holds all that has been painted so far, so half-transparent plot pixels blend
        // with the real background and axes.
        temp.imageForUpdate() = bmp.image().copy();
        for (TKXGraphPart *plot : plots)
            if (plot->GetVisible() && clipped(plot))
                guarded([&] { plot->Draw(temp, false, clWhite32); });
        DrawChart(temp);
        const QRect back(m_plotRect.Left, m_plotRect.Top, m_plotRect.Width() + 1, m_plotRect.Height() + 1);
        // The copy already contains the backdrop, so its pixels must replace those in bmp;
        // blending them in would apply the backdrop twice.
        temp.setDrawMode(TDrawMode::dmOpaque);
        temp.drawTo(bmp, back.topLeft(), back);
    } else {
        for (TKXGraphPart *plot : plots)
            if (plot->GetVisible() && clipped(plot))
                guarded([&] { plot->Draw(bmp, false, clWhite32); });
        DrawChart(bmp);
    }
    // Unclipped plots wait until the copy is back, or it would overwrite them inside the plot.
    // They therefore lie over the clipped plots and the chart, whatever their place in the list.
    for (TKXGraphPart *plot : plots)
        if (plot->GetVisible() && !clipped(plot))
            guarded([&] { plot->Draw(bmp, false, clWhite32); });
}

void TKXCustomGraph::DrawRegionMarkers(Bitmap32 &bmp)
{
    for (TKXGraphPart *part : PartsOfKind(TKXGraphPartKind::Region))
        if (auto *region = dynamic_cast<TKXGraphRegion *>(part))
            region->PaintMarker(bmp);
}

void TKXCustomGraph::DrawLabels(Bitmap32 &bmp)
{
    const QList<TKXGraphPart *> labels = PartsOfKind(TKXGraphPartKind::Label);
    // Two passes put the labels marked on top over the others and keep the list order within each
    // group. Hidden labels are skipped by their own Draw.
    for (const bool onTop : {false, true})
        for (TKXGraphPart *part : labels) {
            auto *label = dynamic_cast<TKXGraphLabel *>(part);
            if (label && label->GetOnTop() == onTop)
                label->Draw(bmp, false, clWhite32);
        }
}

void TKXCustomGraph::RebuildBlobLayers(Bitmap32 &bmp)
{
    m_layers.clear();
    const QList<TKXGraphPart *> blobs = PartsOfKind(TKXGraphPartKind::Blob);
    // Clearing the list ends the old layers, so every blob drops its pointer first, including the
    // hidden ones that get no new layer below.
    for (TKXGraphPart *blob : blobs)
        blob->SetLayer(nullptr);
    for (TKXGraphPart *blob : blobs) {
        if (!blob->GetVisible())
            continue;
        // A layer covers the whole bitmap, so the blob draws with the same pixel coordinates as
        // the graph. The blob is handed the layer's address, so adding further layers must not
        // move the earlier ones.
        BitmapLayer &layer = m_layers.add(QRect(0, 0, bmp.width(), bmp.height()));
        layer.owner = blob;
        blob->SetLayer(&layer);
        blob->Draw(layer.bitmap, false, clWhite32);
    }
}
