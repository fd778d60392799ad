/*
 * Lays out a horizontal run of nodes and keeps its texts split into tokens. MeasureChildren first
 * normalises the changed stretches and measures the children, Measure then pairs brackets and adds
 * up the running totals, and PlaceChildren turns those totals into positions, so the three must
 * run in that order. Change clocks, edit stamps and the kept totals let an edit redo only the part
 * of the row from the first change on. The caret positions built along the way serve the caret
 * lookup and the insertion of nodes, and the last part writes the row out as XML or equation text.
 */
#include "equation/KXEqRow.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqText.h"
#include "equation/KXEqTextParser.h"
#include "equation/KXEqUtils.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

// ---- normalisation ----------------------------------------------------------

namespace {

bool isText(const TKXEqNode *node)
{
    return dynamic_cast<const TKXEqText *>(node) != nullptr;
}

} // namespace

void TKXEqRow::FlattenRows()
{
    FlattenRows(0, GetCount());
}

// Replaces each non-empty row in [from, to) by its children and returns the new end of the range.
// An empty row stays, since it stands for a box still to be filled. Example: with the range [0, 3)
// and a row of 4 at index 1, the children land at 1 to 4, the emptied row is pushed to 5 and
// deleted, and the scan goes on at 5 with the end at 6.
int TKXEqRow::FlattenRows(int from, int to)
{
    for (int i = from; i < to;) {
        TKXEqNode *child = GetChild(i);
        if (!child->IsRow() || static_cast<TKXEqList *>(child)->GetCount() == 0) {
            ++i;
            continue;
        }
        auto *inner = static_cast<TKXEqRow *>(child);
        const int n = inner->GetCount();
        for (int k = 0; k < n; ++k)
            Insert(inner->RemoveAt(0), i + k);
        delete Remove(inner);
        i += n;
        to += n - 1;
    }
    return to;
}

void TKXEqRow::MergeTexts()
{
    MergeTexts(0, GetCount());
}

// After a merge `i` stays put, so a run of any length folds into its first node: three texts in
// [0, 3) take the end to 2 and then to 1. The absorbed node is deleted, so pointers to it must not
// be kept.
int TKXEqRow::MergeTexts(int from, int to)
{
    for (int i = from; i + 1 < to;) {
        auto *first = dynamic_cast<TKXEqText *>(GetChild(i));
        auto *next = first ? dynamic_cast<TKXEqText *>(GetChild(i + 1)) : nullptr;
        if (!next) {
            ++i;
            continue;
        }
        first->Append(*next);
        delete Remove(next);
        --to;
    }
    return to;
}

// Without a document the tokenizer keeps the values it was made with.
void TKXEqRow::SetupTokenizer(TKXEqTextParser &t, TKXEqDocument *doc)
{
    if (!doc)
        return;
    t.ThousandsAllowed = doc->AllowCommaNumbers;
    t.CurrencyAllowed = doc->AllowDollarNumbers;
    t.CurrencyType = doc->CurrencyType;
    t.NegParensAllowed = doc->AllowNegParens;
    t.SetSortedFunctions(doc->GetInterpretFunctions() ? doc->TokenizerFunctions() : nullptr);
    t.FunctionsEnabled = doc->GetInterpretFunctions();
    t.OnVarExists = doc->OnVarExists;
    t.Numbers = doc->Numbers;
    t.LeadingMinusAllowed = false;
    t.LeadingPointAllowed = false;
}

void TKXEqRow::RetokenizeTexts()
{
    RetokenizeTexts(0, GetCount());
}

int TKXEqRow::RetokenizeTexts(int from, int to)
{
    TKXEqTextParser tokenizer;
    SetupTokenizer(tokenizer, GetDocument());
    for (int i = from; i < to; ++i) {
        if (auto *text = dynamic_cast<TKXEqText *>(GetChild(i))) {
            const int added = text->Retokenize(tokenizer); // the new nodes are tokens already
            // Steps over the nodes the split has added: a text at 2 that becomes three nodes adds
            // 2, so the loop goes on at 5 and the end grows by 2.
            i += added;
            to += added;
        }
    }
    return to;
}

