// A filled polygon of an XY graph ("shape"). Its vertices are expressions;
// a vertex given as an ordered pair, or as arrays, spreads into its points.
// An optional condition chooses between two pairs of colours.
#pragma once

#include "graphing/QMXXYGraphComponent.h"

class TQMXXYShape : public TQMXXYGraphComponent
{
public:
    explicit TQMXXYShape(TQMXXYGraphBase *graph);

    std::vector<std::unique_ptr<TQMXXYPlotDataPoint>> Points;
    TColor LineColor = 0;
    TColor FillColor = 0;
    TColor CondLineColor = 0;
    TColor CondFillColor = 0;
    std::unique_ptr<TQMXExpression> CondExpr;

    QString GetCaption() const override { return PointListCaption(Points); }
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    void CreateGraphPart(TQMXXYGraphControl *control) override;
    void InvalidateData() override { m_vertices.reset(); }

    TQMXXYPlotDataPoint *AddPoint(int index = -1);
    // The evaluated vertices (evaluated first when not kept); errors raise.
    int GetVertexCount();
    TKXGraphPt GetVertex(int index);

private:
    void EvaluateVertices();
    void MakePart(TQMXXYGraphControl *control);

    std::unique_ptr<std::vector<TKXGraphPt>> m_vertices;
};
