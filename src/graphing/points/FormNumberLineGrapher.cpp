/*
 * Sets up the enlarged number line window with a marker in number-line mode, and keeps its
 * position label in step with that marker. A marker move is converted to a value on the axis,
 * formatted by FormatValue and put in parentheses in the label.
 */
#include "graphing/points/FormNumberLineGrapher.h"

#include "equation/KXEqLabel.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXNumberLine.h"
#include "graphing/points/QMXNumberLineCursor.h"
#include "utils/KXStrUtils.h"

TFrmNumberLineGrapher::TFrmNumberLineGrapher(QWidget *parent)
    : TFrmXYGrapher(parent, graph::NewNumberLineView(), TLook::NumberLine)
{
    SetHasMarker(true);
    if (TQMXXYPointCursor *marker = Marker()) {
        marker->NumberLineMode = true;
        marker->UpdateAppearance();
    }
    SetShowPosition(true);
    PositionLabel()->SetText(QStringLiteral("(0) "));
    resize(366, 248);
}

TKXCustomGraph *TFrmNumberLineGrapher::View() const { return qobject_cast<TKXCustomGraph *>(Graph()); }

QString TFrmNumberLineGrapher::FormatValue(double value) const
{
    // Infinity is caught before the number mask is applied, and its sign selects the entity.
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-&inf;") : QStringLiteral("&inf;");
    return FormatNumberByMask(Format.isEmpty() ? QStringLiteral("#") : Format, currDollar, value);
}

void TFrmNumberLineGrapher::GraphKeyDown(int &key)
{
    TQMXXYPointCursor *marker = Marker();
    if (key == Qt::Key_Delete && marker && marker->GetStyle() == pcPlotted && marker->GetFocused()) {
        // Zero marks the key as used, and the base class does not see it. In other cases the key
        // goes on to the base class.
        key = 0;
        marker->SetStyle(pcTracking);
        UpdatePrompt();
        return;
    }
    TFrmXYGrapher::GraphKeyDown(key);
}

void TFrmNumberLineGrapher::MarkerMoved(double x, double)
{
    // Without a view there is no axis to convert with, and x is shown as it is.
    const double value = View() ? TQMXNumberLineCursor::ValueOnAxis(*View()->Model()->AxisX(), x) : x;
    try {
        PositionLabel()->SetText(QLatin1Char('(') + FormatValue(value) + QStringLiteral(") "));
        fitStatus();
    } catch (const std::exception &) {
        // A position the label cannot read leaves the last one shown.
    }
}
