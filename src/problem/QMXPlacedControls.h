// The controls that problem text places for named objects. A rich-text
// "control" element carries a "data" text of "key=value" lines; its "name"
// line names an object, optionally followed by "." and a property path
// ("S1.output"). TQMXPlacedControls turns that text into the object's
// control, records it in the object manager's list (which grading works on),
// stands a label in for a missing or failing object, re-binds controls after
// text is reloaded, writes the parameters back and answers the focus
// questions of the problem.
//
// Answer objects plug in by overriding TQMXNamedObject::CreateControl (and
// IsGraded, GetFocusControl, GetBaseline); nothing else needs registering:
// every control made here is recorded, watched for its free notice and
// counted for its step.
#pragma once

#include "problem/QMXObjectTypes.h"

#include <QStringList>

class QImage;
class QObject;
class QWidget;
class TQMXNamedObject;
class TQMXObjectManager;
class TQMXProblem;

// A control element's parameters: "key=value" lines, keys without regard to
// case.
struct TQMXControlParams {
    QStringList Lines;
    static TQMXControlParams Parse(const QString &text);
    // The value of the first line with the key; empty when there is none.
    QString Value(const QString &key) const;
    bool Has(const QString &key) const;
};

// An object reference split at its last ".": the object name (anything up
// to the last ":" or "\" dropped) and the property path.
struct TQMXObjectRef {
    QString ObjectName;
    QString PropPath;
    static TQMXObjectRef Split(const QString &reference);
};

namespace TQMXPlacedControls {

// The "name" parameter with its enclosing single quotes removed (a doubled
// quote inside becomes one).
QString UnquoteName(const QString &value);

// Makes the control of the object named by `name` (or, when empty, by the
// "name" parameter), records it and answers it. A missing object answers
// null unless the problem is in edit mode or previews a test item, where a
// red "<name> not found" label (TErrLabel) stands in; an object whose
// control fails gets a white "!ERROR: <name>" label. `name` becomes the reference used.
QWidget *CreateControl(TQMXObjectManager &manager, QWidget *view, QString &name, const QString &paramText);

// A line break, "width=" and the width when set, a line break, "height="
// and the height when set; empty for an unknown control.
QString GetControlParams(TQMXObjectManager &manager, const QWidget *control);
// What the problem's control saver writes into a control element's "data":
// the quoted reference followed by GetControlParams.
QString SaveControlData(TQMXObjectManager &manager, const QString &itemName, const QWidget *control);

// Re-binds the controls of a rich-text view (a rv::RichView): error labels
// of objects that exist now become their real controls, every object
// control is prepared again. With `control` only that control's item.
void RefreshControls(TQMXObjectManager &manager, QWidget *view, QWidget *control = nullptr);

// Re-prepares the controls of the objects that draw on a graph or place a
// point on one (drawing graphers, XY and number-line point answers): an
// unrolled problem shows every step at once, and such a control may have
// been prepared before the graph it works on was placed.
void RefreshGraphControls(TQMXObjectManager &manager);
// Gives every placed popup-step panel its state for the current display.
void RefreshPopupStepPanels(TQMXObjectManager &manager);
// The picture of a placed control drawn by its object (for printing); null
// for an unknown control.
QImage RenderControl(TQMXObjectManager &manager, QObject *sender, QWidget *control);
// Asks the host to edit an object: raises the OnEditObject of the problem's hooks.
void EditObject(TQMXObjectManager &manager, TQMXNamedObject *object, QWidget *control);

// Control-info operations.
bool CanFocus(const TQMXControlInfo *info);
bool HasFocus(const TQMXControlInfo *info);
void SetFocus(const TQMXControlInfo *info);
void UpdateHint(TQMXControlInfo *info);

// Focus questions of the problem.
QWidget *GetFocusedControl(TQMXObjectManager &manager);
bool GetFocusedControlBaseline(TQMXObjectManager &manager, QWidget *&control, int &offset);
TQMXControlInfo *FindNextGradedControl(TQMXObjectManager &manager, const TQMXControlInfo *info);
void FocusNextControl(TQMXObjectManager &manager, QWidget *control);
// The graded control that can take the focus and stands top-most, then
// left-most, on the screen; null when there is none.
TQMXControlInfo *FindFirstFocusable(TQMXObjectManager &manager);
// Gives that control the focus; answers it.
QWidget *FocusFirstControl(TQMXObjectManager &manager);

} // namespace TQMXPlacedControls
