// A normal density curve of an XY graph ("normal" plot) with optional
// markers: vertical lines from the curve to the axis and axis labels at
// mu, mu ± 1, 2, 3 sigma and at two given values. Unless the plot is kept
// out of regions, an invisible base line y = 0 lets a region close under
// the curve.
#pragma once

#include "graphing/xy/QMXXYPlot.h"

#include <array>

struct TQMXNormalMarker
{
    bool ShowLine = false;
    TColor LineColor = 0;
    TKXGRLineStyle LineStyle = grSolid;
    bool LabelTick = false;
    bool IncludeMu = false;
    int Offset = 0;
};

class TQMXXYPlotNormal : public TQMXXYPlot
{
public:
    explicit TQMXXYPlotNormal(TQMXXYGraphBase *graph);

    // The markers in the order of their element names.
    enum { mkSigNeg3, mkSigNeg2, mkSigNeg1, mkMu, mkSig1, mkSig2, mkSig3, mkX1, mkX2, MarkerCount };
    static const std::array<const char *, MarkerCount> MarkerNames;

    std::unique_ptr<TQMXExpression> Mu;
    std::unique_ptr<TQMXExpression> Sd;
    std::unique_ptr<TQMXExpression> MinX;
    std::unique_ptr<TQMXExpression> MaxX;
    std::unique_ptr<TQMXExpression> X1Value;
    std::unique_ptr<TQMXExpression> X2Value;
    QString X1Format;
    QString X2Format;
    bool CustomLimits = false;
    std::array<TQMXNormalMarker, MarkerCount> Markers;

    QString TypeWord() const override { return QStringLiteral("normal"); }
    QString GetCaption() const override
    {
        return QStringLiteral("Normal Curve - mu=%1 sd=%2").arg(Mu->Text(), Sd->Text());
    }
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    void CreateGraphPart(TQMXXYGraphControl *control) override;

    // The density at x for the current mu and sigma.
    bool EvaluatePoint(double x, TKXGraphPt &pt);
    void GetLimits(double &min, double &max, int &count);
    // The label a marker puts on the axis: "&mu;" before its own text when
    // it includes mu.
    QString MarkerLabel(int marker, const QString &text) const;

private:
    void DrawMarker(TQMXXYGraphControl *control, int marker, double x, double mu, double sd, const QString &text);
};
