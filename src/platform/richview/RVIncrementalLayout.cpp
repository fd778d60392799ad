#include "platform/richview/RVIncrementalLayout.h"

#include "platform/richview/RVLayoutEnv.h"
#include "platform/richview/RVParagraphLayout.h"

#include <QWidget>
#include <algorithm>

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
                                     FormattedData &out, std::vector<ParaRecord> &records, std::vector<qreal> &lineRights)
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
        detail::ParagraphLayout paragraph(data, i, j, env, width, out);
        paragraph.setLineRights(&lineRights);
        y = paragraph.layout(y);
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

void IncrementalLayout::clear()
{
    valid_ = false;
    keys_.clear();
    paras_.clear();
    lineRights_.clear();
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
        return;
    }
    fd.height = layoutRange(data, env, width, 0, data.count(), 0, fd, paras_, lineRights_);
    recordKeys(data, 0, data.count(), keys_);
    valid_ = true;
    sheet_ = &sheet;
    width_ = width;
    dpi_ = dpi;
    laidOut_ = int(paras_.size());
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
    // An edit inside one paragraph's text.
    if (di == 0 && oldEnd == top + 1 && midFirst < midEnd && paragraphEnd(data, midFirst) == midEnd &&
        updateLines(data, sheet, dpi, top, fd))
        return;
    for (int i = midFirst; i < midEnd; ++i) {
        if (!keepsLayout(*data.item(i))) {
            format(data, sheet, width, dpi, fd);
            return;
        }
    }

    // The changed paragraphs, laid out where the kept ones above end.
    detail::LayoutEnv env(sheet, dpi);
    empty(scratch_, width);
    scratchParas_.clear();
    scratchKeys_.clear();
    scratchRights_.clear();
    const qreal y0 = top > 0 ? paras_[top - 1].bottom : 0;
    const qreal oldBottom = oldEnd > 0 ? paras_[oldEnd - 1].bottom : 0;
    const qreal dy = layoutRange(data, env, width, midFirst, midEnd, y0, scratch_, scratchParas_, scratchRights_) - oldBottom;
    recordKeys(data, midFirst, midEnd, scratchKeys_);

    const int boxFrom = top > 0 ? paras_[top - 1].firstBox + paras_[top - 1].boxCount : 0;
    const int boxTo = bottom > 0 ? paras_[oldEnd].firstBox : int(fd.boxes.size());
    const int lineFrom = top > 0 ? paras_[top - 1].firstLine + paras_[top - 1].lineCount : 0;
    const int lineTo = bottom > 0 ? paras_[oldEnd].firstLine : int(fd.lines.size());
    const int db = int(scratch_.boxes.size()) - (boxTo - boxFrom);
    keptRectBoxes_ = noControlBoxes(fd.boxes.begin() + boxFrom, fd.boxes.begin() + boxTo) &&
                     noControlBoxes(scratch_.boxes.begin(), scratch_.boxes.end());
    const int dl = int(scratch_.lines.size()) - (lineTo - lineFrom);
    const int dp = int(scratchParas_.size()) - int(oldEnd - top);

    // The new paragraphs count their boxes and lines from the start of the range.
    for (Box &b : scratch_.boxes)
        b.lineNo += lineFrom;
    for (Line &l : scratch_.lines)
        l.firstBox += boxFrom;
    for (ParaRecord &r : scratchParas_) {
        r.firstBox += boxFrom;
        r.firstLine += lineFrom;
    }
    replaceRange(fd.boxes, size_t(boxFrom), size_t(boxTo), scratch_.boxes);
    replaceRange(fd.lines, size_t(lineFrom), size_t(lineTo), scratch_.lines);
    replaceRange(lineRights_, size_t(lineFrom), size_t(lineTo), scratchRights_);
    replaceRange(fd.paras, top, oldEnd, scratch_.paras);
    replaceRange(keys_, size_t(midFirst), size_t(oldMidEnd), scratchKeys_);

    // The paragraphs below move by the change in height, items, lines and boxes.
    for (size_t k = oldEnd; k < paraCount; ++k) {
        ParaRecord &r = paras_[k];
        r.firstItem += di;
        r.endItem += di;
        r.firstBox += db;
        r.firstLine += dl;
        r.bottom += dy;
    }
    replaceRange(paras_, top, oldEnd, scratchParas_);
    moveBelow(fd, {size_t(lineTo + dl), size_t(boxTo + db), size_t(int(oldEnd) + dp)}, dy, di, db, dl);
    const qreal oldHeight = fd.height;
    fd.height = paras_.empty() ? 0 : paras_.back().bottom;
    changedTop_ = y0;
    movedBelow_ = dy != 0 || di != 0;
    changedBottom_ = dy == 0 && di == 0 ? oldBottom : std::max(oldHeight, fd.height);
    fd.contentWidth = 0;
    for (const ParaRecord &r : paras_)
        fd.contentWidth = std::max(fd.contentWidth, r.right);
    laidOut_ = int(scratchParas_.size());
}

