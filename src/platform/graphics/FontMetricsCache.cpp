/*
 * Keeps measured figures, text widths and shaped glyphs for each font, so that measuring and
 * painting share the work. get() finds or makes the entry for a font, and the entry then fills its
 * own table of texts as they are asked for. Both tables are emptied whole when they reach their
 * limit, which bounds how long a returned reference may be held. The statics in get() have no
 * lock, so calls must not overlap between threads.
 */
#include "platform/graphics/FontMetricsCache.h"

#include <QTextLayout>

#include <unordered_map>

namespace {

// Fonts differ for measuring and painting by family, pixel size and style;
// the colour and the point size behind the pixel size do not matter.
struct Key
{
    QString name;
    int pixelSize;
    unsigned style;
    bool operator==(const Key &o) const { return pixelSize == o.pixelSize && style == o.style && name == o.name; }
};

struct KeyHash
{
    size_t operator()(const Key &k) const { return qHash(k.name, size_t(k.pixelSize) * 31u + k.style); }
};

constexpr size_t kMaxFonts = 256;
constexpr size_t kMaxTexts = 4096;

} // namespace

// The parameter hides the member of the same name: this->font is the finished QFont the metrics
// need.
FontMetricsCache::Entry::Entry(const FontValue &font) : font(font.toQFont()), metrics(this->font)
{
    figures.ascent = metrics.ascent();
    figures.descent = metrics.descent();
    figures.height = figures.ascent + figures.descent;
    // Ascent 15 and descent 4 with a pixel size of 16 leave 3; a font lower than its pixel size
    // gives 0.
    figures.internalLeading = std::max(0, figures.height - font.pixelSize());
    figures.averageCharWidth = metrics.averageCharWidth();
    emWidth = metrics.horizontalAdvance(font.drawableText(QStringLiteral("m")));
}

size_t FontMetricsCache::Entry::TextHash::operator()(const QString &s) const noexcept
{
    size_t h = 1469598103934665603ull;
    for (QChar c : s)
        h = (h ^ c.unicode()) * 1099511628211ull;
    return h;
}

FontMetricsCache::Entry::Text &FontMetricsCache::Entry::text(const QString &drawable)
{
    auto it = m_texts.find(drawable);
    if (it != m_texts.end())
        return it->second;
    // This ends every Text handed out before, so a reference must not be kept across a call with a
    // new text.
    if (m_texts.size() >= kMaxTexts)
        m_texts.clear();
    Text t;
    t.advance = drawable.isEmpty() ? 0 : metrics.horizontalAdvance(drawable);
    return m_texts.emplace(drawable, std::move(t)).first->second;
}

int FontMetricsCache::Entry::advance(const QString &drawable)
{
    return text(drawable).advance;
}

const QList<QGlyphRun> &FontMetricsCache::Entry::glyphRuns(const QString &drawable)
{
    Text &t = text(drawable);
    // Shaping waits until a text is first painted; texts that are just measured never pay for it.
    if (t.runs)
        return *t.runs;
    QTextLayout layout(drawable, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
    // Positions relative to the baseline at x = 0.
    const qreal ascent = line.isValid() ? line.ascent() : 0;
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        // Layout counts y from the top of the line: with an ascent of 12, a glyph at y 12 moves to
        // 0, so the painter can place the run at the baseline.
        for (QPointF &p : positions)
            p.ry() -= ascent;
        run.setPositions(positions);
    }
    t.runs = std::move(runs);
    return *t.runs;
}

FontMetricsCache::Entry &FontMetricsCache::get(const FontValue &font)
{
    static std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash> entries;
    // Layout asks for the same font many times in a row.
    static Key lastKey{QString(), 0, 0};
    static Entry *last = nullptr;
    // Other style bits are masked off so that they cannot split one font into several entries.
    const unsigned style = font.style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    const int px = font.pixelSize();
    if (last && lastKey.pixelSize == px && lastKey.style == style && lastKey.name == font.name)
        return *last;
    Key key{font.name, px, style};
    auto it = entries.find(key);
    if (it == entries.end()) {
        if (entries.size() >= kMaxFonts) {
            entries.clear();
            // Clearing destroys the entry this pointer refers to, along with any reference get()
            // returned earlier.
            last = nullptr;
        }
        it = entries.emplace(key, std::make_unique<Entry>(font)).first;
    }
    lastKey = std::move(key);
    last = it->second.get();
    return *last;
}
