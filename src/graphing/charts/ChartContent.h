// What the chart objects of problem text (pie and bar charts) share when
// they make and fill their views.
#pragma once

#include <QString>

class QWidget;
class TKXCustomGraph;
class TQMXProblem;

// A new chart view set up as the problem shows it: named, the problem's
// number settings, the font of the text around it, taking no input. The
// chart part already in it (bar or pie) gives it its white background.
void SetupChartView(TKXCustomGraph *chart, const QString &name, TQMXProblem *problem, QWidget *view);
// The font name of the problem's first text style (Arial without one): the
// chart titles and legends use it.
QString ChartFontName(const TQMXProblem *problem);
