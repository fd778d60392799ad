// A filled polygon of an XY graph ("shape"). Its vertices are expressions;
// a vertex given as an ordered pair, or as arrays, spreads into its points.
// An optional condition chooses between two pairs of colours. The
// expressions may name the graph's curves, other drawing graphers' objects
// ("@G1:S2.MidPt") and the shape's own vertices by number ("@1.y").
#pragma once

#include "graphing/xy/QMXXYGraphComponent.h"

class TQMXExprObject;
class IQMXGraphReferences;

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

    // The numbered references of the shape's own expressions: "@n" is
    // vertex n (from 1) as a point, "@n.x" and "@n.y" its coordinates.
    // While the vertices are being evaluated, those not yet evaluated read
    // (0, 0). False (not handled) for another property or a number out of
    // range.
    bool ResolveVertex(TQMXExprObject *node, int index, Variant &value, const QString &property);

private:
    void EvaluateVertices();
    void MakePart(TQMXXYGraphControl *control);
    bool EvaluateCondition();
    // A grapher for one evaluation: the graph's curves, other graphers'
    // objects and this shape's vertices.
    std::unique_ptr<IQMXGraphReferences> MakeReferences();

    std::unique_ptr<std::vector<TKXGraphPt>> m_vertices;
    // The vertices as seen while they are being evaluated.
    const std::vector<TKXGraphPt> *m_evaluating = nullptr;
};
