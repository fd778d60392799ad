#include "equation/KXEqEditModel.h"

#include "equation/KXEqBar.h"
#include "equation/KXEqBigOp.h"
#include "equation/KXEqFence.h"
#include "equation/KXEqDivide.h"
#include "equation/KXEqSqrt.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqScripts.h"
#include "equation/KXEqText.h"
#include "equation/KXEqUtils.h"

#include <algorithm>

using K = TKXEqCaretKind;

namespace {

// The division sign's operator (the palette's "Divided by").
constexpr int kDivideOperator = 13;

constexpr int kBoxMargin = 15;

// Named-symbol codes of the Ctrl shortcuts.
constexpr int kAlpha = 1, kBeta = 2, kGamma = 3, kTheta = 8, kPi = 16, kCap = 29, kCup = 30, kOr = 32, kInfinity = 39;
// The space operator that separates a whole number from its fraction.
constexpr int kSpaceOp = 1;

int rowEnd(TKXEqRow *row)
{
    return row->GetCount() == 0 ? 0 : row->GetCaretLength();
}

// The stamp a record keeps of `child`: a child not laid out may still
// change below without renewing its own, so it is recorded as matching
// nothing.
quint64 stampOf(const TKXEqNode *child)
{
    return child->HasMetrics() ? child->EditStamp() : 0;
}

bool unchanged(const TKXEqNode *live, const TKXEqNode *kept, quint64 stamp)
{
    return live == kept && stamp != 0 && live->EditStamp() == stamp;
}

// Copies of a top row are kept in blocks of about this many children.
constexpr size_t kBlockSize = 64;

// The first of the records from `from` on that was taken of a child holding
// no metrics (the count when there is none). A change inside such a child
// renews no stamp above it, so the document's change log does not vouch for
// it: from there on the records are compared one by one.
template <typename Records>
int firstUnstamped(const Records &records, int from)
{
    for (int i = from; i < int(records.size()); ++i) {
        if (records[size_t(i)].stamp == 0)
            return i;
    }
    return std::max(from, int(records.size()));
}

template <typename Block>
int firstUnstamped(const std::vector<std::shared_ptr<const Block>> &blocks, int from)
{
    int at = 0;
    for (const auto &block : blocks) {
        const int size = int(block->size());
        if (at + size > from) {
            const int found = firstUnstamped(*block, std::max(0, from - at));
            if (found < size)
                return at + found;
        }
        at += size;
    }
    return std::max(from, at);
}

} // namespace

TKXEqEditModel::TKXEqEditModel() : m_doc(std::make_unique<TKXEqDocument>())
{
    m_doc->Editable = true;
    m_caretRow = m_doc.get();
}

TKXEqEditModel::~TKXEqEditModel() = default;

void TKXEqEditModel::changed()
{
    if (m_holdChanges) {
        m_changesHeld = true;
        return;
    }
    if (OnChanged)
        OnChanged();
}

void TKXEqEditModel::caretMoved()
{
    if (OnCaretMoved)
        OnCaretMoved();
}

void TKXEqEditModel::caretToStart()
{
    m_caretRow = m_doc.get();
    m_pos = m_anchor = 0;
}

void TKXEqEditModel::SetText(const QString &text, int maxLength)
{
    // No text longer than the editor holds is read: it could not have been
    // typed, and reading it would cost time and memory in proportion.
    if (text.size() > maxLength)
        throw EKXEqError(QStringLiteral("Equation text is longer than %1 characters").arg(maxLength));
    const bool hadUndo = !m_undo.empty();
    m_undo.clear();
    m_kept.clear();
    m_keptDocStamp = 0;
    m_keptClock = 0;
    try {
        m_doc->SetText(text);
    } catch (...) {
        // The reading may have freed the row that held the caret.
        caretToStart();
        if (hadUndo && OnUndoChanged)
            OnUndoChanged();
        throw;
    }
    caretToStart();
    settle();
    if (hadUndo && OnUndoChanged)
        OnUndoChanged();
    caretMoved();
}

