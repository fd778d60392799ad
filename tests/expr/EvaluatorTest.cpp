// The answer checker end to end: rules, trials, tolerance, masks, comma
// policy, all solutions, messages, and the floating-point mode around a check.
#include "expr/FakeContext.h"
#include "expr/QMXEvaluator.h"
#include "expr/QMXExpression.h"
#include "platform/fp/Fp.h"
#include "platform/random/Random.h"
#include "utils/KXStrUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// A problem stand-in with the real mask formatter and the problem's number settings.
class CheckerContext : public FakeContext
{
public:
    // Plain public settings, so that a test can change them between two checks on one context, as
    // the comma policy test does.
    bool si = false;
    QChar siChar = QLatin1Char(' ');
    bool decimalComma = false;
    TCurrencyType currency = currDollar;

    QString FormatNumber(double value, const QString &mask) override
    {
        // The mask is parsed first and its number settings are then overwritten, because the
        // separators belong to the problem and not to the mask. Set the other way round, they
        // would be lost when info is assigned.
        TNumberMaskInfo info = ParseNumberMask(mask);
        info.Numbers.SIComma = si;
        info.Numbers.SICommaChar = siChar;
        // A decimal comma counts only together with the SI style, by the same condition as
        // SICommaDecimal() below. The two must agree, or numbers would be formatted with one
        // decimal sign and read with another.
        info.Numbers.SICommaDecimal = si && decimalComma;
        return FormatNumberWithMaskInfo(info, currency, value);
    }
    QChar GetThousandsSeparator() override { return si ? siChar : QLatin1Char(','); }
    bool SICommaDecimal() override { return si && decimalComma; }
    QChar CurrencySymbol() override { return ::CurrencySymbol(currency); }
};

// One row of the rule table. The solution comes before the response, and the order matters, since
// a rule judges the form of the response: under arNumeric the solution "1/2" accepts "0.5", but
// "0.5" refuses "1/2".
struct Case
{
    const char *solution;
    const char *response;
    TQMXAnswerRule rule;
    TQMXCheckResult expected;
    const char *message = nullptr; // expected message start, when given
};

// GoogleTest prints a parameter with this operator, so a failing row is named by its texts and
// rule instead of its raw bytes.
std::ostream &operator<<(std::ostream &os, const Case &c)
{
    return os << "solution '" << c.solution << "' response '" << c.response << "' rule "
              << AnswerRuleKeyword(c.rule).toStdString();
}

// Runs one check with a new evaluator and a single solution, leaving tolerance, comma policy and
// the other options at their defaults. The context is the caller's, so its log and random sequence
// carry on from call to call.
TQMXCheckResult check(CheckerContext &ctx, const QString &solution, const QString &response, TQMXAnswerRule rule = arAnyForm,
                      QString *message = nullptr, const QString &mask = QString())
{
    TQMXEvaluator ev(&ctx);
    ev.Rule = rule;
    ev.Response = response;
    ev.AddSolution(solution, mask);
    const TQMXCheckResult r = ev.Check();
    if (message)
        *message = ev.Message;
    return r;
}

class RuleTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(RuleTable, Checks)
{
    const Case &c = GetParam();
    // A context for every row, so that no row depends on the random numbers drawn by an earlier
    // one.
    CheckerContext ctx;
    QString message;
    // The check fills message while the comparison is evaluated; the text after << is read later,
    // and only on failure, so it shows the finished message.
    EXPECT_EQ(check(ctx, QString::fromUtf8(c.solution), QString::fromUtf8(c.response), c.rule, &message), c.expected)
        << message.toStdString();
    // Rows without a message leave the text untested. The others compare its beginning, so a row
    // can give just the part before the details.
    if (c.message) {
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
    }
}

// Both texts are compared character by character, including the two spaces between the sentences
// of the second.
const char *const kReduced = "make sure your answer is simplified and entered in a fully-reduced form.";
const char *const kFraction = "please check the numerator and denominator of your fraction.  It is not in the required form.";

