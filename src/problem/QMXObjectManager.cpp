/*
 * Reads a problem's named objects from XML and writes them back, computes their values in repeated
 * passes, and keeps the records of their placed controls. The holder owns the objects; the manager
 * walks its list and calls the same operation on each. Reading creates and fills all objects
 * before it checks references and formats, and value checks wait for the first computation after a
 * read. While reading and computing, one object's failure becomes a warning or a log line and the
 * others carry on. Groups live only until the next reset of values.
 */
#include "problem/QMXObjectManager.h"
#include "problem/QMXKindFormat.h"

#include "platform/fp/Fp.h"
#include "problem/QMXProblem.h"

#include <QSet>

namespace {

QString exceptionText(const std::exception &e)
{
    // A QbException carries its message as a QString, which is taken as it is; the bytes of any
    // other exception's what() are read as UTF-8.
    if (const auto *qb = dynamic_cast<const QbException *>(&e))
        return qb->message();
    return QString::fromUtf8(e.what());
}

// The tags objects are read from, in the factory's order.
QStringList objectTags()
{
    QStringList tags;
    for (int k = 0; k < ObjectKindCount; ++k)
        tags << QString::fromLatin1(ObjectKindInfo(TQMXObjectKind(k)).ReadTag);
    return tags;
}

// An element among the objects that is no kind of object (a misspelt tag):
// without a word here, the author would only hear of it when a control
// names the object that was never made.
QString unknownTagWarning(const xml::XmlElement &element)
{
    const QStringList tags = objectTags();
    const QString tag = element.tagName();
    const QString nearest = NearestName(tag, tags);
    const int line = element.lineNumber();
    return QStringLiteral("%1<%2>%3 is not a kind of object and is ignored%4; the object tags are %5.")
        .arg(line > 0 ? QStringLiteral("Line %1: ").arg(line) : QString(), tag,
             element.hasAttribute("name") ? QStringLiteral(" name=\"%1\"").arg(element.attribute("name")) : QString(),
             nearest.isEmpty() ? QString() : QStringLiteral(" (did you mean <%1>?)").arg(nearest),
             tags.join(QStringLiteral(", ")));
}

} // namespace

TQMXObjectManager::TQMXObjectManager(TQMXElement *owner) : TQMXElement(owner)
{
    // Comes first so that the kinds of this folder have their creators before anything can be made
    // in the new holder.
    InitProblemObjectKinds();
    m_holder = std::make_unique<TQMXObjectHolder>(GetProblem(), this);
}

// While the holder frees its objects it no longer reports destroyed controls, so RemoveControl is
// not called for each of them.
TQMXObjectManager::~TQMXObjectManager()
{
    // The objects go first (and with them the controls they still own), then
    // the records.
    m_holder.reset();
}

// ---- element operations ----

void TQMXObjectManager::Clear()
{
    // The objects themselves stay in the holder under their names; only the records and groups are
    // dropped, and each object is told to reset.
    m_controls.Clear();
    m_suspended.Clear();
    m_groups.clear();
    for (TQMXNamedObject *object : m_holder->Objects())
        object->Reset();
}