void TKXEqEditModel::Clear()
{
    caretToStart();
    m_doc->Clear();
    m_undo.clear();
    m_kept.clear();
    m_keptDocStamp = 0;
    m_keptClock = 0;
    settle();
    if (OnUndoChanged)
        OnUndoChanged();
    changed();
}

void TKXEqEditModel::SetCaret(TKXEqRow *row, int pos, int anchor)
{
    if (!row || row->GetDocument() != m_doc.get())
        row = m_doc.get();
    const int end = rowEnd(row);
    if (row != m_caretRow)
        EndTypingRun();
    m_caretRow = row;
    m_pos = std::clamp(pos, 0, end);
    m_anchor = anchor < 0 ? m_pos : std::clamp(anchor, 0, end);
    caretMoved();
}

void TKXEqEditModel::settle()
{
    // A nested row that is not empty dissolves into its row at the next
    // measure: follow it out before that happens.
    while (m_caretRow->GetCount() > 0) {
        auto *parent = dynamic_cast<TKXEqRow *>(m_caretRow->Parent());
        if (!parent)
            break;
        const int start = KXEqEdit::ChildCaretPos(parent, parent->IndexOf(m_caretRow));
        m_pos += start;
        m_anchor += start;
        m_caretRow = parent;
    }
    // Caret and hit positions are read from the places of the layout
    // pass, which reading them never runs.
    m_doc->UpdateLayout();
    const int end = rowEnd(m_caretRow);
    m_pos = std::clamp(m_pos, 0, end);
    m_anchor = std::clamp(m_anchor, 0, end);
}

QRect TKXEqEditModel::CaretRect()
{
    settle();
    QRect r = KXEqEdit::GetCaretRect(m_caretRow, m_pos);
    if (HasSelection())
        r |= KXEqEdit::GetCaretRect(m_caretRow, m_anchor);
    return r;
}

QRect TKXEqEditModel::SelectionRect()
{
    if (!HasSelection())
        return {};
    settle();
    return KXEqEdit::GetSelectionRect(m_caretRow, m_pos, m_anchor);
}

// ---- keys ----------------------------------------------------------------------

bool TKXEqEditModel::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        pushUndo(false);
        DeleteKey(key == Qt::Key_Backspace);
        return true;
    case Qt::Key_Tab:
        MoveCaret(shift ? K::PreviousField : K::NextField);
        return true;
    case Qt::Key_Backtab:
        MoveCaret(K::PreviousField);
        return true;
    case Qt::Key_End: MoveCaret(K::End, shift); return true;
    case Qt::Key_Home: MoveCaret(K::Home, shift); return true;
    case Qt::Key_Left: MoveCaret(K::Left, shift); return true;
    case Qt::Key_Right: MoveCaret(K::Right, shift); return true;
    case Qt::Key_Up:
        if (shift)
            InsertSuperscript();
        else
            MoveCaret(K::Up);
        return true;
    case Qt::Key_Down:
        if (shift)
            InsertSubscript();
        else
            MoveCaret(K::Down);
        return true;
    default:
        break;
    }
    return ctrl && ctrlKey(key);
}

bool TKXEqEditModel::ctrlKey(int key)
{
    switch (key) {
    case Qt::Key_A: InsertSymbol(kAlpha); return true;
    case Qt::Key_B: InsertSymbol(kBeta); return true;
    case Qt::Key_G: InsertSymbol(kGamma); return true;
    case Qt::Key_I: InsertSymbol(kInfinity); return true;
    case Qt::Key_N: InsertSymbol(kCap); return true;
    case Qt::Key_O: InsertSymbol(kTheta); return true;
    case Qt::Key_P: InsertSymbol(kPi); return true;
    case Qt::Key_U: InsertSymbol(kCup); return true;
    case Qt::Key_6:
    case Qt::Key_AsciiCircum: InsertSymbol(kOr); return true;
    case Qt::Key_4:
    case Qt::Key_Dollar: KeyPress(KXCurrencyChar(m_doc->CurrencyType)); return true;
    case Qt::Key_Z: Undo(); return true;
    case Qt::Key_M:
    case Qt::Key_R:
    case Qt::Key_Control: return true;
    default: return false;
    }
}

