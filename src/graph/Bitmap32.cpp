/*
 * Every drawing call takes one of two routes: onto the pixels of m_bitmap, or, when m_target is
 * set, straight through a painter owned elsewhere. On the pixel route m_painter and the canvas of
 * m_bitmap share one image, so asking for one closes the other, and pixel or image access closes
 * both. A reference from painter() or canvas() therefore must not be kept across a call to another
 * accessor. Stippled lines also share m_stippleCounter and m_penPos, which make the result depend
 * on the order of the calls.
 */
#include "graph/Bitmap32.h"

#include "platform/graphics/PictureDecoder.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

Bitmap32::Bitmap32() = default;

Bitmap32::Bitmap32(int width, int height, TColor32 fill)
{
    setSize(width, height, fill);
}

Bitmap32::Bitmap32(QPainter &target, QSize size)
    : m_target(&target), m_size(size.expandedTo(QSize(0, 0)))
{
    m_target->save();
    m_target->setRenderHint(QPainter::Antialiasing, true);
    m_target->setRenderHint(QPainter::TextAntialiasing, true);
    m_targetCanvas = std::make_unique<PainterCanvas>(*m_target);
}

Bitmap32::~Bitmap32()
{
    endPaint();
    // The canvas goes first, so nothing still wraps the painter when the state saved by the
    // constructor is put back.
    if (m_target) {
        m_targetCanvas.reset();
        m_target->restore();
    }
}

QSize Bitmap32::CappedSize(QSize wanted)
{
    // The products are 64-bit because two large int sides would overflow. If the limit were 1 MB,
    // 262144 pixels would fit, and a wanted 1000 x 500 would become 1000 x 262.
    constexpr qint64 kMaxPixels = qint64(graphics::kPictureAllocationLimitMb) * 1024 * 1024 / 4;
    const qint64 w = std::max(0, wanted.width()), h = std::max(0, wanted.height());
    if (w * h <= kMaxPixels)
        return QSize(int(w), int(h));
    const qint64 width = std::min(w, kMaxPixels);
    return QSize(int(width), int(std::max<qint64>(1, kMaxPixels / std::max<qint64>(1, width))));
}

void Bitmap32::setSize(int width, int height, TColor32 fill)
{
    // No painter may stay open on an image that is about to be replaced.
    endPaint();
    if (m_target) {
        m_size = QSize(std::max(0, width), std::max(0, height));
    } else {
        const QSize capped = CappedSize(QSize(width, height));
        m_bitmap.setSize(capped.width(), capped.height());
    }
    clear(fill);
}

void Bitmap32::clear(TColor32 fill)
{
    if (m_target) {
        // Paper knows no replacing of what lies below: the fill is painted over.
        if (AlphaComponent(fill) != 0)
            m_target->fillRect(QRect(QPoint(0, 0), m_size), ToQColor(fill));
        return;
    }
    QImage &img = imageForUpdate();
    if (!img.isNull())
        img.fill(ToQColor(fill));
}

TColor32 Bitmap32::pixel(int x, int y)
{
    // image() closes an open painter, so a pen or clip set through painter() is lost after reading
    // a pixel.
    const QImage &img = image();
    if (!img.valid(x, y))
        return 0;
    return img.pixelColor(x, y).rgba();
}

void Bitmap32::setPixel(int x, int y, TColor32 color)
{
    if (m_target) {
        if (QRect(QPoint(0, 0), m_size).contains(x, y))
            m_target->fillRect(QRect(x, y, 1, 1), ToQColor(color));
        return;
    }
    // Here the stored value is replaced, alpha included, while the vector branch lets the painter
    // compose the colour.
    QImage &img = imageForUpdate();
    if (img.valid(x, y))
        img.setPixelColor(x, y, ToQColor(color));
}

QPainter &Bitmap32::painter()
{
    if (m_target)
        return *m_target;
    // The painter is opened on first use and then kept, so state set by one caller is still there
    // for the next until something closes it.
    if (!m_painter) {
        QImage &img = m_bitmap.imageForUpdate(); // closes the canvas painter
        m_painter = std::make_unique<QPainter>(&img);
        m_painter->setRenderHint(QPainter::Antialiasing, true);
    }
    return *m_painter;
}

Canvas &Bitmap32::canvas()
{
    if (m_target)
        return *m_targetCanvas;
    // Qt allows one active painter per image, so this one has to end before the canvas opens its
    // own.
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    return m_bitmap.canvas();
}

void Bitmap32::endPaint()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    m_bitmap.endPaint();
}

const QImage &Bitmap32::image()
{
    if (m_target)
        return m_noPixels;
    endPaint();
    return m_bitmap.image();
}

QImage &Bitmap32::imageForUpdate()
{
    if (m_target) {
        // A caller may have assigned to the image handed out earlier; the reset makes the answer
        // null again.
        m_noPixels = QImage();
        return m_noPixels;
    }
    endPaint();
    return m_bitmap.imageForUpdate();
}

bool Bitmap32::savePng(const QString &path)
{
    if (m_target)
        return false;
    endPaint();
    return m_bitmap.savePng(path);
}

