/*
 * Turns expression text into trees and checks their debug text, equality, written form and value.
 * Tables of inputs feed two parameterised tests, one for the trees and one for the number, message
 * and column of syntax errors. Other tests hold the direct reader, ExecuteDirect, to the trees the
 * full parser builds, and pin the limits on depth and length, from which long sums and products
 * are partly exempt because they become flat nodes. A parser gets its context, hooks and options
 * before Execute, and keeps them for further texts. The closing tests examine the nodes
 * themselves: children, operand slots and form predicates.
 */
#include "expr/FakeContext.h"
#include "expr/QMXExprExtNodes.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXExpression.h"

#include <QSet>
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// MarkAbsoluteBars changes its argument in place, hence the copy. The tests that build their own
// parser call Execute without this step. The local parser is gone when the caller receives the
// tree, so a tree has to stand on its own.
TQMXExprPtr parse(const QString &text, IQMXExprContext *problem = nullptr)
{
    QString t = text;
    TQMXExprParser::MarkAbsoluteBars(t);
    TQMXExprParserX p;
    p.Problem = problem;
    return p.Execute(t);
}

// The expected text is the tree in prefix form, a node's name before its bracketed operands: a-b-c
// gives Subtract[Subtract[a,b],c], which shows the grouping to the left.
struct DebugCase
{
    const char *input;
    const char *debug;
};

class ParserDebugText : public ::testing::TestWithParam<DebugCase>
{
};

TEST_P(ParserDebugText, BuildsTheTree)
{
    const auto &c = GetParam();
    TQMXExprPtr tree;
    // The tree is declared outside the block because the checks below still need it. Catching here
    // puts the offending input and the parser's message into the failure.
    try {
        tree = parse(QString::fromUtf8(c.input));
    } catch (const QbException &e) {
        FAIL() << c.input << ": " << e.what();
    }
    EXPECT_EQ(tree->GetDebugText().toStdString(), std::string(c.debug)) << c.input;
    // A copy is equal to its original and writes the same debug text.
    auto copy = tree->Clone();
    EXPECT_EQ(copy->GetDebugText(), tree->GetDebugText()) << c.input;
}

// Some rows pin readings that are easy to break. A function takes the whole product and power
// after it, parentheses or not: sin(x)y is sin[Multiply[x,y]] and sqrt(x)^2 is sqrt[Power[x,2]]; a
// sum or another function name ends its argument. sin^2 x squares the result, while sin^-1 x is
// arcsin. Minus binds more loosely than a power, so -2^2 is Minus[Power[2,2]], and powers group to
// the right. 2e5 is 2 times e times 5, not scientific notation.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParserDebugText,
    ::testing::Values(
        DebugCase{"1+2", "Add[1,2]"}, DebugCase{"a-b-c", "Subtract[Subtract[a,b],c]"},
        DebugCase{"--x", "x"}, DebugCase{"---x", "Minus[x]"}, DebugCase{"NOT NOT a", "Not[Not[a]]"},
        DebugCase{"2x", "Multiply[2,x]"}, DebugCase{"2 -3", "Subtract[2,3]"}, DebugCase{"2(3)", "Multiply[2,3]"},
        DebugCase{"2e5", "Multiply[Multiply[2,2.718281828459045],5]"}, DebugCase{"(1, 2)", "Pair[1,2]"},
        DebugCase{"&LBRACKET;1&RBRACKET;", "1"}, DebugCase{"&lbrace;x&rbrace;", "x"},
        DebugCase{"|x-1|", "abs[Subtract[x,1]]"}, DebugCase{"2|a|+|b|", "Add[Multiply[2,abs[a]],abs[b]]"},
        DebugCase{"sin x^2", "sin[Power[x,2]]"}, DebugCase{"sin^2 x", "Power[sin[x],2]"},
        DebugCase{"sin^-1 x", "arcsin[x]"}, DebugCase{"sin@SUP{-1}x", "arcsin[x]"},
        DebugCase{"cosh^-1 x", "arccosh[x]"}, DebugCase{"sin^~n x", "Power[sin[x],~n]"},
        DebugCase{"log@SUB{2}8", "logx[2,8]"}, DebugCase{"log 100", "log[100]"},
        DebugCase{"@RT{8;3}", "rtx[3,8]"}, DebugCase{"@RT{9}", "sqrt[9]"}, DebugCase{"@ABS{x}", "abs[x]"},
        DebugCase{"@DIV{1;2}", "Divide[1,2]"}, DebugCase{"3!", "fact[3]"}, DebugCase{"min(1,2,3)", "min[1,2,3]"},
        DebugCase{"max(x)", "max[x]"}, DebugCase{"min_(1,2)", "min[1,2]"}, DebugCase{"FILLARRAY(a,b)", "FillArray[a,b]"},
        DebugCase{"SubArray([1,2,3],2,1)", "SubArray[List[1,2,3],2,1]"}, DebugCase{"REDUCE(x)", "Reduce[x]"},
        DebugCase{"IfThen(x>0,1,2)", "IfThen[GT[x,0],1,2]"}, DebugCase{"@MNUM{1;2;3}", "Mnum[1,2,3]"},
        DebugCase{"@MNUM{~w;1;2}", "Mnum[~w,1,2]"}, DebugCase{"@NEGP{-5}", "5"}, DebugCase{"@NEGP{5}", "(5)"},
        DebugCase{"@CNUM{$1234}", "$1,234"}, DebugCase{"@CNUM{(7)}", "(7)"}, DebugCase{"@CURR{2.50}", "$2.50"},
        DebugCase{"@CNUM{1234.5}", "1,234.5"}, DebugCase{"@obj(1,2)", "@obj(1,2)"}, DebugCase{"@obj (1)", "@obj(1)"},
        DebugCase{"@@a.b", "@$a.b"}, DebugCase{"@@$a.b", "@$$a.b"}, DebugCase{"$Model(1)", "$Model(1)"},
        DebugCase{"SYMEQ('a','b','exact')", "SYMEQ[\"a\",\"b\",\"exact\"]"}, DebugCase{"-2^2", "Minus[Power[2,2]]"},
        DebugCase{"2^-1", "Power[2,Minus[1]]"}, DebugCase{"2^3^2", "Power[2,Power[3,2]]"},
        DebugCase{"2x^2", "Multiply[2,Power[x,2]]"}, DebugCase{"2@SUP{3}", "Power[2,3]"},
        DebugCase{"ln 2x", "ln[Multiply[2,x]]"}, DebugCase{"sqrt(x)^2", "sqrt[Power[x,2]]"},
        DebugCase{"sin(x)y", "sin[Multiply[x,y]]"}, DebugCase{"sin 2x^2", "sin[Power[Multiply[2,x],2]]"},
        DebugCase{"sin x + 1", "Add[sin[x],1]"}, DebugCase{"sin x cos x", "Multiply[sin[x],cos[x]]"},
        DebugCase{"cost", "cos[t]"}, DebugCase{"(a=b)=c", "EQ[EQ[a,b],c]"}, DebugCase{"[1,2,3]", "List[1,2,3]"},
        DebugCase{"[1,[2,3]] CONTAINS [2]", "CONTAINS[List[1,List[2,3]],List[2]]"},
        DebugCase{"x <> 1", "NE[x,1]"}, DebugCase{"a ONLY b", "ONLY[a,b]"}, DebugCase{"x y", "Multiply[x,y]"},
        DebugCase{"xy", "Multiply[x,y]"}, DebugCase{"4|x|", "Multiply[4,abs[x]]"}, DebugCase{"(a)(b)", "Multiply[a,b]"},
        DebugCase{"2sin x", "Multiply[2,sin[x]]"}, DebugCase{"a OR b AND c", "Or[a,And[b,c]]"},
        DebugCase{"NOT a = b", "Not[EQ[a,b]]"}, DebugCase{"NUM('1,234.50')", "1,234.50"},
        DebugCase{"&alpha;", "&alpha;"}, DebugCase{"pi", "3.141592653589793"}, DebugCase{"&inf;", "INF"},
        DebugCase{"'it''s'", "it's"}, DebugCase{"TRUE", "True"}, DebugCase{"12.", "12"}, DebugCase{"mod(7,2)", "mod[7,2]"},
        DebugCase{"3 &times; 4 &div; 2", "Divide[Multiply[3,4],2]"}, DebugCase{"divx(1,2)", "divx[1,2]"},
        DebugCase{"~[rate] + ~a.b", "Add[~rate,~a.b]"}, DebugCase{"math(1)+meval(2)", "Add[Math[1],Meval[2]]"},
        DebugCase{"5/-2", "Divide[5,Minus[2]]"}, DebugCase{"ab3", "Multiply[Multiply[a,b],3]"},
        DebugCase{"2&TiMeS;&Pi;", "Multiply[2,3.141592653589793]"}, DebugCase{"'é😀x'", "é😀x"},
        DebugCase{"\"😀\"", "😀"}));

