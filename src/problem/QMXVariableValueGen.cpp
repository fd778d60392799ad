// Drawing a variable's value within its constraints: the merged constraint,
// the admissible range, initial values, random numbers, relative primes,
// inclusion lists and groups of variables that draw the same position.
#include "problem/QMXVariable.h"

#include "expr/QMXValueKinds.h"
#include "platform/random/Random.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXMath.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Blank: nothing but white space (what trimming removes), read in place.
bool isBlank(const QString &text)
{
    // An empty string counts as blank too, since all_of holds over an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

bool containsText(const QStringList &list, const QString &text, Qt::CaseSensitivity cs)
{
    for (const QString &s : list)
        if (s.compare(text, cs) == 0)
            return true;
    return false;
}

QString exceptionText(const std::exception &e)
{
    if (auto *q = dynamic_cast<const QbException *>(&e))
        return q->message();
    return QString::fromUtf8(e.what());
}

// A value as a real, as Variant::toDouble gives it; a number with text (what
// limits and list items evaluate to) answers its number in place, without
// the conversion's intermediate value.
double realOf(const Variant &value)
{
    if (const TQMXData *data = VarQMXDataPayload(value))
        return data->Number;
    return value.toDouble();
}

// An item that may still be drawn. The position in the merged inclusion list is kept beside the
// text because filtering shifts the candidates, while a group shares positions in the full list.
struct Candidate {
    QString text;
    int inclusion;
};

} // namespace

Variant TQMXVariable::Evaluate(TQMXExpression &expr)
{
    // Bound at each evaluation, so callers needn't have given the expression a context beforehand.
    expr.Problem = &Context();
    return expr.Evaluate();
}

QString TQMXVariable::EvaluateText(TQMXExpression &expr) { return Evaluate(expr).toString(); }

// Null both without an object manager and when the group isn't registered yet; GroupInclusion
// treats the two alike and goes on to register.
TQMXGroupInfo *TQMXVariable::RegisteredGroup() const
{
    TQMXObjectManager *manager = GetObjectManager();
    return manager ? manager->FindGroup(Group) : nullptr;
}

// Without an object manager nothing is recorded, so the next variable of the group finds no entry
// and keeps its own draw.
void TQMXVariable::RegisterGroup(int count, int index)
{
    if (TQMXObjectManager *manager = GetObjectManager()) {
        TQMXGroupInfo info;
        info.Name = Group;
        info.Index = index;
        info.Count = count;
        manager->AddGroup(info);
    }
}

void TQMXVariable::GenerateValue()
{
    // A fixed or already present value is kept, so repeated calls don't draw again until the value
    // is cleared.
    if (ValueFixed || !m_value.isEmpty())
        return;
    // Still set from an outer call, the flag means that an expression evaluated during the draw
    // led back here, as when x is limited by y and y by x.
    if (Generating)
        throw QbException(QStringLiteral("Circular reference evalulating variable <%1>").arg(Name()));
    // Resets the flag on exceptions as well; otherwise one failed draw would make the next call
    // report a circular reference.
    const QScopedValueRollback<bool> scope(Generating, true);
    switch (VarType) {
    case vtInt:
    case vtReal: GenerateNumber(); break;
    case vtText: GenerateText(false); break;
    case vtSymbolic: GenerateSymbolic(); break;
    case vtMath: GenerateText(true); break;
    }
}

// For math items the result is a fresh expression built from the source's text and owned by
// m_copies, so the pointer is good only as long as the merged constraint lives. Otherwise the
// source itself is returned and stays with its constraint.
TQMXExpression *TQMXMergedConstraint::Item(TQMXExpression &source)
{
    if (!MathItems)
        return &source;
    m_copies.push_back(NewConstraintExpression(Problem, source.Text(), true));
    return m_copies.back().get();
}

