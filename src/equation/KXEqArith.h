// The written arithmetic of the exercises: long division with or without a
// quotient, the cis angle form and the synthetic-division bracket, a
// two-column check of an equation, mixed numbers, and prime marks after an
// expression.
#pragma once

#include "equation/KXEqComposite.h"

#include <vector>

// Rows: dividend, divisor, and the quotient when made with one.
class TKXEqLDiv : public TKXEqComposite
{
public:
    explicit TKXEqLDiv(bool withQuotient = false);

    KXEQ_DRAWN_KIND(TKXEqLDiv)

    bool HasQuotient() const { return GetCount() >= 3; }
};

// Two rows. CIS closes its second row with a slanted stroke; SYNDIV closes
// its first row with an upright corner.
class TKXEqCIS : public TKXEqComposite
{
public:
    enum Kind { Cis = 1, SynDiv };
    explicit TKXEqCIS(int kind = Cis);

    KXEQ_DRAWN_KIND(TKXEqCIS)

    int Kind() const { return m_kind; }

private:
    TKXEqRow *LeftPart() const { return GetArg(m_kind == Cis ? 0 : 1); }
    TKXEqRow *RightPart() const { return GetArg(m_kind == Cis ? 1 : 0); }
    int m_kind;
};

// A header equation over two columns of work: rows are the header, then n
// left cells, then n right cells.
class TKXEqCheck : public TKXEqStack
{
public:
    // With the header row only.
    TKXEqCheck();

    TKXEqMetrics Measure() override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override;
    QString GetText() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("CHECK"); }
    std::unique_ptr<TKXEqNode> Clone() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqCheck"); }

    // Appends the cells of both columns (taking ownership). The shorter
    // column is padded with empty cells, so every cell keeps a partner and
    // is written back.
    void AddColumns(std::vector<TKXEqRow *> left, std::vector<TKXEqRow *> right);
    // Appends one pair of empty cells at the ends of the columns.
    void AddPair();
    // "{" header ";" group ";" group "}", group = "{" cell {";" cell} "}";
    // the shorter group is padded with empty cells.
    void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) override;

    TKXEqRow *Header() const { return GetArg(0); }
    int PairCount() const { return std::max(GetCount() - 1, 0) / 2; }
    TKXEqRow *GetLeftCell(int i) const { return i >= 0 && i < PairCount() ? GetArg(i + 1) : nullptr; }
    TKXEqRow *GetRightCell(int i) const { return i >= 0 && i < PairCount() ? GetArg(PairCount() + i + 1) : nullptr; }
    int LeftWidth() const { return m_leftWidth; }
    int RightWidth() const { return m_rightWidth; }
    int HeaderOffset() const { return m_headerOffset; }

private:
    int m_leftWidth = 0;
    int m_rightWidth = 0;
    int m_headerOffset = 0;
};

// Whole part, numerator, denominator.
class TKXEqMnum : public TKXEqStack
{
public:
    TKXEqMnum();

    TKXEqMetrics Measure() override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override;
    void PaintChildren(Canvas &canvas) override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("MNUM"); }
    std::unique_ptr<TKXEqNode> Clone() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqMnum"); }

    // Shown in an editable document, or when all three rows are complete.
    bool IsShown() const;
    int BarOffset() const { return m_barOffset; }

protected:
    // Paints nothing while hidden.
    void PaintLaidOut(Canvas &canvas) override;

private:
    int m_barOffset = 0;
};

// One, two or three prime marks (kind 0, 1, 2) after an expression.
class TKXEqPrime : public TKXEqComposite
{
public:
    explicit TKXEqPrime(int kind = 0);

    KXEQ_DRAWN_KIND(TKXEqPrime)

    int Kind() const { return m_kind; }
    // The Symbol-font prime byte, once per mark.
    QString PrimeText() const;

private:
    quint8 m_kind;
    int m_internalLeading = 0;
};