void TQMXObjectManager::ReadXml(const xml::XmlElement &element)
{
    TQMXProblem *problem = GetProblem();
    // Newly read objects have not had their values checked, so the next ComputeValues calls
    // CheckValues again.
    m_valuesChecked = false;
    // Each object read with its element, checked against its kind's format
    // once every object is known.
    QList<QPair<TQMXNamedObject *, xml::XmlElement>> read;
    // Only elements are counted, not text or comments, so that the holder and the list below grow
    // once instead of step by step.
    int elements = 0;
    for (xml::XmlElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++elements;
    m_holder->Reserve(elements);
    read.reserve(elements);
    const quint64 removals = m_holder->Removals();
    for (xml::XmlNode node = element.firstChild(); node; node = node.nextSibling()) {
        const xml::XmlElement child = node.toElement();
        if (child.isNull())
            continue;
        // The raw bytes of the tag save a conversion to QString; when they are empty the decoded
        // tag name is used instead.
        const QByteArrayView tag = child.plainTag();
        const std::optional<TQMXObjectKind> kind = tag.isEmpty() ? ObjectKindOfTag(child.tagName()) : ObjectKindOfUtf8Tag(tag);
        if (!kind) {
            AddWarning(unknownTagWarning(child));
            continue;
        }
        // Declared outside the try so that the handler can free it. It is still null when the
        // creation itself raised, and deleting null does nothing.
        TQMXNamedObject *object = nullptr;
        try {
            object = CreateObjectOfKind(*kind, m_holder.get());
            if (*kind == TQMXObjectKind::Figure)
                object->AssignProblem(problem);
            else
                object->SetProblem(problem);
            // Names are shared with the references to them that
            // expressions read later.
            object->SetName(child.sharedAttribute("name"));
            object->ReadXml(child);
            // Reached only when the object was read without an exception, so a half-read one never
            // gets to the format check.
            read.append({object, child});
        } catch (const std::exception &e) {
            AddWarning(exceptionText(e));
            // Its destructor takes the object off the holder, which also raises the removal count
            // tested below. A name that is already taken, case ignored, ends here too: the later
            // object goes and the earlier one keeps the name.
            delete object;
        }
    }
    // A separate walk after the reading, because an object may refer to one that stands later in
    // the document.
    for (TQMXNamedObject *object : m_holder->Objects()) {
        try {
            object->CheckReferences();
        } catch (const std::exception &e) {
            AddWarning(exceptionText(e));
        }
    }
    // When any object left the holder meanwhile (one that failed to read,
    // or one freed by another), only those still held are checked against
    // their format: the list never reaches a freed object.
    if (m_holder->Removals() != removals) {
        const QList<TQMXNamedObject *> &held = m_holder->Objects();
        const QSet<const TQMXNamedObject *> alive(held.cbegin(), held.cend());
        // The pointers are only hashed and compared here, since one of them may belong to a freed
        // object.
        read.removeIf([&alive](const auto &entry) { return !alive.contains(entry.first); });
    }
    for (const auto &[object, child] : read) {
        try {
            CheckKindFormat(*object, child);
        } catch (const std::exception &e) {
            AddWarning(exceptionText(e));
        }
    }
}

QString TQMXObjectManager::WrittenTag(const TQMXNamedObject *object)
{
    // A figure is written under this fixed tag whatever its Tag field holds; other objects, and
    // those without a kind, use the field.
    if (object->ObjectKind() == TQMXObjectKind::Figure)
        return QStringLiteral("figure");
    return object->Tag;
}

void TQMXObjectManager::WriteXml(xml::XmlElement &element)
{
    for (TQMXNamedObject *object : m_holder->Objects()) {
        // A removed object stays in the list with its mark; it is dropped only from what is
        // written.
        if (object->Removed)
            continue;
        xml::XmlElement child = element.appendElement(WrittenTag(object));
        child.setAttribute("name", object->Name());
        object->WriteXml(child);
    }
}

void TQMXObjectManager::StepNameChanged(const QString &oldName, const QString &newName)
{
    // The walk runs over a copy, so the holder's list may change during the calls. The copy holds
    // plain pointers and keeps nothing alive: an object must not free another that is still to be
    // visited.
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects)
        object->StepNameChanged(oldName, newName);
}

void TQMXObjectManager::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    // Both names stay readable on the manager for as long as the objects are being told of the
    // change.
    RenameOldName = oldName;
    RenameNewName = newName;
    // Clears the two names on every way out, including an exception from one of the objects.
    struct Restore {
        TQMXObjectManager *m;
        ~Restore()
        {
            m->RenameOldName.clear();
            m->RenameNewName.clear();
        }
    } restore{this};
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects)
        object->ObjectNameChanged(oldName, newName);
}

void TQMXObjectManager::ImportFromExercise(TQMXProblem *exercise) { ImportValuesFromExercise(exercise, 0); }

void TQMXObjectManager::ImportValuesFromExercise(TQMXProblem *exercise, int first)
{
    TQMXProblem *problem = GetProblem();
    // Skips the objects before the given position: with first = 3 the objects 0 to 2 keep their
    // values, and 0 takes the whole list.
    const QList<TQMXNamedObject *> objects = m_holder->Objects().mid(first);
    for (TQMXNamedObject *object : objects) {
        if (!object->Common)
            continue;
        // Caught for each object, so one variable that fails to load is logged and the rest are
        // still imported.
        try {
            object->ImportFromExercise(exercise);
        } catch (const std::exception &e) {
            if (problem) {
                problem->LogMessage(QStringLiteral("Error loading variable ~") + object->Name() +
                                    QStringLiteral(" from exercise"));
                problem->LogMessage(QLatin1Char(' ') + exceptionText(e));
            }
        }
    }
}

void TQMXObjectManager::ClearUndo()
{
    // An object may rebuild its controls while it clears their undo; then
    // the walk starts again. The bound keeps a misbehaving kind from
    // looping for ever.
    int restarts = 0;
    for (int i = 0; i < m_controls.Count();) {
        const int before = m_controls.Count();
        TQMXControlInfo *info = m_controls.At(i);
        if (TQMXNamedObject *object = info->NamedObject.data())
            object->ClearControlUndo(info);
        // The record may be gone by now, so only the counts are compared and info is not touched
        // again. With five records, an object at index 2 that adds a sixth sends the walk back to
        // index 0.
        if (m_controls.Count() != before && restarts < 1000) {
            ++restarts;
            i = 0;
            continue;
        }
        ++i;
    }
}

