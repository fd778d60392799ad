// How a problem variable shows itself in rich text: an equation label (the
// math image control) that takes the problem's number settings and the font
// of the view's first text style, filled with the variable's display text.
// The variable class calls these from its CreateControl and PrepareControl
// and answers the few questions of IQMXVariableDisplaySource.
#pragma once

#include <QString>

class QWidget;
class TQMXProblem;

class IQMXVariableDisplaySource
{
public:
    virtual ~IQMXVariableDisplaySource() = default;
    virtual QString VariableName() const = 0;
    // The text a reference to the variable expands to; raises on failure.
    virtual QString GetDisplayText() = 0;
    // The variable as equation text (symbolic variables); raises on failure.
    virtual QString GetEqText() = 0;
    virtual bool IsMathVariable() const = 0;
    virtual bool IsSymbolicVariable() const = 0;
};

namespace TQMXVariableDisplay {

// A disabled, transparent (opaque in edit mode) equation label, 1 x 1
// pixels until prepared.
QWidget *CreateControl(TQMXProblem *problem, QWidget *view);
// Fills the label; errors show "!ERROR" with the message as hint and never
// propagate.
void PrepareControl(TQMXProblem *problem, QWidget *control, IQMXVariableDisplaySource &source);

} // namespace TQMXVariableDisplay
