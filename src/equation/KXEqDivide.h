// Fractions: DIV, and DIVSM in a smaller font.
#pragma once

#include "equation/KXEqComposite.h"

class TKXEqDivide : public TKXEqStack
{
public:
    explicit TKXEqDivide(bool small = false) : m_small(small) { AddEmptyArgs(2); }

    TKXEqMetrics Measure() override;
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
