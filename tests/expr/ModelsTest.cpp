/*
 * Calls the economic and statistical models through a TQMXModelManager and compares their answers
 * with values worked out in the tests. Arguments travel as one Variant holding an array, nested
 * where a model takes a series, and refusals arrive as a QbException whose text is compared. Most
 * tests call the manager directly; the test on model nodes starts from expression text instead, so
 * that the call passes through the parsed tree and the context to the manager. Tests build their
 * own managers and share no state.
 */
#include "expr/FakeContext.h"

#include "expr/QMXExpression.h"
#include "expr/QMXModelHelp.h"
#include "expr/QMXModelManager.h"
#include "expr/QMXNewtonRamson.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Calls nest: arr({0.1, 2, arr({100, 200})}) is three arguments, of which the third is itself an
// array.
Variant arr(std::initializer_list<Variant> items) { return Variant(VariantArray(items)); }

// A context whose models are the real manager's.
class ModelContext : public FakeContext
{
public:
    TQMXModelManager models;
    // Both overrides ask the same manager, so the arity a node is checked against belongs to the
    // model that then runs.
    Variant CallModel(const QString &name, const Variant &args) override { return models.CallModel(name, args); }
    int GetModelArity(const QString &name) override { return models.GetArgCount(name); }
};

// Without a throw the marker text comes back, so a test that expects a message fails with a
// readable difference. An exception that is not a QbException passes through to the test
// framework.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const QbException &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

double num(const Variant &v) { return v.toDouble(); }

} // namespace

