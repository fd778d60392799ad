// The expression holder end to end: text in, value or exact message out.
#include "expr/FakeContext.h"
#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A value as a short text that tells the kinds apart: integers plain ("3"),
// reals with a decimal point ("3.0"), number-with-text as its text in quotes,
// texts in single quotes, complex "a+bi", arrays in brackets.
QString show(const Variant &v)
{
    // Number-with-text is not one of the kinds in this switch. It drops out through the default
    // branch and is recognised by the check after it, so 7 typed as a literal shows as "7" in
    // double quotes.
    switch (v.type()) {
    case VarType::Empty: return QStringLiteral("empty");
    case VarType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case VarType::Int:
    case VarType::Int64: return QString::number(v.toInt64());
    case VarType::Double: {
        const double d = v.toDouble();
        // Twelve significant digits keep rounding noise in the last bits out of the expected
        // texts, so a cube root's imaginary part reads 1.73205080757.
        QString t = QString::number(d, 'g', 12);
        // A whole real prints without a point, so 3.0 would look like the integer 3. The suffix
        // restores the difference. Infinity, NaN and exponent forms such as 1e+20 stay as they
        // are, since ".0" would garble them.
        if (std::isfinite(d) && !t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
            t += QStringLiteral(".0");
        return t;
    }
    case VarType::String: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    case VarType::Complex: {
        const auto c = v.toComplex();
        // A negative imaginary part brings its own minus sign, so a plus is added only for the
        // others. The parts get no ".0" suffix, which is why sqrt(-4) shows as 0+2i.
        return QString::number(c.real(), 'g', 12) + (c.imag() < 0 ? QString() : QStringLiteral("+")) +
               QString::number(c.imag(), 'g', 12) + QLatin1Char('i');
    }
    case VarType::Array: {
        QStringList parts;
        // Items go through the same rules one by one, so a list shows the kind of each item:
        // [2,4,0] holds integers and [2.0,4.0,0.0] holds reals.
        for (const auto &i : v.items())
            parts << show(i);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    default: break;
    }
    if (VarIsQMXData(v))
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    return v.toString();
}

struct HolderCase
{
    const char *text;
    // Text values are shown in quotes, so a text that itself starts with "!" cannot pass for an
    // error.
    const char *expected; // the value as `show` writes it, or "!" and the message
};

class HolderTable : public ::testing::TestWithParam<HolderCase>
{
};

TEST_P(HolderTable, EvaluatesOrReportsInItsWords)
{
    const auto &c = GetParam();
    // Each row builds its own context, so no row can depend on what another stored. Keys must be
    // lower case, because GetValue lowers the name before it looks it up. Nothing is stored under
    // zz, which makes ~zz end in the not found error.
    FakeContext problem;
    problem.values.insert(QStringLiteral("x"), Variant(0));
    problem.values.insert(QStringLiteral("n"), Variant(5));
    problem.values.insert(QStringLiteral("zero"), Variant(0));
    problem.values.insert(QStringLiteral("one"), Variant(1));
    problem.values.insert(QStringLiteral("w"), Variant(-2));
    // Close enough to 1 that the rows expect ~r > ~one to be false and ~r >= ~one to be true,
    // while the same number written as a literal still counts as greater than 1.
    problem.values.insert(QStringLiteral("r"), Variant(1.000000001));
    problem.values.insert(QStringLiteral("arr"), Variant(VariantArray{Variant(1), Variant(2), Variant(3)}));
    // One item shorter than arr. The element-wise rows rely on this: the result has the longer
    // length and the missing item counts as zero, so ~arr*~two gives 1*2, 2*2, 3*0 and ~two^~arr
    // gives 2^1, 2^2, 0^3.
    problem.values.insert(QStringLiteral("two"), Variant(VariantArray{Variant(2), Variant(2)}));
    // The holder keeps using the context by address, so it is declared after it and destroyed
    // before it.
    TQMXExpression holder(&problem);
    holder.SetText(QString::fromUtf8(c.text));
    QString got;
    try {
        got = show(holder.Evaluate());
    } catch (const QbException &e) {
        got = QLatin1Char('!') + e.message();
    }
    // The row's text is added to a failure, since the test's own name carries just an index.
    EXPECT_EQ(got.toStdString(), std::string(c.expected)) << c.text;
}

// The pieces are joined as adjacent string literals, so both arguments must be literals.
// EVAL_ERR("1/0", "Floating point division by zero") expects the prefix, then 1/0, a line break
// and the reason.
#define EVAL_ERR(text, msg) HolderCase{text, "!Error evaluating expression: " text "\r\n" msg}

// Some rows pin down choices that are easy to break. floor(2.9999999999999996) is 3, so a value
// within rounding noise of an integer counts as that integer. SubArray([10,20,30],3,5) is cut at
// the end of the list and leaves one item, which comes back without brackets. [a,b,b] and [b,a]
// pass CONTAINS but fail ONLY, so ONLY minds the repeated b. Division by zero has two wordings:
// div(7,0) with literals reports the floating point one, div(~n,~zero) with stored integers the
// plain one.
INSTANTIATE_TEST_SUITE_P(
    Values, HolderTable,
    ::testing::Values(
        // arithmetic, element-wise arrays, powers
        HolderCase{"1+2", "3.0"}, HolderCase{"7", "\"7\""}, HolderCase{"~arr+10", "[11.0,12.0,13.0]"},
        HolderCase{"~arr*~two", "[2,4,0]"}, HolderCase{"~two^~arr", "[2.0,4.0,0.0]"}, HolderCase{"2^3", "8.0"}, HolderCase{"0^0", "1.0"},
        HolderCase{"0^(-1)", "0.0"}, HolderCase{"(-8)^(1/3)", "1+1.73205080757i"},
        HolderCase{"@MNUM{~w;1;2}", "-1.5"}, HolderCase{"3 = 5", "false"},
        // functions
        HolderCase{"sqrt(-4)", "0+2i"}, HolderCase{"sqrt(4)", "2.0"}, HolderCase{"log(100)", "2.0"},
        HolderCase{"logx(2,8)", "3.0"}, HolderCase{"rtx(3,8)", "2.0"}, HolderCase{"abs(-3)", "3.0"},
        HolderCase{"abs(sqrt(-9))", "3.0"}, HolderCase{"arcsin(2)", "1.57079632679+1.31695789692i"},
        HolderCase{"floor(2.9999999999999996)", "3"}, HolderCase{"ceil(3.0000000000000004)", "3"},
        HolderCase{"floor(-2.5)", "-3"}, HolderCase{"min(3,[1,5],2)", "\"1\""}, HolderCase{"max(3,[1,5],2)", "\"5\""},
        HolderCase{"min([3,1])", "\"1\""}, HolderCase{"sin([0,0])", "[0.0,0.0]"}, HolderCase{"gcf(12,18)", "6"},
        HolderCase{"lcm(4,6)", "12.0"}, HolderCase{"simpab(6,4)", "3.0"}, HolderCase{"simpba(6,4)", "2.0"},
        HolderCase{"gcs(72)", "6.0"}, HolderCase{"gcsr(72)", "2.0"}, HolderCase{"perm(5,2)", "20.0"},
        HolderCase{"comb(5,2)", "10.0"}, HolderCase{"5!", "120.0"}, HolderCase{"div(7,2)", "3"},
        HolderCase{"mod(7,3)", "1"}, HolderCase{"round(2.345,-2)", "2.35"}, HolderCase{"trunc(2.349,-2)", "2.34"},
        HolderCase{"divx(1,4)", "0.25"}, HolderCase{"Frac2Mnum(7,2)", "3.5"},
        HolderCase{"EqCase(\"Ab\",\"ab\")", "false"}, HolderCase{"NEqCase(\"Ab\",\"ab\")", "true"},
        HolderCase{"EqCase(\"Ab\",\"Ab\")", "true"},
        // IfThen evaluates only the branch it takes
        HolderCase{"IfThen(~x<>0,1/~x,0)", "\"0\""}, HolderCase{"IfThen(~n<>0,1/~n,0)", "0.2"},
        HolderCase{"IfThen([1,0],10,20)", "[\"10\",\"20\"]"},
        // arrays
        HolderCase{"SubArray([10,20,30,40],2,2)", "[\"20\",\"30\"]"}, HolderCase{"SubArray([10,20,30],3,5)", "\"30\""},
        HolderCase{"SubArray([10,20,30],1,0)", "\"10\""}, HolderCase{"FillArray(3,1,2)", "[1.0,3.0,5.0]"},
        HolderCase{"FillArray(3,7)", "[\"7\",\"7\",\"7\"]"}, HolderCase{"FillArray(3,5,-1)", "[\"5\",\"5\",\"5\"]"},
        HolderCase{"FillArray(0,5)", "[]"},
        // relations
        HolderCase{"[a,b,b] CONTAINS [b,a]", "true"}, HolderCase{"[a,b,b] ONLY [b,a]", "false"},
        HolderCase{"[a,b] ONLY [B,A]", "true"}, HolderCase{"[a,b] CONTAINS [c]", "false"},
        HolderCase{"[7] = 7", "true"}, HolderCase{"\"abc\" = \"ABC\"", "true"}, HolderCase{"\"a<b\" = \"A<B\"", "true"},
        HolderCase{"2 > 1", "true"}, HolderCase{"~r > ~one", "false"}, HolderCase{"~r >= ~one", "true"}, HolderCase{"1.000000001 > 1", "true"},
        // errors in the system's words
        EVAL_ERR("1/0", "Floating point division by zero"), EVAL_ERR("div(7,0)", "Floating point division by zero"), EVAL_ERR("div(~n,~zero)", "Division by zero"),
        EVAL_ERR("mod(7,0)", "Division by zero"), EVAL_ERR("ln(0)", "Invalid floating point operation"),
        EVAL_ERR("csc(0)", "Floating point division by zero"), EVAL_ERR("exp(1000)", "Floating point overflow"),
        EVAL_ERR("5 CONTAINS 5", "Need a list on each side of a CONTAINS operator."),
        EVAL_ERR("[1] ONLY 5", "Need a list on each side of an ONLY operator."),
        EVAL_ERR("SubArray([10,20],3,1)", "Start element is outside of array"),
        EVAL_ERR("SubArray([10,20],0,1)", "Start element is outside of array"),
        EVAL_ERR("SubArray(5,1,1)", "First parameter is not an array."),
        EVAL_ERR("FillArray(-1,5)", "FillArray needs a count of 0 or more."),
        EVAL_ERR("FillArray(2000000,5)", "FillArray count 2000000 is above the limit of 1000000 items."),
        EVAL_ERR("floor(10000000000)", "Arithmetic overflow"), EVAL_ERR("gcf(10000000000,2)", "Range check error"),
        EVAL_ERR("70!", "Factorial parameter out of range."),
        EVAL_ERR("~zz", "Object or variable <zz> not found.")));

// The two kinds of holder differ on blank text: the expanding one treats it as 0, the plain one
// reports a parse error.
TEST(Holder, BlankText)
{
    FakeContext problem;
    auto expanding = TQMXExpression::CreateExpanding(&problem);
    expanding->SetText(QStringLiteral("  "));
    EXPECT_EQ(show(expanding->Evaluate()), QStringLiteral("0"));
    EXPECT_EQ(expanding->GetMarkup(), QStringLiteral("0"));

    auto plain = TQMXExpression::CreateWithText(&problem, QStringLiteral(" "));
    try {
        plain->Evaluate();
        // FAIL records the failure and returns from the test. It does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "a blank text must not parse";
    } catch (const EQMXExprError &e) {
        // Two spaces follow the colon: one belongs to the prefix, the other is the blank text
        // itself, quoted unchanged.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error in expression:  \r\n"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral(" near column "))) << e.what();
    }
    EXPECT_EQ(plain->Tree(), nullptr);
}

TEST(Holder, ParseErrorNamesTheColumnOfTheToken)
{
    // No context is given, as parsing and adding constants need none.
    TQMXExpression holder;
    holder.SetText(QStringLiteral("1+)"));
    try {
        holder.Parse();
        FAIL();
    } catch (const EQMXExprError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error in expression: 1+)\r\n"))) << e.what();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" near column 3"))) << e.what();
        // The message gives column 3, the place of the bracket in 1+), while ErrorColumn holds 4.
        // The two numbers are not interchangeable.
        EXPECT_EQ(holder.ErrorColumn, 4);
        EXPECT_EQ(holder.ErrorLine, 1);
    }
    // The failed parse leaves no tree; a new text parses again.
    holder.SetText(QStringLiteral("1+2"));
    EXPECT_EQ(holder.Evaluate().toDouble(), 3.0);
}

// A bad text of any length is quoted by its head: a million-term sum past
// the length cap, a long sum with a syntax error at its end, and one that
// fails while it evaluates each give a message of a few hundred characters
// that starts with the text's own beginning.
TEST(Holder, ErrorsQuoteOnlyTheHeadOfALongText)
{
    QString million = QStringLiteral("1");
    // The finished text has 1 + 999,999 * 2 = 1,999,999 characters, so this one allocation holds
    // it all.
    million.reserve(2'000'000);
    for (int i = 1; i < 1'000'000; ++i)
        million += QStringLiteral("+1");
    // An odd length ends the cut on a digit: 500 ones and 499 plus signs. The endings added below
    // each start with their own plus, so an even length would put two in a row.
    const QString longSum = million.left(999);
    const struct
    {
        QString text;
        const char *prefix;
    } cases[] = {
        {million, "Error in expression: 1+1+1+"},
        {longSum + QStringLiteral("+)"), "Error in expression: 1+1+1+"},
        {longSum + QStringLiteral("+~nowhere"), "Error evaluating expression: 1+1+1+"},
    };
    FakeContext problem;
    for (const auto &c : cases) {
        // The length identifies the case (1999999, 1001 or 1008) without printing the text.
        SCOPED_TRACE(c.text.size());
        TQMXExpression holder(&problem);
        holder.SetText(c.text);
        try {
            holder.Evaluate();
            FAIL() << "no error";
        } catch (const EQMXExprError &e) {
            // The quoted text stands before the first line break and the reason after it, so this
            // part holds the prefix and the quote.
            const QString head = e.message().section(QStringLiteral("\r\n"), 0, 0);
            EXPECT_TRUE(head.startsWith(QLatin1String(c.prefix))) << head.left(80).toStdString();
            // The ellipsis marks that the quote was cut short.
            EXPECT_TRUE(head.endsWith(QChar(u'\u2026'))) << head.right(80).toStdString();
            EXPECT_LT(e.message().size(), 600) << e.message().right(200).toStdString();
        }
    }
}

TEST(Holder, TextChangesAndAssign)
{
    FakeContext problem;
    TQMXExpression holder(&problem);
    holder.SetText(QStringLiteral("a"));
    holder.Parse();
    // Kept just to compare addresses. The tree belongs to the holder, and this pointer must not be
    // followed once the text changes.
    const TQMXExpr *tree = holder.Tree();
    holder.SetText(QStringLiteral("a"));
    EXPECT_EQ(holder.Tree(), tree); // same text keeps the tree
    holder.SetText(QStringLiteral("A"));
    EXPECT_EQ(holder.Tree(), nullptr); // a case change parses again
    // A bare name evaluates to its own spelling, so keeping the tree of "a" would give the wrong
    // case here.
    EXPECT_EQ(holder.Evaluate().toString(), QStringLiteral("A"));

    // Assign drops the tree parsed from the old text, also without expansion.
    TQMXExpression source(&problem);
    source.SetText(QStringLiteral("2+2"));
    TQMXExpression target(&problem);
    target.SetText(QStringLiteral("5"));
    // Evaluating first makes the target hold a tree for 5. Without this step the check after
    // Assign could not catch a stale tree.
    EXPECT_EQ(target.Evaluate().toDouble(), 5.0);
    target.Assign(source);
    EXPECT_EQ(target.Text(), QStringLiteral("2+2"));
    EXPECT_EQ(target.Evaluate().toDouble(), 4.0);
}

// An expanding holder parses again when the expansion of its text changes.
class ExpandingContext : public FakeContext
{
public:
    QString ExpandReferencesEx(const QString &text, int) override
    {
        // Works on a copy, because replace changes the string it is called on.
        QString t = text;
        return t.replace(QStringLiteral("~v"), values.value(QStringLiteral("v")).toString());
    }
};

TEST(Holder, ExpandingHolderFollowsReferencedValues)
{
    ExpandingContext problem;
    problem.values.insert(QStringLiteral("v"), Variant(2));
    auto holder = TQMXExpression::CreateExpanding(&problem);
    holder->SetText(QStringLiteral("~v*10"));
    EXPECT_EQ(holder->Evaluate().toDouble(), 20.0);
    problem.values.insert(QStringLiteral("v"), Variant(3));
    // SetText is not called again and nothing tells the holder of the new value, so Evaluate
    // itself has to expand the text anew and notice that 2*10 became 3*10.
    EXPECT_EQ(holder->Evaluate().toDouble(), 30.0);
    EXPECT_EQ(holder->ExpandedText(), QStringLiteral("3*10"));
}

TEST(Holder, HooksReachTheTree)
{
    FakeContext problem;
    TQMXExpression holder(&problem);
    holder.SetOnGetObjectValue([](TQMXExprObject *, const QString &object, const QString &property,
                                  const Variant &args, Variant &result) {
        // Adds the argument count to the name: two arguments arrive as an array with high bound 1,
        // giving 2 and so obj.prop2. Arguments that are not an array count as 0.
        result = Variant(object + QLatin1Char('.') + property + QString::number(args.isArray() ? args.highBound() + 1 : 0));
    });
    holder.SetText(QStringLiteral("@obj.prop(1,2)"));
    EXPECT_EQ(holder.Evaluate().toString(), QStringLiteral("obj.prop2"));
}

TEST(Holder, AnswerFieldEquality)
{
    FakeContext problem;
    problem.values.insert(QStringLiteral("t"), Variant(QStringLiteral("Hello")));
    problem.values.insert(QStringLiteral("f"), Variant(QStringLiteral(" 3 ")));
    problem.inputKinds.insert(QStringLiteral("t"), 1);
    problem.inputKinds.insert(QStringLiteral("f"), 2);
    TQMXExpression holder(&problem);
    holder.SetText(QStringLiteral("~t = \"hello\""));
    // Kind 1 compares without regard to case. The context's CheckAnswer would tell Hello and hello
    // apart, so a true result cannot have come from it.
    EXPECT_TRUE(holder.Evaluate().toBool());
    holder.SetText(QStringLiteral("~f = 3"));
    // CheckAnswer trims both sides, so the stored " 3 " matches 3.
    EXPECT_TRUE(holder.Evaluate().toBool()); // through the answer check
    holder.SetText(QStringLiteral("~f <> 3"));
    EXPECT_FALSE(holder.Evaluate().toBool());
}

class ThrowingCheck : public FakeContext
{
public:
    bool CheckAnswer(const QString &, const QString &, const QString &, bool) override
    {
        throw QbException(QStringLiteral("bad answer"));
    }
};

TEST(Holder, AnswerCheckErrorsAreLoggedAndFalse)
{
    ThrowingCheck problem;
    problem.values.insert(QStringLiteral("f"), Variant(1));
    // Kind 2 is what sends the comparison to CheckAnswer, and so to the throw.
    problem.inputKinds.insert(QStringLiteral("f"), 2);
    TQMXExpression holder(&problem);
    holder.SetText(QStringLiteral("~f = 1"));
    // The stored 1 does equal 1, so an ordinary comparison would be true. False shows that the
    // failed check decided the result and that its exception did not leave Evaluate.
    EXPECT_FALSE(holder.Evaluate().toBool());
    // ASSERT stops the test here on a wrong count, since front() on an empty list is not allowed.
    ASSERT_EQ(problem.log.size(), 1);
    EXPECT_EQ(problem.log.front(), QStringLiteral("Error in equals:bad answer"));
}

} // namespace
