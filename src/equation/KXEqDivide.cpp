/*
 * Lays out and draws a fraction as two centred rows with a bar between them. Measure fixes the
 * size and the bar's height over the baseline, and PlaceChildren and Draw then rely on both.
 * Outside an editor, an incomplete fraction takes the hidden path through measuring, placing and
 * painting.
 */
#include "equation/KXEqDivide.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqUtils.h"

// ---- TKXEqDivide ----------------------------------------------------------------

bool TKXEqDivide::IsShown() const
{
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
    // A small fraction is refused, and the output pointers are then left untouched.
    if (m_small || GetCount() != 2)
        return false;
    numerator = GetArg(0);
    denominator = GetArg(1);
    return true;
}

FontValue TKXEqDivide::OwnStyle(const FontValue &inherited) const
{
    return m_small ? EqScriptStyle(inherited) : inherited;
}

TKXEqMetrics TKXEqDivide::Measure()
{
    TKXEqRow *num = GetArg(0);
    TKXEqRow *den = GetArg(1);
    TKXEqMetrics m;
    if (!IsShown()) {
        m_barOffset = 0;
        return m;
    }
    const TextMetric tm = GetTextMetrics();
    const int h = EqFontHeight(tm);
    const int gap = Percent(kPartGapPercent, h);
    // With h = 100, a gap of 10 and rows of ascent 60 and descent 20, below is max(100, 70) + 20 =
    // 120 and above is max(35, 30) + 60 = 95.
    int below = h;
    if (den)
        below = std::max(h, den->GetAscent() + gap) + den->GetDescent();
    int above = Percent(kMinAbovePercent, h);
    if (num) {
        above = std::max(above, num->GetDescent() + gap);
        above += num->GetAscent();
    }
    m.width = std::max(num ? num->GetWidth() : 0, den ? den->GetWidth() : 0) + 2 * Percent(kBarOverhangPercent, h) +
              2 * Percent(kSideMarginPercent, h);
    // Raising the bar moves height from descent to ascent without changing the total, as both were
    // measured from the bar.
    m_barOffset = EqRound(tm.ascent * kBarRiseOfAscent);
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
    // Aligned to the bottom edge, so any spare room falls between bar and denominator.
    if (TKXEqRow *den = GetArg(1))
        den->SetPosition((w - den->GetWidth()) / 2, GetHeight() - den->GetHeight());
}

void TKXEqDivide::PaintLaidOut(Canvas &canvas)
{
    if (IsShown())
        TKXEqStack::PaintLaidOut(canvas);
}

void TKXEqDivide::Draw(Canvas &canvas)
{
    // Equals the "above" part from Measure, counted from the node's top.
    const int y = GetAscent() - m_barOffset;
    canvas.line(EmPercent(kSideMarginPercent), y, GetWidth() - EmPercent(kSideMarginPercent), y);
}

std::unique_ptr<TKXEqNode> TKXEqDivide::Clone() const
{
    auto node = std::make_unique<TKXEqDivide>(m_small);
    // The constructor already added two empty rows, and the clones would follow them as arguments
    // 2 and 3.
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqDivide::WriteXml(QStringList &lines, int depth) const
{
    lines << QString(depth, u' ') + QStringLiteral("<mfrac>");
    // Child order matters, since mfrac takes the numerator first.
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</mfrac>");
}