// Folds the constraints whose condition holds into one, in list order: limits override per side, a
// non-empty inclusion list replaces the one before, exclusions add up, Prime stays on once set,
// and the last RPrime that isn't blank wins. The result points into Constraints, so these must
// stay in place while it is used.
void TQMXVariable::MergeConstraints(TQMXMergedConstraint &merged)
{
    merged.Problem = &Context();
    // Room for every item at once rather than growing list by list.
    size_t limits = 0, inclusions = 0, exclusions = 0;
    for (const auto &c : Constraints) {
        limits += c->Limits.size();
        // Inclusion lists replace one another, so the longest is room enough, while exclusions
        // pile up and need the sum.
        inclusions = std::max(inclusions, c->Inclusions.size());
        exclusions += c->Exclusions.size();
    }
    merged.Limits.reserve(limits);
    merged.Inclusions.reserve(inclusions);
    merged.Exclusions.reserve(exclusions);
    int k = 0;
    for (const auto &c : Constraints) {
        // Counted before the condition is tested, so the number in an error message is the place
        // in the full list, skipped constraints included.
        ++k;
        try {
            c->Problem = merged.Problem;
            if (!c->EvaluateCondition())
                continue;
            // A later constraint replaces the bounds of earlier ones on the side it sets.
            bool lowerSeen = false, upperSeen = false;
            for (const auto &l : c->Limits) {
                bool &seen = l.IsLower() ? lowerSeen : upperSeen;
                // Earlier bounds go only at this constraint's first limit on that side, so two
                // lower limits within one constraint both stay. With x > 1 and x < 9 merged so
                // far, a constraint x >= 3 leaves x < 9 and x >= 3.
                if (!seen) {
                    seen = true;
                    const bool lower = l.IsLower();
                    merged.Limits.removeIf([lower](const auto &m) { return m.IsLower() == lower; });
                }
                merged.Limits.push_back({l.LimitType, l.Expr.get()});
            }
            if (!c->Inclusions.empty()) {
                merged.Inclusions.clear();
                for (const auto &x : c->Inclusions)
                    merged.Inclusions.push_back(merged.Item(*x));
            }
            for (const auto &x : c->Exclusions)
                merged.Exclusions.push_back(merged.Item(*x));
            merged.Prime = merged.Prime || c->Prime;
            if (c->RPrime && !isBlank(c->RPrime->Text()))
                merged.RPrime = c->RPrime.get();
        } catch (const std::exception &e) {
            throw TQMXConstraintException(
                QStringLiteral("Constraint(%1) error for variable %2 - %3").arg(k).arg(Name(), exceptionText(e)));
        }
    }
    const bool rprime = merged.RPrime && !isBlank(merged.RPrime->Text());
    // Reached also when conditions have switched off every constraint. The generators merge before
    // they look at initial values, so this raises even if an initial value would have been taken.
    if (merged.Limits.empty() && merged.Inclusions.empty() && merged.Exclusions.empty() && !merged.Prime && !rprime)
        throw TQMXConstraintException(QStringLiteral("Constraint not set for variable %1").arg(Name()));
}

namespace {

// The value rounded as writing it with the mask "#" and reading it back
// rounds it. A whole number of up to 15 digits comes back unchanged (zero
// without its sign), so only the others make the trip through text; a digit
// as the thousands separator would be dropped on the way back, so then every
// value makes it.
double roundedWhole(TQMXProblemContext &ctx, double value)
{
    const QChar sep = ctx.GetThousandsSeparator();
    if (std::fabs(value) < 1e15 && !sep.isDigit() && sep != u'-') {
        if (value == std::trunc(value))
            return value == 0 ? 0.0 : value;
        // Clear of a half, the text holds the nearest whole number: the
        // writer's nudge and its 18 digits move a value by less than a
        // hundredth. Nearer a half the writer decides.
        const double size = std::fabs(value);
        const double whole = std::floor(size);
        const double fraction = size - whole;
        // For example 2.3 gives 2, -2.7 gives -3 and -0.3 gives 0 without a sign, while 2.495 is
        // too near the half and goes through text.
        if (std::fabs(fraction - 0.5) > 0.01) {
            const double rounded = fraction > 0.5 ? whole + 1 : whole;
            return rounded == 0 ? 0.0 : std::copysign(rounded, value);
        }
    }
    return ctx.ParseNumber(ctx.FormatNumber(value, QStringLiteral("#")));
}

} // namespace

