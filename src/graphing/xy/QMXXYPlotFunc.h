// A curve y = f(x) of an XY graph ("function" plot), optionally limited to
// its own x range.
#pragma once

#include "graphing/xy/QMXXYPlotCurve.h"

class TQMXXYPlotFunc : public TQMXXYPlotCurve
{
public:
    explicit TQMXXYPlotFunc(TQMXXYGraphBase *graph);

    std::unique_ptr<TQMXExpression> Fx;
    std::unique_ptr<TQMXExpression> MinX;
    std::unique_ptr<TQMXExpression> MaxX;
    bool CustomLimits = false;

    QString TypeWord() const override { return QStringLiteral("function"); }
    QString GetCaption() const override { return QStringLiteral("f(x)=") + Fx->Text(); }
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    // A function part, unless f is empty or custom limits lack an end.
    void CreateGraphPart(TQMXXYGraphControl *control) override;

    // pt.Y := f(t) (pt.X is the part's); false when f fails at t.
    bool EvaluatePoint(double t, TKXGraphPt &pt) override;
    // With custom limits, each end that evaluates replaces the default.
    void GetLimits(double &min, double &max, int &count) override;
};
