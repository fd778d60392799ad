/*
 * Turns the parameter text of a control in problem text into a widget, and later writes that text
 * back, refreshes the widget and moves keyboard focus. CreateControl resolves the object name
 * through the manager, asks the object for a control (or makes an error label), and registers a
 * record tying widget, object and view together. The later functions start from that record, found
 * by widget or by walking the manager's list, and leave the kind-specific work to the named
 * object. Since the record's references are weak, they are tested before use, and a record's
 * pointer must be looked up again after a control is replaced.
 */
#include "problem/QMXPlacedControls.h"

#include "platform/richview/RichView.h"
#include "platform/ui/Focus.h"
#include "platform/ui/UiService.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"
#include "richtext/ErrLabel.h"

#include <QImage>
#include <QLocale>
#include <QPointer>

// ---- parameters ----

TQMXControlParams TQMXControlParams::Parse(const QString &text)
{
    // Both "\r\n" and a lone "\r" count as line ends, so text from any platform splits alike.
    // Blank lines are dropped; the other lines are kept untrimmed, as Value and Has trim when they
    // compare.
    TQMXControlParams p;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : t.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        p.Lines << line;
    return p;
}

// The first line with the key wins, and case and surrounding blanks are ignored. Only the first
// '=' separates, so "name='a=b'" gives "'a=b'". An absent key and an empty value both give an
// empty string; Has tells them apart.
QString TQMXControlParams::Value(const QString &key) const
{
    for (const QString &line : Lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// A line counts only if it has an '=', so a bare "width" is absent while "width=" is present.
bool TQMXControlParams::Has(const QString &key) const
{
    for (const QString &line : Lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Splits at the last dot, then drops any prefix up to the last ':' or '\' from the object part
// only. "lib:S1.output" gives S1 and output; "S1" gives S1 and an empty path.
TQMXObjectRef TQMXObjectRef::Split(const QString &reference)
{
    TQMXObjectRef r;
    const qsizetype dot = reference.lastIndexOf(QLatin1Char('.'));
    r.ObjectName = dot >= 0 ? reference.left(dot) : reference;
    r.PropPath = dot >= 0 ? reference.mid(dot + 1) : QString();
    const qsizetype cut = std::max(r.ObjectName.lastIndexOf(QLatin1Char(':')), r.ObjectName.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        r.ObjectName = r.ObjectName.mid(cut + 1);
    return r;
}

namespace TQMXPlacedControls {

namespace {

// Absent gives 0; a value that is not an integer is reported and gives 0.
int readIntParam(const TQMXControlParams &params, const QString &key)
{
    if (!params.Has(key))
        return 0;
    bool ok = false;
    // The C locale keeps the reading independent of the user's number format. An empty value, as
    // in "width=", also fails here and is reported.
    const int v = QLocale::c().toInt(params.Value(key), &ok);
    if (!ok) {
        Ui::service().messageDlg(QStringLiteral("Error reading attribute %1: value is not an integer.").arg(key),
                                 MsgKind::Error, mbOK);
        return 0;
    }
    return v;
}

// Gives null for a null widget or one of another class, so callers must test the result.
rv::RichView *asView(QWidget *view) { return qobject_cast<rv::RichView *>(view); }

} // namespace

// Undoes the quoting of SaveControlData: 'it''s' becomes it's. Text without quotes at both ends is
// only trimmed. The size test matters for a single quote character, which both starts and ends the
// string.
QString UnquoteName(const QString &value)
{
    QString v = value.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
        v = v.mid(1, v.size() - 2);
        v.replace(QLatin1String("''"), QLatin1String("'"));
    }
    return v;
}

// An empty name is filled in from the parameters, and the caller gets it back; importing an object
// also rewrites it. The result is null when nothing is to be shown in the text, and then no record
// is added. A failure to make the control otherwise gives an error label, which is sized and
// registered like any control.
QWidget *CreateControl(TQMXObjectManager &manager, QWidget *view, QString &name, const QString &paramText)
{
    const TQMXControlParams params = TQMXControlParams::Parse(paramText);
    const QString reference = name.isEmpty() ? UnquoteName(params.Value(QStringLiteral("name"))) : name;
    if (name.isEmpty())
        name = reference;
    TQMXObjectRef ref = TQMXObjectRef::Split(reference);
    // While a rename is set on the manager, text that still holds the old name must find the
    // object under its new one.
    if (!manager.RenameOldName.isEmpty() && ref.ObjectName.compare(manager.RenameOldName, Qt::CaseInsensitive) == 0)
        ref.ObjectName = manager.RenameNewName;
    TQMXProblem *problem = manager.GetProblem();
    const bool editMode = problem && problem->Modes.EditMode;
    const bool preview = problem && problem->Modes.PreviewTestItem;

    TQMXNamedObject *object = manager.FindObject(ref.ObjectName);
    QWidget *control = nullptr;
    QString errorText;
    try {
        // An object missing here is looked for in the exercise problem and imported. The caller's
        // name then follows the object that the import returned, keeping the property path.
        if (!object && manager.ExerciseProblem && manager.ExerciseProblem->ObjectManager()) {
            if (TQMXNamedObject *source = manager.ExerciseProblem->ObjectManager()->FindObject(ref.ObjectName)) {
                object = manager.ImportObject(source);
                if (object)
                    name = object->Name() + (ref.PropPath.isEmpty() ? QString() : QLatin1Char('.') + ref.PropPath);
            }
        }
        if (!object) {
            if (!editMode && !preview) {
                // The student sees nothing in its place: tell the author.
                if (problem)
                    problem->LogMessage(QStringLiteral("[Warning] A control in the text names <%1>, which is not an "
                                                       "object of the problem; nothing is shown.")
                                            .arg(ref.ObjectName));
                return nullptr;
            }
            // Thrown inside the try so that a missing object and a failing NewControl share the
            // label code below.
            throw QbException(QStringLiteral("Object %1 does not exist in this problem").arg(ref.ObjectName));
        }
        control = object->NewControl(view, params.Lines, ref.PropPath);
        if (!control)
            return nullptr; // a kind that is not shown in text
        if (editMode)
            control->setCursor(Qt::PointingHandCursor);
    } catch (const std::exception &e) {
        errorText = QString::fromUtf8(e.what());
        if (auto *qe = dynamic_cast<const QbException *>(&e))
            errorText = qe->message();
        // Still null if NewControl itself threw; set only if a later step in the try did.
        delete control;
        auto *label = new TErrLabel(view);
        label->ObjectName = ref.ObjectName;
        // A null object means the name was not found (red label); otherwise the object exists but
        // its control could not be made (white label).
        const QString text = object ? QStringLiteral("!ERROR: ") + name : name + QStringLiteral(" not found");
        const QColor background = object ? QColor(Qt::white) : QColor(Qt::red);
        if (rv::RichView *v = asView(view); v && !v->styles().textStyles.empty()) {
            const rv::TextStyle &ts = v->styles().textStyles.front();
            QFont f(ts.fontName);
            // Converts points to pixels at 96 dpi in whole numbers: 12 gives 16, 10 gives 13. The
            // lower bound of 1 is there because Qt rejects a pixel size of 0 or less.
            f.setPixelSize(std::max(1, ts.size * 96 / 72));
            label->ShowError(text, background, rv::toQColor(ts.color), &f);
        } else {
            label->ShowError(text, background, QColor(), nullptr);
        }
        if (!preview)
            label->setCursor(Qt::PointingHandCursor);
        control = label;
    }

    const int width = readIntParam(params, QStringLiteral("width"));
    const int height = readIntParam(params, QStringLiteral("height"));
    // Zero means not given, so that dimension stays as the control set it.
    if (width != 0)
        control->resize(width, control->height());
    if (height != 0)
        control->resize(control->width(), height);

    // The control answers to its reference ("S1", "S1.output"), so scripts
    // and tools find it by the name the problem text uses.
    control->setObjectName(object && errorText.isEmpty()
                               ? object->Name() + (ref.PropPath.isEmpty() ? QString() : QLatin1Char('.') + ref.PropPath)
                               : reference);

    auto info = std::make_unique<TQMXControlInfo>();
    info->Control = control;
    // The object is kept even when its control failed. A null object in the record thus marks a
    // missing object, which is what RefreshControls tests before replacing a label.
    info->NamedObject = errorText.isEmpty() || object ? object : nullptr;
    info->Step = problem ? problem->CurrentStep : nullptr;
    info->PropPath = ref.PropPath;
    info->Width = width;
    info->Height = height;
    info->View = view;
    info->ErrorText = errorText;
    // The manager takes over the record and info is empty from here on, so later code uses placed.
    TQMXControlInfo *placed = manager.AddControlInfo(std::move(info));
    if (editMode)
        UpdateHint(placed);
    // These flags are only ever raised here, so they gather over all controls of the step. Error
    // labels do not count towards them.
    if (problem && problem->CurrentStep && object && errorText.isEmpty()) {
        if (!problem->CurrentStep->HasGradedControls && object->IsGraded(placed))
            problem->CurrentStep->HasGradedControls = true;
        if (object->CannotBeAnswered(placed))
            problem->CurrentStep->HasBrokenAnswers = true;
    }
    return control;
}

// Each parameter starts with its own line break so that the result can follow the name line
// directly: a width of 120 alone gives "\r\nwidth=120". Sizes come from the record, not from the
// widget's present size, and a zero is left out because reading an absent key gives 0 again.
QString GetControlParams(TQMXObjectManager &manager, const QWidget *control)
{
    const TQMXControlInfo *info = manager.FindControlInfo(control);
    if (!info)
        return {};
    QString s;
    if (info->Width != 0)
        s += QStringLiteral("\r\nwidth=") + QString::number(info->Width);
    if (info->Height != 0)
        s += QStringLiteral("\r\nheight=") + QString::number(info->Height);
    return s;
}

// The object's current name takes precedence over itemName, so a renamed object is saved under its
// new name. Without an object in the record, itemName stands. Quotes are doubled for UnquoteName
// to undo: it's with path output is saved as name='it''s.output'.
QString SaveControlData(TQMXObjectManager &manager, const QString &itemName, const QWidget *control)
{
    QString ref = itemName;
    if (const TQMXControlInfo *info = manager.FindControlInfo(control)) {
        if (info->NamedObject)
            ref = info->NamedObject->Name() + (info->PropPath.isEmpty() ? QString() : QLatin1Char('.') + info->PropPath);
    } else if (auto *label = qobject_cast<const TErrLabel *>(control); label && ref.isEmpty()) {
        ref = label->ObjectName;
    }
    QString quoted = ref;
    quoted.replace(QLatin1String("'"), QLatin1String("''"));
    return QStringLiteral("name='") + quoted + QLatin1Char('\'') + GetControlParams(manager, control);
}

// With a null control every control in the view is refreshed; otherwise the walk ends at the one
// asked for. Does nothing if view is not a RichView.
void RefreshControls(TQMXObjectManager &manager, QWidget *view, QWidget *control)
{
    rv::RichView *v = asView(view);
    if (!v)
        return;
    TQMXProblem *problem = manager.GetProblem();
    const bool editMode = problem && problem->Modes.EditMode;
    bool found = false;
    rv::forEachControl(v->data(), [&](rv::ControlItem &item, const rv::ItemLocation &) {
        QWidget *c = item.control();
        if (!c || (control && c != control))
            return true;
        found = true;
        TQMXControlInfo *info = manager.FindControlInfo(c);
        // An error label for a missing object is replaced once an object of that name exists.
        if (auto *label = qobject_cast<TErrLabel *>(c); label && info && !info->NamedObject &&
                                                       manager.FindObject(label->ObjectName)) {
            // A copy is needed because CreateControl may rewrite the name it is given.
            QString objectName = label->ObjectName;
            QWidget *fresh = CreateControl(manager, view, objectName, QString());
            if (fresh) {
                // The parent has to be read before setControl, which frees the label.
                fresh->setParent(label->parentWidget());
                item.setControl(fresh); // frees the label, whose record leaves with it
                c = fresh;
                info = manager.FindControlInfo(c);
            }
        }
        if (info && info->NamedObject) {
            // An exception from one object ends here, so the walk still reaches the remaining
            // controls.
            try {
                info->NamedObject->PlaceControlItem(view, c);
                if (editMode)
                    UpdateHint(info);
            } catch (...) {
            }
        }
        return control == nullptr;
    });
    // A control that is not an item of this view's data is prepared directly, and the shift it
    // reports is not used.
    if (control && !found) {
        if (TQMXControlInfo *info = manager.FindControlInfo(control); info && info->NamedObject) {
            int shift = 0;
            info->NamedObject->PrepareControl(view, control, shift);
            if (editMode)
                UpdateHint(info);
        }
    }
    // Laid out once, after the walk, so that all changed control sizes are taken in together.
    v->format();
}

// The tests are made on the widget that GetFocusControl names, which need not be the placed
// control itself. Ungraded controls are refused even if Qt could focus them. The const_cast is
// needed because the object's methods take a non-const record.
bool CanFocus(const TQMXControlInfo *info)
{
    if (!info || !info->NamedObject)
        return false;
    auto *mutableInfo = const_cast<TQMXControlInfo *>(info);
    QWidget *focus = info->NamedObject->GetFocusControl(mutableInfo);
    if (!focus || !focus->isEnabled() || !focus->isVisible())
        return false;
    if (!info->NamedObject->IsGraded(mutableInfo) || focus->focusPolicy() == Qt::NoFocus)
        return false;
    return true;
}

// Focus in a descendant counts too, which covers controls built from several widgets. A control
// that CanFocus refuses, such as a disabled one, never counts as focused.
bool HasFocus(const TQMXControlInfo *info)
{
    if (!CanFocus(info))
        return false;
    QWidget *focus = info->NamedObject->GetFocusControl(const_cast<TQMXControlInfo *>(info));
    QWidget *active = Ui::focusWidget();
    return focus && (focus->hasFocus() || (active && focus->isAncestorOf(active)));
}

void SetFocus(const TQMXControlInfo *info)
{
    if (CanFocus(info))
        info->NamedObject->GetFocusControl(const_cast<TQMXControlInfo *>(info))->setFocus(Qt::OtherFocusReason);
}

// An object tagged Answer, named S1 and placed with path output gives "Answer: S1.output",
// followed by " - " and the error text if there is one. Without an object the error text is the
// whole hint.
void UpdateHint(TQMXControlInfo *info)
{
    if (!info || !info->Control)
        return;
    QString hint;
    if (!info->NamedObject) {
        hint = info->ErrorText;
    } else {
        const TQMXNamedObject *o = info->NamedObject;
        hint = o->Tag.isEmpty() ? o->Name() : o->Tag + QStringLiteral(": ") + o->Name();
        if (!info->PropPath.isEmpty())
            hint += QLatin1Char('.') + info->PropPath;
        if (!info->ErrorText.isEmpty())
            hint += QStringLiteral(" - ") + info->ErrorText;
    }
    info->Control->setToolTip(QString());
    info->Control->setToolTip(hint);
}

// Answers with the object's focus widget, not the placed control, or null if no placed control has
// focus.
QWidget *GetFocusedControl(TQMXObjectManager &manager)
{
    for (int i = 0; i < manager.GetControlCount(); ++i) {
        TQMXControlInfo *info = manager.GetControlInfo(i);
        if (HasFocus(info))
            return info->NamedObject->GetFocusControl(info);
    }
    return nullptr;
}

bool GetFocusedControlBaseline(TQMXObjectManager &manager, QWidget *&control, int &offset)
{
    // Cleared first so that finding no focused control leaves null and 0. If GetBaseline returns
    // false, control is already set, so callers must go by the return value.
    control = nullptr;
    offset = 0;
    for (int i = 0; i < manager.GetControlCount(); ++i) {
        TQMXControlInfo *info = manager.GetControlInfo(i);
        if (HasFocus(info)) {
            control = info->NamedObject->GetFocusControl(info);
            return info->NamedObject->GetBaseline(control, offset);
        }
    }
    return false;
}

// Searches after info and then wraps round: with four records and info at position 2, the order is
// 3, 0, 1. Position 2 itself is not tried, so a sole graded control has no next one.
TQMXControlInfo *FindNextGradedControl(TQMXObjectManager &manager, const TQMXControlInfo *info)
{
    const int n = manager.GetControlCount();
    int p = 0;
    for (int i = 0; i < n; ++i)
        if (manager.GetControlInfo(i) == info)
            p = i;
    for (int i = p + 1; i < n; ++i)
        if (TQMXObjectManager::IsGradedControl(manager.GetControlInfo(i)))
            return manager.GetControlInfo(i);
    for (int i = 0; i < p; ++i)
        if (TQMXObjectManager::IsGradedControl(manager.GetControlInfo(i)))
            return manager.GetControlInfo(i);
    return nullptr;
}

void FocusNextControl(TQMXObjectManager &manager, QWidget *control)
{
    TQMXControlInfo *next = FindNextGradedControl(manager, manager.FindControlInfo(control));
    // With the tab reason, Qt widgets such as QLineEdit select their contents on entry, as if the
    // user had pressed Tab.
    if (next && next->Control)
        next->Control->setFocus(Qt::TabFocusReason);
}

TQMXControlInfo *FindFirstFocusable(TQMXObjectManager &manager)
{
    int left = 32000, top = 32000, bottom = 32000;
    TQMXControlInfo *chosen = nullptr;
    for (int i = 0; i < manager.GetControlCount(); ++i) {
        TQMXControlInfo *info = manager.GetControlInfo(i);
        if (!CanFocus(info))
            continue;
        QWidget *c = info->NamedObject->GetFocusControl(info);
        // Global coordinates make controls with different parents comparable.
        const QPoint at = c->mapToGlobal(QPoint(0, 0));
        const int x = at.x(), y = at.y(), h = c->height();
        // A control that both starts and ends lower than the chosen one is passed over; any other
        // replaces it only if it lies farther left. With the chosen one spanning 100 to 120, a
        // control spanning 105 to 135 is skipped, but one spanning 105 to 115 is still compared by
        // its left edge.
        if (y > top && y + h > bottom)
            continue;
        if (x < left) {
            left = x;
            top = y;
            bottom = y + h;
            chosen = info;
        }
    }
    return chosen;
}

QWidget *FocusFirstControl(TQMXObjectManager &manager)
{
    TQMXControlInfo *info = FindFirstFocusable(manager);
    if (!info)
        return nullptr;
    SetFocus(info);
    return info->NamedObject->GetFocusControl(info);
}

} // namespace TQMXPlacedControls

// ---- refreshing after a display ----

namespace {

// The controls and views of the records that pass `wanted`, held weakly:
// re-preparing one control may free another (an error label replaced).
template <class Pred>
QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> placedControls(TQMXObjectManager &manager, Pred wanted)
{
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> list;
    // NamedObject is tested before wanted is called, so the predicates may use it unchecked. View
    // is not tested here and may be null in the list.
    for (const auto &info : manager.Controls())
        if (info->NamedObject && info->Control && wanted(info.get()))
            list.append({QPointer<QWidget>(info->Control.data()), QPointer<QWidget>(info->View.data())});
    return list;
}

} // namespace

namespace TQMXPlacedControls {

void RefreshGraphControls(TQMXObjectManager &manager)
{
    const auto controls = placedControls(manager, [](const TQMXControlInfo *info) {
        if (!info->View)
            return false;
        const TQMXAnswerRole role = AnswerTraits(info->NamedObject.data()).Role;
        return role == TQMXAnswerRole::Drawing || role == TQMXAnswerRole::PointCursor ||
               role == TQMXAnswerRole::LineCursor;
    });
    // Both pointers are tested again on each pass, since refreshing an earlier control may have
    // freed them.
    for (const auto &[control, view] : controls)
        if (control && view)
            RefreshControls(manager, view, control);
}

void RefreshPopupStepPanels(TQMXObjectManager &manager)
{
    const auto controls = placedControls(manager, [](const TQMXControlInfo *info) {
        return info->NamedObject->ObjectKind() == TQMXObjectKind::PopupStep;
    });
    for (const auto &[control, view] : controls) {
        if (!control)
            continue;
        // The record is looked up afresh because the list holds only widgets, and an earlier pass
        // may have removed it. The panel is prepared directly, without laying out the view again.
        if (TQMXControlInfo *info = manager.FindControlInfo(control); info && info->NamedObject) {
            int shift = 0;
            info->NamedObject->PrepareControl(view, control, shift);
        }
    }
}

// A control without a record, or whose object is gone, gives a null image.
QImage RenderControl(TQMXObjectManager &manager, QObject *sender, QWidget *control)
{
    TQMXControlInfo *info = manager.FindControlInfo(control);
    if (!info || !info->NamedObject)
        return {};
    return info->NamedObject->RenderToBitmap(sender, info);
}

// The hook receives the object's name rather than a pointer. Without a problem or an object
// nothing happens.
void EditObject(TQMXObjectManager &manager, TQMXNamedObject *object, QWidget *control)
{
    if (TQMXProblem *problem = manager.GetProblem(); problem && object)
        problem->Hooks.DoEditObject(object->Name(), control);
}

} // namespace TQMXPlacedControls
