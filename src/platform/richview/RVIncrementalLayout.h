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
// The changed pieces are found from the items that changed and, in a text
// item, from the segments its measure broke again: a key in a long
// paragraph costs its own lines, and a pass over the boxes after them.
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
struct WordAdvances;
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
    // Forgets the record (the next update formats the whole data) and the
    // words measured: the data is another document.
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
    // One paragraph's place in the items and in the formatted data, and
    // what its lines read besides their atoms: its geometry, and whether a
    // tab stands in it (whose width may read atoms past its line).
    struct ParaRecord {
        int firstItem = 0, endItem = 0;
        int firstBox = 0, boxCount = 0;
        int firstLine = 0, lineCount = 0;
        qreal bottom = 0; // y below it, space after included
        qreal right = 0;  // right edge of its content
        detail::LineGeometry geometry;
        bool hasTab = false;
    };

    // The atoms of a new paragraph alike with those of an old one (the old
    // atoms being its boxes, one per atom): `count` of them from its start,
    // or from its end. Where a text item changed there and its atoms
    // nearest the change are among them, item is that item: the boxes kept
    // of it show it, and at the end, where the old text item's atoms ended
    // at old atom itemAt, start delta characters further on than those
    // they were laid out from; at the start, its old atoms started at itemAt.
    struct Alike {
        size_t count = 0;
        TextItem *item = nullptr;
        size_t itemAt = 0;
        int delta = 0;
        int oldLength = 0; // at the start: the length of the text the kept boxes show
    };
    // A new paragraph, items [first, end), laid out by layout, against old
    // paragraph p: from their starts (head; lead answers the items alike),
    // or from their ends, not reaching into the first `lead` new items.
    Alike alikeHead(RVData &data, const ParaRecord &p, int first, int end, const detail::ParagraphLayout &layout,
                    int &lead) const;
    Alike alikeTail(RVData &data, const ParaRecord &p, int first, int end, const detail::ParagraphLayout &layout,
                    int lead) const;
    // Whether a text item of the new paragraph, with its atoms from layout,
    // reads as the recorded item key did (style, line starts): its atoms
    // then differ from the old item's only by its characters.
    static TextItem *sameKindOfText(RVData &data, int itemNo, const ItemKey &key, const detail::ParagraphLayout &layout);
    static bool keepsLayout(const Item &item);
    static ItemKey keyOf(const Item &item);
    static bool same(const ItemKey &key, const Item &item);
    // Whether old paragraph p is unchanged at new item index first.
    bool sameParagraph(const RVData &data, const ParaRecord &p, int first) const;
    // Lays out the paragraphs of items [first, end) from y into out,
    // appending their records and their lines' right edges; returns the y
    // below them.
    static qreal layoutRange(RVData &data, detail::LayoutEnv &env, qreal width, int first, int end, qreal y,
                             FormattedData &out, std::vector<ParaRecord> &records, std::vector<qreal> &rights);
    static void recordKeys(const RVData &data, int first, int end, std::vector<ItemKey> &keys);
    // Moves the records of the paragraphs from from on by the change in
    // items, boxes, lines and height.
    void moveRecords(size_t from, int di, int db, int dl, qreal dy);
    // Lays out again the paragraphs that changed, old paragraphs [top,
    // oldEnd) (items [first, oldItemEnd)) that are now items [first, end):
    // where the first of them starts as the first old one did, from the
    // first line that reads a changed atom; where the last ends as the last
    // old one did, up to the first line that starts where an old line
    // started with the same atoms after it. Lines that read a tab, or laid
    // out under other geometry, are laid out again.
    void updateRange(RVData &data, detail::LayoutEnv &env, size_t top, size_t oldEnd, int first, int end,
                     int oldItemEnd, FormattedData &fd);
    // The new paragraphs of such an update, each laid out where the one
    // before ends: fills scratch_ (and scratchRights_), answers the
    // records of the paragraphs.
    struct Laid;
    void layOutParagraphs(RVData &data, detail::LayoutEnv &env, Laid &laid, FormattedData &fd);
    // Lays out a paragraph's lines from atom startAtom at y (a line kept
    // before where fromKept, else its first), until, where old paragraph
    // tailOld serves, a line would start where one of its lines started
    // with the same atoms after it (laid.keptLine then): answers whether it
    // stopped there. y becomes where the lines laid out end.
    bool layOutLines(detail::ParagraphLayout &layout, Laid &laid, const ParaRecord *tailOld, bool fromKept,
                     size_t startAtom, qreal firstTop, qreal &y, const FormattedData &fd);
    // Lines [lineFrom, lineTo) and boxes [boxFrom, boxTo) of the formatted data.
    struct Range {
        int lineFrom, lineTo, boxFrom, boxTo;
    };
    // The change in box and line count of a splice.
    struct Shift {
        int boxes, lines;
    };
    // Kept boxes of a text whose characters moved: old boxes [from, to)
    // show item, delta characters further on.
    struct MovedText {
        int from = 0, to = 0;
        TextItem *item = nullptr;
        int delta = 0;
    };
    // Puts the lines and boxes laid out in scratch_ (with the right edges
    // of the lines, scratchRights_) in place of the range old of fd, and
    // moves what lies below it (lines, boxes and, from paraBelow,
    // paragraph frames) by the change in height dy, in items di and in
    // counts, which it answers; with them the boxes of the text moved.
    Shift splice(FormattedData &fd, const Range &old, size_t paraBelow, qreal dy, int di, const MovedText &text);
    // Boxes [from, from + count) were laid out afresh, anchored at the start
    // of their texts: those of the item whose boxes kept before them are
    // anchored at its end are anchored there too.
    static void anchorLikeKept(FormattedData &fd, int from, int count);
    // The right edge of content of the one paragraph an update lays out
    // again in part (the lines of old replaced), where it follows from the
    // paragraph's old one without reading all its lines; else -1.
    qreal rightKept(const Laid &laid, const Range &old) const;
    // The right edge of content of the record's lines.
    qreal rightOf(const ParaRecord &p) const;
    // After a splice and its records: fd's height and content width from
    // the records, and the band the pass changed, from top to oldBottom
    // (the old bottom of what it laid out) where the height stayed.
    void finishUpdate(FormattedData &fd, qreal top, qreal oldBottom, qreal dy, int di);

    std::vector<ItemKey> keys_;
    std::vector<ParaRecord> paras_;
    std::vector<qreal> rights_; // each line's right edge of content
    // Forgets the record of the last pass.
    void forget();
    // The pass's own state besides fd: what it laid out of the range old,
    // and whether boxes that can hold a control stay as they were.
    void notePass(const FormattedData &fd, const Range &old);

    // The advances of the words measured, kept across passes until the
    // document goes (clear()): text put back by an undo, or pasted again,
    // is measured without shaping again.
    std::unique_ptr<detail::WordAdvances> words_;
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
    std::vector<ItemKey> scratchKeys_;
    std::vector<qreal> scratchRights_;
};

} // namespace rv