// A reference and a whole number joined by one operator give the tree the
// grammar gives them, as the same text in parentheses shows; other shapes
// and errors are the grammar's alone.
TEST(Parser, ReferenceAndNumberShapes)
{
    FakeContext ctx;
    // The list mixes plain shapes, with odd spacing and leading zeros, and near misses such as
    // ~a+2x or ~a+1.5, so that a quick route for the former cannot take over the latter unnoticed.
    const char *texts[] = {"~a+1",     "~a - 25", " ~rate_2*100 ", "~n/4",   "12-~x",   "~v0 > 50", "~v0>=1",
                           "~v0<1",    "~v0<=1",  "~v0<>7",        "~v0=7",  "3 = ~b",  "007+~a",   "~a+123456789012345",
                           "~a+2x",    "~a+1.5",  "~a.b+1",        "~a+~b",  "1+2",     "~a+-1",    "~a^2",
                           "~a+1e",    "~a+1234567890123456",      "~[a]+1", "\t~a\n+\r1"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        TQMXExprParserX direct, grouped;
        direct.Problem = grouped.Problem = &ctx;
        // With this option a "=" makes a relation marked as an equation; both parsers need it, or
        // the marks compared below would differ for that reason alone.
        direct.EquationRelations = grouped.EquationRelations = true;
        const TQMXExprPtr a = direct.Execute(QString::fromLatin1(text));
        const TQMXExprPtr b = grouped.Execute(QStringLiteral("(%1)").arg(QString::fromLatin1(text)));
        EXPECT_EQ(a->GetDebugText(), b->GetDebugText());
        EXPECT_EQ(a->className(), b->className());
        EXPECT_TRUE(a->Equals(b.get()));
        for (int i = 0; i < a->GetChildCount(); ++i)
            EXPECT_EQ(a->GetChild(i)->className(), b->GetChild(i)->className());
        // The mark is a flag on the node and is compared by itself. The unchecked cast of b relies
        // on the class names having matched above.
        if (auto *rel = dynamic_cast<TQMXExprRelational *>(a.get())) {
            EXPECT_EQ(rel->IsEquation(), static_cast<TQMXExprRelational *>(b.get())->IsEquation());
        }
    }
    // Each text comes close to a valid shape: a reversed operator, a missing operand, a doubled
    // plus, a name starting with a digit, and a control character after the number. All must end
    // in a syntax error and not in a tree for the part that could be read.
    for (const char *bad : {"~a=>3", "~a+", "~a++1", "~1+2", "~a+1\x01"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parse(QString::fromLatin1(bad)), EQMXParseError);
    }
    // Read without a parser: the tree a parser of the default options makes,
    // raw or not; nothing for a text of any other shape.
    const QSet<QString> others = {"~a+2x", "~a+1.5", "~a.b+1", "~a+~b", "1+2", "~a+-1", "~a^2", "~a+1e",
                                  "~a+1234567890123456", "~[a]+1", "1.5", "~a.b", "x+1"};
    // Membership in the set decides what is expected: null for a text in it, a tree for any other.
    // The line between them includes the length of the number, as 15 digits are read directly and
    // 16 are not. Texts found in both lists are simply tried twice.
    QStringList all = others.values();
    for (const char *text : texts)
        all << QString::fromLatin1(text);
    all << "42" << "~rate" << "~v0<>50";
    for (const QString &text : all) {
        for (const bool raw : {false, true}) {
            SCOPED_TRACE(text.toStdString() + (raw ? " raw" : ""));
            const TQMXExprPtr a = TQMXExprParser::ExecuteDirect(text, &ctx, raw);
            if (others.contains(text)) {
                // Null here means "not my shape", not a syntax error, since most of these texts
                // parse well with the full parser in the loop above.
                EXPECT_EQ(a, nullptr);
                continue;
            }
            ASSERT_NE(a, nullptr);
            TQMXExprParserX parser;
            parser.Problem = &ctx;
            // RawValues is the only option set, because the direct reader is compared with a
            // parser that otherwise has its defaults.
            parser.RawValues = raw;
            const TQMXExprPtr b = parser.Execute(text);
            EXPECT_EQ(a->GetDebugText(), b->GetDebugText());
            EXPECT_EQ(a->className(), b->className());
            EXPECT_TRUE(a->Equals(b.get()));
            // The result is 1 or 0 for a variable and -1 for other nodes, so a variable that is
            // not raw cannot pass for a node of another kind.
            const auto rawOf = [](const TQMXExpr *node) {
                auto *v = dynamic_cast<const TQMXExprVariable *>(node);
                return v ? int(v->raw()) : -1;
            };
            EXPECT_EQ(rawOf(a.get()), rawOf(b.get()));
            // One level of children is enough: the shapes read directly hold at most one operator.
            for (int i = 0; i < a->GetChildCount(); ++i) {
                EXPECT_EQ(a->GetChild(i)->className(), b->GetChild(i)->className());
                EXPECT_EQ(rawOf(a->GetChild(i)), rawOf(b->GetChild(i)));
            }
            if (auto *rel = dynamic_cast<TQMXExprRelational *>(a.get())) {
                EXPECT_EQ(rel->IsEquation(), static_cast<TQMXExprRelational *>(b.get())->IsEquation());
            }
        }
    }
}

