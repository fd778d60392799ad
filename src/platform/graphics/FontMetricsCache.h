// The Qt side of a font value, made once per font: the QFont, its metrics,
// the figures the layout code reads, the em width and the advances of the
// texts measured so far. Measuring and painting share an entry, so a text
// measured for layout is not measured again when it is painted, and no call
// rebuilds a QFont or a metrics object from the family name.
//
// Entries live for the process (fonts in use are few; the table is emptied
// if it ever grows past a bound). Layout and painting run on the UI thread.
#pragma once

#include "platform/graphics/FontValue.h"
#include "platform/graphics/TextMetrics.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <optional>
#include <unordered_map>

class FontMetricsCache
{
public:
    struct Entry
    {
        explicit Entry(const FontValue &font);
        QFont font;        // with every style flag, for painting
        QFontMetrics metrics;
        TextMetric figures;
        int emWidth = 0; // advance of "m"
        // Advance of the text as handed to Qt (after the Symbol mapping).
        int advance(const QString &drawable);
        // The text shaped into glyph runs (with fallback fonts where the
        // font lacks a character), positioned from the baseline origin.
        const QList<QGlyphRun> &glyphRuns(const QString &drawable);

    private:
        // The texts are mostly one or two characters: a plain FNV-1a over
        // the UTF-16 units hashes them faster than QHash's seeded hash.
        struct TextHash
        {
            size_t operator()(const QString &s) const noexcept;
        };
        struct Text
        {
            int advance = 0;
            std::optional<QList<QGlyphRun>> runs; // made at the first paint
        };
        Text &text(const QString &drawable);
        std::unordered_map<QString, Text, TextHash> m_texts;
    };

    // The entry of the font (family, pixel size and style flags).
    static Entry &get(const FontValue &font);
};