// crWrongForm stands for a right value in a form the rule refuses, crIncorrect for a wrong value.
// In the rows for 1/3, ten typed digits are off by about 3.3e-11, a relative error of 1e-10: too
// much for the 1e-12 limit on typed decimals, but within the 1e-8 that applies once "*1" has made
// the number a computed one. Fifteen digits have a relative error of about 1e-15 and pass either
// way.
INSTANTIATE_TEST_SUITE_P(
    Equivalence, RuleTable,
    ::testing::Values(
        // Symbolic answers students type, accepted over random trials.
        Case{"x^2 - 1", "(x - 1)(x + 1)", arAnyForm, crCorrect}, Case{"sqrt(x)", "x^0.5", arAnyForm, crCorrect},
        Case{"(1+r)^2", "1 + 2r + r^2", arAnyForm, crCorrect}, Case{"(1+r)^3", "1+3r+3r^2+r^3", arAnyForm, crCorrect},
        Case{"P(1+r)^2", "P + 2P r + P r^2", arAnyForm, crCorrect}, Case{"2x + 3y", "3y + 2x", arAnyForm, crCorrect},
        Case{"X + 1", "x + 1", arAnyForm, crCorrect},
        // ... and wrong ones refused.
        Case{"(1+r)^2", "1 + r^2", arAnyForm, crIncorrect}, Case{"x^2 - 1", "(x - 1)^2", arAnyForm, crIncorrect},
        Case{"2x + 3y", "2y + 3x", arAnyForm, crIncorrect}, Case{"sqrt(x)", "x/2", arAnyForm, crIncorrect},
        // Equations compare as differences; swapped sides pass with the sign flip.
        Case{"y = 2x + 1", "2x + 1 = y", arAnyForm, crCorrect}, Case{"y = 2x + 1", "y - 1 = 2x", arAnyForm, crCorrect},
        Case{"y = 2x + 1", "y = 2x - 1", arAnyForm, crIncorrect},
        // Undeclared symbol: a parse error naming it.
        Case{"y + 1", "x + 1", arAnyForm, crParseError, "Error parsing expression: "},
        Case{"2", "2 +", arAnyForm, crParseError, "Error parsing expression: "},
        // 1/2 and 0.5 under each rule.
        Case{"1/2", "0.5", arAnyForm, crCorrect}, Case{"0.5", "1/2", arAnyForm, crCorrect},
        Case{"1/2", "0.5", arExact, crWrongForm}, Case{"1/2", "0.5", arSimilarForm, crWrongForm},
        Case{"0.5", "1/2", arSimilarForm, crWrongForm,
             "make sure your answer is a whole number, an integer, or a decimal."},
        Case{"1/2", "1/2", arExact, crCorrect}, Case{"1/2", "0.5", arReducedNum, crCorrect},
        Case{"1/2", "0.5", arNumeric, crCorrect}, Case{"0.5", "1/2", arNumeric, crWrongForm},
        Case{"1/2", "0.5", arNumericFrac, crWrongForm, "make sure your answer is in the form of a simple fraction."},
        Case{"0.5", "1/2", arNumericFrac, crCorrect}, Case{"1/2", "0.5", arNumericMult, crCorrect},
        Case{"1/2", "0.5", arNoEvalFrac, crWrongForm, "your answer must be a fraction."},
        Case{"1/2", "0.5", arNoReduceFrac, crCorrect}, Case{"1/2", "0.5", arNoDecimalEquiv, crWrongForm},
        Case{"1/2", "0.6", arAnyForm, crIncorrect},
        // A typed decimal keeps its text and compares within 1e-12 of the
        // smaller magnitude; the same digits computed into a plain real
        // compare within 1e-8.
        Case{"1/3", "0.3333333333", arAnyForm, crIncorrect}, Case{"1/3", "0.333333333333333", arAnyForm, crCorrect},
        Case{"1/3", "0.3333333333*1", arAnyForm, crCorrect},
        // reducednum
        Case{"3/4", "6/8", arReducedNum, crWrongForm, kReduced}, Case{"3/4", "3/4", arReducedNum, crCorrect},
        Case{"5", "5/1", arReducedNum, crWrongForm, kReduced}, Case{"7/4", "@MNUM{1;3;4}", arReducedNum, crCorrect},
        Case{"7/4", "@MNUM{1;6;8}", arReducedNum, crWrongForm}, Case{"9/4", "@MNUM{1;5;4}", arReducedNum, crWrongForm},
        Case{"3/4", "0.75", arReducedNum, crCorrect}, Case{"-3/4", "-3/4", arReducedNum, crCorrect},
        // noevalfrac: magnitudes of numerator and denominator
        Case{"6/8", "3/4", arNoEvalFrac, crWrongForm, kFraction},
        Case{"6/8", "0.75", arNoEvalFrac, crWrongForm, "your answer must be a fraction."},
        Case{"6/8", "(-6)/(-8)", arNoEvalFrac, crCorrect}, Case{"6/8", "6/8", arNoEvalFrac, crCorrect},
        // noreducefrac: first division
        Case{"6/8", "3/4", arNoReduceFrac, crWrongForm, kFraction}, Case{"6/8", "6/8", arNoReduceFrac, crCorrect},
        Case{"6/8", "0.75", arNoReduceFrac, crCorrect},
        // nodecimalequiv
        Case{"3/4", "0.75", arNoDecimalEquiv, crWrongForm,
             "your answer must be in the form of a whole number, an integer, or fraction."},
        Case{"4", "4", arNoDecimalEquiv, crCorrect}, Case{"3/4", "6/8", arNoDecimalEquiv, crCorrect},
        // numeric and numericmult
        Case{"2.5", "@MNUM{2;1;2}", arNumeric, crWrongForm, "your answer must be in the form of a whole number, a decimal, or fraction. Do not use mixed numbers."},
        Case{"6", "2*3", arNumericMult, crCorrect}, Case{"6", "2+4", arNumericMult, crWrongForm},
        Case{"6", "2*3", arNumeric, crWrongForm, "make sure your answer is a whole number"},
        // similar form: same shape passes, another shape fails
        Case{"2x + 1", "1 + 2x", arSimilarForm, crCorrect}, Case{"2(x + 1)", "2x + 2", arSimilarForm, crWrongForm},
        // minus zero
        Case{"0", "-0", arAnyForm, crIncorrect}, Case{"0", "0", arAnyForm, crCorrect},
        // infinities: only the same sign matches
        Case{"&inf;", "&inf;", arAnyForm, crCorrect}, Case{"-&inf;", "-&inf;", arAnyForm, crCorrect},
        Case{"&inf;", "-&inf;", arAnyForm, crIncorrect}, Case{"-&inf;", "&inf;", arAnyForm, crIncorrect},
        Case{"&inf;", "1e300", arAnyForm, crIncorrect},
        // ordered pairs
        Case{"(1,2)", "(1,2", arAnyForm, crIncorrectWithMessage, "Your answer must be in the form of an ordered pair."},
        Case{"(1,2)", "3", arAnyForm, crIncorrectWithMessage, "Your answer must be in the form of an ordered pair."},
        Case{"(1,2)", "(1,2)", arAnyForm, crIncorrect}, // pairs not allowed
        // evaluation errors in a direct comparison are incorrect
        Case{"1", "1/0", arAnyForm, crIncorrect}, Case{"1", "sqrt(-1)", arAnyForm, crIncorrect},
        // student text never reaches the math server
        Case{"2", "MATH(2)", arAnyForm, crParseError}, Case{"2", "1 + MEVAL(1)", arAnyForm, crParseError},
        Case{"1", "SYMEQ('1','1','anyform')", arAnyForm, crParseError}));

