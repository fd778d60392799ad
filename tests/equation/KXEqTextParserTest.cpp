/*
 * Feeds short texts to the equation tokenizer and compares the tokens' kinds, texts and numeric
 * values with written-out lists. A parser object keeps its option flags from one text to the next,
 * so many tests switch a flag between calls and show how the same characters are then split
 * differently. The helpers load a text, pull tokens until it is used up, and compare the list item
 * by item. The cases centre on where a number ends, and on what becomes of a sign, separator or
 * letter that cannot join a longer token.
 */
#include "equation/KXEqTextParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Tok
{
    int kind;
    QString text;
    double value; // compared for numbers only
};

// All tokens of `text`, reading until the text is used up.
std::vector<Tok> tokens(TKXEqTextParser &p, const QString &text)
{
    std::vector<Tok> out;
    p.SetText(text);
    while (p.HasMore()) {
        const int kind = p.NextToken();
        out.push_back({kind, p.Token(), p.Value()});
        // A "none" token while HasMore still says yes would otherwise loop forever. It is stored
        // before the break, so the extra entry makes the comparison fail visibly.
        if (kind == eqtNone)
            break;
    }
    return out;
}

// Leaves the parser's options alone; SetText in tokens() restarts the reading, so one parser can
// serve many calls.
void expectTokens(TKXEqTextParser &p, const QString &text, const std::vector<Tok> &want)
{
    SCOPED_TRACE(text.toStdString());
    const auto got = tokens(p, text);
    // Stops this helper on a length mismatch, so that the loop below never indexes past the end of
    // got. The calling test itself carries on with its next text.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].text, want[i].text);
        if (want[i].kind == eqtInteger || want[i].kind == eqtFloat) {
            EXPECT_DOUBLE_EQ(got[i].value, want[i].value);
        }
    }
}

// Deliberately usable as unsorted input: "sin" stands before "cos", so the sorted order seen in
// the FunctionWords test must come from SetFunctions.
QStringList defaultFunctions()
{
    return {"abs",    "sin",     "cos",     "tan",     "arcsin",  "arccos", "arctan", "sinh",
            "cosh",   "tanh",    "arcsinh", "arccosh", "arctanh", "ln",     "log",    "exp",
            "e",      "i",       "sec",     "csc",     "cot",     "arcsec", "arccsc", "arccot",
            "csch",   "sech",    "coth",    "arccoth", "arcsech", "arccsch"};
}

} // namespace

TEST(KXEqTextParser, PlainDigitsAndLetters)
{
    TKXEqTextParser p;
    expectTokens(p, "12x3.5", {{eqtInteger, "12", 12}, {eqtText, "x", 0}, {eqtFloat, "3.5", 3.5}});
    // A number takes one decimal point. The second one ends it at "1.2" and, as a leading point is
    // not allowed by default, stands alone as text before the integer 3.
    expectTokens(p, "1.2.3", {{eqtFloat, "1.2", 1.2}, {eqtText, ".", 0}, {eqtInteger, "3", 3}});
    expectTokens(p, "", {});
    // The helper never calls NextToken on an empty text, so it is done by hand here. Positions
    // count from 1, and reading at the end does not advance.
    p.SetText("");
    EXPECT_EQ(p.NextToken(), eqtNone);
    EXPECT_EQ(p.Position(), 1);
}

TEST(KXEqTextParser, ThousandsSeparators)
{
    TKXEqTextParser p;
    p.ThousandsAllowed = true;
    expectTokens(p, "1,000,000", {{eqtInteger, "1,000,000", 1000000}});
    // A comma joins the number only when three digits follow. With two it is handed back as a
    // token of its own, and "00" is read as a new integer.
    expectTokens(p, "1,00", {{eqtInteger, "1", 1}, {eqtComma, ",", 0}, {eqtInteger, "00", 0}});
    // The group before the first comma already has five digits, so the comma cannot be a thousands
    // separator.
    expectTokens(p, "12345,678",
                 {{eqtInteger, "12345", 12345}, {eqtComma, ",", 0}, {eqtInteger, "678", 678}});
    // A group closes after exactly three digits, so the fourth zero begins another number.
    expectTokens(p, "1,0000", {{eqtInteger, "1,000", 1000}, {eqtInteger, "0", 0}});
    // After the decimal point a comma no longer groups digits; it ends the number.
    expectTokens(p, "1,234.5,6", {{eqtFloat, "1,234.5", 1234.5}, {eqtComma, ",", 0}, {eqtInteger, "6", 6}});
    expectTokens(p, ",5", {{eqtComma, ",", 0}, {eqtInteger, "5", 5}});

    // Without the flag a comma always ends the number.
    p.ThousandsAllowed = false;
    expectTokens(p, "1,000", {{eqtInteger, "1", 1}, {eqtComma, ",", 0}, {eqtInteger, "000", 0}});
}