void Bitmap32::drawTo(Bitmap32 &target, QPoint at, const QRect &source)
{
    // A vector bitmap has no pixels to copy, so it can be a target but not a source.
    if (&target == this || m_target || empty() || target.empty())
        return;
    const QRect src = source.intersected(QRect(0, 0, width(), height()));
    if (src.isEmpty())
        return;
    const QImage &mine = image();
    QPainter &p = target.painter();
    p.save();
    // On a vector target even dmOpaque blends and applies the master alpha; on pixels dmOpaque
    // ignores it.
    if (m_drawMode == TDrawMode::dmOpaque && !target.isVector()) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setOpacity(m_masterAlpha / 255.0);
    }
    // The target point moves by whatever was clipped off the source: a source starting at x = -5
    // drawn at x = 10 has its first real column land at 15.
    p.drawImage(at + (src.topLeft() - source.topLeft()), mine, src);
    p.restore();
}

void Bitmap32::lineF(double x1, double y1, double x2, double y2, TColor32 color, bool antialiased, bool includeEnd)
{
    if (AlphaComponent(color) == 0 || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
        !std::isfinite(y2))
        return;
    QPainter &p = painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    QPen pen(ToQColor(color), 1.0);
    // A square cap lengthens the line by half a pixel at both ends: the end
    // pixel is covered. Otherwise the line stops at its end point.
    pen.setCapStyle(includeEnd ? Qt::SquareCap : Qt::FlatCap);
    p.setPen(pen);
    // A line without length has no direction for a cap to extend, so it is a point, or nothing
    // when the end is excluded.
    if (x1 == x2 && y1 == y2) {
        if (includeEnd)
            p.drawPoint(QPointF(x1, y1));
    } else {
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    p.restore();
}

void Bitmap32::setStipple(std::vector<TColor32> pattern)
{
    // The pattern must never be empty, since lineFS takes remainders by its size and indexes into
    // it.
    m_stipple = pattern.empty() ? std::vector<TColor32>{clBlack32} : std::move(pattern);
    m_stippleCounter = 0;
}

// Walks the line in pattern steps and joins neighbouring steps of equal colour into one run, drawn
// as a single segment. With the pattern black, black, transparent, a counter of 2 and a length of
// 4, the runs are transparent 0 to 1, black 1 to 3 and transparent 3 to 4; only the black one is
// painted, and the counter ends at (2 + 4) mod 3 = 0.
void Bitmap32::lineFS(TFixed x1, TFixed y1, TFixed x2, TFixed y2, bool includeEnd)
{
    const double ax = FixedToDouble(x1), ay = FixedToDouble(y1);
    const double bx = FixedToDouble(x2), by = FixedToDouble(y2);
    const double length = std::hypot(bx - ax, by - ay);
    const double n = double(m_stipple.size());
    // Returns before the division by the length, and leaves the counter where it was.
    if (length <= 0) {
        if (includeEnd)
            lineF(ax, ay, bx, by, m_stipple[size_t(std::fmod(m_stippleCounter, n))], true, true);
        return;
    }
    const double ux = (bx - ax) / length, uy = (by - ay) / length;
    // One pattern step per pixel of length; the end pixel adds one step.
    const double total = length + (includeEnd ? 1.0 : 0.0);
    QPainter &p = painter();
    // Only the pen changes; it is put back afterwards (cheaper than saving
    // the whole painter state once a segment).
    const QPen oldPen = p.pen();
    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    // The covered stretch starts half a pixel before the start point, so a
    // line's first pixel is covered by its first pattern step.
    const auto drawRun = [&](double s0, double s1, TColor32 color) {
        if (AlphaComponent(color) == 0 || s1 <= s0)
            return;
        pen.setColor(ToQColor(color));
        p.setPen(pen);
        p.drawLine(QPointF(ax + ux * (s0 - 0.5), ay + uy * (s0 - 0.5)),
                   QPointF(ax + ux * (s1 - 0.5), ay + uy * (s1 - 0.5)));
    };
    double s = 0, runStart = 0;
    double counter = std::fmod(m_stippleCounter, n);
    TColor32 runColor = m_stipple[size_t(counter)];
    while (s < total) {
        const double index = std::floor(counter);
        const TColor32 c = m_stipple[size_t(index) % m_stipple.size()];
        if (c != runColor) {
            drawRun(runStart, s, runColor);
            runStart = s;
            runColor = c;
        }
        // Each step ends at the next whole pattern position or at the line's end; from a counter
        // of 0.25 the first step is 0.75 long.
        const double step = std::min(index + 1 - counter, total - s);
        s += step;
        counter += step;
        if (counter >= n)
            counter -= n;
    }
    drawRun(runStart, total, runColor);
    p.setPen(oldPen);
    // Advances by the length without the extra end step, so a line starting on that end pixel
    // gives it the same pattern colour.
    m_stippleCounter = std::fmod(m_stippleCounter + length, n);
}

void Bitmap32::lineToFS(TFixed x, TFixed y)
{
    // The end is left out because the next segment starts on that point and would cover it twice.
    lineFS(m_penPos.X, m_penPos.Y, x, y, false);
    m_penPos = TFixedPoint{x, y};
}
