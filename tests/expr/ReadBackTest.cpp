// Written expressions read back to their value, and the compiled run answers
// what the tree does, to the sign of zero: random expressions (signed
// quotients under powers, text and number references, chains of 2 to 2,000
// terms), and the cases of zero's sign one by one.
#include "expr/AnswerText.h"
#include "expr/FakeContext.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace {

using answertext::answer;
using answertext::describe;
using answertext::number;

// The values the references name: an integer, a real, integer zero, a
// negative integer, a number with its text, and texts ("12" + 8 joins as
// text).
void setValues(FakeContext &context)
{
    context.values[QStringLiteral("a")] = Variant(3);
    context.values[QStringLiteral("r")] = Variant(0.5);
    context.values[QStringLiteral("z")] = Variant(0);
    context.values[QStringLiteral("b")] = Variant(-8);
    context.values[QStringLiteral("t")] = VarQMXDataCreate(QStringLiteral("2.50"), 2.5);
    context.values[QStringLiteral("c")] = Variant(QStringLiteral("12"));
    context.values[QStringLiteral("s")] = Variant(QStringLiteral("4"));
}

// Random expression texts from a fixed seed.
class ExpressionMaker
{
public:
    explicit ExpressionMaker(unsigned seed) : m_random(seed) {}

    // A short expression, or now and then a chain of 2 to 2,000 terms; one
    // in three may hold text references, which the compiled run leaves to
    // the tree.
    QString next()
    {
        m_texts = below(3) == 0;
        if (below(12) == 0)
            return chain(2 + below(1999), 0);
        return expression(3);
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // A number or a reference; not a zero where `divisor` (a long chain
    // would divide by one almost surely).
    QString atom(bool divisor = false)
    {
        static const char *const atoms[] = {"2",  "3",  "7",  "0.5", "2.05", "0.1", "12", "1.5", "~a",
                                            "~r", "~b", "~t", "0",   "~z",   "~c",  "~s"};
        const int zeros = 12, texts = 14;
        const int count = divisor ? zeros : m_texts ? int(std::size(atoms)) : texts;
        return QString::fromLatin1(atoms[below(count)]);
    }

    // A quotient with a sign in its numerator, its denominator, both or
    // neither, raised to a small power.
    QString signedQuotientPower(int depth)
    {
        const QString a = term(depth), b = term(depth);
        const int signs = below(4);
        const QString q = (signs & 1 ? QStringLiteral("-") : QString()) + a + QLatin1Char('/') +
                          (signs & 2 ? QStringLiteral("-") : QString()) + b;
        return QLatin1Char('(') + q + QStringLiteral(")^") + QString::number(1 + below(3));
    }

    QString term(int depth, bool divisor = false)
    {
        switch (depth > 0 ? below(9) : below(2)) {
        case 0:
        case 1: return atom(divisor);
        case 2: return QLatin1Char('-') + term(depth - 1);
        case 3: return QLatin1Char('(') + expression(depth - 1) + QLatin1Char(')');
        case 4: return signedQuotientPower(depth - 1);
        case 5: return QStringLiteral("(") + expression(depth - 1) + QStringLiteral(")^") + QString::number(below(4));
        case 6: return QStringLiteral("-(") + expression(depth - 1) + QLatin1Char(')');
        case 7: return QStringLiteral("abs(") + expression(depth - 1) + QLatin1Char(')');
        default: return QStringLiteral("max(") + expression(depth - 1) + QLatin1Char(',') + term(depth - 1) + QLatin1Char(')');
        }
    }

    // Terms joined by + and - only, * and / only, or all four.
    QString chain(int terms, int depth)
    {
        static const char *const joins[3][4] = {{"+", "-", "+", "-"}, {"*", "/", "*", "/"}, {"+", "-", "*", "/"}};
        const int kind = below(3);
        QString text = term(depth);
        for (int i = 1; i < terms; ++i) {
            const char *join = joins[kind][below(4)];
            text += QLatin1String(join) + term(depth, join[0] == '/');
        }
        return text;
    }

    QString expression(int depth) { return chain(1 + below(4), depth); }

    std::mt19937 m_random;
    bool m_texts = false;
};

// Each random expression, written with its references kept, reads back to
// its value (the sign of a zero aside: a quotient's sign is written before
// it); and its holder, evaluated until its compiled run answers, answers at
// every evaluation what its tree does, the sign of zero included.
TEST(ReadBack, RandomExpressionsReadBackToTheirValue)
{
    constexpr unsigned kSeed = 20261218;
    constexpr int kRounds = 1500;
    ExpressionMaker maker(kSeed);
    BindingContext context;
    setValues(context);
    int valued = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QString text = maker.next();
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text.left(200).toStdString());
        TQMXExprParserX parser;
        parser.Problem = &context;
        TQMXExprPtr tree;
        ASSERT_NO_THROW(tree = parser.Execute(text));
        const auto holder = TQMXExpression::CreateWithText(&context, text);
        const QString value = answer([&] { return describe(holder->Evaluate()); });
        valued += !value.startsWith(QLatin1Char('!'));
        for (int i = 0; i < 4; ++i) // the third evaluation compiles
            EXPECT_EQ(answer([&] { return describe(holder->Evaluate()); }).toStdString(), value.toStdString());
        const auto doubles = TQMXExpression::CreateWithText(&context, text);
        const QString tree0 = answer([&] { return number(doubles->EvaluateDouble()); });
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(answer([&] { return number(doubles->EvaluateDouble()); }).toStdString(),
                      tree0.toStdString());

