/*
 * Samples a curve whose two coordinates both depend on t. CreateGraphPart hands the drawing to
 * NewCurvePart, and EvaluatePoint and GetLimits supply the points and the range of t.
 */
#include "graphing/xy/QMXXYPlotParam.h"

#include "graphing/xy/QMXXYGraphControl.h"

TQMXXYPlotParam::TQMXXYPlotParam(TQMXXYGraphBase *graph)
    : TQMXXYPlotCurve(graph, QStringLiteral("t")), Xt(NewCurveExpression()), Yt(NewCurveExpression()),
      MinT(NewExpression()), MaxT(NewExpression())
{
}

void TQMXXYPlotParam::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlot::WriteXml(element);
    element.setAttribute("xt", Xt->Text());
    element.setAttribute("yt", Yt->Text());
    element.setAttribute("min", MinT->Text());
    element.setAttribute("max", MaxT->Text());
}

void TQMXXYPlotParam::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlot::ReadXml(element);
    Xt->SetText(element.attribute("xt"));
    Yt->SetText(element.attribute("yt"));
    MinT->SetText(element.attribute("min"));
    MaxT->SetText(element.attribute("max"));
}

bool TQMXXYPlotParam::EvaluatePoint(double t, TKXGraphPt &pt)
{
    // The variable must be set before either expression is evaluated, so that both coordinates
    // belong to the same t.
    SetVariable(t);
    try {
        pt.X = EvaluateReal(*Xt);
        pt.Y = EvaluateReal(*Yt);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TQMXXYPlotParam::GetLimits(double &min, double &max, int &count)
{
    // The count is set before the limits are evaluated, so it does not depend on them.
    count = kSampleCount;
    EvaluateInto(*MinT, min);
    EvaluateInto(*MaxT, max);
}

void TQMXXYPlotParam::CreateGraphPart(TQMXXYGraphControl *control)
{
    // Logging does not stop the build: the part is requested whatever these two calls find.
    LogIfUnreadable(*Xt);
    LogIfUnreadable(*Yt);
    NewCurvePart(control, ftFofT);
}
