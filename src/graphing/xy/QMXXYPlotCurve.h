// The base of the plots drawn as a curve of one variable sampled between two
// limits: "function" (y = f(x)) and "parametric" ((x(t), y(t))). Their
// expressions read the variable's current value, and their graph part
// samples EvaluatePoint over the range GetLimits gives.
#pragma once

#include "graphing/xy/QMXXYPlot.h"

class TQMXXYPlotCurve : public TQMXXYPlot
{
public:
    // The curve's point at the variable's value t; false where an
    // expression fails at t.
    virtual bool EvaluatePoint(double t, TKXGraphPt &pt) = 0;
    // The range of the variable and the number of samples: each is set only
    // where the plot has its own, else the value passed in stays.
    virtual void GetLimits(double &min, double &max, int &count) = 0;

protected:
    // `variable`: the one symbol the curve's expressions may use.
    TQMXXYPlotCurve(TQMXXYGraphBase *graph, QString variable);
    // An expression of the variable, which reads its current value.
    std::unique_ptr<TQMXExpression> NewCurveExpression();
    // Makes the variable's value t, before the expressions are evaluated.
    void SetVariable(double t) { m_value = t; }
    // The curve's part of this type in control, sampling the two above
    // while the plot lives.
    TKXGraphFunction *NewCurvePart(TQMXXYGraphControl *control, TKXGraphFunctionType type);

private:
    QString m_variable;
    double m_value = 0;
};
