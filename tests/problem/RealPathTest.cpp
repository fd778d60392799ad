// The holder's real fast path through a real problem: every expression it
// takes answers what the Variant evaluation of the same tree answers (kind,
// value or message), and the references follow the problem's variables as
// they change, go and come back.
#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"
#include "platform/fp/Fp.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>

namespace {

// The value's kind and its digits (17 significant: the exact double), or
// the message raised.
QString outcomeText(const std::function<Variant()> &evaluate)
{
    try {
        const Variant v = evaluate();
        switch (v.type()) {
        case VarType::Int: return QStringLiteral("int %1").arg(v.toInt64());
        case VarType::Int64: return QStringLiteral("int64 %1").arg(v.toInt64());
        case VarType::Double: return QStringLiteral("real %1").arg(v.toDouble(), 0, 'g', 17);
        default: return QStringLiteral("other %1").arg(v.toString());
        }
    } catch (const QbException &e) {
        return QStringLiteral("error ") + e.message();
    }
}

std::string outcome(const std::function<Variant()> &evaluate) { return outcomeText(evaluate).toStdString(); }

// A number's exact digits, or the message raised.
std::string numberOutcome(const std::function<double()> &evaluate)
{
    try {
        return QStringLiteral("%1").arg(evaluate(), 0, 'g', 17).toStdString();
    } catch (const QbException &e) {
        return "error " + e.message().toStdString();
    }
}

// How a test evaluates a holder: as a Variant, or as the number callers
// that want one ask for (seen as a real).
using Evaluation = std::function<Variant(TQMXExpression &)>;
const std::pair<const char *, Evaluation> kEvaluations[] = {
    {"Evaluate", [](TQMXExpression &h) { return h.Evaluate(); }},
    {"EvaluateDouble", [](TQMXExpression &h) { return Variant(h.EvaluateDouble()); }},
};

struct Problem
{
    TQMXProblem p;
    Problem()
    {
        p.LoadFromBytes("<qmx><objects>"
                        "<var name='i' type='int'/><var name='big' type='int'/><var name='low' type='int'/>"
                        "<var name='r' type='real'/><var name='z' type='real'/><var name='neg' type='real'/>"
                        "<var name='inf' type='real'/><var name='txt' type='text'/>"
                        "<var name='d' type='real'/><var name='dw' type='int'/><var name='dz' type='real'/>"
                        "<var name='x' type='real'/><var name='y' type='real'/>"
                        "</objects></qmx>");
        set("i", Variant(7));
        set("big", Variant(INT_MAX));
        set("low", Variant(INT_MIN));
        set("r", Variant(0.05));
        set("z", Variant(0.0));
        set("neg", Variant(-8.0));
        set("inf", Variant(std::numeric_limits<double>::infinity()));
        set("txt", Variant(QStringLiteral("abc")));
        // Numbers with their text, as variables drawn from a list or within
        // limits hold them.
        set("d", VarQMXDataCreate(QStringLiteral("1,234.50"), 1234.5));
        set("dw", VarQMXDataCreate(QStringLiteral("12"), 12));
        set("dz", VarQMXDataCreate(QStringLiteral("0"), 0));
    }
    TQMXVariable *var(const char *name)
    {
        return qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject(QString::fromLatin1(name)));
    }
    void set(const char *name, const Variant &value) { var(name)->SetValue(value); }
    IQMXExprContext *ctx() { return p.ExprContext(); }
};

// What the tree answers in the holder's words.
QString treeOutcome(TQMXExpression &holder, const char *text)
{
    QString tree;
    try {
        holder.Parse();
        tree = outcomeText([&] {
            FpStrictScope strict;
            return holder.Tree()->Evaluate();
        });
    } catch (const QbException &e) {
        tree = QStringLiteral("error ") + e.message();
    }
    if (tree.startsWith(QStringLiteral("error ")) && !tree.contains(QStringLiteral("Error evaluating")))
        tree = QStringLiteral("error Error evaluating expression: ") + QString::fromLatin1(text) + QStringLiteral("\r\n") +
               tree.mid(6);
    return tree;
}

