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

// Advances of the words measured so far, per font (by its key): a
// problem's text repeats its words, and each measure is a shaping pass.
// A pass keeps its own; a layout that formats the same text again and
// again (an editor's) keeps one across its passes, for its document.
struct WordAdvances {
    // Words kept, over all fonts: a text of words that do not repeat
    // (figures, names) would grow the tables without end. Tables that hold
    // this many are emptied and fill again with the words measured since,
    // so that they hold those of what is edited now.
    static constexpr qsizetype kMaxWords = 20000;
    std::map<QString, QHash<QString, qreal>> byFont;
    qsizetype count = 0;

    // The advance of word in the font of fm, whose table is `table`.
    qreal advance(QHash<QString, qreal> &table, const QFontMetricsF &fm, const QString &word)
    {
        if (auto it = table.constFind(word); it != table.constEnd())
            return *it;
        const qreal w = fm.horizontalAdvance(word);
        if (count >= kMaxWords)
            clear();
        table.insert(word, w);
        ++count;
        return w;
    }
    // Forgets the words; the fonts' tables stay (empty).
    void clear()
    {
        for (auto &font : byFont)
            font.second.clear();
        count = 0;
    }
};

// Fonts and metrics of one formatting pass, per text style.
struct FontCache {
private:
    WordAdvances own_; // where the pass keeps none across passes

public:
    const StyleSheet &sheet;
    int dpi;
    WordAdvances &words;
    struct Entry {
        QFont font;
        QString key;
        std::unique_ptr<QFontMetricsF> fm;
        WordAdvances *words = nullptr;
        QHash<QString, qreal> *advances = nullptr; // in words
        qreal advance(const QString &word) { return words->advance(*advances, *fm, word); }
    };
    std::map<int, Entry> entries;

    FontCache(const StyleSheet &s, int d, WordAdvances *shared = nullptr)
        : sheet(s), dpi(d), words(shared ? *shared : own_)
    {
    }
    FontCache(const FontCache &) = delete;
    FontCache &operator=(const FontCache &) = delete;

    Entry &get(int styleNo)
    {
        auto it = entries.find(styleNo);
        if (it != entries.end())
            return it->second;
        Entry e;
        e.font = sheet.text(styleNo).font(dpi);
        e.key = e.font.key();
        e.fm = std::make_unique<QFontMetricsF>(e.font);
        e.words = &words;
        e.advances = &words.byFont[e.key];
        return entries.emplace(styleNo, std::move(e)).first->second;
    }
};

// Per-document list numbering: counters per (list, level).
struct ListCounters {
    std::map<std::pair<int, int>, int> counters;
};

class LayoutEnv {
public:
    // words: the word advances to keep across passes, if any.
    LayoutEnv(const StyleSheet &s, int d, WordAdvances *words = nullptr)
        : sheet(s), dpi(d), scale(d / 96.0), fonts(s, d, words)
    {
    }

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

// How many characters a and b have in common going from them by step (1
// or -1), at most n: blocks compared at once, then characters.
int commonLength(const QChar *a, const QChar *b, int n, int step);
// Whether the text holds a character of a script whose line breaks the
// platform looks up in a dictionary: it breaks such a script's run, with
// the figures and spaces after it, by the dictionary as a whole.
bool dictionaryBreaks(QStringView s);
// A letter, a space and a letter, the break at pos between them: breaking
// starts afresh there; with figures, also a letter, a space and a digit, or
// a digit, a space and a letter (for a text with no script broken by a
// dictionary). Whatever came before, the rules stand in the same state
// after a letter and a space, and the class that decides a break after
// spaces is the letter's. A run of number characters, which the
// platform's rule for numbers takes across spaces, is ended by the letter
// after it, and takes back only breaks inside it, before the letter; two
// figures apart never start afresh, for the breaks between them depend on
// where their run ends. The break at pos is decided by
// the two, and no break before the first of them reads past it. Letters
// are those of the Latin, Greek and Cyrillic alphabets.
bool freshStart(const QString &s, int pos, bool figures);
// Of the segments of measure m of text s, the window around a change of the characters
// [firstChanged, changedEnd): `head`, the last segment that starts fresh
// two characters or more before the change (0 where none does), and
// `tail`, the first that starts fresh two characters or more after it
// (the segment count where none does). Measuring again and laying out
// again both look for their window so.
struct FreshWindow {
    int head = 0, tail = 0;
};
FreshWindow freshWindow(const QString &s, const TextMeasure &m, int firstChanged, int changedEnd, bool figures);
// Of the segments of the item's text `is` in its measure (as a fresh measure breaks
// it), how many are those a fresh measure of text `was` (in the same font)
// has alike, characters included: `head` from the start, up to the fresh
// start before the first character that differs, and `tail` from the end,
// from the fresh start after the last one. Either is 0 where no fresh
// start stands there.
struct AlikeSegments {
    int head = 0, tail = 0;
};
AlikeSegments alikeSegments(const QString &was, const TextItem &item);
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
