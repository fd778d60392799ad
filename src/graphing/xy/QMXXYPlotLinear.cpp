/*
 * Turns three coefficient expressions into a line on the graph. The coefficients are evaluated
 * afresh in each calculation, and a std::exception thrown there becomes a plain return value.
 * CreateGraphPart settles the direction once through IsFunctionOfY, and the part's callback then
 * passes that choice to EvaluatePoint for each requested value.
 */
#include "graphing/xy/QMXXYPlotLinear.h"

#include "graph/KXGraphFunction.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"

#include <cmath>

TQMXXYPlotLinear::TQMXXYPlotLinear(TQMXXYGraphBase *graph)
    : TQMXXYPlot(graph), A(NewExpression()), B(NewExpression()), C(NewExpression())
{
}

void TQMXXYPlotLinear::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlot::WriteXml(element);
    element.setAttribute("a", A->Text());
    element.setAttribute("b", B->Text());
    element.setAttribute("c", C->Text());
}

void TQMXXYPlotLinear::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlot::ReadXml(element);
    A->SetText(element.attribute("a"));
    B->SetText(element.attribute("b"));
    C->SetText(element.attribute("c"));
}

bool TQMXXYPlotLinear::IsFunctionOfY()
{
    try {
        const double a = EvaluateReal(*A);
        const double b = EvaluateReal(*B);
        if (b == 0)
            return true;
        // The negated test makes a NaN ratio count as x of y too. With a = 1 and b = 2 the ratio
        // is 0.5, giving y of x; a = 2 and b = 1 gives x of y.
        return !(std::fabs(a / b) < 1);
    } catch (const std::exception &) {
        return true;
    }
}

bool TQMXXYPlotLinear::EvaluatePoint(bool ofY, double v, TKXGraphPt &pt)
{
    try {
        const double a = EvaluateReal(*A);
        const double b = EvaluateReal(*B);
        const double c = EvaluateReal(*C);
        if (ofY)
            pt.X = (c - b * v) / a;
        else
            pt.Y = (c - a * v) / b;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TQMXXYPlotLinear::GetEndPoints(TKXGraphPt &p1, TKXGraphPt &p2)
{
    auto *graph = qobject_cast<TQMXXYGraph *>(GetGraph());
    if (!graph)
        return false;
    try {
        const double a = EvaluateReal(*A);
        const double b = EvaluateReal(*B);
        const double c = EvaluateReal(*C);
        constexpr double zero = 1e-12;
        if (std::fabs(a) <= zero && std::fabs(b) <= zero)
            return false;
        // Solving for the axis with the larger coefficient avoids dividing by a tiny one. For 2x +
        // y = 4 and y from -10 to 10 the ends are (7, -10) and (-3, 10).
        if (std::fabs(b) <= zero || std::fabs(a / b) >= 1) {
            p1.Y = EvaluateReal(*graph->YMin);
            p2.Y = EvaluateReal(*graph->YMax);
            p1.X = (c - b * p1.Y) / a;
            p2.X = (c - b * p2.Y) / a;
        } else {
            p1.X = EvaluateReal(*graph->XMin);
            p2.X = EvaluateReal(*graph->XMax);
            p1.Y = (c - a * p1.X) / b;
            p2.Y = (c - a * p2.X) / b;
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TQMXXYPlotLinear::CreateGraphPart(TQMXXYGraphControl *control)
{
    const bool ofY = IsFunctionOfY();
    auto *part = new TKXGraphFunction(control);
    SetupPart(*part);
    part->SetFunctionType(ofY ? ftFofY : ftFofX);
    std::weak_ptr<int> token = Token();
    // The direction is captured by value, so the formula keeps matching the function type set
    // above. The token is tested before this object is touched.
    part->OnGetFuncValue = [this, token, ofY](TKXGraphFunction *, double v, TKXGraphPt &pt) {
        return !token.expired() && EvaluatePoint(ofY, v, pt);
    };
}
