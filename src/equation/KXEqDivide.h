// Fractions: DIV, and DIVSM in a smaller font.
#pragma once

#include "equation/KXEqComposite.h"

class TKXEqDivide : public TKXEqStack
{
public:
    // The drawing rules of a fraction bar and its parts, in percent of the
    // font's height (a mixed number follows them too).
    // Space between the bar and each part, so neither touches the bar.
    static constexpr int kPartGapPercent = 10;
    // Least room above the bar, so an empty or flat numerator still clears it.
    static constexpr int kMinAbovePercent = 35;
    // How far the bar reaches past the wider part on each side.
    static constexpr int kBarOverhangPercent = 8;
    // Clear space outside each end of the bar, parting it from its neighbours.
    static constexpr int kSideMarginPercent = 12;
    // The bar sits half the font's ascent above the baseline, through the
    // middle of the letters beside the fraction.
    static constexpr double kBarRiseOfAscent = 0.5;

    explicit TKXEqDivide(bool small = false) : m_small(small) { AddEmptyArgs(2); }

    TKXEqMetrics Measure() override;
    // A small fraction is set smaller than the row around it.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override;
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return m_small ? QStringLiteral("DIVSM") : QStringLiteral("DIV"); }
    QString ClassName() const override { return QStringLiteral("TKXEqDivide"); }
    bool GetFractionParts(const TKXEqNode *&numerator, const TKXEqNode *&denominator) const override;

    bool IsSmall() const { return m_small; }
    int BarOffset() const { return m_barOffset; }
    // Both parts are integers: a row writes an integer before it as a mixed
    // number.
    bool IsMixedNumberCandidate() const;
    // Drawn in an editor, or when both parts are complete.
    bool IsShown() const;

protected:
    // Paints nothing while hidden.
    void PaintLaidOut(Canvas &canvas) override;

private:
    bool m_small;
    int m_barOffset = 0;
};
