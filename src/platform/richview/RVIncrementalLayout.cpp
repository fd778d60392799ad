#include "platform/richview/RVIncrementalLayout.h"

#include "platform/richview/RVLayoutEnv.h"
#include "platform/richview/RVParagraphLayout.h"

#include <QWidget>
#include <algorithm>
#include <cstring>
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

// How many of the n characters from a and from b are alike from the start,
// and from ends aEnd and bEnd back: compared a block at a time, as a long
// paragraph's text is on every key.
constexpr qsizetype kBlock = 32;
qsizetype alikeFromStart(const QChar *a, const QChar *b, qsizetype n)
{
    qsizetype i = 0;
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(QChar)) == 0)
        i += kBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}
qsizetype alikeFromEnd(const QChar *aEnd, const QChar *bEnd, qsizetype n)
{
    qsizetype i = 0;
    while (i + kBlock <= n && std::memcmp(aEnd - i - kBlock, bEnd - i - kBlock, kBlock * sizeof(QChar)) == 0)
        i += kBlock;
    while (i < n && aEnd[-i - 1] == bEnd[-i - 1])
        ++i;
    return i;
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

// Whether none of the boxes can hold a control (a rect item or a table).
bool noControlBoxes(std::vector<Box>::const_iterator from, std::vector<Box>::const_iterator to)
{
    return std::none_of(from, to, [](const Box &b) { return b.kind == BoxKind::Rect || b.kind == BoxKind::Table; });
}

// Where the lines, boxes and paragraph frames kept below a re-laid range start.
struct FirstBelow {
    size_t line, box, para;
};

// Moves what lies below a re-laid range by the change in height (dy), item
// numbers (di), box numbers (db) and line numbers (dl).
void moveBelow(FormattedData &fd, FirstBelow from, qreal dy, int di, int db, int dl)
{
    if (dy == 0 && di == 0 && dl == 0) {
        if (db != 0)
            for (size_t k = from.line; k < fd.lines.size(); ++k)
                fd.lines[k].firstBox += db;
        return;
    }
    for (size_t k = from.line; k < fd.lines.size(); ++k) {
        Line &l = fd.lines[k];
        l.top += dy;
        l.baseline += dy;
        l.firstBox += db;
        l.firstItem += di;
    }
    for (size_t k = from.box; k < fd.boxes.size(); ++k) {
        Box &b = fd.boxes[k];
        b.rect.translate(0, dy);
        b.baseline += dy;
        if (b.kind == BoxKind::Text) // the others draw no text and keep it at 0
            b.textY += dy;
        b.itemNo += di;
        b.lineNo += dl;
    }
    for (size_t k = from.para; k < fd.paras.size(); ++k) {
        ParaFrame &f = fd.paras[k];
        f.firstItem += di;
        f.endItem += di;
        f.rect.translate(0, dy);
        f.textRect.translate(0, dy);
    }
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
    // the item took another text since.
    if (key.text.constData() != item.text.constData() && key.text != item.text)
        return false;
    return item.isText() || key == keyOf(item);
}

bool IncrementalLayout::sameCharacters(const detail::Atom &old, bool fromEnd, TextChange &change) const
{
    if (old.kind != BoxKind::Text)
        return true;
    if (change.item != old.item) {
        // The record of the item, where the old atom numbered it.
        const size_t at = size_t(old.itemNo);
        if (at >= keys_.size() || keys_[at].item != old.item)
            return false;
        const QString &was = keys_[at].text, &is = old.item->text;
        change.item = old.item;
        if (was.constData() == is.constData() && was.size() == is.size()) {
            change.head = change.tail = is.size();
        } else {
            const qsizetype n = std::min(was.size(), is.size());
            change.head = alikeFromStart(was.constData(), is.constData(), n);
            change.tail = alikeFromEnd(was.constData() + was.size(), is.constData() + is.size(), n);
        }
    }
    // Trailing spaces included: they show under a selection and an underline.
    return fromEnd ? old.tail <= change.tail : old.start + old.length + old.spaces <= change.head;
}

void IncrementalLayout::alikeAtoms(const std::vector<detail::Atom> &oa, const std::vector<detail::Atom> &atoms,
                                   size_t &same, size_t &sameEnd) const
{
    const size_t oldCount = oa.size(), newCount = atoms.size();
    const size_t most = std::min(oldCount, newCount);
    // Alike in place and width is not enough: the atoms must show the same
    // characters (a digit typed over a digit changes no width).
    TextChange change;
    while (same < most && oa[same].sameAs(atoms[same], false) && sameCharacters(oa[same], false, change))
        ++same;
    while (sameEnd < most - same && oa[oldCount - 1 - sameEnd].sameAs(atoms[newCount - 1 - sameEnd], true) &&
           sameCharacters(oa[oldCount - 1 - sameEnd], true, change))
        ++sameEnd;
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
                                     FormattedData &out, std::vector<ParaRecord> &records)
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
        y = detail::ParagraphLayout(data, i, j, env, width, out).layout(y);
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
                                                   int di)
{
    const Shift d{int(scratch_.boxes.size()) - (old.boxTo - old.boxFrom),
                  int(scratch_.lines.size()) - (old.lineTo - old.lineFrom)};
    linesLaidOut_ = int(scratch_.lines.size());
    keptRectBoxes_ = noControlBoxes(fd.boxes.begin() + old.boxFrom, fd.boxes.begin() + old.boxTo) &&
                     noControlBoxes(scratch_.boxes.begin(), scratch_.boxes.end());
    // The new lines count their boxes and lines from the start of the range.
    for (Box &b : scratch_.boxes)
        b.lineNo += old.lineFrom;
    for (Line &l : scratch_.lines)
        l.firstBox += old.boxFrom;
    replaceRange(fd.boxes, size_t(old.boxFrom), size_t(old.boxTo), scratch_.boxes);
    replaceRange(fd.lines, size_t(old.lineFrom), size_t(old.lineTo), scratch_.lines);
    moveBelow(fd, {size_t(old.lineTo + d.lines), size_t(old.boxTo + d.boxes), paraBelow}, dy, di, d.boxes, d.lines);
    return d;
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

qreal IncrementalLayout::keepLines(detail::ParagraphLayout &layout, size_t para, bool hadLines, int from, int to,
                                   std::vector<qreal> &rights)
{
    if (!lines_)
        lines_ = std::make_unique<detail::ParagraphLines>();
    if (hadLines)
        replaceRange(lines_->rights, size_t(from), size_t(to), rights);
    else
        lines_->rights = std::move(rights);
    lines_->geometry = layout.geometry();
    lines_->hasTab = layout.hasTab();
    lines_->spare = std::exchange(lines_->atoms, layout.takeAtoms());
    linesPara_ = para;
    const std::vector<qreal> &all = lines_->rights;
    return all.empty() ? 0 : *std::max_element(all.begin(), all.end());
}

IncrementalLayout::IncrementalLayout() = default;
IncrementalLayout::~IncrementalLayout() = default;

void IncrementalLayout::clear()
{
    valid_ = false;
    keys_.clear();
    paras_.clear();
    lines_.reset();
}

void IncrementalLayout::format(RVData &data, const StyleSheet &sheet, qreal width, int dpi, FormattedData &fd)
{
    width = std::max<qreal>(0, width);
    clear();
    changedTop_ = 0;
    changedBottom_ = std::numeric_limits<qreal>::infinity();
    keptRectBoxes_ = false;
    movedBelow_ = true;
    detail::LayoutEnv env(sheet, dpi);
    empty(fd, width);
    fd.boxes.reserve(detail::boxesExpected(data));
    bool keeps = true;
    for (int i = 0; i < data.count() && keeps; ++i)
        keeps = keepsLayout(*data.item(i));
    if (!keeps) {
        detail::formatData(data, env, width, fd);
        laidOut_ = int(fd.paras.size());
        linesLaidOut_ = int(fd.lines.size());
        return;
    }
    fd.height = layoutRange(data, env, width, 0, data.count(), 0, fd, paras_);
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
    const bool recordFits = paraCount == fd.paras.size() && fd.tables.empty() &&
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

    detail::LayoutEnv env(sheet, dpi);
    // One paragraph changed into one: its lines that read nothing changed stay.
    if (oldEnd == top + 1 && midFirst < midEnd && paragraphEnd(data, midFirst) == midEnd &&
        !data.item(midFirst)->isFullWidth()) {
        updateParagraph(data, env, top, midFirst, midEnd, oldMidEnd, fd);
        return;
    }
    // Paragraphs come or go, or none changed.
    if (oldEnd != top || midFirst != midEnd)
        lines_.reset();

    // The changed paragraphs, laid out where the kept ones above end.
    empty(scratch_, width);
    scratchParas_.clear();
    scratchKeys_.clear();
    const qreal y0 = top > 0 ? paras_[top - 1].bottom : 0;
    const qreal oldBottom = oldEnd > 0 ? paras_[oldEnd - 1].bottom : 0;
    const qreal dy = layoutRange(data, env, width, midFirst, midEnd, y0, scratch_, scratchParas_) - oldBottom;
    recordKeys(data, midFirst, midEnd, scratchKeys_);

    const int boxFrom = top > 0 ? paras_[top - 1].firstBox + paras_[top - 1].boxCount : 0;
    const int lineFrom = top > 0 ? paras_[top - 1].firstLine + paras_[top - 1].lineCount : 0;
    const Range old{lineFrom, bottom > 0 ? paras_[oldEnd].firstLine : int(fd.lines.size()), boxFrom,
                    bottom > 0 ? paras_[oldEnd].firstBox : int(fd.boxes.size())};
    const int dp = int(scratchParas_.size()) - int(oldEnd - top);
    for (ParaRecord &r : scratchParas_) {
        r.firstBox += boxFrom;
        r.firstLine += lineFrom;
    }
    replaceRange(fd.paras, top, oldEnd, scratch_.paras);
    const Shift moved = splice(fd, old, size_t(int(oldEnd) + dp), dy, di);
    replaceRange(keys_, size_t(midFirst), size_t(oldMidEnd), scratchKeys_);

    // The paragraphs below move by the change in height, items, lines and boxes.
    moveRecords(oldEnd, di, moved.boxes, moved.lines, dy);
    replaceRange(paras_, top, oldEnd, scratchParas_);
    finishUpdate(fd, y0, oldBottom, dy, di);
    laidOut_ = int(scratchParas_.size());
}

void IncrementalLayout::updateParagraph(RVData &data, detail::LayoutEnv &env, size_t para, int first, int end,
                                        int oldEnd, FormattedData &fd)
{
    ParaRecord &p = paras_[para];
    const int di = end - oldEnd;
    const int lineEnd = p.firstLine + p.lineCount;
    const int boxEnd = p.firstBox + p.boxCount;
    const qreal paraTop = para > 0 ? paras_[para - 1].bottom : 0;
    empty(scratch_, width_);
    detail::ParagraphLayout layout(data, first, end, env, width_, scratch_);
    if (lines_)
        layout.reuseAtoms(std::move(lines_->spare));
    const qreal firstTop = layout.prepare(paraTop);
    const std::vector<detail::Atom> &atoms = layout.atoms();
    const size_t newCount = atoms.size();

    // The old lines serve where they are this paragraph's, laid out under
    // the same geometry, and no tab (whose width may read atoms past its
    // line) stands in it.
    const detail::ParagraphLines *old = lines_.get();
    if (!old || linesPara_ != para || old->atoms.size() != size_t(p.boxCount) ||
        old->rights.size() != size_t(p.lineCount) || !(old->geometry == layout.geometry()) || old->hasTab ||
        layout.hasTab())
        old = nullptr;
    const size_t oldCount = old ? old->atoms.size() : 0;
    // Old atom index where line l starts.
    auto lineStart = [&](int l) { return size_t(fd.lines[size_t(l)].firstBox - p.firstBox); };

    // Atoms alike from the start and from the end; a line reads its own
    // atoms and the one after it (whether it fits, whether it starts a new
    // line), so the first line to lay out again is the first one whose
    // next line starts at or after the first changed atom.
    size_t same = 0, sameEnd = 0;
    int fromLine = p.firstLine;
    if (old) {
        alikeAtoms(old->atoms, atoms, same, sameEnd);
        int lo = p.firstLine, hi = lineEnd - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (lineStart(mid + 1) >= same)
                hi = mid;
            else
                lo = mid + 1;
        }
        fromLine = lo;
    }

    // Lines from fromLine on, until one would start at an atom of the
    // unchanged end where an old line started: from there on the lines are
    // the old ones, moved by the change in height where that is exact.
    int oldLine = fromLine + 1;
    int keptLine = -1;
    int movable = -1; // unknown
    auto keep = [&](size_t next, qreal top) {
        if (!old || next + sameEnd < newCount)
            return false;
        const size_t oldNext = next + oldCount - newCount;
        while (oldLine < lineEnd && lineStart(oldLine) < oldNext)
            ++oldLine;
        if (oldLine >= lineEnd || lineStart(oldLine) != oldNext)
            return false;
        if (top != fd.lines[size_t(oldLine)].top) {
            if (movable < 0)
                movable = layout.exactlyMovable(firstTop) ? 1 : 0;
            if (movable == 0)
                return false;
        }
        keptLine = oldLine;
        return true;
    };
    const size_t startAtom = lineStart(fromLine);
    qreal y = fromLine == p.firstLine ? firstTop : fd.lines[size_t(fromLine)].top;
    std::vector<qreal> rights;
    const bool stopped = layout.layoutLines(startAtom, fromLine == p.firstLine, y, rights, keep);

    const int lineTo = stopped ? keptLine : lineEnd;
    const Range range{fromLine, lineTo, fd.lines[size_t(fromLine)].firstBox,
                      stopped ? fd.lines[size_t(keptLine)].firstBox : boxEnd};
    // From the first line, the paragraph's frame is drawn again as well.
    const qreal oldTop = fromLine == p.firstLine ? paraTop : fd.lines[size_t(fromLine)].top;
    const qreal oldBottom = stopped ? fd.lines[size_t(keptLine)].top : p.bottom;
    const qreal dy = y - oldBottom;
    // The kept lines of the paragraph and everything below move down by the
    // change in height and count; kept text takes its place in the new text.
    const Shift moved = splice(fd, range, para + 1, dy, di);
    const int db = moved.boxes, dl = moved.lines;
    for (int b = range.boxTo + db; b < boxEnd + db; ++b) {
        Box &box = fd.boxes[size_t(b)];
        if (box.kind == BoxKind::Text)
            box.start = atoms[size_t(b - p.firstBox)].start;
    }
    ParaFrame &frame = fd.paras[para];
    if (stopped) {
        frame.endItem = end;
        frame.rect.setHeight(frame.rect.height() + dy);
        frame.textRect.setHeight(frame.textRect.height() + dy);
    } else {
        frame = scratch_.paras.front();
    }

    // The record: this paragraph's lines, those below moved.
    p.endItem = end;
    p.boxCount += db;
    p.lineCount += dl;
    p.bottom = stopped ? p.bottom + dy : y;
    p.right = keepLines(layout, para, old != nullptr, fromLine - p.firstLine, lineTo - p.firstLine, rights);
    moveRecords(para + 1, di, db, dl, dy);
    scratchKeys_.clear();
    recordKeys(data, first, end, scratchKeys_);
    replaceRange(keys_, size_t(first), size_t(oldEnd), scratchKeys_);
    finishUpdate(fd, oldTop, oldBottom, dy, di);
    laidOut_ = 1;
}

} // namespace rv
