// The edit model's undo and redo history, and the style conversion of a
// selection (an edit made for the history's sake as much as any: it is one
// step). See RVEditModel.h for what a step keeps.
#include "platform/richview/RVEditModel.h"

namespace rv {

namespace {

bool sameText(const QString &a, const QString &b)
{
    // Text the document still shares with the step is not compared character by character.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

qsizetype EditModel::Step::keptText() const
{
    qsizetype n = 0;
    for (const KeptItem &k : other)
        n += k.text.size();
    return n;
}

EditModel::KeptItem EditModel::keep(Item &item)
{
    KeptItem k;
    if (!item.isText())
        k.object = &item;
    k.styleNo = item.styleNo;
    k.paraNo = item.paraNo;
    k.sameAsPrev = item.sameAsPrev;
    k.newLine = item.newLine;
    k.pageBreakBefore = item.pageBreakBefore;
    k.deleteProtect = item.deleteProtect;
    if (auto *control = dynamic_cast<const ControlItem *>(&item))
        k.controlStyle = control->textStyleNo;
    if (item.isText()) {
        k.tag = item.tag;
        k.hint = item.hint;
        k.text = item.text;
        k.checkpoint = item.checkpoint;
        k.unicode = static_cast<const TextItem &>(item).unicode;
    }
    return k;
}

bool EditModel::same(const KeptItem &k, const Item &item)
{
    if (k.paraNo != item.paraNo || k.sameAsPrev != item.sameAsPrev || k.newLine != item.newLine ||
        k.pageBreakBefore != item.pageBreakBefore || k.deleteProtect != item.deleteProtect)
        return false;
    if (k.object) {
        const auto *control = dynamic_cast<const ControlItem *>(&item);
        return k.object == &item && (!control || control->textStyleNo == k.controlStyle);
    }
    return item.isText() && k.styleNo == item.styleNo && k.tag == item.tag && k.hint == item.hint &&
           k.checkpoint == item.checkpoint && sameText(k.text, item.text);
}

void EditModel::setKeptFields(Item &item, const KeptItem &k)
{
    item.paraNo = k.paraNo;
    item.sameAsPrev = k.sameAsPrev;
    item.newLine = k.newLine;
    item.pageBreakBefore = k.pageBreakBefore;
    item.deleteProtect = k.deleteProtect;
    if (auto *control = dynamic_cast<ControlItem *>(&item))
        control->textStyleNo = k.controlStyle;
}

std::unique_ptr<Item> EditModel::make(const KeptItem &k, Step &step) const
{
    if (!k.object) {
        auto text = std::make_unique<TextItem>(k.text, k.styleNo);
        text->tag = k.tag;
        text->hint = k.hint;
        text->checkpoint = k.checkpoint;
        text->unicode = k.unicode;
        return text;
    }
    const auto found = std::find_if(step.held.begin(), step.held.end(),
                                     [&](const std::unique_ptr<Item> &held) { return held.get() == k.object; });
    if (found == step.held.end())
        return nullptr;
    std::unique_ptr<Item> item = std::move(*found);
    step.held.erase(found);
    return item;
}

bool EditModel::canUndo() const { return !m_undo.empty() && m_stamp == m_data.changeStamp(); }

bool EditModel::canRedo() const { return !m_redo.empty() && m_stamp == m_data.changeStamp(); }

bool EditModel::historyLost()
{
    if (m_stamp == m_data.changeStamp())
        return false;
    clearUndo();
    m_stamp = m_data.changeStamp();
    return true;
}

void EditModel::clearUndo()
{
    m_undo.clear();
    m_redo.clear();
}

void EditModel::trimUndo()
{
    qsizetype kept = 0;
    for (const Step &s : m_undo)
        kept += s.keptText();
    for (const Step &s : m_redo)
        kept += s.keptText();
    // The newest step stays whatever it keeps.
    while (m_undo.size() > 1 && (m_undo.size() > size_t(kMaxUndoDepth) || kept > kMaxUndoText)) {
        kept -= m_undo.front().keptText();
        m_undo.pop_front();
    }
}

int EditModel::typingItem(bool typing) const
{
    // Typing goes on in the last step while it goes into a text item that
    // step changed, at the place the typing left the caret, and starts no
    // line (typeText sends text with line breaks as a step of its own): it
    // then changes that item's text and nothing else.
    if (!typing || hasSelection() || !m_redo.empty() || m_undo.empty() || !m_undo.back().typing ||
        m_undo.back().caretAfter != m_caret)
        return -1;
    const Step &run = m_undo.back();
    const EditPos p = caretPos();
    const Item *item = m_data.item(p.item);
    return item && item->isText() && p.item >= run.first && p.item < run.first + run.count ? p.item : -1;
}

bool EditModel::recorded(bool typing, const std::function<bool()> &edit)
{
    if (m_recording)
        return edit();
    historyLost();
    const int goesOnIn = typingItem(typing);
    std::vector<KeptItem> before;
    if (goesOnIn < 0) {
        before.reserve(size_t(m_data.count()));
        for (int i = 0; i < m_data.count(); ++i)
            before.push_back(keep(*m_data.item(i)));
    }
    const Item *typedInto = m_data.item(goesOnIn);
    const int caret = m_caret, anchor = m_anchor, countBefore = m_data.count();
    m_recording = true;
    bool done = false;
    try {
        done = edit();
    } catch (...) {
        m_recording = false;
        m_removed.clear();
        clearUndo(); // the document may be half edited: no step can go back over it
        m_stamp = m_data.changeStamp();
        throw;
    }
    m_recording = false;
    if (goesOnIn >= 0) {
        // The typing changed the one item it went into, or the history no
        // longer fits the document and is dropped.
        if (m_data.count() != countBefore || m_data.item(goesOnIn) != typedInto || !m_removed.empty())
            clearUndo();
        else {
            m_undo.back().caretAfter = m_caret;
            m_undo.back().anchorAfter = m_anchor;
        }
        m_removed.clear();
        m_stamp = m_data.changeStamp();
        return done;
    }
    m_stamp = m_data.changeStamp();
    const int oldCount = int(before.size()), newCount = m_data.count();
    int first = 0;
    while (first < oldCount && first < newCount && same(before[size_t(first)], *m_data.item(first)))
        ++first;
    int tail = 0;
    while (tail < oldCount - first && tail < newCount - first &&
           same(before[size_t(oldCount - 1 - tail)], *m_data.item(newCount - 1 - tail)))
        ++tail;
    if (first + tail == oldCount && first + tail == newCount) {
        m_removed.clear();
        return done;
    }
    Step step;
    step.first = first;
    step.count = newCount - first - tail;
    step.other.assign(std::make_move_iterator(before.begin() + first),
                      std::make_move_iterator(before.begin() + (oldCount - tail)));
    step.held = std::move(m_removed);
    m_removed.clear();
    step.caretBefore = caret;
    step.anchorBefore = anchor;
    step.caretAfter = m_caret;
    step.anchorAfter = m_anchor;
    step.typing = typing;
    m_redo.clear();
    m_undo.push_back(std::move(step));
    trimUndo();
    return true;
}

void EditModel::swapSides(Step &step)
{
    // The items standing there now come out, to the step (an item the other
    // side keeps by address comes back from there); the item after the
    // stretch keeps its line flags, which taking items out before it may
    // change.
    std::vector<KeptItem> now;
    now.reserve(size_t(step.count));
    Item *next = m_data.item(step.first + step.count);
    const std::optional<KeptItem> nextFlags = next ? std::optional<KeptItem>(keep(*next)) : std::nullopt;
    // Kept before any goes: taking out the first item changes the next one's flags.
    for (int k = 0; k < step.count; ++k)
        if (Item *item = m_data.item(step.first + k))
            now.push_back(keep(*item));
    for (int k = 0; k < step.count; ++k)
        if (std::unique_ptr<Item> out = m_data.take(step.first); out && !out->isText())
            step.held.push_back(std::move(out));
    int at = step.first;
    for (const KeptItem &k : step.other) {
        std::unique_ptr<Item> item = make(k, step);
        if (!item)
            continue;
        Item *raw = item.get();
        m_data.insert(at++, std::move(item));
        setKeptFields(*raw, k);
    }
    if (next && nextFlags)
        setKeptFields(*next, *nextFlags);
    step.count = at - step.first;
    step.other = std::move(now);
    changed();
    m_stamp = m_data.changeStamp();
}

bool EditModel::undo() { return moveStep(m_undo, m_redo, true); }

bool EditModel::redo() { return moveStep(m_redo, m_undo, false); }

bool EditModel::moveStep(std::deque<Step> &from, std::deque<Step> &to, bool undoing)
{
    if (historyLost() || from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    swapSides(step);
    m_caret = std::clamp(undoing ? step.caretBefore : step.caretAfter, 0, length());
    m_anchor = std::clamp(undoing ? step.anchorBefore : step.anchorAfter, 0, length());
    // What is typed after an undo starts a step of its own.
    if (undoing)
        step.typing = false;
    to.push_back(std::move(step));
    return true;
}

// ---- style conversion ----

void EditModel::splitAt(int index)
{
    const EditPos p = posAt(index);
    auto *t = dynamic_cast<TextItem *>(m_data.item(p.item));
    if (!t || p.offset <= 0 || p.offset >= int(t->text.size()))
        return;
    auto right = std::make_unique<TextItem>(t->text.mid(p.offset), t->styleNo);
    right->tag = t->tag;
    right->hint = t->hint;
    right->unicode = t->unicode;
    right->sameAsPrev = true;
    right->paraNo = t->paraNo;
    t->setText(t->text.left(p.offset));
    m_data.insert(p.item + 1, std::move(right));
    changed();
}

bool EditModel::convertSelectionStyles(const std::function<int(int)> &convert)
{
    return hasSelection() && convert && recorded(false, [&] { return doConvertStyles(convert); });
}

bool EditModel::doConvertStyles(const std::function<int(int)> &convert)
{
    const int a = selectionStart(), b = selectionEnd();
    splitAt(b);
    splitAt(a);
    const std::vector<int> starts = itemStarts();
    bool any = false;
    for (int i = 0; i < m_data.count(); ++i) {
        const int start = starts[size_t(i)], end = start + itemLength(i);
        if (end <= a || start >= b || (start == end))
            continue;
        Item *item = m_data.item(i);
        if (item->isText()) {
            const int to = convert(item->styleNo);
            if (to >= 0 && to != item->styleNo) {
                item->styleNo = to;
                any = true;
            }
        } else if (auto *control = dynamic_cast<ControlItem *>(item)) {
            const int to = convert(control->textStyleNo);
            if (to >= 0 && to != control->textStyleNo) {
                control->textStyleNo = to;
                any = true;
            }
        }
    }
    if (any)
        changed();
    tidyItems();
    return any;
}

} // namespace rv