// The order matters: flattening can bring texts side by side that merging must join, and splitting
// must see the joined text, or "12" and "34" would not be read as one number. Each step returns
// the end of the range after its own changes, which the next one needs.
int TKXEqRow::Normalise(int from, int to)
{
    to = FlattenRows(from, to);
    if (!m_mergingSuspended)
        to = MergeTexts(from, to);
    return RetokenizeTexts(from, to);
}

void TKXEqRow::NormaliseChanged(int start)
{
    for (int i = start; i < GetCount(); ++i) {
        // A child without metrics is one that was added or changed since it was last measured.
        if (GetChild(i)->HasMetrics())
            continue;
        // The stretch reaches over the whole text runs on either side: a
        // run is joined and split again as one, whatever part of it changed.
        int from = i;
        while (from > 0 && isText(GetChild(from - 1)))
            --from;
        int to = i + 1;
        while (to < GetCount() && (!GetChild(to)->HasMetrics() || isText(GetChild(to))))
            ++to;
        // The returned end allows for nodes added or removed, so the scan resumes right behind the
        // stretch: an end of 5 sets `i` to 4 and the loop steps to 5.
        i = Normalise(from, to) - 1;
    }
}

void TKXEqRow::MatchBrackets()
{
    MatchBrackets(0);
}

// Pairs the brackets from `start` on and returns the index of the first one, or the child count
// when there is none. A caller may pass a `start` above 0 only when no bracket stands before it,
// because earlier openers are not seen.
int TKXEqRow::MatchBrackets(int start)
{
    // The pairs and stretches are found first and then given to the
    // brackets, so a bracket whose pair and stretch stay as they were keeps
    // its measure (and the copies of it that undo keeps).
    struct Bracket
    {
        TKXEqParen *paren = nullptr;
        TKXEqParen *partner = nullptr;
        int ascent = 0;
        int descent = 0;
    };
    std::vector<Bracket> brackets;
    // Holds indices rather than pointers, since `brackets` may move its storage as it grows.
    std::vector<size_t> open;
    int first = GetCount();
    for (int i = start; i < GetCount(); ++i) {
        TKXEqNode *child = GetChild(i);
        // Brackets are exactly TKXEqParen (no kind derives from it): the
        // type is compared rather than cast, which costs far less on the
        // many children that are not brackets.
        if (typeid(*child) == typeid(TKXEqParen)) {
            auto *paren = static_cast<TKXEqParen *>(child);
            first = std::min(first, i);
            brackets.push_back({paren});
            const size_t self = brackets.size() - 1;
            if (paren->IsOpeningBracket()) {
                open.push_back(self);
            } else if (paren->IsClosingBracket()) {
                // Openers that do not fit are dropped on the way down: in "( [ )" the ")" discards
                // "[" and pairs with "(". A closer that fits none empties the stack, so those
                // openers stay without a partner but keep the stretch gathered so far.
                while (!open.empty()) {
                    Bracket &opener = brackets[open.back()];
                    open.pop_back();
                    if (TKXEqParen::IsBracketPartner(opener.paren->Character(), paren->Character())) {
                        Bracket &closer = brackets[self];
                        closer.ascent = opener.ascent;
                        closer.descent = opener.descent;
                        closer.partner = opener.paren;
                        opener.partner = paren;
                        break;
                    }
                }
            }
            continue;
        }
        if (open.empty())
            continue;
        const int a = child->GetAscent();
        const int d = child->GetDescent();
        // Each bracket still open takes in the child, so an outer pair covers what the inner one
        // holds. In "( [ x ] y )" x counts for both pairs, y only for the outer. Brackets
        // themselves add nothing.
        for (size_t k : open) {
            brackets[k].ascent = std::max(brackets[k].ascent, a);
            brackets[k].descent = std::max(brackets[k].descent, d);
        }
    }
    // Brackets without a partner are written too, with null, which clears a pair left from an
    // earlier pass.
    for (const Bracket &b : brackets) {
        b.paren->SetPartner(b.partner);
        b.paren->SetStretchAscent(b.ascent);
        b.paren->SetStretchDescent(b.descent);
    }
    return first;
}

