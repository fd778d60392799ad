// Roots: RT, a square root or a root with an index row.
#pragma once

#include "equation/KXEqComposite.h"

class TKXEqSqrt : public TKXEqComposite
{
public:
    // A square root, or a root with an index row.
    explicit TKXEqSqrt(bool withIndex = false) { AddEmptyArgs(withIndex ? 2 : 1); }
    explicit TKXEqSqrt(TKXEqRow *radicand) { AddArg(radicand); }

    TKXEqMetrics Measure() override;
    // The index is set smaller.
    FontValue ChildStyle(const TKXEqNode *child) const override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override;
    TKXEqNode *NodeAt(int x, int y) override;
    TKXEqRow *GetLastRow() override;
    TKXEqRow *GetFirstRow() override;
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("RT"); }
    QString ClassName() const override { return QStringLiteral("TKXEqSqrt"); }

    TKXEqRow *Radicand() const { return GetArg(0); }
    TKXEqRow *Index() const { return GetArg(1); }
};