QString TQMXVariable::FormatValue(double value)
{
    TQMXProblemContext &ctx = Context();
    // Rounding comes before the variable's own mask, so for whole-number variables the mask is
    // handed no fraction.
    if (VarType == vtInt)
        value = roundedWhole(ctx, value);
    return ctx.FormatNumberInfo(MaskInfo, value);
}

void TQMXVariable::SetNumberText(const QString &text)
{
    // The number is read back from the text instead of taken from the draw, so later checks see
    // what is displayed: 3.14159 written as 3.14 counts as 3.14. Text that can't be parsed is kept
    // with the number 0.
    double v = 0;
    if (!Context().TryParseNumber(text, v))
        v = 0;
    SetValue(VarQMXDataCreate(text, v));
}

void TQMXVariable::StoreNumberItem(const QString &text)
{
    double v = 0;
    if (!Context().TryParseNumber(text, v))
        v = 0;
    // An infinite number gets the entity as its text in place of the formatted one; the sign
    // decides which.
    if (std::isinf(v))
        SetValue(VarQMXDataCreate(v > 0 ? QStringLiteral("&inf;") : QStringLiteral("-&inf;"), v));
    else
        SetValue(VarQMXDataCreate(text, v));
}

// The text is the real value here and is stored whatever happens. The number beside it is a best
// effort: 0 if the text can't be evaluated or gives an infinite or undefined result.
void TQMXVariable::SetSymbolicValue(const QString &text)
{
    double v = 0;
    try {
        auto e = std::make_unique<TQMXExpression>(&Context());
        e->SetText(text);
        v = e->Evaluate().toDouble();
        if (!std::isfinite(v))
            v = 0;
    } catch (const std::exception &) {
        v = 0;
    }
    SetValue(VarQMXDataCreate(text, v));
}

void TQMXVariable::SetMathValue(const QString &text)
{
    // Cleared first because the path without a math server returns before the flag is set again.
    MathError = false;
    if (!UseMathServer) {
        SetValue(Variant(text));
        return;
    }
    // The server's reply, not the request, becomes the value. Failures don't reach the caller: an
    // exception stores the error text, and both kinds of failure are recorded in MathError.
    try {
        bool textError = false;
        const QString reply = Context().MathRequestEx(text, false, textError);
        SetValue(Variant(reply));
        MathError = textError;
    } catch (const std::exception &) {
        SetValue(Variant(QStringLiteral("!!Error")));
        MathError = true;
    }
}

// Tests the number after formatting, because the mask can carry a draw across a limit: with x <=
// 1.237 and two decimals, 1.236 becomes 1.24 and is refused.
void TQMXVariable::CheckLimits(const TQMXMergedConstraint &merged, double value)
{
    for (const auto &l : merged.Limits) {
        const double v = realOf(Evaluate(*l.Expr));
        bool ok = true;
        switch (l.LimitType) {
        case ltGT: ok = value > v; break;
        case ltGE: ok = value >= v; break;
        case ltLT: ok = value < v; break;
        case ltLE: ok = value <= v; break;
        }
        if (!ok) {
            // Emptied before raising, so GenerateValue doesn't take the refused number for a
            // finished value next time.
            m_value = Variant();
            throw TQMXConstraintException(QStringLiteral("Variable <%1> range was exceeded.").arg(Name()));
        }
    }
}

