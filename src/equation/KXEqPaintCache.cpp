#include "equation/KXEqPaintCache.h"

#include "equation/KXEqDocument.h"
#include "platform/graphics/TextMetrics.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A canvas that draws nothing and keeps the bounds of what it was asked to
// draw: the extent of a list's own marks (a fraction bar, a radical sign).
class BoundsCanvas final : public Canvas
{
public:
    QRect Bounds() const { return m_bounds; }

protected:
    void doLine(QPoint from, QPoint to) override { add(QRect(from, to).normalized()); }
    void doRectangle(const QRect &r) override { add(r); }
    void doFillRect(const QRect &r) override { add(r); }
    void doEllipse(const QRect &r) override { add(r); }
    void doArc(const QRect &r, QPoint, QPoint) override { add(r); }
    void doText(QPoint topLeft, const QString &text) override
    {
        add(QRect(topLeft, TextMetrics::extent(font(), text)));
    }
    void doImage(QPoint topLeft, const QImage &image) override { add(QRect(topLeft, image.size())); }

private:
    void add(const QRect &r)
    {
        // The pen's width and antialiased edges reach a little past the
        // geometry.
        const int m = std::max(2, pen().width);
        m_bounds |= r.adjusted(-m, -m, m, m);
    }
    QRect m_bounds;
};

// How far the ink of a node may reach past its box: italic overhang and
// glyphs taller than the font's ascent.
int inkMargin(TKXEqNode *node)
{
    return node->GetEmSize() / 3 + 2;
}

QRect ownMarks(TKXEqNode *node)
{
    BoundsCanvas canvas;
    canvas.setFont(node->GetFont());
    node->Draw(canvas);
    return canvas.Bounds();
}

// Above this share of the picture, painting all of it is cheaper than
// painting the parts.
constexpr double kFullShare = 0.6;

} // namespace

// ---- TKXEqDamage ----------------------------------------------------------------

qint64 TKXEqDamage::Area() const
{
    qint64 a = 0;
    for (const QRect &r : m_rects)
        a += qint64(r.width()) * r.height();
    return a;
}

