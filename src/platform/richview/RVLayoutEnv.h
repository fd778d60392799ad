// The state one formatting pass shares between its steps: the style sheet,
// the resolution, the fonts measured so far and the list counters. Internal to
// the layout (paragraphs, tables, list markers); users call rv::Layout.
#pragma once

#include "platform/richview/RVLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <map>
#include <memory>

namespace rv::detail {

// Fonts and metrics of one formatting pass, per text style.
struct FontCache {
    const StyleSheet &sheet;
    int dpi;
    struct Entry {
        QFont font;
        QString key;
        std::unique_ptr<QFontMetricsF> fm;
        // Advances of the words measured so far in this font: a problem's
        // text repeats its words, and each measure is a shaping pass.
        QHash<QString, qreal> advances;
        qreal advance(const QString &word)
        {
            if (auto it = advances.constFind(word); it != advances.constEnd())
                return *it;
            const qreal w = fm->horizontalAdvance(word);
            if (advances.size() < 20000)
                advances.insert(word, w);
            return w;
        }
    };
    std::map<int, Entry> entries;

    FontCache(const StyleSheet &s, int d) : sheet(s), dpi(d) {}

    Entry &get(int styleNo)
    {
        auto it = entries.find(styleNo);
        if (it != entries.end())
            return it->second;
        Entry e;
        e.font = sheet.text(styleNo).font(dpi);
        e.key = e.font.key();
        e.fm = std::make_unique<QFontMetricsF>(e.font);
        return entries.emplace(styleNo, std::move(e)).first->second;
    }
};

// Per-document list numbering: counters per (list, level).
struct ListCounters {
    std::map<std::pair<int, int>, int> counters;
};

class LayoutEnv {
public:
    LayoutEnv(const StyleSheet &s, int d) : sheet(s), dpi(d), scale(d / 96.0), fonts(s, d) {}

    const StyleSheet &sheet;
    int dpi;
    qreal scale; // device pixels per screen pixel
    FontCache fonts;
    ListCounters lists;
    // Paper does not scroll sideways: a hosted control wider than the line it
    // stands on is scaled down to the line, keeping its proportions.
    bool fitControlsToLine = false;

    // A style length in screen pixels, in device pixels.
    qreal px(int v) const { return v * scale; }
};

// Splits the text into line-breaking segments measured in the font; kept in
// the item until its text or font changes.
void measureText(TextItem &t, FontCache::Entry &f);
// About how many boxes the data's layout makes, to reserve room for them.
size_t boxesExpected(RVData &data);
// Formats the whole data to width: paragraph after paragraph from the top.
void formatData(RVData &data, LayoutEnv &env, qreal width, FormattedData &out);
// Narrowest and natural width of the data (tables sized by their content).
WidthRange dataWidths(RVData &data, LayoutEnv &env);
// Insets of a paragraph's text from its frame (left, top, right, bottom):
// border and background offsets plus the border lines.
void paraInsets(const ParaStyle &ps, LayoutEnv &env, qreal (&in)[4]);

} // namespace rv::detail
