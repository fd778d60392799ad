// A straight line a·x + b·y = c of an XY graph ("linear" plot). It is drawn
// as x of y when |a / b| >= 1 (vertical and steep lines) and as y of x
// otherwise.
#pragma once

#include "graphing/xy/QMXXYPlot.h"


class TQMXXYPlotLinear : public TQMXXYPlot
{
public:
    explicit TQMXXYPlotLinear(TQMXXYGraphBase *graph);

    std::unique_ptr<TQMXExpression> A;
    std::unique_ptr<TQMXExpression> B;
    std::unique_ptr<TQMXExpression> C;

    QString TypeWord() const override { return QStringLiteral("linear"); }
    QString GetCaption() const override
    {
        return QStringLiteral("(%1)x+(%2)y=%3").arg(A->Text(), B->Text(), C->Text());
    }
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    void CreateGraphPart(TQMXXYGraphControl *control) override;

    // True when the line is drawn as x of y: |a / b| >= 1, or a or b fails
    // (b = 0 among them).
    bool IsFunctionOfY();
    // For y of x pt.Y := (c - a·v) / b, for x of y pt.X := (c - b·v) / a.
    bool EvaluatePoint(bool ofY, double v, TKXGraphPt &pt);
    // The two ends of the line inside the graph's range: on the y range for
    // vertical and steep lines, else on the x range. False when a and b are
    // both zero or anything fails.
    bool GetEndPoints(TKXGraphPt &p1, TKXGraphPt &p2);
};