// A number token's value is the exact reading of its digits, however long.
TEST(Parser, NumberTokenValues)
{
    // A 1 with 400 zeros lies beyond the largest double, about 1.8e308, and reads as infinity
    // without an error. The mirror case, a 1 after 400 decimal zeros, is below the smallest double
    // and reads as 0.
    const std::string huge = "1" + std::string(400, '0');
    const std::pair<std::string, double> cases[] = {
        {"0.1", 0.1}, {".5", 0.5}, {"12.", 12}, {"007", 7}, {"123456789012345678", 123456789012345678.0},
        {"0.30000000000000004441", 0.30000000000000004441}, {"1" + std::string(70, '0'), 1e70},
        {huge, std::numeric_limits<double>::infinity()}, {"0." + std::string(400, '0') + "1", 0}};
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE(text);
        // The comparison is exact. 0.30000000000000004441 must become the double just above the
        // one for 0.3, which a reader that drops the late digits would miss.
        EXPECT_EQ(parse(QString::fromStdString(text))->Evaluate().toDouble(), value);
    }
}

TEST(Parser, MarksAndTexts)
{
    {
        auto t = parse(QStringLiteral("sin^2 x"));
        auto *b = dynamic_cast<TQMXExprBinary *>(t.get());
        ASSERT_TRUE(b);
        // The tree is Power[sin[x],2]; the mark adds that the exponent stood on the function's
        // name, which that shape does not tell.
        EXPECT_TRUE(b->functionPower());
    }
    {
        auto t = parse(QStringLiteral("sin^-1 x"));
        auto *f = dynamic_cast<TQMXExprFunction *>(t.get());
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->inverseMark());
        // Cloning drops the mark although the copy is still an arcsin, so code that wants to know
        // how the inverse was written has to ask the parsed node.
        EXPECT_FALSE(dynamic_cast<TQMXExprFunction *>(f->Clone().get())->inverseMark());
    }
    {
        auto t = parse(QStringLiteral("3 &times; 4"));
        // The node keeps the operator as it was typed; its debug text says only Multiply.
        EXPECT_EQ(dynamic_cast<TQMXExprBinary *>(t.get())->operatorText(), QStringLiteral("&times;"));
    }
    {
        auto t = parse(QStringLiteral("REDUCE(x)"));
        // Without a second argument the node carries this default format; a format given in the
        // text replaces it.
        EXPECT_EQ(dynamic_cast<TQMXExprReduce *>(t.get())->numberFormat(), QStringLiteral("#.-----"));
        auto u = parse(QStringLiteral("REDUCE(x, '#.##')"));
        EXPECT_EQ(dynamic_cast<TQMXExprReduce *>(u.get())->numberFormat(), QStringLiteral("#.##"));
    }
    {
        // A literal keeps the number and the text it was typed as.
        auto t = parse(QStringLiteral("NUM('1,234')"));
        // The value is a QMX data Variant that holds two things at once: the number 1234 for
        // arithmetic and "1,234" for display.
        const Variant v = dynamic_cast<TQMXExprLiteral *>(t.get())->value();
        ASSERT_TRUE(VarIsQMXData(v));
        EXPECT_EQ(VarQMXDataPayload(v)->Number, 1234.0);
        EXPECT_EQ(v.toString(), QStringLiteral("1,234"));
    }
}

TEST(Parser, FormattedNumberMarkup)
{
    FakeContext ctx;
    // Returns the value together with the source text, since the parser may rewrite the latter
    // while the number stays the same.
    auto lit = [&](const char *text, IQMXExprContext *problem) {
        auto t = parse(QString::fromUtf8(text), problem);
        auto *l = dynamic_cast<TQMXExprLiteral *>(t.get());
        EXPECT_TRUE(l) << text;
        return std::make_pair(l->value().toDouble(), l->sourceText());
    };
    // With this context the markup stays as typed; with none, the next line shows a thousands
    // comma being put in.
    EXPECT_EQ(lit("@CNUM{1234.5}", &ctx), std::make_pair(1234.5, QStringLiteral("@CNUM{1234.5}")));
    EXPECT_EQ(lit("@CNUM{1234.5}", nullptr), std::make_pair(1234.5, QStringLiteral("@CNUM{1,234.5}")));
    // Parentheses mean a negative amount, so (7) has the value -7 while its text keeps the
    // parentheses.
    EXPECT_EQ(lit("@CNUM{(7)}", nullptr), std::make_pair(-7.0, QStringLiteral("@CNUM{(7)}")));
    EXPECT_EQ(lit("@CNUM{-$1234}", nullptr), std::make_pair(-1234.0, QStringLiteral("@CNUM{-$1,234}")));
    EXPECT_EQ(lit("@CURR{2.50}", nullptr), std::make_pair(2.5, QStringLiteral("@CURR{$2.50}")));
    // The NEGP markup turns the sign round: 5 becomes -5 and is written (5), and -5 becomes 5 and
    // is written plainly.
    EXPECT_EQ(lit("@NEGP{5}", nullptr), std::make_pair(-5.0, QStringLiteral("@NEGP{(5)}")));
    EXPECT_EQ(lit("@NEGP{-5}", nullptr), std::make_pair(5.0, QStringLiteral("@NEGP{5}")));
    ctx.siComma = true;
    ctx.thousands = QLatin1Char(' ');
    EXPECT_EQ(lit("@CNUM{1234.5}", &ctx), std::make_pair(1234.5, QStringLiteral("@CNUM{1.234.5}")));
}

