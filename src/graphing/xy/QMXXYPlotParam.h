// A parametric curve (x(t), y(t)) of an XY graph, sampled at 200 values of
// t between its limits ("parametric" plot).
#pragma once

#include "graphing/xy/QMXXYPlotCurve.h"

class TQMXXYPlotParam : public TQMXXYPlotCurve
{
public:
    explicit TQMXXYPlotParam(TQMXXYGraphBase *graph);

    std::unique_ptr<TQMXExpression> Xt;
    std::unique_ptr<TQMXExpression> Yt;
    std::unique_ptr<TQMXExpression> MinT;
    std::unique_ptr<TQMXExpression> MaxT;

    static constexpr int kSampleCount = 200;

    QString TypeWord() const override { return QStringLiteral("parametric"); }
    QString GetCaption() const override
    {
        return QStringLiteral("x(t)=") + Xt->Text() + QStringLiteral(", y(t)=") + Yt->Text();
    }
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    // Always a part, without arrows.
    void CreateGraphPart(TQMXXYGraphControl *control) override;

    // pt := (x(t), y(t)); false when either fails at t.
    bool EvaluatePoint(double t, TKXGraphPt &pt) override;
    // count := 200; each limit that evaluates replaces the default.
    void GetLimits(double &min, double &max, int &count) override;
};
