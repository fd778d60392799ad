// The read-only equation editor a formula shows when its equation holds
// input boxes ("@INPUT{name}"). Each box hosts the editor of the named
// answer object, so the student types those answers inside the formula.
// The formula editor remembers the editors it was given: when its equation
// is read again (a value changed) a box asks for the same answer again and
// gets the same editor back, with the student's typing, and an editor that
// no box holds any more is given up (see ReleaseUnusedEditors).
#pragma once

#include "problem/QMXEquationControls.h"

#include <QHash>
#include <QPointer>

class TQMXFormula;

class TQMXFormulaEditor : public TQMXEqEditor
{
    Q_OBJECT
public:
    explicit TQMXFormulaEditor(TQMXFormula *formula, QWidget *parent = nullptr);

    QPointer<TQMXFormula> Formula;
    // The rich-text view the formula was placed in; the boxes' editors are
    // made for it (the editor may not be its child yet while it is prepared).
    QPointer<QWidget> View;

    // The editor given to the box of `name` before, when no box holds it now.
    TKXEqEditor *ReusableEditor(const QString &name) const;
    void RememberEditor(const QString &name, TKXEqEditor *editor);
    // Frees the editors that no box of the equation holds: their records
    // leave the object manager at once, so grading never sees them, and the
    // widgets go with deleteLater (one of them may be in an event handler).
    void ReleaseUnusedEditors();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    bool IsHeld(const QWidget *editor) const;

    QHash<QString, QPointer<TKXEqEditor>> m_embedded; // case-folded name
};
