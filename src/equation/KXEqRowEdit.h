// Row editing: how the rows of an equation answer the requests of an
// editor. The editor keeps a caret as a row and a caret position in it, and
// a selection as a second position (the anchor) in the same row; every key,
// click and command becomes one of these requests to the row that holds the
// caret.
//
// Caret positions inside a row run from 0 to the row's caret length. A text
// run of n characters spans n steps, every other leaf and every composite 1,
// a nested row the sum of its children (1 when empty). A position inside a
// composite is never used: the caret enters its argument rows instead.
//
// Plain arrows walk into and out of every structure; Shift-arrows step over
// whole children and, at a row's edge, select the enclosing structure whole.
// Deleting at a structure selects it first, and a second deletion removes it.
#pragma once

#include "equation/KXEqRow.h"

// A typed character: handlers set `row` to the row (and `pos` to the
// position) the caret goes to, or `row` to null when the character makes no
// node.
struct TKXEqCharEvent
{
    QChar ch;
    TKXEqRow *row = nullptr;
    int pos = 0;
};

namespace KXEqEdit {

// Caret position where child i starts (0 for a negative index, the caret
// length for i = count).
int ChildCaretPos(TKXEqRow *row, int i);
// The child that holds caret position `pos`: the last child with a positive
// caret length that starts at or before it; -1 for an empty row. At the
// start of a child, that child (not the one before it).
int ChildIndexAt(TKXEqRow *row, int pos);
// The child left of the position (the child holding it when the position is
// inside a child), null for an empty row or at position 0.
TKXEqNode *NodeBeforeCaret(TKXEqRow *row, int pos);
// Box rows are the placeholders the editor's commands put in a row.
bool IsBoxRow(const TKXEqNode *node);
// Index of the next (NextField) or previous (PreviousField) box row among
// a list's children, counted from index n (clamped); -1 when none.
int FindEqFieldRow(TKXEqList *list, int n, TKXEqCaretKind kind);

// Moves, selects and deletes (kind Delete) as the event's kind says, in the
// event's row. Requests with nowhere to go leave the event unchanged.
void HandleCaretEvent(TKXEqCaretEvent &event);
// A child hands the caret to its parent list when it leaves on that side;
// false when `list` is no list that takes it (the event is then unchanged).
void CaretLeftFrom(TKXEqList *list, TKXEqNode *child, TKXEqCaretEvent &event);
void CaretRightFrom(TKXEqList *list, TKXEqNode *child, TKXEqCaretEvent &event);
// Kind Delete: removes the selection, or deletes one step at the position,
// or selects the structure that a deletion would break.
void DeleteSelection(TKXEqRow *row, TKXEqCaretEvent &event);

// Geometry in document coordinates.
QRect GetCaretRect(TKXEqRow *row, int pos);
QRect GetSelectionRect(TKXEqRow *row, int a, int b);
int CaretPosAt(TKXEqRow *row, int x, int y);

// Takes the nodes between two positions out of the row (the caller owns
// them), splitting text runs cut by the ends.
TKXEqNodeList ExtractRange(TKXEqRow *row, int a, int b);
// Inserts `nodes` (taking ownership) in place of the range between `anchor`
// and `pos`; the cut nodes move into nodes[focus]. Returns the node whose
// caret home the caret goes to.
TKXEqNode *InsertReplacing(TKXEqRow *row, const TKXEqNodeList &nodes, int focus, int pos, int anchor);
// Types one character at event.pos into `row`.
void TypeChar(TKXEqRow *row, TKXEqCharEvent &event);

} // namespace KXEqEdit
