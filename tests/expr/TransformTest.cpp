// Equation text, normal form, reduction and similarity of trees, and the
// root finder.
#include "expr/FakeContext.h"
#include "common/TestSupport.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXExpression.h"
#include "expr/QMXNewtonRamson.h"
#include "platform/fp/Fp.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Parses text the way these tests need it. Bars are marked before Execute because the parser does
// not do it here. The parser is local, so the returned tree has to stand on its own; the context
// is a plain pointer that the callers keep alive while they use the tree.
TQMXExprPtr parse(const QString &text, IQMXExprContext *problem = nullptr, bool functionPowers = false)
{
    QString t = text;
    TQMXExprParser::MarkAbsoluteBars(t);
    TQMXExprParserX p;
    p.Problem = problem;
    p.FunctionPowers = functionPowers;
    return p.Execute(t);
}

// Shared by three tables. The expected text is markup for EquationText and Reduction, but the
// debug form of the tree for NormalForm.
struct TextCase
{
    const char *input;
    const char *expected;
};

class EquationText : public ::testing::TestWithParam<TextCase>
{
};

// Both outcomes are compared as one string: the markup of the tree, or an exclamation mark and the
// message when parsing or writing throws. Rows that expect an error therefore start with that
// mark.
TEST_P(EquationText, WritesMarkup)
{
    const auto &c = GetParam();
    FakeContext problem;
    QString got;
    try {
        // With true, references are written by name, so "~v+1" comes back unchanged although the
        // context holds no value for v.
        got = parse(QString::fromUtf8(c.input), &problem, true)->ToText(true);
    } catch (const QbException &e) {
        got = QLatin1Char('!') + e.message();
    }
    EXPECT_EQ(got.toStdString(), std::string(c.expected)) << c.input;
}