TEST(RealPath, AnswersWhatTheTreeAnswers)
{
    const char *cases[] = {
        "~i*~i+1", "~big+1", "~big*2", "-~low", "~low-1", "-~i", "~i/2", "~r*~i", "(1+~r)^~i", "~neg^2",
        "~neg^(1/3)", "0^~i", "~z^~z", "~z^(-1)", "~r/~z", "~z/~z", "~i/0+~txt", "~txt+1", "~inf*0", "1/~inf",
        "~inf^0", "exp(1000*~i)", "exp(~r)", "sqrt(~neg)", "sqrt(~i)", "ln(~z)", "ln(~r)", "log(~i)", "abs(~neg)",
        "abs(~inf)", "sin(~inf)", "tan(~r)", "cos(~i)+sin(~i)", "~P*(1+~r/12)^(12*~i)", "-~c0+~i/(1+~r)^2",
        // Numbers with text: alone a value keeps its text; in arithmetic it is its number.
        "~d", "~d+1", "-~d", "~d*~i", "~dw*~dw", "~dw+~i", "~i-~dw", "~dw^2", "(1+~r)^~dw", "~d/~dz", "~dz/~dz",
        "~dz^~dz", "sqrt(~d)", "ln(~dz)", "exp(~d)", "~dw/~i", "-~dw+~big", "~d*~d*~d*~d*~d*~d*~d*~d*~d*~d*~d",
    };
    Problem problem;
    for (const char *text : cases) {
        auto holder = TQMXExpression::CreateWithText(problem.ctx(), QString::fromLatin1(text));
        // Three times: the first two evaluations walk the tree, the third
        // runs the program compiled from it.
        const QString first = outcomeText([&] { return holder->Evaluate(); });
        outcomeText([&] { return holder->Evaluate(); });
        const QString second = outcomeText([&] { return holder->Evaluate(); });
        const QString tree = treeOutcome(*holder, text);
        EXPECT_EQ(first.toStdString(), tree.toStdString()) << text;
        EXPECT_EQ(second.toStdString(), tree.toStdString()) << text;
        // The number the holder hands back is the Variant's, errors alike.
        auto numbers = TQMXExpression::CreateWithText(problem.ctx(), QString::fromLatin1(text));
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(numberOutcome([&] { return numbers->EvaluateDouble(); }),
                      numberOutcome([&] { return holder->Evaluate().toDouble(); }))
                << text << " run " << run;
    }
}

// The program is made for the kinds its values have; when a value turns
// from an integer to a real and back, or integer arithmetic leaves 32 bits,
// it still answers what the tree answers. A name read more than once is
// read once per run.
TEST(RealPath, ValuesChangingKindBetweenRuns)
{
    const char *cases[] = {"~i*~i+1", "-~i", "~i-~i*~i+~r", "~i*2-~i", "(~i+1)^2", "~i/~i", "-~i*~r+~i", "exp(~i)+~i"};
    const Variant values[] = {Variant(7),         Variant(2.5),  Variant(46341),  Variant(-3), Variant(INT_MIN),
                              Variant(INT_MAX),   Variant(0.0),  Variant(1e300),  Variant(0),  Variant(QStringLiteral("x")),
                              Variant(std::numeric_limits<double>::infinity()), Variant(12)};
    for (const char *text : cases) {
        Problem problem;
        auto holder = TQMXExpression::CreateWithText(problem.ctx(), QString::fromLatin1(text));
        for (const Variant &value : values) {
            problem.set("i", value);
            const QString tree = treeOutcome(*holder, text);
            for (int run = 0; run < 3; ++run)
                EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), tree.toStdString())
                    << text << " with ~i = " << value.toString().toStdString();
        }
    }
}

