// What an XY graph describes beside its axes: plots, labels, regions and
// shapes. Each reads and writes its own element, makes its view part when
// the graph fills a control, and drops what it cached when the problem's
// values change. Components are owned by their graph and evaluate their
// expressions in the graph's problem.
#pragma once

#include "graph/KXGRUtils.h"
#include "expr/QMXExpression.h"
#include "platform/graphics/Color.h"
#include "platform/xml/XmlDom.h"
#include "utils/KXGraphPt.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TQMXXYGraphBase;
class TQMXXYGraphControl;

// Puts item at index in list (at the end for an index out of range) and
// answers it: how the parts lists of graphs and plots grow.
template <class T, class U> T *InsertOwned(std::vector<std::unique_ptr<U>> &list, int index, std::unique_ptr<T> item)
{
    T *raw = item.get();
    if (index < 0 || size_t(index) >= list.size())
        list.push_back(std::move(item));
    else
        list.insert(list.begin() + index, std::move(item));
    return raw;
}

class TQMXXYGraphComponent
{
public:
    explicit TQMXXYGraphComponent(TQMXXYGraphBase *graph) : m_graph(graph) {}
    virtual ~TQMXXYGraphComponent() = default;
    TQMXXYGraphComponent(const TQMXXYGraphComponent &) = delete;
    TQMXXYGraphComponent &operator=(const TQMXXYGraphComponent &) = delete;

    TQMXXYGraphBase *GetGraph() const { return m_graph; }

    bool Visible = true;  // the inverse of "hide"
    QString LabelText;    // "label": the name plots are found by
    QString TitleText;    // "title": the hint of the view part

    virtual QString GetCaption() const = 0;
    // Makes the view part of the component on the control.
    virtual void CreateGraphPart(TQMXXYGraphControl *control) {}
    // The common attributes "hide", "label", "title".
    virtual void WriteXml(xml::XmlElement &element) const;
    virtual void ReadXml(const xml::XmlElement &element);
    // Drops evaluated data kept since the last drawing.
    virtual void InvalidateData() {}
    // Frees the view parts this component made (those still alive), so
    // that they can be made again.
    void DropParts();

    // A new expression bound to the graph's problem that expands references
    // (a blank text counts as 0).
    std::unique_ptr<TQMXExpression> NewExpression(const QString &text = {}) const;
    // A new expression of one variable: the symbol (any case) takes the
    // value `*value` when evaluated; any other symbol fails the parse with
    // "Invalid variable name: %s. Expression must be a function of <symbol>.".
    std::unique_ptr<TQMXExpression> NewVariableExpression(const QString &symbol, const double *value) const;
    // The colour attribute `name`: the default when it is not written, and
    // when it is no colour. The author is told in the problem log, unless
    // the graph's format table checks the attribute (`checked`) and tells
    // it at load already.
    TColor ReadColor(const xml::XmlElement &element, const char *name, TColor defaultValue,
                     bool checked = false) const;
    // The data-symbol attributes that labels and data plots share
    // ("symbols", "fillsymbol", "symbolcolor", "symbolbg"); written only
    // where they differ from the defaults (none, hollow, black, white).
    static void WriteSymbolAttributes(xml::XmlElement &element, TKXGRShape symbols, bool fill, TColor color,
                                      TColor background);
    void ReadSymbolAttributes(const xml::XmlElement &element, TKXGRShape &symbols, bool &fill, TColor &color,
                              TColor &background) const;
    // Alive as long as the component: view parts that call back into it
    // hold it weakly, so a part that outlives its component draws nothing.
    std::weak_ptr<int> Token() const { return m_token; }
    // The value as a real; raises the expression's error.
    static double EvaluateReal(TQMXExpression &expression);
    // Sets `value` to the expression's value; leaves it as it was when the
    // expression cannot be evaluated (a limit falls back to its default).
    static void EvaluateInto(TQMXExpression &expression, double &value);
    // The title with references expanded and trimmed: the hint of a part.
    QString ExpandedTitle() const;
    TColor MapColor(TColor color) const;

    // Points made from two evaluated coordinates: the pair (x, y) as reals,
    // or, when either is an array, one point per index up to the larger
    // highest index (NaN past the end of the shorter array). At most
    // `limit` points are appended; answers false when some were left out.
    static bool ExpandPoint(const Variant &x, const Variant &y, std::vector<TKXGraphPt> &out, size_t limit);
    // The most points one plot or shape evaluates its arrays into.
    static constexpr size_t kMaxExpandedPoints = 1000000;

protected:
    // Remembers a view part made on a control (owned by the control).
    void RememberPart(QObject *part);

private:
    TQMXXYGraphBase *m_graph;
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    std::vector<QPointer<QObject>> m_parts;
};

// A "pt" child: two coordinate expressions.
class TQMXXYPlotDataPoint
{
public:
    explicit TQMXXYPlotDataPoint(const TQMXXYGraphComponent *component);
    virtual ~TQMXXYPlotDataPoint() = default;

    std::unique_ptr<TQMXExpression> X;
    std::unique_ptr<TQMXExpression> Y;

    virtual void WriteXml(xml::XmlElement &element) const;
    virtual void ReadXml(const xml::XmlElement &element);
    // Both trimmed texts empty; writers skip such points.
    bool IsEmptyPoint() const;
};

// "{x, y}, {x, y}, ..." of the points, ending in "..." once it passed 50
// characters.
QString PointListCaption(const std::vector<std::unique_ptr<TQMXXYPlotDataPoint>> &points);
// The points as a "data" child of "pt" elements (empty points skipped).
void WriteDataPoints(xml::XmlElement &element, const std::vector<std::unique_ptr<TQMXXYPlotDataPoint>> &points);
// Every "pt" of every "data" child, each read into a point that addPoint
// appends.
void ReadDataPoints(const xml::XmlElement &element, const std::function<TQMXXYPlotDataPoint *()> &addPoint);
