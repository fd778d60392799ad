#include "platform/richview/RVIncrementalLayout.h"

#include "platform/richview/RVLayoutEnv.h"
#include "platform/richview/RVParagraphLayout.h"

#include <QWidget>
#include <algorithm>
#include <utility>

namespace rv {

namespace {

// One past the last item of the paragraph that starts at item i, as the
// layout groups them.
int paragraphEnd(const RVData &data, int i)
{
    int j = i + 1;
    if (!data.item(i)->isFullWidth())
        while (j < data.count() && !data.item(j)->isFullWidth() && !data.item(j)->startsParagraph())
            ++j;
    return j;
}

// Replaces v[from, to) by the elements of src, moved.
template <class T>
void replaceRange(std::vector<T> &v, size_t from, size_t to, std::vector<T> &src)
{
    const size_t oldCount = to - from, newCount = src.size();
    if (newCount > oldCount)
        v.insert(v.begin() + std::ptrdiff_t(to), newCount - oldCount, T());
    else if (newCount < oldCount)
        v.erase(v.begin() + std::ptrdiff_t(from + newCount), v.begin() + std::ptrdiff_t(to));
    std::move(src.begin(), src.end(), v.begin() + std::ptrdiff_t(from));
}

// The same, where every element after the range moves to its new place
// and is changed there by `moved` (given its old index), unless nothing
// changes: one pass over
// what lies below, not a shift and then a pass (a long paragraph's boxes
// below an edit are most of the data).
template <class T, class F>
void replaceMoving(std::vector<T> &v, size_t from, size_t to, std::vector<T> &src, bool changes, F &&moved)
{
    if (!changes) {
        replaceRange(v, from, to, src);
        return;
    }
    const size_t oldCount = to - from, newCount = src.size(), end = v.size();
    if (newCount > oldCount) {
        const size_t grow = newCount - oldCount;
        v.resize(end + grow);
        for (size_t k = end; k-- > to;) {
            v[k + grow] = std::move(v[k]);
            moved(v[k + grow], k);
        }
    } else if (newCount < oldCount) {
        const size_t shrink = oldCount - newCount;
        for (size_t k = to; k < end; ++k) {
            v[k - shrink] = std::move(v[k]);
            moved(v[k - shrink], k);
        }
        v.resize(end - shrink);
    } else {
        for (size_t k = to; k < end; ++k)
            moved(v[k], k);
    }
    std::move(src.begin(), src.end(), v.begin() + std::ptrdiff_t(from));
}

// Empties the formatted data, keeping the room its lists had.
void empty(FormattedData &fd, qreal width)
{
    fd.boxes.clear();
    fd.lines.clear();
    fd.paras.clear();
    fd.tables.clear();
    fd.width = width;
    fd.height = 0;
    fd.contentWidth = 0;
}

// A kept text box that shows item now, its characters delta further on
// than when it was laid out: anchored at the end of the text, which the
// change left as it was (a box anchored there already stays as it is).
void anchorAtEnd(Box &b, TextItem *item, int delta)
{
    if (!b.fromEnd) {
        b.offset = int(item->text.size()) - (b.offset + delta);
        b.fromEnd = true;
    }
    b.item = item;
}

// A kept text box that shows item now, its characters where they were in
// the text of oldLength characters it was laid out from: anchored at the
// start of the text, which the change left as it was.
void anchorAtStart(Box &b, TextItem *item, int oldLength)
{
    if (b.fromEnd) {
        b.offset = oldLength - b.offset;
        b.fromEnd = false;
    }
    b.item = item;
}

// Whether none of the boxes can hold a control (a rect item or a table).
bool noControlBoxes(std::vector<Box>::const_iterator from, std::vector<Box>::const_iterator to)
{
    return std::none_of(from, to, [](const Box &b) { return b.kind == BoxKind::Rect || b.kind == BoxKind::Table; });
}

} // namespace

bool IncrementalLayout::keepsLayout(const Item &item)
{
    return dynamic_cast<const TextItem *>(&item) || dynamic_cast<const ControlItem *>(&item) ||
           dynamic_cast<const TabItem *>(&item);
}

IncrementalLayout::ItemKey IncrementalLayout::keyOf(const Item &item)
{
    ItemKey k;
    k.item = &item;
    k.text = item.text;
    k.styleNo = item.styleNo;
    k.paraNo = item.paraNo;
    k.sameAsPrev = item.sameAsPrev;
    k.newLine = item.newLine;
    if (auto *r = dynamic_cast<const RectItem *>(&item)) {
        k.spacing = r->spacing;
        k.vShift = r->vShift;
        k.vShiftAbs = r->vShiftAbs;
        k.percentWidth = r->percentWidth;
        k.vAlign = r->vAlign;
    }
    if (auto *c = dynamic_cast<const ControlItem *>(&item)) {
        k.control = c->control();
        if (k.control)
            k.size = k.control->size();
        k.descent = c->descent();
    } else if (auto *t = dynamic_cast<const TabItem *>(&item)) {
        k.textStyleNo = t->textStyleNo;
    }
    return k;
}

bool IncrementalLayout::same(const ItemKey &key, const Item &item)
{
    if (key.item != &item || key.styleNo != item.styleNo || key.paraNo != item.paraNo ||
        key.sameAsPrev != item.sameAsPrev || key.newLine != item.newLine || key.text.size() != item.text.size())
        return false;
    // The record shares the text it measured: the same characters unless
    // the item took another text since; a text changed since, as its last
    // change tells, is taken for another without comparing it whole.
    if (key.text.constData() != item.text.constData()) {
        int head = 0, tail = 0;
        const auto *text = dynamic_cast<const TextItem *>(&item);
        if (text && text->changedFrom(key.text, head, tail) ? head + tail < key.text.size() : key.text != item.text)
            return false;
    }
    return item.isText() || key == keyOf(item);
}

TextItem *IncrementalLayout::sameKindOfText(RVData &data, int itemNo, const ItemKey &key,
                                            const detail::ParagraphLayout &layout)
{
    // The record is read, not the old item, which may be gone.
    auto *text = dynamic_cast<TextItem *>(data.item(itemNo));
    return text && layout.run(itemNo).measure && !key.text.isEmpty() && key.styleNo == text->styleNo &&
                   key.sameAsPrev == text->sameAsPrev && key.newLine == text->newLine
               ? text
               : nullptr;
}

IncrementalLayout::Alike IncrementalLayout::alikeHead(RVData &data, const ParaRecord &p, int first, int end,
                                                      const detail::ParagraphLayout &layout, int &lead) const
{
    // The items alike, then the segments alike at the start of the first
    // text that changed, if one of its style and line starts changed.
    const int oldItems = p.endItem - p.firstItem, newItems = end - first;
    lead = 0;
    while (lead < oldItems && lead < newItems && same(keys_[size_t(p.firstItem + lead)], *data.item(first + lead)))
        ++lead;
    Alike r;
    r.count = lead < newItems ? layout.run(first + lead).first : layout.atomCount();
    if (lead == oldItems || lead == newItems)
        return r;
    const ItemKey &key = keys_[size_t(p.firstItem + lead)];
    if (TextItem *text = sameKindOfText(data, first + lead, key, layout)) {
        r.item = text;
        r.itemAt = r.count;
        r.oldLength = int(key.text.size());
        r.count += size_t(detail::alikeSegments(key.text, *text).head);
    }
    return r;
}

IncrementalLayout::Alike IncrementalLayout::alikeTail(RVData &data, const ParaRecord &p, int first, int end,
                                                      const detail::ParagraphLayout &layout, int lead) const
{
    // The items alike, save the first atom of them, whose line break reads
    // the atom before it; then the segments alike at the end of the last
    // text that changed, if one of its style and line starts changed, and
    // with them that first atom.
    const int oldItems = p.endItem - p.firstItem, newItems = end - first;
    int trail = 0;
    while (trail < oldItems - lead && trail < newItems - lead &&
           same(keys_[size_t(p.endItem - 1 - trail)], *data.item(end - 1 - trail)))
        ++trail;
    const size_t newCount = layout.atomCount();
    const size_t trailAtoms = trail > 0 ? newCount - layout.run(end - trail).first : 0;
    Alike r;
    r.count = trailAtoms > 0 ? trailAtoms - 1 : 0;
    if (trail == oldItems - lead || trail == newItems - lead)
        return r;
    const int itemNo = end - 1 - trail;
    const ItemKey &key = keys_[size_t(p.endItem - 1 - trail)];
    if (TextItem *text = sameKindOfText(data, itemNo, key, layout)) {
        const int alike = detail::alikeSegments(key.text, *text).tail;
        if (alike > 0) {
            r.count = trailAtoms + size_t(alike);
            r.item = text;
            r.itemAt = size_t(p.boxCount) - trailAtoms;
            r.delta = int(text->text.size() - key.text.size());
        }
    }
    return r;
}

bool IncrementalLayout::sameParagraph(const RVData &data, const ParaRecord &p, int first) const
{
    const int n = p.endItem - p.firstItem;
    if (first < 0 || first + n > data.count())
        return false;
    for (int k = 0; k < n; ++k)
        if (!same(keys_[size_t(p.firstItem + k)], *data.item(first + k)))
            return false;
    // The paragraph still ends where it ended.
    const Item *next = data.item(first + n);
    return !next || next->isFullWidth() || next->startsParagraph();
}

void IncrementalLayout::recordKeys(const RVData &data, int first, int end, std::vector<ItemKey> &keys)
{
    keys.reserve(keys.size() + size_t(end - first));
    for (int i = first; i < end; ++i)
        keys.push_back(keyOf(*data.item(i)));
}

qreal IncrementalLayout::layoutRange(RVData &data, detail::LayoutEnv &env, qreal width, int first, int end, qreal y,
                                     FormattedData &out, std::vector<ParaRecord> &records, std::vector<qreal> &rights)
{
    for (int i = first; i < end;) {
        const int j = paragraphEnd(data, i);
        ParaRecord r;
        r.firstItem = i;
        r.endItem = j;
        r.firstBox = int(out.boxes.size());
        r.firstLine = int(out.lines.size());
        // The paragraph's own widest line, kept for when others change.
        const qreal widest = out.contentWidth;
        out.contentWidth = 0;
        detail::ParagraphLayout layout(data, i, j, env, width, out);
        y = layout.layout(y, &rights);
        r.geometry = layout.geometry();
        r.hasTab = layout.hasTab();
        r.right = out.contentWidth;
        out.contentWidth = std::max(widest, r.right);
        r.boxCount = int(out.boxes.size()) - r.firstBox;
        r.lineCount = int(out.lines.size()) - r.firstLine;
        r.bottom = y;
        records.push_back(r);
        i = j;
    }
    return y;
}

void IncrementalLayout::moveRecords(size_t from, int di, int db, int dl, qreal dy)
{
    for (size_t k = from; k < paras_.size(); ++k) {
        ParaRecord &r = paras_[k];
        r.firstItem += di;
        r.endItem += di;
        r.firstBox += db;
        r.firstLine += dl;
        r.bottom += dy;
    }
}

IncrementalLayout::Shift IncrementalLayout::splice(FormattedData &fd, const Range &old, size_t paraBelow, qreal dy,
                                                   int di, const MovedText &text)
{
    const Shift d{int(scratch_.boxes.size()) - (old.boxTo - old.boxFrom),
                  int(scratch_.lines.size()) - (old.lineTo - old.lineFrom)};
    // The new lines count their boxes and lines from the start of the range.
    for (Box &b : scratch_.boxes)
        b.lineNo += old.lineFrom;
    for (Line &l : scratch_.lines)
        l.firstBox += old.boxFrom;
    // What lies below moves by the change in height (dy), item numbers
    // (di), box numbers and line numbers; the boxes of the text moved show
    // that text, where its characters now stand.
    const int db = d.boxes, dl = d.lines;
    const bool boxesMove = dy != 0 || di != 0 || dl != 0;
    replaceMoving(fd.boxes, size_t(old.boxFrom), size_t(old.boxTo), scratch_.boxes, boxesMove,
                  [&](Box &b, size_t was) {
                      b.rect.translate(0, dy);
                      b.baseline += dy;
                      if (b.kind == BoxKind::Text) // the others draw no text and keep it at 0
                          b.textY += dy;
                      b.itemNo += di;
                      b.lineNo += dl;
                      if (was >= size_t(text.from) && was < size_t(text.to))
                          anchorAtEnd(b, text.item, text.delta);
                  });
    // The text's boxes run from those anchored at its start to those
    // anchored at its end: from the first that shows it and is anchored at
    // its end, they all do.
    for (int b = text.from; !boxesMove && b < text.to; ++b) {
        Box &box = fd.boxes[size_t(b + db)];
        if (box.item == text.item && box.fromEnd)
            break;
        anchorAtEnd(box, text.item, text.delta);
    }
    anchorLikeKept(fd, old.boxFrom, int(scratch_.boxes.size()));
    replaceMoving(fd.lines, size_t(old.lineFrom), size_t(old.lineTo), scratch_.lines, dy != 0 || db != 0 || di != 0,
                  [&](Line &l, size_t) {
        l.top += dy;
        l.baseline += dy;
        l.firstBox += db;
        l.firstItem += di;
    });
    replaceRange(rights_, size_t(old.lineFrom), size_t(old.lineTo), scratchRights_);
    for (size_t k = paraBelow; (dy != 0 || di != 0) && k < fd.paras.size(); ++k) {
        ParaFrame &f = fd.paras[k];
        f.firstItem += di;
        f.endItem += di;
        f.rect.translate(0, dy);
        f.textRect.translate(0, dy);
    }
    return d;
}

void IncrementalLayout::anchorLikeKept(FormattedData &fd, int from, int count)
{
    // An item's boxes run from those anchored at the start of its text to
    // those anchored at its end. The first item laid out again may have
    // boxes kept before the lines laid out, anchored at its end (its text
    // unchanged: a later item changed); its boxes laid out are then too.
    if (from <= 0 || count <= 0)
        return;
    const Box &before = fd.boxes[size_t(from - 1)];
    if (before.kind != BoxKind::Text || !before.fromEnd)
        return;
    for (int b = from; b < from + count; ++b) {
        Box &box = fd.boxes[size_t(b)];
        if (box.kind != BoxKind::Text || box.item != before.item)
            break;
        box.offset = int(box.item->text.size()) - box.offset;
        box.fromEnd = true;
    }
}

void IncrementalLayout::notePass(const FormattedData &fd, const Range &old)
{
    linesLaidOut_ = int(scratch_.lines.size());
    keptRectBoxes_ = noControlBoxes(fd.boxes.begin() + old.boxFrom, fd.boxes.begin() + old.boxTo) &&
                     noControlBoxes(scratch_.boxes.begin(), scratch_.boxes.end());
}

void IncrementalLayout::finishUpdate(FormattedData &fd, qreal top, qreal oldBottom, qreal dy, int di)
{
    const qreal oldHeight = fd.height;
    fd.height = paras_.empty() ? 0 : paras_.back().bottom;
    fd.contentWidth = 0;
    for (const ParaRecord &r : paras_)
        fd.contentWidth = std::max(fd.contentWidth, r.right);
    changedTop_ = top;
    // Boxes below with other item numbers but in the same place paint the
    // same: the picture changes below the re-laid range only where the
    // range's height changed, and then down to the lower of the old and
    // the new end of the data.
    changedBottom_ = dy == 0 ? oldBottom : std::max(oldHeight, fd.height);
    movedBelow_ = dy != 0 || di != 0;
}

qreal IncrementalLayout::rightOf(const ParaRecord &p) const
{
    const auto from = rights_.begin() + p.firstLine;
    return p.lineCount > 0 ? *std::max_element(from, from + p.lineCount) : 0;
}

IncrementalLayout::IncrementalLayout() : words_(std::make_unique<detail::WordAdvances>()) {}
IncrementalLayout::~IncrementalLayout() = default;

void IncrementalLayout::forget()
{
    valid_ = false;
    keys_.clear();
    paras_.clear();
    rights_.clear();
}

void IncrementalLayout::clear()
{
    forget();
    words_->clear();
}

void IncrementalLayout::format(RVData &data, const StyleSheet &sheet, qreal width, int dpi, FormattedData &fd)
{
    width = std::max<qreal>(0, width);
    forget();
    changedTop_ = 0;
    changedBottom_ = std::numeric_limits<qreal>::infinity();
    keptRectBoxes_ = false;
    movedBelow_ = true;
    detail::LayoutEnv env(sheet, dpi, words_.get());
    empty(fd, width);
    const size_t expected = detail::boxesExpected(data);
    fd.boxes.reserve(expected + expected / 8 + 64);
    bool keeps = true;
    for (int i = 0; i < data.count() && keeps; ++i)
        keeps = keepsLayout(*data.item(i));
    if (!keeps) {
        detail::formatData(data, env, width, fd);
        laidOut_ = int(fd.paras.size());
        linesLaidOut_ = int(fd.lines.size());
        return;
    }
    fd.height = layoutRange(data, env, width, 0, data.count(), 0, fd, paras_, rights_);
    // Room for the boxes and lines the edits to come add: the first key
    // after a load that adds one would move every box and line to a larger
    // list, and fault in all its pages, where later keys find the room.
    fd.boxes.reserve(fd.boxes.size() + fd.boxes.size() / 8 + 64);
    fd.lines.reserve(fd.lines.size() + fd.lines.size() / 8 + 64);
    recordKeys(data, 0, data.count(), keys_);
    valid_ = true;
    sheet_ = &sheet;
    width_ = width;
    dpi_ = dpi;
    laidOut_ = int(paras_.size());
    linesLaidOut_ = int(fd.lines.size());
}

void IncrementalLayout::update(RVData &data, const StyleSheet &sheet, qreal width, int dpi, FormattedData &fd)
{
    width = std::max<qreal>(0, width);
    const size_t paraCount = paras_.size();
    const bool recordFits = paraCount == fd.paras.size() && fd.tables.empty() && rights_.size() == fd.lines.size() &&
                            (paraCount == 0 ? fd.boxes.empty() && fd.lines.empty()
                                            : size_t(paras_.back().firstBox + paras_.back().boxCount) == fd.boxes.size() &&
                                                  size_t(paras_.back().firstLine + paras_.back().lineCount) == fd.lines.size());
    if (!valid_ || !recordFits || &sheet != sheet_ || width != width_ || dpi != dpi_ || fd.width != width) {
        format(data, sheet, width, dpi, fd);
        return;
    }
    const int count = data.count();
    const int oldCount = int(keys_.size());
    const int di = count - oldCount;

    // Paragraphs unchanged from the top, then from the bottom (never
    // reaching into those kept at the top).
    size_t top = 0;
    while (top < paraCount && sameParagraph(data, paras_[top], paras_[top].firstItem))
        ++top;
    const int keptAbove = top > 0 ? paras_[top - 1].endItem : 0;
    size_t bottom = 0;
    while (top + bottom < paraCount) {
        const ParaRecord &p = paras_[paraCount - 1 - bottom];
        if (p.firstItem + di < keptAbove || !sameParagraph(data, p, p.firstItem + di))
            break;
        ++bottom;
    }
    const size_t oldEnd = paraCount - bottom; // first paragraph kept below
    const int midFirst = keptAbove;
    const int oldMidEnd = bottom > 0 ? paras_[oldEnd].firstItem : oldCount;
    const int midEnd = oldMidEnd + di;
    for (int i = midFirst; i < midEnd; ++i) {
        if (!keepsLayout(*data.item(i))) {
            format(data, sheet, width, dpi, fd);
            return;
        }
    }

    detail::LayoutEnv env(sheet, dpi, words_.get());
    updateRange(data, env, top, oldEnd, midFirst, midEnd, oldMidEnd, fd);
}

// What layOutParagraphs is given and answers.
struct IncrementalLayout::Laid {
    Laid(size_t top, size_t oldEnd, int first, int end, qreal y) : top(top), oldEnd(oldEnd), first(first), end(end), y(y)
    {
    }
    size_t top = 0, oldEnd = 0; // the old paragraphs laid out again
    int first = 0, end = 0;     // their items now
    // The first old line laid out again where the first paragraph keeps
    // lines at its start, else -1; the first old line kept where the last
    // paragraph keeps lines at its end, else -1.
    int fromLine = -1, keptLine = -1;
    Alike head, tail;
    qreal y = 0; // where the lines laid out end
    std::vector<ParaRecord> records; // with the lines and boxes laid out of each
};

void IncrementalLayout::layOutParagraphs(RVData &data, detail::LayoutEnv &env, Laid &laid, FormattedData &fd)
{
    const bool anyOld = laid.oldEnd > laid.top;
    const ParaRecord *headOld = anyOld ? &paras_[laid.top] : nullptr;
    const ParaRecord *tailOld = anyOld ? &paras_[laid.oldEnd - 1] : nullptr;
    // Old atom index where line l of old paragraph o starts.
    const auto lineStart = [&](const ParaRecord &o, int l) { return size_t(fd.lines[size_t(l)].firstBox - o.firstBox); };
    for (int i = laid.first; i < laid.end;) {
        const int j = paragraphEnd(data, i);
        const bool firstOne = i == laid.first, lastOne = j == laid.end;
        ParaRecord r;
        r.firstItem = i;
        r.endItem = j;
        r.firstBox = int(scratch_.boxes.size());
        r.firstLine = int(scratch_.lines.size());
        detail::ParagraphLayout layout(data, i, j, env, width_, scratch_);
        if (data.item(i)->isFullWidth()) {
            laid.y = layout.layout(laid.y, &scratchRights_);
        } else {
            const qreal firstTop = layout.prepare(laid.y);
            r.geometry = layout.geometry();
            r.hasTab = layout.hasTab();
            // Old lines serve where they were laid out under the same
            // geometry, and no tab (whose width may read atoms past its
            // line) stands in either paragraph.
            const auto serves = [&](const ParaRecord *o) {
                return o && o->geometry == r.geometry && !o->hasTab && !r.hasTab && !data.item(i)->isFullWidth();
            };
            int lead = 0;
            size_t startAtom = 0;
            qreal y = firstTop;
            if (firstOne && serves(headOld)) {
                // The first line to lay out again is the first whose next
                // line starts at or after the first changed atom.
                laid.head = alikeHead(data, *headOld, i, j, layout, lead);
                int lo = headOld->firstLine, hi = headOld->firstLine + headOld->lineCount - 1;
                while (lo < hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (lineStart(*headOld, mid + 1) >= laid.head.count)
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                if (lo > headOld->firstLine) {
                    laid.fromLine = lo;
                    startAtom = lineStart(*headOld, lo);
                    y = fd.lines[size_t(lo)].top;
                }
            }
            if (lastOne && serves(tailOld)) {
                laid.tail = alikeTail(data, *tailOld, i, j, layout, firstOne && tailOld == headOld ? lead : 0);
                // Where the head's atoms are the tail's too (one new
                // paragraph, or one old one), neither reaches into the other.
                const size_t newCount = layout.atomCount(), oldCount = size_t(tailOld->boxCount);
                const size_t headNew = firstOne ? std::min(newCount, laid.head.count) : 0;
                const size_t headOldAtoms = tailOld == headOld ? std::min(oldCount, laid.head.count) : 0;
                laid.tail.count = std::min({laid.tail.count, newCount - headNew, oldCount - headOldAtoms});
            }
            const bool stopped = layOutLines(layout, laid, lastOne && serves(tailOld) ? tailOld : nullptr,
                                             firstOne && laid.fromLine >= 0, startAtom, firstTop, y, fd);
            laid.y = y;
            if (stopped) {
                const qreal dy = y - fd.lines[size_t(laid.keptLine)].top;
                scratch_.paras.push_back(layout.frameTo(fd.paras[laid.oldEnd - 1].rect.bottom() + dy));
            }
        }
        r.boxCount = int(scratch_.boxes.size()) - r.firstBox;
        r.lineCount = int(scratch_.lines.size()) - r.firstLine;
        r.bottom = laid.y;
        laid.records.push_back(r);
        i = j;
    }
}

bool IncrementalLayout::layOutLines(detail::ParagraphLayout &layout, Laid &laid, const ParaRecord *tailOld,
                                    bool fromKept, size_t startAtom, qreal firstTop, qreal &y, const FormattedData &fd)
{
    const size_t newCount = layout.atomCount();
    const int lineEnd = tailOld ? tailOld->firstLine + tailOld->lineCount : 0;
    // A line kept is past those laid out again, and never an old paragraph's first.
    int oldLine = tailOld ? std::max(tailOld->firstLine, laid.fromLine) + 1 : 0;
    int movable = -1; // unknown
    const auto keep = [&](size_t next, qreal top) {
        if (!tailOld || next + laid.tail.count < newCount)
            return false;
        const size_t oldNext = next + size_t(tailOld->boxCount) - newCount;
        const auto lineStart = [&](int l) { return size_t(fd.lines[size_t(l)].firstBox - tailOld->firstBox); };
        while (oldLine < lineEnd && lineStart(oldLine) < oldNext)
            ++oldLine;
        if (oldLine >= lineEnd || lineStart(oldLine) != oldNext)
            return false;
        // Lines moved up or down come out where a fresh layout puts them
        // only where their heights add up exactly.
        if (top != fd.lines[size_t(oldLine)].top) {
            if (movable < 0)
                movable = layout.exactlyMovable(firstTop) ? 1 : 0;
            if (movable == 0)
                return false;
        }
        laid.keptLine = oldLine;
        return true;
    };
    return layout.layoutLines(startAtom, !fromKept, y, scratchRights_, keep);
}

qreal IncrementalLayout::rightKept(const Laid &laid, const Range &old) const
{
    // One paragraph laid out again in part: its widest line is the widest
    // of the old one and the lines laid out, unless the old widest was
    // among the lines these replace.
    if (laid.oldEnd != laid.top + 1 || laid.records.size() != 1 || (laid.fromLine < 0 && laid.keptLine < 0))
        return -1;
    const qreal was = paras_[laid.top].right;
    const auto from = rights_.begin() + old.lineFrom, to = rights_.begin() + old.lineTo;
    if (!std::all_of(from, to, [was](qreal r) { return r < was; }))
        return -1;
    qreal right = was;
    for (const qreal r : scratchRights_)
        right = std::max(right, r);
    return right;
}

void IncrementalLayout::updateRange(RVData &data, detail::LayoutEnv &env, size_t top, size_t oldEnd, int first,
                                    int end, int oldItemEnd, FormattedData &fd)
{
    const int di = end - oldItemEnd;
    const qreal y0 = top > 0 ? paras_[top - 1].bottom : 0;
    empty(scratch_, width_);
    scratchKeys_.clear();
    scratchRights_.clear();
    Laid laid(top, oldEnd, first, end, y0);
    layOutParagraphs(data, env, laid, fd);

    // The old lines laid out again: from the first of the old paragraphs,
    // or the first line not kept at its start, to the end of the last, or
    // the first line kept at its end.
    const bool anyOld = oldEnd > top;
    const int lineFrom = laid.fromLine >= 0 ? laid.fromLine
                         : anyOld           ? paras_[top].firstLine
                         : top > 0          ? paras_[top - 1].firstLine + paras_[top - 1].lineCount
                                            : 0;
    const int boxFrom = lineFrom < int(fd.lines.size()) ? fd.lines[size_t(lineFrom)].firstBox : int(fd.boxes.size());
    const ParaRecord *last = anyOld ? &paras_[oldEnd - 1] : nullptr;
    const int lineTo = laid.keptLine >= 0 ? laid.keptLine : last ? last->firstLine + last->lineCount : lineFrom;
    const int boxTo = laid.keptLine >= 0 ? fd.lines[size_t(laid.keptLine)].firstBox
                      : last             ? last->firstBox + last->boxCount
                                         : boxFrom;
    const Range range{lineFrom, lineTo, boxFrom, boxTo};
    // From a paragraph's first line its frame is drawn again as well.
    const qreal oldTop = laid.fromLine >= 0 ? fd.lines[size_t(laid.fromLine)].top : y0;
    const qreal oldBottom = laid.keptLine >= 0 ? fd.lines[size_t(laid.keptLine)].top : last ? last->bottom : y0;
    const qreal dy = laid.y - oldBottom;

    // The records: lines kept at the first paragraph's start and the last
    // one's end count as theirs.
    std::vector<ParaRecord> &records = laid.records;
    if (laid.fromLine >= 0) {
        records.front().lineCount += laid.fromLine - paras_[top].firstLine;
        records.front().boxCount += boxFrom - paras_[top].firstBox;
    }
    if (laid.keptLine >= 0) {
        records.back().lineCount += last->firstLine + last->lineCount - lineTo;
        records.back().boxCount += last->firstBox + last->boxCount - boxTo;
        records.back().bottom = last->bottom + dy;
    }
    int line = anyOld ? paras_[top].firstLine : lineFrom, box = anyOld ? paras_[top].firstBox : boxFrom;
    for (ParaRecord &r : records) {
        r.firstLine = line;
        r.firstBox = box;
        line += r.lineCount;
        box += r.boxCount;
    }
    const ParaRecord headOld = anyOld ? paras_[top] : ParaRecord{};
    const ParaRecord tailOld = anyOld ? *last : ParaRecord{};
    const int dp = int(records.size()) - int(oldEnd - top);
    replaceRange(fd.paras, top, oldEnd, scratch_.paras);
    // The boxes of a changed text's characters kept before and after the
    // lines laid out show that text now (an undo, Enter or a join may have
    // put another item in its place); those after it stand where their
    // characters do now.
    // Where the first of them shows it already (the same item, a key typed
    // into it), they all do: a long text's boxes are not walked for nothing.
    // Those before it keep where their characters stand, from the start of
    // the text: they are anchored there (walking back from the lines laid
    // out, up to the first that shows the text and is anchored there).
    const int headFrom = headOld.firstBox + int(laid.head.itemAt);
    for (int b = range.boxFrom - 1; laid.head.item && b >= headFrom; --b) {
        Box &box = fd.boxes[size_t(b)];
        if (box.item == laid.head.item && !box.fromEnd)
            break;
        anchorAtStart(box, laid.head.item, laid.head.oldLength);
    }
    MovedText text;
    if (laid.tail.item && laid.keptLine >= 0)
        text = {range.boxTo, tailOld.firstBox + int(laid.tail.itemAt), laid.tail.item, laid.tail.delta};
    notePass(fd, range);
    const qreal right = rightKept(laid, range);
    const Shift moved = splice(fd, range, size_t(int(oldEnd) + dp), dy, di, text);

    recordKeys(data, first, end, scratchKeys_);
    replaceRange(keys_, size_t(first), size_t(oldItemEnd), scratchKeys_);
    // The paragraphs below move by the change in height, items, lines and boxes.
    moveRecords(oldEnd, di, moved.boxes, moved.lines, dy);
    replaceRange(paras_, top, oldEnd, records);
    for (size_t k = top; k < top + laid.records.size(); ++k)
        paras_[k].right = right >= 0 ? right : rightOf(paras_[k]);
    finishUpdate(fd, oldTop, oldBottom, dy, di);
    laidOut_ = int(laid.records.size());
}

} // namespace rv