TEST(RealPath, ReferencesFollowTheProblemsVariables)
{
    for (const auto &[how, evaluate] : kEvaluations) {
        SCOPED_TRACE(how);
        Problem problem;
        auto holder = TQMXExpression::CreateWithText(problem.ctx(), QStringLiteral("~i*10+~r"));
        const auto run = [&, &evaluate = evaluate] { return outcome([&] { return evaluate(*holder); }); };
        for (int n = 0; n < 3; ++n) // the third runs the compiled program
            EXPECT_EQ(run(), "real 70.049999999999997");

        // A new value is read at the next evaluation.
        problem.set("i", Variant(3));
        EXPECT_EQ(run(), "real 30.050000000000001");

        // A value that is not a plain number now is evaluated the ordinary
        // way this time only.
        problem.set("i", Variant(QStringLiteral("x")));
        EXPECT_EQ(run().rfind("error ", 0), 0u);
        problem.set("i", Variant(4));
        EXPECT_EQ(run(), "real 40.049999999999997");

        // Renamed, the name names nothing; a new variable takes it.
        problem.var("i")->SetName(QStringLiteral("j"));
        EXPECT_EQ(run(), "error Error evaluating expression: ~i*10+~r\r\nVariable <i> does not exist.");
        problem.var("j")->SetName(QStringLiteral("i"));
        EXPECT_EQ(run(), "real 40.049999999999997");

        // The variable removed: the name names nothing; then a new one of
        // the same name is read.
        delete problem.var("i");
        EXPECT_EQ(run(), "error Error evaluating expression: ~i*10+~r\r\nVariable <i> does not exist.");
        problem.p.LoadFromBytes("<qmx><objects><var name='i' type='int'/><var name='r' type='real'/></objects></qmx>");
        problem.set("i", Variant(5));
        problem.set("r", Variant(0.5));
        EXPECT_EQ(run(), "real 50.5");
        holder = TQMXExpression::CreateWithText(problem.ctx(), QStringLiteral("~i*10+~r"));
        EXPECT_EQ(run(), "real 50.5");
        EXPECT_EQ(run(), "real 50.5");
        EXPECT_EQ(run(), "real 50.5");
        problem.set("i", Variant(6));
        EXPECT_EQ(run(), "real 60.5");

        // The problem loaded again under the compiled program: its
        // variables are new objects, read from then on.
        problem.p.LoadFromBytes("<qmx><objects><var name='r' type='real'/><var name='i' type='real'/></objects></qmx>");
        problem.set("i", Variant(0.5));
        problem.set("r", Variant(2.0));
        EXPECT_EQ(run(), "real 7");
    }
}

// A plot's variable read in place by the compiled program answers what
// the value hook answers, at every value, faults included.
TEST(RealPath, ASymbolReadInPlace)
{
    Problem problem;
    for (const char *text : {"x^2+~r*x", "1/x", "sqrt(x)-~i", "ln(x)*x"}) {
        double x = 0;
        auto holder = TQMXExpression::CreateWithText(problem.ctx(), QString::fromLatin1(text));
        holder->OnGetSymbolValue = [&x](TQMXExprSymbolicVar *, const QString &, Variant &result) { result = Variant(x); };
        holder->SymbolReal = &x;
        auto viaHook = TQMXExpression::CreateWithText(problem.ctx(), QString::fromLatin1(text));
        viaHook->OnGetSymbolValue = holder->OnGetSymbolValue;
        for (double value : {2.0, 3.0, 0.5, 0.0, -4.0, 1e200, std::numeric_limits<double>::infinity(), 7.0}) {
            x = value;
            // The tree's value as a number; a fault of the evaluation in
            // the holder's words, one of the conversion as it stands.
            std::string expected;
            try {
                Variant v;
                {
                    FpStrictScope strict;
                    viaHook->Parse();
                    v = viaHook->Tree()->Evaluate();
                }
                expected = numberOutcome([&] { return v.toDouble(); });
            } catch (const QbException &e) {
                expected = "error Error evaluating expression: " + std::string(text) + "\r\n" + e.message().toStdString();
            }
            EXPECT_EQ(numberOutcome([&] { return holder->EvaluateDouble(); }), expected) << text << " at " << value;
        }
    }
}

TEST(RealPath, AValueNotYetDrawnIsDrawnFirst)
{
    TQMXProblem p;
    p.LoadFromBytes("<qmx><objects><var name='k' type='int'><constraint><incl><expr>6</expr></incl></constraint></var>"
                    "<var name='half' type='real'><constraint><incl><expr>~k/2</expr></incl></constraint></var>"
                    "</objects></qmx>");
    auto holder = TQMXExpression::CreateWithText(p.ExprContext(), QStringLiteral("~half*2+~k"));
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), "real 12");
    // Values forgotten after the program was made are drawn again by the
    // ordinary evaluation, then read in place.
    for (const char *name : {"k", "half"})
        qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject(QString::fromLatin1(name)))->ResetValue();
    EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), "real 12");
    EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), "real 12");
}