// ---- objects ----

TQMXNamedObject *TQMXObjectManager::FindObject(const QString &name) const
{
    // Only the part before the first dot names the object: "x.value" looks for "x". A dot in first
    // place does not split, so the whole text is looked up.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return m_holder->Find(dot > 0 ? name.left(dot) : name);
}

QString TQMXObjectManager::MakeUniqueName(const QString &prefix) const
{
    // Takes the lowest free number, ignoring case: with v1 and V3 present, the prefix V gives V2.
    for (int n = 1;; ++n) {
        QString name = prefix + QString::number(n);
        if (!FindObject(name))
            return name;
    }
}

TQMXNamedObject *TQMXObjectManager::AddObject(TQMXObjectKind kind, const QString &name, TQMXNamedObject *before)
{
    const TQMXObjectKindInfo &info = ObjectKindInfo(kind);
    // Refused before anything is created, so there is nothing to undo. In the table only Timeline
    // has no prefix.
    if (!info.Prefix)
        throw QbException(QStringLiteral("Objects of the kind %1 cannot be added").arg(QLatin1String(info.WriteTag)));
    const QString newName = name.isEmpty() ? MakeUniqueName(QLatin1String(info.Prefix)) : name;
    TQMXNamedObject *object = CreateObjectOfKind(kind, m_holder.get());
    try {
        TQMXProblem *problem = GetProblem();
        if (kind == TQMXObjectKind::Figure)
            object->AssignProblem(problem);
        else
            object->SetProblem(problem);
        object->SetName(newName);
    } catch (...) {
        // The object joined the holder when it was created; deleting it takes it off again, so a
        // name already in use leaves no nameless object behind.
        delete object;
        throw;
    }
    // No position is found when before is null or belongs to another holder; the new object then
    // stays at the end.
    const int at = before ? m_holder->IndexOf(before) : -1;
    // The new object is last, so moving it to the index of before places it directly in front:
    // adding n before b in a, b, c moves it from 3 to 1 and gives a, n, b, c.
    if (at >= 0)
        m_holder->Move(object, at);
    return object;
}

TQMXNamedObject *TQMXObjectManager::CloneObject(const QString &name)
{
    TQMXNamedObject *found = FindObject(name);
    if (!found)
        return nullptr;
    const std::optional<TQMXObjectKind> kind = found->ObjectKind();
    // A timeline has no prefix and AddObject would raise for it; here the caller gets nullptr
    // instead, as it does for a drawing grapher or an unknown name.
    if (!kind || *kind == TQMXObjectKind::SDGrapher || *kind == TQMXObjectKind::Timeline)
        return nullptr;
    TQMXNamedObject *copy = AddObject(*kind);
    try {
        copy->Assign(found);
    } catch (...) {
        // AddObject has already put the copy in the holder, so one that was only partly assigned
        // must be deleted before the exception goes on.
        delete copy;
        throw;
    }
    return copy;
}

TQMXNamedObject *TQMXObjectManager::ImportObject(TQMXNamedObject *exerciseObject)
{
    if (!exerciseObject)
        return nullptr;
    const std::optional<TQMXObjectKind> kind = exerciseObject->ObjectKind();
    if (!kind || *kind == TQMXObjectKind::Timeline)
        return nullptr;
    // The name shows its origin and stays unique: importing x gives x_EX_1, and importing it again
    // gives x_EX_2.
    TQMXNamedObject *copy = AddObject(*kind, MakeUniqueName(exerciseObject->Name() + QStringLiteral("_EX_")));
    try {
        copy->Assign(exerciseObject);
    } catch (...) {
        delete copy;
        throw;
    }
    // Set after Assign, so that nothing assigned from the exercise's object can replace these two.
    // Common is what makes ImportValuesFromExercise include the copy.
    copy->ImportedFrom = exerciseObject->Name();
    copy->Common = true;
    return copy;
}