// ---- measuring and placing -------------------------------------------------

int TKXEqRow::EffectiveAscent(TKXEqNode *child, int prev, int &descentContribution)
{
    // `prev` is the effective ascent of the child before. The result is how far this child's top
    // stands above the row's baseline, and `descentContribution` how far it reaches below.
    const int a = child->GetAscent();
    const int d = child->GetDescent();
    switch (child->ScriptKind()) {
    // The top sits at a third of `prev`: with prev 12, ascent 6 and descent 2 it is at 4, and the
    // remaining 4 of its height hang below the baseline.
    case TKXEqScriptKind::Subscript: {
        const int e = prev / 3;
        descentContribution = a + d - e;
        return e;
    }
    // The script's own baseline is raised by two thirds of `prev`: with prev 12, ascent 6 and
    // descent 2 the result is 14. A descent above a third of `prev` would hang too low, so the
    // bottom edge is then held at that third: descent 5 gives 4 + 5 + 6 = 15.
    case TKXEqScriptKind::Superscript:
        descentContribution = 0;
        return d > prev / 3 ? prev / 3 + d + a : a + (2 * prev) / 3;
    case TKXEqScriptKind::None:
        break;
    }
    descentContribution = d;
    return a;
}

void TKXEqRow::MeasureChildren()
{
    TKXEqDocument *doc = GetDocument();
    // The stamp stands for the document settings the texts were split under. When it differs, the
    // unchanged texts must be split again as well.
    const quint64 settings = doc ? doc->TokenizerStamp() : 1;
    // The children before the first change since the last measure hold
    // their metrics and were normalised then.
    if (GetCount() > 0) {
        if (m_mergingSuspended || settings != m_normalisedWith)
            Normalise(0, GetCount());
        else
            NormaliseChanged(std::min(FirstChangeSince(m_measuredClock), GetCount()));
    }
    m_normalisedWith = settings;
    // Children keep the sizes they were measured with while the style the
    // row gives them stays: only those an edit reached are measured again.
    const bool sameStyle = m_childStyle && *m_childStyle == GetFont();
    // The first change is asked for anew, because normalising may itself have altered the list.
    MeasureChildList(sameStyle, std::min(FirstChangeSince(m_measuredClock), GetCount()));
    if (!sameStyle) {
        m_childStyle = GetFont();
        // Totals and places made under another font are of no use, even where the children are the
        // same.
        m_totalsValid = false;
        m_placeFrom = 0;
        m_placedAscent.reset();
    }
}

// `limit` must not exceed the child count or the size of m_measuredChildren, since both are
// indexed up to it. The clock gives only a first bound; the loop carries it past children whose
// address and stamp are still those recorded.
int TKXEqRow::UnchangedPrefix(int limit) const
{
    // Nothing before the first change since the last measure differs.
    int i = std::min(FirstChangeSince(m_measuredClock), limit);
    while (i < limit && m_measuredChildren[i].first == GetChild(i)
           && m_measuredChildren[i].second == GetChild(i)->EditStamp())
        ++i;
    return i;
}

