// Content above and below other content: the integral and summation signs
// (glyphs of the Symbol font) with optional lower and upper limits, and a
// row set over and/or under a base row. The integral sign is built from its
// top and bottom halves, so it grows with its limits.
#pragma once

#include "equation/KXEqComposite.h"

// A big operator: a sign (integral or sum) with either no limits or two limit
// rows, lower and upper, stacked over it and set smaller. An operator read in
// its entity form has no limits; limits given to one are written in the
// command form so they are not lost.
class TKXEqBigOp : public TKXEqStack
{
public:
    // The limits are set smaller.
    FontValue ChildStyle(const TKXEqNode *child) const override;
    void PlaceChildren() override;
    QString GetText() const override;

    // With two empty limit rows, removes both.
    void DropEmptyLimits();
    // Reads the limits and drops them when both are empty.
    void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) override;
    TKXEqRow *Lower() const { return GetCount() == 2 ? GetArg(0) : nullptr; }
    TKXEqRow *Upper() const { return GetCount() == 2 ? GetArg(1) : nullptr; }

protected:
    explicit TKXEqBigOp(bool entity) : m_entity(entity) {}
    // The entity text ("&sum;") written when there are no limits to keep.
    virtual QString EntityText() const = 0;
    // The node's size with a sign signHeight tall and m_glyphWidth wide.
    TKXEqMetrics MeasureWithLimits(int signHeight);

    bool m_entity = false;
    int m_glyphWidth = 0;
    int m_internalLeading = 0;
};

class TKXEqIntegral : public TKXEqBigOp
{
public:
    // Without rows and flags; the reader adds the two limit rows.
    TKXEqIntegral() : TKXEqBigOp(false) {}
    // The entity form ("&integral;", or "&contourintegral;" with contour).
    TKXEqIntegral(bool entity, bool contour = false) : TKXEqBigOp(entity), m_contour(entity && contour) {}

    TKXEqMetrics Measure() override;
    void Draw(Canvas &canvas) override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("INTEGRAL"); }
    std::unique_ptr<TKXEqNode> Clone() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqIntegral"); }

    bool IsContour() const { return m_contour; }

protected:
    QString EntityText() const override;

private:
    bool m_contour = false;
    int m_glyphHeight = 0;
};

class TKXEqSum : public TKXEqBigOp
{
public:
    TKXEqSum() : TKXEqBigOp(false) {}
    explicit TKXEqSum(bool entity) : TKXEqBigOp(entity) {}

    TKXEqMetrics Measure() override;
    void Draw(Canvas &canvas) override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("SUM"); }
    std::unique_ptr<TKXEqNode> Clone() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqSum"); }

    // The font of the sign: the node's font named "Symbol", 1.5 times the size.
    FontValue SignFont() const;

protected:
    QString EntityText() const override { return QStringLiteral("&sum;"); }
};

class TKXEqOverUnder : public TKXEqComposite
{
public:
    enum Kind { OverUnder = 1, Over, Under };
    explicit TKXEqOverUnder(int kind = OverUnder);

    TKXEqMetrics Measure() override;
    // The rows over and under the base are set smaller.
    FontValue ChildStyle(const TKXEqNode *child) const override;
    void PlaceChildren() override;
    void Draw(Canvas &) override {}
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override;
    std::unique_ptr<TKXEqNode> Clone() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqOverUnder"); }

    int Kind() const { return m_kind; }
    TKXEqRow *Base() const { return GetArg(0); }
    TKXEqRow *OverRow() const { return m_kind == Under ? nullptr : GetArg(1); }
    TKXEqRow *UnderRow() const { return m_kind == Under ? GetArg(1) : (m_kind == OverUnder ? GetArg(2) : nullptr); }
    static const char *CommandOf(int kind);

private:
    int m_kind;
};
