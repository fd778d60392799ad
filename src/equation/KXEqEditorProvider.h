// A control that can make an equation editor on request: an essay inserts
// a new equation editor at its caret, focuses it and hands it back. The
// symbol palette asks it when a button is pressed while the essay, not an
// equation editor, has the focus, so the symbol lands in a new equation.
#pragma once

class TKXEqEditor;

class IKXEqEditorProvider
{
public:
    virtual ~IKXEqEditorProvider() = default;
    // The new editor (focused), or none when none can be made now.
    virtual TKXEqEditor *InsertEquationEditor() = 0;
};