TEST(Parser, HooksAndOptions)
{
    TQMXExprParserX p;
    QStringList created, checked;
    p.OnSymbolCreated = [&](TQMXExprSymbolicVar *, const QString &name) { created << name; };
    p.OnCheckObject = [&](TQMXExprObject *, const QString &name, int count, const QString &prop) {
        checked << QStringLiteral("%1.%2/%3").arg(name, prop).arg(count);
    };
    // The hook answers 3 for x and 4 for any other name, so the product x*~[y] must be 12 if both
    // symbols ask it for their value.
    p.OnGetSymbolValue = [](TQMXExprSymbolicVar *, const QString &name, Variant &result) {
        result = Variant(name == QLatin1String("x") ? 3 : 4);
    };
    // This option makes a ~ reference a TQMXExprSymbolicVar, which goes through the symbol hooks.
    // Parser q below leaves it off and gets a TQMXExprVariable for ~a.
    p.SymbolicReferences = true;
    auto t = p.Execute(QStringLiteral("x*~[y] + @obj.val(1,2)"));
    // Symbols are reported in reading order. The name reaches the hook without the tilde but with
    // its brackets, so a hook that looks names up must expect "[y]".
    EXPECT_EQ(created, (QStringList{QStringLiteral("x"), QStringLiteral("[y]")}));
    EXPECT_EQ(checked, (QStringList{QStringLiteral("obj.val/2")}));
    auto *sum = dynamic_cast<TQMXExprBinary *>(t.get());
    ASSERT_TRUE(sum);
    // Only the left operand is evaluated, because no context was set on p that could answer for
    // the object on the right.
    EXPECT_EQ(sum->left()->Evaluate().toInt(), 12);

    // Raw values and equation relations reach the nodes.
    TQMXExprParserX q;
    q.RawValues = true;
    q.EquationRelations = true;
    auto r = q.Execute(QStringLiteral("~a = 5"));
    auto *rel = dynamic_cast<TQMXExprRelational *>(r.get());
    ASSERT_TRUE(rel);
    EXPECT_TRUE(rel->IsEquation());
    EXPECT_TRUE(dynamic_cast<TQMXExprVariable *>(rel->left())->raw());
    // Like the inverse mark, the equation mark is lost in a clone.
    EXPECT_FALSE(dynamic_cast<TQMXExprRelational *>(rel->Clone().get())->IsEquation());

    // A reference written alone takes the same options and hooks.
    created.clear();
    // The parser is used a second time with its options and hooks still in place, which is why the
    // list of created names is cleared first.
    auto lone = p.Execute(QStringLiteral("~rate_2"));
    EXPECT_EQ(created, QStringList{QStringLiteral("rate_2")});
    ASSERT_TRUE(dynamic_cast<TQMXExprSymbolicVar *>(lone.get()));
    EXPECT_EQ(lone->Evaluate().toInt(), 4);
    auto rawLone = q.Execute(QStringLiteral("~a"));
    ASSERT_TRUE(dynamic_cast<TQMXExprVariable *>(rawLone.get()));
    EXPECT_TRUE(dynamic_cast<TQMXExprVariable *>(rawLone.get())->raw());
    // The tree is a temporary that lives to the end of this statement, long enough for the name to
    // be read from its node.
    EXPECT_EQ(dynamic_cast<TQMXExprVariable *>(q.Execute(QStringLiteral("~_b7")).get())->name(), QStringLiteral("_b7"));
}

// One row holds a text and what its error must carry. In "1+2)" the stray parenthesis is the
// fourth character, hence column 5.
struct ErrorCase
{
    const char *input;
    int number;
    const char *message;
    int column; // as the scanner counts: the first character is column 2
};

class ParserErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(ParserErrors, NumberMessageAndColumn)
{
    const auto &c = GetParam();
    // A text that parses is a failure too, and an exception of another type is not caught here, so
    // it fails the test as well.
    try {
        parse(QString::fromUtf8(c.input));
        FAIL() << c.input << " parsed";
    } catch (const EQMXParseError &e) {
        EXPECT_EQ(e.number, c.number) << c.input;
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.input;
        EXPECT_EQ(e.column, c.column) << c.input;
    }
}

