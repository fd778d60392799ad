// Data points of an XY graph ("data" plot), drawn as symbols and/or lines.
// A point's coordinates may be arrays, which spread it into one point per
// index; a point without text breaks the line. The evaluated points are
// kept until the problem's values change; an initial copy and value
// markers serve the interaction dialog.
#pragma once

#include "graphing/xy/QMXXYPlot.h"

class TKXGraphScatter;

// The points of a polyline (NaN points break it) on the vertical line at x:
// one per segment that spans x, interpolated. A segment spans x from its
// left end up to, not including, its right end; the last segment also at
// its right end, and the first at its left end when it runs leftwards. A
// vertical segment (equal x at both ends) answers nothing.
std::vector<TKXGraphPt> PolylinePointsAtX(const std::vector<TKXGraphPt> &points, double x);
// The same on the horizontal line at y, with x and y exchanged.
std::vector<TKXGraphPt> PolylinePointsAtY(const std::vector<TKXGraphPt> &points, double y);

class TQMXXYPlotData : public TQMXXYPlot
{
public:
    explicit TQMXXYPlotData(TQMXXYGraphBase *graph);

    std::vector<std::unique_ptr<TQMXXYPlotDataPoint>> Points;
    TKXGRShape Symbols = grNone;
    bool FillSymbol = false;
    TColor SymbolColor = 0;
    TColor SymbolBackground = Colors::clWhite;
    bool DrawLines = false;
    int SymbolSize = 2;

    QString TypeWord() const override { return QStringLiteral("data"); }
    QString GetCaption() const override { return PointListCaption(Points); }
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    void CreateGraphPart(TQMXXYGraphControl *control) override;
    void InvalidateData() override { m_evaluated = false; m_points.clear(); }

    TQMXXYPlotDataPoint *AddPoint(int index = -1);
    // The evaluated points (evaluated first when not kept); errors of the
    // expressions raise.
    const std::vector<TKXGraphPt> &EvaluatePoints();
    const std::vector<TKXGraphPt> &InitialCurve() const { return m_initial; }

    void SaveInitialCurve() override;
    std::vector<TKXGraphPt> GetPointsAtX(bool useInitial, double x) override;
    std::vector<TKXGraphPt> GetPointsAtY(bool useInitial, double y) override;

private:
    TKXGraphScatter *MakeScatter(TQMXXYGraphControl *control, bool initial);
    void MarkPoints(TQMXXYGraphControl *control, const std::vector<TKXGraphPt> &points, const TQMXPlotMarker &marker,
                    bool useInitial);
    void AddMarkerLabel(TQMXXYGraphControl *control, const TKXGraphPt &pt, TColor color);

    std::vector<TKXGraphPt> m_points;
    std::vector<TKXGraphPt> m_initial;
    bool m_evaluated = false;
};
