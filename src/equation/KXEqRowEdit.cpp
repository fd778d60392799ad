/*
 * Moves the caret through an equation's nested rows, deletes, inserts and types at it, and maps
 * between caret positions and screen rectangles. A position is an offset in one row, counted by
 * adding up the caret lengths of the children before it; ChildCaretPos and ChildIndexAt translate
 * between such offsets and child indices for the rest of the code. HandleCaretEvent passes an
 * event to the function for its key, which answers by rewriting the event's row, position and
 * anchor. When a key leads out of a row, CaretLeftFrom and CaretRightFrom ask the parent, and the
 * request may climb through several lists until one places the caret. Deleting within a child uses
 * a second event in that child's own offsets.
 */
#include "equation/KXEqRowEdit.h"

#include "equation/KXEqComposite.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqDivide.h"
#include "equation/KXEqSqrt.h"
#include "equation/KXEqGlyphs.h"

#include <algorithm>
#include <climits>

namespace KXEqEdit {

namespace {

using K = TKXEqCaretKind;

int caretLength(TKXEqRow *row)
{
    return row->GetCaretLength();
}

// ChildIndexAt answers -1 for an empty row, so callers test this before using its result as a
// child index.
bool isEmptyRow(TKXEqRow *row)
{
    return row->GetCount() == 0;
}

// Null passes through as null, so a missing parent or sibling can be tested and cast in one step.
TKXEqRow *asRow(TKXEqNode *node)
{
    return node && node->IsRow() ? static_cast<TKXEqRow *>(node) : nullptr;
}

// The end of a row as a caret position: an empty row has only position 0.
int rowEnd(TKXEqRow *row)
{
    return isEmptyRow(row) ? 0 : caretLength(row);
}

// The anchor and the extending flag stay as they were; code that builds a selection sets them
// itself.
void moveTo(TKXEqCaretEvent &event, TKXEqRow *row, int pos)
{
    event.row = row;
    event.pos = pos;
}

void enterAtEnd(TKXEqCaretEvent &event, TKXEqRow *row)
{
    moveTo(event, row, rowEnd(row));
}

void enterAtStart(TKXEqCaretEvent &event, TKXEqRow *row)
{
    moveTo(event, row, 0);
}

// The event becomes a selection of `child` whole in its parent row.
void selectWhole(TKXEqRow *row, int index, bool leftward, TKXEqCaretEvent &event)
{
    // The moving end goes to the side the caret travels towards. For a child covering positions 3
    // to 4, leftward gives pos 3 and anchor 4, rightward gives pos 4 and anchor 3.
    const int start = ChildCaretPos(row, index);
    const int next = ChildCaretPos(row, index + 1);
    event.row = row;
    event.pos = leftward ? start : next;
    event.anchor = leftward ? next : start;
}

// In a row without a parent the event stays unchanged, so the caret rests at the outermost row's
// edge.
void parentLeft(TKXEqRow *row, TKXEqCaretEvent &event)
{
    if (TKXEqList *parent = row->Parent())
        CaretLeftFrom(parent, row, event);
}

void parentRight(TKXEqRow *row, TKXEqCaretEvent &event)
{
    if (TKXEqList *parent = row->Parent())
        CaretRightFrom(parent, row, event);
}

// ---- the row's answers when a child hands the caret on -------------------

void rowLeftFrom(TKXEqRow *row, TKXEqNode *child, TKXEqCaretEvent &event)
{
    const int i = row->IndexOf(child);
    if (i < 0)
        return;
    // An extending caret coming out of a child takes the whole child into the selection, since a
    // selection has both ends in one row.
    if (event.extending) {
        selectWhole(row, i, true, event);
        return;
    }
    if (i > 0) {
        if (TKXEqRow *before = asRow(row->GetChild(i - 1)))
            enterAtStart(event, before);
        else
            moveTo(event, row, ChildCaretPos(row, i));
    } else {
        moveTo(event, row, 0);
    }
}

void rowRightFrom(TKXEqRow *row, TKXEqNode *child, TKXEqCaretEvent &event)
{
    const int i = row->IndexOf(child);
    if (i < 0)
        return;
    if (event.extending) {
        selectWhole(row, i, false, event);
        return;
    }
    const int j = i + 1;
    // There is no next child to enter, so the caret comes to rest at the row's end.
    if (j == row->GetCount()) {
        moveTo(event, row, caretLength(row));
        return;
    }
    // A nested row is entered directly. Another kind of list is entered straight away only when
    // the child being left is itself a row; otherwise the caret first stops between the two
    // children.
    TKXEqNode *next = row->GetChild(j);
    if (TKXEqRow *r = asRow(next))
        enterAtStart(event, r);
    else if (child->IsRow() && next->IsList() && next->GetFirstRow())
        enterAtStart(event, next->GetFirstRow());
    else
        moveTo(event, row, ChildCaretPos(row, j));
}

// ---- the list's (and composite's) answers ----------------------------------

void listLeftFrom(TKXEqList *list, TKXEqNode *child, TKXEqCaretEvent &event)
{
    // A null child stands for coming from beyond the last child, so the search starts with the
    // last one.
    const int i = child ? list->IndexOf(child) : list->GetCount();
    // Nothing lies further left in this list, so its own parent is asked, with the list now as the
    // child being left.
    if (i - 1 < 0) {
        if (TKXEqList *parent = list->Parent())
            CaretLeftFrom(parent, list, event);
        return;
    }
    if (TKXEqRow *last = list->GetChild(i - 1)->GetLastRow())
        enterAtEnd(event, last);
}

void listRightFrom(TKXEqList *list, TKXEqNode *child, TKXEqCaretEvent &event)
{
    // A null child counts as index -1, which makes child 0 the next one to enter.
    const int i = child ? list->IndexOf(child) : -1;
    if (i + 1 >= list->GetCount()) {
        if (TKXEqList *parent = list->Parent())
            CaretRightFrom(parent, list, event);
        return;
    }
    if (TKXEqRow *first = list->GetChild(i + 1)->GetFirstRow())
        enterAtStart(event, first);
}

// Shift at a composite's edge selects the composite whole in its row.
bool compositeExtends(TKXEqList *list, bool leftward, TKXEqCaretEvent &event)
{
    // While extending, the answer is true even if the list's parent is no row. The event is then
    // left unchanged, and the caller still stops instead of moving into a neighbouring field.
    if (!event.extending)
        return false;
    if (TKXEqRow *parent = asRow(list->Parent()))
        selectWhole(parent, parent->IndexOf(list), leftward, event);
    return true;
}

// ---- moving ------------------------------------------------------------------

void caretLeft(TKXEqRow *row, TKXEqCaretEvent &event)
{
    const int p = event.pos;
    // An extending caret steps over positions without entering children, which keeps the selection
    // within this row.
    if (event.extending && p > 0) {
        event.pos = p - 1;
        return;
    }
    if (p <= 0 || isEmptyRow(row)) {
        parentLeft(row, event);
        return;
    }
    // At the row's end ChildIndexAt answers the last child that holds a position, which is then
    // the child to the left. At a child's start it answers the child to the right, so the left one
    // is d - 1; p is above 0 here, so d is at least 1.
    const int d = ChildIndexAt(row, p);
    const bool atEnd = p >= caretLength(row);
    if (atEnd || p == ChildCaretPos(row, d)) {
        TKXEqNode *left = row->GetChild(atEnd ? d : d - 1);
        if (TKXEqRow *last = left ? left->GetLastRow() : nullptr) {
            enterAtEnd(event, last);
            return;
        }
    }
    event.pos = p - 1;
}

void caretRight(TKXEqRow *row, TKXEqCaretEvent &event)
{
    const int p = event.pos;
    const int len = caretLength(row);
    if (event.extending && p < len && !isEmptyRow(row)) {
        event.pos = p + 1;
        return;
    }
    if (p >= len || isEmptyRow(row)) {
        parentRight(row, event);
        return;
    }
    const int d = ChildIndexAt(row, p);
    TKXEqNode *child = row->GetChild(d);
    // If a child gave this same row as its first row, entering it would throw the caret back to
    // position 0; the comparison prevents that.
    if (p == ChildCaretPos(row, d) && child->GetFirstRow() && child->GetFirstRow() != row) {
        enterAtStart(event, child->GetFirstRow());
        return;
    }
    event.pos = p + 1;
}

void caretHome(TKXEqRow *row, TKXEqCaretEvent &event)
{
    // parentLeft may have changed event.row, and the assignment after it applies to that row too:
    // the caret goes to its start, whatever position the step had chosen.
    if (event.pos <= 0)
        parentLeft(row, event);
    event.pos = 0;
}

void caretEnd(TKXEqRow *row, TKXEqCaretEvent &event)
{
    if (event.pos < rowEnd(row)) {
        event.pos = rowEnd(row);
        return;
    }
    // The end is measured on event.row rather than row, because the step outwards may have moved
    // the event to another row.
    parentRight(row, event);
    event.pos = rowEnd(event.row);
}

// Up and down: the nearest superscript (subscript) child by horizontal
// distance to the caret, else the stack row above (below).
void caretVertical(TKXEqRow *row, TKXEqCaretEvent &event, bool up)
{
    const QRect caret = GetCaretRect(row, event.pos);
    // Children's left edges are relative to the row while the caret rectangle is absolute, so the
    // caret is converted before comparing.
    const QPoint origin = row->GetAbsolutePos();
    const int cl = caret.left() - origin.x();
    const int cr = caret.left() + caret.width() - origin.x();
    const TKXEqScriptKind wanted = up ? TKXEqScriptKind::Superscript : TKXEqScriptKind::Subscript;
    TKXEqRow *target = nullptr;
    int best = 100000;
    for (TKXEqNode *child : row->GetChildren()) {
        if (child->ScriptKind() != wanted)
            continue;
        const int left = child->GetLeft();
        const int right = left + child->GetWidth();
        // With the caret at 50 to 51, a script starting at 56 is 6 away and one ending at 48 is 3
        // away, so the second wins. On a tie the earlier child is kept, as the test below is
        // strict.
        int distance = 100000;
        if (left >= cl)
            distance = left - cl;
        else if (right <= cr)
            distance = cr - right;
        if (distance < best && child->GetFirstRow()) {
            best = distance;
            target = child->GetFirstRow();
        }
    }
    if (!target) {
        if (auto *stack = dynamic_cast<TKXEqStack *>(row->Parent())) {
            const int index = stack->IndexOf(row);
            target = up ? stack->GetRowAbove(index) : stack->GetRowBelow(index);
        }
    }
    // Without a script of the wanted kind and without a stack row on that side, the key changes
    // nothing.
    if (!target)
        return;
    // The target row is searched at the caret's absolute x, so the caret keeps its horizontal
    // place as nearly as the row allows.
    moveTo(event, target, CaretPosAt(target, caret.left(), caret.top()));
}

// ---- fields ------------------------------------------------------------------

void nextField(TKXEqRow *row, TKXEqCaretEvent &event)
{
    const int p = event.pos;
    // From the row's end the next box among the parent's children comes first; if there is none,
    // the caret leaves as it would with the right key.
    if (p >= caretLength(row) || isEmptyRow(row)) {
        if (TKXEqList *parent = row->Parent()) {
            const int f = FindEqFieldRow(parent, parent->IndexOf(row), K::NextField);
            if (f >= 0)
                enterAtStart(event, static_cast<TKXEqRow *>(parent->GetChild(f)));
            else
                CaretRightFrom(parent, row, event);
        }
        return;
    }
    const int c = ChildIndexAt(row, p);
    TKXEqNode *child = row->GetChild(c);
    // The order decides where the caret goes: a box at the caret, then the nearest later box in
    // this row, then a list that starts exactly at the caret, and last the start of the next
    // child.
    if (IsBoxRow(child)) {
        enterAtStart(event, static_cast<TKXEqRow *>(child));
    } else if (const int f = FindEqFieldRow(row, c, K::NextField); f >= 0) {
        enterAtStart(event, static_cast<TKXEqRow *>(row->GetChild(f)));
    } else if (p == ChildCaretPos(row, c) && child->IsList() && child->GetFirstRow()) {
        enterAtStart(event, child->GetFirstRow());
    } else {
        event.pos = ChildCaretPos(row, c + 1);
    }
}

void enterBefore(TKXEqRow *row, int a, TKXEqCaretEvent &event)
{
    // A list is entered at the end of its last row, as befits moving backwards; any other child is
    // passed over to its start.
    TKXEqNode *child = row->GetChild(a);
    if (child->IsList() && child->GetLastRow())
        enterAtEnd(event, child->GetLastRow());
    else
        event.pos = ChildCaretPos(row, a);
}

void previousField(TKXEqRow *row, TKXEqCaretEvent &event)
{
    const int p = event.pos;
    if (p <= 0 || isEmptyRow(row)) {
        if (TKXEqList *parent = row->Parent()) {
            const int f = FindEqFieldRow(parent, parent->IndexOf(row), K::PreviousField);
            if (f >= 0)
                enterAtStart(event, static_cast<TKXEqRow *>(parent->GetChild(f)));
            else
                CaretLeftFrom(parent, row, event);
        }
        return;
    }
    const int a = ChildIndexAt(row, p);
    // The caret is inside child a, or behind it at the row's end. With no box further left, child
    // a is therefore the one to go back to, not the child before it.
    if (ChildCaretPos(row, a) < p) {
        if (const int f = FindEqFieldRow(row, a, K::PreviousField); f >= 0)
            enterAtStart(event, static_cast<TKXEqRow *>(row->GetChild(f)));
        else
            enterBefore(row, a, event);
        return;
    }
    if (a < 1) {
        parentLeft(row, event);
    } else if (const int f = FindEqFieldRow(row, a, K::PreviousField); f >= 0) {
        enterAtStart(event, static_cast<TKXEqRow *>(row->GetChild(f)));
    } else {
        enterBefore(row, a - 1, event);
    }
}

// ---- deleting ----------------------------------------------------------------

// Selects, in the nearest enclosing row, the child that holds `row`.
void selectEnclosing(TKXEqRow *row, TKXEqCaretEvent &event)
{
    // holder is the ancestor standing directly in p. IndexOf finds direct children, so asking an
    // outer row for the original row would fail once a composite lies between them. If no row
    // encloses it, the event stays unchanged.
    TKXEqNode *holder = row;
    for (TKXEqList *p = row->Parent(); p; holder = p, p = p->Parent()) {
        if (auto *outer = asRow(p)) {
            const int i = outer->IndexOf(holder);
            event.row = outer;
            event.anchor = ChildCaretPos(outer, i);
            event.pos = event.anchor + 1;
            event.extending = true;
            return;
        }
    }
}

void deleteInChild(TKXEqNode *child, TKXEqCaretEvent &sub)
{
    // A nested row does not delete here: DeleteSelection turns the request into a selection in its
    // parent and reports it through sub.extending.
    if (TKXEqRow *r = asRow(child)) {
        sub.row = r;
        DeleteSelection(r, sub);
    } else {
        child->DeleteSelection(sub);
    }
}

void deleteAtPoint(TKXEqRow *row, TKXEqCaretEvent &event)
{
    const int p = event.pos;
    const int len = caretLength(row);
    if (p >= len)
        return;
    if (p < 0) {
        selectEnclosing(row, event);
        return;
    }
    if (isEmptyRow(row)) {
        TKXEqList *parent = row->Parent();
        // With extending set, CaretRightFrom selects the composite that holds this empty row
        // instead of moving the caret, so the flag must be set before the call.
        if (parent && !parent->IsRow()) {
            event.extending = true;
            CaretRightFrom(parent, row, event);
        }
        return;
    }
    const int c = ChildIndexAt(row, p);
    TKXEqNode *child = row->GetChild(c);
    const int start = ChildCaretPos(row, c);
    TKXEqCaretEvent sub;
    sub.kind = K::Delete;
    // The child counts from its own start: caret 7 in a child that starts at 5 becomes offset 2.
    sub.pos = sub.anchor = p - start;
    deleteInChild(child, sub);
    event.changed = event.changed || sub.changed;
    // The child asked to be selected rather than deleted. At p = 4 the event becomes anchor 4, pos
    // 5, and a further Delete with that range goes through deleteRange, which removes the child.
    if (sub.extending) {
        event.extending = true;
        event.row = row;
        event.anchor = p;
        event.pos = p < len ? p + 1 : p;
        return;
    }
    // A child whose last content was deleted must not stay behind empty. RemoveAt detaches the
    // node, and it is freed here.
    if (child->IsEmpty()) {
        delete row->RemoveAt(c);
        event.changed = true;
    }
}

void deleteRange(TKXEqRow *row, TKXEqCaretEvent &event, int lo, int hi)
{
    const int i0 = ChildIndexAt(row, lo);
    const int i1 = ChildIndexAt(row, hi);
    // The starts are noted before anything is deleted, because deleting within a child shortens it
    // and would shift the positions of the children after it. The extra entry gives the last child
    // its end.
    QVector<int> starts;
    for (int i = 0; i <= row->GetCount(); ++i)
        starts << ChildCaretPos(row, i);
    // Children are collected first and removed after the loop, so that i keeps matching the
    // entries in starts.
    TKXEqNodeList removed;
    for (int i = i0; i <= i1 && i < row->GetCount(); ++i) {
        const int s = starts[i];
        const int e = starts[i + 1];
        // The range ends exactly where this child starts, so nothing of it is selected.
        if (i == i1 && i != i0 && hi <= s)
            break;
        TKXEqNode *child = row->GetChild(i);
        if (s >= lo && e <= hi) {
            removed << child;
            continue;
        }
        TKXEqCaretEvent sub;
        sub.kind = K::Delete;
        // The range is cut to the child's own offsets. Deleting 3 to 9 over children covering 0 to
        // 5, 5 to 7 and 7 to 12 deletes 3 to 5 in the first, removes the second whole, and deletes
        // 0 to 2 in the third.
        sub.anchor = std::max(lo, s) - s;
        sub.pos = std::min(hi, e) - s;
        deleteInChild(child, sub);
        if (child->IsEmpty())
            removed << child;
    }
    for (TKXEqNode *n : removed)
        delete row->Remove(n);
    event.changed = true;
    event.row = row;
    event.pos = event.anchor = lo;
}

} // namespace

// ---- positions ---------------------------------------------------------------

int ChildCaretPos(TKXEqRow *row, int i)
{
    // An index of 0 or less gives 0, and one past the end gives the row's length: with child
    // lengths 2, 1 and 3, index 2 gives 3 and index 9 gives 6. The measured table is used while it
    // matches the children; after an edit the lengths are summed afresh, so positions hold before
    // the next measure.
    if (i <= 0)
        return 0;
    if (row->HasCaretPositions())
        return row->CaretPositions()[std::min(i, row->GetCount())];
    int p = 0;
    const int n = std::min(i, row->GetCount());
    for (int k = 0; k < n; ++k)
        p += row->GetChild(k)->GetCaretLength();
    return p;
}

int ChildIndexAt(TKXEqRow *row, int pos)
{
    if (isEmptyRow(row))
        return -1;
    if (row->HasCaretPositions()) {
        // The last child starting at or before `pos` that holds a position.
        const QVector<int> &starts = row->CaretPositions();
        // The table's last entry is the row's length, not a child's start. Leaving it out of the
        // search makes a position at or past the end give a child rather than the count.
        const auto last = starts.cend() - 1;
        int i = int(std::upper_bound(starts.cbegin(), last, pos) - starts.cbegin()) - 1;
        // Steps back over children without a position. With starts 0, 3, 3, position 3 first finds
        // child 1, which is empty, and settles on child 0.
        while (i > 0 && starts[i + 1] == starts[i])
            --i;
        const int found = std::max(i, 0);
        row->SetSearchHint(found);
        return found;
    }
    // The slower path for a row not measured since its last change; it follows the same rule as
    // the table search.
    int found = 0;
    int start = 0;
    for (int i = 0; i < row->GetCount(); ++i) {
        const int len = row->GetChild(i)->GetCaretLength();
        if (start > pos)
            break;
        if (len > 0)
            found = i;
        start += len;
    }
    row->SetSearchHint(found);
    return found;
}

TKXEqNode *NodeBeforeCaret(TKXEqRow *row, int pos)
{
    if (isEmptyRow(row) || pos <= 0)
        return nullptr;
    const int i = ChildIndexAt(row, pos);
    // At the row's end or inside a child, that child is the answer; exactly at a child's start it
    // is the one before, or null if there is none.
    if (pos >= caretLength(row) || pos > ChildCaretPos(row, i))
        return row->GetChild(i);
    return i > 0 ? row->GetChild(i - 1) : nullptr;
}

bool IsBoxRow(const TKXEqNode *node)
{
    return node && node->IsRow() && static_cast<const TKXEqRow *>(node)->BoxMargin() > 0;
}

// The search starts beside n, so child n itself is not answered. Passing the count searches
// backwards over all children, and a kind other than NextField searches backwards. -1 means no box
// was found.
int FindEqFieldRow(TKXEqList *list, int n, TKXEqCaretKind kind)
{
    const int count = list->GetCount();
    n = std::clamp(n, 0, count);
    if (kind == K::NextField) {
        for (int i = n + 1; i < count; ++i)
            if (IsBoxRow(list->GetChild(i)))
                return i;
    } else {
        for (int i = n - 1; i >= 0; --i)
            if (IsBoxRow(list->GetChild(i)))
                return i;
    }
    return -1;
}

// ---- dispatch ----------------------------------------------------------------

void HandleCaretEvent(TKXEqCaretEvent &event)
{
    TKXEqRow *row = event.row;
    if (!row)
        return;
    switch (event.kind) {
    case K::Delete: DeleteSelection(row, event); break;
    case K::Left: caretLeft(row, event); break;
    case K::Right: caretRight(row, event); break;
    case K::Up: caretVertical(row, event, true); break;
    case K::Down: caretVertical(row, event, false); break;
    case K::Home: caretHome(row, event); break;
    case K::End: caretEnd(row, event); break;
    case K::NextField: nextField(row, event); break;
    case K::PreviousField: previousField(row, event); break;
    }
}

void CaretLeftFrom(TKXEqList *list, TKXEqNode *child, TKXEqCaretEvent &event)
{
    if (TKXEqRow *row = asRow(list)) {
        rowLeftFrom(row, child, event);
        return;
    }
    // Asked before the rules for roots and lists, so an extending caret selects the composite
    // instead of entering another of its fields.
    if (compositeExtends(list, true, event))
        return;
    // A root with an index: from the radicand into the index; from the
    // index out of the root.
    if (auto *root = dynamic_cast<TKXEqSqrt *>(list); root && root->GetCount() > 1) {
        // The radicand is child 0 and the index child 1, yet the caret meets the index first from
        // the left. Plain child order would run backwards, so roots with an index are handled
        // before listLeftFrom.
        if (child == root->GetChild(0)) {
            enterAtStart(event, root->GetArg(1));
            return;
        }
        if (TKXEqList *parent = root->Parent())
            CaretLeftFrom(parent, root, event);
        return;
    }
    listLeftFrom(list, child, event);
}

void CaretRightFrom(TKXEqList *list, TKXEqNode *child, TKXEqCaretEvent &event)
{
    if (TKXEqRow *row = asRow(list)) {
        rowRightFrom(row, child, event);
        return;
    }
    if (compositeExtends(list, false, event))
        return;
    if (auto *root = dynamic_cast<TKXEqSqrt *>(list); root && root->GetCount() > 1) {
        // The mirror of CaretLeftFrom: the index leads into the radicand, and the radicand leads
        // out of the root.
        if (child == root->GetChild(1)) {
            enterAtStart(event, root->GetArg(0));
            return;
        }
        if (TKXEqList *parent = root->Parent())
            CaretRightFrom(parent, root, event);
        return;
    }
    listRightFrom(list, child, event);
}

void DeleteSelection(TKXEqRow *row, TKXEqCaretEvent &event)
{
    if (TKXEqRow *parent = asRow(row->Parent())) {
        // A nested row (a box) is selected whole in its row first.
        const int i = parent->IndexOf(row);
        event.row = parent;
        event.anchor = ChildCaretPos(parent, i);
        event.pos = event.anchor + 1;
        event.extending = true;
        return;
    }
    // The anchor may lie on either side of the caret, so the two are put in order before they are
    // compared.
    const int lo = std::min(event.pos, event.anchor);
    const int hi = std::max(event.pos, event.anchor);
    if (lo == hi) {
        deleteAtPoint(row, event);
        return;
    }
    if (lo < 0) {
        selectEnclosing(row, event);
        return;
    }
    deleteRange(row, event, lo, std::min(hi, caretLength(row)));
}

// ---- geometry ----------------------------------------------------------------

namespace {

// Rows are answered by this namespace's function, other nodes by their own method; selectionRectOf
// divides the work the same way.
QRect caretRectOf(TKXEqNode *node, int pos)
{
    if (TKXEqRow *r = asRow(node))
        return GetCaretRect(r, pos);
    return node->GetCaretRect(pos);
}

QRect selectionRectOf(TKXEqNode *node, int a, int b)
{
    if (TKXEqRow *r = asRow(node))
        return GetSelectionRect(r, a, b);
    return node->GetSelectionRect(a, b);
}

QRect wholeRect(TKXEqNode *node)
{
    return QRect(node->GetAbsolutePos(), QSize(node->GetWidth(), node->GetHeight()));
}

} // namespace

QRect GetCaretRect(TKXEqRow *row, int pos)
{
    const QPoint abs = row->GetAbsolutePos();
    // The caret stands one pixel inside the box, past its margin. A height of 20 gives a caret of
    // 18, and very low rows still get one of 1.
    if (isEmptyRow(row))
        return QRect(abs.x() + row->EmPercent(row->BoxMargin()) + 1, abs.y() + 1, 1, std::max(1, row->GetHeight() - 2));
    if (pos >= caretLength(row))
        return QRect(abs.x() + row->GetWidth(), abs.y(), 1, row->GetHeight());
    const int c = ChildIndexAt(row, pos);
    TKXEqNode *child = row->GetChild(c);
    if (!child)
        return QRect();
    const int start = ChildCaretPos(row, c);
    if (pos > start)
        return caretRectOf(child, pos - start);
    // On the border between two children, the one before supplies the caret unless it is a list;
    // then the child after supplies it, unless that is a script.
    if (c > 0) {
        TKXEqNode *before = row->GetChild(c - 1);
        if (!before->IsList())
            return caretRectOf(before, before->GetCaretLength());
    }
    if (child->ScriptKind() == TKXEqScriptKind::None) {
        const QPoint ca = child->GetAbsolutePos();
        return QRect(ca.x() - 1, ca.y(), 1, child->GetHeight());
    }
    if (c > 0) {
        TKXEqNode *before = row->GetChild(c - 1);
        return caretRectOf(before, before->GetCaretLength());
    }
    // A script opening the row has no node before it to take the caret from, so the caret gets the
    // row's full height.
    return QRect(abs.x() - 1, abs.y(), 1, row->GetHeight());
}

QRect GetSelectionRect(TKXEqRow *row, int a, int b)
{
    if (isEmptyRow(row))
        return wholeRect(row);
    const int lo = std::max(0, std::min(a, b));
    const int hi = std::min(caretLength(row), std::max(a, b));
    const int c0 = ChildIndexAt(row, lo);
    const int c1 = ChildIndexAt(row, hi);
    QRect out;
    for (int i = c0; i <= c1 && i < row->GetCount(); ++i) {
        TKXEqNode *child = row->GetChild(i);
        const int s = ChildCaretPos(row, i);
        const int len = child->GetCaretLength();
        // Both ends lie in one child, so a single call with both offsets covers the selection; the
        // cases below handle one end at a time.
        if (i == c0 && i == c1 && hi < s + len) {
            out |= selectionRectOf(child, lo - s, hi - s);
            break;
        }
        if (i == c0 && lo > s)
            out |= selectionRectOf(child, lo - s, len);
        else if (i == c1 && i != c0 && hi <= s)
            break;
        else if (i == c1 && hi < s + len)
            out |= selectionRectOf(child, 0, hi - s);
        else
            out |= wholeRect(child);
    }
    return out;
}

int CaretPosAt(TKXEqRow *row, int x, int y)
{
    if (isEmptyRow(row))
        return 0;
    const int rx = x - row->GetAbsolutePos().x();
    const int n = row->GetCount();
    int found = -1;
    TKXEqNode *first = row->GetChild(0);
    TKXEqNode *last = row->GetChild(n - 1);
    if (rx < first->GetLeft()) {
        found = 0;
    } else if (rx > last->GetLeft() + last->GetWidth()) {
        found = n - 1;
    } else {
        // The loop runs on after a hit, so on a shared edge the later child wins: with children at
        // 0 to 10 and 10 to 20, x = 10 picks the second. An x in a gap between children picks none
        // and gives -1.
        for (int i = 0; i < n; ++i) {
            TKXEqNode *c = row->GetChild(i);
            if (rx >= c->GetLeft() && rx <= c->GetLeft() + c->GetWidth())
                found = i;
        }
    }
    if (found < 0)
        return -1;
    TKXEqNode *child = row->GetChild(found);
    const int inner = child->IsRow() ? CaretPosAt(static_cast<TKXEqRow *>(child), x, y) : child->CaretPosAt(x, y);
    return inner + ChildCaretPos(row, found);
}

// ---- inserting -----------------------------------------------------------------

namespace {

// Merging of text runs is suspended for the scope, and resumed also when an
// insertion throws.
class MergeSuspender
{
public:
    explicit MergeSuspender(TKXEqRow *row) : m_row(row), m_was(row->MergingSuspended()) { row->SetMergingSuspended(true); }
    // Puts back the earlier state instead of plain false, so an inner scope does not end the
    // suspension of an outer one.
    ~MergeSuspender() { m_row->SetMergingSuspended(m_was); }

private:
    TKXEqRow *m_row;
    bool m_was;
};

void splitAt(TKXEqRow *row, int p)
{
    // The row's ends are already borders between nodes, as is a child's start, so a split is
    // needed only strictly inside a child.
    if (isEmptyRow(row) || p <= 0 || p >= caretLength(row))
        return;
    const int c = ChildIndexAt(row, p);
    const int s = ChildCaretPos(row, c);
    if (p > s)
        row->GetChild(c)->SplitAt(p - s);
}

} // namespace

TKXEqNodeList ExtractRange(TKXEqRow *row, int a, int b)
{
    TKXEqNodeList out;
    const int lo = std::max(0, std::min(a, b));
    const int hi = std::max(a, b);
    if (isEmptyRow(row) || lo == hi)
        return out;
    // Splitting leaves two adjacent texts, which normalising would join again; held off until the
    // nodes are out, so that the indices found below stay valid.
    MergeSuspender suspend(row);
    splitAt(row, lo);
    splitAt(row, hi);
    const int first = ChildIndexAt(row, lo);
    // ChildIndexAt does not answer the count, so a range reaching the row's end needs its own case
    // or the last child would stay behind.
    const int last = hi >= caretLength(row) ? row->GetCount() : ChildIndexAt(row, hi);
    // Each removal moves the following children down by one, so the same index is taken each time.
    // The removed nodes belong to the caller.
    for (int i = first; i < last; ++i)
        out << row->RemoveAt(first);
    return out;
}

TKXEqNode *InsertReplacing(TKXEqRow *row, const TKXEqNodeList &nodes, int focus, int pos, int anchor)
{
    if (nodes.isEmpty())
        return nullptr;
    TKXEqNodeList cut = ExtractRange(row, anchor, pos);
    MergeSuspender suspend(row);
    const int lo = std::max(0, std::min(pos, anchor));
    int e = 0;
    if (isEmptyRow(row)) {
        for (int k = 0; k < nodes.size(); ++k)
            row->Insert(nodes[k], k);
    } else {
        e = ChildIndexAt(row, lo);
        // At the row's end ChildIndexAt gives the last child, which starts before lo, so the nodes
        // go after it. With lengths 2 and 3, lo = 5 inserts at 2, while lo = 2 inserts at 1.
        const int at = lo == ChildCaretPos(row, e) ? e : e + 1;
        for (int k = 0; k < nodes.size(); ++k)
            row->Insert(nodes[k], at + k);
    }
    // A focus outside the list gives null. The new nodes stay in the row, but the cut ones have
    // nowhere to go and are freed.
    TKXEqNode *target = nodes.value(focus);
    if (!target) {
        qDeleteAll(cut);
        return nullptr;
    }
    // A row as focus marks the place for the cut nodes: they are inserted before it, and it is
    // then removed and freed. If it stands at 3 and two nodes were cut, they take 3 and 4 and it
    // is taken out from 5.
    if (target->IsRow()) {
        const int at = row->IndexOf(target);
        for (int k = 0; k < cut.size(); ++k)
            row->Insert(cut[k], at + k);
        delete row->Remove(target);
        if (focus + 1 < nodes.size())
            return nodes[focus + 1];
        return row->GetChild(std::max(0, e));
    }
    if (target->IsList()) {
        static_cast<TKXEqList *>(target)->SetContent(cut);
        return target;
    }
    qDeleteAll(cut);
    return target;
}

void TypeChar(TKXEqRow *row, TKXEqCharEvent &event)
{
    const int p = event.pos;
    const QChar c = event.ch;
    event.row = row;
    if (c == u'=' && !isEmptyRow(row)) {
        // Looks for an operator ending at the caret. At the row's end ChildIndexAt already gives
        // the last child; elsewhere the one before is taken, and the test for start + 1 confirms
        // that it ends here. Codes 8 and 9 then become 10 and 11, without a new node or a caret
        // move.
        int a = ChildIndexAt(row, p);
        if (p < caretLength(row) && a > 0)
            a -= 1;
        if (auto *op = dynamic_cast<TKXEqOp *>(row->GetChild(a)); op && p == ChildCaretPos(row, a) + 1) {
            if (op->OpCode() == 8 || op->OpCode() == 9) {
                op->SetOpCode(op->OpCode() + 2);
                return;
            }
        }
    }
    TKXEqDocument *doc = row->GetDocument();
    TKXEqNode *node = doc ? doc->CreateNodeForChar(c) : nullptr;
    if (!node) {
        // A null row tells the caller that nothing was typed, because there is no document or it
        // makes no node for this character.
        event.row = nullptr;
        return;
    }
    if (isEmptyRow(row)) {
        // Typing into an empty nested row moves the caret out to the parent, one position past
        // where the nested row starts.
        if (TKXEqRow *parent = asRow(row->Parent())) {
            event.row = parent;
            event.pos = ChildCaretPos(parent, parent->IndexOf(row)) + 1;
        } else {
            event.pos = p + 1;
        }
        row->Add(node);
        return;
    }
    const int a = ChildIndexAt(row, p);
    TKXEqNode *child = row->GetChild(a);
    const int start = ChildCaretPos(row, a);
    if (!child->IsRow()) {
        // The child receives the offset within itself and places the new node among its siblings.
        child->InsertSiblings({node}, p - start);
        event.pos = p + 1;
    } else if (IsBoxRow(child)) {
        // A box at the caret is not typed into: the new node goes in front of it.
        row->Insert(node, a);
        event.pos = p + node->GetCaretLength();
    } else if (a > 0) {
        // Before a nested row that is no box, the node is inserted through the preceding child, at
        // the offset counted from that child's start.
        TKXEqNode *before = row->GetChild(a - 1);
        before->InsertSiblings({node}, p - ChildCaretPos(row, a - 1));
        event.pos = p + 1;
    } else {
        // At the start of a nested row that opens its row: insert first.
        row->Insert(node, 0);
        event.pos = p + 1;
    }
}

} // namespace KXEqEdit
