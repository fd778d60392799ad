/*
 * Turns Enter into the next step for a marker, plotting first and submitting on a later press, and
 * words the status line from the same state. Both functions keep no state of their own and read
 * the marker's style.
 */
#include "graphing/points/QMXPointAnswerInput.h"

#include "graphing/xy/QMXXYPointCursor.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXProblem.h"

void PointAnswerKeyDown(TQMXXYPointCursor *marker, TQMXInputObject &answer, int &key)
{
    if (key == Qt::Key_Delete) {
        key = 0;
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Consumed before the marker check, so Enter goes no further even without a marker.
    key = 0;
    if (!marker)
        return;
    if (marker->GetStyle() == pcTracking) {
        marker->SetStyle(pcPlotted);
        marker->SetFocused(false);
        answer.SetEmpty(false);
    } else if (TQMXProblem *problem = answer.Problem()) {
        // The Checking test keeps Enter from submitting again during a check.
        if (!problem->Checking && problem->Hooks.OnSubmit)
            problem->Hooks.OnSubmit(problem);
    }
}

QString PointAnswerPrompt(const TQMXXYPointCursor *marker, bool testItem, const QString &moveText)
{
    if (!marker)
        return {};
    if (marker->GetStyle() == pcTracking)
        return QStringLiteral("Use the arrow keys to move the graph cursor, then press enter to plot a point.");
    if (!marker->GetFocused())
        return QStringLiteral("Click Check Answer, or click on the point to select it for moving or deleting.");
    return testItem ? moveText + QLatin1Char('.') : moveText + QStringLiteral(", then click Check Answer.");
}