TKXEqMetrics TKXEqRow::Measure()
{
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int em = EqEmWidth(font);
    TKXEqMetrics m;
    m.emSize = em;
    // An empty row takes the height of its font and a width of two thirds of an em plus the
    // margin: with an em of 30 and a margin of 10 percent, 3 + 20 = 23. It still counts as one
    // caret step.
    if (GetCount() == 0) {
        m.ascent = tm.ascent - tm.internalLeading;
        m.descent = tm.descent;
        m.width = EqRound(double(m_boxMargin) * em / 100.0) + (2 * em) / 3;
        m_caretPositions = {0, 1};
        m_totals.clear();
        m_measuredChildren.clear();
        m_placeFrom = 0;
        m_measuredClock = ChangeClock();
        return m;
    }
    const int n = GetCount();
    // The first child has no neighbour, so a script there is placed against the font's ascent. A
    // row without a parent is at least as deep as its font; a nested one only as deep as its
    // children.
    const RunningTotals start{0, tm.ascent - tm.internalLeading, 0, Parent() ? 0 : tm.descent};
    // The first child that is not the one measured last time unchanged: the
    // totals up to it still hold.
    int from = 0;
    // Kept totals hold only if they grew from the same start, which changes with the font and when
    // the row gains or loses its parent.
    if (n > 0 && m_totalsValid && !m_totals.empty() && m_totals[0].prev == start.prev
        && m_totals[0].descent == start.descent && !m_caretPositions.isEmpty()) {
        from = UnchangedPrefix(std::min({n, int(m_measuredChildren.size()), int(m_caretPositions.size()) - 1,
                                         int(m_totals.size()) - 1}));
    }
    if (n > 0) {
        if (from > 0 && from <= m_firstBracket) {
            // No bracket stands among the unchanged children: only those
            // from the first changed one on can pair or stretch.
            m_firstBracket = MatchBrackets(from);
        } else {
            // A change may lie between two brackets or behind an opener, so the whole row is
            // paired again.
            m_firstBracket = MatchBrackets(0);
            // A stretched bracket renewed its stamp.
            from = UnchangedPrefix(from);
        }
    }
    m_totals.resize(n + 1);
    m_measuredChildren.resize(n);
    m_caretPositions.resize(n + 1);
    // m_totals[i] is the state before child i, and the entry at n that of the whole row. Widths 10
    // and 5 give 0, 10 and 15.
    RunningTotals s = from > 0 ? m_totals[from] : start;
    m_caretPositions[0] = 0;
    for (int i = from; i < n; ++i) {
        TKXEqNode *child = GetChild(i);
        m_totals[i] = s;
        int contribution = 0;
        const int e = EffectiveAscent(child, s.prev, contribution);
        s.ascent = std::max(s.ascent, e);
        s.descent = std::max(s.descent, contribution);
        s.width += child->GetWidth();
        s.prev = e;
        // Running sums of the caret lengths: children of 1, 3 and 1 give 0, 1, 4, 5.
        m_caretPositions[i + 1] = m_caretPositions[i] + child->GetCaretLength();
    }
    // The stamps are read once every child is measured: measuring one
    // (a bracket stretched) may renew another's.
    for (int i = from; i < n; ++i)
        m_measuredChildren[i] = {GetChild(i), GetChild(i)->EditStamp()};
    m_totals[n] = s;
    m_totalsValid = true;
    m_measuredClock = ChangeClock();
    // Takes the smaller value, as an earlier measure may have left children that were not placed
    // yet.
    m_placeFrom = std::min(m_placeFrom, from);
    m.ascent = s.ascent;
    m.descent = s.descent;
    m.width = s.width;
    return m;
}

