// Drawing a laid-out graph in its fixed order (see GraphRenderer.h).
#include "graph/GraphRenderer.h"

#include "graph/GraphModel.h"
#include "graph/KXGRUtils.h"
#include "graph/KXGraphBlob.h"
#include "graph/KXGraphCustomPlot.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXPixelLines.h"

#include <QPainter>

namespace graph {

namespace {

// Plots that fail to draw are left out; the rest of the graph is drawn.
template <typename F>
void guarded(F &&draw)
{
    // What a call had drawn before it threw stays on the bitmap; only the rest of that one draw is
    // lost, and the caller's loop goes on to the next part.
    try {
        draw();
    } catch (...) {
    }
}

// One pass over a laid-out model; it reads the layout and never changes it.
class Painter
{
public:
    // L and plot refer to the model's layout instead of copying it, so the model must be laid out
    // before a Painter is built and must not be laid out again while one is drawing.
    Painter(GraphModel &model, Bitmap32 &bmp)
        : m(model), L(model.CurrentLayout()), bmp(bmp), plot(model.CurrentLayout().PlotRect)
    {
    }

    // Later steps paint over earlier ones, so the order of the calls decides what covers what.
    void run()
    {
        drawBackground();
        DrawRegionPass(m, bmp);
        drawShapes();
        drawGrid();
        drawOutline();
        // The array follows the order of L.Axes: 0 is X, 1 is Y, 2 is the alternate Y. Changing
        // one without the other would draw an axis with another axis's layout.
        TKXGraphAxis *axes[3] = {m.AxisX(), m.AxisY(), m.AltAxisY()};
        for (int i = 0; i < 3; ++i)
            axes[i]->DrawAxis(bmp, L.Axes[i]);
        // A second loop, so that no axis is painted over the title of another.
        for (int i = 0; i < 3; ++i)
            axes[i]->DrawTitle(bmp, L.Axes[i]);
        drawTitle();
        drawPlots();
        drawRegionMarkers();
        drawLabels();
    }

    void drawBackground()
    {
        bmp.painter().fillRect(plot.ToQRect(), ToQColor(Color32FromColor(m.GetPlotColor())));
    }

    void drawShapes()
    {
        for (TKXGraphPart *shape : m.PartsOfKind(TKXGraphPartKind::Shape))
            shape->Draw(bmp, false, clWhite32);
    }

    void drawGrid()
    {
        if (!m.GetShowGrid())
            return;
        m.AxisX()->DrawGrid(bmp, m.GetGridColor());
        m.AxisY()->DrawGrid(bmp, m.GetGridColor());
        m.AltAxisY()->DrawGrid(bmp, m.GetGridColor());
    }

    void drawOutline()
    {
        if (!m.GetShowOutline())
            return;
        const TColor32 c = Color32FromColor(m.GetOutlineColor());
        HorzLinePx(bmp, plot.Left, plot.Right, plot.Top, c);
        HorzLinePx(bmp, plot.Left, plot.Right, plot.Bottom, c);
        VertLinePx(bmp, plot.Left, plot.Top, plot.Bottom, c);
        VertLinePx(bmp, plot.Right, plot.Top, plot.Bottom, c);
    }

    void drawTitle()
    {
        if (m.GetTitle().isEmpty())
            return;
        bmp.setFont(m.GetTitleFont());
        QRect r = L.TitleBox;
        DrawTextAA(bmp, m.GetTitle(), 2, Color32FromColor(m.GetTitleFont().color), r,
                   TextFlags::DT_WORDBREAK | TextFlags::DT_CENTER);
    }

    // Clipped plots come first, then the chart, then the plots with GetNoClip. An unclipped plot
    // therefore lies over the clipped ones and the chart, whatever its place in the model's list.
    void drawPlots()
    {
        const QList<TKXGraphPart *> plots = m.PartsOfKind(TKXGraphPartKind::Plot);
        const auto clipped = [](TKXGraphPart *part) {
            // A part that is not a TKXGraphCustomPlot counts as clipped.
            auto *p = dynamic_cast<TKXGraphCustomPlot *>(part);
            return !p || !p->GetNoClip();
        };
        if (m.GetClipFunctions() && bmp.isVector()) {
            // A drawing clips to the plot rectangle (and the axis ends).
            QPainter &p = bmp.painter();
            p.save();
            // The added one takes in the right and bottom edges: Left 50 and Width() 300 give
            // columns 50 to 350. Intersecting keeps any clip already set on the painter, such as
            // the picture's bounds set by Render.
            p.setClipRect(QRect(plot.Left, plot.Top, plot.Width() + 1, plot.Height() + 1), Qt::IntersectClip);
            for (TKXGraphPart *part : plots)
                if (part->GetVisible() && clipped(part))
                    guarded([&] { part->Draw(bmp, false, clWhite32); });
            m.DrawChart(bmp);
            p.restore();
        } else if (m.GetClipFunctions()) {
            // Plots draw on a copy; only the plot rectangle (and one pixel to
            // its right and below, where the axis ends lie) comes back.
            Bitmap32 temp;
            // The copy starts with everything drawn so far, so plots blend with the real
            // background and the finished rectangle can simply replace the same pixels in bmp.
            temp.imageForUpdate() = bmp.image().copy();
            for (TKXGraphPart *p : plots)
                if (p->GetVisible() && clipped(p))
                    guarded([&] { p->Draw(temp, false, clWhite32); });
            m.DrawChart(temp);
            const QRect back(plot.Left, plot.Top, plot.Width() + 1, plot.Height() + 1);
            temp.setDrawMode(TDrawMode::dmOpaque);
            temp.drawTo(bmp, back.topLeft(), back);
        } else {
            for (TKXGraphPart *p : plots)
                if (p->GetVisible() && clipped(p))
                    guarded([&] { p->Draw(bmp, false, clWhite32); });
            m.DrawChart(bmp);
        }
        // Drawn straight onto bmp once the clip or the copy is done with, so these plots can reach
        // outside the plot rectangle.
        for (TKXGraphPart *p : plots)
            if (p->GetVisible() && !clipped(p))
                guarded([&] { p->Draw(bmp, false, clWhite32); });
    }

private:
    void drawRegionMarkers()
    {
        // Markers wait until the plots are drawn; painted with the region pass, they would be
        // covered by them.
        for (TKXGraphPart *part : m.PartsOfKind(TKXGraphPartKind::Region))
            if (auto *region = dynamic_cast<TKXGraphRegion *>(part))
                region->PaintMarker(bmp);
    }

