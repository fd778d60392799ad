/*
 * Applies a problem's number settings and text font to chart views, with fallbacks when these are
 * absent.
 */
#include "graphing/charts/ChartContent.h"

#include "graph/KXCustomGraph.h"
#include "platform/richview/RVStyle.h"
#include "problem/QMXProblem.h"
#include "problem/ViewTextFont.h"

void SetupChartView(TKXCustomGraph *chart, const QString &name, TQMXProblem *problem, QWidget *view)
{
    chart->setObjectName(name);
    // Without a problem the model keeps its own number settings.
    if (problem) {
        chart->Model()->Numbers = problem->Numbers;
        chart->Model()->CurrencyType = int(problem->Currency);
    }
    FontValue font;
    // When no font is found, the chart keeps the one it has.
    if (ViewTextFont(view, font))
        chart->setFont(font.toQFont());
    chart->setEnabled(false);
}

QString ChartFontName(const TQMXProblem *problem)
{
    if (problem && problem->Styles() && !problem->Styles()->textStyles.empty())
        return problem->Styles()->textStyles.front().fontName;
    return QStringLiteral("Arial");
}
