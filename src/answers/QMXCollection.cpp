/*
 * Chooses one display object out of several and shows it inside a panel control. Choose does the
 * central work: it picks a name by number or by condition, looks it up in the object manager and
 * has Checked approve it. Property reads and PlaceControlItem both go through Choose, so they
 * follow the current values of the variables. A failed choice gives an unset value, an empty text
 * or an "!ERROR" label.
 */
#include "answers/QMXCollection.h"

#include "answers/QMXCollectionControl.h"
#include "expr/QMXExpression.h"
#include "platform/richview/RichView.h"
#include "problem/AttrParsers.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"
#include "problem/ViewTextFont.h"

namespace {

IQMXExprContext *contextOf(TQMXProblem *problem) { return problem ? problem->ExprContext() : nullptr; }

// A condition holds when its value equals true under the value rules; a
// value that does not compare with a Boolean does not hold.
bool holds(const Variant &value)
{
    // Only the comparison is guarded. The condition is evaluated by the caller before this
    // function is entered, so an error in the evaluation itself still leaves Choose as an
    // exception.
    try {
        return Variant::compare(VarOp::CmpEQ, value, Variant(true));
    } catch (const std::exception &) {
        return false;
    }
}

// Clears a flag when the choice is left, also by an exception.
struct ChoosingGuard {
    // A reference, so the guard resets the collection's own flag and must not outlive it.
    bool &flag;
    ~ChoosingGuard() { flag = false; }
};

} // namespace

TQMXCollectionItem::TQMXCollectionItem(TQMXProblem *problem) : Condition(std::make_unique<TQMXExpression>(contextOf(problem)))
{
    Condition->EmptyAsZero = true;
}

// Defined here because the header only declares TQMXExpression, and unique_ptr needs the complete
// type to delete it.
TQMXCollectionItem::~TQMXCollectionItem() = default;

TQMXCollection::TQMXCollection(TQMXObjectHolder *holder) : TQMXNamedObject(holder) { Tag = QStringLiteral("collection"); }

TQMXCollection::~TQMXCollection() = default;

TQMXCollectionItem *TQMXCollection::AddItem(const QString &objectName, const QString &condition)
{
    auto item = std::make_unique<TQMXCollectionItem>(Problem());
    item->ObjectName = objectName;
    item->Condition->SetText(condition);
    Items.push_back(std::move(item));
    // The item lives on the heap, so the pointer stays good when the vector grows; it ends with
    // Clear or the next ReadXml.
    return Items.back().get();
}

void TQMXCollection::SetProblem(TQMXProblem *problem)
{
    TQMXNamedObject::SetProblem(problem);
    // Each condition keeps the context pointer it was made with, so all of them have to be moved
    // along with the collection.
    for (auto &item : Items)
        item->Condition->Problem = contextOf(problem);
}

void TQMXCollection::Clear()
{
    TQMXNamedObject::Clear();
    Items.clear();
}

void TQMXCollection::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    DefaultObject = element.attribute("defobj");
    EnumVariable = element.attribute("enumvar");
    Conditional = AttrToBool(element.attribute("conditional"), false);
    // Reading again replaces the items instead of adding to them.
    Items.clear();
    for (const xml::XmlElement &child : element.childElements("object"))
        AddItem(child.attribute("name"), child.attribute("cond"));
}

void TQMXCollection::CheckReferences()
{
    TQMXObjectManager *manager = Problem() ? Problem()->ObjectManager() : nullptr;
    if (!manager)
        return;
    // Names are gathered without regard to case, so an object listed twice, or also used as the
    // default, is reported once.
    QStringList names;
    if (!DefaultObject.trimmed().isEmpty())
        names << DefaultObject.trimmed();
    for (const auto &item : Items)
        if (!names.contains(item->ObjectName.trimmed(), Qt::CaseInsensitive))
            names << item->ObjectName.trimmed();
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        QString error;
        TQMXNamedObject *object = manager->FindObject(name);
        // Tested before Checked, which would reject this object merely as another collection.
        if (object == this)
            Warn(QStringLiteral("Collection <%1> contains itself; the student would see \"!ERROR\".").arg(Name()));
        else if (!Checked(object, name, false, error))
            Warn(QStringLiteral("Collection <%1>: <%2>: %3").arg(Name(), name, error));
    }
}

void TQMXCollection::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    element.setAttribute("defobj", DefaultObject);
    element.setAttribute("enumvar", EnumVariable);
    if (Conditional)
        element.setAttribute("conditional", QStringLiteral("yes"));
    for (const auto &item : Items) {
        xml::XmlElement child = element.appendElement(QStringLiteral("object"));
        child.setAttribute("name", item->ObjectName);
        child.setAttribute("cond", item->Condition->Text());
    }
}

// Returns the object itself when it may be shown, else null with the reason. On success `error` is
// left as it was, which is why Choose clears it first.
TQMXNamedObject *TQMXCollection::Checked(TQMXNamedObject *object, const QString &name, bool isDefault,
                                         QString &error) const
{
    if (!object) {
        error = (isDefault ? QStringLiteral("No default object named ") : QStringLiteral("No object named ")) + name +
                QLatin1Char('.');
        return nullptr;
    }
    // Refusing collections means that a choice is settled in one step, without a chain from
    // collection to collection.
    if (qobject_cast<TQMXCollection *>(object)) {
        error = QStringLiteral("Reference can not be another collection.");
        return nullptr;
    }
    if (!object->IsDisplayObject()) {
        error = QStringLiteral("Reference can only be an output object.");
        return nullptr;
    }
    return object;
}