TEST(KXEqTextParser, NegativeParenthesesAndMinus)
{
    TKXEqTextParser p;
    p.NegParensAllowed = true;
    expectTokens(p, "(5)", {{eqtInteger, "(5)", -5}});
    // The value turns negative only once the closing parenthesis is found. Without it the opening
    // one stays in the token's text and the value remains 5.
    expectTokens(p, "(5", {{eqtInteger, "(5", 5}});
    expectTokens(p, "5)", {{eqtInteger, "5", 5}, {eqtText, ")", 0}});
    // The first parenthesis has no digit behind it and becomes an integer token with value 0; the
    // second opens the real number, -5.
    expectTokens(p, "((5)", {{eqtInteger, "(", 0}, {eqtInteger, "(5)", -5}});

    TKXEqTextParser m;
    m.LeadingMinusAllowed = true;
    expectTokens(m, "-5", {{eqtInteger, "-5", -5}});
    // A minus can open a number but not close one. With no digits after it, it still counts as an
    // integer token of value 0.
    expectTokens(m, "5-", {{eqtInteger, "5", 5}, {eqtInteger, "-", 0}});
    expectTokens(m, "--2.5", {{eqtInteger, "-", 0}, {eqtFloat, "-2.5", -2.5}});
}

TEST(KXEqTextParser, CurrencyDecimalCommaAndSISeparator)
{
    TKXEqTextParser p;
    p.CurrencyAllowed = true;
    p.ThousandsAllowed = true;
    expectTokens(p, "$1,200.50", {{eqtFloat, "$1,200.50", 1200.5}});
    // Only the sign of the chosen currency joins a number. With the dollar in force the euro sign
    // is plain text.
    expectTokens(p, QString::fromUtf8("€3"), {{eqtText, QString::fromUtf8("€"), 0}, {eqtInteger, "3", 3}});
    p.CurrencyType = TKXCurrency::Euro;
    expectTokens(p, QString::fromUtf8("€3"), {{eqtInteger, QString::fromUtf8("€3"), 3}});
    // A currency sign may not follow a completed group.
    p.CurrencyType = TKXCurrency::Dollar;
    expectTokens(p, "1,000$", {{eqtInteger, "1,000", 1000}, {eqtInteger, "$", 0}});

    TKXEqTextParser si;
    si.ThousandsAllowed = true;
    si.Numbers.SIComma = true;
    si.Numbers.SICommaDecimal = true;
    expectTokens(si, "1 000,5", {{eqtFloat, "1 000,5", 1000.5}});
    expectTokens(si, "1 000 000", {{eqtInteger, "1 000 000", 1000000}});
    // The space is the separator here, but "x" is not a group of three digits, so the space comes
    // out as a comma token with its own text.
    expectTokens(si, "2 x", {{eqtInteger, "2", 2}, {eqtComma, " ", 0}, {eqtText, "x", 0}});

    // A decimal comma without the SI separator: "," is the decimal separator.
    TKXEqTextParser dc;
    dc.ThousandsAllowed = true;
    dc.Numbers.SICommaDecimal = true;
    expectTokens(dc, "1,5", {{eqtFloat, "1,5", 1.5}});
    // The point has lost its role to the comma, so it splits the text into three tokens.
    expectTokens(dc, "1.5", {{eqtInteger, "1", 1}, {eqtText, ".", 0}, {eqtInteger, "5", 5}});
}