bool IncrementalLayout::updateLines(RVData &data, const StyleSheet &sheet, int dpi, size_t para, FormattedData &fd)
{
    ParaRecord &p = paras_[para];
    if (data.item(p.firstItem)->isFullWidth())
        return false;
    // The one item whose text changed; everything else as it was.
    int k = -1;
    for (int i = p.firstItem; i < p.endItem; ++i) {
        const ItemKey &key = keys_[size_t(i)];
        const Item &item = *data.item(i);
        if (same(key, item))
            continue;
        if (k >= 0 || key.item != &item || !item.isText() || !dynamic_cast<const TextItem *>(&item) ||
            key.styleNo != item.styleNo || key.paraNo != item.paraNo || key.sameAsPrev != item.sameAsPrev ||
            key.newLine != item.newLine)
            return false;
        k = i;
    }
    if (k < 0)
        return false;
    const QString &oldText = keys_[size_t(k)].text;
    const QString &newText = data.item(k)->text;
    const int oldSize = int(oldText.size()), newSize = int(newText.size());
    const int most = std::min(oldSize, newSize);
    int prefix = 0;
    while (prefix < most && oldText.at(prefix) == newText.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < most - prefix && oldText.at(oldSize - 1 - suffix) == newText.at(newSize - 1 - suffix))
        ++suffix;
    const int delta = newSize - oldSize;

    const int paraLineEnd = p.firstLine + p.lineCount;
    const int paraBoxEnd = p.firstBox + p.boxCount;
    // The first line the change may reach: the one holding the box two
    // before the box of the first changed character (line breaking looks at
    // the characters next to a break), then the line before it, since a
    // shorter word may now fit at the end of that one.
    int reach = -1;
    {
        std::vector<int> kBoxes; // item k's boxes up to the change
        for (int b = p.firstBox; b < paraBoxEnd; ++b) {
            const Box &box = fd.boxes[size_t(b)];
            if (box.itemNo < k)
                continue;
            if (box.itemNo > k || (!kBoxes.empty() && box.start > prefix))
                break;
            kBoxes.push_back(b);
        }
        if (kBoxes.empty())
            return false;
        reach = kBoxes[kBoxes.size() - std::min<size_t>(kBoxes.size(), 3)];
    }
    const int fromLine = std::max(p.firstLine, fd.boxes[size_t(reach)].lineNo - 1);
    const int boxFrom = fd.lines[size_t(fromLine)].firstBox;

    detail::LayoutEnv env(sheet, dpi);
    empty(scratch_, width_);
    scratchRights_.clear();
    const qreal paraTop = para > 0 ? paras_[para - 1].bottom : 0;
    detail::ParagraphLayout layout(data, p.firstItem, p.endItem, env, width_, scratch_);
    layout.setLineRights(&scratchRights_);
    layout.prepare(paraTop);
    const std::vector<detail::Atom> &atoms = layout.atoms();

    // The new atoms from the first line laid out again must be the old
    // boxes up to the change, the same items and characters.
    const Box &firstBox = fd.boxes[size_t(boxFrom)];
    const size_t startAtom = layout.atomAt(firstBox.itemNo, firstBox.start);
    if (startAtom == std::string::npos)
        return false;
    for (int b = boxFrom, ai = int(startAtom); b <= reach; ++b, ++ai) {
        const Box &box = fd.boxes[size_t(b)];
        if (size_t(ai) >= atoms.size() || atoms[size_t(ai)].itemNo != box.itemNo ||
            atoms[size_t(ai)].kind != box.kind || detail::ParagraphLayout::atomStart(atoms[size_t(ai)]) != box.start)
            return false;
        if (box.kind == BoxKind::Text && atoms[size_t(ai)].seg >= 0) {
            const auto &seg = static_cast<const TextItem *>(box.item)->measure.segments[size_t(atoms[size_t(ai)].seg)];
            if (seg.length - seg.spaces != box.length || seg.spaces != box.spaces)
                return false;
        }
    }

    // A line may stop the laying out where it starts at an atom that
    // started an old line and everything from there on is as it was: in
    // an item after k, or in k's unchanged end with all of k's segments from
    // there matching k's old boxes.
    int oldLine = fromLine + 1; // the next old line a new one could match
    bool tailChecked = false, tailSame = false;
    int stopLine = -1;
    const auto *edited = static_cast<const TextItem *>(data.item(k));
    auto stopAt = [&](size_t ai) {
        const detail::Atom &a = atoms[ai];
        if (a.itemNo < k)
            return false;
        const int start = detail::ParagraphLayout::atomStart(a);
        if (a.itemNo == k && (start < newSize - suffix || a.seg < 0))
            return false;
        const int oldStart = a.itemNo == k ? start - delta : start;
        auto before = [&](const Box &box) {
            return box.itemNo < a.itemNo || (box.itemNo == a.itemNo && box.start < oldStart);
        };
        while (oldLine < paraLineEnd && before(fd.boxes[size_t(fd.lines[size_t(oldLine)].firstBox)]))
            ++oldLine;
        if (oldLine >= paraLineEnd)
            return false;
        const Box &head = fd.boxes[size_t(fd.lines[size_t(oldLine)].firstBox)];
        if (head.itemNo != a.itemNo || head.start != oldStart || head.kind != a.kind)
            return false;
        if (a.itemNo == k) {
            if (!tailChecked) {
                tailChecked = true;
                const auto &segs = edited->measure.segments;
                size_t s = size_t(a.seg);
                int b = fd.lines[size_t(oldLine)].firstBox;
                tailSame = true;
                for (; b < paraBoxEnd && fd.boxes[size_t(b)].itemNo == k; ++b, ++s) {
                    const Box &box = fd.boxes[size_t(b)];
                    if (s >= segs.size() || segs[s].start - delta != box.start ||
                        segs[s].length - segs[s].spaces != box.length || segs[s].spaces != box.spaces) {
                        tailSame = false;
                        break;
                    }
                }
                tailSame = tailSame && s == segs.size();
            }
            if (!tailSame)
                return false;
        }
        stopLine = oldLine;
        return true;
    };
    qreal y = fd.lines[size_t(fromLine)].top;
    const bool stopped = layout.layoutLines(startAtom, fromLine == p.firstLine, y, stopAt);

    const int lineTo = stopped ? stopLine : paraLineEnd;
    const int boxTo = stopped ? fd.lines[size_t(stopLine)].firstBox : paraBoxEnd;
    const qreal dy = stopped ? y - fd.lines[size_t(stopLine)].top : y - p.bottom;
    const int db = int(scratch_.boxes.size()) - (boxTo - boxFrom);
    const int dl = int(scratch_.lines.size()) - (lineTo - fromLine);
    keptRectBoxes_ = noControlBoxes(fd.boxes.begin() + boxFrom, fd.boxes.begin() + boxTo) &&
                     noControlBoxes(scratch_.boxes.begin(), scratch_.boxes.end());
    const qreal changedTop = fd.lines[size_t(fromLine)].top;
    const qreal oldChangedBottom = stopped ? fd.lines[size_t(stopLine)].top : p.bottom;
    for (Box &b : scratch_.boxes)
        b.lineNo += fromLine;
    for (Line &l : scratch_.lines)
        l.firstBox += boxFrom;
    replaceRange(fd.boxes, size_t(boxFrom), size_t(boxTo), scratch_.boxes);
    replaceRange(fd.lines, size_t(fromLine), size_t(lineTo), scratch_.lines);
    replaceRange(lineRights_, size_t(fromLine), size_t(lineTo), scratchRights_);
    // Item k's boxes kept below the lines laid out moved with its characters.
    if (stopped && delta != 0)
        for (int b = boxTo + db; b < paraBoxEnd + db; ++b)
            if (fd.boxes[size_t(b)].itemNo == k)
                fd.boxes[size_t(b)].start += delta;
    if (stopped) {
        ParaFrame &f = fd.paras[para];
        f.rect.setHeight(f.rect.height() + dy);
        f.textRect.setHeight(f.textRect.height() + dy);
    } else {
        fd.paras[para] = scratch_.paras.front();
    }
    moveBelow(fd, {size_t(lineTo + dl), size_t(boxTo + db), para + 1}, dy, 0, db, dl);

    p.boxCount += db;
    p.lineCount += dl;
    p.bottom += dy;
    p.right = 0;
    for (int l = p.firstLine; l < p.firstLine + p.lineCount; ++l)
        p.right = std::max(p.right, lineRights_[size_t(l)]);
    for (size_t q = para + 1; q < paras_.size(); ++q) {
        ParaRecord &r = paras_[q];
        r.firstBox += db;
        r.firstLine += dl;
        r.bottom += dy;
    }
    keys_[size_t(k)] = keyOf(*data.item(k));
    const qreal oldHeight = fd.height;
    fd.height = paras_.back().bottom;
    fd.contentWidth = 0;
    for (const ParaRecord &r : paras_)
        fd.contentWidth = std::max(fd.contentWidth, r.right);
    changedTop_ = changedTop;
    movedBelow_ = dy != 0;
    changedBottom_ = dy == 0 ? oldChangedBottom : std::max(oldHeight, fd.height);
    laidOut_ = 1;
    return true;
}

} // namespace rv
