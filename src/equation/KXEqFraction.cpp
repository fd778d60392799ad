/*
 * Lays out and draws fractions and roots from argument rows. Measure takes the sizes of the rows
 * and adds the space for the bar or the root sign; PlaceChildren and Draw then work back from the
 * finished size with the same percentages, so these have to change together. A fraction can also
 * be hidden, and its measuring, placing and painting all ask IsShown.
 */
#include "equation/KXEqFraction.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqUtils.h"

// ---- TKXEqDivide ----------------------------------------------------------------

bool TKXEqDivide::IsShown() const
{
    // An editable document shows the fraction even with unfinished rows, so that they can be
    // filled in. Otherwise, or without a document, both rows must be complete.
    const TKXEqDocument *doc = GetDocument();
    if (doc && doc->Editable)
        return true;
    const TKXEqRow *num = GetArg(0);
    const TKXEqRow *den = GetArg(1);
    return num && den && num->IsComplete() && den->IsComplete();
}

bool TKXEqDivide::IsMixedNumberCandidate() const
{
    const TKXEqRow *num = GetArg(0);
    const TKXEqRow *den = GetArg(1);
    return num && den && num->IsInteger() && den->IsInteger();
}

bool TKXEqDivide::GetFractionParts(const TKXEqNode *&numerator, const TKXEqNode *&denominator) const
{
    // On false the two output pointers are left untouched.
    if (m_small || GetCount() != 2)
        return false;
    numerator = GetArg(0);
    denominator = GetArg(1);
    return true;
}

TKXEqMetrics TKXEqDivide::Measure()
{
    // The font shrinks before the rows are measured, so their sizes belong to the smaller font.
    if (m_small)
        ShrinkFont();
    TKXEqRow *num = GetArg(0);
    TKXEqRow *den = GetArg(1);
    if (num)
        num->GetMetrics();
    if (den)
        den->GetMetrics();
    TKXEqMetrics m;
    if (!IsShown()) {
        m_barOffset = 0;
        return m;
    }
    const TextMetric tm = GetTextMetrics();
    // With h 100, both rows 80 up and 20 down, and a font ascent of 80: below is max(100, 90) + 20
    // = 120 and above is max(35, 30) + 80 = 115. The bar lies 40 over the baseline, giving ascent
    // 155 and descent 80.
    const int h = EqFontHeight(tm);
    const int gap = Percent(10, h);
    int below = h;
    if (den)
        below = std::max(h, den->GetAscent() + gap) + den->GetDescent();
    int above = Percent(35, h);
    if (num) {
        above = std::max(above, num->GetDescent() + gap);
        above += num->GetAscent();
    }
    m.width = std::max(num ? num->GetWidth() : 0, den ? den->GetWidth() : 0) + 2 * Percent(8, h) + 2 * Percent(12, h);
    m_barOffset = EqRound(tm.ascent * 0.5);
    m.ascent = above + m_barOffset;
    m.descent = below - m_barOffset;
    m.emSize = h;
    return m;
}

void TKXEqDivide::PlaceChildren()
{
    if (!IsShown())
        return;
    const int w = GetWidth();
    if (TKXEqRow *num = GetArg(0))
        num->SetPosition((w - num->GetWidth()) / 2, 0);
    if (TKXEqRow *den = GetArg(1))
        den->SetPosition((w - den->GetWidth()) / 2, GetHeight() - den->GetHeight());
}

void TKXEqDivide::Paint(Canvas &canvas)
{
    if (IsShown())
        TKXEqStack::Paint(canvas);
}

void TKXEqDivide::Draw(Canvas &canvas)
{
    // This is the value of above in Measure. The rows are inset by at least 20 percent and the bar
    // by 12, so it overhangs the wider row by 8 on each side.
    const int y = GetAscent() - m_barOffset;
    canvas.line(EmPercent(12), y, GetWidth() - EmPercent(12), y);
}

