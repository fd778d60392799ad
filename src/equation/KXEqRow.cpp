#include "equation/KXEqRow.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqGlyphs.h"
#include "equation/KXEqText.h"
#include "equation/KXEqTextParser.h"
#include "equation/KXEqUtils.h"

// ---- normalisation ----------------------------------------------------------

void TKXEqRow::FlattenRows()
{
    for (int i = 0; i < GetCount();) {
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
    }
}

void TKXEqRow::MergeTexts()
{
    for (int i = 0; i + 1 < GetCount();) {
        auto *first = dynamic_cast<TKXEqText *>(GetChild(i));
        auto *next = first ? dynamic_cast<TKXEqText *>(GetChild(i + 1)) : nullptr;
        if (!next) {
            ++i;
            continue;
        }
        first->Append(*next);
        delete Remove(next);
    }
}

void TKXEqRow::SetupTokenizer(TKXEqTextParser &t, TKXEqDocument *doc)
{
    if (!doc)
        return;
    t.ThousandsAllowed = doc->AllowCommaNumbers;
    t.CurrencyAllowed = doc->AllowDollarNumbers;
    t.CurrencyType = doc->CurrencyType;
    t.NegParensAllowed = doc->AllowNegParens;
    t.SetFunctions(doc->GetInterpretFunctions() ? &doc->FunctionList : nullptr);
    t.FunctionsEnabled = doc->GetInterpretFunctions();
    t.OnVarExists = doc->OnVarExists;
    t.Numbers = doc->Numbers;
    t.LeadingMinusAllowed = false;
    t.LeadingPointAllowed = false;
}

void TKXEqRow::RetokenizeTexts()
{
    TKXEqTextParser tokenizer;
    SetupTokenizer(tokenizer, GetDocument());
    for (int i = 0; i < GetCount(); ++i) {
        if (auto *text = dynamic_cast<TKXEqText *>(GetChild(i)))
            i += text->Retokenize(tokenizer); // the new nodes are tokens already
    }
}

void TKXEqRow::MatchBrackets()
{
    QList<TKXEqParen *> open;
    for (TKXEqNode *child : GetChildren()) {
        if (auto *paren = dynamic_cast<TKXEqParen *>(child)) {
            paren->SetPartner(nullptr);
            paren->SetStretchAscent(0);
            paren->SetStretchDescent(0);
            if (paren->IsOpeningBracket()) {
                open.append(paren);
            } else if (paren->IsClosingBracket()) {
                while (!open.isEmpty()) {
                    TKXEqParen *opener = open.takeLast();
                    if (TKXEqParen::IsBracketPartner(opener->Character(), paren->Character())) {
                        paren->SetStretchAscent(opener->StretchAscent());
                        paren->SetStretchDescent(opener->StretchDescent());
                        paren->SetPartner(opener);
                        opener->SetPartner(paren);
                        break;
                    }
                }
            }
            continue;
        }
        if (open.isEmpty())
            continue;
        const int a = child->GetAscent();
        const int d = child->GetDescent();
        for (TKXEqParen *p : open) {
            p->SetStretchAscent(std::max(p->StretchAscent(), a));
            p->SetStretchDescent(std::max(p->StretchDescent(), d));
        }
    }
}

// ---- measuring and placing -------------------------------------------------

