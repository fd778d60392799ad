// The real fast path of the holder (a tree compiled at its third evaluation
// and run on doubles) against plain tree evaluation, which is the oracle:
// every answer of Evaluate() and EvaluateDouble() must be the one a fresh
// holder, evaluating the tree, gives for the same values.
#include "expr/AnswerText.h"
#include "expr/FakeContext.h"
#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using answertext::answer;
using answertext::describe;

QString valueOf(TQMXExpression &holder)
{
    return answer([&] { return describe(holder.Evaluate()); });
}

QString doubleOf(TQMXExpression &holder)
{
    return answer([&] { return answertext::number(holder.EvaluateDouble()); });
}

// Two holders of one text, one asked for values and one for doubles, each
// checked at every evaluation against a fresh holder (which evaluates the
// tree) under the same values.
class Pair
{
public:
    Pair(BindingContext &context, const QString &text)
        : m_context(context), m_text(text), m_value(TQMXExpression::CreateWithText(&context, text)),
          m_double(TQMXExpression::CreateWithText(&context, text))
    {
    }
    void check(const QString &when)
    {
        const auto tree = [this] { return TQMXExpression::CreateWithText(&m_context, m_text); };
        EXPECT_EQ(valueOf(*m_value).toStdString(), valueOf(*tree()).toStdString()) << m_text.toStdString() << " " << when.toStdString();
        EXPECT_EQ(doubleOf(*m_double).toStdString(), doubleOf(*tree()).toStdString()) << m_text.toStdString() << " " << when.toStdString();
    }

private:
    BindingContext &m_context;
    QString m_text;
    std::unique_ptr<TQMXExpression> m_value, m_double;
};

struct FirstValue
{
    const char *name;
    Variant value;
};

std::vector<FirstValue> firstValues()
{
    return {{"number with text", VarQMXDataCreate(QStringLiteral("2.50"), 2.5)},
            {"integer", Variant(4)},
            {"real", Variant(0.5)},
            {"infinity", Variant(std::numeric_limits<double>::infinity())},
            {"text", Variant(QStringLiteral("abc"))},
            {"empty", Variant()}};
}

const char *const kTexts[] = {"~e", "(~e)", "~e*~s", "~e+~s", "~e*2+~s"};

class StaleValues : public ::testing::TestWithParam<std::tuple<const char *, int>>
{
};

// Whatever the kind of the value the first compiled runs meet (the third
// evaluation compiles), every later answer follows the values as they are
// set in place.
TEST_P(StaleValues, AnswersFollowValuesSetInPlace)
{
    const auto &[text, first] = GetParam();
    const FirstValue start = firstValues()[size_t(first)];
    BindingContext context;
    context.values[QStringLiteral("e")] = start.value;
    context.values[QStringLiteral("s")] = Variant(1.0);
    Pair pair(context, QString::fromLatin1(text));
    for (int i = 0; i < 4; ++i)
        pair.check(QStringLiteral("first value ") + QLatin1String(start.name));
    const std::pair<const char *, Variant> later[] = {
        {"e", Variant(0.0)}, {"e", Variant(5.0)}, {"e", Variant(7.0)}, {"e", Variant(2)},  {"e", Variant(3.5)},
        {"e", Variant(9.0)}, {"s", Variant(10.0)}, {"e", Variant(-4)}, {"s", Variant(3)}, {"e", start.value},
        {"e", Variant(6.25)}};
    for (const auto &[name, value] : later) {
        context.set(name, value);
        for (int i = 0; i < 2; ++i)
            pair.check(QString::fromLatin1(name) + QStringLiteral(" = ") + describe(value));
    }
}

INSTANTIATE_TEST_SUITE_P(RealProgram, StaleValues, ::testing::Combine(::testing::ValuesIn(kTexts), ::testing::Range(0, 6)));

// Every step the compiled run dispatches, in each of its forms (operands
// from registers, or the value the step before made), answers as the tree,
// so a step sent to another's code is seen here.
TEST(RealProgram, EveryStepAnswersAsTheTree)
{
    std::vector<QString> texts;
    for (const char *f : {"abs", "sin", "cos", "tan", "exp", "log", "ln", "sqrt"}) {
        texts.push_back(QStringLiteral("%1(~x)").arg(QLatin1String(f)));
        texts.push_back(QStringLiteral("%1(~x*~y)").arg(QLatin1String(f)));
        texts.push_back(QStringLiteral("~y+%1(~x)").arg(QLatin1String(f)));
    }
    for (const char *op : {"+", "-", "*", "/", "^"}) {
        texts.push_back(QStringLiteral("~x%1~y").arg(QLatin1String(op)));
        texts.push_back(QStringLiteral("(~x*~y)%1~y").arg(QLatin1String(op)));
        texts.push_back(QStringLiteral("~y%1(~x*~y)").arg(QLatin1String(op)));
        texts.push_back(QStringLiteral("~x%1~y%1~x").arg(QLatin1String(op)));
    }
    for (const char *text : {"-~x", "-(~x*~y)", "-~x-~y", "(1+~x)*~y+(1+~x)*2", "2*~x+3"})
        texts.push_back(QString::fromLatin1(text));
    const std::pair<Variant, Variant> values[] = {
        {Variant(0.3), Variant(1.7)}, {Variant(2.5), Variant(0.25)}, {Variant(7), Variant(3)},
        {Variant(2147483647), Variant(2)}, {Variant(-2147483647 - 1), Variant(-1)}, {Variant(-1.5), Variant(2.0)},
        {Variant(0.0), Variant(-3)}, {VarQMXDataCreate(QStringLiteral("1.2"), 1.2), Variant(4.5)},
        {Variant(1e300), Variant(1e10)}, {Variant(0.81), Variant(0.0)}};
    for (const QString &text : texts) {
        BindingContext context;
        context.values[QStringLiteral("x")] = values[0].first;
        context.values[QStringLiteral("y")] = values[0].second;
        Pair pair(context, text);
        for (int round = 0; round < 2; ++round) {
            for (const auto &[x, y] : values) {
                context.set("x", x);
                context.set("y", y);
                for (int i = 0; i < 3; ++i)
                    pair.check(QStringLiteral("x = %1, y = %2").arg(describe(x), describe(y)));
            }
        }
    }
}

} // namespace
