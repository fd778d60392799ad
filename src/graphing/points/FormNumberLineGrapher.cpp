#include "graphing/points/FormNumberLineGrapher.h"

#include "equation/KXEqLabel.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXNumberLine.h"
#include "graphing/points/QMXNumberLineCursor.h"
#include "utils/KXStrUtils.h"

namespace {
const QColor kFormColor(120, 147, 195);
} // namespace

TFrmNumberLineGrapher::TFrmNumberLineGrapher(QWidget *parent) : TFrmXYGrapher(parent, graph::NewNumberLineView())
{
    setObjectName(QStringLiteral("NumberLineGrapher"));
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormColor);
    setPalette(pal);
    Graph()->setMinimumSize(316, 136);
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
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-&inf;") : QStringLiteral("&inf;");
    return FormatNumberByMask(Format.isEmpty() ? QStringLiteral("#") : Format, currDollar, value);
}

void TFrmNumberLineGrapher::GraphKeyDown(int &key)
{
    TQMXXYPointCursor *marker = Marker();
    if (key == Qt::Key_Delete && marker && marker->GetStyle() == pcPlotted && marker->GetFocused()) {
        key = 0;
        marker->SetStyle(pcTracking);
        UpdatePrompt();
        return;
    }
    TFrmXYGrapher::GraphKeyDown(key);
}

void TFrmNumberLineGrapher::MarkerMoved(double x, double)
{
    const double value = View() ? TQMXNumberLineCursor::ValueOnAxis(*View()->AxisX(), x) : x;
    try {
        PositionLabel()->SetText(QLatin1Char('(') + FormatValue(value) + QStringLiteral(") "));
    } catch (const std::exception &) {
        // A position the label cannot read leaves the last one shown.
    }
}