TEST(Evaluator, NoSolutionsIsCorrect)
{
    // With no context and no solutions there is nothing to compare, and any response is accepted.
    // MatchedSolution is still -1, so a correct verdict does not promise a usable index.
    TQMXEvaluator ev(nullptr);
    ev.Response = QStringLiteral("anything");
    EXPECT_EQ(ev.Check(), crCorrect);
    EXPECT_EQ(ev.MatchedSolution, -1);
}

TEST(Evaluator, WorksWithoutProblem)
{
    Random random(7);
    TQMXEvaluator ev(nullptr);
    // The trials for a and b need random numbers, and with no context to supply them the evaluator
    // gets a source of its own. It is held by pointer, so random is declared first and outlives
    // the evaluator.
    ev.RandomSource = &random;
    ev.Response = QStringLiteral("(a+b)^2");
    ev.AddSolution(QStringLiteral("a^2 + 2ab + b^2"));
    EXPECT_EQ(ev.Check(), crCorrect);
    EXPECT_EQ(ev.MatchedSolution, 0);
}

TEST(Evaluator, SolutionsInOrderFirstMatchWins)
{
    CheckerContext ctx;
    TQMXEvaluator ev(&ctx);
    // The fraction rule lets "1/2" pass against the solution "0.5", since the form is asked of the
    // response. "3" is tried and fails, the second solution matches, and the search ends there
    // with index 1.
    ev.Rule = arNumericFrac;
    ev.Response = QStringLiteral("1/2");
    ev.AddSolution(QStringLiteral("3"));
    ev.AddSolution(QStringLiteral("0.5"));
    ev.AddSolution(QStringLiteral("(")); // would be a parse error if tried
    EXPECT_EQ(ev.Check(), crCorrect);
    EXPECT_EQ(ev.MatchedSolution, 1);

    // Here every solution is tried. 3 and 7 differ in value; 1/2 equals 0.5, but the response is a
    // decimal where a fraction is asked for. The verdict and message tell of that near match, and
    // no index is recorded.
    TQMXEvaluator none(&ctx);
    none.Rule = arNumericFrac;
    none.Response = QStringLiteral("0.5");
    none.AddSolution(QStringLiteral("3"));
    none.AddSolution(QStringLiteral("7"));
    none.AddSolution(QStringLiteral("1/2"));
    EXPECT_EQ(none.Check(), crWrongForm);
    EXPECT_EQ(none.Message, QStringLiteral("make sure your answer is in the form of a simple fraction."));
    EXPECT_EQ(none.MatchedSolution, -1);
}

TEST(Evaluator, UndeclaredSymbolMessage)
{
    CheckerContext ctx;
    QString message;
    EXPECT_EQ(check(ctx, QStringLiteral("y + 1"), QStringLiteral("x + 1"), arAnyForm, &message), crParseError);
    // The first line repeats the response as typed and ends in CR LF; the reason follows it. The
    // symbols of the solution are the ones a response may use, so x is unknown beside "y + 1".
    EXPECT_TRUE(message.startsWith(QStringLiteral("Error parsing expression: x + 1\r\n")));
    EXPECT_TRUE(message.contains(QStringLiteral("Variable <x> is not found in correct answer.")));
}

TEST(Evaluator, AllSolutionsInAnyOrder)
{
    CheckerContext ctx;
    // Runs a list answer against several solutions. No single index describes such a match, so
    // MatchedSolution has to be -1 whatever the verdict.
    auto run = [&](const char *response, std::initializer_list<const char *> solutions) {
        TQMXEvaluator ev(&ctx);
        ev.AllSolutions = true;
        ev.Response = QString::fromUtf8(response);
        for (const char *s : solutions)
            ev.AddSolution(QString::fromUtf8(s));
        const auto r = ev.Check();
        EXPECT_EQ(ev.MatchedSolution, -1);
        return r;
    };
    EXPECT_EQ(run("3, 2", {"2", "3"}), crCorrect);
    EXPECT_EQ(run("2", {"2", "3"}), crIncorrect);
    // Items and solutions are paired one to one: the second 2 cannot use the solution 2 again, and
    // 3 would be left without a partner.
    EXPECT_EQ(run("2, 2", {"2", "3"}), crIncorrect);
    // Pairing works for expressions with symbols too, here crosswise: "x+1" goes with the second
    // solution and "2x" with the first.
    EXPECT_EQ(run("x+1, 2x", {"2x", "1+x"}), crCorrect);
    // One solution: the ordinary check, with its matched index.
    TQMXEvaluator single(&ctx);
    single.AllSolutions = true;
    single.Response = QStringLiteral("2");
    single.AddSolution(QStringLiteral("2"));
    EXPECT_EQ(single.Check(), crCorrect);
    EXPECT_EQ(single.MatchedSolution, 0);
}