// The column is that of the offending token's start: in "1 + 'abc" the open quote is the fifth
// character, so 6. A text that stops too early is reported just past its end, as "(1+2" at 6.
// After a line break the count starts one lower: the ")" in the last row is the second character
// of its line and has column 2. Relations do not chain, so the second "=" of a=b=c is text after
// the end.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParserErrors,
    ::testing::Values(ErrorCase{"", 146, "invalid Expression", 2}, ErrorCase{"   ", 146, "invalid Expression", 5},
                      ErrorCase{"1+2)", 200, "Text after end of valid expression", 5},
                      ErrorCase{"(1+2", 40, "\")\" expected", 6},
                      ErrorCase{"a=b=c", 200, "Text after end of valid expression", 5},
                      ErrorCase{"+3", 146, "invalid Expression", 2}, ErrorCase{"2*)1", 142, "invalid FactorPower", 4},
                      ErrorCase{"5%", 200, "Text after end of valid expression", 3},
                      ErrorCase{"(1,2,3)", 40, "\")\" expected", 6},
                      ErrorCase{"||x|-1|", 142, "invalid FactorPower", 3},
                      ErrorCase{"3!!", 200, "Text after end of valid expression", 4},
                      ErrorCase{"sin x!", 200, "Text after end of valid expression", 7},
                      ErrorCase{"min_(1,2,3)", 40, "\")\" expected", 10},
                      ErrorCase{"$Model()", 146, "invalid Expression", 9},
                      ErrorCase{"sin", 140, "invalid Factor", 5}, ErrorCase{"2*", 142, "invalid FactorPower", 4},
                      ErrorCase{"1 + 'abc", 142, "invalid FactorPower", 6},
                      ErrorCase{"@CNUM{(x)}", 124, "invalid CommaNumberLiteral1", 9},
                      ErrorCase{"@CNUM{x}", 125, "invalid CommaNumberLiteral1", 8},
                      ErrorCase{"@CURR{(x)}", 122, "invalid CurrencyNumberLiteral", 9},
                      ErrorCase{"@CURR{}", 123, "invalid CurrencyNumberLiteral", 8},
                      ErrorCase{"@NEGP{x}", 121, "invalid NegParenNumberLiteral", 8},
                      ErrorCase{"@NEGP{1", 35, "\"}\" expected", 9},
                      ErrorCase{"log@SUB{+}2", 134, "invalid FunctionLogExpr", 10},
                      ErrorCase{"@MNUM{1;x;2}", 128, "invalid NumberLiteralVar", 10},
                      ErrorCase{"SYMEQ(1,'a','b')", 9, "string_ expected", 8},
                      ErrorCase{"[1,2", 23, "\"]\" expected", 6}, ErrorCase{"1 = <", 146, "invalid Expression", 6},
                      ErrorCase{"x #", 200, "Text after end of valid expression", 4},
                      ErrorCase{"1\n+)", 142, "invalid FactorPower", 2}));

TEST(Parser, ErrorsThatAreNotSyntaxErrors)
{
    // A lone point is a number token that reads as no number.
    EXPECT_THROW(parse(QStringLiteral("~a.b.c")), EVariantTypeCast);
    // An unknown answer rule lists the valid ones.
    try {
        parse(QStringLiteral("SYMEQ('a','b','bogus')"));
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("\"bogus\" is not a valid answer rule.  Valid rules are: \r\n")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("\r\n  \"anyform\"             \t- Accept any form")));
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Do not accept decimal equivalents")));
    }
    // Model arity is checked once the arguments are read.
    FakeContext ctx;
    // As in the model manager, -2 is a minimum of two and 3 an exact count. The keys are in lower
    // case while the texts say $M and $N, and the messages keep the case of the text.
    ctx.arities[QStringLiteral("$m")] = -2;
    ctx.arities[QStringLiteral("$n")] = 3;
    try {
        parse(QStringLiteral("$M(1)"), &ctx);
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Model $M requires a minimum of 2 argument(s).  Only 1 arguments specified"));
    }
    try {
        parse(QStringLiteral("$N(1, 2)"), &ctx);
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Model $N expected 3 arguments.  Only 2 arguments specified"));
    }
    // A hook's error passes through.
    TQMXExprParserX p;
    // Throwing from this hook is how a caller refuses a symbol: the parse stops, and the caller of
    // Execute gets the exception instead of a tree.
    p.OnSymbolCreated = [](TQMXExprSymbolicVar *, const QString &name) {
        throw QbException(QStringLiteral("Variable <%1> is not found in correct answer.").arg(name));
    };
    EXPECT_THROW(p.Execute(QStringLiteral("2 + q")), QbException);
}

TEST(Parser, OnErrorSeesTheFirstError)
{
    TQMXExprParserX p;
    QMXParseErrorInfo seen;
    // The handler runs in addition to the throw. It copies the information, because the reference
    // it is given need not outlive the call.
    p.OnError = [&](const QMXParseErrorInfo &e) { seen = e; };
    EXPECT_THROW(p.Execute(QStringLiteral("1+2)")), EQMXParseError);
    EXPECT_EQ(seen.number, 200);
    EXPECT_EQ(seen.column, 5);
    EXPECT_EQ(seen.line, 1);
}

TEST(Parser, InputIsBounded)
{
    // Each text gets a fresh parser. Only the error number is compared, as that tells a refusal
    // for depth (201) or length (202) from an ordinary syntax error.
    auto expectError = [](const QString &text, int number) {
        try {
            TQMXExprParserX p;
            p.Execute(text);
            ADD_FAILURE() << "parsed, length " << text.size();
        } catch (const EQMXParseError &e) {
            EXPECT_EQ(e.number, number);
        }
    };
    const int n = TQMXExprParser::kMaxDepth;
    // Nesting within the bound parses.
    {
        TQMXExprParserX p;
        // This stays five below the cap, and the next check goes one above it; the exact point of
        // refusal between the two is not pinned.
        EXPECT_NO_THROW(p.Execute(QString(n - 5, QLatin1Char('(')) + QLatin1Char('1') + QString(n - 5, QLatin1Char(')'))));
    }
    expectError(QString(n + 1, QLatin1Char('(')) + QLatin1Char('1') + QString(n + 1, QLatin1Char(')')), 201);
    // None of these parentheses is closed, yet the answer must be 201 and not the error for a
    // missing ")": the depth check has to act on the way down, before the recursion can use up the
    // stack.
    expectError(QString(100000, QLatin1Char('(')), 201);
    expectError(QString(100000, QLatin1Char('[')), 201);
    // Powers group to the right, so each "^" nests one level deeper although the text has no
    // brackets.
    expectError(QStringLiteral("2^").repeated(100000) + QLatin1Char('2'), 201);
    expectError(QStringLiteral("|").repeated(200000), 201);
    expectError(QStringLiteral("sin(").repeated(100000), 201);
    // Long chains of NOT build deep trees; they are bounded too (sums and
    // products are not: see FlatChainsCountAsOneLevel).
    expectError(QStringLiteral("NOT ").repeated(100000) + QLatin1Char('a'), 201);
    // The length limit has a number of its own. 1 << 20 is 1,048,576, and this text is one
    // character longer while having no nesting at all.
    expectError(QString((1 << 20) + 1, QLatin1Char('1')), 202);
    // Many minus signs cancel without depth.
    TQMXExprParserX p;
    // Minus signs cancel in pairs: 100,001 is odd, so one is left, just as ---x gives Minus[x] and
    // --x gives x.
    EXPECT_EQ(p.Execute(QString(100001, QLatin1Char('-')) + QLatin1Char('x'))->GetDebugText(), QStringLiteral("Minus[x]"));
}

