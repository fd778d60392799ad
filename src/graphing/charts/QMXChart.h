// The base of the display-only charts (bar and pie): a chart is never
// graded, and each view it makes is filled from the description when the
// page prepares the view, every value evaluated afresh.
#pragma once

#include "graphing/xy/QMXXYGraphBase.h"

class TKXCustomGraph;

// What each chart implements for its own settings and parts: filling a
// view and adding its part to one (below), and the named-object
// operations. Declared once here; each chart class says
// QMX_CHART_OVERRIDES in its public part.
#define QMX_CHART_OVERRIDES                                                                                          \
    void SetupChart(TKXCustomGraph *control) override;                                                               \
    void AddChartPart(TKXCustomGraph *control) override;                                                             \
    void SetProblem(TQMXProblem *problem) override;                                                                  \
    void ReadXml(const xml::XmlElement &element) override;                                                           \
    void CheckReferences() override;                                                                                 \
    void WriteXml(xml::XmlElement &element) override;                                                                \
    void Clear() override;

class TQMXChart : public TQMXXYGraphBase
{
    Q_OBJECT
public:
    using TQMXXYGraphBase::TQMXXYGraphBase;

    // Fills a view from the description and lets it take its size.
    virtual void SetupChart(TKXCustomGraph *control) = 0;

    // A graph control with the chart's part, set up for the view;
    // PrepareControl fills it.
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    bool IsGraded(TQMXControlInfo *) override { return false; }
    bool IsDisplayObject() const override { return true; }

protected:
    // Adds the chart's own part to a new graph control.
    virtual void AddChartPart(TKXCustomGraph *control) = 0;
};
