/*
 * Ties a curve's expressions to its graph part: they read m_value through the address passed on
 * here, so a sample has to set the variable before it evaluates.
 */
#include "graphing/xy/QMXXYPlotCurve.h"

TQMXXYPlotCurve::TQMXXYPlotCurve(TQMXXYGraphBase *graph, QString variable)
    : TQMXXYPlot(graph), m_variable(std::move(variable))
{
}

std::unique_ptr<TQMXExpression> TQMXXYPlotCurve::NewCurveExpression()
{
    return NewVariableExpression(m_variable, &m_value);
}

TKXGraphFunction *TQMXXYPlotCurve::NewCurvePart(TQMXXYGraphControl *control, TKXGraphFunctionType type)
{
    return NewFunctionPart(
        control, type, [this](double t, TKXGraphPt &pt) { return EvaluatePoint(t, pt); },
        [this](double &min, double &max, int &count) { GetLimits(min, max, count); });
}
