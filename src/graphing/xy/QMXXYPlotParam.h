// A parametric curve (x(t), y(t)) of an XY graph, sampled at 200 values of
// t between its limits ("parametric" plot).
#pragma once

#include "graphing/xy/QMXXYPlot.h"

class TQMXXYPlotParam : public TQMXXYPlot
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
    void CreateGraphPart(TQMXXYGraphControl *control) override;

    bool EvaluatePoint(double t, TKXGraphPt &pt);
    void GetLimits(double &min, double &max, int &count);

private:
    double m_t = 0;
};
