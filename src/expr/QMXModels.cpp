/*
 * Implements the models that expressions call by name, in two families. A formula model parses its
 * text into a tree once and evaluates that tree against the arguments of the current call. A coded
 * model is a small class whose Evaluate works on the argument array directly, reading it through
 * the arg helpers and reporting bad input by throwing through fail. CreateCodedModels supplies the
 * coded instances in registration order. Model objects can carry state between calls, such as the
 * parsed tree, the argument stack or the flattened values.
 */
#include "expr/QMXModels.h"

#include "expr/QMXExprParser.h"
#include "expr/QMXNewtonRamson.h"
#include "utils/KXGraphPt.h"
#include "utils/KXMath.h"

#include <cmath>
#include <map>

// ---- formula models ----

TQMXModelDefExpr::TQMXModelDefExpr(const QString &name, const QString &params, const QString &formula)
    : TQMXModelDef(name, 0), m_formula(formula)
{
    // Empty pieces are skipped and blanks trimmed, so "a, b" and "a,b," both give two parameters.
    // Names that differ only in case count as duplicates, because the lookup could never reach the
    // second one.
    for (const QString &p : params.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString param = p.trimmed();
        if (paramIndex(param) >= 0)
            throw EQMXExprError(QStringLiteral("Duplicate parameter %1 in model %2").arg(param, name));
        m_params << param;
    }
    // The base was constructed with 0, as the count is known only after the split.
    ArgCount = int(m_params.size());
}