        const QString written = tree->ToText(true);
        SCOPED_TRACE("written: " + written.left(200).toStdString());
        TQMXExprParserX again;
        again.Problem = &context;
        ASSERT_NO_THROW(again.Execute(written));
        const auto back = TQMXExpression::CreateWithText(&context, written);
        const QString backValue = answer([&] { return describe(back->Evaluate(), false); });
        if (value.startsWith(QLatin1Char('!'))) {
            EXPECT_TRUE(backValue.startsWith(QLatin1Char('!'))) << backValue.toStdString();
        } else {
            EXPECT_EQ(backValue.toStdString(), answer([&] { return describe(holder->Evaluate(), false); }).toStdString());
        }
    }
    // Most expressions have a value: the comparison is not of errors alone.
    EXPECT_GT(valued, kRounds / 2);
}

// The compiled run answers the tree's value at every evaluation, to the sign
// of zero: an integer zero negated is 0 (a number with text or a real would
// be -0), and a negated zero divided by a negative number is -0.
TEST(ReadBack, CompiledRunKeepsTheSignOfZero)
{
    struct Row
    {
        const char *text;
        const char *name;
        Variant value;
    };
    const Row rows[] = {{"-~c*1", "c", Variant(0)},
                        {"-~c", "c", Variant(0)},
                        {"(-(~b-~b))/~b", "b", Variant(-8)},
                        {"-~c/2", "c", Variant(0)},
                        {"-~c+0.0", "c", Variant(0)},
                        {"-~c*1", "c", Variant(0.0)},
                        {"-~c*1", "c", VarQMXDataCreate(QStringLiteral("0"), 0)}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.text) + " with " + describe(row.value).toStdString());
        BindingContext context;
        context.values[QString::fromLatin1(row.name)] = row.value;
        const QString text = QString::fromLatin1(row.text);
        const auto holder = TQMXExpression::CreateWithText(&context, text);
        const auto doubles = TQMXExpression::CreateWithText(&context, text);
        for (int i = 0; i < 6; ++i) {
            const auto tree = TQMXExpression::CreateWithText(&context, text);
            const Variant expected = tree->Evaluate();
            const Variant got = holder->Evaluate();
            EXPECT_EQ(describe(got).toStdString(), describe(expected).toStdString()) << "evaluation " << i + 1;
            EXPECT_EQ(std::signbit(doubles->EvaluateDouble()), std::signbit(expected.toDouble())) << "evaluation " << i + 1;
            // A zero is shown as "0", whatever its sign.
            if (got.toDouble() == 0) {
                EXPECT_EQ(got.toString(), QStringLiteral("0"));
            }
        }
    }
}

// What a field shows as its correct answer and a variable as its equation
// text (both the holder's markup) keeps a quotient's sign inside the power.
TEST(ReadBack, MarkupKeepsASignedQuotientInsideItsPower)
{
    FakeContext context;
    context.values[QStringLiteral("v")] = Variant(QStringLiteral("(1/-2)^2"));
    const std::pair<const char *, const char *> rows[] = {{"(x/-2)^2", "(-@DIV{x;2})@SUP{2}"},
                                                          {"~v", "(-@DIV{1;2})@SUP{2}"},
                                                          {"3~v", "3(-@DIV{1;2})@SUP{2}"}};
    for (const auto &[text, markup] : rows) {
        const auto holder = TQMXExpression::CreateWithText(&context, QString::fromLatin1(text));
        EXPECT_EQ(holder->GetMarkup().toStdString(), markup) << text;
    }
}