    void drawLabels()
    {
        const QList<TKXGraphPart *> labels = m.PartsOfKind(TKXGraphPartKind::Label);
        // Two passes over the same list: labels without GetOnTop first, then those with it. Within
        // a pass the list's order holds.
        for (const bool onTop : {false, true})
            for (TKXGraphPart *part : labels) {
                auto *label = dynamic_cast<TKXGraphLabel *>(part);
                if (label && label->GetOnTop() == onTop)
                    label->Draw(bmp, false, clWhite32);
            }
    }

    GraphModel &m;
    const GraphLayout &L;
    Bitmap32 &bmp;
    const TKXRect &plot;
};

// A point owned by another point is drawn with its owner.
bool drawnAlone(TKXGraphPart *blob)
{
    // Only the direct parent counts. A blob without a parent passes, since the cast of null gives
    // null.
    return blob->GetVisible() && !dynamic_cast<TKXGraphBlob *>(blob->parent());
}

void rebuildBlobLayers(GraphModel &model, QSize size)
{
    BitmapLayers &layers = model.Layers();
    layers.clear();
    const QList<TKXGraphPart *> blobs = model.PartsOfKind(TKXGraphPartKind::Blob);
    // Clearing removed the layers the blobs were given, so every blob is detached, including
    // hidden and owned ones that get no new layer below.
    for (TKXGraphPart *blob : blobs)
        blob->SetLayer(nullptr);
    for (TKXGraphPart *blob : blobs) {
        if (!drawnAlone(blob))
            continue;
        // Each layer is as large as the whole picture, so a blob draws at the same coordinates as
        // on the picture itself.
        BitmapLayer &layer = layers.add(QRect(QPoint(0, 0), size));
        layer.owner = blob;
        blob->SetLayer(&layer);
        blob->Draw(layer.bitmap, false, clWhite32);
    }
}

} // namespace

// Unlike Render, the single steps never lay the model out, even when its layout is stale.
void DrawBackground(GraphModel &model, Bitmap32 &bmp)
{
    Painter(model, bmp).drawBackground();
}

void DrawTitle(GraphModel &model, Bitmap32 &bmp)
{
    Painter(model, bmp).drawTitle();
}

void DrawPlots(GraphModel &model, Bitmap32 &bmp)
{
    Painter(model, bmp).drawPlots();
}

void Render(GraphModel &model, Bitmap32 &bmp)
{
    const QSize size(bmp.width(), bmp.height());
    if (model.NeedsLayout(size))
        model.Layout(size);
    // With no room for a plot, the bitmap keeps what the caller put there; the layers are still
    // rebuilt, so none remain from an earlier size.
    if (!model.GetPlotRect().IsEmpty())
        Painter(model, bmp).run();
    rebuildBlobLayers(model, size);
}

QImage RenderImage(GraphModel &model, QSize size)
{
    // Both values are read before Render, which may replace the layout. A model laid out for
    // 800x600 and rendered here at 400x300 is marked changed; one that was dirty or never laid out
    // is not.
    const QSize before = model.LayoutSize();
    const bool wasLaidOut = !model.IsDirty();
    Bitmap32 bmp(std::max(0, size.width()), std::max(0, size.height()), Color32FromColor(model.GetColor()));
    // Negative sides were raised to 0 above, so such a size ends here, before the model's layout
    // or layers are touched.
    if (bmp.empty())
        return QImage();
    Render(model, bmp);
    QImage picture = model.Layers().compose(bmp);
    // The views showing the model were laid out for their own size.
    if (wasLaidOut && before != size && !before.isEmpty())
        model.Changed();
    return picture;
}

void Render(GraphModel &model, QPainter &painter, const QRectF &target, QSize size)
{
    if (size.isEmpty())
        size = target.size().toSize();
    // This also keeps the scale below from dividing by zero. A target under half a unit wide or
    // high rounds to an empty size and draws nothing.
    if (size.isEmpty() || target.isEmpty())
        return;
    const QSize before = model.LayoutSize();
    const bool wasLaidOut = !model.IsDirty();
    if (model.NeedsLayout(size))
        model.Layout(size);
    painter.save();
    // Moving before scaling puts pixel (0, 0) at the target's corner. A size of 400x300 in a
    // 200x150 target scales by 0.5 both ways; other proportions stretch the picture, as each
    // direction has its own factor.
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    painter.setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
    {
        // The block ends the drawing's life before the painter it draws through is restored.
        Bitmap32 drawing(painter, size);
        drawing.clear(Color32FromColor(model.GetColor()));
        if (!model.GetPlotRect().IsEmpty())
            Painter(model, drawing).run();
        // The draggable points over everything, as their layers lie.
        for (TKXGraphPart *blob : model.PartsOfKind(TKXGraphPartKind::Blob))
            if (drawnAlone(blob))
                guarded([&] { blob->Draw(drawing, false, clWhite32); });
    }
    painter.restore();
    if (wasLaidOut && before != size && !before.isEmpty())
        model.Changed();
}

} // namespace graph
