// Formatting that keeps what an edit did not touch. Along with the formatted
// data of its last pass it keeps, for each paragraph, what that paragraph's
// layout read: its items, their texts and flags, the sizes of their
// controls. The next pass compares the document with that record from the
// top and from the bottom, lays out again only the paragraphs in between,
// and moves the boxes of the paragraphs below them by the change in height.
// A keystroke in a long text then costs its own paragraph, not the text;
// where one paragraph changed and the pass before laid it out, only its
// lines from the first one that reads a changed piece up to the first line
// that starts where a line started before, with nothing changed after it.
//
// A paragraph's layout depends on its own items, the style sheet, the width
// and the resolution, except where numbering runs across paragraphs (list
// markers) or content changes inside an item (tables, pictures, items that
// measure themselves): a document holding any of those is formatted whole.
// The style sheet is taken to be the same between passes; after a change of
// styles, format() starts afresh.
#pragma once

#include "platform/richview/RVLayout.h"

#include <QSize>
#include <limits>
#include <memory>
#include <vector>

namespace rv {

namespace detail {
class LayoutEnv;
class ParagraphLayout;
struct Atom;
struct ParagraphLines;
} // namespace detail

class IncrementalLayout {
public:
    IncrementalLayout();
    ~IncrementalLayout();
    IncrementalLayout(const IncrementalLayout &) = delete;
    IncrementalLayout &operator=(const IncrementalLayout &) = delete;

    // Formats the whole data to width into fd and records its paragraphs.
    void format(RVData &data, const StyleSheet &sheet, qreal width, int dpi, FormattedData &fd);
    // The same result, where fd holds what the last format() or update() of
    // this object made for the same data: only the paragraphs that changed
    // since are laid out again.
    void update(RVData &data, const StyleSheet &sheet, qreal width, int dpi, FormattedData &fd);
    // Forgets the record: the next update formats the whole data.
    void clear();
    // Paragraphs the last pass laid out (the others it kept).
    int laidOut() const { return laidOut_; }
    // Lines the last pass laid out.
    int linesLaidOut() const { return linesLaidOut_; }
    // The band of the data, top to bottom in its own coordinates, whose
    // picture the last pass may have changed: the paragraphs laid out again
    // and, where their height changed, everything below them. A whole
    // format changes everything (top 0, bottom infinite).
    qreal changedTop() const { return changedTop_; }
    qreal changedBottom() const { return changedBottom_; }
    // Whether the last pass was an update that neither took away nor made a
    // box that can hold a control (a rect item or a table), and whether the
    // boxes below what it laid out moved. Controls placed before such a pass
    // stay where they are unless boxes moved.
    bool keptRectBoxes() const { return keptRectBoxes_; }
    bool movedBelow() const { return movedBelow_; }

private:
    // What the layout read of one item.
    struct ItemKey {
        const Item *item = nullptr;
        QString text;
        const QWidget *control = nullptr;
        QSize size;
        int descent = 0;
        int styleNo = 0, paraNo = 0, textStyleNo = 0, spacing = 0, vShift = 0, percentWidth = 0;
        VAlign vAlign = VAlign::Baseline;
        bool sameAsPrev = false, newLine = false, vShiftAbs = false;
        bool operator==(const ItemKey &) const = default;
    };
    // One paragraph's place in the items and in the formatted data.
    struct ParaRecord {
        int firstItem = 0, endItem = 0;
        int firstBox = 0, boxCount = 0;
        int firstLine = 0, lineCount = 0;
        qreal bottom = 0; // y below it, space after included
        qreal right = 0;  // right edge of its content
    };

    // How an item's text changed since the last pass: how many characters
    // are alike from its start and from its end.
    struct TextChange {
        const Item *item = nullptr;
        qsizetype head = 0, tail = 0;
    };