// A zero is written "0", never "-0", by every number text the engine makes.
TEST(ReadBack, NegativeZeroIsShownAsZero)
{
    EXPECT_EQ(Variant(-0.0).toString(), QStringLiteral("0"));
    EXPECT_EQ(qmxGeneralText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(VarQMXDataPayload(VarQMXData()->castFrom(Variant(-0.0)))->Formatted, QStringLiteral("0"));
    FakeContext context;
    const auto holder = TQMXExpression::CreateWithText(&context, QStringLiteral("-(0.5-0.5)"));
    EXPECT_TRUE(std::signbit(holder->Evaluate().toDouble()));
    EXPECT_EQ(holder->Evaluate().toString(), QStringLiteral("0"));
}

// The text of a tree reads back to the same value, however its chains of
// quotients nest: chains of 31, 32 and 33 divisions (the most written as
// nested quotients, and one either side) at the top, under a power, in a
// function and as a divisor; and chains within one another as deep as the
// parser reads them, which nest past its limit when every chain nests; and
// signed operands within one another, which the text writes in brackets.
TEST(ReadBack, QuotientChainsReadBackAtEveryNesting)
{
    auto chain = [](int divisions) { // 3/1/.../1/2 = 1.5
        return QStringLiteral("3") + QStringLiteral("/1").repeated(divisions - 1) + QStringLiteral("/2");
    };
    QStringList texts;
    for (const int n : {1, 31, 32, 33}) {
        const QString c = chain(n);
        texts << c << QStringLiteral("(%1)^2").arg(c) << QStringLiteral("max((%1)^2,0)").arg(c)
              << QStringLiteral("1/(%1)").arg(c) << QStringLiteral("2^(%1)").arg(c)
              << QStringLiteral("-(%1)^2*5").arg(c) << QStringLiteral("sqrt(%1)").arg(c);
    }
    // max(2/2/.../2,1) within itself: divisions at each level, levels.
    const std::pair<int, int> nests[] = {{10, 55}, {3, 150}, {1, 400}, {32, 14}, {33, 14}, {2, 450}};
    for (const auto &[divisions, levels] : nests) {
        QString t = QStringLiteral("2");
        for (int i = 0; i < levels; ++i)
            t = QStringLiteral("max(") + t + QStringLiteral("/2").repeated(divisions) + QStringLiteral(",1)");
        texts << t;
    }
    // Signed operands, which are written in brackets, within one another:
    // read back where they are read at all.
    QStringList deepSigns;
    for (const int levels : {150, 240, 300, 490}) {
        QString sum = QStringLiteral("2"), product = QStringLiteral("2");
        for (int i = 0; i < levels; ++i) {
            sum = QStringLiteral("1--(") + sum + QLatin1Char(')');
            product = QStringLiteral("max(1*-") + product + QStringLiteral(",1)");
        }
        deepSigns << sum << product;
    }
    for (const QString &text : texts + deepSigns) {
        SCOPED_TRACE(text.left(120).toStdString() + " (" + std::to_string(text.size()) + " characters)");
        TQMXExprParserX parser;
        TQMXExprPtr tree;
        if (deepSigns.contains(text)) {
            try {
                tree = parser.Execute(text);
            } catch (const EQMXParseError &e) {
                EXPECT_EQ(e.number, TQMXExprParser::kErrTooDeep);
                continue;
            }
        } else {
            ASSERT_NO_THROW(tree = parser.Execute(text));
        }
        const double value = tree->Evaluate().toDouble();
        const QString written = tree->ToText(true);
        TQMXExprParserX again;
        TQMXExprPtr back;
        ASSERT_NO_THROW(back = again.Execute(written)) << written.left(300).toStdString();
        EXPECT_EQ(back->Evaluate().toDouble(), value) << written.left(300).toStdString();
    }
}

// Numbers the engine writes (values without a typed text, references'
// values) are plain decimal, which the expression language reads back to
// the same value, at the extremes of the double range too.
TEST(ReadBack, NumbersAreWrittenPlainlyAndReadBack)
{
    for (const double v : {8.09862990531762e-05, 1e8, 2e-5, 1e-17, 1e21, -1.5e-7, 1e300, 5e-324, DBL_MAX}) {
        const TQMXExprLiteral literal{Variant(v)};
        const QString text = literal.ToText(true);
        SCOPED_TRACE(text.left(60).toStdString());
        EXPECT_FALSE(text.contains(u'e'));
        FakeContext context;
        context.values[QStringLiteral("v")] = Variant(v);
        for (const QString &read : {text, TQMXExpression::CreateWithText(&context, QStringLiteral("~v"))->GetMarkup()}) {
            const auto holder = TQMXExpression::CreateWithText(&context, read);
            EXPECT_EQ(holder->Evaluate().toDouble(), v) << read.left(60).toStdString();
        }
    }
}

} // namespace
