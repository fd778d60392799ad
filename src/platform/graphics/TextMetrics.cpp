#include "platform/graphics/TextMetrics.h"

#include <QFontMetrics>
#include <QHash>

namespace {

const TextMetricsProvider *g_current = nullptr;

QString fontKey(const FontValue &font)
{
    return font.resolvedFamily() + u'|' + QString::number(font.pixelSize()) + u'|'
           + QString::number(font.style & (fsBold | fsItalic));
}

// Building QFontMetrics is costly next to the layout arithmetic, so the
// metrics of each font are kept once made.
const QFontMetrics &fontMetricsFor(const FontValue &font)
{
    static QHash<QString, QFontMetrics> cache;
    const QString key = fontKey(font);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(key, QFontMetrics(font.toQFont()));
    }
    return it.value();
}

} // namespace

TextMetric QtTextMetrics::metrics(const FontValue &font) const
{
    const QFontMetrics &fm = fontMetricsFor(font);
    TextMetric tm;
    tm.ascent = fm.ascent();
    tm.descent = fm.descent();
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - font.pixelSize());
    tm.averageCharWidth = fm.averageCharWidth();
    return tm;
}

QSize QtTextMetrics::extent(const FontValue &font, const QString &text) const
{
    const QFontMetrics &fm = fontMetricsFor(font);
    return QSize(text.isEmpty() ? 0 : fm.horizontalAdvance(font.drawableText(text)), fm.ascent() + fm.descent());
}

TextMetric FakeTextMetrics::metrics(const FontValue &font) const
{
    const int p = font.pixelSize();
    TextMetric tm;
    tm.ascent = p;
    tm.descent = p / 4;
    tm.internalLeading = p / 4;
    tm.height = tm.ascent + tm.descent;
    tm.averageCharWidth = p / 2;
    return tm;
}

int FakeTextMetrics::charWidth(const FontValue &font, QChar c)
{
    const int p = font.pixelSize();
    const bool wide = c == u'm' || c == u'M' || c == u'W' || c == u'w';
    return (wide ? p : p / 2) + (font.bold() ? 1 : 0);
}

QSize FakeTextMetrics::extent(const FontValue &font, const QString &text) const
{
    int w = 0;
    for (QChar c : text)
        w += charWidth(font, c);
    const TextMetric tm = metrics(font);
    return QSize(w, tm.height);
}

const TextMetricsProvider &TextMetrics::current()
{
    static const QtTextMetrics qtMetrics;
    return g_current ? *g_current : qtMetrics;
}

ScopedTextMetrics::ScopedTextMetrics(const TextMetricsProvider &provider) : m_previous(g_current)
{
    g_current = &provider;
}

ScopedTextMetrics::~ScopedTextMetrics()
{
    g_current = m_previous;
}
