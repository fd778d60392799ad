// The answer checker on a real problem: its log, separator, decimal comma and
// currency settings reach the checker through the expression context.
#include "expr/QMXEvaluator.h"
#include "platform/random/Random.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

// The expression engine's mask formatter (its header clashes with the problem's).
QString qmxFormatByMask(double value, const QString &mask, QChar currency);

namespace {

// The context a problem gives the expression engine, reduced to the settings
// the checker reads.
class ProblemContext : public IQMXExprContext
{
public:
    explicit ProblemContext(TQMXProblem &problem) : m_problem(problem) {}
    Variant GetValue(const QString &name, bool) override
    {
        throw QbException(QStringLiteral("Object or variable <%1> not found.").arg(name));
    }
    Variant GetDisplayValue(const QString &name) override { return GetValue(name, false); }
    QString ExpandReferencesEx(const QString &text, int) override { return text; }
    int GetInputRefKind(const QString &) override { return 0; }
    bool CheckAnswer(const QString &response, const QString &solution, const QString &rule, bool pairs) override
    {
        return QMXCheckAnswer(this, response, solution, rule, pairs);
    }
    Variant CallModel(const QString &, const Variant &) override { return Variant(); }
    int GetModelArity(const QString &) override { return 0; }
    QString MathRequest(const QString &, bool) override { return QString(); }
    Random &RandomSource() override { return m_random; }
    void LogMessage(const QString &message) override { m_problem.LogMessage(message); }
    QString FormatNumber(double value, const QString &mask) override { return qmxFormatByMask(value, mask, CurrencySymbol()); }
    QChar GetThousandsSeparator() override { return m_problem.GetThousandsSeparator().at(0); }
    bool SICommaDecimal() override { return m_problem.Numbers.SIComma && m_problem.Numbers.SICommaDecimal; }
    QChar CurrencySymbol() override
    {
        static const QChar symbols[] = {QLatin1Char('$'), QChar(0xA3), QChar(0x20AC), QChar(0xA5)};
        return symbols[int(m_problem.Currency)];
    }

private:
    TQMXProblem &m_problem;
    Random m_random{3};
};

TEST(EvaluatorProblem, SettingsAndLog)
{
    TQMXProblem problem;
    ProblemContext ctx(problem);

    TQMXEvaluator wrong(&ctx);
    wrong.Response = QStringLiteral("3");
    wrong.AddSolution(QStringLiteral("2"));
    EXPECT_EQ(wrong.Check(), crIncorrect);
    ASSERT_GE(problem.Log().size(), 4);
    EXPECT_TRUE(problem.Log()[problem.Log().size() - 4].endsWith(QStringLiteral("***Failed Check Expression***")));

    // SI style with a space: a correctly separated answer passes the comma policy.
    problem.Numbers.SIComma = true;
    problem.Numbers.SICommaChar = QLatin1Char(' ');
    TQMXEvaluator comma(&ctx);
    comma.CommaPolicy = cnRequired;
    comma.AddSolution(QStringLiteral("12345"));
    comma.Response = QStringLiteral("NUM('12 345')");
    EXPECT_EQ(comma.Check(), crCorrect) << comma.Message.toStdString();
    comma.Response = QStringLiteral("12345");
    EXPECT_EQ(comma.Check(), crWrongForm);
    EXPECT_TRUE(comma.Message.contains(QStringLiteral("with spaces (for example, 1 000)")));

    // The currency symbol the numeric rule asks for is the problem's.
    problem.Numbers.SIComma = false;
    TQMXEvaluator money(&ctx);
    money.Rule = arNumeric;
    money.EnforceFormatting = true;
    money.AddSolution(QStringLiteral("12.5"), QStringLiteral("$#.##"));
    money.Response = QStringLiteral("@CNUM{$12.50}");
    EXPECT_EQ(money.Check(), crCorrect) << money.Message.toStdString();
    money.Response = QStringLiteral("12.50");
    EXPECT_EQ(money.Check(), crWrongForm);
    EXPECT_EQ(money.Message, QStringLiteral("your answer must contain a valid currency symbol."));
    // "$" in typed currency markup stands for the problem's currency.
    problem.Currency = currEuro;
    money.Response = QStringLiteral("@CNUM{$12.50}");
    EXPECT_EQ(money.Check(), crCorrect) << money.Message.toStdString();
    money.Response = QStringLiteral("NUM('$12.50')");
    EXPECT_EQ(money.Check(), crWrongForm);
}

} // namespace