void TKXEqDamage::Finish(const QRect &bounds)
{
    QVector<QRect> kept;
    kept.reserve(m_rects.size());
    for (const QRect &r : m_rects) {
        const QRect c = r & bounds;
        if (!c.isEmpty())
            kept.append(c);
    }
    std::sort(kept.begin(), kept.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    m_rects = std::move(kept);
    m_maxBottom.resize(m_rects.size());
    int lowest = INT_MIN;
    for (int i = 0; i < m_rects.size(); ++i)
        m_maxBottom[i] = lowest = std::max(lowest, m_rects[i].bottom());
}

bool TKXEqDamage::Intersects(const QRect &r) const
{
    if (r.isEmpty())
        return false;
    // The rectangles that start above r's bottom, scanned upwards while
    // one of them may still reach down to r's top.
    auto end = std::upper_bound(m_rects.begin(), m_rects.end(), r.bottom(),
                                [](int y, const QRect &a) { return y < a.top(); });
    for (int i = int(end - m_rects.begin()) - 1; i >= 0 && m_maxBottom[i] >= r.top(); --i) {
        if (m_rects[i].intersects(r))
            return true;
    }
    return false;
}

// ---- TKXEqPaintCache -----------------------------------------------------------

TKXEqPaintCache::Look TKXEqPaintCache::lookOf(const TKXEqDocument &doc)
{
    Look l;
    l.emptyBoxPen = doc.EmptyBoxPen;
    l.emptyBoxBrush = doc.EmptyBoxBrush;
    l.numberColor = doc.NumberCOlor;
    l.varColor = doc.VarCOlor;
    l.unmatchedColor = doc.UnMatchedParenColor;
    l.authoring = doc.Authoring;
    return l;
}

void TKXEqPaintCache::walk(TKXEqNode *node, QPoint abs, bool parentRemeasured, bool covered, TKXEqDamage &damage)
{
    TKXEqPaintRecord &rec = node->PaintRecord();
    const bool remeasured = !rec.valid || node->MeasureStamp() > m_stamp;
    const bool moved = !rec.valid || rec.at != abs;
    const int m = inkMargin(node);
    const QRect box = QRect(0, 0, node->GetWidth(), node->GetHeight()).adjusted(-m, -m, m, m);
    if (!node->IsList()) {
        // A leaf of a row measured anew may have changed without being
        // measured itself (a bracket that found its partner).
        if (!covered && (remeasured || moved || (parentRemeasured && node->LooksAtSiblings()))) {
            if (rec.valid)
                damage.Add(rec.ink.translated(rec.at));
            damage.Add(box.translated(abs));
        }
        rec.at = abs;
        rec.ink = box;
        rec.marks = QRect();
        rec.valid = true;
        return;
    }
    // Nothing below a list changed unless the list was measured anew, and
    // nothing moved unless the list did.
    if (!covered && !remeasured && !moved)
        return;
    bool coverNew = false;
    const QRect marks = remeasured || !rec.valid ? ownMarks(node) : rec.marks;
    if (!covered && moved) {
        // The whole subtree moved: its old place and its new one.
        if (rec.valid)
            damage.Add(rec.ink.translated(rec.at));
        covered = coverNew = true;
    } else if (!covered) {
        damage.Add(rec.marks.translated(abs));
        damage.Add(marks.translated(abs));
    }
    QRect ink = box | marks;
    auto *list = static_cast<TKXEqList *>(node);
    for (TKXEqNode *child : list->GetChildren()) {
        const QPoint at(child->GetLeft(), child->GetTop());
        walk(child, abs + at, remeasured, covered, damage);
        ink |= child->PaintRecord().ink.translated(at);
    }
    rec.at = abs;
    rec.ink = ink;
    rec.marks = marks;
    rec.valid = true;
    if (coverNew)
        damage.Add(ink.translated(abs));
}

void TKXEqPaintCache::paintDoc(TKXEqDocument &doc, const FontValue &font, const TKXEqDamage *cull)
{
    QPainter p(&m_image);
    const QRect area(QPoint(), m_size);
    if (cull) {
        QRegion region;
        for (const QRect &r : cull->Rects())
            region += r;
        p.setClipRegion(region);
        p.fillRect(region.boundingRect(), m_background);
    } else {
        p.setClipRect(area);
        p.fillRect(area, m_background);
    }
    PainterCanvas canvas(p);
    canvas.setFont(font);
    canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
    canvas.pen().color = font.color;
    const TKXEqNode::PaintCullScope scope(cull);
    doc.Paint(canvas);
}

void TKXEqPaintCache::Paint(QPainter &painter, TKXEqDocument &doc, QPoint origin, const QColor &background,
                            const FontValue &font)
{
    doc.UpdateLayout();
    const QSize size(std::max(0, doc.GetWidth()), std::max(0, doc.GetHeight()));
    const Look look = lookOf(doc);
    bool overflow = false;
    const QVector<QRect> removed = doc.TakeRemovedAreas(overflow);
    // The picture has the pixels of the device, so a screen that scales
    // shows it as sharp as a paint of its own. Parts repainted at a scale
    // that is not whole would not meet the rest exactly: such a screen
    // gets the whole equation each time.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    bool full = !m_valid || overflow || &doc != m_doc || background != m_background || !(font == m_font)
                || !(look == m_look) || dpr != m_dpr || dpr != std::round(dpr);
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (dpr != m_dpr || pixels.width() > m_image.width() || pixels.height() > m_image.height()) {
        // Room for some growth, so typing does not make a new picture at
        // each key.
        QSize room(pixels.width() + pixels.width() / 4 + 16, pixels.height() + pixels.height() / 4 + 16);
        if (dpr == m_dpr)
            room = room.expandedTo(m_image.size());
        m_image = QImage(room, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(dpr);
        m_dpr = dpr;
        full = true;
    }
    TKXEqDamage damage;
    walk(&doc, QPoint(), false, full, damage);
    if (!full) {
        for (const QRect &r : removed)
            damage.Add(r);
        // What the document gained or gave up at its right and bottom edges.
        if (size.width() != m_size.width())
            damage.Add(QRect(std::min(size.width(), m_size.width()), 0, std::abs(size.width() - m_size.width()),
                             std::max(size.height(), m_size.height())));
        if (size.height() != m_size.height())
            damage.Add(QRect(0, std::min(size.height(), m_size.height()), std::max(size.width(), m_size.width()),
                             std::abs(size.height() - m_size.height())));
        damage.Finish(QRect(QPoint(), size));
        full = damage.Area() > kFullShare * size.width() * size.height();
    }
    m_size = size;
    m_background = background;
    m_font = font;
    m_look = look;
    m_doc = &doc;
    m_lastFull = full;
    if (full) {
        paintDoc(doc, font, nullptr);
        m_lastRepaint = {QRect(QPoint(), size)};
    } else if (!damage.IsEmpty()) {
        paintDoc(doc, font, &damage);
        m_lastRepaint = damage.Rects();
    } else {
        m_lastRepaint.clear();
    }
    m_stamp = TKXEqNode::MeasureClock();
    m_valid = true;
    if (size.isEmpty())
        return;
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(origin, QSizeF(size)), m_image, QRectF(QPointF(), QSizeF(pixels)));
    painter.setCompositionMode(mode);
}