// Signs in a quotient are gathered in front: "1/-2" becomes a negated DIV, while in "-1/-2" the
// two cancel. Frac2Mnum(7,2) splits 7 into 3 wholes and remainder 1; a zero remainder leaves only
// the whole number, and a zero whole part only the fraction. The third argument asks for lowest
// terms: 6 over 4 is 1 and 2/4 without it, 1 and 1/2 with it. REDUCE takes squares out of a root,
// so sqrt(72), being 36 times 2, becomes 6 times the root of 2.
INSTANTIATE_TEST_SUITE_P(
    Writer, EquationText,
    ::testing::Values(
        TextCase{"2*3", "2*3"}, TextCase{"2x", "2x"}, TextCase{"(a+b)*3", "(a+b)(3)"},
        TextCase{"(a+b)(c+d)", "(a+b)(c+d)"}, TextCase{"3(x+1)", "3(x+1)"}, TextCase{"x^2*y", "x@SUP{2}*y"},
        TextCase{"2&pi;r", "2&pi;r"}, TextCase{"1/-2", "-@DIV{1;2}"}, TextCase{"-1/-2", "@DIV{1;2}"},
        TextCase{"a-(b+c)", "a-(b+c)"}, TextCase{"a+-b", "a+(-b)"}, TextCase{"a--b", "a-(-b)"},
        TextCase{"-(x+1)", "-(x+1)"}, TextCase{"(x+1)^2", "(x+1)@SUP{2}"}, TextCase{"sin^2 x", "sin@SUP{2} x"},
        TextCase{"sin x", "sin x"}, TextCase{"sin(x+1)", "sin(x+1)"}, TextCase{"sin@SUP{-1}x", "sin@SUP{-1} x"},
        TextCase{"@RT{8;3}", "@RT{8;3}"}, TextCase{"@RT{x}", "@RT{x}"}, TextCase{"|x|", "@ABS{x}"},
        TextCase{"exp(x)", "e@SUP{x}"}, TextCase{"log@SUB{2}8", "log@SUB{2}8"},
        TextCase{"log@SUB{2}(x-1)", "log@SUB{2}(x-1)"}, TextCase{"3!", "3!"}, TextCase{"(x+1)!", "(x+1)!"},
        TextCase{"divx(1,x+1)", "1/(x+1)"},
        TextCase{"(a OR b) AND c", "(a or b) and c"}, TextCase{"NOT a", " not a"}, TextCase{"[1,2]", "1,2"},
        TextCase{"(1,2)", "(1,2)"}, TextCase{"@MNUM{1;2;3}", "@MNUM{1;2;3}"}, TextCase{"@CNUM{1234}", "@CNUM{1234}"},
        TextCase{"~v+1", "~v+1"}, TextCase{"x CONTAINS y", "x CONTAINS y"}, TextCase{"min(1,2)", "min(1,2)"},
        TextCase{"Frac2Mnum(7,2)", "@MNUM{3;1;2}"}, TextCase{"Frac2Mnum(6,3)", "2"},
        TextCase{"Frac2Mnum(1,2)", "@DIV{1;2}"}, TextCase{"Frac2Mnum(6,4,true)", "@MNUM{1;1;2}"},
        TextCase{"Frac2Mnum(6,4)", "@MNUM{1;2;4}"}, TextCase{"Frac2Mnum(0,4)", "0"},
        TextCase{"Frac2Mnum(1.5,2)", "!First parameter of Frac2Mnum must be an integer"},
        TextCase{"Frac2Mnum(1,0.5)", "!Second parameter of Frac2Mnum must be an integer"},
        TextCase{"Frac2Mnum(1,2,\"x\")", "!Third parameter of Frac2Mnum must evaluate to true or false"},
        TextCase{"REDUCE(6/4,\"\")", "@DIV{3;2}"}, TextCase{"REDUCE(6/4)", "@DIV{3;2}"}, TextCase{"REDUCE(2.5*3)", "7.5"},
        TextCase{"REDUCE(1000*1.5,\",\")", "@CNUM{1500}"}, TextCase{"REDUCE(sqrt(72),\"\")", "6@RT{2}"},
        TextCase{"REDUCE(sqrt(49),\"\")", "7"}, TextCase{"REDUCE(sqrt(-4),\"\")", "2@RT{-1}"},
        TextCase{"REDUCE(sqrt(7),\"\")", "@RT{7}"}, TextCase{"REDUCE(sqrt(200000018),\"\")", "@RT{200000018}"},
        TextCase{"1+REDUCE(2*3,\"\")", "1+6"},
        // A quotient's sign stands before it, so a power of a signed
        // quotient brackets it; brackets that change how the text reads
        // stay (a text reference joins by +; a real sum rounds in its order).
        TextCase{"(-1/2)^2", "(-@DIV{1;2})@SUP{2}"}, TextCase{"2*(1/-2)^2", "2(-@DIV{1;2})@SUP{2}"},
        TextCase{"(x/-2)^2", "(-@DIV{x;2})@SUP{2}"}, TextCase{"(-x/-2)^2", "@DIV{x;2}@SUP{2}"},
        TextCase{"x*(-1/2)", "x(-@DIV{1;2})"}, TextCase{"(a+b)*(1/-2)", "(a+b)(-@DIV{1;2})"},
        // A signed factor after a product, quotient or mod sign keeps its brackets.
        TextCase{"(x-y)*(-1)", "(x-y)(-1)"}, TextCase{"x*(-2)", "x(-2)"}, TextCase{"2*-x", "2(-x)"},
        TextCase{"~v*(-2)", "~v*(-2)"}, TextCase{"sin x*(-y)", "sin x*(-y)"}, TextCase{"-2*(-3)", "-2(-3)"},
        TextCase{"sin(1/-2)", "sin(-@DIV{1;2})"}, TextCase{"-(1/-2)", "-(-@DIV{1;2})"},
        TextCase{"-(~c+(8+8))", "-(~c+(8+8))"}, TextCase{"2.05+(7-5)+1", "2.05+(7-5)+1"},
        TextCase{"a-(b-c)+(d+e)", "a-(b-c)+(d+e)"}, TextCase{"2*(3*4)", "2(3*4)"}, TextCase{"-(-x)", "-(-x)"},
        TextCase{"(2^3)^2", "(2@SUP{3})@SUP{2}"}, TextCase{"(x^2)!", "(x@SUP{2})!"}, TextCase{"(a=b)=c", "(a=b)=c"},
        TextCase{"(a=b)+1", "(a=b)+1"}, TextCase{"max(x)", "max(x)"}, TextCase{"sin(sin x)", "sin(sin x)"},
        TextCase{"2sin(x)*y", "2sin x*y"}, TextCase{"2*~v*x", "2*~v*x"}, TextCase{"2*divx(1,2)", "2(1/2)"},
        TextCase{"NOT NOT a", " not  not a"}));

