/*
 * Runs the scanner over short inputs and compares the kind, the text and, where given, the column
 * of each token with a table row. A row becomes one parameterized test: scanAll drains a fresh
 * scanner until the end token, and the test then asks that same scanner for the text of each
 * token. Further tests cover line counting, the wording of the expected-token messages, and the
 * pass over the raw text that tells closing absolute bars from opening ones before anything is
 * scanned.
 */
#include "expr/QMXExprParser.h"
#include "expr/QMXExprParserScanner.h"

#include <gtest/gtest.h>

namespace {

struct Tok
{
    // Holds a QMXTok constant as a plain int, compared directly with the kind of the scanned
    // token.
    int kind;
    const char *text;
    // Columns on the first line start at 2: in "sinx" the keyword is at 2 and the x at 5. After a
    // bare line feed the next line starts at 1, and after a carriage return and line feed at 2.
    int col = -1; // -1: not checked
};

struct ScanCase
{
    // Read as UTF-8, so a currency sign or an accented letter reaches the scanner as one
    // character.
    const char *input;
    std::vector<Tok> tokens; // EOF is checked separately
    // Handed to the scanner as its letter-splitting switch. With it "ex" gives two Symbolic
    // tokens, e and x; without it one NoSym token.
    bool split = true;
};

// Takes the scanner by reference because each ScanToken call moves it on; the caller needs the
// same object afterwards to turn tokens into text.
std::vector<QMXToken> scanAll(TQMXExprParserScanner &s)
{
    std::vector<QMXToken> out;
    // The bound keeps a scanner that never reports the end from hanging the run; the overlong list
    // then fails the size check instead.
    for (int guard = 0; guard < 1000; ++guard) {
        QMXToken t = s.ScanToken();
        // The end token is dropped, so rows never list it. An unclosed string shows up only as a
        // shorter list: "1 'abc" leaves just the integer.
        if (t.kind == QMXTok::EOF_)
            break;
        out.push_back(t);
    }
    return out;
}

class ScannerTable : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(ScannerTable, KindsTextsAndColumns)
{
    const ScanCase &c = GetParam();
    TQMXExprParserScanner s(QString::fromUtf8(c.input), c.split);
    const auto toks = scanAll(s);
    // Must be an ASSERT: the loop indexes both lists with one counter and would run past the
    // shorter one if the sizes differed.
    ASSERT_EQ(toks.size(), c.tokens.size()) << c.input;
    for (size_t i = 0; i < toks.size(); ++i) {
        EXPECT_EQ(toks[i].kind, c.tokens[i].kind) << c.input << " token " << i;
        EXPECT_EQ(s.tokenText(toks[i]), QString::fromUtf8(c.tokens[i].text)) << c.input << " token " << i;
        if (c.tokens[i].col >= 0) {
            EXPECT_EQ(toks[i].col, c.tokens[i].col) << c.input << " token " << i;
        }
    }
}

using namespace QMXTok;

// Keywords match without a word boundary, so "cost" is cos and then t, and "PIE" is PI and then E.
// A dot followed by another dot does not join the number before it: "12..3" gives 12, then ".",
// then ".3". In the row with a carriage return inside quotes, the string breaks off as NoSym, b is
// scanned on its own, and the last quote opens an unclosed string that yields no token.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ScannerTable,
    ::testing::Values(
        // keywords without word boundaries, case-insensitive
        ScanCase{"sinx", {{Sin, "sin", 2}, {Symbolic, "x", 5}}},
        ScanCase{"Sin X", {{Sin, "Sin", 2}, {Symbolic, "X", 6}}},
        ScanCase{"SINH2", {{Sinh, "SINH"}, {Integer, "2"}}},
        ScanCase{"cost", {{Cos, "cos"}, {Symbolic, "t"}}},
        ScanCase{"PIE", {{Pi, "PI"}, {E, "E"}}},
        ScanCase{"ORE", {{Or, "OR"}, {E, "E"}}},
        ScanCase{"logx min_ max_ gcsr divx", {{LogX, "logx"}, {MinU, "min_"}, {MaxU, "max_"}, {Gcsr, "gcsr"}, {DivX, "divx"}}},
        ScanCase{"frac2mnum arcsinh", {{Frac2Mnum, "frac2mnum"}, {ArcSinh, "arcsinh"}}},
        // letter splitting
        ScanCase{"xy", {{Symbolic, "x"}, {Symbolic, "y"}}},
        ScanCase{"ab", {{Symbolic, "a"}, {Symbolic, "b"}}},
        ScanCase{"Ab3", {{Symbolic, "A", 2}, {Symbolic, "b", 3}, {Integer, "3", 4}}},
        ScanCase{"e", {{E, "e"}}},
        ScanCase{"ex", {{Symbolic, "e"}, {Symbolic, "x"}}},
        ScanCase{"ey", {{E, "e"}, {Symbolic, "y"}}},
        ScanCase{"exp", {{Exp, "exp"}}},
        ScanCase{"2e5", {{Integer, "2"}, {E, "e"}, {Integer, "5"}}},
        // without splitting the unfinished keyword stays one no-symbol token
        ScanCase{"ex", {{NoSym, "ex"}}, false},
        // numbers
        ScanCase{"12.", {{Float, "12."}}},
        ScanCase{"12..3", {{Integer, "12", 2}, {Float, ".", 4}, {Float, ".3", 5}}},
        ScanCase{"1..5", {{Integer, "1"}, {Float, "."}, {Float, ".5"}}},
        ScanCase{"12.5 .25 .", {{Float, "12.5"}, {Float, ".25"}, {Float, "."}}},
        ScanCase{"1,234", {{Integer, "1"}, {Comma, ","}, {Integer, "234"}}},
        // at sign
        ScanCase{"@sup{", {{Sup, "@sup{"}}},
        ScanCase{"@@sup{", {{Object, "@@sup"}, {LBrace, "{"}}},
        ScanCase{"@sup x", {{Object, "@sup"}, {Symbolic, "x"}}},
        ScanCase{"@sub", {{Sub, "@sub"}}},
        ScanCase{"@RT{@ABS{@DIV{@MNUM{@CNUM{@CURR{@NEGP{",
                 {{Rt, "@RT{"}, {AbsCmd, "@ABS{"}, {DivCmd, "@DIV{"}, {Mnum, "@MNUM{"}, {Cnum, "@CNUM{"},
                  {Curr, "@CURR{"}, {Negp, "@NEGP{"}}},
        ScanCase{"@x.y.z", {{Object, "@x.y.z"}}},
        ScanCase{"@@a:b.c", {{Object, "@@a:b.c"}}},
        // a doubled reference may name a "$" name (a data plot's first curve)
        ScanCase{"@@$d.x", {{Object, "@@$d.x"}}},
        ScanCase{"@x.", {{NoSym, "@x."}}},
        // a number names a numbered reference (a shape's vertex)
        ScanCase{"@1", {{Object, "@1"}}},
        ScanCase{"@12.y", {{Object, "@12.y"}}},
        ScanCase{"@ 1", {{NoSym, "@"}, {Integer, "1"}}},
        // dollar and currency
        ScanCase{"$NPV", {{Model, "$NPV"}}},
        ScanCase{"$5", {{Dollar, "$"}, {Integer, "5"}}},
        ScanCase{"€ £ ¥", {{Dollar, "€"}, {Dollar, "£"}, {Dollar, "¥"}}},
        // tilde references
        ScanCase{"~a.b", {{Variable, "~a.b"}}},
        ScanCase{"~[a.b]", {{Variable, "~[a.b]"}}},
        ScanCase{"~obj.~amount ~[rate] ~price", {{Variable, "~obj.~amount"}, {Variable, "~[rate]"}, {Variable, "~price"}}},
        ScanCase{"~a.b.c", {{Variable, "~a.b"}, {Float, "."}, {Symbolic, "c"}}},
        ScanCase{"~ 1", {{NoSym, "~"}, {Integer, "1"}}},
        ScanCase{"~[a", {{NoSym, "~[a"}}},
        // entities
        ScanCase{"&alpha;", {{Entity, "&alpha;"}}},
        ScanCase{"&pi; &PI; &times; &div; &inf; &exp;",
                 {{PiEnt, "&pi;"}, {PiEnt, "&PI;"}, {Times, "&times;"}, {DivEnt, "&div;"}, {InfEnt, "&inf;"}, {ExpEnt, "&exp;"}}},
        ScanCase{"&lbracket;&rbracket;&lbrace;&rbrace;",
                 {{LBracketEnt, "&lbracket;"}, {RBracketEnt, "&rbracket;"}, {LBraceEnt, "&lbrace;"}, {RBraceEnt, "&rbrace;"}}},
        ScanCase{"&a b", {{NoSym, "&a"}, {Symbolic, "b"}}},
        // strings
        ScanCase{"'it''s'", {{String, "'it''s'"}}},
        ScanCase{"\"a\"\"b\" 'x'", {{String, "\"a\"\"b\""}, {String, "'x'"}}},
        ScanCase{"'a\rb'", {{NoSym, "'a"}, {Symbolic, "b"}}},
        ScanCase{"1 'abc", {{Integer, "1"}}},
        // operators
        ScanCase{"<= >= <> < > = ! ? ^ ; { } | [ , ]",
                 {{Le, "<="}, {Ge, ">="}, {Ne, "<>"}, {Lt, "<"}, {Gt, ">"}, {Eq, "="}, {Bang, "!"}, {Question, "?"},
                  {Caret, "^"}, {Semi, ";"}, {LBrace, "{"}, {RBrace, "}"}, {Bar, "|"}, {LBrack, "["}, {Comma, ","},
                  {RBrack, "]"}}},
        ScanCase{"# % : \\ _ `", {{NoSym, "#"}, {NoSym, "%"}, {NoSym, ":"}, {NoSym, "\\"}, {NoSym, "_"}, {NoSym, "`"}}},
        ScanCase{"é", {{NoSym, "é"}}},
        // the end-of-text characters
        ScanCase{"1\x1a+2", {{Integer, "1"}}},
        // columns on later lines
        ScanCase{"1\n2", {{Integer, "1", 2}, {Integer, "2", 1}}},
        ScanCase{"1\r\n2", {{Integer, "1", 2}, {Integer, "2", 2}}},
        ScanCase{"true FALSE not and or contains only num",
                 {{True, "true"}, {False, "FALSE"}, {Not, "not"}, {And, "and"}, {Or, "or"}, {Contains, "contains"},
                  {Only, "only"}, {Num, "num"}}}));

