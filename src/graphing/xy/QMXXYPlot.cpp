/*
 * Holds what the different kinds of plot share: line settings and their XML, an optional
 * interaction, a list of highlight markers and the set-up of the parts that draw a curve. ReadXml
 * does not look at the type word, so the right class has to be chosen first through
 * CreatePlotOfType. Function parts call back into the plot while drawing, and a token tells them
 * whether it still exists. Expression errors found by LogIfUnreadable go to the graph's log
 * instead of reaching the caller.
 */
#include "graphing/xy/QMXXYPlot.h"

#include "graph/KXGraphCustomPlot.h"
#include "graphing/xy/QMXXYPlotData.h"
#include "graphing/xy/QMXXYPlotFunc.h"
#include "graphing/xy/QMXXYPlotHistogram.h"
#include "graphing/xy/QMXXYPlotLinear.h"
#include "graphing/xy/QMXXYPlotNormal.h"
#include "graphing/xy/QMXXYPlotParam.h"
#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYInteraction.h"
#include "platform/core/Exception.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <QRegularExpression>
#include <cmath>

TQMXXYPlot::TQMXXYPlot(TQMXXYGraphBase *graph) : TQMXXYGraphComponent(graph) {}

TQMXXYPlot::~TQMXXYPlot() = default;

void TQMXXYPlot::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("type", TypeWord());
    TQMXXYGraphComponent::WriteXml(element);
    element.setAttribute("linecolor", ColorToAttr(QMXColor(LineColor)));
    element.setAttribute("linestyle", QLatin1String(LineStyleNames[size_t(LineStyle)]));
    if (NoRegion)
        element.setAttribute("noregion", QStringLiteral("1"));
    // Written only when it differs, since ReadXml falls back to the line colour. A plot with equal
    // colours therefore has both change when linecolor is edited in the XML.
    if (ShiftColor != LineColor)
        element.setAttribute("shiftcolor", ColorToAttr(QMXColor(ShiftColor)));
    if (ArrowBegin)
        element.setAttribute("arrowbegin", QStringLiteral("1"));
    if (ArrowEnd)
        element.setAttribute("arrowend", QStringLiteral("1"));
    // An interaction with plot links alone counts as empty and is not stored. Although this method
    // is const, writing the interaction can shorten its list of links, as constness does not pass
    // through the owning pointer.
    if (m_interaction && !m_interaction->IsEmpty()) {
        xml::XmlElement child = element.appendElement(QStringLiteral("Interaction"));
        m_interaction->WriteXml(child);
    }
}

void TQMXXYPlot::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphComponent::ReadXml(element);
    LineColor = ReadColor(element, "linecolor", 0, true);
    // Must follow the reading of LineColor, which is its default here.
    ShiftColor = ReadColor(element, "shiftcolor", LineColor, true);
    LineStyle = TKXGRLineStyle(std::max(0, NameIndex(LineStyleNames, element.attribute("linestyle"))));
    NoRegion = AttrToBool(element.attribute("noregion"), false);
    ArrowBegin = AttrToBool(element.attribute("arrowbegin"), false);
    ArrowEnd = AttrToBool(element.attribute("arrowend"), false);
    // Dropped first so that an element without an interaction child leaves none from an earlier
    // read. Pointers obtained from EnsureInteraction before this are no longer valid.
    m_interaction.reset();
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.tagName().compare(QLatin1String("interaction"), Qt::CaseInsensitive) == 0) {
            EnsureInteraction()->ReadXml(child);
            // Only the first interaction child counts; later ones are ignored.
            break;
        }
    }
}

// Creates the interaction on the first call and returns the same one afterwards. The plot keeps
// ownership.
TQMXXYInteraction *TQMXXYPlot::EnsureInteraction()
{
    if (!m_interaction)
        m_interaction = std::make_unique<TQMXXYInteraction>(this);
    return m_interaction.get();
}

// The tolerance is relative to the smaller magnitude: near 1000 it is about 1e-9, so 1000 and
// 1000.0000000005 match. Zero matches only zero, because the tolerance is then 0.
bool TQMXXYPlot::SameValue(double a, double b) { return std::fabs(a - b) <= std::min(std::fabs(a), std::fabs(b)) * 1e-12; }