// The items of a list answer may have number masks of their own: each
// solution is rounded by its own mask, in whatever order the student
// types the items.
TEST(Evaluator, AllSolutionsKeepTheirOwnMasksInAnyOrder)
{
    CheckerContext ctx;
    // The mask "#.##" turns 1.234 into 1.23, and "#.#" turns 5.678 into 5.7. The third and fourth
    // rows hold 1.2 and 5.68, which would come out if the masks were swapped, so they catch a
    // pairing that mixes up masks and solutions.
    const struct {
        const char *response;
        TQMXCheckResult expected;
    } cases[] = {
        {"1.23, 5.7", crCorrect},
        {"5.7, 1.23", crCorrect},
        {"1.2, 5.68", crIncorrect}, // each rounded by the other's mask
        {"5.68, 1.2", crIncorrect},
        {"1.234, 5.7", crIncorrect}, // not rounded
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.response);
        TQMXEvaluator ev(&ctx);
        ev.AllSolutions = true;
        ev.Rule = arNumeric;
        ev.Response = QString::fromUtf8(c.response);
        ev.AddSolution(QStringLiteral("1.234"), QStringLiteral("#.##"));
        ev.AddSolution(QStringLiteral("5.678"), QStringLiteral("#.#"));
        EXPECT_EQ(ev.Check(), c.expected) << ev.Message.toStdString();
    }
}

TEST(Evaluator, OrderedPairs)
{
    CheckerContext ctx;
    TQMXEvaluator ev(&ctx);
    // The evaluator is used for three checks in a row with only Response replaced. Its solution
    // stays, and no verdict may depend on the check before.
    ev.AllowOrderedPairs = true;
    ev.Rule = arNoDecimalEquiv;
    ev.Response = QStringLiteral("(1/2, 3)");
    ev.AddSolution(QStringLiteral("(1/2, 3)"));
    EXPECT_EQ(ev.Check(), crCorrect);
    ev.Response = QStringLiteral("(0.5, 3)");
    EXPECT_EQ(ev.Check(), crWrongForm); // the rule runs on each coordinate
    // The same two numbers in the other order: coordinates are compared by position, unlike the
    // items of a list answer.
    ev.Response = QStringLiteral("(3, 1/2)");
    EXPECT_EQ(ev.Check(), crIncorrect);
}

TEST(Evaluator, TrialsSignFlipAndRetries)
{
    CheckerContext ctx;
    TQMXEvaluator ev(&ctx);
    // An equation is compared as the difference of its sides. With the sides swapped that is
    // (2x+1) - y against y - (2x+1), each the negative of the other for all x and y, so the trials
    // agree with sign -1.
    ev.Response = QStringLiteral("2x + 1 = y");
    ev.AddSolution(QStringLiteral("y = 2x + 1"));
    // Stops the test on failure, because the trial fields read below describe a check that passed.
    ASSERT_EQ(ev.Check(), crCorrect);
    EXPECT_EQ(ev.TrialSign, -1);
    EXPECT_EQ(ev.TrialsPassed, TQMXEvaluator::kTrials);
    EXPECT_FALSE(ev.InTrials);

    // Trial values lie in [-2,-1) u [1,2).
    ev.RandomizeSymbols();
    // Both halves of the range keep away from zero: -2 and 1 can be drawn, -1 and 2 cannot.
    for (const auto &s : ev.Symbols())
        EXPECT_TRUE((s->Value >= -2 && s->Value < -1) || (s->Value >= 1 && s->Value < 2)) << s->Value;

    // A response that fails on every trial value ends after 20 retries.
    ctx.log.clear();
    TQMXEvaluator bad(&ctx);
    // x - x is zero for whatever x is drawn, so drawing again never helps and the retry limit is
    // certain to be reached.
    bad.Response = QStringLiteral("x/(x-x)");
    bad.AddSolution(QStringLiteral("x"));
    EXPECT_EQ(bad.Check(), crIncorrect);
    EXPECT_EQ(ctx.log.count(QStringLiteral("**Monte Carlo exception occurred.  Trying again.")), 20);
    EXPECT_EQ(ctx.log.last(), QStringLiteral("**Monte Carlo errors exceeded limit"));
}

