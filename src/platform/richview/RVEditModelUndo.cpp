// The edit model's undo and redo history, and the style conversion of a
// selection (an edit made for the history's sake as much as any: it is one
// step). See RVEditModel.h for what a step keeps.
#include "platform/richview/RVEditModel.h"

#include "platform/richview/RVMeasureCarry.h"

#include <algorithm>

namespace rv {

namespace {

bool sameText(const QString &a, const QString &b)
{
    // Text the document still shares with the step is not compared character by character.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

void EditModel::Step::setOther(std::vector<KeptItem> items)
{
    other = std::move(items);
    kept = 0;
    for (const KeptItem &k : other)
        kept += k.text.size();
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
    // Every item a step keeps by address is in the document's stretch the
    // step swaps (taken out to `held` just before) or was taken out by the
    // edit (to `held` as the step was made): edits take items out of the
    // document only through m_removed, and the history is dropped whenever
    // the document changes outside the model.
    const auto found = std::find_if(step.held.begin(), step.held.end(),
                                     [&](const std::unique_ptr<Item> &held) { return held.get() == k.object; });
    Q_ASSERT_X(found != step.held.end(), "EditModel::make", "a kept item is missing from its step");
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
    m_last = {};
    // What the items are now is not known: the next edit tidies them all.
    m_tidy = false;
}

void EditModel::trimUndo(std::deque<Step> &dropped)
{
    qsizetype kept = 0;
    for (const Step &s : m_undo)
        kept += s.kept;
    for (const Step &s : m_redo)
        kept += s.kept;
    // The newest step stays whatever it keeps.
    while (m_undo.size() > 1 && (m_undo.size() > size_t(kMaxUndoDepth) || kept > kMaxUndoText)) {
        kept -= m_undo.front().kept;
        dropped.push_back(std::move(m_undo.front()));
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

void EditModel::editWindows(int from, int to, Window &keep, Window &tidy) const
{
    keep = tidy = {};
    const int count = m_data.count();
    if (count == 0 || !m_tidy)
        return;
    const int len = length();
    const int first = posAt(std::clamp(from, 0, len)).item;
    const int last = posAt(std::clamp(to, 0, len)).item;
    // From the paragraph the range starts in to the end of the one after
    // the one it ends in: a line joined at the range's end renumbers the
    // paragraph it came from.
    const int start = m_data.paragraphStart(first);
    const int end = m_data.paragraphEnd(m_data.paragraphEnd(last));
    tidy = {std::max(0, start - 1), std::max(0, count - (end + 1))};
    keep = {std::max(0, start - 2), std::max(0, count - (end + 2))};
}

bool EditModel::runEdit(const Window &tidy, const std::function<bool()> &edit)
{
    m_recording = true;
    m_tidyWindow = tidy;
    bool done = false;
    try {
        done = edit();
    } catch (...) {
        m_recording = false;
        m_tidyWindow = {};
        m_removed.clear();
        clearUndo(); // the document may be half edited: no step can go back over it
        m_stamp = m_data.changeStamp();
        throw;
    }
    m_recording = false;
    m_tidyWindow = {};
    return done;
}

EditModel::Window EditModel::typingWindow(int into) const
{
    // Typing changes the one text item; its tidying looks at its neighbours.
    return {std::max(0, into - 1), std::max(0, m_data.count() - (into + 2))};
}

bool EditModel::recordedTyping(int into, const std::function<bool()> &edit)
{
    const Item *typedInto = m_data.item(into);
    const int countBefore = m_data.count();
    LastEdit last;
    last.kind = LastEdit::Kind::Typing;
    last.item = into;
    last.text = typedInto->text;
    last.caret = m_caret;
    last.anchor = m_anchor;
    last.runCaret = m_undo.back().caretAfter;
    last.runAnchor = m_undo.back().anchorAfter;
    m_last = {};
    const bool done = runEdit(typingWindow(into), edit);
    // The typing changed the one item it went into, or the history no
    // longer fits the document and is dropped.
    if (m_data.count() != countBefore || m_data.item(into) != typedInto || !m_removed.empty()) {
        clearUndo();
    } else {
        m_undo.back().caretAfter = m_caret;
        m_undo.back().anchorAfter = m_anchor;
        m_last = std::move(last);
    }
    m_removed.clear();
    m_stamp = m_data.changeStamp();
    return done;
}

bool EditModel::recorded(bool typing, int from, int to, const std::function<bool()> &edit)
{
    if (m_recording)
        return edit();
    historyLost();
    const int goesOnIn = typingItem(typing);
    if (goesOnIn >= 0)
        return recordedTyping(goesOnIn, edit);
    m_last = {};
    // What stands in the keep window before the edit; the items outside it
    // stay as they are.
    Window keepWindow, tidyWindow;
    editWindows(from, to, keepWindow, tidyWindow);
    const int from0 = keepWindow.from, oldEnd = m_data.count() - keepWindow.tail;
    std::vector<KeptItem> before;
    before.reserve(size_t(std::max(0, oldEnd - from0)));
    for (int i = from0; i < oldEnd; ++i)
        before.push_back(keep(*m_data.item(i)));
    const int caret = m_caret, anchor = m_anchor;
    const bool tidyBefore = m_tidy;
    const bool done = runEdit(tidyWindow, edit);
    m_stamp = m_data.changeStamp();
    // The stretch between the first and the last item that differ.
    const int oldCount = oldEnd - from0, newCount = m_data.count() - keepWindow.tail - from0;
    int first = 0;
    while (first < oldCount && first < newCount && same(before[size_t(first)], *m_data.item(from0 + first)))
        ++first;
    int tail = 0;
    while (tail < oldCount - first && tail < newCount - first &&
           same(before[size_t(oldCount - 1 - tail)], *m_data.item(from0 + newCount - 1 - tail)))
        ++tail;
    if (first + tail == oldCount && first + tail == newCount) {
        m_removed.clear();
        return done;
    }
    Step step;
    step.first = from0 + first;
    step.count = newCount - first - tail;
    step.setOther(std::vector<KeptItem>(std::make_move_iterator(before.begin() + first),
                                        std::make_move_iterator(before.begin() + (oldCount - tail))));
    step.held = std::move(m_removed);
    m_removed.clear();
    step.caretBefore = caret;
    step.anchorBefore = anchor;
    step.caretAfter = m_caret;
    step.anchorAfter = m_anchor;
    step.typing = typing;
    step.tidyBefore = tidyBefore;
    step.tidyAfter = m_tidy;
    // The redo steps go; a step taken back brings them back.
    m_last.kind = LastEdit::Kind::Step;
    m_last.redo = std::move(m_redo);
    m_redo.clear();
    m_undo.push_back(std::move(step));
    trimUndo(m_last.pushedOut);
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
    // Out and in at once: a step over many paragraphs moves the items after
    // it once, not once per item.
    std::vector<std::unique_ptr<Item>> gone; // texts taken out
    for (std::unique_ptr<Item> &out : m_data.take(step.first, step.count)) {
        if (!out->isText())
            step.held.push_back(std::move(out));
        else
            gone.push_back(std::move(out));
    }
    std::vector<std::unique_ptr<Item>> in;
    std::vector<std::pair<Item *, const KeptItem *>> fields;
    std::vector<TextItem *> made;
    for (const KeptItem &k : step.other) {
        std::unique_ptr<Item> item = make(k, step);
        if (!item)
            continue;
        fields.emplace_back(item.get(), &k);
        if (!k.object)
            made.push_back(static_cast<TextItem *>(item.get()));
        in.push_back(std::move(item));
    }
    m_data.insert(step.first, std::move(in));
    for (const auto &[item, kept] : fields)
        setKeptFields(*item, *kept);
    carryMeasures(made, gone);
    if (next && nextFlags)
        setKeptFields(*next, *nextFlags);
    step.count = int(fields.size());
    step.setOther(std::move(now));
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
    // What the move changes, for takeBackLastEdit.
    LastEdit last;
    last.kind = undoing ? LastEdit::Kind::Undo : LastEdit::Kind::Redo;
    last.caret = m_caret;
    last.anchor = m_anchor;
    last.typing = step.typing;
    last.tidy = m_tidy;
    swapSides(step);
    m_last = std::move(last);
    m_tidy = undoing ? step.tidyBefore : step.tidyAfter;
    m_caret = std::clamp(undoing ? step.caretBefore : step.caretAfter, 0, length());
    m_anchor = std::clamp(undoing ? step.anchorBefore : step.anchorAfter, 0, length());
    // What is typed after an undo starts a step of its own.
    if (undoing)
        step.typing = false;
    to.push_back(std::move(step));
    return true;
}

bool EditModel::takeBackMove()
{
    const bool undoing = m_last.kind == LastEdit::Kind::Undo;
    std::deque<Step> &to = undoing ? m_redo : m_undo;
    std::deque<Step> &from = undoing ? m_undo : m_redo;
    if (to.empty())
        return false;
    Step step = std::move(to.back());
    to.pop_back();
    swapSides(step);
    step.typing = m_last.typing;
    m_tidy = m_last.tidy;
    m_caret = std::clamp(m_last.caret, 0, length());
    m_anchor = std::clamp(m_last.anchor, 0, length());
    from.push_back(std::move(step));
    m_last = {};
    return true;
}

bool EditModel::takeBackLastEdit()
{
    if (historyLost() || m_last.kind == LastEdit::Kind::None)
        return false;
    if (m_last.kind == LastEdit::Kind::Undo || m_last.kind == LastEdit::Kind::Redo)
        return takeBackMove();
    if (m_undo.empty())
        return false;
    if (m_last.kind == LastEdit::Kind::Step) {
        Step step = std::move(m_undo.back());
        m_undo.pop_back();
        swapSides(step);
        m_tidy = step.tidyBefore;
        m_caret = std::clamp(step.caretBefore, 0, length());
        m_anchor = std::clamp(step.anchorBefore, 0, length());
        m_redo = std::move(m_last.redo);
        // The oldest steps come back, under those still there.
        for (auto it = m_last.pushedOut.rbegin(); it != m_last.pushedOut.rend(); ++it)
            m_undo.push_front(std::move(*it));
    } else {
        auto *typed = dynamic_cast<TextItem *>(m_data.item(m_last.item));
        if (!typed)
            return false;
        typed->setText(m_last.text);
        changed();
        m_stamp = m_data.changeStamp();
        m_undo.back().caretAfter = m_last.runCaret;
        m_undo.back().anchorAfter = m_last.runAnchor;
        m_caret = std::clamp(m_last.caret, 0, length());
        m_anchor = std::clamp(m_last.anchor, 0, length());
    }
    m_last = {};
    return true;
}

// ---- style conversion ----

void EditModel::splitAt(int index)
{
    const EditPos p = posAt(index);
    auto *t = dynamic_cast<TextItem *>(m_data.item(p.item));
    if (!t || p.offset <= 0 || p.offset >= int(t->text.size()))
        return;
    auto right = std::make_unique<TextItem>(QString(), t->styleNo);
    right->tag = t->tag;
    right->hint = t->hint;
    right->unicode = t->unicode;
    right->sameAsPrev = true;
    right->paraNo = t->paraNo;
    cutText(*t, *right, p.offset);
    m_data.insert(p.item + 1, std::move(right));
    changed();
}

bool EditModel::convertSelectionStyles(const std::function<int(int)> &convert)
{
    return hasSelection() && convert &&
           recorded(false, selectionStart(), selectionEnd(), [&] { return doConvertStyles(convert); });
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