TQMXValue TQMXObjectManager::GetObjectValue(const QString &path, bool raw)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    const QString objectName = dot >= 0 ? path.left(dot) : path;
    // Everything after the first dot goes to the object: "p.a.b" asks p for "a.b", and a path
    // without a dot asks for the empty property name.
    const QString propName = dot >= 0 ? path.mid(dot + 1) : QString();
    TQMXNamedObject *object = m_holder->Find(objectName);
    if (!object)
        throw QbException(QStringLiteral("Variable <%1> does not exist.").arg(objectName));
    TQMXValue value = object->GetPropValue(propName);
    // A math variable's value is an expression and is turned into display text, unless the caller
    // asks for it raw or there is no problem to convert it.
    if (!raw && object->IsMathVariable())
        if (TQMXProblem *problem = GetProblem())
            value = problem->ExprToDisplayText(value.toString());
    return value;
}

TQMXValue TQMXObjectManager::GetObjectDisplayValue(const QString &path)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    const QString objectName = dot >= 0 ? path.left(dot) : path;
    TQMXNamedObject *object = m_holder->Find(objectName);
    if (!object)
        throw QbException(QStringLiteral("Variable <%1> does not exist.").arg(objectName));
    // The object supplies the display form itself, so no conversion follows here as it does in
    // GetObjectValue.
    return object->GetPropTextValue(dot >= 0 ? path.mid(dot + 1) : QString());
}

QString TQMXObjectManager::GetObjectText(const QString &path)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    const QString objectName = dot >= 0 ? path.left(dot) : path;
    TQMXNamedObject *object = m_holder->Find(objectName);
    if (!object)
        throw QbException(QStringLiteral("Variable <%1> does not exist.").arg(objectName));
    return object->GetPropText(dot >= 0 ? path.mid(dot + 1) : QString());
}

// ---- groups ----

TQMXGroupInfo *TQMXObjectManager::FindGroup(const QString &name) const
{
    for (const auto &group : m_groups)
        if (group->Name.compare(name, Qt::CaseInsensitive) == 0)
            return group.get();
    return nullptr;
}

TQMXGroupInfo *TQMXObjectManager::AddGroup(const TQMXGroupInfo &group)
{
    // Each group is allocated on its own, so the returned pointer stays valid while the vector
    // grows. It ends with the next Clear or ResetValues.
    m_groups.push_back(std::make_unique<TQMXGroupInfo>(group));
    return m_groups.back().get();
}

// ---- passes ----

void TQMXObjectManager::UpdateMeta()
{
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects)
        if (!object->Removed)
            object->UpdateMeta();
}

void TQMXObjectManager::ResetValues()
{
    // Pointers from FindGroup or AddGroup must not be kept across this call.
    m_groups.clear();
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects)
        object->ResetValue();
}

QStringList TQMXObjectManager::RunPass(bool &fatal)
{
    QStringList errors;
    fatal = false;
    // By index: an object may look others up (and so make them compute)
    // while it computes, but none is added or freed during a pass.
    for (int i = 0; i < m_holder->Count(); ++i) {
        TQMXNamedObject *object = m_holder->Object(i);
        try {
            // An exception ends only this object's computation; the pass goes on, so one pass
            // collects the errors of all objects that fail.
            object->Calculate();
        } catch (const TQMXConstraintFatalException &e) {
            // Handlers are tried in order, so this one stands before the general one, which would
            // not set fatal.
            errors.append(QStringLiteral("Error in variable <%1>: %2").arg(object->Name(), e.message()));
            fatal = true;
        } catch (const std::exception &e) {
            errors.append(QStringLiteral("Error in variable <%1>: %2").arg(object->Name(), exceptionText(e)));
        }
    }
    return errors;
}

void TQMXObjectManager::ComputeValues()
{
    runValuePasses();
    if (m_valuesChecked)
        return;
    // Set before the walk, so values computed again from within a check do not start a second
    // round of checks. Later computations skip them until the next read.
    m_valuesChecked = true;
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects) {
        try {
            object->CheckValues();
        } catch (const std::exception &e) {
            AddWarning(exceptionText(e));
        }
    }
}

void TQMXObjectManager::runValuePasses()
{
    // Invalid operations, divisions by zero and overflows raise while values
    // are computed; the caller's mode comes back on every exit.
    FpStrictScope strict;
    TQMXProblem *problem = GetProblem();
    ResetValues();
    int passes = 0;
    if (problem)
        problem->ValuePassCount = 0;
    for (;;) {
        bool fatal = false;
        const QStringList errors = RunPass(fatal);
        ++passes;
        // Updated after the pass, so objects computing in the third pass see 2, the number of
        // passes finished.
        if (problem)
            problem->ValuePassCount = passes;
        if (errors.isEmpty())
            return;
        // With a limit of 3, failures in passes 1 and 2 are each followed by a reset and a retry,
        // and a failure in pass 3 falls through. The errors of a retried pass are dropped; only
        // those of the last one are logged.
        if (passes < MaxValuePasses && !fatal) {
            ResetValues();
            continue;
        }
        // Out of passes, the values of the last one stay; after a fatal
        // error no retry can help, so the values are reset. Either way the
        // author learns why from the log rather than from missing values.
        if (fatal)
            ResetValues();
        if (problem)
            for (const QString &line : errors)
                problem->LogMessage(line);
        return;
    }
}