// Rounding noise matches zero; symbols inside factorials and combinations take
// whole trial values. Each seed gives other trial values; the verdicts hold on all.
TEST(Evaluator, NoiseAtZeroAndWholeTrialValues)
{
    struct T
    {
        const char *solution, *response;
        TQMXCheckResult expected;
    };
    // In doubles 0.1+0.2-0.3 leaves about 5.6e-17, and sin(7*pi) about 8.6e-16; both count as
    // zero. A typed 0.000000001 is a value of its own and is refused. So is x/1e9: trial values
    // have a magnitude of at least 1, which makes the quotient at least 1e-9.
    const T cases[] = {
        {"0", "sin(7*pi)", crCorrect},
        {"sin(7*pi)", "0", crCorrect},
        {"0", "0.1+0.2-0.3", crCorrect},
        {"0", "0.000000001", crIncorrect},
        {"x - x", "sin(7*pi)*x", crCorrect}, // in random trials too
        {"x - x", "x/1e9", crIncorrect},
        {"(n+1)!", "(n+1)*n!", crCorrect},
        {"(n+1)*n!", "(n+1)!", crCorrect},
        {"1/(n-1)!", "n/n!", crCorrect},
        {"n!/(k!*(n-k)!)", "comb(n,k)", crCorrect},
        {"comb(n,k)", "comb(n,n-k)", crCorrect},
        {"comb(n,n-k)", "n!/(k!*(n-k)!)", crCorrect},
        {"n!/(k!*(n-k)!)", "n!/(k!*(n-k)!)", crCorrect},
        {"n!/(n-k)!", "perm(n,k)", crCorrect},
        {"n", "n!/(n-1)!", crCorrect}, // the symbol sits inside factorials in the response only
        {"(n+1)!", "n!", crIncorrect},
        {"comb(n,k)", "comb(n,k+1)", crIncorrect},
    };
    // Seven seeds by seventeen rows make 119 checks. A verdict that held just by a lucky draw
    // would show up under another seed.
    for (std::uint64_t seed : {1u, 2u, 3u, 17u, 42u, 1234u, 99991u}) {
        for (const T &c : cases) {
            // A new context seeded again for each row makes the draws depend on the seed alone, so
            // a failure can be repeated from the printed seed and texts without running the rows
            // before it.
            CheckerContext ctx;
            ctx.random.seed(seed);
            QString message;
            EXPECT_EQ(check(ctx, QString::fromUtf8(c.solution), QString::fromUtf8(c.response), arAnyForm, &message),
                      c.expected)
                << "seed " << seed << ": " << c.solution << " / " << c.response << " " << message.toStdString();
        }
    }

    // The last trial's values stay: whole, in range, with comb(n,k) defined.
    // Outside the trials the symbols draw from [-2,-1) u [1,2) again.
    CheckerContext ctx;
    TQMXEvaluator ev(&ctx);
    // n and k stand inside comb and must be given whole numbers; x stands outside and keeps the
    // ordinary range. One response thus shows both kinds of trial value side by side.
    ev.Response = QStringLiteral("comb(n,n-k)*x");
    ev.AddSolution(QStringLiteral("x*comb(n,k)"));
    ASSERT_EQ(ev.Check(), crCorrect);
    double n = 0, k = 0;
    for (const auto &s : ev.Symbols()) {
        // The flag is off again after the check although n and k still hold their whole values.
        // That is why the RandomizeSymbols call further down goes back to the ordinary range for
        // them.
        EXPECT_FALSE(s->Whole);
        if (s->Name == QLatin1String("x")) {
            EXPECT_TRUE((s->Value >= -2 && s->Value < -1) || (s->Value >= 1 && s->Value < 2)) << s->Value;
            continue;
        }
        // Equal to its own floor, so a whole number; the two bounds that follow are both
        // inclusive.
        EXPECT_EQ(s->Value, std::floor(s->Value));
        EXPECT_GE(s->Value, TQMXEvaluator::kWholeLow);
        EXPECT_LE(s->Value, TQMXEvaluator::kWholeHigh);
        (s->Name == QLatin1String("n") ? n : k) = s->Value;
    }
    // Both values must suit each other as well as be whole: comb(n,k) needs a k that is no larger
    // than n.
    EXPECT_GE(n, k);
    ev.RandomizeSymbols();
    for (const auto &s : ev.Symbols())
        EXPECT_TRUE((s->Value >= -2 && s->Value < -1) || (s->Value >= 1 && s->Value < 2)) << s->Value;
}

TEST(Evaluator, FailureIsLogged)
{
    CheckerContext ctx;
    EXPECT_EQ(check(ctx, QStringLiteral("2"), QStringLiteral("3")), crIncorrect);
    // The context is new and neither side has symbols, so the log holds one failure report and
    // nothing from any trials. The exact size also keeps the four indexes below in range.
    ASSERT_EQ(ctx.log.size(), 4);
    EXPECT_EQ(ctx.log[0], QStringLiteral("***Failed Check Expression***"));
    EXPECT_TRUE(ctx.log[1].startsWith(QStringLiteral("v1 Type: ")));
    EXPECT_TRUE(ctx.log[2].startsWith(QStringLiteral("Correct  Expr: ")));
    EXPECT_TRUE(ctx.log[3].startsWith(QStringLiteral("Response Expr: ")));
}

TEST(Evaluator, ToleranceAndMaskRounding)
{
    CheckerContext ctx;
    // The columns follow the evaluator's settings. A mask goes in twice, as the trial mask and as
    // the mask of the solution, while enforce says whether the response must itself be rounded as
    // the mask asks.
    struct T
    {
        const char *solution, *response;
        TQMXAnswerRule rule;
        double tol;
        const char *mask;
        bool enforce;
        TQMXCheckResult expected;
    };
    // The distances from 3.14159 are 0.00159 for 3.14, 0.00841 for 3.15 and 0.01841 for 3.16, so a
    // tolerance of 0.01 takes the first two. The mask "#,###.##" rounds 1234.567 to 1234.57, which
    // is why the unrounded number is wrong when the tolerance is 0. With a tolerance, 1234.566
    // passes, unless formatting is enforced: then it is close enough but not rounded to two
    // places, and the verdict carries a message.
    const T cases[] = {
        {"3.14159", "3.14", arNumeric, 0.01, "", false, crCorrect},
        {"3.14159", "3.14", arNumeric, 0, "", false, crIncorrect},
        {"3.14159", "3.14", arAnyForm, 0.01, "", false, crIncorrect}, // rules 0-3 ignore the tolerance
        {"3.14159", "3.14", arExact, 0.01, "", false, crIncorrect},
        {"3.14159", "3.15", arNumeric, 0.01, "", false, crCorrect},
        {"3.14159", "3.16", arNumeric, 0.01, "", false, crIncorrect},
        {"1234.567", "1234.57", arNumeric, 0, "#,###.##", false, crCorrect},
        {"1234.567", "1234.567", arNumeric, 0, "#,###.##", false, crIncorrect},
        {"1234.567", "1234.566", arNumeric, 0.01, "#,###.##", false, crCorrect},
        {"1234.567", "1234.566", arNumeric, 0.01, "#,###.##", true, crIncorrectWithMessage},
        {"1234.567", "1234.57", arNumeric, 0.01, "#,###.##", true, crCorrect},
        {"-5", "-5", arNumeric, 0, "(#)", false, crCorrect},
        {"-5", "@NEGP{5}", arNumeric, 0, "(#)", false, crCorrect},
        {"12.5", "12.5", arNumeric, 0, "$#.##", true, crWrongForm},       // currency symbol missing
        {"12.5", "@CNUM{$12.5}", arNumeric, 0, "$#.##", true, crCorrect},
    };
    for (const T &c : cases) {
        TQMXEvaluator ev(&ctx);
        ev.Rule = c.rule;
        ev.Tolerance = c.tol;
        ev.EnforceFormatting = c.enforce;
        // Uses the same text as the solution's mask below; an empty one stands for no mask.
        ev.TrialMask = QString::fromUtf8(c.mask);
        ev.Response = QString::fromUtf8(c.response);
        ev.AddSolution(QString::fromUtf8(c.solution), QString::fromUtf8(c.mask));
        EXPECT_EQ(ev.Check(), c.expected) << c.solution << " / " << c.response << " mask " << c.mask << ": "
                                          << ev.Message.toStdString();
        // This verdict can come with different messages, as the ordered pair rows of the rule
        // table show, so the text has to be the one about rounding.
        if (c.expected == crIncorrectWithMessage) {
            EXPECT_EQ(ev.Message, QLatin1String(qmxcheck::kRoundingMessage));
        }
    }
}

