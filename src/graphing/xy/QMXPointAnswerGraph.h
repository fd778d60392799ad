// What a point answer asks of the graph content it plots on: the control
// the content shows now, the snap steps of its axes, and the hooks of its
// enlarged view. The XY graph content object implements it; a point answer
// whose graph name finds no object implementing it places nothing.
#pragma once

#include <functional>

class QObject;
class TKXCustomGraph;

class IQMXPointAnswerGraph
{
public:
    virtual ~IQMXPointAnswerGraph() = default;
    // The print copy while a printout is built, else the control in the
    // text; null when there is none or the graph is not drawn on it yet
    // (the answer is set up again once its step's controls are all placed).
    virtual TKXCustomGraph *GetPointGraphControl() = 0;
    // The evaluated tick spacings of the X and Y axes; false when one does
    // not evaluate (the caller uses 1 then).
    virtual bool GetTickSpacingX(double &value) = 0;
    virtual bool GetTickSpacingY(double &value) = 0;
    // A point answer attaches itself while its marker is on the graph: the
    // enlarged view then calls `before` with the dialog before it opens and
    // `after` once the dialog closed with OK. Detaching clears both.
    virtual void AttachPointAnswer(std::function<void(QObject *dialog)> before,
                                   std::function<void(QObject *dialog)> after) = 0;
    virtual void DetachPointAnswer() = 0;
};