void TKXEqRow::PlaceChildren()
{
    const TextMetric tm = GetTextMetrics(GetFont());
    const int n = GetCount();
    const int x0 = EmPercent(m_boxMargin);
    const int ascent = GetAscent();
    // The kept totals fit only when there is one more of them than children; otherwise the same
    // walk is done afresh below.
    if (m_totals.size() == size_t(n) + 1) {
        // Children before the first one measured again keep their places
        // while the row's ascent stays.
        const int from = m_placedAscent == ascent ? std::min(m_placeFrom, n) : 0;
        // m_totals[i + 1].prev is the effective ascent of child i, so its top lies that much above
        // the baseline: in a row of ascent 14, a child with 12 is placed at y = 2.
        for (int i = from; i < n; ++i)
            GetChild(i)->SetPosition(x0 + m_totals[i].width, ascent - m_totals[i + 1].prev);
        // Nothing is left to place until a measure lowers this again.
        m_placeFrom = n;
        m_placedAscent = ascent;
        return;
    }
    int x = x0;
    int prev = tm.ascent - tm.internalLeading;
    for (TKXEqNode *child : GetChildren()) {
        int contribution = 0;
        const int e = EffectiveAscent(child, prev, contribution);
        child->SetPosition(x, ascent - e);
        x += child->GetWidth();
        prev = e;
    }
    m_placeFrom = 0;
    m_placedAscent.reset();
}

// Paints only the box of an empty row that has a parent; an empty row at the top shows nothing.
void TKXEqRow::Draw(Canvas &canvas)
{
    if (GetCount() > 0 || !Parent())
        return;
    CanvasStateSaver saver(canvas);
    if (TKXEqDocument *doc = GetDocument()) {
        canvas.setPen(doc->EmptyBoxPen);
        canvas.setBrush(doc->EmptyBoxBrush);
    } else {
        canvas.setPen(TKXEqDocument::DefaultEmptyBoxPen());
        canvas.setBrush(TKXEqDocument::DefaultEmptyBoxBrush());
    }
    canvas.rectangle(EmPercent(m_boxMargin), 0, GetWidth(), GetHeight());
}

// ---- caches -----------------------------------------------------------------

void TKXEqRow::Invalidate()
{
    TKXEqList::Invalidate();
    // With no positions kept, the next measure cannot reuse a prefix and adds up the whole row.
    m_caretPositions.clear();
}

void TKXEqRow::InvalidateUpward()
{
    // The caret positions are kept: they count only while the row holds
    // metrics (HasCaretPositions), and the next measure starts from them.
    TKXEqList::InvalidateUpward();
}

int TKXEqRow::GetCaretLength()
{
    if (GetCount() == 0)
        return 1;
    if (HasCaretPositions())
        return m_caretPositions.last();
    int n = 0;
    for (TKXEqNode *child : GetChildren())
        n += child->GetCaretLength();
    return n;
}

// Finds the child that holds caret position `pos`, with `offset` counted from that child's start.
// A position on a border belongs to the child on its right, and one at or past the end gives the
// child count with offset 0.
int TKXEqRow::ChildAtCaretPos(int pos, int &offset)
{
    if (HasCaretPositions()) {
        // The first child whose span ends past `pos`.
        const auto ends = m_caretPositions.cbegin() + 1;
        // With positions 0, 1, 4, 5 and pos 2, the first end above 2 is 4: child 1, offset 2 - 1 =
        // 1.
        const auto it = std::upper_bound(ends, m_caretPositions.cend(), pos);
        if (it == m_caretPositions.cend()) {
            offset = 0;
            return GetCount();
        }
        const int i = int(it - ends);
        offset = pos - m_caretPositions[i];
        m_searchHint = i;
        return i;
    }
    int start = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const int len = GetChild(i)->GetCaretLength();
        if (pos < start + len) {
            offset = pos - start;
            m_searchHint = i;
            return i;
        }
        start += len;
    }
    offset = 0;
    return GetCount();
}

// ---- hit testing and editing ------------------------------------------------

bool TKXEqRow::ContainsPoint(int x, int y)
{
    return x >= EmPercent(m_boxMargin) && x < GetWidth() && y >= 0 && y < GetHeight();
}

TKXEqNode *TKXEqRow::NodeAt(int x, int y)
{
    TKXEqNode *hit = TKXEqList::NodeAt(x, y);
    if (!hit)
        return nullptr;
    // A hit on a child that is no row is reported as this row.
    return hit->IsRow() ? hit : this;
}

