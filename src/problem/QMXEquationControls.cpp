/*
 * Answers the host's baseline query from the equation's own measurement and turns anything thrown
 * into false, so no exception reaches the host.
 */
#include "problem/QMXEquationControls.h"

bool TQMXEqEditor::baselineDescent(int &descent) const
{
    try {
        descent = const_cast<TQMXEqEditor *>(this)->Descent();
        return true;
    } catch (...) {
        return false;
    }
}

bool TQMXEqLabel::baselineDescent(int &descent) const
{
    try {
        descent = const_cast<TQMXEqLabel *>(this)->Descent();
        return true;
    } catch (...) {
        return false;
    }
}
