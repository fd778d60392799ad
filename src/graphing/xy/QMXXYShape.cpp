/*
 * Builds a polygon from data points whose expressions may refer to the shape's own vertices.
 * EvaluateVertices expands the points into a vertex list cached in m_vertices, and ResolveVertex
 * answers references from that cache or, during evaluation, from a provisional list. AddPoint and
 * ReadXml drop the cache, and the next request for a vertex rebuilds it. MakePart takes the
 * finished vertices and lets the condition choose between two pairs of colours.
 */
#include "graphing/xy/QMXXYShape.h"

#include "expr/QMXValueKinds.h"
#include "graph/Color32.h"
#include "graph/KXGraphShape.h"
#include "graphing/xy/QMXGraphReferences.h"
#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/AttrParsers.h"

#include <cmath>

TQMXXYShape::TQMXXYShape(TQMXXYGraphBase *graph) : TQMXXYGraphComponent(graph), CondExpr(NewExpression()) {}

TQMXXYPlotDataPoint *TQMXXYShape::AddPoint(int index)
{
    TQMXXYPlotDataPoint *raw = InsertOwned(Points, index, std::make_unique<TQMXXYPlotDataPoint>(this));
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
    // A colour of 0 is not written, and ReadXml uses 0 for a missing colour, so the value survives
    // a round trip.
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
    // Needed besides the reset in AddPoint: an element without points never calls AddPoint, and
    // the old vertices would otherwise remain.
    m_vertices.reset();
}

std::unique_ptr<IQMXGraphReferences> TQMXXYShape::MakeReferences()
{
    TQMXXYGraphBase *graph = GetGraph();
    auto references = CreateGraphReferences(graph, graph ? graph->Problem() : nullptr, graph ? graph->Name() : QString());
    if (!references)
        return nullptr;
    references->CollectCurves();
    // The resolver captures this object, so the returned references must not be used after the
    // shape is gone.
    references->SetOuterResolver([this](TQMXExprObject *node, int index, Variant &value, const QString &property) {
        return ResolveVertex(node, index, value, property);
    });
    return references;
}

bool TQMXXYShape::ResolveVertex(TQMXExprObject *, int index, Variant &value, const QString &property)
{
    // The provisional list comes first. While it is set, a reference from one point to another
    // reads it instead of starting EvaluateVertices again, which would recurse without end.
    const std::vector<TKXGraphPt> *vertices = m_evaluating ? m_evaluating : m_vertices.get();
    if (!vertices)
        vertices = (EvaluateVertices(), m_vertices.get());
    // References count from 1, so index 1 reads element 0. An index outside the list returns
    // false, as does an unknown property name further down.
    if (index < 1 || size_t(index) > vertices->size())
        return false;
    const TKXGraphPt &v = (*vertices)[size_t(index - 1)];
    if (property.isEmpty())
        value = VarOrderedPairCreate(Variant(v.X), Variant(v.Y));
    else if (property.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0)
        value = Variant(v.X);
    else if (property.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
        value = Variant(v.Y);
    else
        return false;
    return true;
}

// Evaluates the points in order, so a point can use the real values of earlier ones. The new list
// replaces the cache only at the end; if an expression throws, m_vertices stays as it was.
void TQMXXYShape::EvaluateVertices()
{
    std::unique_ptr<IQMXGraphReferences> references = MakeReferences();
    auto vertices = std::make_unique<std::vector<TKXGraphPt>>();
    // What the references see: the vertices so far, then (0, 0) for every
    // point still to come.
    std::vector<TKXGraphPt> seen;
    // The destructor clears m_evaluating on an exception as well. Otherwise it would keep pointing
    // at the local list after this method has ended.
    struct Scope {
        TQMXXYShape *shape;
        ~Scope() { shape->m_evaluating = nullptr; }
    } scope{this};
    m_evaluating = &seen;
    // The hooks are in place only for a single evaluation and are removed on both the normal and
    // the throwing path, so none stay behind on the expression.
    const auto evaluate = [&references](TQMXExpression &expression) {
        if (!references)
            return expression.Evaluate();
        references->InstallHooks(expression);
        try {
            Variant value = expression.Evaluate();
            references->RemoveHooks(expression);
            return value;
        } catch (...) {
            references->RemoveHooks(expression);
            throw;
        }
    };
    for (size_t i = 0; i < Points.size(); ++i) {
        const auto &pt = Points[i];
        seen = *vertices;
        // One point may have expanded into several vertices, so the length is counted from the
        // vertices so far. With 4 points of which the first gave 3 vertices, the second point sees
        // 3 + (4 - 1) = 6 entries.
        seen.resize(vertices->size() + (Points.size() - i), TKXGraphPt{0, 0});
        Variant x = evaluate(*pt->X);
        Variant y;
        // An X expression may give a whole pair. With X = (2, 5) and a blank Y the point is (2,
        // 5); if Y has text, its value replaces the 5.
        if (VarIsOrderedPair(x)) {
            y = pt->Y->Text().trimmed().isEmpty() ? VarOrderedPairItem2(x) : evaluate(*pt->Y);
            x = VarOrderedPairItem1(x);
        } else {
            y = evaluate(*pt->Y);
        }
        // When Y itself gives a pair, only its second item counts.
        if (VarIsOrderedPair(y))
            y = VarOrderedPairItem2(y);
        // A false result ends the loop, but the vertices gathered up to then are still kept and
        // cached.
        if (!ExpandPoint(x, y, *vertices, kMaxExpandedPoints))
            break;
    }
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
    // The index here counts from 0, unlike in ResolveVertex, and at() throws when it is out of
    // range.
    return m_vertices->at(size_t(index));
}

void TQMXXYShape::CreateGraphPart(TQMXXYGraphControl *control)
{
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
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        const TKXGraphPt v = GetVertex(i);
        // A single NaN coordinate drops the whole shape. The check runs before the part is
        // created, so nothing is left on the control.
        if (std::isnan(v.X) || std::isnan(v.Y))
            return;
    }
    const bool condition = EvaluateCondition();
    const TColor line = condition ? CondLineColor : LineColor;
    const TColor fill = condition ? CondFillColor : FillColor;
    auto *shape = new TKXGraphShape(control);
    RememberPart(shape);
    // clNone switches the outline off, and likewise the fill below, so a shape can have just one
    // of them.
    shape->SetOutlined(line != Colors::clNone);
    shape->SetLineColor(Color32FromColor(line));
    shape->SetFilled(fill != Colors::clNone);
    shape->SetFillColor(Color32FromColor(fill));
    shape->SetVisible(Visible);
    for (int i = 0; i < n; ++i)
        shape->AddPoint(GetVertex(i));
    shape->Hint = ExpandedTitle();
}

// Decides whether the conditional colours apply. A blank condition is false without being
// evaluated, so the normal colours are used.
bool TQMXXYShape::EvaluateCondition()
{
    if (CondExpr->Text().trimmed().isEmpty())
        return false;
    std::unique_ptr<IQMXGraphReferences> references = MakeReferences();
    if (references)
        references->InstallHooks(*CondExpr);
    bool condition = false;
    try {
        condition = CondExpr->Evaluate().toBool();
    } catch (const std::exception &) {
        // A failing condition counts as false. Catching the exception here also lets the hooks be
        // removed below before the method returns.
        condition = false;
    }
    if (references)
        references->RemoveHooks(*CondExpr);
    return condition;
}