// Builds nodes by hand to check the writer on its own, without the parser in between.
TEST(EquationText, NrootNodeAndReferencesWithoutProblem)
{
    // The left operand is the radicand and the right one the degree, the same order as in the RT
    // markup.
    TQMXExprBinary root(TQMXBinaryOp::Nroot, std::make_unique<TQMXExprLiteral>(Variant(8)),
                        std::make_unique<TQMXExprLiteral>(Variant(3)));
    EXPECT_EQ(root.ToText(false), QStringLiteral("@RT{8;3}"));
    // A node takes ownership of its operands, so every use needs a new literal; the lambda makes
    // one per call.
    auto lit = [](int v) { return std::make_unique<TQMXExprLiteral>(Variant(v)); };
    // The sum needs brackets because "1+2 mod 3" would read as 1+(2 mod 3).
    TQMXExprBinary mod(TQMXBinaryOp::Mod, std::make_unique<TQMXExprBinary>(TQMXBinaryOp::Add, lit(1), lit(2)), lit(3));
    EXPECT_EQ(mod.ToText(false), QStringLiteral("(1+2) mod 3"));
    TQMXExprBinary signedMod(TQMXBinaryOp::Mod, lit(7),
                             std::make_unique<TQMXExprUnary>(TQMXUnaryOp::Minus, lit(3)));
    EXPECT_EQ(signedMod.ToText(false), QStringLiteral("7 mod (-3)"));
    // A number with a thousands comma and no source text is written as @CNUM.
    TQMXExprLiteral formatted(VarQMXDataCreate(QStringLiteral("1,234"), 1234));
    EXPECT_EQ(formatted.ToText(false), QStringLiteral("@CNUM{1234}"));
    // Created without a problem. Writing the name with ToText(true) still works, but ToText(false)
    // needs the value behind the reference and throws an error that names the variable.
    TQMXExprVariable v(nullptr, QStringLiteral("a"));
    EXPECT_EQ(v.ToText(true), QStringLiteral("~a"));
    try {
        v.ToText(false);
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("QMXProblem object not set for variable a"));
    }
}

// GetMarkup puts the value of a reference in place of its name, and a text value is itself parsed
// as an expression: "1/2" becomes a DIV inside the sum.
TEST(EquationText, ReferenceValuesAreWrittenAsEquationText)
{
    FakeContext problem;
    problem.values.insert(QStringLiteral("v"), Variant(QStringLiteral("1/2")));
    TQMXExpression holder(&problem);
    holder.SetText(QStringLiteral("~v+1"));
    EXPECT_EQ(holder.GetMarkup(), QStringLiteral("@DIV{1;2}+1"));
    problem.values.insert(QStringLiteral("v"), Variant(QStringLiteral("1+")));
    // Drops the holder's tree after the value has changed, so that the next GetMarkup works with
    // the new text, which cannot be parsed.
    holder.FreeTree();
    try {
        holder.GetMarkup();
        FAIL();
    } catch (const EQMXExprError &e) {
        // The message is nested: first the expression being evaluated, then the text of the value
        // that failed to parse. Only this beginning is compared, which leaves the parser's own
        // reason free to vary.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error evaluating expression: ~v+1\r\nError parsing: 1+\r\n")))
            << e.what();
    }
}