bool TKXEqEditModel::withinLimit(const std::function<bool()> &edit)
{
    // One input adds at most a template or a symbol's entity, far less than
    // this margin: only an input this near the limit pays for a copy of the
    // content to come back to.
    constexpr int kMargin = 1024;
    m_full = false;
    const qsizetype before = TextLength();
    if (before + kMargin <= kMaxTextLength)
        return edit();
    Snapshot saved = snapshot(false, true);
    const size_t undoDepth = m_undo.size();
    // The listeners hear of the input only once it is kept: in between the
    // document may hold more than the editor keeps, and a listener that read
    // it then (an answer field storing its typing) would keep that.
    bool taken = false;
    bool held = false;
    try {
        m_holdChanges = true;
        m_changesHeld = false;
        taken = edit();
        m_holdChanges = false;
        held = m_changesHeld;
    } catch (...) {
        m_holdChanges = false;
        while (m_undo.size() > undoDepth)
            m_undo.pop_back();
        restore(std::move(saved));
        caretMoved();
        throw;
    }
    const qsizetype after = TextLength();
    // A text read longer than the limit may still shrink.
    if (after <= kMaxTextLength || after < before) {
        if (held)
            changed();
        return taken;
    }
    m_full = true;
    // The refused input leaves no undo step behind, and the listeners, who
    // never heard of it, nothing to hear.
    while (m_undo.size() > undoDepth)
        m_undo.pop_back();
    restore(std::move(saved));
    caretMoved();
    return false;
}

bool TKXEqEditModel::KeyPress(QChar c)
{
    return withinLimit([this, c] { return keyPress(c); });
}

bool TKXEqEditModel::keyPress(QChar c)
{
    if (c == u'^') {
        InsertSuperscript();
        return true;
    }
    if (c == u'_') {
        InsertSubscript();
        return true;
    }
    if (c < u' ')
        return false;
    // The keyboard's times and division signs (on many European layouts)
    // are the equation's own: a product and a division.
    if (c == QChar(0x00D7))
        return keyPress(u'*');
    if (c == QChar(0x00F7)) {
        InsertOperator(kDivideOperator);
        return true;
    }
    if (c > u'~' && c != QChar(0x20AC) && c != QChar(0x00A3) && c != QChar(0x00A5))
        return false;
    if (IsEqTextChar(c))
        SaveTypingUndo();
    else
        pushUndo(false);
    if (HasSelection())
        DeleteKey(false);
    TKXEqCharEvent event;
    event.ch = c;
    event.pos = m_pos;
    KXEqEdit::TypeChar(m_caretRow, event);
    if (!event.row)
        return false;
    m_caretRow = event.row;
    m_pos = m_anchor = event.pos;
    settle();
    changed();
    caretMoved();
    return true;
}

void TKXEqEditModel::TypeText(const QString &text)
{
    // A run that fills the editor stops there, as a paste into a full field
    // does: the rest is not tried character by character.
    for (QChar c : text) {
        KeyPress(c);
        if (m_full)
            break;
    }
}

void TKXEqEditModel::MoveCaret(TKXEqCaretKind kind, bool extending)
{
    settle();
    TKXEqCaretEvent event;
    event.kind = kind;
    event.row = m_caretRow;
    event.anchor = m_anchor;
    event.pos = m_pos;
    event.extending = extending && kind != K::NextField && kind != K::PreviousField;
    KXEqEdit::HandleCaretEvent(event);
    if (!event.row)
        return;
    if (event.row != m_caretRow)
        EndTypingRun();
    m_caretRow = event.row;
    const int end = rowEnd(m_caretRow);
    m_pos = std::clamp(event.pos, 0, end);
    m_anchor = std::clamp(event.extending ? event.anchor : event.pos, 0, end);
    caretMoved();
}