TEST(Models, LookupIgnoresCaseAndDollar)
{
    TQMXModelManager m;
    for (const char *name : {"PV", "pv", "$pV", "$PV"})
        ASSERT_NE(m.FindModel(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(m.FindModel("nosuch"), nullptr);
    // A negative count is a minimum: -3 asks for three arguments or more, as the message for
    // $Frequency(1) shows further down. A positive count is exact, and an unknown name gives 0
    // instead of an error.
    EXPECT_EQ(m.GetArgCount("$frequency"), -3);
    EXPECT_EQ(m.GetArgCount("$Demand"), 13);
    EXPECT_EQ(m.GetArgCount("nosuch"), 0);
    // The message repeats the name as the caller wrote it, dollar and case included, although the
    // lookup ignores both.
    EXPECT_EQ(errorOf([&] { m.CallModel("$Nosuch", Variant()); }), "Model $Nosuch does not exist.");
    EXPECT_EQ(m.Count(), 44);
    EXPECT_EQ(m.FindModel("IRRperpetuity")->GetSignature(), "$IRRperpetuity(IV,a,n,p,prate,guessI)");
    EXPECT_EQ(m.FindModel("CeilingPF")->GetSignature(), "$CeilingPF(DS0,PC)");
}

TEST(Models, EveryFormulaModelParses)
{
    QStringList errors;
    TQMXModelManager m([&](const QString &e) { errors << e; });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    int formulas = 0;
    // The cast picks out the models defined by a formula; of the 44 in the manager 20 pass it and
    // the other 24 are skipped.
    for (int i = 0; i < m.Count(); ++i)
        if (auto *f = dynamic_cast<TQMXModelDefExpr *>(m.Model(i))) {
            ++formulas;
            EXPECT_TRUE(f->ErrorText().isEmpty()) << f->Name.toStdString();
            EXPECT_NE(f->Tree(), nullptr) << f->Name.toStdString();
        }
    EXPECT_EQ(formulas, 20);
    // Budget line: Income/PY - PX/PY * x; T is a plain-symbol parameter.
    EXPECT_DOUBLE_EQ(num(m.CallModel("BudgetConstraint", arr({2, 100, 5, 10}))), 9.0);
    EXPECT_DOUBLE_EQ(num(m.CallModel("TaxDemand", arr({1, 10, 2, 1, 2, 3}))), 10 + 2 - 1 - 3 - 2);
    // Missing arguments read as 0.
    EXPECT_DOUBLE_EQ(num(m.CallModel("CeilingPF", arr({5}))), 0.0);
}

TEST(Models, FormulaWithUnknownParameterIsReportedAndGivesZero)
{
    // The formula uses ~c, which the parameter list "a,b" lacks. Prepare throws, the text stays in
    // ErrorText, and a later Evaluate gives 0 without throwing, so a caller that looks only at the
    // value sees no error.
    TQMXModelDefExpr model("Bad", "a,b", "~a+~c");
    EXPECT_NE(errorOf([&] { model.Prepare(); }).indexOf("Parameter c does not exist in model Bad"), -1);
    EXPECT_FALSE(model.ErrorText().isEmpty());
    EXPECT_EQ(num(model.Evaluate(arr({1, 2}))), 0.0);
    // Parameter names differing only in case are duplicates, and the constructor itself refuses
    // them; Prepare is not needed to find out.
    EXPECT_THROW(TQMXModelDefExpr("Dup", "a,A", "~a"), QbException);
}

TEST(Models, PresentValue)
{
    TQMXModelManager m;
    // A scalar payment recurs in each period: 90.909 + 82.645 = 173.554. An array gives each
    // period its own payment, so its length must equal the period count.
    EXPECT_NEAR(num(m.CallModel("PV", arr({0.1, 2, 100}))), 100 / 1.1 + 100 / 1.21, 1e-9);
    EXPECT_NEAR(num(m.CallModel("PV", arr({0.1, 2, arr({100, 200})}))), 100 / 1.1 + 200 / 1.21, 1e-9);
    EXPECT_EQ(num(m.CallModel("PV", arr({0.1, 0, 100}))), 0.0);
    EXPECT_EQ(errorOf([&] { m.CallModel("PV", arr({0.1, 2, arr({100})})); }),
              "Payment argument to PV needs to be scalar or an array sized to periods");
}

TEST(Models, ListAndStatistics)
{
    TQMXModelManager m;
    // The outer array is the argument list and the inner one the single argument. The running
    // totals are 1, 1+2 = 3 and 3+3 = 6.
    const Variant acc = m.CallModel("Accumulate", arr({arr({1, 2, 3})}));
    ASSERT_TRUE(acc.isArray());
    ASSERT_EQ(acc.items().size(), 3u);
    EXPECT_EQ(num(acc.items()[0]), 1);
    EXPECT_EQ(num(acc.items()[1]), 3);
    EXPECT_EQ(num(acc.items()[2]), 6);
    EXPECT_EQ(errorOf([&] { m.CallModel("Accumulate", arr({1})); }), "Accumulate expects array as argument");

    // The first two arguments are the bounds and the rest is data: of 1 to 5, the values 2, 3 and
    // 4 lie within 2 to 4, ends included.
    EXPECT_EQ(m.CallModel("Frequency", arr({2, 4, 1, 2, 3, 4, 5})).toInt(), 3);
    // Both 3 and 1 occur twice; the tie goes to 1, the smaller.
    EXPECT_EQ(num(m.CallModel("Mode", arr({3, 1, 3, 1}))), 1);
    // An even count averages the middle pair of the sorted values, 2 and 3. The next line shows
    // nested arrays being flattened first: 5, 1, 3 has the median 3.
    EXPECT_EQ(num(m.CallModel("Median", arr({4, 1, 3, 2}))), 2.5);
    EXPECT_EQ(num(m.CallModel("Median", arr({arr({5, 1}), 3}))), 3);
    EXPECT_EQ(num(m.CallModel("Mean", arr({1, 2, 6}))), 3);
    // The mean is 5 and the squared deviations add up to 32; dividing by 7, not 8, makes this the
    // sample deviation.
    EXPECT_NEAR(num(m.CallModel("StdDev", arr({2, 4, 4, 4, 5, 5, 7, 9}))), std::sqrt(32.0 / 7), 1e-12);
    EXPECT_EQ(num(m.CallModel("Sum", arr({1, arr({2, 3})}))), 6);
    EXPECT_EQ(num(m.CallModel("Product", arr({2, 3, 4}))), 24);
    EXPECT_EQ(m.CallModel("List", arr({1, "a", 2})).toString(), "1,a,2");
    const Variant desc = m.CallModel("OrderD", arr({1, 3, 2}));
    EXPECT_EQ(num(desc.items()[0]), 3);
    EXPECT_EQ(num(desc.items()[2]), 1);
}

TEST(Models, CovarianceAndCorrelation)
{
    TQMXModelManager m;
    // The means are 1.5 and 5, so the products are 1 + 1 = 2, divided by n - 1 = 1. Dividing by n
    // would give 1.
    EXPECT_NEAR(num(m.CallModel("Covariance", arr({arr({1, 2}), arr({3, 7})}))), 2.0, 1e-12);
    EXPECT_NEAR(num(m.CallModel("Correlation", arr({arr({1, 2, 3}), arr({2, 4, 6})}))), 1.0, 1e-12);
    const struct {
        const char *model;
        Variant args;
        const char *message;
    } cases[] = {
        {"Covariance", arr({arr({1}), arr({2})}), "The data arrays have to have at least two elements"},
        {"Covariance", arr({arr({1, 2}), arr({2, 3, 4})}), "The data arrays must have same number of elements"},
        {"Covariance", arr({1, arr({2})}), "$Covariance model expects two array arguments"},
        {"Correlation", arr({arr({1, 1}), arr({2, 3})}), "Data array 1 has zero standard deviation"},
        {"Correlation", arr({arr({1, 2}), arr({3, 3})}), "Data array 2 has zero standard deviation"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf([&] { m.CallModel(c.model, c.args); }), c.message) << c.model;
}

TEST(Models, RatesOfReturnSolveWithinTolerance)
{
    TQMXModelManager m;
    // The rate is put back into the annuity equation, because the solver's tolerance bounds what
    // is left over there and not the error of the rate itself.
    const double r = num(m.CallModel("IRRannuity", arr({1000, 300, 4})));
    EXPECT_LT(std::fabs(1000 - 300 * (1 - std::pow(1 + r, -4)) / r), TQMXNewtonRamson::kTolerance);
    EXPECT_NEAR(r, 0.0771, 0.001);

    const double r2 = num(m.CallModel("IRRvariableCF", arr({arr({-1000, 500, 400, 300}), 4, 0.1})));
    EXPECT_LT(std::fabs(-1000 + 500 / (1 + r2) + 400 / std::pow(1 + r2, 2) + 300 / std::pow(1 + r2, 3)),
              TQMXNewtonRamson::kTolerance);
    EXPECT_EQ(errorOf([&] { m.CallModel("IRRvariableCF", arr({arr({1, 2}), 3, 0.1})); }),
              "Second argument of IRRvariabeCF should be an integer larger or equal than number of payments in cash flow array");
    EXPECT_EQ(errorOf([&] { m.CallModel("IRRannuity", arr({"abc", 1, 1})); }),
              "First argument of IRRannuity should be a value equal to initial value of investment");
}

TEST(Models, EquilibriumOfPolylines)
{
    TQMXModelManager m;
    // Demand falls from (0,10) to (10,0); supply rises from (0,0) to (10,10).
    const Variant eq = m.CallModel("MarketEquilibriumPC", arr({arr({0, 10}), arr({10, 0}), arr({0, 10}), arr({0, 10})}));
    ASSERT_TRUE(eq.isArray());
    // The arguments are demand x, demand y, supply x and supply y; the lines y = 10 - x and y = x
    // meet at (5, 5).
    EXPECT_NEAR(num(eq.items()[0]), 5, 1e-9);
    EXPECT_NEAR(num(eq.items()[1]), 5, 1e-9);
    const Variant mr = m.CallModel("MarginalRevenuePC", arr({arr({1, 2, 3}), eq}));
    EXPECT_EQ(mr.items().size(), 3u);
    EXPECT_NEAR(num(mr.items()[2]), 5, 1e-9);
    // Parallel lines never cross: an error rather than an input array passed off as the result.
    EXPECT_NE(errorOf([&] {
                  m.CallModel("EquilibriumSD", arr({arr({0, 10}), arr({0, 10}), arr({0, 10}), arr({1, 11})}));
              }).indexOf("no equilibrium found"),
              -1);
    EXPECT_EQ(errorOf([&] { m.CallModel("FirmEquilibriumPC", arr({arr({0, 1}), arr({0}), arr({0}), arr({0})})); }),
              "FirmEquilbriumPC requires x and y arrays to have same number of values.");
}

TEST(Models, ModelNodesCheckArityAndCallThroughTheContext)
{
    ModelContext ctx;
    // Creation and evaluation sit in one lambda, so errorOf catches an arity error whichever of
    // the two raises it.
    const auto evaluate = [&](const char *text) {
        auto e = TQMXExpression::CreateWithText(&ctx, QLatin1String(text));
        return e->Evaluate();
    };
    EXPECT_EQ(evaluate("$frequency(2,4,1,2,3,4,5)").toInt(), 3);
    EXPECT_NEAR(evaluate("$PV(0.1, 2, 100)").toDouble(), 100 / 1.1 + 100 / 1.21, 1e-9);
    EXPECT_NE(errorOf([&] { evaluate("$Frequency(1)"); })
                  .indexOf("Model $Frequency requires a minimum of 3 argument(s).  Only 1 arguments specified"),
              -1);
    EXPECT_NE(errorOf([&] { evaluate("$PV(1,2)"); }).indexOf("Model $PV expected 3 arguments.  Only 2 arguments specified"), -1);
}

// The authoring reference says what every model answers, and the load finds
// a call of a name no model has: "$Name(" only, not a currency amount.
TEST(Models, EveryModelIsDescribedAndUnknownCallsAreFound)
{
    TQMXModelManager m;
    for (const QString &name : m.Names())
        EXPECT_FALSE(ModelMeaning(name).isEmpty()) << name.toStdString();
    // Names are matched without regard to case, and a blank may stand before the parenthesis. An
    // unknown name is listed once, without its dollar and in its first spelling, so $pvv adds
    // nothing after $PVV.
    const struct {
        const char *text;
        QStringList unknown;
    } cases[] = {
        {"$PV(0.05,3,100) + $pv (1,2,3)", {}},
        {"$PVV(0.05,3,100) + $Sume(1) + $pvv(1,2,3)", {"PVV", "Sume"}},
        {"$100 + $FF + 3*$ (1) + $", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m.UnknownCalls(QLatin1String(c.text)), c.unknown) << c.text;
}