// The deepest tree the parser admits must also print: writing it recurses
// once per level, with frames that a sanitizer build makes large. Every
// shape that builds depth without nesting is tried at the cap, and what it
// writes reads back to the same tree.
TEST(Parser, TreesAtTheDepthCapPrint)
{
    // That many links and the final operand together make a tree exactly as deep as the cap.
    const int levels = TQMXExprParser::kMaxTreeDepth - 1;
    for (const char *link : {"1+", "1-", "2*", "2/", "a and ", "a or ", "NOT "}) {
        SCOPED_TRACE(link);
        const QString chain = QString::fromLatin1(link).repeated(levels) + QLatin1Char('a');
        TQMXExprParserX p;
        TQMXExprPtr tree;
        ASSERT_NO_THROW(tree = p.Execute(chain));
        const QString written = tree->ToText(false);
        TQMXExprPtr back;
        // The written text is cut to 80 characters in the failure message, since a chain at the
        // cap is thousands of characters long or nearly so.
        ASSERT_NO_THROW(back = TQMXExprParserX().Execute(written)) << written.left(80).toStdString();
        EXPECT_EQ(back->GetDebugText(), tree->GetDebugText());
        // One more link: a sum or product is one flat node then, written
        // as the chain is (a long quotient with "/"); the others are too deep.
        TQMXExprParserX deeper;
        const QString longer = QString::fromLatin1(link).repeated(levels + 1) + QLatin1Char('a');
        // The second character tells the links apart. In "1+" or "2/" it is the operator, while in
        // "a and " it is a blank and in "NOT " an O, so the word operators fall through to the
        // branch that expects an error.
        if (link[1] == '+' || link[1] == '-' || link[1] == '/') {
            EXPECT_EQ(deeper.Execute(longer)->ToText(false), longer);
        } else if (link[1] == '*') {
            // The chain has levels + 1 factors of 2 before the a. The last of them is written
            // against the letter without a sign, giving "2a" at the end.
            EXPECT_EQ(deeper.Execute(longer)->ToText(false), QStringLiteral("2*").repeated(levels) + QStringLiteral("2a"));
        } else {
            EXPECT_THROW(deeper.Execute(longer), EQMXParseError);
        }
    }
}