// The index found here doubles as the position in the argument array; -1 means the model has no
// such parameter.
int TQMXModelDefExpr::paramIndex(const QString &name) const
{
    for (int i = 0; i < m_params.size(); ++i)
        if (m_params[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TQMXModelDefExpr::GetSignature() const
{
    return TQMXModelDef::GetSignature() + QLatin1Char('(') + m_params.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Builds the tree on first use. The outcome is kept either way: a tree is reused, and a recorded
// error makes later calls return at once without raising again, until Prepare clears it.
void TQMXModelDefExpr::Parse()
{
    if (m_tree || !m_errorText.isEmpty())
        return;
    // Works on a copy, since marking the bars edits the text; m_formula stays as written for
    // messages and for a later parse.
    QString source = m_formula;
    TQMXExprParser::MarkAbsoluteBars(source);
    TQMXExprParserX parser;
    parser.SymbolicReferences = true;
    // Rejects a symbol missing from the parameter list while parsing. Otherwise a misspelt name
    // would quietly read as 0 during evaluation. Both handlers capture this, so the model must
    // stay at its address; the manager holds it by unique_ptr, which ensures that.
    parser.OnSymbolCreated = [this](TQMXExprSymbolicVar *, const QString &symbol) {
        if (paramIndex(symbol) < 0)
            throw EQMXExprError(QStringLiteral("Parameter %1 does not exist in model %2").arg(symbol, Name));
    };
    // The parameters are read from the argument array of the innermost call.
    parser.OnGetSymbolValue = [this](TQMXExprSymbolicVar *, const QString &symbol, Variant &result) {
        const int index = paramIndex(symbol);
        // Set first, so that a parameter whose argument was left out reads as 0: with two
        // arguments given, the third parameter onwards is 0.
        result = Variant(0);
        if (m_argStack.empty() || index < 0)
            return;
        const Variant &args = m_argStack.back();
        if (args.isArray() && index < int(args.items().size()))
            result = args.items()[size_t(index)];
    };
    try {
        m_tree = parser.Execute(source);
    } catch (const EQMXParseError &e) {
        // Two texts are made: the short one is kept for ErrorText, to which the manager adds the
        // model name, while the thrown one carries the name, parameters and formula itself.
        m_errorText = e.message() + QStringLiteral(" near column %1").arg(e.column - 1);
        throw EQMXExprError(QStringLiteral("Model %1(%2): %3\r\n%4 near column %5")
                                .arg(Name, m_params.join(QLatin1Char(',')), m_formula, e.message())
                                .arg(e.column - 1));
    } catch (const QbException &e) {
        m_errorText = e.message();
        throw;
    }
}

// Drops both the tree and the recorded error, since either one would make Parse return without
// doing anything.
void TQMXModelDefExpr::Prepare()
{
    m_tree.reset();
    m_errorText.clear();
    Parse();
}

// Parses if that has not happened yet, which can raise. When an earlier parse failed, there is no
// tree and the result is 0.
Variant TQMXModelDefExpr::Evaluate(const Variant &arguments)
{
    Parse();
    if (!m_tree)
        return Variant(0);
    // A stack rather than a single slot, so a nested evaluation of the same model sees its own
    // arguments and the outer call finds its own again afterwards.
    m_argStack.push_back(arguments);
    // Pops in a destructor, so the entry also goes when the evaluation throws. A leftover entry
    // would feed old arguments to an enclosing call. On the normal path the result is computed
    // before the pop.
    struct Pop {
        std::vector<Variant> &stack;
        ~Pop() { stack.pop_back(); }
    } pop{m_argStack};
    return m_tree->Evaluate();
}

// ---- list models ----

VariantArray TQMXModelVarArgs::Flatten(const Variant &arguments, int first)
{
    // Opens lists one level deep, from argument `first` on: 3, [1, 2], 4 becomes 3, 1, 2, 4. A
    // list inside a list stays a single element. Arguments that are not an array give an empty
    // result.
    VariantArray out;
    if (!arguments.isArray())
        return out;
    const VariantArray &args = arguments.items();
    for (size_t i = size_t(first); i < args.size(); ++i) {
        if (args[i].isArray())
            out.insert(out.end(), args[i].items().begin(), args[i].items().end());
        else
            out.push_back(args[i]);
    }
    return out;
}

namespace {

[[noreturn]] void fail(const QString &message) { throw EQMXExprError(message); }

// Returns an empty Variant when the argument is missing, so callers can test isArray or isEmpty
// without checking the count first. The reference otherwise points into `a` and is valid only as
// long as that is.
const Variant &arg(const Variant &a, int i)
{
    static const Variant empty{};
    if (!a.isArray() || i >= int(a.items().size()))
        return empty;
    return a.items()[size_t(i)];
}

// Reads an argument as a number; any conversion failure raises `message`.
double realArg(const Variant &a, int i, const QString &message)
{
    try {
        const Variant &v = arg(a, i);
        if (v.isEmpty() || v.isArray())
            fail(message);
        return v.toDouble();
    } catch (const EQMXExprError &) {
        // Lets the error raised by fail above pass unchanged; this handler must stand before the
        // broader one.
        throw;
    } catch (const QbException &) {
        fail(message);
    }
}

// The integer counterpart of realArg, with the same treatment of missing, list and unconvertible
// arguments.
int intArg(const Variant &a, int i, const QString &message)
{
    try {
        const Variant &v = arg(a, i);
        if (v.isEmpty() || v.isArray())
            fail(message);
        return v.toInt();
    } catch (const EQMXExprError &) {
        throw;
    } catch (const QbException &) {
        fail(message);
    }
}

std::vector<double> numbers(const VariantArray &values)
{
    std::vector<double> out;
    out.reserve(values.size());
    for (const Variant &v : values)
        out.push_back(v.toDouble());
    return out;
}

Variant realArray(const std::vector<double> &values)
{
    VariantArray out;
    out.reserve(values.size());
    for (double v : values)
        out.emplace_back(v);
    return Variant(std::move(out));
}

// Ties go to the even digit under the default floating-point rounding mode, which nearbyint
// follows: 0.125 to 2 decimals is 12.5, then 12, then 0.12.
double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

// Each output element is the previous total plus the next input: [1, 2, 3] gives [1, 3, 6]. The
// first element is copied as it is, and an empty list gives an empty list. Adding through
// Variant::binary leaves the result type to the Variant rules instead of forcing doubles.
class ModelAccumulate : public TQMXModelDef
{
public:
    ModelAccumulate() : TQMXModelDef(QStringLiteral("Accumulate"), 1) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(m0,m1,...,mn)"); }
    Variant Evaluate(const Variant &a) override
    {
        if (!arg(a, 0).isArray())
            fail(QStringLiteral("Accumulate expects array as argument"));
        VariantArray out;
        for (const Variant &m : arg(a, 0).items())
            out.push_back(out.empty() ? m : Variant::binary(VarOp::Add, out.back(), m));
        return Variant(std::move(out));
    }
};

// Repeats one price for each x value, which gives a horizontal line. The price is the second
// element of an [x, y] pair such as ModelEquilibrium returns: three x values and [4, 9] give [9,
// 9, 9].
class ModelMarginalRevenuePC : public TQMXModelDef
{
public:
    ModelMarginalRevenuePC() : TQMXModelDef(QStringLiteral("MarginalRevenuePC"), 2) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(XCoordsCosts,MarketEquil)"); }
    Variant Evaluate(const Variant &a) override
    {
        if (!arg(a, 0).isArray())
            fail(QStringLiteral("MarginalRevenuePC expects first argument as array"));
        if (!arg(a, 1).isArray())
            fail(QStringLiteral("MargainalRevenuePC expects second argument to be an array."));
        const VariantArray &equil = arg(a, 1).items();
        // A pair with fewer than two elements yields empty values, not an error.
        const Variant price = equil.size() > 1 ? equil[1] : Variant();
        return Variant(VariantArray(arg(a, 0).items().size(), price));
    }
};

// The first crossing of a demand and a supply polyline.
class ModelEquilibrium : public TQMXModelDef
{
public:
    // The flag selects only the signature and the wording of errors; the search is the same for
    // every name it is registered under.
    ModelEquilibrium(const QString &name, bool firm) : TQMXModelDef(name, 4), m_firm(firm) {}
    QString GetSignature() const override
    {
        return TQMXModelDef::GetSignature() + (m_firm ? QStringLiteral("(FirmDemandX,FirmDemandY,FirmSupplyX,FirmSupplyY)")
                                                      : QStringLiteral("(MarketDemandX,MarketDemandY,MarketSupplyX,MarketSupplyY)"));
    }
    Variant Evaluate(const Variant &a) override
    {
        for (int i = 0; i < 4; ++i)
            if (!arg(a, i).isArray())
                fail(m_firm ? QStringLiteral("FirmEquilibriumPC expects all 4 arguments to be arrays")
                            : QStringLiteral("MarketEquilibriumPC expects all 4 arugments to be arrays"));
        const std::vector<double> dx = numbers(arg(a, 0).items()), dy = numbers(arg(a, 1).items());
        const std::vector<double> sx = numbers(arg(a, 2).items()), sy = numbers(arg(a, 3).items());
        // Needed before the loops, which index the y lists with bounds taken from the x lists.
        if (dx.size() != dy.size() || sx.size() != sy.size())
            fail(m_firm ? QStringLiteral("FirmEquilbriumPC requires x and y arrays to have same number of values.")
                        : QStringLiteral("MarketEquilbriumPC requires x and y arrays to have same number of values."));
        // Tries each demand segment against all supply segments, so "first" means first along the
        // demand line. With three points on each line the order is (1,1), (1,2), (2,1), (2,2).
        // Starting at 1 means a line with fewer than two points has no segment, and the search
        // ends in the error below.
        for (size_t i = 1; i < dx.size(); ++i)
            for (size_t j = 1; j < sx.size(); ++j) {
                TKXGraphPt pt;
                if (IntersectSegments(GraphPt(dx[i - 1], dy[i - 1]), GraphPt(dx[i], dy[i]), GraphPt(sx[j - 1], sy[j - 1]),
                                      GraphPt(sx[j], sy[j]), pt, 0.02))
                    return realArray({pt.X, pt.Y});
            }
        // Handing an input array back as the "equilibrium" would plot a
        // wrong point silently; the author learns of it instead.
        fail(Name + QStringLiteral(": no equilibrium found"));
    }

private:
    bool m_firm;
};

// Discounts payment i by (1+rate)^i, counting from 1 because payments fall at period ends. At rate
// 0.1 the payments [110, 121] are worth 110/1.1 + 121/1.21 = 200. A scalar payment is used for
// each period, and zero periods give 0.
class ModelPV : public TQMXModelDef
{
public:
    ModelPV() : TQMXModelDef(QStringLiteral("PV"), 3) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(rate,periods,payment)"); }
    Variant Evaluate(const Variant &a) override
    {
        const double rate = arg(a, 0).toDouble();
        const int periods = arg(a, 1).toInt();
        const Variant &payment = arg(a, 2);
        // The loop reads one element per period, so a shorter list would be read past its end.
        if (payment.isArray() && int(payment.items().size()) != periods)
            fail(QStringLiteral("Payment argument to PV needs to be scalar or an array sized to periods"));
        Variant sum(0);
        for (int i = 1; i <= periods; ++i) {
            const Variant p = payment.isArray() ? payment.items()[size_t(i - 1)] : payment;
            sum = Variant::binary(VarOp::Add, sum, Variant::binary(VarOp::Div, p, Variant(std::pow(1 + rate, i))));
        }
        return sum;
    }
};

// Solves for the rate at which the annuity's present value equals the investment. For IV=100,
// a=110, n=1 the rate is 0.1, since 110*(1-1/1.1)/0.1 = 100.
class ModelIRRAnnuity : public TQMXModelDef
{
public:
    ModelIRRAnnuity() : TQMXModelDef(QStringLiteral("IRRannuity"), 3) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(IV,a,n)"); }
    Variant Evaluate(const Variant &a) override
    {
        const double iv = realArg(a, 0, QStringLiteral("First argument of IRRannuity should be a value equal to initial value of investment"));
        const double ann = realArg(a, 1, QStringLiteral("Second argument of IRRannuity should be a value equal to an anuuity"));
        const int n = intArg(a, 2, QStringLiteral("Third argument of IRRannuity should be integer equal to number of annuities"));
        TQMXNewtonRamson solver([=](double r) { return iv - ann * (1 - std::pow(1 + r, -n)) / r; });
        // The function divides by r, so the search has to start away from zero.
        return Variant(solver.Solve(0.01, 0.05));
    }
};

// Finds the rate at which the discounted flows sum to zero. The first flow is not discounted, as
// its exponent is 0, and n counts flows including that one: [-100, 110] with n=2 gives 0.1,
// because -100 + 110/1.1 = 0.
class ModelIRRVariableCF : public TQMXModelDef
{
public:
    ModelIRRVariableCF() : TQMXModelDef(QStringLiteral("IRRvariableCF"), 3) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(cf,n,guessI)"); }
    Variant Evaluate(const Variant &a) override
    {
        if (!arg(a, 0).isArray())
            fail(QStringLiteral("First argument of IRRvariableCF should be an array representing cash flow"));
        const std::vector<double> cf = numbers(arg(a, 0).items());
        const int n = arg(a, 1).toInt();
        // Guards the indexing in the solver function. A longer list is accepted, and the flows
        // after the first n are ignored.
        if (int(cf.size()) < n)
            fail(QStringLiteral("Second argument of IRRvariabeCF should be an integer larger or equal than number of payments in cash flow array"));
        const double guess = realArg(a, 2, QStringLiteral("Third argument of IRRvariableCF should be a value resresenting a rough guess of IRR"));
        TQMXNewtonRamson solver([cf, n](double r) {
            double s = 0;
            for (int i = 0; i < n; ++i)
                s += cf[size_t(i)] / std::pow(1 + r, i);
            return s;
        });
        return Variant(solver.Solve(guess, 0.05));
    }
};

// Equates the investment with an annuity over n periods plus a growing perpetuity. The perpetuity
// is worth p/(r-g) at period n and is discounted from there by (1+r)^n. For IV=100, a=10, n=1,
// p=5, prate=0.05 the rate is 0.1: 10/1.1 + 5/(1.1*0.05) = 9.09 + 90.91 = 100.
class ModelIRRPerpetuity : public TQMXModelDef
{
public:
    ModelIRRPerpetuity() : TQMXModelDef(QStringLiteral("IRRperpetuity"), 6) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(IV,a,n,p,prate,guessI)"); }
    Variant Evaluate(const Variant &a) override
    {
        const double iv = realArg(a, 0, QStringLiteral("First argument of IRRperpetuity should be a value equal to initial value of investment"));
        const double ann = realArg(a, 1, QStringLiteral("Second argument of IRRperpetuity should be an anuuity value"));
        const int n = intArg(a, 2, QStringLiteral("Third argument of IRRperpetuity should be integer equal to number of annuities"));
        const double p = realArg(a, 3, QStringLiteral("Fourth argument of IRRperpetuity should be a perpetuity value"));
        const double g = realArg(a, 4, QStringLiteral("Fifth argument of IRRperpetuity should be a value of interest rate the perpetuity can grow at"));
        const double guess = realArg(a, 5, QStringLiteral("Last argument of IRRperpetuity should be a rough guess of the rate"));
        TQMXNewtonRamson solver([=](double r) {
            // Undefined at r=0 and at r=g, so a guess equal to either gives the solver nothing to
            // work with.
            return iv - ann * (1 - std::pow(1 + r, -n)) / r - p / (std::pow(1 + r, n) * (r - g));
        });
        return Variant(solver.Solve(guess, 0.05));
    }
};

// Finds the number of months x after which the payments have the same present value as the
// principal. Besides the monthly payment, the equation counts one more payment of the same size in
// month 6 of each year, which shortens the loan. The result is not rounded, so it can contain part
// of a month.
class ModelMonths519 : public TQMXModelDef
{
public:
    ModelMonths519() : TQMXModelDef(QStringLiteral("Months519"), 3) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(principal, mdr, years)"); }
    Variant Evaluate(const Variant &a) override
    {
        const double p = realArg(a, 0, QStringLiteral("First argument of months519 should be a value equal to principal value of investment"));
        const double m = realArg(a, 1, QStringLiteral("Second argument of months519 should be a value equal to monthly discount rate"));
        const int y = intArg(a, 2, QStringLiteral("Third argument of months519 should be an integer"));
        // The yearly rate equivalent to twelve monthly ones, to 4 decimals: mdr 0.01 gives
        // 0.126825, then 0.1268. The extra payments are a year apart and are discounted with it.
        double c = roundHalfEven(std::pow(1 + m, 12) - 1, 4);
        // The rate is a divisor below, so one that rounds to zero is replaced by the smallest step
        // of 4 decimals.
        if (c == 0)
            c = 0.0001;
        // The level monthly payment that clears the loan in 12*y months, to 2 decimals: 100000 at
        // 0.01 over 30 years gives 1028.61.
        double d = roundHalfEven(p * m / (1 - std::pow(1 + m, -12.0 * y)), 2);
        // With a zero payment the equation would no longer depend on x and would have no solution
        // to search for.
        if (d == 0)
            d = 0.01;
        TQMXNewtonRamson solver([=](double x) {
            // The terms taken from p are x monthly payments, the extra payments after the first
            // one, and the first extra payment. The later ones form a yearly annuity of x/12-1
            // terms valued at month 6, hence the division by (1+m)^6: for x=24 that is one term.
            return p - d * (1 - std::pow(1 + m, -x)) / m - (d / c) / std::pow(1 + m, 6) * (1 - std::pow(1 + c, -(x / 12 - 1))) -
                   d / std::pow(1 + m, 6);
        });
        // Starts at 5 of every 12 scheduled months, for example at month 150 for a 30-year loan.
        return Variant(solver.Solve(5.0 * y, 1));
    }
};

// Takes the mean first and the point last, in the order its signature shows.
class ModelNormCurve : public TQMXModelDef
{
public:
    ModelNormCurve() : TQMXModelDef(QStringLiteral("NormCurve"), 3) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(mu,sd,x)"); }
    Variant Evaluate(const Variant &a) override
    {
        return Variant(NormalPDF(arg(a, 0).toDouble(), arg(a, 1).toDouble(), arg(a, 2).toDouble()));
    }
};

// Has no mean or deviation parameter, so a value must be standardised first: 115 with mean 100 and
// deviation 15 is passed as 1.
class ModelNormDist : public TQMXModelDef
{
public:
    ModelNormDist() : TQMXModelDef(QStringLiteral("NormDist"), 1) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(x)"); }
    Variant Evaluate(const Variant &a) override { return Variant(NormalCDF(arg(a, 0).toDouble())); }
};

// Sum, Product and List work on the values as Variants; the other kinds need them as doubles and
// at least one of them.
enum class ListKind { Mean, OrderA, OrderD, Median, List, StdDev, Mode, Sum, Product };

class ModelList : public TQMXModelVarArgs
{
public:
    ModelList(const QString &name, ListKind kind) : TQMXModelVarArgs(name, -1), m_kind(kind) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(x1,x2....,xn)"); }
    Variant Evaluate(const Variant &a) override
    {
        // Replaces the values of the previous call, so the member holds those of the latest call
        // only.
        Values = Flatten(a);
        // The kinds handled in this switch return from it. With no values Sum gives 0, Product
        // gives 1 and List gives an empty text.
        switch (m_kind) {
        case ListKind::Sum: {
            Variant s(0);
            for (const Variant &v : Values)
                s = Variant::binary(VarOp::Add, s, v);
            return s;
        }
        case ListKind::Product: {
            Variant s(1);
            for (const Variant &v : Values)
                s = Variant::binary(VarOp::Mul, s, v);
            return s;
        }
        // The result is one comma-separated string, not an array.
        case ListKind::List: {
            QString s;
            for (size_t i = 0; i < Values.size(); ++i)
                s += (i ? QStringLiteral(",") : QString()) + Values[i].toString();
            return Variant(s);
        }
        default: break;
        }
        std::vector<double> x = numbers(Values);
        // Also protects the division by n below and the indexing in Median.
        if (x.empty())
            fail(Name + QStringLiteral(" needs at least one value"));
        const double n = double(x.size());
        double mean = 0;
        for (double v : x)
            mean += v;
        mean /= n;
        switch (m_kind) {
        case ListKind::Mean: return Variant(mean);
        case ListKind::StdDev: {
            if (x.size() < 2)
                fail(QStringLiteral("StdDev needs at least two values"));
            double ss = 0;
            for (double v : x)
                ss += (v - mean) * (v - mean);
            // Divides by n-1 as a sample deviation: 1, 2, 3 has mean 2 and squares adding up to 2,
            // so the result is sqrt(2/2) = 1.
            return Variant(std::sqrt(ss / (n - 1)));
        }
        case ListKind::OrderA:
        case ListKind::OrderD:
            ShellSortValues(x, m_kind == ListKind::OrderD);
            return realArray(x);
        case ListKind::Median: {
            ShellSortValues(x, false);
            // For an even count this is the upper of the two middle positions: 4, 1, 3, 2 sorts to
            // 1, 2, 3, 4, mid is 2, and the median is (2+3)/2 = 2.5.
            const size_t mid = x.size() / 2;
            return Variant(x.size() % 2 ? x[mid] : (x[mid - 1] + x[mid]) / 2);
        }
        case ListKind::Mode: {
            // Values are grouped by exact equality of doubles. When no value repeats, the result
            // is the smallest one.
            std::map<double, int> counts;
            for (double v : x)
                ++counts[v];
            double best = 0;
            int bestCount = 0;
            for (const auto &[v, c] : counts) // ascending: ties keep the smallest
                if (c > bestCount) {
                    best = v;
                    bestCount = c;
                }
            return Variant(best);
        }
        default: return Variant();
        }
    }

private:
    ListKind m_kind;
};

// Both bounds are inclusive: min 2 and max 4 over 1, 2, 3, 4, 5 count 3 values. With min above
// max, or with no values, the count is 0.
class ModelFrequency : public TQMXModelVarArgs
{
public:
    ModelFrequency() : TQMXModelVarArgs(QStringLiteral("Frequency"), -3) {}
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(min,max,x1,x2....,xn)"); }
    Variant Evaluate(const Variant &a) override
    {
        const double lo = arg(a, 0).toDouble(), hi = arg(a, 1).toDouble();
        // Starts at argument 2, so the bounds themselves are not counted.
        Values = Flatten(a, 2);
        int count = 0;
        for (const Variant &v : Values) {
            const double x = v.toDouble();
            if (lo <= x && x <= hi)
                ++count;
        }
        return Variant(count);
    }
};

// Computes both measures in one pass over the deviations; the flag sets the name and whether the
// covariance is scaled. [1, 2, 3] and [2, 4, 6] give a covariance of 4/2 = 2 and, with deviations
// 1 and 2, a correlation of 2/(1*2) = 1.
class ModelCovariance : public TQMXModelDef
{
public:
    ModelCovariance(bool correlation)
        : TQMXModelDef(correlation ? QStringLiteral("Correlation") : QStringLiteral("Covariance"), 2), m_correlation(correlation)
    {
    }
    QString GetSignature() const override { return TQMXModelDef::GetSignature() + QStringLiteral("(A1,A2)"); }
    Variant Evaluate(const Variant &a) override
    {
        if (!arg(a, 0).isArray() || !arg(a, 1).isArray())
            fail(QStringLiteral("$%1 model expects two array arguments").arg(Name));
        const std::vector<double> x = numbers(arg(a, 0).items()), y = numbers(arg(a, 1).items());
        if (x.size() != y.size())
            fail(QStringLiteral("The data arrays must have same number of elements"));
        // One element would make the divisor n-1 zero.
        if (x.size() < 2)
            fail(QStringLiteral("The data arrays have to have at least two elements"));
        const double n = double(x.size());
        double mx = 0, my = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            mx += x[i];
            my += y[i];
        }
        mx /= n;
        my /= n;
        double sxy = 0, sxx = 0, syy = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            sxy += (x[i] - mx) * (y[i] - my);
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
        }
        const double cov = sxy / (n - 1);
        if (!m_correlation)
            return Variant(cov);
        const double sdx = std::sqrt(sxx / (n - 1)), sdy = std::sqrt(syy / (n - 1));
        // Checked only for the correlation, which divides by both deviations; the covariance with
        // a constant list is valid and is returned above.
        if (sdx == 0)
            fail(QStringLiteral("Data array 1 has zero standard deviation"));
        if (sdy == 0)
            fail(QStringLiteral("Data array 2 has zero standard deviation"));
        return Variant(cov / (sdx * sdy));
    }

private:
    bool m_correlation;
};

} // namespace

// Builds new objects on each call and passes ownership to the caller, so managers do not share
// model state. The order here becomes the order of Names() and has to agree with the help table. A
// name that a formula model already uses would make AddModel raise during the manager's
// construction.
std::vector<std::unique_ptr<TQMXModelDef>> CreateCodedModels()
{
    std::vector<std::unique_ptr<TQMXModelDef>> m;
    m.push_back(std::make_unique<ModelAccumulate>());
    m.push_back(std::make_unique<ModelMarginalRevenuePC>());
    m.push_back(std::make_unique<ModelEquilibrium>(QStringLiteral("MarketEquilibriumPC"), false));
    m.push_back(std::make_unique<ModelEquilibrium>(QStringLiteral("FirmEquilibriumPC"), true));
    // Shares the market variant, so its argument errors carry the market wording, while the "no
    // equilibrium" error uses its own name.
    m.push_back(std::make_unique<ModelEquilibrium>(QStringLiteral("EquilibriumSD"), false));
    m.push_back(std::make_unique<ModelPV>());
    m.push_back(std::make_unique<ModelIRRAnnuity>());
    m.push_back(std::make_unique<ModelIRRVariableCF>());
    m.push_back(std::make_unique<ModelIRRPerpetuity>());
    m.push_back(std::make_unique<ModelMonths519>());
    m.push_back(std::make_unique<ModelList>(QStringLiteral("Mean"), ListKind::Mean));
    m.push_back(std::make_unique<ModelNormCurve>());
    m.push_back(std::make_unique<ModelList>(QStringLiteral("OrderA"), ListKind::OrderA));
    m.push_back(std::make_unique<ModelList>(QStringLiteral("OrderD"), ListKind::OrderD));
    m.push_back(std::make_unique<ModelList>(QStringLiteral("Median"), ListKind::Median));
    m.push_back(std::make_unique<ModelList>(QStringLiteral("List"), ListKind::List));
    m.push_back(std::make_unique<ModelFrequency>());
    m.push_back(std::make_unique<ModelList>(QStringLiteral("StdDev"), ListKind::StdDev));
    m.push_back(std::make_unique<ModelList>(QStringLiteral("Mode"), ListKind::Mode));
    m.push_back(std::make_unique<ModelList>(QStringLiteral("Sum"), ListKind::Sum));
    m.push_back(std::make_unique<ModelList>(QStringLiteral("Product"), ListKind::Product));
    m.push_back(std::make_unique<ModelCovariance>(false));
    m.push_back(std::make_unique<ModelCovariance>(true));
    m.push_back(std::make_unique<ModelNormDist>());
    return m;
}