void TKXEqEditModel::DeleteKey(bool backspace)
{
    settle();
    if (m_pos < 0)
        return;
    const bool hadSelection = HasSelection();
    if (backspace && !hadSelection)
        m_anchor = --m_pos;
    TKXEqCaretEvent event;
    event.kind = K::Delete;
    event.row = m_caretRow;
    event.pos = m_pos;
    event.anchor = m_anchor;
    KXEqEdit::HandleCaretEvent(event);
    if (event.row)
        m_caretRow = event.row;
    if (event.extending) {
        m_anchor = std::max(0, event.anchor);
        m_pos = std::max(0, event.pos);
    } else {
        m_pos = m_anchor = std::max(0, hadSelection ? event.anchor : event.pos);
    }
    settle();
    changed();
    caretMoved();
}

void TKXEqEditModel::ClickAt(int x, int y)
{
    settle();
    TKXEqNode *hit = m_doc->NodeAt(x, y);
    auto *row = hit && hit->IsRow() ? static_cast<TKXEqRow *>(hit) : m_doc.get();
    SetCaret(row, KXEqEdit::CaretPosAt(row, x, y));
}

void TKXEqEditModel::DragTo(int x, int y)
{
    settle();
    TKXEqNode *hit = m_doc->NodeAt(x, y);
    auto *row = hit && hit->IsRow() ? static_cast<TKXEqRow *>(hit) : m_doc.get();
    if (row != m_caretRow)
        return;
    m_pos = std::clamp(KXEqEdit::CaretPosAt(row, x, y), 0, rowEnd(row));
    caretMoved();
}

// ---- commands --------------------------------------------------------------------

void TKXEqEditModel::InsertNodes(const TKXEqNodeList &nodes, int focus)
{
    withinLimit([&] {
        insertNodes(nodes, focus);
        return true;
    });
}

void TKXEqEditModel::insertNodes(const TKXEqNodeList &nodes, int focus)
{
    TKXEqNode *target = nodes.value(focus);
    if (!target) {
        qDeleteAll(nodes);
        return;
    }
    settle();
    pushUndo(false);
    if (KXEqEdit::IsBoxRow(m_caretRow)) {
        if (auto *outer = dynamic_cast<TKXEqRow *>(m_caretRow->Parent())) {
            TKXEqRow *box = m_caretRow;
            m_pos = m_anchor = KXEqEdit::ChildCaretPos(outer, outer->IndexOf(box));
            m_caretRow = outer;
            if (!KXEqEdit::IsBoxRow(nodes.first()))
                delete outer->Remove(box);
        }
    }
    TKXEqNode *result = nullptr;
    if (HasSelection())
        result = KXEqEdit::InsertReplacing(m_caretRow, nodes, focus, m_pos, m_anchor);
    else {
        m_caretRow->InsertSiblings(nodes, m_pos);
        result = target;
    }
    TKXEqRow *row = nullptr;
    int pos = 0;
    if (result && result->GetCaretHome(row, pos) && row) {
        m_caretRow = row;
        m_pos = m_anchor = pos;
    } else {
        m_anchor = m_pos;
    }
    settle();
    changed();
    caretMoved();
}

bool TKXEqEditModel::scriptAllowed(TKXEqScriptKind kind) const
{
    if (m_doc->Authoring)
        return true;
    const TKXEqList *parent = m_caretRow->Parent();
    return !(m_caretRow->GetCount() == 0 && parent && parent->ScriptKind() == kind);
}

void TKXEqEditModel::InsertSqrt() { InsertNodes({new TKXEqSqrt(false)}, 0); }
void TKXEqEditModel::InsertNthRoot() { InsertNodes({new TKXEqSqrt(true)}, 0); }
void TKXEqEditModel::InsertFraction() { InsertNodes({new TKXEqDivide}, 0); }