// Returns false when the caller has to draw a value itself, true when one has been stored. All
// listed expressions are worked out before one is chosen, so an error in any of them raises even
// if another would have been used.
bool TQMXVariable::ApplyInitialValues(const TQMXMergedConstraint &merged)
{
    TQMXProblem *problem = Problem();
    if (!problem || problem->UsingInitialValues == qmxRandomValues || InitialValues.Expressions.empty())
        return false;
    QStringList texts;
    for (const auto &x : InitialValues.Expressions) {
        try {
            switch (VarType) {
            case vtInt:
            case vtReal: texts << FormatValue(realOf(Evaluate(*x))); break;
            case vtText:
            case vtMath: texts << EvaluateText(*x); break;
            case vtSymbolic: texts << Context().ExpandReferences(x->Text()); break;
            }
        } catch (const QbException &e) {
            // The error is recognised by its wording; if that message changes, the plain
            // conversion error passes through without the variable's name.
            if (e.message().contains(QLatin1String("Could not convert")))
                throw QbException(Name() + QStringLiteral(": Variable type doesn't match initial value: ") + x->Text());
            throw;
        }
    }
    m_value = Variant();
    int index = 0;
    const int count = int(texts.size());
    switch (problem->UsingInitialValues) {
    // A custom index outside the list is an error, while the random case falls back to the first
    // value. That one exists, since an empty list has returned above.
    case qmxCustomInitialValues:
        index = problem->CustomInitialValue;
        if (index < 0 || index >= count)
            throw QbException(QStringLiteral("Initial value %1 does not exist for variable <%2>").arg(index).arg(Name()));
        break;
    case qmxRandomInitialValues:
        index = problem->GetInitialValueIndex(count);
        if (index < 0 || index >= count)
            index = 0;
        break;
    default:
        index = 0;
        // Written back so that the problem's index agrees with the first value used here.
        problem->InitialValueIndex = 0;
        break;
    }
    const QString &item = texts[index];
    switch (VarType) {
    case vtInt:
    case vtReal:
        StoreNumberItem(item);
        CheckLimits(merged, realOf(m_value));
        break;
    case vtText: SetValue(Variant(item)); break;
    case vtSymbolic: SetSymbolicValue(item); break;
    case vtMath: SetMathValue(item); break;
    }
    return true;
}

void TQMXVariable::GenerateNumber()
{
    Context(); // raises without a problem, before any constraint is read
    TQMXMergedConstraint merged;
    MergeConstraints(merged);

    // NumberBounds takes its step for reals from the mask's decimals, so the format has to be
    // parsed before it runs.
    if (!MaskInfo.Parsed)
        SetFormat(Format);
    double lo = 0, hi = 0;
    // Comes before the initial values, so contradictory limits raise even when a listed value
    // would be used.
    NumberBounds(merged, lo, hi);

    if (ApplyInitialValues(merged))
        return;

    const bool rprime = merged.RPrime && !isBlank(merged.RPrime->Text());
    // An inclusion list takes precedence over a prime search; the prime conditions then only
    // filter its items.
    if (!merged.Inclusions.empty())
        PickNumberInclusion(merged, lo, hi, rprime);
    else if (rprime || merged.Prime)
        DrawPrimeNumber(merged, lo, hi, rprime);
    else
        DrawRandomNumber(merged, lo, hi);
}

// Reduces the limits to one closed range by moving strict ones inwards by a step. For whole
// numbers the step is 1, so x > 3 and x < 7 give 4 to 6; for reals it is one place finer than the
// mask, 0.001 with two decimals. A side without a limit stays infinite, which RequireBounds
// refuses where it matters.
void TQMXVariable::NumberBounds(const TQMXMergedConstraint &merged, double &lo, double &hi)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    lo = -inf;
    hi = inf;
    const double step = VarType == vtInt ? 1.0 : std::pow(10.0, -(MaskInfo.Decimals + 1));
    for (const auto &l : merged.Limits) {
        const double v = realOf(Evaluate(*l.Expr));
        switch (l.LimitType) {
        case ltGT: if (lo + step < v) lo = v + step; break;
        case ltGE: if (v > lo) lo = v; break;
        case ltLT: if (hi - step > v) hi = v - step; break;
        case ltLE: if (v < hi) hi = v; break;
        }
    }
    // Equal bounds pass and leave a single value.
    if (hi < lo)
        throw TQMXConstraintException(QStringLiteral("Maximum and minimum constraints conflict for variable <%1>").arg(Name()));
}

