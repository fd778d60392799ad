// What the XY graph gives a point answer that plots on it: its control, the
// tick spacings its marker snaps to, and the hooks of the enlarged view.
#include "expr/QMXExpression.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"

#include <cmath>

namespace {

// A spacing that fails to evaluate (or is no number) is reported as such;
// the point answer then snaps to whole units.
bool evaluateSpacing(const std::unique_ptr<TQMXExpression> &expression, double &value)
{
    if (!expression)
        return false;
    try {
        value = expression->EvaluateDouble();
    } catch (const std::exception &) {
        return false;
    }
    return std::isfinite(value);
}

} // namespace

TKXCustomGraph *TQMXXYGraph::GetPointGraphControl() { return GetReadyControl(); }

bool TQMXXYGraph::GetTickSpacingX(double &value) { return evaluateSpacing(XAxis.TickSpacing, value); }

bool TQMXXYGraph::GetTickSpacingY(double &value) { return evaluateSpacing(YAxis.TickSpacing, value); }

void TQMXXYGraph::AttachPointAnswer(std::function<void(QObject *)> before, std::function<void(QObject *)> after)
{
    InputAttached = true;
    OnBeforeEnlarge = std::move(before);
    OnAfterEnlarge = std::move(after);
}

void TQMXXYGraph::DetachPointAnswer()
{
    InputAttached = false;
    OnBeforeEnlarge = nullptr;
    OnAfterEnlarge = nullptr;
}
