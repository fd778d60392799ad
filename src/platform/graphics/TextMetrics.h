// Text measurement behind one interface, so layout code measures with the
// real fonts in the program and with fixed, predictable numbers in tests.
// The current provider is process-wide (layout runs on the UI thread);
// tests install another one for a scope.
#pragma once

#include "platform/graphics/FontValue.h"

#include <QSize>
#include <QString>

// The figures of one font, whole pixels. Internal leading is
// ascent + descent - pixel size: the room above the letters that the font's
// ascent includes.
struct TextMetric
{
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int height = 0; // ascent + descent
    int averageCharWidth = 0;
};

class TextMetricsProvider
{
public:
    virtual ~TextMetricsProvider() = default;
    virtual TextMetric metrics(const FontValue &font) const = 0;
    // Width of the text in the font and the font's height.
    virtual QSize extent(const FontValue &font, const QString &text) const = 0;
    // Width of "m" in the font.
    virtual int emWidth(const FontValue &font) const { return extent(font, QStringLiteral("m")).width(); }
};

// Real fonts through Qt's font metrics.
class QtTextMetrics final : public TextMetricsProvider
{
public:
    TextMetric metrics(const FontValue &font) const override;
    QSize extent(const FontValue &font, const QString &text) const override;
    int emWidth(const FontValue &font) const override;
};

// Fixed figures for exact layout tests. For a font of pixel size p:
// ascent p, descent p / 4, internal leading p / 4; every character is
// p / 2 wide except "m" (and "M", "W", "w"), which are p wide. Bold adds one
// pixel per character. Symbol-font text measures like any other.
class FakeTextMetrics final : public TextMetricsProvider
{
public:
    TextMetric metrics(const FontValue &font) const override;
    QSize extent(const FontValue &font, const QString &text) const override;
    static int charWidth(const FontValue &font, QChar c);
};

namespace TextMetrics {
// The current provider (Qt unless a test installed another).
const TextMetricsProvider &current();
inline TextMetric metrics(const FontValue &font) { return current().metrics(font); }
inline QSize extent(const FontValue &font, const QString &text) { return current().extent(font, text); }
inline int width(const FontValue &font, const QString &text) { return current().extent(font, text).width(); }
inline int emWidth(const FontValue &font) { return current().emWidth(font); }
} // namespace TextMetrics

// Installs a provider until the end of the scope; scopes nest.
class ScopedTextMetrics
{
public:
    explicit ScopedTextMetrics(const TextMetricsProvider &provider);
    ~ScopedTextMetrics();
    ScopedTextMetrics(const ScopedTextMetrics &) = delete;
    ScopedTextMetrics &operator=(const ScopedTextMetrics &) = delete;

private:
    const TextMetricsProvider *m_previous;
};