void TKXEqEditModel::InsertMixedNumber()
{
    settle();
    const int start = std::min(m_pos, m_anchor);
    const bool afterText = dynamic_cast<TKXEqText *>(KXEqEdit::NodeBeforeCaret(m_caretRow, start)) != nullptr;
    if (afterText)
        InsertNodes({new TKXEqOp(kSpaceOp), new TKXEqRow(kBoxMargin), new TKXEqDivide}, 1);
    else
        InsertNodes({new TKXEqRow(kBoxMargin), new TKXEqDivide}, 0);
}

void TKXEqEditModel::InsertPair()
{
    TKXEqNode *comma = m_doc->CreateNodeForChar(u',');
    InsertNodes({new TKXEqParen(u'('), new TKXEqRow(kBoxMargin), comma, new TKXEqRow(kBoxMargin), new TKXEqParen(u')')}, 1);
}

void TKXEqEditModel::InsertAbs() { InsertNodes({new TKXEqABS(TKXEqABS::Abs)}, 0); }

void TKXEqEditModel::InsertSuperscript()
{
    settle();
    if (scriptAllowed(TKXEqScriptKind::Superscript))
        InsertNodes({new TKXEqSuperScript}, 0);
}

void TKXEqEditModel::InsertSubscript()
{
    settle();
    if (scriptAllowed(TKXEqScriptKind::Subscript))
        InsertNodes({new TKXEqSubScript}, 0);
}

void TKXEqEditModel::InsertSupSub() { InsertNodes({new TKXEqSupSub}, 0); }
void TKXEqEditModel::InsertSubSub() { InsertNodes({new TKXEqSubScript, new TKXEqRow, new TKXEqSubScript}, 0); }
void TKXEqEditModel::InsertOverbar() { InsertNodes({new TKXEqBAR(TKXEqBAR::OverBar)}, 0); }
void TKXEqEditModel::InsertDoubleOverbar() { InsertNodes({new TKXEqBAR(TKXEqBAR::OvDbBar)}, 0); }
void TKXEqEditModel::InsertHat() { InsertNodes({new TKXEqBAR(TKXEqBAR::Hat)}, 0); }

void TKXEqEditModel::InsertIntegral()
{
    auto *node = new TKXEqIntegral;
    node->AddEmptyArgs(2);
    InsertNodes({node}, 0);
}

void TKXEqEditModel::InsertSum()
{
    auto *node = new TKXEqSum;
    node->AddEmptyArgs(2);
    InsertNodes({node}, 0);
}

void TKXEqEditModel::InsertSymbol(int code) { InsertNodes({new TKXEqSymbolW(code)}, 0); }
void TKXEqEditModel::InsertOperator(int code) { InsertNodes({new TKXEqOp(code)}, 0); }

// ---- undo ----------------------------------------------------------------------

QList<int> TKXEqEditModel::pathOf(TKXEqRow *row) const
{
    QList<int> path;
    for (TKXEqNode *n = row; n && n->Parent(); n = n->Parent())
        path.prepend(n->Parent()->IndexOf(n));
    return path;
}

TKXEqRow *TKXEqEditModel::rowAt(const QList<int> &path) const
{
    TKXEqNode *n = m_doc.get();
    for (int i : path) {
        if (!n->IsList())
            return m_doc.get();
        n = static_cast<TKXEqList *>(n)->GetChild(i);
        if (!n)
            return m_doc.get();
    }
    return n->IsRow() ? static_cast<TKXEqRow *>(n) : m_doc.get();
}

TKXEqRow *TKXEqEditModel::editReach() const
{
    // A step at the caret changes the caret row and what it holds; a box
    // row it stands in directly takes part (typing into an empty box
    // dissolves it into its row). The composite around them and the row
    // that holds it are kept as a margin, so the record never falls short
    // of what the step and the measuring after it touch.
    TKXEqNode *n = m_caretRow;
    while (n->Parent() && n->Parent()->IsRow())
        n = n->Parent();
    TKXEqList *p = n->Parent();
    while (p && !p->IsRow())
        p = p->Parent();
    while (p && p->Parent() && p->Parent()->IsRow())
        p = p->Parent();
    if (!p || p == m_doc.get())
        return nullptr;
    return static_cast<TKXEqRow *>(p);
}

