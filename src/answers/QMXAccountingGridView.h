// What the accounting table asks of the control that shows it (the
// accounting grid): which copy it is, its in-place editor, moving to a cell
// and stopping editing. The grid pushes what is typed into its cell as it is
// typed, so the table never asks it for an answer. The table finds it on a placed control with
// dynamic_cast, so grading and its tests need no particular widget.
#pragma once

#include <QString>

class IQMXAccountingGridView
{
public:
    virtual ~IQMXAccountingGridView() = default;
    // Made for the table's "output" (correct answers) or "response" (the
    // student's answers); neither for the graded main grid.
    virtual bool IsOutputCopy() const = 0;
    virtual bool IsResponseCopy() const = 0;
    // Hides the in-place editor, storing its text into its cell first.
    virtual void HideEditorKeepingText() = 0;
    // Makes the cell current and shows the editor there; a failure to show
    // the editor is ignored.
    virtual void FocusCellForEditing(int col, int row) = 0;
    // The answers were cleared: the first input cell becomes current again,
    // with its editor ready where the grid holds the focus, as at load.
    virtual void ReturnToFirstInputCell() = 0;
    // Ends editing for good: no editing, the hint "Answered", the editor hidden.
    virtual void LockEditing() = 0;
    // The cells changed; paint them again.
    virtual void RefreshCells() = 0;
};