void TQMXObjectManager::RegenerateValues()
{
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects)
        object->Regenerate();
}

void TQMXObjectManager::ResetDisplayStates()
{
    // Only the suspended records are dropped; those of the placed controls stay.
    m_suspended.Clear();
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects)
        object->ResetDisplayState();
}

void TQMXObjectManager::ResetArrays()
{
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    // Unlike ResetValues, this leaves the groups and the values of other kinds alone.
    for (TQMXNamedObject *object : objects)
        if (object->ObjectKind() == TQMXObjectKind::Array)
            object->ResetValue();
}

// ---- review data ----

void TQMXObjectManager::SaveReviewState(xml::XmlElement &reviewRoot)
{
    TQMXProblem *problem = GetProblem();
    const QList<TQMXNamedObject *> objects = m_holder->Objects();
    for (TQMXNamedObject *object : objects) {
        // Remembers where this object's output begins. It is null when the root is still empty,
        // and then the clean-up below removes everything.
        const xml::XmlNode lastBefore = reviewRoot.lastChild();
        try {
            xml::XmlElement state = object->SaveState(reviewRoot);
            // The name is how LoadReviewState finds the object again; a null state means that the
            // object has nothing to save.
            if (!state.isNull())
                state.setAttribute("name", object->Name());
        } catch (const std::exception &e) {
            // Nothing half-written of this object stays in the review data.
            for (xml::XmlNode n = reviewRoot.lastChild(); n && !(n == lastBefore); n = reviewRoot.lastChild())
                n.remove();
            if (problem)
                problem->LogMessage(QStringLiteral("[Warning] The state of object <%1> was not saved: %2")
                                        .arg(object->Name(), exceptionText(e)));
        }
    }
}

void TQMXObjectManager::LoadReviewState(const xml::XmlElement &reviewRoot)
{
    // Objects without an element in the review data are left in their reset state, not with values
    // from before.
    ResetValues();
    for (const xml::XmlElement &child : reviewRoot.childElements()) {
        const QString name = child.attribute("name");
        if (name.isEmpty())
            continue;
        // A name that no longer belongs to an object is passed over without a warning.
        if (TQMXNamedObject *object = FindObject(name))
            object->LoadState(child);
    }
}

bool TQMXObjectManager::HasKind(TQMXObjectKind kind, bool skipRemoved) const
{
    for (TQMXNamedObject *object : m_holder->Objects())
        if (object->ObjectKind() == kind && !(skipRemoved && object->Removed))
            return true;
    return false;
}

// Only the essay test leaves out removed objects; a removed grapher or accounting table still
// counts.
bool TQMXObjectManager::HasEssay() const { return HasKind(TQMXObjectKind::Essay, true); }
bool TQMXObjectManager::HasSDGrapher() const { return HasKind(TQMXObjectKind::SDGrapher, false); }
bool TQMXObjectManager::HasAccountingTable() const { return HasKind(TQMXObjectKind::AccTable, false); }

double TQMXObjectManager::GetScore() const
{
    double score = 0;
    // Objects marked as removed are included in the sum.
    for (TQMXNamedObject *object : m_holder->Objects())
        score += object->Score;
    return score;
}

QStringList TQMXObjectManager::ObjectTags() const
{
    QStringList tags;
    for (TQMXNamedObject *object : m_holder->Objects()) {
        const QString tag = WrittenTag(object);
        // Tags are listed once, in the order of their first object and without regard to case:
        // field, var, field gives field, var.
        if (!tags.contains(tag, Qt::CaseInsensitive))
            tags.append(tag);
    }
    return tags;
}

// ---- placed controls ----

TQMXControlInfo *TQMXObjectManager::AddControlInfo(std::unique_ptr<TQMXControlInfo> info)
{
    // Has to come before the move below, which leaves info empty. From here on, the destruction of
    // the control leads to RemoveControl.
    if (info->Control)
        m_holder->WatchControl(info->Control.data());
    return m_controls.Add(std::move(info));
}

void TQMXObjectManager::RemoveControl(const QObject *control)
{
    // Called while the control is being destroyed, so the pointer serves only as a key. Both lists
    // are searched, as the control's record may be among the placed or the suspended ones.
    m_controls.Remove(control);
    m_suspended.Remove(control);
}