void TKXEqEditModel::keepTopRow()
{
    const quint64 docStamp = stampOf(m_doc.get());
    if (docStamp != 0 && docStamp == m_keptDocStamp)
        return;
    m_keptDocStamp = docStamp;
    const TKXEqNodeList &live = m_doc->GetChildren();
    const int n = int(live.size());
    int keptCount = 0;
    for (const auto &block : m_kept)
        keptCount += int(block->size());
    // The children unchanged at either end since the last copy. Those
    // before the first change the document noted since are known to be.
    const int known = m_keptClock == 0 ? 0
                                       : std::min({m_doc->FirstChangeSince(m_keptClock), m_keptFirstUnstamped, n,
                                                   keptCount});
    int prefix = 0;
    for (size_t b = 0; b < m_kept.size() && prefix < n; ++b) {
        const KeptBlock &block = *m_kept[b];
        size_t k = std::min(block.size(), size_t(std::max(0, known - prefix)));
        prefix += int(k);
        while (k < block.size() && prefix < n && unchanged(live[prefix], block[k].live, block[k].stamp)) {
            ++k;
            ++prefix;
        }
        if (k < block.size())
            break;
    }
    if (prefix == n && keptCount == n) {
        if (m_keptClock == 0)
            m_keptFirstUnstamped = firstUnstamped(m_kept, 0);
        m_keptClock = TKXEqList::ChangeClock();
        return;
    }
    const int most = std::min(n, keptCount) - prefix;
    int suffix = 0;
    for (size_t b = m_kept.size(); b-- > 0 && suffix < most;) {
        const KeptBlock &block = *m_kept[b];
        size_t k = block.size();
        while (k > 0 && suffix < most && unchanged(live[n - 1 - suffix], block[k - 1].live, block[k - 1].stamp)) {
            --k;
            ++suffix;
        }
        if (k > 0)
            break;
    }
    // Blocks wholly inside either end are shared as they are; the children
    // between are copied, with what is left of the blocks they cut.
    KeptChildren out;
    size_t first = 0;
    int at = 0;
    while (first < m_kept.size() && at + int(m_kept[first]->size()) <= prefix) {
        out.push_back(m_kept[first]);
        at += int(m_kept[first]->size());
        ++first;
    }
    size_t last = m_kept.size();
    int fromEnd = 0;
    while (last > first && fromEnd + int(m_kept[last - 1]->size()) <= suffix) {
        --last;
        fromEnd += int(m_kept[last]->size());
    }
    KeptBlock middle;
    int index = at;
    for (size_t b = first; b < last; ++b) {
        for (const KeptChild &c : *m_kept[b]) {
            if (index < prefix)
                middle.push_back(c);
            ++index;
        }
    }
    for (int i = prefix; i < n - suffix; ++i)
        middle.push_back({live[i], stampOf(live[i]), std::shared_ptr<const TKXEqNode>(live[i]->Clone())});
    index = at;
    for (size_t b = first; b < last; ++b) {
        for (const KeptChild &c : *m_kept[b]) {
            if (index >= keptCount - suffix)
                middle.push_back(c);
            ++index;
        }
    }
    for (size_t i = 0; i < middle.size(); i += kBlockSize) {
        const size_t end = std::min(middle.size(), i + kBlockSize);
        out.push_back(std::make_shared<const KeptBlock>(middle.begin() + i, middle.begin() + end));
    }
    out.insert(out.end(), m_kept.begin() + last, m_kept.end());
    m_kept = std::move(out);
    if (m_keptClock == 0 || m_keptFirstUnstamped >= prefix)
        m_keptFirstUnstamped = firstUnstamped(m_kept, m_keptClock == 0 ? 0 : prefix);
    m_keptClock = TKXEqList::ChangeClock();
}

