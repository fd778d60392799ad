/*
 * Answers text measurements through one of two providers: Qt's, which reads the cached entry of
 * the font, or the arithmetic one for tests. A single global pointer selects an override, and null
 * stands for Qt.
 */
#include "platform/graphics/TextMetrics.h"

#include "platform/graphics/FontMetricsCache.h"

namespace {

const TextMetricsProvider *g_current = nullptr;

} // namespace

TextMetric QtTextMetrics::metrics(const FontValue &font) const
{
    return FontMetricsCache::get(font).figures;
}

QSize QtTextMetrics::extent(const FontValue &font, const QString &text) const
{
    FontMetricsCache::Entry &e = FontMetricsCache::get(font);
    // Empty text skips the measuring but still reports the font's height.
    return QSize(text.isEmpty() ? 0 : e.advance(font.drawableText(text)), e.figures.height);
}

int QtTextMetrics::emWidth(const FontValue &font) const
{
    return FontMetricsCache::get(font).emWidth;
}

TextMetric FakeTextMetrics::metrics(const FontValue &font) const
{
    // A pixel size of 13 gives ascent 13, descent 3, leading 3, height 16 and average width 6, as
    // the divisions drop the remainder.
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

// Only the address is kept, so the provider must outlive the scope, and nested scopes must end in
// reverse order for the restore to hold.
ScopedTextMetrics::ScopedTextMetrics(const TextMetricsProvider &provider) : m_previous(g_current)
{
    g_current = &provider;
}

ScopedTextMetrics::~ScopedTextMetrics()
{
    g_current = m_previous;
}