std::unique_ptr<TKXEqNode> TKXEqDivide::Clone() const
{
    auto node = std::make_unique<TKXEqDivide>(m_small);
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqDivide::WriteXml(QStringList &lines, int depth) const
{
    lines << QString(depth, u' ') + QStringLiteral("<mfrac>");
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</mfrac>");
}

// ---- TKXEqSqrt ----------------------------------------------------------------

TKXEqMetrics TKXEqSqrt::Measure()
{
    // With em 100 and a radicand 50 wide the width is 185. An index 60 wide adds 20 + 60 - 50 =
    // 30, since it overlaps the first half em of the sign.
    const int em = EqEmWidth(GetFont());
    TKXEqMetrics m;
    m.ascent = Percent(25, em) + 1;
    m.width = em + Percent(25, em) + Percent(10, em);
    if (TKXEqRow *r = Radicand()) {
        m.ascent = r->GetAscent() + Percent(25, em) + 1;
        m.descent = r->GetDescent();
        m.width += r->GetWidth();
    }
    if (TKXEqRow *index = Index()) {
        // Shrinking has to come before the index's width and height are read.
        index->ShrinkFont();
        m.width += Percent(20, em) + index->GetWidth() - em / 2;
        // Makes the total height at least one em plus the index, so PlaceChildren never puts the
        // index above the top edge.
        m.ascent = std::max(m.ascent, em + index->GetHeight() - m.descent);
    }
    m.emSize = em;
    return m;
}

void TKXEqSqrt::PlaceChildren()
{
    const int em = GetEmSize();
    const int w = GetWidth();
    const int h = GetHeight();
    if (TKXEqRow *index = Index())
        index->SetPosition(EmPercent(20), h - em - index->GetHeight());
    if (TKXEqRow *r = Radicand())
        r->SetPosition(w - r->GetWidth() - EmPercent(35), h - r->GetHeight());
}

void TKXEqSqrt::Draw(Canvas &canvas)
{
    const int w = GetWidth();
    const int h = GetHeight();
    const int rW = Radicand() ? Radicand()->GetWidth() : 0;
    const int rH = Radicand() ? Radicand()->GetHeight() : 0;
    // Left edge of the sign, found from the right: w less the radicand and the 135 percent that
    // Measure added. It is 0 without an index.
    const int e = w - rW - EmPercent(135);
    const int top = h - rH - EmPercent(25) - 1;
    const int m = EmPercent(100);
    canvas.polyline({QPoint(e + m / 8, h - m + (3 * m) / 8 - m / 8), QPoint(e + m / 4, h - m + m / 8),
                     QPoint(e + m / 2, h), QPoint(e + m - m / 4, top), QPoint(w - EmPercent(10), top)});
}

TKXEqNode *TKXEqSqrt::NodeAt(int x, int y)
{
    EnsureLayout();
    const int lx = x - GetLeft();
    const int ly = y - GetTop();
    if (ContainsPoint(lx, ly)) {
        // A point left of the index, or in the first half em when there is none, selects the root
        // itself; the rest is left to the base class, which gets the unshifted coordinates.
        const int limit = Index() ? Index()->GetLeft() : EmPercent(50);
        if (lx < limit)
            return this;
    }
    return TKXEqComposite::NodeAt(x, y);
}

TKXEqRow *TKXEqSqrt::GetLastRow()
{
    return Radicand() ? Radicand()->GetLastRow() : nullptr;
}

TKXEqRow *TKXEqSqrt::GetFirstRow()
{
    // Starts from the last child, while GetLastRow ends in the radicand, so the order of the rows
    // differs from the order of the children.
    TKXEqNode *last = LastChild();
    return last ? last->GetFirstRow() : nullptr;
}

std::unique_ptr<TKXEqNode> TKXEqSqrt::Clone() const
{
    auto node = std::make_unique<TKXEqSqrt>();
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqSqrt::WriteXml(QStringList &lines, int depth) const
{
    const QString tag = GetCount() > 1 ? QStringLiteral("mroot") : QStringLiteral("msqrt");
    lines << QString(depth, u' ') + u'<' + tag + u'>';
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</") + tag + u'>';
}