void TKXEqEditModel::restoreTopRow(const KeptChildren &top)
{
    keepTopRow();
    std::vector<const KeptChild *> was;
    std::vector<const KeptChild *> now;
    for (const auto &block : top)
        for (const KeptChild &c : *block)
            was.push_back(&c);
    for (const auto &block : m_kept)
        for (const KeptChild &c : *block)
            now.push_back(&c);
    // The children the record shares with the row as it is stay in place.
    const size_t most = std::min(was.size(), now.size());
    size_t prefix = 0;
    while (prefix < most && was[prefix]->copy == now[prefix]->copy)
        ++prefix;
    size_t suffix = 0;
    while (suffix < most - prefix && was[was.size() - 1 - suffix]->copy == now[now.size() - 1 - suffix]->copy)
        ++suffix;
    for (size_t i = prefix; i < now.size() - suffix; ++i)
        delete m_doc->RemoveAt(int(prefix));
    for (size_t i = prefix; i < was.size() - suffix; ++i)
        m_doc->Insert(was[i]->copy->Clone(), int(i));
    // The next copy finds the children put back as changed and copies them
    // again; everything else is shared with the record.
    m_kept = top;
    m_keptDocStamp = 0;
    m_keptClock = 0;
}

qsizetype TKXEqEditModel::TextLength() const
{
    const TKXEqNodeList &live = m_doc->GetChildren();
    const int n = int(live.size());
    const quint64 settings = m_doc->TokenizerStamp();
    const quint64 docStamp = stampOf(m_doc.get());
    if (docStamp != 0 && docStamp == m_segmentsDocStamp && settings == m_textSettings
        && m_doc->Authoring == m_textAuthoring)
        return m_textLength;
    m_segmentsDocStamp = docStamp;
    if (settings != m_textSettings || m_doc->Authoring != m_textAuthoring) {
        m_segments.clear();
        m_segmentsClock = 0;
        m_textLength = 0;
        m_text.clear();
        m_textSettings = settings;
        m_textAuthoring = m_doc->Authoring;
    }
    const int kept = int(m_segments.size());
    const int most = std::min(n, kept);
    // The children before the first change the document noted since the
    // last writing are known to be unchanged.
    int prefix = m_segmentsClock == 0
                     ? 0
                     : std::min({m_doc->FirstChangeSince(m_segmentsClock), m_segmentsFirstUnstamped, most});
    while (prefix < most && unchanged(live[prefix], m_segments[prefix].live, m_segments[prefix].stamp))
        ++prefix;
    if (prefix == n && kept == n) {
        if (m_segmentsClock == 0)
            m_segmentsFirstUnstamped = firstUnstamped(m_segments, 0);
        m_segmentsClock = TKXEqList::ChangeClock();
        return m_textLength;
    }
    int suffix = 0;
    while (suffix < most - prefix
           && unchanged(live[n - 1 - suffix], m_segments[kept - 1 - suffix].live, m_segments[kept - 1 - suffix].stamp))
        ++suffix;
    // A segment before the changed children reads into them only across blank
    // children: the segments are written again from the one holding the last
    // other child before them.
    int from = prefix;
    if (from > 0) {
        int b = from - 1;
        while (b > 0 && TKXEqRow::IsBlankChild(live[b]))
            --b;
        from = b;
        while (from > 0 && m_segments[from].length < 0)
            --from;
    }
    // ...up to a segment start past them that the last writing had as well:
    // from there on every segment reads the same children as then.
    std::vector<SegmentLength> written;
    qsizetype added = 0;
    QString addedText;
    int i = from;
    while (i < n) {
        if (i >= n - suffix && m_segments[i - n + kept].length >= 0)
            break;
        int next = i + 1;
        const QString segment = m_doc->TextSegment(i, next);
        const int length = int(segment.size());
        written.push_back({live[i], stampOf(live[i]), length});
        added += length;
        addedText += segment;
        for (int k = i + 1; k < next; ++k)
            written.push_back({live[k], stampOf(live[k]), -1});
        i = next;
    }
    const int oldEnd = i - n + kept;
    qsizetype removed = 0;
    for (int k = from; k < oldEnd; ++k)
        removed += std::max(0, m_segments[k].length);
    // Where the rewritten segments start in the text, summed from the
    // nearer end: typing at the end of a long row sums only what follows.
    qsizetype offset = 0;
    if (from <= kept - oldEnd) {
        for (int k = 0; k < from; ++k)
            offset += std::max(0, m_segments[k].length);
    } else {
        offset = m_textLength - removed;
        for (int k = oldEnd; k < kept; ++k)
            offset -= std::max(0, m_segments[k].length);
    }
    m_textLength += added - removed;
    m_text.replace(offset, removed, addedText);
    m_segments.erase(m_segments.begin() + from, m_segments.begin() + oldEnd);
    m_segments.insert(m_segments.begin() + from, written.begin(), written.end());
    if (m_segmentsClock == 0 || m_segmentsFirstUnstamped >= from)
        m_segmentsFirstUnstamped = firstUnstamped(m_segments, m_segmentsClock == 0 ? 0 : from);
    m_segmentsClock = TKXEqList::ChangeClock();
    return m_textLength;
}