// Every rule from "reducednum" to "nodecimalequiv" takes the author's
// tolerance, its bound included (the solution plus 0.01), in place of the
// relative comparison; each response below has the form its rule asks for.
TEST(Evaluator, ToleranceHoldsForEveryToleranceRule)
{
    struct T
    {
        TQMXAnswerRule rule;
        const char *solution, *inside, *atBound, *outside;
    };
    // The bounds are exact: 3.14159 + 0.01 = 3.15159, and 22/7 + 1/100 = 2200/700 + 7/700 =
    // 2207/700. The inner and outer values are 3.14 and 3.16 throughout, written as 157/50 and
    // 79/25 or as products where the rule's form is to be shown.
    const T cases[] = {
        {arReducedNum, "3.14159", "3.14", "3.15159", "3.16"},
        {arNumeric, "3.14159", "3.14", "3.15159", "3.16"},
        {arNumericFrac, "22/7", "157/50", "2207/700", "79/25"},
        {arNumericMult, "3.14159", "2*1.57", "3.15159", "2*1.58"},
        {arNoEvalFrac, "3.14159", "3.14", "3.15159", "3.16"},
        {arNoReduceFrac, "3.14159", "3.14", "3.15159", "3.16"},
        {arNoDecimalEquiv, "22/7", "157/50", "2207/700", "79/25"},
    };
    const double tolerance = 0.01;
    for (const T &c : cases) {
        SCOPED_TRACE(AnswerRuleKeyword(c.rule).toStdString());
        // The first three rows pin the tolerance from both sides. The last repeats the inner value
        // with tolerance 0 and must fail, which proves that it passed because of the tolerance and
        // not through the relative comparison: 3.14 is off by about 5e-4 of the solution.
        const struct {
            const char *response;
            double tol;
            TQMXCheckResult expected;
        } checks[] = {
            {c.inside, tolerance, crCorrect},
            {c.atBound, tolerance, crCorrect},
            {c.outside, tolerance, crIncorrect},
            {c.inside, 0, crIncorrect}, // no tolerance: the relative comparison
        };
        for (const auto &k : checks) {
            CheckerContext ctx;
            TQMXEvaluator ev(&ctx);
            ev.Rule = c.rule;
            ev.Tolerance = k.tol;
            ev.Response = QString::fromUtf8(k.response);
            ev.AddSolution(QString::fromUtf8(c.solution));
            EXPECT_EQ(ev.Check(), k.expected) << c.solution << " / " << k.response << " tolerance " << k.tol << ": "
                                              << ev.Message.toStdString();
        }
    }
}