TEST(Scanner, LinesAreCounted)
{
    TQMXExprParserScanner s(QStringLiteral("1\n2\r\n3"));
    EXPECT_EQ(s.ScanToken().line, 1);
    EXPECT_EQ(s.ScanToken().line, 2);
    EXPECT_EQ(s.ScanToken().line, 3);
}

// The number selects the message. Literal symbols appear inside double quotes, token classes such
// as integer_ without them, and 120 gives a wording that names no symbol.
TEST(Scanner, ExpectedMessages)
{
    EXPECT_EQ(TQMXExprParserScanner::expectedMessage(0), QStringLiteral("EOF expected"));
    EXPECT_EQ(TQMXExprParserScanner::expectedMessage(1), QStringLiteral("integer_ expected"));
    EXPECT_EQ(TQMXExprParserScanner::expectedMessage(10), QStringLiteral("\"OR\" expected"));
    EXPECT_EQ(TQMXExprParserScanner::expectedMessage(40), QStringLiteral("\")\" expected"));
    EXPECT_EQ(TQMXExprParserScanner::expectedMessage(120), QStringLiteral("not expected"));
}

// Bars outside quotes alternate between opening and closing, and each closing one becomes a
// question mark. In "||x|-1|" the second and fourth bars are therefore the ones changed. An
// apostrophe inside a double-quoted string does not start another string, so the bars after that
// string are still paired correctly.
TEST(AbsoluteBars, ClosingBarsBecomeQuestionMarks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"|x-1|", "|x-1?"},
        {"2|a|+|b|", "2|a?+|b?"},
        {"|a|*|b|", "|a?*|b?"},
        {"'|' + |x|", "'|' + |x?"},
        {"\"it's |\" |y|", "\"it's |\" |y?"},
        {"||x|-1|", "|?x|-1?"},
    };
    for (const auto &[in, out] : cases) {
        QString t = QString::fromUtf8(in);
        // Edits the string in place, one character for one, so the length and the positions of
        // everything else stay the same.
        TQMXExprParser::MarkAbsoluteBars(t);
        EXPECT_EQ(t, QString::fromUtf8(out)) << in;
    }
}

} // namespace