TQMXNamedObject *TQMXCollection::Choose(QString &error)
{
    error.clear();
    TQMXProblem *problem = Problem();
    TQMXObjectManager *manager = problem ? problem->ObjectManager() : nullptr;
    if (!manager) {
        error = QStringLiteral("No default object named ") + DefaultObject + QLatin1Char('.');
        return nullptr;
    }
    // A condition or variable that refers back to this collection would
    // choose for ever.
    if (m_choosing)
        throw QbException(QStringLiteral("Collection %1 refers to itself.").arg(Name()));
    // The flag is set and the guard made only after the check above. A nested call that raises
    // there thus leaves the flag set for the outer call, which is still running.
    m_choosing = true;
    ChoosingGuard guard{m_choosing};

    if (!Conditional) {
        int n = 0;
        try {
            // A value that cannot be obtained or converted ends the choice with an error; the
            // default object is not used then.
            n = problem->ExprContext()->GetValue(EnumVariable, false).toInt();
        } catch (const std::exception &) {
            error = QStringLiteral("Error obtaining integer value of enumeration variable.");
            return nullptr;
        }
        // The number counts from 1: with three items, 2 picks Items[1], while 0 or 4 falls through
        // to the default. A number in range whose object is missing or unsuitable gives an error,
        // not the default.
        if (n >= 1 && n <= int(Items.size())) {
            const QString &name = Items[size_t(n - 1)]->ObjectName;
            return Checked(manager->FindObject(name), name, false, error);
        }
    } else {
        // Items are tried in their stored order and the first that holds wins; the conditions
        // after it are not evaluated.
        for (const auto &item : Items)
            if (holds(item->Condition->Evaluate()))
                return Checked(manager->FindObject(item->ObjectName), item->ObjectName, false, error);
    }
    return Checked(manager->FindObject(DefaultObject), DefaultObject, true, error);
}

QWidget *TQMXCollection::CreateControl(QWidget *, const QStringList &, const QString &propPath)
{
    // The panel starts without a choice being made here; PlaceControlItem fills it.
    return new TQMXCollectionControl(this, propPath);
}

// The choice is made anew on each read, and the reason for a failed one is dropped.
TQMXValue TQMXCollection::GetPropValue(const QString &propName)
{
    QString error;
    TQMXNamedObject *object = Choose(error);
    return object ? object->GetPropValue(propName) : TQMXValue();
}

QString TQMXCollection::GetPropText(const QString &propName)
{
    QString error;
    TQMXNamedObject *object = Choose(error);
    return object ? object->GetPropText(propName) : QString();
}

int TQMXCollection::PlaceControlItem(QWidget *view, QWidget *control)
{
    // A control that is not a collection panel is left to the base class.
    auto *panel = qobject_cast<TQMXCollectionControl *>(control);
    if (!panel)
        return TQMXNamedObject::PlaceControlItem(view, control);
    QString error;
    TQMXNamedObject *object = Choose(error);
    QWidget *hosted = nullptr;
    // Compares the new choice with what the panel shows. After an error the hosted object is null,
    // so the error label is not mistaken for a reusable control.
    if (object && object == panel->HostedObject() && panel->Hosted()) {
        hosted = panel->Hosted(); // the same choice keeps its control
    } else if (object) {
        hosted = object->NewControl(view, {}, panel->Kind);
        if (!hosted) {
            // Clearing the object sends this case into the error branch below.
            object = nullptr;
            error = QStringLiteral("Reference can only be an output object.");
        } else {
            panel->SetHosted(hosted, object);
        }
    }
    int shift = 0;
    if (object) {
        // Disabling a Qt widget disables its children as well, so a hosted control takes input
        // only when the object is an XY graph.
        panel->setEnabled(object->ObjectKind() == TQMXObjectKind::XYGraph);
        // The chosen object places its own control, and its shift is handed back as the panel's.
        shift = object->PlaceControlItem(view, hosted);
        // Reset first, so that it stays false when the view is no RichView or the panel is not
        // found in it.
        panel->WidthFollowsItem = false;
        if (auto *rich = qobject_cast<rv::RichView *>(view))
            rv::forEachControl(rich->data(), [&](rv::ControlItem &item, const rv::ItemLocation &) {
                if (item.control() != panel)
                    return true;
                // True when the item that holds this panel has its width given in percent.
                // Returning false then ends the search.
                panel->WidthFollowsItem = item.percentWidth > 0;
                return false;
            });
    } else {
        auto *label = new TQMXEqLabel;
        TKXEqNumberSettings settings;
        if (TQMXProblem *p = Problem())
            settings.Style = p->Numbers;
        settings.InterpretFunctions = false;
        label->ApplyNumberSettings(settings);
        label->SetTransparent(true);
        label->SetAutoSize(true);
        label->SetTextMode(true);
        // The label takes the font of the surrounding text if the view can supply one, and
        // otherwise keeps its own.
        if (FontValue font; ViewTextFont(view, font))
            label->SetEqFont(font);
        label->SetText(QStringLiteral("!ERROR"));
        label->setToolTip(error);
        // The null object records that no choice is shown, so the next placement builds a control
        // again.
        panel->SetHosted(label, nullptr);
        panel->setEnabled(false);
        hosted = label;
    }
    // A widget added to a parent that is already visible stays hidden until shown. The panel is
    // adjusted last, once the hosted control has its content.
    hosted->show();
    panel->AdjustToHosted();
    return shift;
}