// Where doubles run out: values past 1e308 or below 1e-308, factorials past
// 65, cancellation, and tolerances far from 1. Each verdict is the one exact
// arithmetic gives, on every seed.
TEST(Evaluator, LimitsOfDoubles)
{
    // The expansion of 512*(2*x+5)^7*(5*x-1)^5*(70*x+67), constant term last.
    const QString expansion = QStringLiteral(
        "14336000000*x^13 + 250265600000*x^12 + 1862860800000*x^11 + 7623925760000*x^10 + 18290677760000*x^9 + "
        "24744757985280*x^8 + 14567212351488*x^7 - 3267871272960*x^6 - 6408053107200*x^5 + 670406720000*x^4 + "
        "1179708800000*x^3 - 429244800000*x^2 + 56696000000*x - %1");
    // The constant term of the product is 512 * 5^7 * (-1)^5 * 67 = -2680000000. The expansion
    // equals it just when its placeholder is filled with 2680000000; the rows that use one more or
    // one less must be refused.
    const QString product = QStringLiteral("512*(2*x+5)^7*(5*x-1)^5*(70*x+67)");
    struct T
    {
        // QString rather than the character pointers of the other tables, since some rows are put
        // together at run time from the expansion above.
        QString solution, response;
        TQMXAnswerRule rule;
        double tol;
        TQMXCheckResult expected;
    };
    // 175!*56!/(55!*176!) reduces to 56/176 = 7/22, and 17556/55176 is the same number, though a
    // double ends near 1.8e308 and cannot hold 175!. In the row with sqrt(5) the subtraction
    // leaves roughly four good digits in a double, too few for the 1e-8 comparison. The tolerance
    // of 5e31 around 10^33 reaches from 9.5e32 to 1.05e33, both ends included, so 1.06e33 is out;
    // the rows for 10^-33 do the same with 5e-35.
    const T cases[] = {
        // 175! overflows a double; the quotient is 7/22.
        {"17556/55176", "175!*56!/(55!*176!)", arAnyForm, 0, crCorrect},
        {"17556/55176", "175!*56!/(55!*177!)", arAnyForm, 0, crIncorrect},
        // Powers past the range of doubles, and below it where |x-a| < 1.
        {"(4*a-x)^6000", "(x-4*a)^6000", arAnyForm, 0, crCorrect},
        {"(x-a)^6000", "(x-a)^5999", arAnyForm, 0, crIncorrect},
        {"(x-a)^6000", "(a-x)^6000", arAnyForm, 0, crCorrect},
        // A constant off by one in values of 1e16: lost to the relative rule and to rounding.
        {expansion.arg(2680000001), product, arAnyForm, 0, crIncorrect},
        {expansion.arg(2679999999), product, arAnyForm, 0, crIncorrect},
        {expansion.arg(2680000000), product, arAnyForm, 0, crCorrect},
        {product, expansion.arg(2680000000), arAnyForm, 0, crCorrect},
        // phi - |psi| = 1, with psi^30 = 930249 - 416020*sqrt(5) cancelling to 5e-7.
        {"1", "(930249+416020*sqrt(5))^(1/30)-(930249-416020*sqrt(5))^(1/30)", arAnyForm, 0, crCorrect},
        {"1.000001", "(930249+416020*sqrt(5))^(1/30)-(930249-416020*sqrt(5))^(1/30)", arAnyForm, 0, crIncorrect},
        // An author's tolerance holds at every magnitude, its bound included.
        // (written out: the numeric rule takes numbers, not products)
        {"10^33", "1050000000000000000000000000000000", arNumeric, 5e31, crCorrect},
        {"10^33", "950000000000000000000000000000000", arNumeric, 5e31, crCorrect},
        {"10^33", "1060000000000000000000000000000000", arNumeric, 5e31, crIncorrect},
        {"10^-33", "0.00000000000000000000000000000000106", arNumeric, 5e-35, crIncorrect},
        {"10^-33", "0.000000000000000000000000000000000949", arNumeric, 5e-35, crIncorrect},
        {"10^-33", "0.00000000000000000000000000000000105", arNumeric, 5e-35, crCorrect},
        {"10^-33", "0.00000000000000000000000000000000104", arNumeric, 5e-35, crCorrect},
    };
    // As in the test of whole trial values, each row gets a new context with the seed set again,
    // so the rows do not affect one another's draws.
    for (std::uint64_t seed : {1u, 2u, 3u, 42u, 99991u}) {
        for (const T &c : cases) {
            CheckerContext ctx;
            ctx.random.seed(seed);
            TQMXEvaluator ev(&ctx);
            ev.Rule = c.rule;
            ev.Tolerance = c.tol;
            ev.Response = c.response;
            ev.AddSolution(c.solution);
            EXPECT_EQ(ev.Check(), c.expected) << "seed " << seed << ": " << c.solution.toStdString() << " / "
                                              << c.response.toStdString() << " " << ev.Message.toStdString();
        }
    }
}

// A trial whose values overflow in both trees, where no wider evaluation
// reaches (sinh is outside it), is drawn again with values nearer 1; when no
// values settle it, the checker says it cannot decide.
TEST(Evaluator, OutOfRangeTrialsRedrawnNearerOne)
{
    CheckerContext ctx;
    QString message;
    // sinh overflows a double once its argument passes about 710.5, so 700*x fits only while the
    // magnitude of x is below about 1.015. Nearly the whole ordinary range from 1 to 2 is out, but
    // values drawn closer to 1 fit and settle the comparison.
    EXPECT_EQ(check(ctx, QStringLiteral("sinh(700*x)"), QStringLiteral("sinh(700*x)+0"), arAnyForm, &message),
              crCorrect)
        << message.toStdString() << ctx.log.join(QLatin1Char('\n')).toStdString();
    // Shows that the verdict was reached by drawing again and not by a first draw that happened to
    // fit.
    EXPECT_GT(ctx.log.count(QStringLiteral("**Monte Carlo values out of range.  Trying values nearer 1.")), 0);

    // Removes the entries of the check above, because the next count has to be exact.
    ctx.log.clear();
    // With a magnitude of x near 1 or above, 1000*x stays far past the limit, so every redraw
    // fails. Both texts are the same, yet the checker does not call them equal on that ground: it
    // gives up after kUndecidedRedraws attempts and says so.
    EXPECT_EQ(check(ctx, QStringLiteral("sinh(1000*x)"), QStringLiteral("sinh(1000*x)"), arAnyForm, &message),
              crIncorrectWithMessage);
    EXPECT_EQ(message, QLatin1String(qmxcheck::kUndecidedMessage));
    EXPECT_EQ(ctx.log.count(QStringLiteral("**Monte Carlo values out of range.  Trying values nearer 1.")),
              TQMXEvaluator::kUndecidedRedraws);

    // The sine of a number past the range of doubles is not worked out (its
    // argument reduction would take as many digits of pi as the number has).
    EXPECT_NE(check(ctx, QStringLiteral("sin(10^1000000000)"), QStringLiteral("sin(10^1000000000)"), arAnyForm, &message),
              crCorrect);

    // One value, no symbols: nothing to draw again.
    EXPECT_EQ(check(ctx, QStringLiteral("sinh(1000)"), QStringLiteral("sinh(1000)"), arAnyForm, &message),
              crIncorrectWithMessage);
    EXPECT_EQ(message, QLatin1String(qmxcheck::kUndecidedMessage));
}