// parse(ToText(t)) equals t over a corpus.
TEST(EquationText, RoundTripCorpus)
{
    QFile f(testsupport::fixturePath(QStringLiteral("expr/roundtrip.txt")));
    // Without the corpus there is nothing to test, so a file that cannot be opened ends the test
    // here.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    FakeContext problem;
    int count = 0;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        // Trimming also removes a carriage return left by the split at line feeds, so the corpus
        // may have either kind of line ending.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ++count;
        // This parse is outside the try block, so a corpus line that is itself invalid ends the
        // whole test. Markup that fails to parse again is recorded below, and the loop goes on to
        // the next line.
        TQMXExprPtr tree = parse(line, &problem, true);
        const QString text = tree->ToText(true);
        TQMXExprPtr back;
        try {
            back = parse(text, &problem, true);
        } catch (const QbException &e) {
            ADD_FAILURE() << line.toStdString() << " -> " << text.toStdString() << ": " << e.what();
            continue;
        }
        // Two separate checks: the tree read back must equal the first one, and writing it again
        // must give the same text. The first catches markup that changes the meaning, the second
        // markup that does not settle after one pass.
        EXPECT_TRUE(back->Equals(tree.get())) << line.toStdString() << " -> " << text.toStdString() << " -> "
                                              << back->GetDebugText().toStdString();
        EXPECT_EQ(back->ToText(true), text) << line.toStdString();
    }
    // Keeps an empty or cut-off corpus from passing unnoticed; at least 41 usable lines are
    // needed.
    EXPECT_GT(count, 40);
}

class NormalForm : public ::testing::TestWithParam<TextCase>
{
};

// Compares the debug form, which shows the nesting and the order of operands, so a reordered
// operand fails even where the value is the same.
TEST_P(NormalForm, Canonical)
{
    const auto &c = GetParam();
    EXPECT_EQ(parse(QString::fromUtf8(c.input))->Normalize()->GetDebugText().toStdString(), std::string(c.expected))
        << c.input;
}

// Differences become sums with a factor of -1, and quotients become powers with negative
// exponents. Numbers are not folded: "2/x^3" keeps its exponent as Multiply[3,-1] rather than -3.
// The square root of x becomes x to the power 2^(1*-1), which is x^(1/2). A factor of 1 written in
// the source, as in "x*1", is dropped.
INSTANTIATE_TEST_SUITE_P(
    Transforms, NormalForm,
    ::testing::Values(TextCase{"a-3", "Add[a,Multiply[3,-1]]"}, TextCase{"a-b", "Add[a,Multiply[-1,b]]"},
                      TextCase{"1/x", "Power[x,Multiply[-1,1]]"}, TextCase{"2/x", "Multiply[2,Power[x,Multiply[-1,1]]]"},
                      TextCase{"x*1", "x"}, TextCase{"1*x", "x"}, TextCase{"-x", "Multiply[-1,x]"},
                      TextCase{"1/-x", "Multiply[-1,Power[x,Multiply[-1,1]]]"},
                      TextCase{"2/x^3", "Multiply[2,Power[x,Multiply[3,-1]]]"}, TextCase{"sqrt(x)", "Power[x,Power[2,Multiply[1,-1]]]"},
                      TextCase{"@RT{x;3}", "Power[x,Power[3,Multiply[1,-1]]]"},
                      TextCase{"divx(1,x)", "Power[x,Multiply[-1,1]]"}, TextCase{"Frac2Mnum(7,2)", "Mnum[3,1,2]"},
                      TextCase{"Frac2Mnum(1,2)", "Divide[1,2]"}, TextCase{"sin(a-b)", "sin[Add[a,Multiply[-1,b]]]"},
                      TextCase{"[a-1,b]", "List[Add[a,Multiply[1,-1]],b]"}, TextCase{"REDUCE(a-b)", "Add[a,Multiply[-1,b]]"}));

class Reduction : public ::testing::TestWithParam<TextCase>
{
};

// Reduce gets an empty format here, so results are written as plain numbers. The context is
// declared first and outlives the temporary trees.
TEST_P(Reduction, FoldsNumbers)
{
    const auto &c = GetParam();
    FakeContext problem;
    EXPECT_EQ(parse(QString::fromUtf8(c.input))->Reduce(&problem, QString())->ToText(true).toStdString(),
              std::string(c.expected))
        << c.input;
}

