// The "NumberLine" object of problem text: a number line described by its
// axis (minimum, maximum and tick spacing as expressions, and which ticks
// are labelled), the intervals drawn on it and labels. It only displays;
// it is never graded. Each view it makes (one for the screen, one while the
// problem prints) is filled from the description, every number evaluated
// afresh from the problem's variables. A number-line answer ("nlcursor")
// names it and puts its point on the view it makes.
#pragma once

#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYPlot.h"

#include <QPointer>
#include <memory>
#include <vector>

class TKXCustomGraph;
class TKXCustomGraph;
class TQMXExpression;
class TQMXXYLabel;

// One interval: its ends as expressions (an empty end has no mark), whether
// each end is included and labelled, and circles or interval notation.
class TQMXNumberLinePlot : public TQMXXYPlot
{
public:
    explicit TQMXNumberLinePlot(TQMXXYGraphBase *graph);
    ~TQMXNumberLinePlot() override;

    std::unique_ptr<TQMXExpression> Minimum; // "min"
    std::unique_ptr<TQMXExpression> Maximum; // "max"
    bool MinInclude = false;                 // "mininclude"
    bool MaxInclude = false;                 // "maxinclude"
    bool MinShowLabel = false;               // "minshowlabel"
    bool MaxShowLabel = false;               // "maxshowlabel"
    bool IntervalNotation = false;           // "intervalnotation"

    QString TypeWord() const override { return {}; }
    // "[" or "(", the minimum's text, ",", the maximum's text, "]" or ")".
    QString GetCaption() const override;
    void WriteXml(xml::XmlElement &element) const override;
    void ReadXml(const xml::XmlElement &element) override;
    // The interval's view part on a number line; an end that fails to
    // evaluate is logged and taken as 0.
    void CreateNumberLinePart(TKXCustomGraph *view) const;
};

class TQMXNumberLine : public TQMXXYGraphBase
{
    Q_OBJECT
public:
    explicit TQMXNumberLine(TQMXObjectHolder *holder = nullptr);
    ~TQMXNumberLine() override;

    std::unique_ptr<TQMXExpression> Minimum;     // "min" of "axis", "-10"
    std::unique_ptr<TQMXExpression> Maximum;     // "max" of "axis", "10"
    std::unique_ptr<TQMXExpression> TickSpacing; // "tickspacing" of "axis", "1"
    // The axis' label spacing: -2 labels the ends and 0 (no "axis" element),
    // -1 only the ends (an "axis" element without "labelspacing").
    int LabelSpacing = -2;

    int GetPlotCount() const { return int(m_plots.size()); }
    TQMXNumberLinePlot *GetPlot(int i) const { return m_plots.at(size_t(i)).get(); }
    int GetLabelCount() const override { return int(m_labels.size()); }
    TQMXXYLabel *GetLabel(int i) const override { return m_labels.at(size_t(i)).get(); }
    TQMXNumberLinePlot *AddPlot();
    TQMXXYLabel *AddLabel();

    // The print view while the problem prints, else the screen view; either
    // may be null.
    TKXCustomGraph *GetGraphControl() const;
    // Fills a view (a number line's model) from the description: parts not
    // tagged -1 are cleared, the axis set, the shown plots and labels made;
    // 44 pixels high with interval notation, else 40.
    void SetupGraph(TKXCustomGraph *view);
    // The view height the description asks for.
    int ViewHeight() const;

    // ---- the named-object protocol ----
    void SetProblem(TQMXProblem *problem) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void Clear() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    // The view spans the text column and is filled; no vertical shift.
    int PlaceControlItem(QWidget *view, QWidget *control) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    bool IsGraded(TQMXControlInfo *) override { return false; }
    bool IsDisplayObject() const override { return true; }

private:
    void readAxis(const xml::XmlElement &element);

    std::vector<std::unique_ptr<TQMXNumberLinePlot>> m_plots;
    std::vector<std::unique_ptr<TQMXXYLabel>> m_labels;
    QPointer<TKXCustomGraph> m_screenView;
    QPointer<TKXCustomGraph> m_printView;
    // The reversed range last named in the problem log, so each view set
    // up does not repeat it.
    QString m_rangeWarning;
};
