// What the drawing grapher reads of the XY graph it draws on: the axis
// ranges and the named curves as points, so that grading rules can compare
// a drawing with the curves the graph shows.
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYPlotData.h"
#include "graphing/xy/QMXXYPlotFunc.h"
#include "graphing/xy/QMXXYPlotLinear.h"
#include "graphing/xy/QMXXYPlotParam.h"

#include <cmath>

namespace {

// The number of samples a function plot starts with; GetLimits may put another in its place.
constexpr int kFunctionSamples = 200;

} // namespace

TQMXAxisRanges TQMXXYGraph::GetGraphAxisRanges()
{
    TQMXAxisRanges ranges;
    GetAxisRanges(ranges);
    return ranges;
}

std::vector<TQMXGivenCurve> TQMXXYGraph::GetGivenCurves()
{
    std::vector<TQMXGivenCurve> curves;
    const TQMXAxisRanges ranges = GetGraphAxisRanges();
    for (const auto &plot : m_plots) {
        // A plot is known to the grader by its label, so one without a label is left out here and
        // in GetGivenCurveNames.
        if (plot->LabelText.isEmpty())
            continue;
        TQMXGivenCurve curve{plot->LabelText, plot->ExpandedTitle(), {}};
        try {
            if (auto *data = dynamic_cast<TQMXXYPlotData *>(plot.get())) {
                curve.Points = data->EvaluatePoints();
                // The initial curve is pushed at once and the plot's own curve after the branches,
                // so a data plot labelled D gives "$D" first and then "D".
                if (!data->InitialCurve().empty())
                    curves.push_back({QLatin1Char('$') + plot->LabelText, curve.Title, data->InitialCurve()});
            } else if (auto *param = dynamic_cast<TQMXXYPlotParam *>(plot.get())) {
                double lo = 0, hi = 1;
                int count = 100;
                param->GetLimits(lo, hi, count);
                // The samples include both ends: with the starting values 0, 1 and 100 the step is
                // 1/99 and i = 99 lands on 1. A count of 1 would divide by zero, so it takes lo
                // alone.
                for (int i = 0; i < count; ++i) {
                    TKXGraphPt p;
                    if (param->EvaluatePoint(count > 1 ? lo + (hi - lo) * i / (count - 1) : lo, p))
                        curve.Points.push_back(p);
                }
            } else if (auto *function = dynamic_cast<TQMXXYPlotFunc *>(plot.get())) {
                // Infinite ends mean no limit, and the axis range then cuts them. A plot limited
                // to x >= 2 on an axis from 0 to 10 is sampled from 2 to 10.
                double lo = -INFINITY, hi = INFINITY;
                int count = kFunctionSamples;
                function->GetLimits(lo, hi, count);
                lo = std::max(lo, ranges.XMin);
                hi = std::min(hi, ranges.XMax);
                for (int i = 0; i < count; ++i) {
                    TKXGraphPt p;
                    const double x = count > 1 ? lo + (hi - lo) * i / (count - 1) : lo;
                    p.X = x;
                    // An x at which the function has no point is left out, so the curve can hold
                    // fewer than count points.
                    if (function->EvaluatePoint(x, p))
                        curve.Points.push_back(p);
                }
            } else if (auto *linear = dynamic_cast<TQMXXYPlotLinear *>(plot.get())) {
                TKXGraphPt a, b;
                if (linear->GetEndPoints(a, b))
                    curve.Points = {a, b};
            }
        } catch (const std::exception &) {
            // A curve that cannot be evaluated is given without points.
        }
        // Reached after a caught exception too, so a failing plot still has its entry in the
        // result.
        curves.push_back(std::move(curve));
    }
    return curves;
}

QStringList TQMXXYGraph::GetGivenCurveNames()
{
    QStringList names;
    for (const auto &plot : m_plots) {
        if (plot->LabelText.isEmpty())
            continue;
        names << plot->LabelText;
        // Listed for each labelled data plot without looking at its initial curve, so a name here
        // may have no curve in GetGivenCurves.
        if (dynamic_cast<TQMXXYPlotData *>(plot.get()))
            names << QLatin1Char('$') + plot->LabelText;
    }
    return names;
}
