/*
 * Draws y = f(x) by evaluating f afresh for the x values the graph part asks for, within the
 * plot's own limits or else the range passed in. CreateGraphPart only makes the part;
 * EvaluatePoint and GetLimits answer it later.
 */
#include "graphing/xy/QMXXYPlotFunc.h"

#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/AttrParsers.h"

TQMXXYPlotFunc::TQMXXYPlotFunc(TQMXXYGraphBase *graph)
    : TQMXXYPlotCurve(graph, QStringLiteral("x")), Fx(NewCurveExpression()), MinX(NewExpression()),
      MaxX(NewExpression())
{
}

void TQMXXYPlotFunc::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlot::WriteXml(element);
    element.setAttribute("fx", Fx->Text());
    element.setAttribute("min", MinX->Text());
    element.setAttribute("max", MaxX->Text());
    if (CustomLimits)
        element.setAttribute("customlimits", QStringLiteral("1"));
}

void TQMXXYPlotFunc::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlot::ReadXml(element);
    Fx->SetText(element.attribute("fx"));
    MinX->SetText(element.attribute("min"));
    MaxX->SetText(element.attribute("max"));
    CustomLimits = AttrToBool(element.attribute("customlimits"), false);
}

bool TQMXXYPlotFunc::EvaluatePoint(double t, TKXGraphPt &pt)
{
    // Must come before the evaluation: Fx reads the stored value and would otherwise give f at the
    // previous sample.
    SetVariable(t);
    try {
        pt.Y = EvaluateReal(*Fx);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TQMXXYPlotFunc::GetLimits(double &min, double &max, int &)
{
    if (!CustomLimits)
        return;
    EvaluateInto(*MinX, min);
    EvaluateInto(*MaxX, max);
}

void TQMXXYPlotFunc::CreateGraphPart(TQMXXYGraphControl *control)
{
    if (Fx->Text().trimmed().isEmpty())
        return;
    if (CustomLimits && (MinX->Text().trimmed().isEmpty() || MaxX->Text().trimmed().isEmpty()))
        return;
    // EvaluatePoint turns exceptions into false, so without this an unreadable f would leave an
    // empty graph and no message.
    LogIfUnreadable(*Fx);
    auto *part = NewCurvePart(control, ftFofX);
    part->SetArrowBegin(ArrowBegin);
    part->SetArrowEnd(ArrowEnd);
}
