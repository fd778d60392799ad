// Tokens of the expression language.
//
// The scanner turns expression text into tokens: numbers (no exponent, no
// sign), tilde references, at-sign object references and commands, model
// names, quoted strings, entities, operators, and keywords matched without
// regard to case and without a word boundary (so "sinx" is SIN then x, and
// "cost" is COS then t). The letter-splitting variant, which every parser of
// the system uses, reads a letter word that forms no token as one-letter
// symbols (xy is x times y). Solutions and student answers share these rules,
// quirks included.
#pragma once

#include <QString>
#include <string>

namespace QMXTok {
enum Kind : int {
    EOF_ = 0, Integer = 1, Float = 2, Dollar = 3, Variable = 4, Symbolic = 5, Entity = 6, Object = 7, Model = 8,
    String = 9, Or = 10, And = 11, Not = 12, Eq = 13, Lt = 14, Gt = 15, Le = 16, Ge = 17, Ne = 18, Contains = 19,
    Only = 20, LBrack = 21, Comma = 22, RBrack = 23, Bar = 24, Question = 25, Plus = 26, Minus = 27, Star = 28,
    Slash = 29, Times = 30, DivEnt = 31, Caret = 32, Bang = 33, Sup = 34, RBrace = 35, Rt = 36, Semi = 37,
    AbsCmd = 38, LParen = 39, RParen = 40, DivCmd = 41, LBracketEnt = 42, RBracketEnt = 43, LBraceEnt = 44,
    RBraceEnt = 45, Pi = 46, E = 47, PiEnt = 48, ExpEnt = 49, InfEnt = 50, Math = 51, Meval = 52, Min = 53,
    Max = 54, FillArray = 55, SubArray = 56, Frac2Mnum = 57, SymEq = 58, Reduce = 59, Sin = 60, Cos = 61,
    Tan = 62, Sec = 63, Csc = 64, Cot = 65, Sinh = 66, Cosh = 67, Tanh = 68, Sech = 69, Csch = 70, Coth = 71,
    IfThen = 72, Log = 73, Sub = 74, LBrace = 75, Abs = 76, ArcSin = 77, ArcCos = 78, ArcTan = 79, ArcSinh = 80,
    ArcCosh = 81, ArcTanh = 82, Exp = 83, Sqrt = 84, Ln = 85, Floor = 86, Ceil = 87, Gcs = 88, Gcsr = 89,
    ArcSec = 90, ArcCsc = 91, ArcCot = 92, ArcSech = 93, ArcCsch = 94, ArcCoth = 95, Div = 96, DivX = 97,
    Gcf = 98, Lcm = 99, MinU = 100, MaxU = 101, Mod = 102, RtX = 103, Round = 104, Trunc = 105, SimpAB = 106,
    SimpBA = 107, LogX = 108, Perm = 109, Comb = 110, EqCase = 111, NEqCase = 112, Mnum = 113, Num = 114,
    Cnum = 115, Curr = 116, Negp = 117, True = 118, False = 119, NoSym = 120
};
constexpr int kCount = 121;
} // namespace QMXTok

struct QMXToken
{
    int kind = QMXTok::EOF_;
    int pos = 0;  // start offset, in code points
    int len = 0;  // length, in code points
    int line = 1; // first line is 1
    int col = 0;  // 2 for the first character of the text (see columnOf)
};

class TQMXExprParserScanner
{
public:
    // `splitLetters`: the letter-splitting variant used by every parser.
    explicit TQMXExprParserScanner(const QString &text, bool splitLetters = true);

    // Skips white space and reads the next token.
    QMXToken ScanToken();
    // The token's text as written.
    QString tokenText(const QMXToken &t) const;
    int length() const { return int(m_text.size()); }

    // Message shown when a token of this kind was expected: "EOF expected",
    // "\")\" expected", "not expected", ...
    static QString expectedMessage(int kind);
    static QString fixedText(int kind);

private:
    char32_t at(int i) const; // 0 past the end, and for the codes 0 and 26
    static char32_t upper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
    void advanceTo(int newPos);
    int scanKeyword(int start, int &kind) const;
    int scanTilde(int start, bool &ok) const;
    int scanAt(int start, int &kind) const;
    // The steps of ScanToken: each answers the length of the token at
    // `start` and sets its kind.
    void skipBlanks();
    int scanAny(int start, int &kind, bool &literal) const;
    int scanNumber(int start, int &kind) const;
    int scanEntity(int start, int &kind) const;
    int scanModel(int start, int &kind) const;
    int scanString(int start, int &kind) const;
    int scanOperator(int start, int &kind) const;
    void checkLiteral(QMXToken &t) const;

    std::u32string m_text;
    bool m_split;
    int m_pos = 0;
    int m_line = 1;
    int m_lineStart = -2;
};