// A negative position counts as 0 and one past the end appends. On a border the nodes go before
// the child to the right; inside a child the request is passed on with the offset local to it, and
// that child decides the result.
TKXEqNode *TKXEqRow::InsertSiblings(const TKXEqNodeList &nodes, int pos)
{
    if (nodes.isEmpty())
        return nullptr;
    int offset = 0;
    const int index = ChildAtCaretPos(std::max(0, pos), offset);
    if (index >= GetCount()) {
        AddAll(nodes);
        return nodes.first();
    }
    TKXEqNode *child = GetChild(index);
    if (offset == 0) {
        InsertBefore(nodes, child);
        return nodes.first();
    }
    return child->InsertSiblings(nodes, offset);
}

bool TKXEqRow::GetCaretHome(TKXEqRow *&row, int &pos)
{
    row = this;
    pos = 0;
    return true;
}

// ---- output -----------------------------------------------------------------

std::unique_ptr<TKXEqNode> TKXEqRow::Clone() const
{
    // The copy gets the margin and the children but none of the cached totals, so it is measured
    // from the start.
    auto row = std::make_unique<TKXEqRow>(m_boxMargin);
    ClonedChildrenInto(*row);
    return row;
}

void TKXEqRow::WriteXml(QStringList &lines, int depth) const
{
    lines << QString(depth, u' ') + QStringLiteral("<mrow>");
    for (const TKXEqNode *child : GetChildren())
        child->WriteXml(lines, depth + 1);
    lines << QString(depth, u' ') + QStringLiteral("</mrow>");
}

// An empty text counts as blank too, as does one of white space only.
bool TKXEqRow::IsBlankChild(const TKXEqNode *child)
{
    if (auto *ch = dynamic_cast<const TKXEqChar *>(child))
        return ch->Character() == u' ';
    auto *t = dynamic_cast<const TKXEqText *>(child);
    return t && t->Text().trimmed().isEmpty();
}

// Writes child `i`, together with any that belong to it, and sets `next` to the first child not
// yet written.
QString TKXEqRow::TextSegment(int i, int &next) const
{
    const TKXEqDocument *doc = GetDocument();
    const bool authoring = doc && doc->Authoring;
    const int n = GetCount();
    const TKXEqNode *child = GetChild(i);
    next = i + 1;
    // A whole number followed by a fraction of two integers becomes one command, and blanks
    // between them are dropped: 2, a space and 1/3 give "@MNUM{2;1;3}". In authoring documents the
    // parts are written one by one.
    if (!authoring && child->IsInteger() && i + 1 < n) {
        int j = i + 1;
        while (j < n && IsBlankChild(GetChild(j)))
            ++j;
        const TKXEqNode *num = nullptr;
        const TKXEqNode *den = nullptr;
        if (j < n && GetChild(j)->GetFractionParts(num, den) && num && den && num->IsInteger() && den->IsInteger()) {
            next = j + 1;
            return QStringLiteral("@MNUM{") + child->GetText() + u';' + num->GetText() + u';' + den->GetText() + u'}';
        }
    }
    QString out = child->GetText();
    // Without the space, the function and the variable after it would run together as "logx" and
    // the border between them would be lost.
    if (auto *t = dynamic_cast<const TKXEqText *>(child);
        t && t->Kind() == TKXEqTextKind::Function && t->Text().compare(u"log", Qt::CaseInsensitive) == 0 && i + 1 < n) {
        auto *after = dynamic_cast<const TKXEqText *>(GetChild(i + 1));
        if (after && after->Kind() == TKXEqTextKind::Text && after->Text().compare(u"x", Qt::CaseInsensitive) == 0)
            out += u' ';
    }
    return out;
}

QString TKXEqRow::GetText() const
{
    QString out;
    // `next` is at least i + 1 after each call, so the loop ends, and children taken into a mixed
    // number are not written twice.
    for (int i = 0, next = 0; i < GetCount(); i = next)
        out += TextSegment(i, next);
    return out;
}
