// Base of every object placed in a problem: variables, answer objects,
// formulas, graphs and charts, figures, math images, arrays, popup steps and
// detour links. Its virtual protocol is the one interface through which the
// problem, the object manager and the rich-text layer drive every kind of
// object without knowing its class: read and write its XML element, compute
// its value, make and prepare its control, grade it, show feedback, lock and
// unlock input, save and restore the student's state, answer property
// queries, draw itself for printing.
//
// An object is owned by its problem's object holder, which keeps the objects
// in document order and their names unique without regard to case. Problem
// text and expressions reach an object as "~" + name, a placed control as
// the name, alone or followed by "." and a property name.
#pragma once

#include "platform/core/SmallBlocks.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXObjectTypes.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <optional>

class QIODevice;
class QWidget;
class TQMXObjectHolder;
class TQMXObjectManager;
class TQMXProblem;

// The value an object answers for a property. Kept as an alias so the
// problem model's value type can change in one place.
using TQMXValue = QVariant;

// A widget that is a rich-text view carries this dynamic property set to
// true; FindRichView walks up to the first such widget.
inline constexpr const char *kRichTextViewProperty = "qmxRichTextView";

class TQMXNamedObject : public QObject
{
    Q_OBJECT
public:
    // A problem makes and frees hundreds at each load: they reuse freed blocks.
    QB_SMALL_BLOCKS
    // With a holder the object joins the end of the holder's list; without
    // one it stands alone and its creator owns it.
    explicit TQMXNamedObject(TQMXObjectHolder *holder);
    ~TQMXNamedObject() override;

    // ---- fields ----
    QString Comments;      // attribute "comments"
    QString Tag;           // the element name of the kind, set by each constructor
    bool Common = false;   // attribute "common": shared with the exercise problem
    QString ImportedFrom;  // the exercise object this one was copied from
    bool Removed = false;  // its control was deleted from edited text: not written
    std::int32_t Points = 0; // attribute "points"; 0: GetDefaultPoints applies
    double Score = 0;      // points earned at the last grading

    const QString &Name() const { return m_name; }
    // Changes the name. Raises "''%s'' is not a valid component name" for a
    // name that is neither empty nor an identifier, "A component named %s
    // already exists" when another object of the holder has the name in any
    // case; the old name stays then. A real change of a non-empty name sends
    // the rename notice through the problem.
    virtual void SetName(const QString &newName);
    static bool IsValidName(const QString &name);

    TQMXProblem *Problem() const { return m_problem; }
    TQMXObjectHolder *Holder() const { return m_holder; }
    // The kind of the factory table: stamped by the factory, else found from
    // the tag.
    std::optional<TQMXObjectKind> ObjectKind() const;
    void SetObjectKind(TQMXObjectKind kind) { m_kind = kind; }

    // The object's own parse and validation messages; created on first use.
    QStringList &Messages();
    bool HasMessages() const { return m_messages != nullptr; }
    // Adds "[Warning] text" to the problem's load messages (the object's own
    // when it has no problem yet): the author sees it when checking.
    void Warn(const QString &text);