TEST(Evaluator, CommaPolicy)
{
    CheckerContext ctx;
    // Checks against 1234 with separators required, and hands back both verdict and message. The
    // context is captured by reference, so settings changed later in the test reach the next run;
    // message must not be null.
    auto run = [&](const char *response, QString *message) {
        TQMXEvaluator ev(&ctx);
        ev.CommaPolicy = cnRequired;
        ev.Response = QString::fromUtf8(response);
        ev.AddSolution(QStringLiteral("1234"));
        const auto r = ev.Check();
        *message = ev.Message;
        return r;
    };
    QString message;
    // The value is right and just the missing separator is at fault, so the verdict is crWrongForm
    // and not crIncorrect.
    EXPECT_EQ(run("1234", &message), crWrongForm);
    EXPECT_EQ(message, QStringLiteral("numbers equal to or greater than 1000 need to be specified with commas (for "
                                      "example, 1,000)."));
    // NUM takes the number as quoted text, which lets the separator reach the checker; a bare
    // comma in a response can also part the items of a list.
    EXPECT_EQ(run("NUM('1,234')", &message), crCorrect);

    // SI style: the problem's own separator is tested and named.
    ctx.si = true;
    ctx.siChar = QLatin1Char(' ');
    // The response that failed before fails again, but the message now names spaces and shows 1
    // 000 as its example.
    EXPECT_EQ(run("1234", &message), crWrongForm);
    EXPECT_EQ(message, QStringLiteral("numbers equal to or greater than 1000 need to be specified with spaces (for "
                                      "example, 1 000)."));
    EXPECT_EQ(run("NUM('1 234')", &message), crCorrect) << message.toStdString();
}

TEST(Evaluator, FloatingPointModeRestored)
{
    CheckerContext ctx;
    // Strict mode has to be off at the start, or finding it off after the checks would not show
    // that it was restored.
    ASSERT_FALSE(Fp::isStrict());
    // This failure comes from a direct comparison, where 1/0 cannot be evaluated. The next check
    // fails inside the random trials, where ln(x-x) is ln(0) on every draw. Each way out has to
    // put the mode back.
    EXPECT_EQ(check(ctx, QStringLiteral("1"), QStringLiteral("1/0")), crIncorrect);
    EXPECT_FALSE(Fp::isStrict());
    EXPECT_EQ(check(ctx, QStringLiteral("x"), QStringLiteral("ln(x-x)")), crIncorrect);
    EXPECT_FALSE(Fp::isStrict());
    {
        // The opposite case: the caller is already strict, and a check that ends early with a
        // parse error must leave it so. Switching the mode off at the end, instead of restoring
        // what was found, would fail here.
        FpStrictScope strict;
        EXPECT_EQ(check(ctx, QStringLiteral("2"), QStringLiteral("(")), crParseError);
        EXPECT_TRUE(Fp::isStrict());
    }
}

TEST(Evaluator, RuleAndPolicyWords)
{
    // Keywords are read without regard to case: this one is in mixed case, while SYMEQ below is
    // given lower-case words.
    EXPECT_EQ(AnswerRuleFromKeyword(QStringLiteral("NumericFrac")), arNumericFrac);
    // An unknown word yields an empty optional rather than some default rule, so a caller has to
    // test the result before using it.
    EXPECT_FALSE(AnswerRuleFromKeyword(QStringLiteral("bogus")).has_value());
    EXPECT_EQ(AnswerRuleDescription(arNoDecimalEquiv), QStringLiteral("Do not accept decimal equivalents"));
    EXPECT_EQ(CommaNumberPolicyFromKeyword(QStringLiteral("Required")), cnRequired);
    EXPECT_EQ(CommaNumberPolicyName(cnNotAllowed), QStringLiteral("Not allowed"));
}

TEST(Evaluator, SymEqRunsTheChecker)
{
    CheckerContext ctx;
    TQMXExpression holder(&ctx);
    // The call works in an expression evaluated on its own, though the same function inside a
    // student's response is a parse error in the rule table.
    holder.SetText(QStringLiteral("SYMEQ('(x+1)^2','x^2+2x+1','anyform')"));
    EXPECT_TRUE(holder.Evaluate().toBool());
    // The values are equal, but the exact rule refuses the form. The function has one boolean to
    // answer with, so a wrong form counts as false just like a wrong value.
    holder.SetText(QStringLiteral("SYMEQ('0.5','1/2','exact')"));
    EXPECT_FALSE(holder.Evaluate().toBool());
    TQMXExpression noProblem(nullptr);
    // True because the first argument is the response and the second the solution: 3/4 is fully
    // reduced and equals 6/8. With the two exchanged the rule would refuse 6/8. Neither side has
    // symbols, so no random source is needed although the context is null.
    noProblem.SetText(QStringLiteral("SYMEQ('3/4','6/8','reducednum')"));
    EXPECT_TRUE(noProblem.Evaluate().toBool());
    // The last argument allows ordered pairs. The second coordinates 3 and 1+2 are compared by
    // value and agree; with pairs not allowed, the same texts fail in the next check.
    EXPECT_TRUE(QMXCheckAnswer(&ctx, QStringLiteral("(2,3)"), QStringLiteral("(2, 1+2)"), QStringLiteral("anyform"), true));
    EXPECT_FALSE(QMXCheckAnswer(&ctx, QStringLiteral("(2,3)"), QStringLiteral("(2, 1+2)"), QStringLiteral("anyform"), false));
}

} // namespace
