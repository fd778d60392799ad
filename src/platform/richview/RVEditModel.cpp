#include "platform/richview/RVEditModel.h"

#include "platform/richview/RVMeasureCarry.h"

#include <algorithm>

namespace rv {

namespace {

// Copies the line-start flags (a paragraph or a line inside one) of one item to another.
void copyLineFlags(Item &to, const Item &from)
{
    to.sameAsPrev = from.sameAsPrev;
    to.newLine = from.newLine;
    to.pageBreakBefore = from.pageBreakBefore;
    to.paraNo = from.paraNo;
}

void makeContinue(Item &it)
{
    it.sameAsPrev = true;
    it.newLine = false;
    it.pageBreakBefore = false;
}

void makeParagraphStart(Item &it)
{
    it.sameAsPrev = false;
    it.newLine = false;
}

bool mergeable(const Item &a, const Item &b)
{
    return a.isText() && b.isText() && a.styleNo == b.styleNo && a.hint.isEmpty() && b.hint.isEmpty()
        && !b.checkpoint && a.tag == b.tag;
}

} // namespace

void EditModel::ensureItem()
{
    if (m_data.isEmpty())
        m_data.addEmptyParagraph();
}

// ---- positions ----

int EditModel::itemLength(int i) const
{
    const Item *it = m_data.item(i);
    if (!it)
        return 0;
    return it->isText() ? int(it->text.size()) : 1;
}

bool EditModel::startsLine(int i) const
{
    const Item *it = m_data.item(i);
    return i == 0 || !it || !it->sameAsPrev;
}

int EditModel::length() const
{
    int n = 0;
    for (int i = 0; i < m_data.count(); ++i)
        n += (i > 0 && startsLine(i) ? 1 : 0) + itemLength(i);
    return n;
}

std::vector<int> EditModel::itemStarts() const
{
    std::vector<int> starts;
    starts.reserve(size_t(m_data.count()));
    int n = 0;
    for (int i = 0; i < m_data.count(); ++i) {
        n += i > 0 && startsLine(i) ? 1 : 0;
        starts.push_back(n);
        n += itemLength(i);
    }
    return starts;
}

EditPos EditModel::clamp(EditPos pos) const
{
    if (m_data.isEmpty())
        return {};
    pos.item = std::clamp(pos.item, 0, m_data.count() - 1);
    pos.offset = std::clamp(pos.offset, 0, itemLength(pos.item));
    return pos;
}

int EditModel::indexOf(EditPos pos) const
{
    pos = clamp(pos);
    int n = 0;
    for (int i = 0; i < pos.item; ++i)
        n += (i > 0 && startsLine(i) ? 1 : 0) + itemLength(i);
    return n + (pos.item > 0 && startsLine(pos.item) ? 1 : 0) + pos.offset;
}

EditPos EditModel::posAt(int index) const
{
    const int count = m_data.count();
    if (count == 0)
        return {};
    int r = std::max(0, index);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && startsLine(i)) {
            if (r == 0)
                return {i - 1, itemLength(i - 1)};
            --r;
        }
        const int len = itemLength(i);
        if (r < len)
            return {i, r};
        if (r == len) {
            // Between two items of a line: the text side wins, so typing
            // goes on in the text next to the caret.
            if (!continuesLine(i + 1) || m_data.item(i)->isText() || !m_data.item(i + 1)->isText())
                return {i, len};
            return {i + 1, 0};
        }
        r -= len;
    }
    return {count - 1, itemLength(count - 1)};
}

void EditModel::setCaret(int index, bool extend)
{
    m_caret = std::clamp(index, 0, length());
    if (!extend)
        m_anchor = m_caret;
    const EditPos p = posAt(m_caret);
    if (const Item *it = m_data.item(p.item); it && it->isText())
        m_lastStyle = it->styleNo;
}

void EditModel::selectAll()
{
    m_anchor = 0;
    m_caret = length();
}

int EditModel::textStyleAtCaret() const
{
    const EditPos p = caretPos();
    const int start = m_data.paragraphStart(p.item), end = m_data.paragraphEnd(p.item);
    for (int k = p.item; k >= start; --k)
        if (const Item *it = m_data.item(k); it && it->isText())
            return it->styleNo;
    for (int k = p.item + 1; k < end; ++k)
        if (const Item *it = m_data.item(k); it && it->isText())
            return it->styleNo;
    return m_lastStyle;
}

QString EditModel::text(int from, int to) const
{
    QString out;
    int idx = 0;
    for (int i = 0; i < m_data.count() && idx < to; ++i) {
        if (i > 0 && startsLine(i)) {
            if (idx >= from)
                out += QLatin1Char('\n');
            ++idx;
        }
        const Item *it = m_data.item(i);
        const int len = itemLength(i);
        if (it->isText()) {
            const int a = std::max(from, idx), b = std::min(to, idx + len);
            if (b > a)
                out += it->text.mid(a - idx, b - a);
        }
        idx += len;
    }
    return out;
}