void TQMXVariable::RequireBounds(double lo, double hi) const
{
    // Random draws and prime searches need both bounds; an open side is an
    // ordinary constraint error, never an infinite value.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        throw TQMXConstraintException(QStringLiteral("Variable <%1> is not bounded: its constraints need a lower and an upper limit").arg(Name()));
}

// Exclusions go through the same formatting as the draws and are compared as text, so with two
// decimals an exclusion of 1.25 also rules out a draw of 1.2512.
QStringList TQMXVariable::ExcludedTexts(const TQMXMergedConstraint &merged)
{
    QStringList excluded;
    for (const auto &x : merged.Exclusions)
        excluded << FormatValue(realOf(Evaluate(*x)));
    return excluded;
}

void TQMXVariable::DrawPrimeNumber(const TQMXMergedConstraint &merged, double lo, double hi, bool rprime)
{
    RequireBounds(lo, hi);
    // Zero is passed when there is no relative prime condition and only primes are wanted.
    const int n = rprime ? Evaluate(*merged.RPrime).toInt() : 0;
    // Rounds inwards, so a range of 2.3 to 7.8 is searched from 3 to 7.
    const double clo = std::ceil(lo), chi = std::floor(hi);
    // The casts to int below are defined only for values that fit, so larger bounds have to be
    // refused first.
    if (clo < -2147483647.0 || chi > 2147483647.0)
        throw TQMXConstraintException(QStringLiteral("Variable <%1> range is too large for a prime search").arg(Name()));
    QList<int> excluded;
    for (const auto &x : merged.Exclusions)
        excluded << Evaluate(*x).toInt();
    const int value = FindRelativePrime(n, int(clo), int(chi), excluded, merged.Prime, Context().RandomSource());
    SetNumberText(FormatValue(value));
    CheckLimits(merged, realOf(m_value));
}

void TQMXVariable::DrawRandomNumber(const TQMXMergedConstraint &merged, double lo, double hi)
{
    // A group shares a position in a list, and a number drawn from a range has none.
    if (!isBlank(Group))
        throw TQMXConstraintFatalException(
            QStringLiteral("Variable <%1> must have an inclusion set in order to use a group id.").arg(Name()));
    RequireBounds(lo, hi);
    const QStringList excluded = ExcludedTexts(merged);
    Random &random = Context().RandomSource();
    // Draws until a value passes, but at most Attempts times, so exclusions that cover the whole
    // range end in an error and not in an endless loop.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const double r = random.next();
        double x;
        if (VarType == vtInt) {
            // Widens the range by a half on both sides so that the end values get as much room as
            // the others once rounded. For 1 to 6 the draw spans 0.5 to 6.5; the clamp then pulls
            // 0.6 up to 1 and 6.4 down to 6.
            x = r * (hi - lo + 1) + (lo - 0.5);
            x = std::clamp(x, lo, hi);
        } else {
            x = lo + r * (hi - lo);
        }
        const QString t = FormatValue(x);
        // Reals whose text ends in 0 look made up (10, 2.50); draw again.
        if (VarType == vtReal && t.endsWith(QLatin1Char('0')))
            continue;
        if (containsText(excluded, t, Qt::CaseInsensitive))
            continue;
        SetNumberText(t);
        // Unlike the tests above, a missed limit raises at once and isn't followed by another
        // attempt.
        CheckLimits(merged, realOf(m_value));
        return;
    }
    throw TQMXConstraintException(QStringLiteral("Could not find a valid random value for <%1> given its constraints").arg(Name()));
}

