// Marks at the sides of one argument row that grow with it: vertical bars
// (absolute value and norms) and bracket pairs of five shapes, or a square
// bracket turned on its side above and below. The marks are always drawn
// with lines, never with font glyphs.
#pragma once

#include "equation/KXEqComposite.h"

class TKXEqABS : public TKXEqComposite
{
public:
    enum Kind { Abs = 1, Norm, NormL, NormR, AbsL, AbsR };
    explicit TKXEqABS(int kind = Abs);

    KXEQ_DRAWN_KIND(TKXEqABS)

    int Kind() const { return m_kind; }
    static const char *CommandOf(int kind);

private:
    int m_kind;
};

class TKXEqCBrace : public TKXEqComposite
{
public:
    enum Kind {
        CBrace = 1, CBraceL, CBraceR,
        Paren, ParenL, ParenR,
        Brace, BraceL, BraceR,
        Vector, VectorL, VectorR,
        GrInt, DBraceL, DBraceR,
        HBrace, HBraceT, HBraceB
    };
    explicit TKXEqCBrace(int kind = CBrace);

    KXEQ_DRAWN_KIND(TKXEqCBrace)

    int Kind() const { return m_kind; }
    // The width of one side mark, found by Measure.
    int MarkWidth() const { return m_markWidth; }
    bool HasLeftMark() const;
    bool HasRightMark() const;
    static const char *CommandOf(int kind);

private:
    int m_kind;
    int m_markWidth = 0;
};