TEST(RealPath, AVariableTurnedIntoAMathVariableIsAskedForItsText)
{
    Problem problem;
    auto holder = TQMXExpression::CreateWithText(problem.ctx(), QStringLiteral("~r+1"));
    EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), "real 1.05");
    EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), "real 1.05");
    EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), "real 1.05"); // compiled and bound
    // Read again as a math variable: the binding that read its number in
    // place must not outlive the change of kind.
    TQMXVariable *r = problem.var("r");
    xml::XmlDocument doc = xml::XmlDocument::parse(QByteArray("<var name='r' type='math'/>"));
    r->ReadXml(doc.documentElement());
    r->SetValue(Variant(0.25));
    const std::string viaTree = outcome([&] {
        FpStrictScope strict;
        holder->Parse();
        return holder->Tree()->Evaluate();
    });
    EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), viaTree);
}

} // namespace

// Every operation of the compiled program at the edges of the numbers: the
// value or message of the third and later evaluations (the compiled
// program, then its quick run) is the first evaluation's (the tree's), for
// a holder made for the values and for one that saw other values before.
// Faults that vanish on the way (an infinity divided into, an overflow
// multiplied by zero) must be raised where the tree raises them.
TEST(RealPath, EdgesAnswerWhatTheFirstEvaluationAnswers)
{
    const char *templates[] = {
        // one operation
        "~x+~y", "~x-~y", "~x*~y", "~x/~y", "~x^~y", "-~x", "~x^2", "~x^0.5", "2^~x", "0^~x",
        // a fault that a later step could hide
        "1/(~x*~y)", "(~x*~y)*0", "~x*~y-~x*~y", "1/(~x+~y)", "0*(~x/~y)", "1/(~x^~y)", "-(~x*~y)*0",
        // every function, alone and with its result hidden
        "sin(~x)", "cos(~x)", "tan(~x)", "exp(~x)", "log(~x)", "ln(~x)", "sqrt(~x)", "abs(~x)",
        "1/exp(1000*~x)", "exp(1000*~x)*0", "0*log(~x)", "0*ln(~x)", "1/sqrt(~x)", "1/log(~x)", "abs(~x*~y)*0",
        "sin(~x*~y)", "1/tan(~x)", "exp(~x)-exp(~x)", "log(~x*~y)", "sqrt(~x-~y)", "ln(abs(~x)+~y)",
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Variant values[] = {
        Variant(0),       Variant(0.0),     Variant(-0.0),         Variant(1),           Variant(-1),
        Variant(2.5),     Variant(-8.0),    Variant(1e-320),       Variant(1e308),       Variant(-1e308),
        Variant(INT_MAX), Variant(INT_MIN), Variant(46341),        Variant(1e-300),
        Variant(inf),     Variant(std::numeric_limits<double>::quiet_NaN()),
    };
    const double seconds[] = {0.0, 2.0, -1e308};
    for (const char *text : templates) {
        const bool usesY = std::strstr(text, "~y");
        Problem reused;
        auto walker = TQMXExpression::CreateWithText(reused.ctx(), QString::fromLatin1(text));
        auto walkerNumber = TQMXExpression::CreateWithText(reused.ctx(), QString::fromLatin1(text));
        for (const Variant &x : values) {
            for (double y : seconds) {
                if (!usesY && y != seconds[0])
                    continue;
                Problem problem;
                problem.set("x", x);
                problem.set("y", Variant(y));
                reused.set("x", x);
                reused.set("y", Variant(y));
                auto holder = TQMXExpression::CreateWithText(problem.ctx(), QString::fromLatin1(text));
                auto number = TQMXExpression::CreateWithText(problem.ctx(), QString::fromLatin1(text));
                const std::string first = outcome([&] { return holder->Evaluate(); });
                const std::string firstNumber = numberOutcome([&] { return number->EvaluateDouble(); });
                std::ostringstream where;
                where << text << " with ~x = " << x.toString().toStdString() << ", ~y = " << y;
                for (int run = 2; run <= 5; ++run) {
                    EXPECT_EQ(outcome([&] { return holder->Evaluate(); }), first) << where.str() << " run " << run;
                    EXPECT_EQ(numberOutcome([&] { return number->EvaluateDouble(); }), firstNumber)
                        << where.str() << " run " << run;
                }
                for (int run = 1; run <= 3; ++run) {
                    EXPECT_EQ(outcome([&] { return walker->Evaluate(); }), first) << where.str() << " after others";
                    EXPECT_EQ(numberOutcome([&] { return walkerNumber->EvaluateDouble(); }), firstNumber)
                        << where.str() << " after others";
                }
            }
        }
    }
}
