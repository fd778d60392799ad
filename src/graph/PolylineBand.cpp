/*
 * Paints a thick polyline as a painter stroke on a vector bitmap, or through a coverage mask on a
 * pixel one. For the mask, FillPolylineBand takes the path's bounds clipped to the bitmap,
 * markSegment raises coverage for each segment that passes the cull, and blendInto composites the
 * result in one pass. Mask positions are bitmap pixels throughout, so the clipping done at the
 * start is what keeps the later unchecked pixel writes in range.
 */
#include "graph/PolylineBand.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The pixels of a rectangle of the bitmap with their coverage, and for each
// row the columns that were touched.
class CoverageMask
{
public:
    // A row starts with its minimum at the width and its maximum at -1. An untouched row therefore
    // has maximum below minimum, which is how blendInto recognises and skips it.
    CoverageMask(int left, int top, int width, int height)
        : m_left(left), m_top(top), m_width(width), m_height(height), m_cover(size_t(width) * size_t(height), 0),
          m_rowMin(size_t(height), width), m_rowMax(size_t(height), -1)
    {
    }

    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_left + m_width; }   // exclusive
    int bottom() const { return m_top + m_height; } // exclusive

    // Coverage of bitmap pixel (x, y), which must lie in the mask.
    void raise(int x, int y, std::uint8_t cover)
    {
        const int col = x - m_left, row = y - m_top;
        std::uint8_t &c = m_cover[size_t(row) * size_t(m_width) + size_t(col)];
        // The strict comparison keeps the largest coverage and also means that a coverage of 0
        // never widens the row's span.
        if (cover > c) {
            c = cover;
            m_rowMin[size_t(row)] = std::min(m_rowMin[size_t(row)], col);
            m_rowMax[size_t(row)] = std::max(m_rowMax[size_t(row)], col);
        }
    }

    // Blends the colour (straight ARGB) by the coverage into a premultiplied
    // ARGB32 image.
    void blendInto(QImage &img, TColor32 color) const
    {
        const std::uint32_t a = AlphaComponent(color);
        // The colour premultiplied, each channel 0..255.
        const std::uint32_t pa = a, pr = (RedComponent(color) * a + 127) / 255,
                            pg = (GreenComponent(color) * a + 127) / 255, pb = (BlueComponent(color) * a + 127) / 255;
        for (int row = 0; row < m_height; ++row) {
            const int c0 = m_rowMin[size_t(row)], c1 = m_rowMax[size_t(row)];
            if (c1 < c0)
                continue;
            // The row pointer is moved right by m_left so that one column index serves both the
            // mask and the image.
            auto *line = reinterpret_cast<std::uint32_t *>(img.scanLine(m_top + row)) + m_left;
            const std::uint8_t *cover = &m_cover[size_t(row) * size_t(m_width)];
            for (int col = c0; col <= c1; ++col) {
                const std::uint32_t m = cover[col];
                if (m == 0)
                    continue;
                // The colour's alpha scaled by the coverage: alpha 128 at coverage 128 gives 64,
                // so 191/255 of the old pixel is kept.
                const std::uint32_t sa = div255(pa * m);
                const std::uint32_t inv = 255 - sa;
                const std::uint32_t d = line[col];
                const std::uint32_t ra = sa + div255((d >> 24) * inv);
                const std::uint32_t rr = div255(pr * m) + div255(((d >> 16) & 0xFF) * inv);
                const std::uint32_t rg = div255(pg * m) + div255(((d >> 8) & 0xFF) * inv);
                const std::uint32_t rb = div255(pb * m) + div255((d & 0xFF) * inv);
                line[col] = (std::min(ra, 255u) << 24) | (std::min(rr, 255u) << 16) | (std::min(rg, 255u) << 8) |
                            std::min(rb, 255u);
            }
        }
    }

private:
    // Rounded division by 255 using shifts, for products of two bytes: 255 * 255 = 65025 gives
    // 255.
    static std::uint32_t div255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

    int m_left, m_top, m_width, m_height;
    std::vector<std::uint8_t> m_cover;
    std::vector<int> m_rowMin, m_rowMax;
};

struct Segment
{
    double ax, ay, bx, by;
};