// Axis, source plot, link kind and value together identify a marker; an existing match is returned
// instead of a duplicate. Markers are allocated one by one, so the returned reference stays valid
// when the list grows.
TQMXPlotMarker &TQMXXYPlot::FindOrAddMarker(int axis, TQMXXYPlot *sourcePlot, int linkKind, double value)
{
    for (const auto &m : m_markers)
        if (m->Axis == axis && SameValue(m->Value, value) && m->SourcePlot == sourcePlot && m->LinkKind == linkKind)
            return *m;
    auto marker = std::make_unique<TQMXPlotMarker>();
    marker->Axis = axis;
    marker->SourcePlot = sourcePlot;
    marker->LinkKind = linkKind;
    marker->Value = value;
    m_markers.push_back(std::move(marker));
    return *m_markers.back();
}

void TQMXXYPlot::SetupPart(TKXGraphCustomPlot &part) const
{
    part.SetColor(MapColor(LineColor));
    part.SetLineStyle(LineStyle);
    part.SetNoRegion(NoRegion);
    part.SetVisible(Visible);
    part.Hint = ExpandedTitle();
}

TKXGraphFunction *TQMXXYPlot::NewFunctionPart(TQMXXYGraphControl *control, TKXGraphFunctionType type,
                                              std::function<bool(double t, TKXGraphPt &pt)> point,
                                              std::function<void(double &min, double &max, int &count)> range)
{
    auto *part = new TKXGraphFunction(control);
    SetupPart(*part);
    part->SetFunctionType(type);
    // The callbacks hold the token weakly and test it before calling point or range, which may use
    // the plot. Once it has expired, no point is delivered and the range arguments keep the values
    // they came with.
    std::weak_ptr<int> token = Token();
    part->OnGetFuncValue = [point, token](TKXGraphFunction *, double t, TKXGraphPt &pt) {
        return !token.expired() && point(t, pt);
    };
    part->OnGetFuncRange = [range, token](TKXGraphFunction *, double &min, double &max, int &n) {
        if (!token.expired())
            range(min, max, n);
    };
    return part;
}

namespace {
// Gives every plot class a creation function of the same signature, so that they fit in one table.
template <class T> std::unique_ptr<TQMXXYPlot> make(TQMXXYGraphBase *graph) { return std::make_unique<T>(graph); }
struct PlotKind {
    const char *word;
    std::unique_ptr<TQMXXYPlot> (*create)(TQMXXYGraphBase *);
};
// A plot class can be created from its type word only if it has a row here; an unlisted word
// yields null, which callers must handle. Case does not matter, so "Linear" finds "linear".
constexpr PlotKind kPlotKinds[] = {
    {"function", &make<TQMXXYPlotFunc>},   {"parametric", &make<TQMXXYPlotParam>},
    {"linear", &make<TQMXXYPlotLinear>},   {"normal", &make<TQMXXYPlotNormal>},
    {"histogram", &make<TQMXXYPlotHistogram>}, {"data", &make<TQMXXYPlotData>},
};
} // namespace

std::unique_ptr<TQMXXYPlot> CreatePlotOfType(const QString &typeWord, TQMXXYGraphBase *graph)
{
    for (const PlotKind &kind : kPlotKinds)
        if (typeWord.compare(QLatin1String(kind.word), Qt::CaseInsensitive) == 0)
            return kind.create(graph);
    return nullptr;
}

// Checks an expression ahead of drawing and logs what is wrong with it. Blank text is accepted
// silently, and without a graph there is nowhere to log, so nothing is checked.
void TQMXXYPlot::LogIfUnreadable(TQMXExpression &expression) const
{
    TQMXXYGraphBase *graph = GetGraph();
    if (!graph || expression.Text().trimmed().isEmpty())
        return;
    try {
        expression.Parse();
        // A reference the expansion left standing names an array (read at
        // evaluation) or nothing: the latter fails at every point.
        static const QRegularExpression reference(QStringLiteral("~\\[?([A-Za-z_][A-Za-z0-9_]*)"));
        TQMXProblem *problem = graph->Problem();
        // In "~a+~[b]" the captured names are a and b. The first one not found throws to the
        // handler below, so one call reports at most one missing variable. Without a problem the
        // names are not checked.
        for (const QRegularExpressionMatch &m : reference.globalMatch(expression.ExpandedText()))
            if (problem && !problem->ExprContext()->FindObject(m.captured(1)))
                throw QbException(QStringLiteral("Variable <%1> does not exist.").arg(m.captured(1)));
    } catch (const std::exception &e) {
        graph->Log(QStringLiteral("Error creating graph plot <%1> for graph %2.").arg(GetCaption(), graph->Name()));
        // A QbException carries its own message as a QString; for other exceptions the text from
        // what() is decoded as UTF-8.
        const auto *qe = dynamic_cast<const QbException *>(&e);
        graph->Log(qe ? qe->message() : QString::fromUtf8(e.what()));
    }
}