int TKXEqRow::EffectiveAscent(TKXEqNode *child, int prev, int &descentContribution)
{
    const int a = child->GetAscent();
    const int d = child->GetDescent();
    switch (child->ScriptKind()) {
    case TKXEqScriptKind::Subscript: {
        const int e = prev / 3;
        descentContribution = a + d - e;
        return e;
    }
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
    if (GetCount() > 0) {
        FlattenRows();
        if (!m_mergingSuspended)
            MergeTexts();
        RetokenizeTexts();
    }
    TKXEqList::MeasureChildren();
}

TKXEqMetrics TKXEqRow::Measure()
{
    if (GetCount() > 0)
        MatchBrackets();
    const FontValue &font = GetFont();
    const TextMetric tm = GetTextMetrics(font);
    const int em = EqEmWidth(font);
    TKXEqMetrics m;
    m.emSize = em;
    if (GetCount() == 0) {
        m.ascent = tm.ascent - tm.internalLeading;
        m.descent = tm.descent;
        m.width = EqRound(double(m_boxMargin) * em / 100.0) + (2 * em) / 3;
        m_caretPositions = {0, 1};
        return m;
    }
    m.descent = Parent() ? 0 : tm.descent;
    int prev = tm.ascent - tm.internalLeading;
    for (TKXEqNode *child : GetChildren()) {
        int contribution = 0;
        const int e = EffectiveAscent(child, prev, contribution);
        m.ascent = std::max(m.ascent, e);
        m.descent = std::max(m.descent, contribution);
        m.width += child->GetWidth();
        prev = e;
    }
    m_caretPositions.resize(GetCount() + 1);
    m_caretPositions[0] = 0;
    for (int i = 0; i < GetCount(); ++i)
        m_caretPositions[i + 1] = m_caretPositions[i] + GetChild(i)->GetCaretLength();
    return m;
}

void TKXEqRow::PlaceChildren()
{
    const TextMetric tm = GetTextMetrics(GetFont());
    int x = EmPercent(m_boxMargin);
    int prev = tm.ascent - tm.internalLeading;
    const int ascent = GetAscent();
    for (TKXEqNode *child : GetChildren()) {
        int contribution = 0;
        const int e = EffectiveAscent(child, prev, contribution);
        child->SetPosition(x, ascent - e);
        x += child->GetWidth();
        prev = e;
    }
}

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
    m_caretPositions.clear();
}

void TKXEqRow::InvalidateUpward()
{
    m_caretPositions.clear();
    TKXEqList::InvalidateUpward();
}

int TKXEqRow::GetCaretLength()
{
    if (GetCount() == 0)
        return 1;
    int n = 0;
    for (TKXEqNode *child : GetChildren())
        n += child->GetCaretLength();
    return n;
}

int TKXEqRow::ChildAtCaretPos(int pos, int &offset)
{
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
    return hit->IsRow() ? hit : this;
}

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

QString TKXEqRow::GetText() const
{
    const TKXEqDocument *doc = GetDocument();
    const bool authoring = doc && doc->Authoring;
    QString out;
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
        const TKXEqNode *child = GetChild(i);
        if (!authoring && child->IsInteger() && i + 1 < n) {
            int j = i + 1;
            while (j < n) {
                const TKXEqNode *c = GetChild(j);
                if (auto *ch = dynamic_cast<const TKXEqChar *>(c); ch && ch->Character() == u' ')
                    ++j;
                else if (auto *t = dynamic_cast<const TKXEqText *>(c); t && t->Text().trimmed().isEmpty())
                    ++j;
                else
                    break;
            }
            const TKXEqNode *num = nullptr;
            const TKXEqNode *den = nullptr;
            if (j < n && GetChild(j)->GetFractionParts(num, den) && num && den && num->IsInteger()
                && den->IsInteger()) {
                out += QStringLiteral("@MNUM{") + child->GetText() + u';' + num->GetText() + u';' + den->GetText()
                       + u'}';
                i = j;
                continue;
            }
        }
        out += child->GetText();
        if (auto *t = dynamic_cast<const TKXEqText *>(child);
            t && t->Kind() == TKXEqTextKind::Function && t->Text().compare(u"log", Qt::CaseInsensitive) == 0
            && i + 1 < n) {
            auto *next = dynamic_cast<const TKXEqText *>(GetChild(i + 1));
            if (next && next->Kind() == TKXEqTextKind::Text && next->Text().compare(u"x", Qt::CaseInsensitive) == 0)
                out += u' ';
        }
    }
    return out;
}
