/*
 * Maps a model's name to a one-line description for the authoring reference. The texts sit in a
 * constant table, and ModelMeaning scans it row by row without building an index or changing any
 * state. Nothing in the code ties a row to the model it describes: the rows repeat the names that
 * TQMXModelManager registers, so a model that is added, renamed or given other parameters needs
 * its row edited by hand as well.
 */
#include "expr/QMXModelHelp.h"

namespace {

// A row holds bare pointers to string literals, which live as long as the program. That lets the
// whole table be constexpr, with no QString built before a lookup succeeds.
struct ModelHelp {
    // Written without "$" and in plain ASCII, because the lookup reads it as Latin-1.
    const char *name;
    // Decoded as UTF-8, so it may hold other characters than the name can. The parameter names it
    // cites are plain text and do not follow a change to the model's own list.
    const char *meaning;
};

// Every built-in model, in registration order; a test keeps it whole.
constexpr ModelHelp kModelHelp[] = {
    {"Demand", "a linear demand curve: the price at quantity DS0, from the shifts A0..A8 and the slopes B0..B2"},
    {"Supply", "a linear supply curve: the price at quantity DS0, from the shifts C0..C8 and the slopes D0..D2"},
    {"CeilingPF", "a price ceiling: the line at price PC, whatever DS0"},
    {"FloorPC", "a price floor: the line at price PF, whatever DS0"},
    {"Quota", "a quota: the line at quantity Quota, whatever DSY0"},
    {"CeilingDemand", "the demand curve of a price-ceiling graph at DS0"},
    {"CeilingSupply", "the supply curve of a price-ceiling graph at DS0"},
    {"FloorDemand", "the demand curve of a price-floor graph at DS0"},
    {"FloorSupply", "the supply curve of a price-floor graph at DS0"},
    {"TaxDemand", "the demand curve of a tax graph at DS0"},
    {"TaxSupply", "the supply curve of a tax graph at DS0"},
    {"BudgetConstraint", "the budget line: the quantity of Y affordable with DS0 of X at the prices PX, PY"},
    {"DemandPC", "a perfectly competitive market's demand curve at YCoordsD"},
    {"SupplyPC", "a perfectly competitive market's supply curve at YCoordsS"},
    {"CostsPC", "a competitive firm's cost curve at XCoordsCosts"},
    {"MonopolyDemand", "a monopoly's demand curve at XCoordsMonop"},
    {"MonopolyMarginalCost", "a monopoly's marginal cost at XCoordsMonop"},
    {"MonopolyMarginalRevenue", "a monopoly's marginal revenue at XCoordsMonop"},
    {"Expenditure", "planned aggregate expenditure at income XCoords"},
    {"QuotaDemand", "the demand curve of a quota graph at DSY0"},
    {"Accumulate", "the running totals of a list: m0, m0+m1, ..."},
    {"MarginalRevenuePC", "a competitive firm's marginal revenue: the market price at each of the x values"},
    {"MarketEquilibriumPC", "the first crossing of the market's demand and supply polylines, as [x, y]"},
    {"FirmEquilibriumPC", "the first crossing of the firm's demand and supply polylines, as [x, y]"},
    {"EquilibriumSD", "the first crossing of a demand and a supply polyline, as [x, y]"},
    {"PV", "the present value of a payment (or a list of payments) received at the end of each period"},
    {"IRRannuity", "the rate of return of an investment IV that pays the annuity a for n periods"},
    {"IRRvariableCF", "the rate of return of the cash flows cf over n periods, searched from guessI"},
    {"IRRperpetuity", "the rate of return of an investment IV paying a for n periods, then a perpetuity p growing "
                      "at prate, searched from guessI"},
    {"Months519", "the months a loan of principal at the monthly rate mdr takes to repay over years"},
    {"Mean", "the mean of the values (lists count their elements)"},
    {"NormCurve", "the normal density with mean mu and standard deviation sd at x"},
    {"OrderA", "the values in ascending order"},
    {"OrderD", "the values in descending order"},
    {"Median", "the median of the values"},
    {"List", "the values as one list"},
    {"Frequency", "how many of the values lie from min to max"},
    {"StdDev", "the sample standard deviation of the values (at least two)"},
    {"Mode", "the most frequent of the values"},
    {"Sum", "the sum of the values"},
    {"Product", "the product of the values"},
    {"Covariance", "the sample covariance of two lists of one length"},
    {"Correlation", "the correlation coefficient of two lists of one length"},
    {"NormDist", "the standard normal distribution: the share of values below x"},
};

} // namespace

// Compares row by row and stops at the first match. "pv" finds the row "PV", but "$PV" finds
// nothing, since the sign is not stripped here as it is in TQMXModelManager::FindModel.
QString ModelMeaning(const QString &name)
{
    for (const ModelHelp &h : kModelHelp)
        if (name.compare(QLatin1String(h.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(h.meaning);
    // An unknown name is no error here; the caller gets a null QString, for which isEmpty() is
    // true.
    return {};
}