// Integer quotients stay exact: 6/4 is divided through by 2 and stays a fraction, while 6/3
// becomes a whole number. Only the numeric parts fold, so "x+2*3" becomes x+6.
INSTANTIATE_TEST_SUITE_P(Transforms, Reduction,
                         ::testing::Values(TextCase{"2+3", "5"}, TextCase{"2-5", "-3"}, TextCase{"6/4", "@DIV{3;2}"},
                                           TextCase{"6/3", "2"}, TextCase{"2.5/0.5", "5"}, TextCase{"(2+3)*4", "20"},
                                           TextCase{"-6/4", "-@DIV{3;2}"}, TextCase{"2^10", "1024"},
                                           TextCase{"x+2*3", "x+6"}, TextCase{"sqrt(72)", "6@RT{2}"},
                                           TextCase{"sqrt(x)", "@RT{x}"}));

TEST(Reduction, FormattedNumbersCarryTheProblemsText)
{
    FakeContext problem;
    // The comma asks for thousands grouping. The reduced number evaluates to the text "1,234", but
    // its markup holds the bare digits inside CNUM.
    auto r = parse(QStringLiteral("1000+234"))->Reduce(&problem, QStringLiteral(","));
    EXPECT_EQ(r->ToText(true), QStringLiteral("@CNUM{1234}"));
    EXPECT_EQ(r->Evaluate().toString(), QStringLiteral("1,234"));
    // A zero divisor is an error during reduction as well; the quotient is not left standing.
    EXPECT_THROW(parse(QStringLiteral("1/0"))->Reduce(&problem, QString()), EZeroDivide);
}

// A sum, product or power that folds to zero is +0, never -0 (which would
// be written "-0" and divide to minus infinity), whatever the operands' signs.
TEST(Reduction, AFoldedZeroIsPositive)
{
    FakeContext problem;
    for (const char *text : {"2-2", "-3+3", "0*-5", "-0.5*0", "0^3", "x*(4-4)"}) {
        auto r = parse(QString::fromLatin1(text))->Reduce(&problem, QString());
        const TQMXExpr *zero = r.get();
        // "x*(4-4)" cannot fold completely, because x has no number; the product remains and its
        // right operand is the folded zero. The other texts fold to a single literal, for which
        // the cast gives null.
        if (auto *product = dynamic_cast<const TQMXExprBinary *>(zero))
            zero = product->right();
        // Evaluate is not a const method. Casting const away is allowed, since the tree owned by r
        // is not itself const.
        const double v = const_cast<TQMXExpr *>(zero)->Evaluate().toDouble();
        EXPECT_EQ(v, 0.0) << text;
        // The sign needs its own check because -0.0 == 0.0 holds, so the comparison above accepts
        // both. Multiplying 0 by -5 in doubles gives -0.
        EXPECT_FALSE(std::signbit(v)) << text << " folds to " << r->ToText(true).toStdString();
    }
}

struct SimilarCase
{
    const char *a;
    const char *b;
    // Passed on to IsSimilar. When true, numeric factors are multiplied together before comparing,
    // so 6x matches (2*3)x but 2x does not match 3x; when false, 6x and (2*3)x differ.
    bool coefficients;
    bool similar;
};

class Similarity : public ::testing::TestWithParam<SimilarCase>
{
};

// Both trees are normalized first. That turns "a-b" and "-b+a" into sums of the same two terms,
// which leaves only their order for IsSimilar to look past.
TEST_P(Similarity, UpToOrder)
{
    const auto &c = GetParam();
    auto a = parse(QString::fromUtf8(c.a))->Normalize();
    auto b = parse(QString::fromUtf8(c.b))->Normalize();
    EXPECT_EQ(a->IsSimilar(b.get(), c.coefficients), c.similar) << c.a << " ~ " << c.b;
}