// Marks the pixels whose centres lie within `reach` (half width + half a
// pixel) of the segment. The scan runs along the segment's major axis; in
// each column (or row) only the pixels near the line are tested.
void markSegment(CoverageMask &mask, const Segment &s, double halfWidth)
{
    // Coverage falls linearly from full at halfWidth - 0.5 to none at halfWidth + 0.5. With a half
    // width of 1.5, a pixel centre 1.75 from the segment gets 2 - 1.75 = 0.25, stored as 64.
    const double reach = halfWidth + 0.5;
    const double reach2 = reach * reach;
    const double inner = std::max(0.0, halfWidth - 0.5), inner2 = inner * inner;
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double len2 = dx * dx + dy * dy;
    // A zero-length segment gets 0 here, so t stays 0 and distances are taken from its single
    // point, which yields a round dot instead of a division by zero.
    const double invLen2 = len2 > 0 ? 1.0 / len2 : 0.0;
    const auto coverAt = [&](int x, int y) {
        const double px = x + 0.5 - s.ax, py = y + 0.5 - s.ay;
        // Clamping t to the segment measures pixels past an end from the end point itself, which
        // rounds the caps and the joins.
        const double t = std::clamp((px * dx + py * dy) * invLen2, 0.0, 1.0);
        const double ex = px - t * dx, ey = py - t * dy;
        const double d2 = ex * ex + ey * ey;
        if (d2 >= reach2)
            return;
        const double cover = d2 <= inner2 ? 1.0 : std::min(1.0, reach - std::sqrt(d2));
        mask.raise(x, y, std::uint8_t(cover * 255 + 0.5));
    };
    // Scanning along the longer extent keeps the slope within -1 to 1, so the span tested across
    // the line stays narrow.
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    // Major axis u, minor axis v.
    const double au = alongX ? s.ax : s.ay, av = alongX ? s.ay : s.ax;
    const double bu = alongX ? s.bx : s.by, bv = alongX ? s.by : s.bx;
    const double du = bu - au, dv = bv - av;
    const double slope = du != 0 ? dv / du : 0.0;
    const double lo = std::min(au, bu), hi = std::max(au, bu);
    // Converts the perpendicular reach into a distance along the minor axis: at slope 1 a reach of
    // 2 needs about 2.83.
    const double halfSpan = reach * std::sqrt(1 + slope * slope);
    const int uMin = alongX ? mask.left() : mask.top(), uEnd = alongX ? mask.right() : mask.bottom();
    const int vMin = alongX ? mask.top() : mask.left(), vEnd = alongX ? mask.bottom() : mask.right();
    const int u0 = std::max(uMin, int(std::floor(lo - reach))), u1 = std::min(uEnd - 1, int(std::ceil(hi + reach)));
    for (int u = u0; u <= u1; ++u) {
        // Past either end the line position is held at the end point, so the scan still covers the
        // cap there.
        const double c = std::clamp(u + 0.5, lo, hi);
        const double vLine = av + (c - au) * slope;
        // The lower bound and upper bound are clipped to the mask because raise does not check its
        // coordinates.
        const int v0 = std::max(vMin, int(std::floor(vLine - halfSpan - 0.5)));
        const int v1 = std::min(vEnd - 1, int(std::ceil(vLine + halfSpan)));
        for (int v = v0; v <= v1; ++v) {
            if (alongX)
                coverAt(u, v);
            else
                coverAt(v, u);
        }
    }
}

} // namespace

void FillPolylineBand(Bitmap32 &bmp, const TArrayOfFixedPoint &points, double halfWidth, TColor32 color)
{
    // Written as a negated comparison so that a NaN half width is rejected too.
    if (bmp.empty() || points.size() < 2 || AlphaComponent(color) == 0 || !(halfWidth > 0))
        return;
    if (bmp.isVector()) {
        // Every point within the half width of the path: a stroke with
        // round ends and joins.
        QPolygonF path;
        for (const TFixedPoint &p : points)
            path << QPointF(FixedToDouble(p.X), FixedToDouble(p.Y));
        QPainter &p = bmp.painter();
        p.save();
        // The pen takes the full width, hence twice the half width.
        p.setPen(QPen(ToQColor(color), 2 * halfWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(path);
        p.restore();
        return;
    }
    // Half a pixel more than markSegment's reach, so neither the mask bounds nor the cull below
    // cuts off a pixel that would receive coverage.
    const double reach = halfWidth + 1;
    double minX = FixedToDouble(points[0].X), maxX = minX, minY = FixedToDouble(points[0].Y), maxY = minY;
    for (const TFixedPoint &p : points) {
        const double x = FixedToDouble(p.X), y = FixedToDouble(p.Y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const int left = std::max(0, int(std::floor(minX - reach)));
    const int top = std::max(0, int(std::floor(minY - reach)));
    // Right and bottom are exclusive, hence the added 1. A path wholly off the bitmap ends with an
    // empty rectangle and returns before a mask is allocated.
    const int right = std::min(bmp.width(), int(std::ceil(maxX + reach)) + 1);
    const int bottom = std::min(bmp.height(), int(std::ceil(maxY + reach)) + 1);
    if (right <= left || bottom <= top)
        return;
    CoverageMask mask(left, top, right - left, bottom - top);
    for (size_t i = 1; i < points.size(); ++i) {
        const Segment s{FixedToDouble(points[i - 1].X), FixedToDouble(points[i - 1].Y), FixedToDouble(points[i].X),
                        FixedToDouble(points[i].Y)};
        // Culled when it lies wholly beyond one edge of the mask.
        if (std::max(s.ax, s.bx) + reach < left || std::min(s.ax, s.bx) - reach > right ||
            std::max(s.ay, s.by) + reach < top || std::min(s.ay, s.by) - reach > bottom)
            continue;
        markSegment(mask, s, halfWidth);
    }
    mask.blendInto(bmp.imageForUpdate(), color);
}