// Works in three passes: evaluate the items and keep those that meet the prime conditions, strike
// out the excluded ones, then draw until one lies within the bounds. A group may finally replace
// the drawn item by the one at its shared position.
void TQMXVariable::PickNumberInclusion(const TQMXMergedConstraint &merged, double lo, double hi, bool rprime)
{
    TQMXProblemContext &ctx = Context();
    Random &random = ctx.RandomSource();
    std::vector<Candidate> candidates;
    candidates.reserve(merged.Inclusions.size());
    const int rprimeN = rprime ? Evaluate(*merged.RPrime).toInt() : 0;
    try {
        for (int i = 0; i < int(merged.Inclusions.size()); ++i) {
            const double v = realOf(Evaluate(*merged.Inclusions[size_t(i)]));
            if (rprime || merged.Prime) {
                // Fractions and numbers beyond 9973 in size are passed over without a prime test.
                if (v != std::round(v) || std::fabs(v) > 9973)
                    continue;
                try {
                    // A range holding just this one value turns the search into a test of it; an
                    // item for which it raises is dropped and the loop goes on.
                    const int p = FindRelativePrime(rprime ? rprimeN : 0, int(v), int(v), {}, merged.Prime, random);
                    candidates.push_back({FormatValue(p), i});
                } catch (const QbException &) {
                }
            } else {
                candidates.push_back({FormatValue(v), i});
            }
        }
    } catch (const QbException &e) {
        if (e.message().contains(QLatin1String("Could not convert")))
            throw QbException(QStringLiteral("Variable type doesn't match constraints"));
        throw;
    }
    const QStringList excluded = ExcludedTexts(merged);
    // Must follow the formatting above, as both sides are compared in the variable's own format.
    std::erase_if(candidates, [&](const Candidate &c) { return containsText(excluded, c.text, Qt::CaseInsensitive); });

    m_value = Variant();
    int chosen = -1;
    while (!candidates.empty()) {
        const int pick = random.nextInt(int(candidates.size()));
        double n = 0;
        // Not-a-number fails both comparisons below, so text that can't be read back is rejected
        // like a number out of range.
        if (!ctx.TryParseNumber(candidates[size_t(pick)].text, n))
            n = std::numeric_limits<double>::quiet_NaN();
        if (n >= lo && n <= hi) {
            StoreNumberItem(candidates[size_t(pick)].text);
            chosen = candidates[size_t(pick)].inclusion;
            CheckLimits(merged, n);
            break;
        }
        // Rejected items leave the list, so no item is tried twice and the loop ends after at most
        // as many rounds as there are candidates.
        candidates.erase(candidates.begin() + pick);
    }
    if (chosen < 0)
        throw TQMXConstraintException(QStringLiteral("Could not find acceptable value from inclusion list for variable <%1>").arg(Name()));

    // Takes the size of the full inclusion list, since chosen counts there and not among the
    // remaining candidates.
    const int groupIndex = GroupInclusion(int(merged.Inclusions.size()), chosen);
    if (groupIndex < 0)
        return;
    const QString text = FormatValue(realOf(Evaluate(*merged.Inclusions[size_t(groupIndex)])));
    StoreNumberItem(text);
    CheckLimits(merged, realOf(m_value));
    // The group's position may point at an item that the filter above had struck out, so the
    // exclusions are tested once more.
    if (containsText(excluded, m_value.toString(), Qt::CaseInsensitive))
        throw TQMXConstraintException(
            QStringLiteral("Value for <%1> determined by groupId is excluded based on exclusion list").arg(Name()));
}

