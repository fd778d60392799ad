/*
 * Turns a label's settings into a graph part and stores them as XML attributes. Both creation
 * methods end in MakePart, which refreshes what the anchor expressions may refer to, works out the
 * anchor for the chosen units and stops there if it is not a number; otherwise it creates the part
 * and copies the settings over. On an XY graph X and Y share one reference resolver through hooks,
 * and this sharing dictates the order of binding, evaluation and destruction. Optional attributes
 * are left out at their defaults, so reading and writing have to agree on those defaults.
 */
#include "graphing/xy/QMXXYLabel.h"

#include "graph/KXGraphLabel.h"
#include "graphing/xy/QMXGraphReferences.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblemContext.h"

#include <cmath>

namespace {
// Indexed by TQMXLabelUnits when writing and mapped back to it when reading, so the order must
// follow the enum: luXTick is 3 and gives "xtick".
const QStringList kUnitWords{QStringLiteral("plot"), QStringLiteral("graph"), QStringLiteral("intersect"),
                             QStringLiteral("xtick"), QStringLiteral("ytick")};

// The index is not checked, so it must lie between 0 and N - 1.
template <size_t N> QString word(const std::array<const char *, N> &table, int index)
{
    return QLatin1String(table[size_t(index)]);
}
} // namespace

TQMXXYLabel::TQMXXYLabel(TQMXXYGraphBase *graph) : TQMXXYGraphComponent(graph), X(NewExpression()), Y(NewExpression())
{
    // For any other kind of graph the cast gives null: m_hidden stays null, X and Y get no hooks,
    // and MakePart skips the rebinding.
    if (auto *xy = qobject_cast<TQMXXYGraph *>(graph)) {
        m_hidden = CreateGraphReferences(xy, xy->Problem(), xy->Name());
        if (m_hidden) {
            m_hidden->InstallHooks(*X);
            m_hidden->InstallHooks(*Y);
        }
    }
}

TQMXXYLabel::~TQMXXYLabel()
{
    // The expressions go first: their hooks point at the grapher.
    X.reset();
    Y.reset();
    // Members are destroyed in reverse order of declaration, so without these explicit resets
    // m_hidden, declared last, would go before X and Y.
    m_hidden.reset();
}

void TQMXXYLabel::WriteXml(xml::XmlElement &element) const
{
    TQMXXYGraphComponent::WriteXml(element);
    element.setAttribute("x", X->Text());
    element.setAttribute("y", Y->Text());
    WriteSymbolAttributes(element, Symbols, FillSymbol, SymbolColor, SymbolBackground);
    if (!Text.isEmpty())
        element.setAttribute("text", Text);
    if (LabelColor != 0)
        element.setAttribute("labelcolor", ColorToAttr(QMXColor(LabelColor)));
    if (VAlign != taTop)
        element.setAttribute("valign", word(VAlignmentNames, VAlign));
    if (HAlign != taLeftJustify)
        element.setAttribute("halign", word(HAlignmentNames, HAlign));
    if (Units != luPlot)
        element.setAttribute("units", kUnitWords[Units]);
    // Left out at 2 because ReadXml falls back to the same number. Changing one of the two alone
    // would alter the size of stored labels on reading.
    if (SymbolSize != 2)
        element.setAttribute("size", QString::number(SymbolSize));
    const std::pair<const char *, bool> flags[] = {{"formula", Formula}, {"intfuncs", InterpretFunctions},
                                                   {"extendx", ExtendX}, {"extendy", ExtendY},
                                                   {"labelx", LabelX},   {"labely", LabelY}};
    for (const auto &[name, on] : flags)
        if (on)
            element.setAttribute(name, QStringLiteral("1"));
    if (!LabelXText.isEmpty())
        element.setAttribute("labelxtext", LabelXText);
    if (!LabelYText.isEmpty())
        element.setAttribute("labelytext", LabelYText);
    if (!PlotInt1.trimmed().isEmpty())
        element.setAttribute("plotint1", PlotInt1.trimmed());
    if (!PlotInt2.trimmed().isEmpty())
        element.setAttribute("plotint2", PlotInt2.trimmed());
}

void TQMXXYLabel::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphComponent::ReadXml(element);
    LabelColor = ReadColor(element, "labelcolor", 0, true);
    Text = element.attribute("text");
    X->SetText(element.attribute("x"));
    Y->SetText(element.attribute("y"));
    Units = TQMXLabelUnits(AttrToEnum(element.attribute("units"), kUnitWords, luPlot));
    // std::max lifts a negative index to 0, so the cast never gets a value below the first entry
    // of the table; the next line does the same.
    VAlign = TKXVAlignment(std::max(0, NameIndex(VAlignmentNames, element.attribute("valign"))));
    HAlign = TKXHAlignment(std::max(0, NameIndex(HAlignmentNames, element.attribute("halign"))));
    ReadSymbolAttributes(element, Symbols, FillSymbol, SymbolColor, SymbolBackground);
    SymbolSize = AttrToInt(element.attribute("size"), 2);
    Formula = AttrToBool(element.attribute("formula"), false);
    InterpretFunctions = AttrToBool(element.attribute("intfuncs"), false);
    ExtendX = AttrToBool(element.attribute("extendx"), false);
    ExtendY = AttrToBool(element.attribute("extendy"), false);
    LabelX = AttrToBool(element.attribute("labelx"), false);
    LabelY = AttrToBool(element.attribute("labely"), false);
    PlotInt1 = element.attribute("plotint1");
    PlotInt2 = element.attribute("plotint2");
    LabelXText = element.attribute("labelxtext");
    LabelYText = element.attribute("labelytext");
}

