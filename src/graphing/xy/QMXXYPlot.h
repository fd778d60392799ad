// The base of the curves of an XY graph: colour, line style, whether the
// curve bounds regions, arrow heads, the colour of a shifted curve, the
// value markers a student highlights, and the points of the curve on a
// vertical or horizontal line. The kinds ("function", "parametric",
// "linear", "normal", "histogram", "data") are made by CreatePlotOfType
// from the "type" of a "plot" element.
#pragma once

#include "graph/KXGRUtils.h"
#include "graph/KXGraphFunction.h"
#include "graphing/xy/QMXXYGraphComponent.h"

#include <memory>
#include <vector>

class TQMXXYPlot;
class TKXGraphCustomPlot;
class TQMXXYInteraction;

// A highlighted value of a plot: a vertical line at X = Value (axis 0) or a
// horizontal line at Y = Value (axis 1), optionally carried over from
// another plot through a link ("XX", "YY", "XY", "YX").
struct TQMXPlotMarker
{
    double Value = 0;
    int Axis = 0;
    TColor Color = 0;
    TQMXXYPlot *SourcePlot = nullptr;
    int LinkKind = 0;
};

class TQMXXYPlot : public TQMXXYGraphComponent
{
public:
    explicit TQMXXYPlot(TQMXXYGraphBase *graph);
    ~TQMXXYPlot() override;

    TColor LineColor = 0;
    TKXGRLineStyle LineStyle = grSolid;
    bool NoRegion = false;
    TColor ShiftColor = 0;
    bool ArrowBegin = false;
    bool ArrowEnd = false;

    // The type word the plot is written with.
    virtual QString TypeWord() const = 0;
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;

    // What the student may explore on the curve; null without one.
    TQMXXYInteraction *Interaction() const { return m_interaction.get(); }
    // Makes the interaction when there is none.
    TQMXXYInteraction *EnsureInteraction();

    virtual void SaveInitialCurve() {}
    // The points of the plot on the vertical line at x (horizontal at y);
    // the base has none.
    virtual std::vector<TKXGraphPt> GetPointsAtX(bool useInitial, double x) { return {}; }
    virtual std::vector<TKXGraphPt> GetPointsAtY(bool useInitial, double y) { return {}; }

    int GetMarkerCount() const { return int(m_markers.size()); }
    TQMXPlotMarker &GetMarker(int index) { return *m_markers.at(size_t(index)); }
    // The marker with these four, appended with colour 0 when there is none.
    TQMXPlotMarker &FindOrAddMarker(int axis, TQMXXYPlot *sourcePlot, int linkKind, double value);
    void ClearMarkers() { m_markers.clear(); }

    // Two reals are equal when |a - b| <= min(|a|, |b|) * 1e-12 (0 equals
    // only 0).
    static bool SameValue(double a, double b);

protected:
    // Colour (mapped by the graph), line style, region flag, visibility and
    // hint of a new view part.
    void SetupPart(TKXGraphCustomPlot &part) const;
    // A new curve part of control's, set up as above, of this type; it asks
    // point and range for its points only while this plot lives.
    TKXGraphFunction *NewFunctionPart(TQMXXYGraphControl *control, TKXGraphFunctionType type,
                                      std::function<bool(double t, TKXGraphPt &pt)> point,
                                      std::function<void(double &min, double &max, int &count)> range);
    // Parses the expression; one that cannot be parsed (a syntax error, a
    // variable that does not exist, a symbol the plot does not know) gives
    // no point at all, so the author is told in the problem log.
    void LogIfUnreadable(TQMXExpression &expression) const;

private:
    std::unique_ptr<TQMXXYInteraction> m_interaction;
    std::vector<std::unique_ptr<TQMXPlotMarker>> m_markers;
};

// A new plot of the kind the type word names (any case), or null.
std::unique_ptr<TQMXXYPlot> CreatePlotOfType(const QString &typeWord, TQMXXYGraphBase *graph);