void TQMXVariable::GenerateText(bool math)
{
    TQMXProblemContext &ctx = Context();
    TQMXMergedConstraint merged;
    // Has to be set before merging, because Item reads it while the lists are being built.
    merged.MathItems = math;
    MergeConstraints(merged);
    if (ApplyInitialValues(merged))
        return;

    // Math text tells x from X when candidates are filtered; plain text doesn't.
    const Qt::CaseSensitivity cs = math ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QStringList excluded;
    for (const auto &x : merged.Exclusions)
        excluded << EvaluateText(*x);
    std::vector<Candidate> candidates;
    candidates.reserve(merged.Inclusions.size());
    for (int i = 0; i < int(merged.Inclusions.size()); ++i) {
        const QString t = EvaluateText(*merged.Inclusions[size_t(i)]);
        if (!containsText(excluded, t, cs))
            candidates.push_back({t, i});
    }
    if (candidates.empty()) {
        if (math)
            throw QbException(QStringLiteral("No value is left in the inclusion set of math variable <%1>").arg(Name()));
        throw TQMXConstraintException(QStringLiteral("Inclusion set for <%1> is empty.").arg(Name()));
    }
    // Each remaining candidate is one entry, so a text listed twice has two chances of being
    // picked.
    const Candidate &pick = candidates[size_t(ctx.RandomSource().nextInt(int(candidates.size())))];
    const int chosen = pick.inclusion;
    // Stored before the group is consulted: the first variable of a group, or one without a group,
    // keeps this value.
    math ? SetMathValue(pick.text) : SetValue(Variant(pick.text));

    const int groupIndex = GroupInclusion(int(merged.Inclusions.size()), chosen);
    if (groupIndex < 0)
        return;
    const QString text = EvaluateText(*merged.Inclusions[size_t(groupIndex)]);
    math ? SetMathValue(text) : SetValue(Variant(text));
    if (containsText(excluded, text, Qt::CaseInsensitive))
        throw TQMXConstraintException(
            QStringLiteral("Value for <%1> determined by groupId is excluded base on exclusion list").arg(Name()));
}

// Returns the position the group prescribes, or -1 if the caller's own draw stands. The first
// variable to arrive registers its position and list size and gets -1; later ones get that
// position. If the first picked position 2, the next takes the item at index 2 of its own list,
// whatever it drew.
int TQMXVariable::GroupInclusion(int inclusionCount, int chosen)
{
    if (isBlank(Group))
        return -1;
    TQMXGroupInfo *group = RegisteredGroup();
    if (!group) {
        RegisterGroup(inclusionCount, chosen);
        return -1;
    }
    // The caller's draw is void from here on, so the exception below leaves no value behind.
    m_value = Variant();
    // A shorter list might not reach the registered position; a longer one is accepted.
    if (inclusionCount < group->Count)
        throw TQMXConstraintFatalException(
            QStringLiteral("Inclusion set for <%1> does not have same amount of items as others in same group.").arg(Name()));
    return group->Index;
}

void TQMXVariable::GenerateSymbolic()
{
    TQMXProblemContext &ctx = Context();
    TQMXMergedConstraint merged;
    MergeConstraints(merged);
    if (ApplyInitialValues(merged))
        return;

    QStringList excluded;
    // Symbolic items have their references expanded but aren't evaluated, so exclusion works on
    // the written form: 2*x doesn't exclude x*2.
    for (const auto &x : merged.Exclusions)
        excluded << ctx.ExpandReferences(x->Text());
    std::vector<Candidate> candidates;
    candidates.reserve(merged.Inclusions.size());
    for (int i = 0; i < int(merged.Inclusions.size()); ++i) {
        const QString t = ctx.ExpandReferences(merged.Inclusions[size_t(i)]->Text());
        if (!containsText(excluded, t, Qt::CaseInsensitive))
            candidates.push_back({t, i});
    }
    if (candidates.empty())
        throw TQMXConstraintFatalException(QStringLiteral("No items found in inclusion set for variable <%1>").arg(Name()));
    const Candidate &pick = candidates[size_t(ctx.RandomSource().nextInt(int(candidates.size())))];
    // Kept in its own variable for the group, which needs the index in the full list and not the
    // one among the candidates.
    const int chosen = pick.inclusion;
    SetSymbolicValue(pick.text);

    const int groupIndex = GroupInclusion(int(merged.Inclusions.size()), chosen);
    if (groupIndex < 0)
        return;
    // Expanded afresh from the full list, because the item at the group's position may not be
    // among the candidates.
    const QString text = ctx.ExpandReferences(merged.Inclusions[size_t(groupIndex)]->Text());
    SetSymbolicValue(text);
    if (containsText(excluded, text, Qt::CaseInsensitive))
        throw TQMXConstraintException(
            QStringLiteral("Value for <%1> determined by groupId is excluded base on exclusion list").arg(Name()));
}