QString EditModel::positionText() const
{
    QString out;
    for (int i = 0; i < m_data.count(); ++i) {
        if (i > 0 && startsLine(i))
            out += QLatin1Char('\n');
        const Item *it = m_data.item(i);
        out += it->isText() ? it->text : QString(QChar(0xFFFC));
    }
    return out;
}

EditModel::CharKind EditModel::kindOf(QChar c)
{
    if (c == QLatin1Char('\n'))
        return CharKind::Break;
    if (c.isSpace())
        return CharKind::Space;
    if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_') || c.isSurrogate())
        return CharKind::Word;
    return CharKind::Other;
}

QString EditModel::textAround(int index, int &base) const
{
    base = 0;
    const int count = m_data.count();
    if (count == 0)
        return {};
    int first = posAt(std::max(0, index - 1)).item;
    while (first > 0 && !startsLine(first))
        --first;
    int end = posAt(index).item + 1;
    while (end < count && !startsLine(end))
        ++end;
    QString out;
    if (first > 0) {
        out += QLatin1Char('\n');
        base = indexOf({first, 0}) - 1;
    }
    for (int i = first; i < end; ++i) {
        if (i > first && startsLine(i))
            out += QLatin1Char('\n');
        const Item *it = m_data.item(i);
        out += it->isText() ? it->text : QString(QChar(0xFFFC));
    }
    if (end < count)
        out += QLatin1Char('\n');
    return out;
}

int EditModel::wordStep(int index, bool forward) const
{
    // A step never passes a line break but to stop at it: the lines around
    // the index are all it reads. Past them, or at the document's ends,
    // stands a break or nothing.
    const int end = length();
    index = std::clamp(index, 0, end);
    int base = 0;
    const QString all = textAround(index, base);
    const int n = int(all.size());
    int i = index - base;
    const int from = i;
    if (forward) {
        if (i >= n)
            return base + n;
        // A line break is a step of its own; otherwise over the rest of the
        // word (or run of punctuation) and the spaces after it.
        const CharKind k = kindOf(all.at(i));
        if (k == CharKind::Break)
            return base + i + 1;
        if (k != CharKind::Space)
            while (i < n && kindOf(all.at(i)) == k)
                ++i;
        while (i < n && kindOf(all.at(i)) == CharKind::Space)
            ++i;
        return base + i;
    }
    while (i > 0 && kindOf(all.at(i - 1)) == CharKind::Space)
        --i;
    if (i == 0)
        return base;
    const CharKind k = kindOf(all.at(i - 1));
    if (k == CharKind::Break)
        return base + (i == from ? i - 1 : i);
    while (i > 0 && kindOf(all.at(i - 1)) == k)
        --i;
    return base + i;
}

// ---- edits ----

void EditModel::giveLineStart(int from, int to)
{
    Item *a = m_data.item(from), *b = m_data.item(to);
    if (a && b)
        copyLineFlags(*b, *a);
}

void EditModel::setParaOfLine(int start)
{
    // The items from start to its paragraph's end (start continues the
    // paragraph of the items before it) take the paragraph of the item before.
    const Item *head = m_data.item(start - 1);
    if (!head)
        return;
    for (int k = start; k < m_data.count() && (k == start || m_data.item(k)->sameAsPrev || m_data.item(k)->newLine); ++k)
        m_data.item(k)->paraNo = head->paraNo;
}

void EditModel::removeItemKeepLine(int i)
{
    Item *it = m_data.item(i);
    if (!it)
        return;
    const bool alone = startsLine(i) && !continuesLine(i + 1);
    // An item that is not text goes, whole, to the edit's undo step.
    const auto takeOut = [this, i] {
        if (std::unique_ptr<Item> taken = m_data.take(i); taken && !taken->isText())
            m_removed.push_back(std::move(taken));
    };
    if (alone) {
        // The line stays, empty.
        auto empty = std::make_unique<TextItem>(QString(), textStyleAtCaret());
        copyLineFlags(*empty, *it);
        takeOut();
        m_data.insert(i, std::move(empty));
        return;
    }
    if (startsLine(i))
        giveLineStart(i, i + 1);
    takeOut();
}

void EditModel::joinLine(int i)
{
    Item *it = m_data.item(i), *prev = m_data.item(i - 1);
    if (!it || !prev || it->isFullWidth() || prev->isFullWidth())
        return;
    makeContinue(*it);
    setParaOfLine(i);
    changed();
}

