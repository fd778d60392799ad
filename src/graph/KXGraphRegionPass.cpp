// The region pass: regions are fills bounded by the outlines of the plots,
// computed off screen so that visible lines, grid and shapes never leak
// into them.
//
// 1. A transparent mask receives a closed rectangle one pixel outside the
//    plot rectangle and the outline of every plot that bounds regions
//    (visible or not), in an opaque mask colour.
// 2. Every pixel the outlines touched, however faintly, becomes a wall.
// 3. Each region, in list order, fills the open surface around its seed,
//    four-connected, so a fill never slips through a diagonal step of a
//    wall; a later region seeded in an earlier fill fills nothing.
// 4. One scan gives every fill a one-pixel fringe at half coverage on the
//    open or wall pixels next to it (fringes do not spread) and clears the
//    walls; the mask is then blended onto the graph within the plot.
//
// Fills are opaque in any colour, black included, so a dark region is kept.
#include "graph/GraphRenderer.h"

#include "graph/GraphModel.h"

#include "graph/KXGraphCustomPlot.h"
#include "graph/KXGraphRegion.h"
#include "graph/KXPixelLines.h"

namespace {

constexpr QRgb kWall = 0x01000000u; // premultiplied: alpha 1, no colour
constexpr TColor32 kMaskColor = Color32(254, 254, 254);

// Step 2: walls as one value, open pixels 0.
void markWalls(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != 0)
                line[x] = kWall;
    }
}

// Step 4, in memory order: pixels already visited hold 0 where they were
// walls, pixels ahead still hold kWall; both count as empty.
void fringeAndClear(QImage &image)
{
    const int w = image.width(), h = image.height();
    const auto isEmpty = [](QRgb c) { return c == 0 || c == kWall; };
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        auto *above = y > 0 ? reinterpret_cast<QRgb *>(image.scanLine(y - 1)) : nullptr;
        auto *below = y + 1 < h ? reinterpret_cast<QRgb *>(image.scanLine(y + 1)) : nullptr;
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (c == kWall) {
                line[x] = 0;
                continue;
            }
            if (qAlpha(c) != 255)
                continue;
            const QRgb fringe = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), 127));
            if (x > 0 && isEmpty(line[x - 1]))
                line[x - 1] = fringe;
            if (x + 1 < w && isEmpty(line[x + 1]))
                line[x + 1] = fringe;
            if (above && isEmpty(above[x]))
                above[x] = fringe;
            if (below && isEmpty(below[x]))
                below[x] = fringe;
        }
    }
}

} // namespace

void graph::DrawRegionPass(const GraphModel &model, Bitmap32 &bmp)
{
    const QList<TKXGraphPart *> regions = model.PartsOfKind(TKXGraphPartKind::Region);
    if (std::none_of(regions.begin(), regions.end(), [](TKXGraphPart *r) { return r->GetVisible(); }))
        return;
    const TKXRect &r = model.GetPlotRect();
    Bitmap32 mask(bmp.width(), bmp.height(), 0);
    HorzLinePx(mask, r.Left - 1, r.Right + 1, r.Top - 1, kMaskColor);
    HorzLinePx(mask, r.Left - 1, r.Right + 1, r.Bottom + 1, kMaskColor);
    VertLinePx(mask, r.Left - 1, r.Top - 1, r.Bottom + 1, kMaskColor);
    VertLinePx(mask, r.Right + 1, r.Top - 1, r.Bottom + 1, kMaskColor);
    for (TKXGraphPart *part : model.PartsOfKind(TKXGraphPartKind::Plot)) {
        auto *plot = dynamic_cast<TKXGraphCustomPlot *>(part);
        if (plot && plot->GetNoRegion())
            continue;
        try {
            part->Draw(mask, true, kMaskColor);
        } catch (...) {
            // A plot that cannot draw its outline bounds nothing.
        }
    }
    markWalls(mask.imageForUpdate());
    for (TKXGraphPart *region : regions)
        region->Draw(mask, false, 0);
    fringeAndClear(mask.imageForUpdate());
    mask.setDrawMode(TDrawMode::dmBlend);
    mask.drawTo(bmp, QPoint(r.Left, r.Top), r.ToQRect());
}
