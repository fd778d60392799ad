// A text or point marker placed on an XY graph ("label"): anchored in plot
// units, in percent of the graph, at the crossing of two data plots, or on
// one of the axes (a tick label); with an optional symbol, guides to the
// axes and value labels on them. On an XY graph the anchor's expressions
// may name the graph's curves and the objects of drawing graphers.
#pragma once

#include "graph/KXGRUtils.h"
#include "graphing/xy/QMXXYGraphComponent.h"

class TKXCustomGraph;
class IQMXGraphReferences;

enum TQMXLabelUnits { luPlot, luGraph, luIntersect, luXTick, luYTick };

class TQMXXYLabel : public TQMXXYGraphComponent
{
public:
    explicit TQMXXYLabel(TQMXXYGraphBase *graph);
    ~TQMXXYLabel() override;

    TColor LabelColor = 0;
    QString Text;
    std::unique_ptr<TQMXExpression> X;
    std::unique_ptr<TQMXExpression> Y;
    TQMXLabelUnits Units = luPlot;
    TKXVAlignment VAlign = taTop;
    TKXHAlignment HAlign = taLeftJustify;
    TKXGRShape Symbols = grNone;
    TColor SymbolColor = 0;
    TColor SymbolBackground = Colors::clWhite;
    bool FillSymbol = false;
    int SymbolSize = 2;
    bool Formula = false;
    bool InterpretFunctions = false;
    bool ExtendX = false;
    bool ExtendY = false;
    bool LabelX = false;
    bool LabelY = false;
    QString PlotInt1;
    QString PlotInt2;
    QString LabelXText;
    QString LabelYText;

    QString GetCaption() const override
    {
        return QStringLiteral("%1 at {%2,%3}").arg(Text, X->Text(), Y->Text());
    }
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    // A graph label at the anchor; none when the anchor is not a number.
    // Errors are logged and leave the label out.
    void CreateGraphPart(TQMXXYGraphControl *control) override;
    // The same on any graph control (a number line).
    void CreateGraphPartOn(TKXCustomGraph *graph);

private:
    void MakePart(TKXCustomGraph *graph);

    // What resolves the references of X and Y ("@D.Vertex", "@G1:S2.MidPt");
    // only on an XY graph, null on a number line.
    std::unique_ptr<IQMXGraphReferences> m_hidden;
};