// Drops empty text items that share their line, and joins neighbouring text
// of one style, so the items stay few however the student edits. One pass
// leaves nothing to tidy: text either side of a dropped item joins at once.
// Looks at the items [from, to) only; joining one into the item before
// changes that one too.
void EditModel::tidy(RVData &data, int from, int to, const std::function<bool(int)> &continuesLine)
{
    const auto joinToPrevious = [&](int i) {
        if (!continuesLine(i) || !mergeable(*data.item(i - 1), *data.item(i)))
            return;
        auto *prev = static_cast<TextItem *>(data.item(i - 1));
        const auto *next = static_cast<const TextItem *>(data.item(i));
        const QString joined = prev->text + next->text;
        carryJoinedMeasure(*prev, *prev, *next, joined);
        prev->setText(joined);
        data.remove(i, 1);
    };
    for (int i = std::min(to, data.count()) - 1; i >= from; --i) {
        Item *it = data.item(i);
        if (it->isText() && it->text.isEmpty() && (continuesLine(i) || continuesLine(i + 1))) {
            if (!continuesLine(i))
                copyLineFlags(*data.item(i + 1), *it);
            data.remove(i, 1);
            joinToPrevious(i);
            continue;
        }
        joinToPrevious(i);
    }
}

void EditModel::tidyItems()
{
    const int from = std::max(0, m_tidyWindow.from);
    const int tail = std::max(0, m_tidyWindow.tail);
    tidy(m_data, from, m_data.count() - tail, [this](int i) { return continuesLine(i); });
    // Tidied whole, the items are as the model leaves them; an edit that
    // tidies a window of a tidy document, or none, leaves them so.
    if (from == 0 && tail == 0)
        m_tidy = true;
}

bool EditModel::doDeleteSelection()
{
    if (!hasSelection())
        return false;
    const int a = selectionStart();
    deleteRange(a, selectionEnd() - a);
    tidyItems();
    ensureItem();
    setCaret(a);
    return true;
}

void EditModel::deleteRange(int a, int n)
{
    // What stands at a goes, unit by unit: the rest of a text item's run,
    // the line break there (the next line joins), or an item. Items before
    // `first` are never touched by a deletion at a, so the walk starts
    // there: `before` is the position just before it (before its line
    // break, if it has one).
    int first = 0, before = 0;
    while (n > 0 && first < m_data.count()) {
        while (first + 1 < m_data.count()) {
            const int next = before + (first > 0 && startsLine(first) ? 1 : 0) + itemLength(first);
            if (next > a)
                break;
            before = next;
            ++first;
        }
        int r = a - before;
        const int i = first;
        if (i > 0 && startsLine(i)) {
            if (r == 0) {
                const int was = n;
                if (!m_data.item(i)->isFullWidth() && !m_data.item(i - 1)->isFullWidth()) {
                    joinLine(i);
                    --n;
                }
                if (n == was)
                    return; // a break that cannot be joined (next to a rule or a table)
                continue;
            }
            --r;
        }
        Item *it = m_data.item(i);
        if (r >= itemLength(i))
            return; // past the end
        if (auto *t = dynamic_cast<TextItem *>(it)) {
            const int k = std::min(n, int(t->text.size()) - r);
            const int after = int(t->text.size()) - r - k;
            t->changeText(QString(t->text).remove(r, k), r, after);
            changed();
            n -= k;
        } else {
            removeItemKeepLine(i);
            --n;
        }
    }
}

void EditModel::insertPlain(const QString &s)
{
    if (s.isEmpty())
        return;
    ensureItem();
    const EditPos p = caretPos();
    Item *it = m_data.item(p.item);
    int target = p.item;
    if (auto *t = dynamic_cast<TextItem *>(it)) {
        const int after = int(t->text.size()) - p.offset;
        t->changeText(QString(t->text).insert(p.offset, s), p.offset, after);
        changed();
        setCaret(indexOf({target, p.offset + int(s.size())}));
        return;
    }
    auto fresh = std::make_unique<TextItem>(s, textStyleAtCaret());
    if (p.offset == 0) {
        copyLineFlags(*fresh, *it);
        target = m_data.insert(p.item, std::move(fresh));
        if (!it->isFullWidth())
            makeContinue(*it);
    } else {
        makeContinue(*fresh);
        target = m_data.insert(p.item + 1, std::move(fresh));
    }
    changed();
    setCaret(indexOf({target, int(s.size())}));
}