// A sum written out term by term is a loop, not a nesting: any number of
// terms parses, evaluates, prints and copies as the same sum; nesting,
// within a term or around the sum, is capped as ever.
TEST(Parser, LongFlatSums)
{
    // One count is odd and the other even, so that both signs of the last term are covered.
    for (const int n : {1001, 50000}) {
        SCOPED_TRACE(n);
        QString sum = QStringLiteral("1");
        QString alternating = QStringLiteral("x");
        for (int i = 2; i <= n; ++i) {
            sum += QLatin1Char('+') + QString::number(i);
            // Odd terms are added and even ones subtracted: x-2x+3x-4x and so on.
            alternating += (i % 2 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(i) + QStringLiteral("x");
        }
        FakeContext problem;
        const auto holder = TQMXExpression::CreateWithText(&problem, sum);
        // Repeated evaluation must not change the answer. The sum n(n+1)/2, for example 501,501
        // for 1,001 terms, is a whole number that a double holds exactly, so the comparison can be
        // exact.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(holder->Evaluate().toDouble(), double(n) * (n + 1) / 2);
        EXPECT_EQ(holder->EvaluateDouble(), double(n) * (n + 1) / 2);

        TQMXExprParserX p;
        const TQMXExprPtr tree = p.Execute(alternating);
        EXPECT_EQ(tree->ToText(false), alternating);
        EXPECT_TRUE(tree->Clone()->Equals(tree.get()));
        TQMXExprParserX again;
        EXPECT_TRUE(again.Execute(tree->ToText(false))->Equals(tree.get()));
        // The debug text still shows pairs nested to the left, the last operator outermost: an odd
        // n ends in an addition and so starts with Add. The innermost pair is x-2x, to which 3x is
        // added.
        EXPECT_TRUE(tree->GetDebugText().startsWith(n % 2 ? QStringLiteral("Add[Subtract[Add[")
                                                          : QStringLiteral("Subtract[Add[Subtract[")));
        EXPECT_TRUE(tree->GetDebugText().contains(QStringLiteral("[x,Multiply[2,x]],Multiply[3,x]]")));
        EXPECT_TRUE(tree->GetDebugText().endsWith(QStringLiteral(",Multiply[%1,x]]").arg(n)));
    }
    // The sum of 1,001 terms as the chain of 1,000 would have it, term by term.
    QString chain = QStringLiteral("0.1");
    for (int i = 0; i < 1000; ++i)
        chain += QStringLiteral("+0.1");
    TQMXExprParserX p;
    const TQMXExprPtr flat = p.Execute(chain);
    // Cutting four characters removes one "+0.1" and leaves 1,000 terms.
    const TQMXExprPtr shorter = TQMXExprParserX().Execute(chain.left(chain.size() - 4));
    // Rounding makes floating-point addition depend on its order, so exact equality here shows
    // that the flat sum adds its terms from left to right as the nested one does.
    EXPECT_EQ(flat->Evaluate().toDouble(), shorter->Evaluate().toDouble() + 0.1);
    // Nesting is capped within a long sum and around it.
    const int deep = TQMXExprParser::kMaxDepth + 1;
    const QString nested = QString(deep, QLatin1Char('(')) + QLatin1Char('1') + QString(deep, QLatin1Char(')'));
    // The nesting is tried after the long sum, before it and around it, since the flat form must
    // not hide depth in any of these places.
    for (const QString &text : {chain + QLatin1Char('+') + nested, nested + QLatin1Char('+') + chain,
                                QString(deep, QLatin1Char('(')) + chain + QString(deep, QLatin1Char(')'))}) {
        try {
            TQMXExprParserX().Execute(text);
            ADD_FAILURE() << "parsed, length " << text.size();
        } catch (const EQMXParseError &e) {
            EXPECT_EQ(e.number, TQMXExprParser::kErrTooDeep);
            EXPECT_EQ(e.message(), QStringLiteral("Expression nested too deeply"));
        }
    }
}

// A sum or product written out term by term counts as one level wherever
// it stands, so more terms never refuse a text that fewer let through; a
// long chain is evaluated in a loop, each term joined by its own operator.
TEST(Parser, FlatChainsCountAsOneLevel)
{
    // "1+2-3+4+5-6...": every third term subtracted.
    auto sum = [](int n, double &value) {
        // The expected value is built in the same order as the text, so rounding follows the same
        // path. Six terms give 1+2-3+4+5-6 = 3.
        QString text = QStringLiteral("1");
        value = 1;
        for (int i = 2; i <= n; ++i) {
            const bool minus = i % 3 == 0;
            text += (minus ? QLatin1Char('-') : QLatin1Char('+')) + QString::number(i);
            value = minus ? value - i : value + i;
        }
        return text;
    };
    // "1*2/3*4/5*1...": factors 1 to 5 over and over, every other one divided.
    auto product = [](int n, double &value) {
        QString text = QStringLiteral("1");
        value = 1;
        for (int i = 2; i <= n; ++i) {
            // The remainder plus one stays within 1 to 5, so there is no division by zero. The
            // chain goes *3 /4 *5 /1 *2 /3 *4 /5 *1 /2; over these ten steps the factors cancel,
            // 120 against 120, so the value stays small however long the chain gets.
            const int f = i % 5 + 1;
            const bool divide = i % 2 == 1;
            text += (divide ? QLatin1Char('/') : QLatin1Char('*')) + QString::number(f);
            value = divide ? value / f : value * f;
        }
        return text;
    };
    // Neither kind of chain ends below zero, so abs adds real nesting without changing the
    // expected value.
    auto around = [](const QString &chain, int times) {
        return QStringLiteral("abs(").repeated(times) + chain + QString(times, QLatin1Char(')'));
    };
    struct Row
    {
        QString text;
        double value;
    };
    std::vector<Row> rows;
    // The lengths lie closely on both sides of 1,000, and one lies far beyond, so that a change of
    // tree form near that count shows up as a wrong value.
    for (const int n : {998, 999, 1000, 1001, 50000}) {
        double v = 0;
        const QString s = sum(n, v);
        rows.push_back({QStringLiteral("abs(abs(") + s + QStringLiteral("))"), v});
        rows.push_back({s, v});
        const QString p = product(n, v);
        rows.push_back({QStringLiteral("abs(abs(") + p + QStringLiteral("))"), v});
        rows.push_back({p, v});
    }
    // A chain deep within nesting: its tree is made flat to stay in bounds.
    double v = 0;
    // The builder sets v while the text is being made. That works because a braced list is
    // evaluated from left to right; as the arguments of an ordinary function call the two could be
    // evaluated in either order.
    rows.push_back({around(sum(999, v), 400), v});
    // A flat sum or product within a product or subtracted keeps its parentheses.
    rows.push_back({QStringLiteral("2*(") + sum(1001, v) + QLatin1Char(')'), 2 * v});
    // If the parentheses were lost in writing, 3-(1+2-...) would read back as 3-1+2-..., which has
    // another value.
    rows.push_back({QStringLiteral("3-(") + sum(1001, v) + QLatin1Char(')'), 3 - v});
    // The power applies to the parenthesised product alone and binds tighter than the 2*, hence 2
    // * v * v.
    rows.push_back({QStringLiteral("2*(") + product(1001, v) + QStringLiteral(")^2"), 2 * v * v});
    rows.push_back({QStringLiteral("2/(") + product(1001, v) + QLatin1Char(')'), 2 / v});
    // A first term as deep as the cap: the chain it starts is flat from its
    // first join, of its own level.
    rows.push_back({QLatin1Char('(') + sum(1000, v) + QStringLiteral(")*2"), v * 2});
    rows.push_back({QLatin1Char('(') + sum(1000, v) + QStringLiteral(")-2"), v - 2});
    rows.push_back({QLatin1Char('(') + product(1000, v) + QStringLiteral(")+2"), v + 2});
    // Each level over the cap made flat once, however deep the chains lie:
    // max(s, max(s, ...)) with s a sum of 1,000 terms.
    const QString s = sum(1000, v);
    QString deepMax;
    // The innermost call takes s as its only argument, so it gets no comma. All the arguments have
    // the same value, so the result is v at any depth.
    for (int i = 0; i < 120; ++i)
        deepMax += QStringLiteral("max(") + s + (i < 119 ? QStringLiteral(",") : QString());
    rows.push_back({deepMax + QString(120, QLatin1Char(')')), v});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.left(60).toStdString() + "... length " + std::to_string(row.text.size()));
        FakeContext problem;
        const auto holder = TQMXExpression::CreateWithText(&problem, row.text);
        double got = 0;
        ASSERT_NO_THROW(got = holder->Evaluate().toDouble());
        EXPECT_DOUBLE_EQ(got, row.value);
        // The expression object has two ways to evaluate, one through a Variant and one straight
        // to a double; both must agree with the value computed by the builder.
        EXPECT_DOUBLE_EQ(holder->EvaluateDouble(), row.value);
        const TQMXExprPtr tree = parse(row.text);
        EXPECT_DOUBLE_EQ(tree->Clone()->Evaluate().toDouble(), row.value);
        // What it writes reads back to the very value.
        const double written = tree->Evaluate().toDouble();
        // Here the comparison is exact, unlike the ones above: the reread text must perform the
        // same operations in the same order, not merely come close.
        EXPECT_EQ(parse(tree->ToText(false))->Evaluate().toDouble(), written);
    }
}

TEST(Parser, EqualityOfTrees)
{
    auto eq = [](const char *a, const char *b) { return parse(QString::fromUtf8(a))->Equals(parse(QString::fromUtf8(b)).get()); };
    EXPECT_TRUE(eq("1+x", "1 + x"));
    EXPECT_TRUE(eq("2.0*X", "2*x")); // literal values equal; names without regard to case
    EXPECT_FALSE(eq("1+x", "x+1"));
    EXPECT_TRUE(eq("-x", "NOT x")); // the unary op is not compared
    // Equality is asked in both directions, because the left tree decides how to compare and the
    // two sides are different kinds of node.
    EXPECT_TRUE(eq("divx(1,2)", "1/2"));
    EXPECT_TRUE(eq("1/2", "divx(1,2)"));
    EXPECT_TRUE(eq("(1,2)", "(1, 2)"));
    EXPECT_TRUE(eq("'ab'", "'AB'"));
    // An object reference does not equal even another with the same text, so Equals cannot be used
    // to recognise a tree that contains one.
    EXPECT_FALSE(eq("@a", "@a"));
    EXPECT_TRUE(eq("[1,2]", "[1,2]"));
    EXPECT_FALSE(eq("[1,2]", "[1,2,3]"));
    // Brackets and case are no part of a reference's identity.
    EXPECT_TRUE(eq("~[Rate]", "~rate"));
}