    static bool keepsLayout(const Item &item);
    // Whether the characters of an old atom of the paragraph being laid out
    // again are those of the new atom that matched it (the same item, the
    // same place from its start, or from its end with fromEnd): atoms alike
    // in place and width may still show other letters. change caches the
    // comparison of the last item asked about.
    bool sameCharacters(const detail::Atom &old, bool fromEnd, TextChange &change) const;
    // How many atoms of a paragraph's old atoms oa and new atoms are alike
    // from the start (same) and from the end (sameEnd), characters included.
    void alikeAtoms(const std::vector<detail::Atom> &oa, const std::vector<detail::Atom> &atoms, size_t &same,
                    size_t &sameEnd) const;
    static ItemKey keyOf(const Item &item);
    static bool same(const ItemKey &key, const Item &item);
    // Whether old paragraph p is unchanged at new item index first.
    bool sameParagraph(const RVData &data, const ParaRecord &p, int first) const;
    // Lays out the paragraphs of items [first, end) from y into out,
    // appending their records; returns the y below them.
    static qreal layoutRange(RVData &data, detail::LayoutEnv &env, qreal width, int first, int end, qreal y, FormattedData &out,
                             std::vector<ParaRecord> &records);
    static void recordKeys(const RVData &data, int first, int end, std::vector<ItemKey> &keys);
    // Moves the records of the paragraphs from from on by the change in
    // items, boxes, lines and height.
    void moveRecords(size_t from, int di, int db, int dl, qreal dy);
    // Lays out again paragraph para, the only one that changed, its items
    // now [first, end) (before [first, oldEnd)): from the first line that
    // read a changed atom where lines_ holds the paragraph's lines, else
    // from its first line, up to the first line that starts where one
    // started before with the same atoms after it.
    void updateParagraph(RVData &data, detail::LayoutEnv &env, size_t para, int first, int end, int oldEnd,
                         FormattedData &fd);
    // Lines [lineFrom, lineTo) and boxes [boxFrom, boxTo) of the formatted data.
    struct Range {
        int lineFrom, lineTo, boxFrom, boxTo;
    };
    // The change in box and line count of a splice.
    struct Shift {
        int boxes, lines;
    };
    // Puts the lines and boxes laid out in scratch_ in place of the range
    // old of fd, and moves what lies below it (lines, boxes and, from
    // paraBelow, paragraph frames) by the change in height dy, in items di
    // and in counts, which it answers.
    Shift splice(FormattedData &fd, const Range &old, size_t paraBelow, qreal dy, int di);
    // Keeps paragraph para's atoms and line edges for the next pass: rights
    // holds those of its lines laid out again, in place of lines [from, to)
    // of the kept ones (counted from its first line) where hadLines, else
    // of all its lines. Answers the paragraph's right edge of content.
    qreal keepLines(detail::ParagraphLayout &layout, size_t para, bool hadLines, int from, int to,
                    std::vector<qreal> &rights);
    // After a splice and its records: fd's height and content width from
    // the records, and the band the pass changed, from top to oldBottom
    // (the old bottom of what it laid out) where the height stayed.
    void finishUpdate(FormattedData &fd, qreal top, qreal oldBottom, qreal dy, int di);

    std::vector<ItemKey> keys_;
    std::vector<ParaRecord> paras_;
    // The lines of paragraph linesPara_ as the last pass laid them out (null when it laid out none or several).
    std::unique_ptr<detail::ParagraphLines> lines_;
    size_t linesPara_ = 0;
    bool valid_ = false;
    const StyleSheet *sheet_ = nullptr;
    qreal width_ = -1;
    int dpi_ = 0;
    int laidOut_ = 0;
    int linesLaidOut_ = 0;
    bool keptRectBoxes_ = false, movedBelow_ = true;
    qreal changedTop_ = 0;
    qreal changedBottom_ = std::numeric_limits<qreal>::infinity();
    // The paragraphs laid out again, before they take their place in fd.
    FormattedData scratch_;
    std::vector<ParaRecord> scratchParas_;
    std::vector<ItemKey> scratchKeys_;
};

} // namespace rv