// Order is ignored in sums, products and lists, also inside a function argument. Terms are not
// simplified away: "a+0" matches "0+a" but not "a". Lists must agree item for item, so [1,2] does
// not match [2,2].
INSTANTIATE_TEST_SUITE_P(
    Transforms, Similarity,
    ::testing::Values(SimilarCase{"b+a", "a+b", false, true}, SimilarCase{"a+0", "0+a", false, true},
                      SimilarCase{"a+0", "a", false, false}, SimilarCase{"6x", "(2*3)x", true, true},
                      SimilarCase{"6x", "(2*3)x", false, false}, SimilarCase{"[1,2]", "[2,1]", false, true},
                      SimilarCase{"[1,2]", "[2,2]", false, false}, SimilarCase{"x*y*z", "z*x*y", false, true},
                      SimilarCase{"-x*y", "y*(-x)", false, true}, SimilarCase{"a-b", "-b+a", false, true},
                      SimilarCase{"a-b", "b-a", false, false}, SimilarCase{"2x", "3x", true, false},
                      SimilarCase{"x/2", "x*2", false, false}, SimilarCase{"sin(a+b)", "sin(b+a)", false, true},
                      SimilarCase{"x^2", "x^3", false, false}, SimilarCase{"(a,b+c)", "(a,c+b)", false, true}));

// ---- root finder ----

TEST(RootFinder, FindsTheRateOfAnAnnuity)
{
    // Present value of 10 payments of 100 at rate r, less 700: about 7.07%.
    TQMXNewtonRamson solver([](double r) { return 100 * (1 - std::pow(1 + r, -10)) / r - 700; });
    // The first argument is the starting guess, the second the distance to the second starting
    // point.
    const double r = solver.Solve(0.01, 0.05);
    // Checks what is left of the function at the root, in money; the next line checks the rate
    // itself.
    EXPECT_LE(std::fabs(100 * (1 - std::pow(1 + r, -10)) / r - 700), 0.005);
    EXPECT_NEAR(r, 0.0707, 1e-3);
}

TEST(RootFinder, StartingPointsAndFailures)
{
    int calls = 0;
    // The function is evaluated at 0.01, where it gives -0.05, and then at 0.01 + 0.05, where it
    // is practically zero, hence exactly two calls. The expected result is written as the same sum
    // because in doubles it need not equal the literal 0.06.
    TQMXNewtonRamson close([&](double x) {
        ++calls;
        return x - 0.06;
    });
    EXPECT_EQ(close.Solve(0.01, 0.05), 0.01 + 0.05); // within the tolerance at once
    EXPECT_EQ(calls, 2);

    std::vector<double> seen;
    // Records the points the solver tries; only the first matters here, and the root it returns is
    // ignored.
    TQMXNewtonRamson zero([&](double x) {
        seen.push_back(x);
        return x - 1;
    });
    zero.Solve(0, 1);
    EXPECT_EQ(seen.front(), 1e-8); // a guess of 0 starts at 1e-8

    // Equal values at the first two points leave no slope to divide by, which surfaces as a zero
    // divide.
    TQMXNewtonRamson constant([](double) { return 1.0; });
    EXPECT_THROW(constant.Solve(1, 1), EZeroDivide);

    // The starting values differ, 0.5 at 1 and 1.0 at 2, so the solver gets past its first step.
    // Equal values come up only later and are reported with the solver's own message instead of a
    // zero divide.
    TQMXNewtonRamson flat([](double x) { return x > 1.5 ? 1.0 : 0.5; });
    try {
        flat.Solve(1, 1);
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Newton-Ramson algorithm reached a constant function point"));
    }

    // There is no real root, so the solver has to give up with an exception instead of iterating
    // forever.
    TQMXNewtonRamson never([](double x) { return x * x + 1; });
    EXPECT_THROW(never.Solve(0.5, 0.05), QbException);

    // The first point gives 1 and the second, at 2, gives NaN. It must end in an error, since
    // every comparison with a tolerance is false for NaN.
    TQMXNewtonRamson nan([](double x) { return x > 1.5 ? std::nan("") : x; });
    EXPECT_THROW(nan.Solve(1, 1), EInvalidOp);
}

} // namespace