void EditModel::breakAt(EditPos p)
{
    ensureItem();
    Item *it = m_data.item(p.item);
    const int len = itemLength(p.item);
    auto emptyText = [this] { return std::make_unique<TextItem>(QString(), textStyleAtCaret()); };
    int caretItem = p.item;
    if (it->isText() && p.offset > 0 && p.offset < len) {
        auto *t = static_cast<TextItem *>(it);
        auto right = std::make_unique<TextItem>(QString(), t->styleNo);
        right->paraNo = t->paraNo;
        cutText(*t, *right, p.offset);
        caretItem = m_data.insert(p.item + 1, std::move(right));
    } else if (p.offset == 0) {
        if (startsLine(p.item)) {
            auto empty = emptyText();
            copyLineFlags(*empty, *it);
            m_data.insert(p.item, std::move(empty));
            makeParagraphStart(*it);
            caretItem = p.item + 1;
        } else {
            makeParagraphStart(*it);
        }
    } else if (continuesLine(p.item + 1)) {
        makeParagraphStart(*m_data.item(p.item + 1));
        caretItem = p.item + 1;
    } else {
        auto empty = emptyText();
        empty->paraNo = it->paraNo;
        caretItem = m_data.insert(p.item + 1, std::move(empty));
    }
    changed();
    setCaret(indexOf({caretItem, 0}));
}

bool EditModel::doInsertText(const QString &input)
{
    QString s = input;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Other control characters are not text.
    s.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'); });
    bool done = doDeleteSelection();
    if (s.isEmpty())
        return done;
    const QStringList lines = s.split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        insertPlain(lines[k]);
        if (k + 1 < lines.size())
            breakAt(caretPos());
    }
    tidyItems();
    return true;
}

bool EditModel::newParagraph() { return insertText(QStringLiteral("\n")); }

namespace {

// Whether s holds a surrogate pair at k and k + 1.
bool pairAt(const QString &s, qsizetype k)
{
    return k >= 0 && k + 1 < s.size() && s.at(k).isHighSurrogate() && s.at(k + 1).isLowSurrogate();
}

} // namespace

int EditModel::charStep(int index, bool forward) const
{
    const int to = std::clamp(forward ? index + 1 : index - 1, 0, length());
    return characterStart(to) == to ? to : std::clamp(forward ? to + 1 : to - 1, 0, length());
}

int EditModel::characterStart(int index) const
{
    if (index <= 0 || index >= length())
        return std::clamp(index, 0, length());
    return pairAt(text(index - 1, index + 1), 0) ? index - 1 : index;
}

bool EditModel::backspace()
{
    if (hasSelection())
        return deleteSelection();
    if (m_caret == 0)
        return false;
    return recorded(false, m_caret - 2, m_caret, [this] {
        m_anchor = charStep(m_caret, false);
        return doDeleteSelection();
    });
}

bool EditModel::deleteForward()
{
    if (hasSelection())
        return deleteSelection();
    if (m_caret >= length())
        return false;
    return recorded(false, m_caret, m_caret + 2, [this] {
        m_anchor = charStep(m_caret, true);
        return doDeleteSelection();
    });
}

bool EditModel::insertText(const QString &text)
{
    return recorded(false, selectionStart(), selectionEnd(), [&] { return doInsertText(text); });
}

bool EditModel::typeText(const QString &text)
{
    const bool breaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    return recorded(!breaks, selectionStart(), selectionEnd(), [&] { return doInsertText(text); });
}

bool EditModel::deleteSelection()
{
    return hasSelection() && recorded(false, selectionStart(), selectionEnd(), [this] { return doDeleteSelection(); });
}

bool EditModel::insertItem(std::unique_ptr<Item> item)
{
    return item && recorded(false, selectionStart(), selectionEnd(), [&] { return doInsertItem(std::move(item)); });
}

bool EditModel::doInsertItem(std::unique_ptr<Item> item)
{
    if (!item)
        return false;
    doDeleteSelection();
    ensureItem();
    const EditPos p = caretPos();
    Item *it = m_data.item(p.item);
    const int len = itemLength(p.item);
    int at;
    if (it->isText() && p.offset > 0 && p.offset < len) {
        auto *t = static_cast<TextItem *>(it);
        auto right = std::make_unique<TextItem>(QString(), t->styleNo);
        makeContinue(*right);
        cutText(*t, *right, p.offset);
        m_data.insert(p.item + 1, std::move(right));
        makeContinue(*item);
        at = m_data.insert(p.item + 1, std::move(item));
    } else if (p.offset == 0) {
        // Before the item. An empty line's empty text gives way to the new
        // item; otherwise the new item takes the line start when the item
        // had it.
        if (it->isText() && len == 0) {
            copyLineFlags(*item, *it);
            m_data.remove(p.item, 1);
        } else if (startsLine(p.item)) {
            copyLineFlags(*item, *it);
            if (!it->isFullWidth())
                makeContinue(*it);
        } else {
            makeContinue(*item);
        }
        at = m_data.insert(p.item, std::move(item));
    } else {
        makeContinue(*item);
        at = m_data.insert(p.item + 1, std::move(item));
    }
    changed();
    setCaret(indexOf({at, 1}));
    tidyItems();
    return true;
}

} // namespace rv