TEST(KXEqTextParser, LeadingDecimalPoint)
{
    TKXEqTextParser p;
    expectTokens(p, ".5", {{eqtText, ".", 0}, {eqtInteger, "5", 5}});
    p.LeadingPointAllowed = true;
    expectTokens(p, ".5", {{eqtFloat, ".5", 0.5}});
    // A trailing point makes the number a float even with no digits after it.
    expectTokens(p, "7.", {{eqtFloat, "7.", 7}});
    expectTokens(p, ".", {{eqtFloat, ".", 0}});
}

TEST(KXEqTextParser, FunctionWords)
{
    QStringList functions = defaultFunctions();
    TKXEqTextParser p;
    p.SetFunctions(&functions);
    // The owner's list is sorted by the reader's comparison.
    EXPECT_EQ(functions.first(), "abs");
    // SetFunctions was given the address of this local list, and the list itself must now be in
    // order.
    EXPECT_TRUE(std::is_sorted(functions.begin(), functions.end(), [](const QString &a, const QString &b) {
        return TKXEqTextParser::CompareWords(a, b, false) < 0;
    }));

    expectTokens(p, "sinx", {{eqtFunction, "sin", 0}, {eqtText, "x", 0}});
    // The longest name wins: "sinh" is taken although "sin" matches first.
    expectTokens(p, "sinhx", {{eqtFunction, "sinh", 0}, {eqtText, "x", 0}});
    expectTokens(p, "ex", {{eqtFunction, "e", 0}, {eqtText, "x", 0}});
    // A one-letter name matches in its own case only, so "E" stays a variable, while the longer
    // "Exp" and "SIN" below match in any case.
    expectTokens(p, "E", {{eqtText, "E", 0}});
    expectTokens(p, "Exp", {{eqtFunction, "Exp", 0}});
    expectTokens(p, "SIN2", {{eqtFunction, "SIN", 0}, {eqtInteger, "2", 2}});
    // The start of several names but not a whole one, so it falls back to single letters.
    expectTokens(p, "arcs", {{eqtText, "a", 0}, {eqtText, "r", 0}, {eqtText, "c", 0}, {eqtText, "s", 0}});
    expectTokens(p, "2cscx", {{eqtInteger, "2", 2}, {eqtFunction, "csc", 0}, {eqtText, "x", 0}});
    expectTokens(p, "arcsinh", {{eqtFunction, "arcsinh", 0}});

    p.SetFunctions(nullptr);
    expectTokens(p, "ln", {{eqtText, "l", 0}, {eqtText, "n", 0}});
}

TEST(KXEqTextParser, VariableReferences)
{
    TKXEqTextParser p;
    TKXEqTextParser *seenSender = nullptr;
    // The callback gets the text, the index of the first character after "~", and returns the
    // name's length through count. Here the letters read "rate" the first time and "x" the second;
    // the refusal leaves "~" and "x" as separate text tokens.
    p.OnVarExists = [&](TKXEqTextParser *sender, const QString &buf, int start, int &count) {
        seenSender = sender;
        count = 0;
        while (start + count < buf.size() && buf.at(start + count).isLetter())
            ++count;
        return buf.mid(start, count) == "rate";
    };
    expectTokens(p, "2~rate+~x",
                 {{eqtInteger, "2", 2}, {eqtVariable, "~rate", 0}, {eqtText, "+", 0},
                  {eqtText, "~", 0}, {eqtText, "x", 0}});
    EXPECT_EQ(seenSender, &p);

    // A variable test that claims more characters than are left is held to the text.
    p.OnVarExists = [](TKXEqTextParser *, const QString &, int, int &count) {
        count = 1000;
        return true;
    };
    expectTokens(p, "~ab", {{eqtVariable, "~ab", 0}});

    TKXEqTextParser none;
    expectTokens(none, "~a", {{eqtText, "~", 0}, {eqtText, "a", 0}});
}

TEST(KXEqTextParser, SurrogatePairStaysWhole)
{
    TKXEqTextParser p;
    // This character lies beyond the 16-bit range and takes two QChars. Reading one QChar at a
    // time would yield two broken halves.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    expectTokens(p, clef + "1", {{eqtText, clef, 0}, {eqtInteger, "1", 1}});
}