TEST(Nodes, ChildrenAndIndexErrors)
{
    auto t = parse(QStringLiteral("1+2"));
    EXPECT_EQ(t->GetChildCount(), 2);
    try {
        t->GetChild(2);
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Expression index out of bounds"));
    }
    TQMXExprList list;
    list.SetChild(0, std::make_unique<TQMXExprLiteral>(Variant(1)));
    // Setting a position past the end extends the list and leaves null children at 1 and 2, so
    // code that walks a list must allow for null. Filling the gap at position 2 afterwards is
    // refused.
    list.SetChild(3, std::make_unique<TQMXExprLiteral>(Variant(2)));
    EXPECT_EQ(list.GetChildCount(), 4);
    EXPECT_EQ(list.GetChild(1), nullptr);
    try {
        list.SetChild(2, std::make_unique<TQMXExprLiteral>(Variant(3)));
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Can not add expression at position 2"));
    }
    // Replacing a child frees the old one (checked under the leak sanitizer).
    t->SetChild(0, std::make_unique<TQMXExprLiteral>(Variant(5)));
    EXPECT_EQ(t->GetDebugText(), QStringLiteral("Add[5,2]"));
}

// A node's slots are its operands by index: the children first, then any
// arguments no pass walks as children; there is none before the first.
TEST(Nodes, ChildSlotsHoldTheOperandsAndNothingOutsideThem)
{
    std::vector<TQMXExprPtr> trees;
    for (const char *text : {"[1,2,3]", "1+2", "1+2+3-4", "-x", "@MNUM{1;2;3}", "max(1,2,3)", "(1, 2)", "1 < 2"})
        trees.push_back(parse(QString::fromUtf8(text)));
    // The object is built by hand with two arguments. It stands for the nodes whose operands are
    // not all counted as children.
    auto object = std::make_unique<TQMXExprObject>(QStringLiteral("obj.val"));
    object->AddArgument(std::make_unique<TQMXExprLiteral>(Variant(1)));
    object->AddArgument(std::make_unique<TQMXExprLiteral>(Variant(2)));
    trees.push_back(std::move(object));
    // These pointers only borrow; the trees above own the nodes and must stay unchanged while the
    // list is in use.
    std::vector<TQMXExpr *> nodes;
    for (const TQMXExprPtr &t : trees)
        nodes.push_back(t.get());
    // The list grows as operands are found, so the walk reaches every level. An index is needed,
    // because push_back may move the elements and would invalidate the iterators of a range loop.
    for (size_t n = 0; n < nodes.size(); ++n) {
        TQMXExpr *node = nodes[n];
        const std::string what = node->GetDebugText().toStdString();
        EXPECT_EQ(node->ChildSlot(-1), nullptr) << what;
        // The most negative int is tried along with -1, as arithmetic on the index before the
        // range check could overflow there.
        EXPECT_EQ(node->ChildSlot(std::numeric_limits<int>::min()), nullptr) << what;
        int operands = 0;
        // A slot is the address of the owning pointer inside the node; a null address marks the
        // end, whereas an empty pointer within the range is a failure.
        while (TQMXExprPtr *slot = node->ChildSlot(operands)) {
            ASSERT_NE(slot->get(), nullptr) << what;
            // Slots beyond the child count are arguments that GetChild does not offer, so only the
            // first ones can be compared with it.
            if (operands < node->GetChildCount()) {
                EXPECT_EQ(slot->get(), node->GetChild(operands)) << what << " operand " << operands;
            }
            nodes.push_back(slot->get());
            ++operands;
        }
        EXPECT_GE(operands, node->GetChildCount()) << what;
    }
    EXPECT_EQ(trees.back()->ChildSlot(2), nullptr) << "past the object's last argument";
}

TEST(Nodes, FormTests)
{
    auto p = [](const char *s) { return parse(QString::fromUtf8(s)); };
    // Both numbers are 0.0000004 away from 3, but only the one above it counts as an integer.
    EXPECT_TRUE(p("3.0000004")->IsInteger());
    EXPECT_FALSE(p("2.9999996")->IsInteger());
    EXPECT_FALSE(p("1234")->IsCommaFormatted());
    EXPECT_TRUE(p("NUM('1,234')")->IsCommaFormatted());
    // A number below 1,000 needs no comma and so passes, whereas 1234 must be written with one.
    EXPECT_TRUE(p("999")->IsCommaFormatted());
    EXPECT_FALSE(p("(1,2)")->IsCommaFormatted());
    EXPECT_TRUE(p("3/4")->IsSimpleFraction());
    EXPECT_FALSE(p("-3/4")->IsSimpleFraction()); // Divide(Minus(3), 4): a signed numerator
    // With the parentheses the minus stands outside the division, and a negated simple fraction
    // still counts as one.
    EXPECT_TRUE(p("-(3/4)")->IsSimpleFraction());
    EXPECT_TRUE(p("3/4")->IsReducedFraction());
    // 6 and 4 share the factor 2.
    EXPECT_FALSE(p("6/4")->IsReducedFraction());
    EXPECT_TRUE(p("2*3")->IsNumericProduct());
    EXPECT_TRUE(p("@MNUM{1;2;3}")->IsMixedNumber());
    EXPECT_TRUE(p("(1/2, 3)")->IsIntegerFraction());
    auto d = p("2 + 3/4");
    ASSERT_TRUE(d->FindDivision());
    // The search goes below the root: the division found is the right operand of the sum.
    EXPECT_EQ(d->FindDivision()->GetDebugText(), QStringLiteral("Divide[3,4]"));
    EXPECT_TRUE(p("1 + (2,3)")->FindOrderedPair());
    EXPECT_FALSE(p("x")->IsNumber());
    // The minus is a node around the literal 5, so the test has to look through it.
    EXPECT_TRUE(p("-5")->IsNumber());
}

} // namespace