    // ---- the protocol, in slot order ----
    virtual bool ShowFinalAnswerMessage() { return false; }
    virtual QString GetValueText();
    virtual void DomError(const xml::XmlParseIssue &issue);
    virtual void SetProblem(TQMXProblem *problem) { m_problem = problem; }
    virtual QString GetOutputMarkup() { return {}; }
    virtual QString GetResponseMarkup() { return {}; }
    virtual void StepNameChanged(const QString &oldName, const QString &newName) {}
    virtual bool IsCorrect() { return true; }
    virtual bool IsLocked() { return false; }
    virtual void Regenerate() {}
    virtual int GetDefaultPoints() const { return 1; }
    // Base attributes: "comments", "common", "points". The name is read and
    // written by the object manager.
    virtual void ReadXml(const xml::XmlElement &element);
    virtual void WriteXml(xml::XmlElement &element);
    // Called once every object of the problem is read: warns the author of
    // names that point nowhere (a missing graph, variable or object).
    virtual void CheckReferences() {}
    // Called once after the first value pass that follows a load: warns the
    // author of what only the variables' values show (a range whose ends
    // come out reversed).
    virtual void CheckValues() {}
    virtual void LoadFromText(const QString &text) {}
    virtual void LoadFromLines(const QStringList &lines, int firstIndex) {}
    // Prepares the control of a rich-text control item and answers the
    // absolute vertical shift the item takes.
    virtual int PlaceControlItem(QWidget *view, QWidget *control);
    virtual void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) {}
    virtual void UpdateMeta() {}
    virtual void Calculate() {}
    virtual void ResetValue() {}
    virtual void Clear() {}
    virtual void Reset() {}
    virtual void ResetDisplayState() {}
    // Makes the control that shows the object in text; every kind that can
    // be placed makes one here (nullptr: it cannot be placed). `params` are
    // the control element's "name=value" lines.
    virtual QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) = 0;
    virtual int GetMaxTries() { return GetDefaultMaxTries(); }
    virtual bool IsGraded(TQMXControlInfo *info) { return false; }
    // An answer the author set up so that it can never be given (a choice
    // list without choices, a point on a graph the problem lacks). It is
    // not graded; a step left with only such answers tells the student that
    // it cannot be answered.
    virtual bool CannotBeAnswered(TQMXControlInfo *info) { return false; }
    virtual bool IsEmpty(TQMXControlInfo *info) { return true; }
    // Grades what the object holds; reads no control, so it runs with the
    // controls gone.
    virtual TQMXGradeCode Grade(TQMXControlInfo *info) { return gcCorrect; }
    virtual void SaveResponse(TQMXControlInfo *info) {}
    virtual void ShowCorrectAnswer(TQMXControlInfo *info) {}
    virtual void ClearInput(TQMXControlInfo *info) {}
    virtual void UnlockInput(TQMXControlInfo *info) { ClearInput(info); }
    virtual void ClearControlUndo(TQMXControlInfo *info) {}
    virtual bool ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult);
    virtual bool ShowDefaultWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult);
    virtual bool ShowRightMessage(TQMXControlInfo *info) { return false; }
    virtual void LockInput(TQMXControlInfo *info) {}
    virtual void ImportFromExercise(TQMXProblem *exercise) {}
    // Appends the object's state to the review data and answers that
    // element, or a null element when the object has no state to keep.
    virtual xml::XmlElement SaveState(xml::XmlElement &reviewParent) { return {}; }
    virtual void LoadState(const xml::XmlElement &element) {}
    virtual void ObjectNameChanged(const QString &oldName, const QString &newName) {}
    virtual bool HasProperty(const QString &propName) const { return propName.isEmpty(); }
    // The empty name answers GetValueText; any other name raises "%s is not a
    // property of object %s.".
    virtual TQMXValue GetPropValue(const QString &propName);
    virtual QString GetPropText(const QString &propName);
    virtual TQMXValue GetPropTextValue(const QString &propName);
    virtual QWidget *GetFocusControl(TQMXControlInfo *info);
    // With a control: half its height (whole pixels) and true; without: 0, false.
    virtual bool GetBaseline(QWidget *control, int &offset);
    virtual bool IsDisplayObject() const { return false; }
    // Draws the placed control into a new picture for printing.
    virtual QImage RenderToBitmap(QObject *sender, TQMXControlInfo *info);
    virtual void SuspendInput(TQMXControlInfo *info) { LockInput(info); }
    virtual void CollectTexts(QStringList &texts) {}

    // Not a slot of the protocol: shows on the placed control what the last
    // Grade found (an editor closed, a wrong cell or point selected).
    virtual void ShowGrade(TQMXControlInfo *info, TQMXGradeCode code) {}

    // Not a slot of the protocol: a variable of the "math" type answers true,
    // so value queries show its value through the problem's display text.
    virtual bool IsMathVariable() const { return false; }

    // ---- other operations ----
    int GetMaxPoints() const { return Points > 0 ? Points : GetDefaultPoints(); }
    // 3 for an exercise, 2 for a guided solution, 3 for a sample problem, 2
    // for a Socratic exercise; 3 without a problem.
    int GetDefaultMaxTries() const;
    TQMXObjectManager *GetObjectManager() const;
    // CreateControl, then the object keeps the control and frees it with
    // itself unless its host frees it first.
    QWidget *NewControl(QWidget *view, const QStringList &params, const QString &propPath);
    static QWidget *FindRichView(QWidget *control);

    // The object alone as an XML document whose root is named by Tag.
    void SaveToStream(QIODevice &stream);
    QByteArray SaveToBytes();
    // Reads such a document; raises TQMXParseException when the root is
    // not the object's tag or the bytes are not XML.
    void LoadFromStream(QIODevice &stream);
    void LoadFromBytes(const QByteArray &bytes);
    [[noreturn]] void RaiseParseError(const QString &text);

    // Makes this object a copy of the source through XML when the source is
    // of this object's class or a class derived from it; any other source is
    // ignored.
    void Assign(TQMXNamedObject *source);
    // Whether Assign accepts the source. Every kind declares Q_OBJECT, so
    // the meta-object chain tells the classes apart.
    virtual bool CanAssignFrom(const TQMXNamedObject &source) const;

protected:
    // The problem set without the virtual SetProblem (the figure's way).
    void AssignProblem(TQMXProblem *problem) { m_problem = problem; }
    // Names bound to this object are bound again before their next use:
    // what the object's name stands for has changed without a rename.
    void RebindNames();
    friend class TQMXObjectManager;
    friend class TQMXObjectHolder;

private:
    QString m_name;
    TQMXProblem *m_problem = nullptr;
    TQMXObjectHolder *m_holder;
    std::optional<TQMXObjectKind> m_kind;
    std::unique_ptr<QStringList> m_messages;
    QList<hosted::WidgetRef> m_controls; // made by NewControl
};