void TQMXXYLabel::CreateGraphPart(TQMXXYGraphControl *control) { CreateGraphPartOn(control); }

void TQMXXYLabel::CreateGraphPartOn(TKXCustomGraph *graph)
{
    try {
        MakePart(graph);
    } catch (const std::exception &e) {
        // This is the label's own graph and hides the parameter of the same name, which is the
        // control being drawn on. With no such graph the exception is still caught, but nothing is
        // logged.
        if (TQMXXYGraphBase *graph = GetGraph()) {
            graph->Log(QStringLiteral("Error creating graph label <%1> for graph %2.").arg(Text, graph->Name()));
            graph->Log(QString::fromUtf8(e.what()));
        }
    }
}

void TQMXXYLabel::MakePart(TKXCustomGraph *control)
{
    TQMXXYGraphBase *graph = GetGraph();
    // Has to run before the switch below, because evaluating X and Y there goes through the hooks
    // into m_hidden.
    if (m_hidden && graph) {
        // The references see the curves as they are now.
        m_hidden->Rebind(graph, graph->Problem(), graph->Name());
        m_hidden->CollectCurves();
    }
    double x = 0, y = 0;
    int extraMargin = 0;
    auto valueX = [](TQMXExpression &e) { return TQMXXYGraphEditObject::PointValueX(e.Evaluate()); };
    auto valueY = [](TQMXExpression &e) { return TQMXXYGraphEditObject::PointValueY(e.Evaluate()); };
    switch (Units) {
    case luPlot:
    case luGraph:
        x = valueX(*X);
        y = valueY(*Y);
        break;
    case luIntersect: {
        // Starting from NaN makes a missing crossing detectable: if the graph is not an XY graph,
        // or the search leaves pt alone, the test after the switch ends the method.
        TKXGraphPt pt{std::nan(""), std::nan("")};
        if (auto *xy = qobject_cast<TQMXXYGraph *>(graph))
            xy->FindPlotIntersection(PlotInt1, PlotInt2, pt);
        x = pt.X;
        y = pt.Y;
        break;
    }
    // For both tick units X holds the position along the axis and Y an additional label margin,
    // not a coordinate. With luYTick, X = 3 and Y = 4.6 the anchor is x = 0, y = 3 and the margin
    // grows by 5.
    case luXTick:
        x = valueX(*X);
        y = 0;
        extraMargin = int(std::lround(valueY(*Y)));
        break;
    case luYTick:
        y = valueX(*X);
        x = 0;
        extraMargin = int(std::lround(valueY(*Y)));
        break;
    }
    // Tested before the part is created, so an unusable anchor leaves nothing behind on the
    // control.
    if (std::isnan(x) || std::isnan(y))
        return;
    // The same flag serves the main text and both axis texts, so Formula switches all three to
    // symbolic expansion together.
    const int flags = Formula ? erSymbolicEq : 0;
    auto *label = new TKXGraphLabel(control);
    RememberPart(label);
    // Without a graph there is nothing to expand against, and the text is used as written.
    label->SetText(graph ? graph->Expand(Text, flags) : Text);
    label->SetFont(FontValue(QStringLiteral("Arial"), 10, fsNone, MapColor(LabelColor)));
    label->SetLocationX(x);
    label->SetLocationY(y);
    // Added to the margin the new part already has, not put in its place. For the other units
    // extraMargin is 0 and the part's margin is left alone.
    if (Units == luXTick || Units == luYTick)
        label->SetLabelMargin(label->GetLabelMargin() + extraMargin);
    // Indexed by TQMXLabelUnits, so the order must follow the enum. luIntersect (2) maps to
    // PlotCoords like luPlot, because the crossing has already been turned into a point with x and
    // y.
    static constexpr TKXGraphLocationUnits units[] = {PlotCoords, GraphPercent, PlotCoords, XAxis, YAxis};
    label->SetLocationUnits(units[Units]);
    label->SetHAlignment(HAlign);
    label->SetVAlignment(VAlign);
    label->SetSymbol(Symbols);
    label->SetFillSymbol(FillSymbol);
    label->SetSymbolColor(MapColor(SymbolColor));
    label->SetSymbolBackground(MapColor(SymbolBackground));
    label->SetSymbolSize(SymbolSize);
    label->SetFormula(Formula);
    label->SetInterpretFunctions(InterpretFunctions);
    label->SetExtendToXAxis(ExtendX);
    label->SetExtendToYAxis(ExtendY);
    label->SetLabelXAxis(LabelX);
    label->SetLabelYAxis(LabelY);
    label->SetLabelX(graph ? graph->Expand(LabelXText, flags) : LabelXText);
    label->SetLabelY(graph ? graph->Expand(LabelYText, flags) : LabelYText);
    label->SetVisible(Visible);
    label->Hint = ExpandedTitle();
}
