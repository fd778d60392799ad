/*
 * Gives nodes built from argument rows their shared behaviour: reading and writing the
 * "@NAME{a;b}" text, finding the caret's place, and resolving a mouse position to a row. All of it
 * goes through the child list, where a child's index is its argument number. The stack part
 * compares the rows' placed positions, so its answers hold only after layout.
 */
#include "equation/KXEqComposite.h"

#include "equation/KXEqRegistry.h"

#include <climits>

// Null for a missing child and for one that is not a row, so callers can probe an index without
// checking the count.
TKXEqRow *TKXEqComposite::GetArg(int i) const
{
    TKXEqNode *child = GetChild(i);
    return child && child->IsRow() ? static_cast<TKXEqRow *>(child) : nullptr;
}

void TKXEqComposite::AddEmptyArgs(int count)
{
    for (int i = 0; i < count; ++i)
        AddArg(new TKXEqRow);
}

TKXEqRow *TKXEqComposite::GetLastRow()
{
    TKXEqNode *last = LastChild();
    return last ? last->GetLastRow() : nullptr;
}

TKXEqRow *TKXEqComposite::GetFirstRow()
{
    TKXEqNode *first = GetChild(0);
    return first ? first->GetFirstRow() : nullptr;
}

bool TKXEqComposite::GetCaretHome(TKXEqRow *&row, int &pos)
{
    if (GetCount() == 0)
        return TKXEqNode::GetCaretHome(row, pos);
    // The first empty row wins, so the caret lands where input is still missing: with a filled
    // numerator and an empty denominator it goes to the denominator. If all are filled, it goes to
    // the end of argument 0.
    TKXEqRow *home = nullptr;
    for (int i = 0; i < GetCount() && !home; ++i) {
        if (TKXEqRow *r = GetArg(i); r && r->GetCount() == 0)
            home = r;
    }
    if (!home)
        home = GetArg(0);
    if (!home)
        return TKXEqNode::GetCaretHome(row, pos);
    row = home;
    pos = home->GetCount() == 0 ? 0 : home->GetCaretLength();
    return true;
}

void TKXEqComposite::SetContent(const TKXEqNodeList &nodes)
{
    if (TKXEqRow *first = GetArg(0))
        first->AddAll(nodes);
}

TKXEqRow *TKXEqComposite::NearestArg(int x, int y)
{
    TKXEqRow *best = nullptr;
    int bestDistance = INT_MAX;
    for (int i = 0; i < GetCount(); ++i) {
        TKXEqRow *r = GetArg(i);
        if (!r)
            continue;
        const int top = r->GetTop();
        if (y < top || y > top + r->GetHeight())
            continue;
        const int left = r->GetLeft();
        const int right = left + r->GetWidth();
        // Zero inside the row, otherwise the gap to the closer edge: for a row from 10 to 30, x =
        // 4 gives 6 and x = 35 gives 5. On a tie the earlier argument stays.
        const int d = x < left ? left - x : (x > right ? x - right : 0);
        if (d < bestDistance) {
            bestDistance = d;
            best = r;
        }
    }
    return best;
}

TKXEqNode *TKXEqComposite::NodeAt(int x, int y)
{
    TKXEqNode *hit = TKXEqList::NodeAt(x, y);
    if (hit != this)
        return hit;
    // Rows are placed relative to this node, so its own position is taken off first.
    TKXEqRow *row = NearestArg(x - GetLeft(), y - GetTop());
    return row ? static_cast<TKXEqNode *>(row) : this;
}

QString TKXEqComposite::GetText() const
{
    QString out = u'@' + GetCommandName() + u'{';
    for (int i = 0; i < GetCount(); ++i) {
        if (i > 0)
            out += u';';
        out += GetChild(i)->GetText();
    }
    return out + u'}';
}

void TKXEqComposite::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry)
{
    reader.Expect(TKXEqTok::LBrace);
    int read = 0;
    for (;;) {
        // Fills a row the constructor made before adding a new one. With 1 to 2 arguments, "{x}"
        // stops after one row and "{x;n}" reads a second.
        TKXEqRow *row = GetArg(read);
        if (!row) {
            row = new TKXEqRow;
            AddArg(row);
        }
        reader.ReadRow(*row);
        ++read;
        if (read < entry.minArgs) {
            reader.Expect(TKXEqTok::Separator);
            continue;
        }
        if (read < entry.maxArgs && reader.Accept(TKXEqTok::Separator))
            continue;
        break;
    }
    reader.Expect(TKXEqTok::RBrace);
    // Leftover rows would otherwise be written out as extra arguments by GetText.
    while (GetCount() > read)
        delete RemoveAt(GetCount() - 1);
}

void TKXEqComposite::WriteArgsXml(QStringList &lines, int depth) const
{
    for (const TKXEqNode *child : GetChildren())
        child->WriteXml(lines, depth + 1);
}

// ---- TKXEqStack ---------------------------------------------------------------

// The row whose top is nearest to the top of row `index` on one side:
// above it (a smaller top, not negative) or below it (a larger top, within
// the stack's height).
TKXEqRow *TKXEqStack::nearestRow(int index, bool above)
{
    TKXEqRow *self = GetArg(index);
    if (!self)
        return nullptr;
    const int top = self->GetTop();
    const int height = GetHeight();
    TKXEqRow *best = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        TKXEqRow *r = GetArg(i);
        if (i == index || !r)
            continue;
        const int t = r->GetTop();
        // With tops at 0, 20 and 40, going up from 40 leaves 0 and 20 as candidates, and the
        // larger top, 20, is nearest.
        const bool onSide = above ? t < top && t >= 0 : t > top && t <= height;
        if (onSide && (!best || (above ? t > best->GetTop() : t < best->GetTop())))
            best = r;
    }
    return best;
}

TKXEqRow *TKXEqStack::GetRowAbove(int index) { return nearestRow(index, true); }

TKXEqRow *TKXEqStack::GetRowBelow(int index) { return nearestRow(index, false); }