QString TKXEqEditModel::GetText() const
{
    TextLength();
    return m_text;
}

TKXEqEditModel::Snapshot TKXEqEditModel::snapshot(bool typing, bool whole)
{
    Snapshot s;
    TKXEqRow *reach = whole ? nullptr : editReach();
    if (reach) {
        s.content = reach->Clone();
        s.path = pathOf(reach);
    } else {
        keepTopRow();
        s.top = m_kept;
    }
    s.pos = m_pos;
    s.anchor = m_anchor;
    s.rowPath = pathOf(m_caretRow);
    s.typing = typing;
    return s;
}

bool TKXEqEditModel::covers(const Snapshot &s) const
{
    if (s.path.isEmpty())
        return true;
    TKXEqRow *reach = editReach();
    if (!reach)
        return false;
    const QList<int> path = pathOf(reach);
    return path.size() >= s.path.size() && std::equal(s.path.begin(), s.path.end(), path.begin());
}

void TKXEqEditModel::pushUndo(bool typing, bool whole)
{
    m_undo.push_back(snapshot(typing, whole));
    // The oldest steps go once the stack is full, so memory stays bounded
    // however long the edit.
    while (m_undo.size() > size_t(kMaxUndoDepth))
        m_undo.pop_front();
    if (OnUndoChanged)
        OnUndoChanged();
}

void TKXEqEditModel::SaveTypingUndo()
{
    // A run goes on in one record while the caret stays inside the part
    // of the equation the record keeps.
    if (!m_undo.empty() && m_undo.back().typing && covers(m_undo.back()))
        return;
    pushUndo(true);
}

void TKXEqEditModel::EndTypingRun()
{
    if (!m_undo.empty())
        m_undo.back().typing = false;
}

void TKXEqEditModel::Undo()
{
    if (m_undo.empty())
        return;
    Snapshot s = std::move(m_undo.back());
    m_undo.pop_back();
    restore(std::move(s));
    if (OnUndoChanged)
        OnUndoChanged();
    changed();
    caretMoved();
}

void TKXEqEditModel::restore(Snapshot &&s)
{
    m_caretRow = m_doc.get();
    if (s.path.isEmpty()) {
        // A whole copy: its children go back into the live document, which
        // keeps the settings and hooks its owner gave it.
        restoreTopRow(s.top);
    } else {
        // The part the step changed goes back in its place; the steps after
        // it were undone first, so the path leads where it led then.
        TKXEqNode *n = m_doc.get();
        for (int i : s.path) {
            n = n && n->IsList() ? static_cast<TKXEqList *>(n)->GetChild(i) : nullptr;
        }
        if (n && n->Parent()) {
            TKXEqList *parent = n->Parent();
            const int index = s.path.last();
            delete parent->RemoveAt(index);
            parent->Insert(s.content.release(), index);
        }
    }
    m_doc->ContentEdited();
    m_caretRow = rowAt(s.rowPath);
    m_pos = s.pos;
    m_anchor = s.anchor;
    settle();
}
