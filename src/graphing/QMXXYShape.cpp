/*
 * Turns a list of vertex expressions into a filled polygon on a graph control and moves its
 * settings to and from XML. CreateGraphPart calls MakePart, which reads the vertices through
 * GetVertexCount and GetVertex; the first such call evaluates them into m_vertices and later calls
 * reuse that. AddPoint, ReadXml and InvalidateData drop the kept vertices, so code that edits a
 * point's expression directly must call InvalidateData for the change to show.
 */
#include "graphing/QMXXYShape.h"

#include "expr/QMXVar.h"
#include "graph/Color32.h"
#include "graph/KXGraphShape.h"
#include "graphing/QMXXYGraphBase.h"
#include "graphing/QMXXYGraphControl.h"
#include "problem/AttrParsers.h"

#include <cmath>

TQMXXYShape::TQMXXYShape(TQMXXYGraphBase *graph) : TQMXXYGraphComponent(graph), CondExpr(NewExpression()) {}

// An index outside the list, such as the default -1, appends, while 0 inserts in front. Points
// keeps ownership of the returned object.
TQMXXYPlotDataPoint *TQMXXYShape::AddPoint(int index)
{
    auto pt = std::make_unique<TQMXXYPlotDataPoint>(this);
    TQMXXYPlotDataPoint *raw = pt.get();
    if (index < 0 || size_t(index) >= Points.size())
        Points.push_back(std::move(pt));
    else
        Points.insert(Points.begin() + index, std::move(pt));
    m_vertices.reset();
    return raw;
}

void TQMXXYShape::WriteXml(xml::XmlElement &element) const
{
    TQMXXYGraphComponent::WriteXml(element);
    const std::pair<const char *, TColor> colors[] = {{"linecolor", LineColor},
                                                      {"fillcolor", FillColor},
                                                      {"condlinecolor", CondLineColor},
                                                      {"condfillcolor", CondFillColor}};
    // Colour 0 is left out because ReadXml gives 0 for a missing attribute.
    for (const auto &[name, color] : colors)
        if (color != 0)
            element.setAttribute(name, ColorToAttr(QMXColor(color)));
    if (!CondExpr->Text().trimmed().isEmpty())
        element.setAttribute("condexpr", CondExpr->Text().trimmed());
    WriteDataPoints(element, Points);
}

void TQMXXYShape::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphComponent::ReadXml(element);
    LineColor = ReadColor(element, "linecolor", 0);
    FillColor = ReadColor(element, "fillcolor", 0);
    CondLineColor = ReadColor(element, "condlinecolor", 0);
    CondFillColor = ReadColor(element, "condfillcolor", 0);
    CondExpr->SetText(element.attribute("condexpr"));
    Points.clear();
    ReadDataPoints(element, [this] { return AddPoint(); });
    m_vertices.reset();
}

void TQMXXYShape::EvaluateVertices()
{
    auto vertices = std::make_unique<std::vector<TKXGraphPt>>();
    for (const auto &pt : Points) {
        Variant x = pt->X->Evaluate();
        Variant y;
        // An x of (2,3) with an empty Y text gives the vertex (2,3); with the Y text 7 it gives
        // (2,7). A pair in Y contributes only its second item.
        if (VarIsOrderedPair(x)) {
            y = pt->Y->Text().trimmed().isEmpty() ? VarOrderedPairItem2(x) : pt->Y->Evaluate();
            x = VarOrderedPairItem1(x);
        } else {
            y = pt->Y->Evaluate();
        }
        if (VarIsOrderedPair(y))
            y = VarOrderedPairItem2(y);
        if (!ExpandPoint(x, y, *vertices, kMaxExpandedPoints))
            break;
    }
    // The list is stored only after the loop, so an expression that raises leaves no partial list
    // and the next call evaluates again.
    m_vertices = std::move(vertices);
}

int TQMXXYShape::GetVertexCount()
{
    if (!m_vertices)
        EvaluateVertices();
    return int(m_vertices->size());
}

TKXGraphPt TQMXXYShape::GetVertex(int index)
{
    if (!m_vertices)
        EvaluateVertices();
    return m_vertices->at(size_t(index));
}

void TQMXXYShape::CreateGraphPart(TQMXXYGraphControl *control)
{
    // A shape that fails is logged and dropped, so the caller can go on with the graph's other
    // parts.
    try {
        MakePart(control);
    } catch (const std::exception &e) {
        if (TQMXXYGraphBase *graph = GetGraph()) {
            graph->Log(QStringLiteral("Error creating graph shape <%1> for graph %2.").arg(GetCaption(), graph->Name()));
            graph->Log(QString::fromUtf8(e.what()));
        }
    }
}

void TQMXXYShape::MakePart(TQMXXYGraphControl *control)
{
    // The vertices are checked before the shape is created: one NaN coordinate drops the whole
    // polygon and nothing half-built reaches the control.
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        const TKXGraphPt v = GetVertex(i);
        if (std::isnan(v.X) || std::isnan(v.Y))
            return;
    }
    bool condition = false;
    if (!CondExpr->Text().trimmed().isEmpty()) {
        try {
            condition = CondExpr->Evaluate().toBool();
        } catch (const std::exception &) {
            // A condition that cannot be evaluated counts as false, so the normal colours apply.
            condition = false;
        }
    }
    const TColor line = condition ? CondLineColor : LineColor;
    const TColor fill = condition ? CondFillColor : FillColor;
    auto *shape = new TKXGraphShape(control);
    shape->SetOutlined(line != Colors::clNone);
    shape->SetLineColor(Color32FromColor(line));
    shape->SetFilled(fill != Colors::clNone);
    shape->SetFillColor(Color32FromColor(fill));
    shape->SetVisible(Visible);
    for (int i = 0; i < n; ++i)
        shape->AddPoint(GetVertex(i));
    shape->Hint = ExpandedTitle();
}
