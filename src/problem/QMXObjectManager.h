// The element that owns all named objects of one problem. It reads the
// "objects" section through the tag table (one object per child element),
// writes it back, adds objects under generated names, copies objects and
// imports them from an exercise into a guided solution, finds objects by
// name, answers "object.property" queries, runs the value passes, saves and
// restores the objects' part of the review data, and passes problem-wide
// notices on to every object. It also keeps the records of the controls
// placed in problem text, which grading works on.
#pragma once

#include "problem/QMXControlList.h"
#include "problem/QMXElement.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectTypes.h"
#include "problem/QMXVerdict.h"

#include <memory>
#include <vector>

class TQMXObjectManager : public TQMXElement
{
public:
    // The value passes stop after this many passes.
    static constexpr int MaxValuePasses = 50;

    explicit TQMXObjectManager(TQMXElement *owner);
    ~TQMXObjectManager() override;

    TQMXObjectHolder *Holder() const { return m_holder.get(); }

    // ---- element operations ----
    // Empties the control records and the groups, then resets every object.
    // Objects are not freed.
    void Clear() override;
    // The factory: one object per child element whose tag is in the table,
    // in document order. A failing object is dropped with a "[Warning] "
    // line; unknown tags and other nodes are skipped silently.
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void ObjectNameChanged(const QString &oldName, const QString &newName) override;
    void ImportFromExercise(TQMXProblem *exercise) override;
    // The same for the objects from index `first` on (those a step import
    // copied from the exercise take the exercise's values).
    void ImportValuesFromExercise(TQMXProblem *exercise, int first);
    void ClearUndo() override;

    // ---- objects ----
    int GetObjectCount() const { return m_holder->Count(); }
    TQMXNamedObject *GetObject(int index) const { return m_holder->Object(index); }
    // Only the text before the first "." counts when a "." follows the first
    // character; lookup without regard to case.
    TQMXNamedObject *FindObject(const QString &name) const;
    // The prefix followed by the smallest positive number that names no object.
    QString MakeUniqueName(const QString &prefix) const;
    // Adds an object of a kind that has a name prefix: an empty name becomes
    // MakeUniqueName(prefix); the object stands right before `before`, or at
    // the end. Raises for a kind without prefix and for a bad or taken name
    // (nothing is added then).
    TQMXNamedObject *AddObject(TQMXObjectKind kind, const QString &name = {}, TQMXNamedObject *before = nullptr);

    // A copy of the named object under a generated name at the end; none
    // for an unknown name or a kind that is not copied (drawing grapher,
    // time line).
    TQMXNamedObject *CloneObject(const QString &name);
    // A copy of an exercise object under MakeUniqueName(name + "_EX_") at
    // the end, marked common and imported from it; none for a time line.
    TQMXNamedObject *ImportObject(TQMXNamedObject *exerciseObject);

    // "object" or "object.property". An unknown object raises "Variable
    // <%s> does not exist.", an unknown property the object's own message.
    // Without `raw`, a math variable's value is shown as display text.
    TQMXValue GetObjectValue(const QString &path, bool raw = false);
    TQMXValue GetObjectDisplayValue(const QString &path);
    QString GetObjectText(const QString &path);

    // ---- random-value groups ----
    TQMXGroupInfo *FindGroup(const QString &name) const;
    // Keeps a copy; answers the kept record.
    TQMXGroupInfo *AddGroup(const TQMXGroupInfo &group);
    int GetGroupCount() const { return int(m_groups.size()); }

    // ---- passes over all objects ----
    // UpdateMeta on every object that is not removed.
    void UpdateMeta();
    // Gives every object its value in document order, under strict
    // floating-point checks. A pass with errors is retried with new values,
    // at most MaxValuePasses passes; the last pass's error lines then go to
    // the problem log. A pass with a fatal constraint error ends the passes
    // with the values reset and its lines logged.
    void ComputeValues();
    void ResetValues();
    void RegenerateValues();
    void ResetDisplayStates();
    void ResetArrays();

    // ---- review data ----
    // Each object that has state appends its element, named after it. An
    // object that fails is skipped, its partial element removed, and a
    // warning line goes to the problem log.
    void SaveReviewState(xml::XmlElement &reviewRoot);
    // Resets the values, then hands every child with a known object's name
    // to that object. Errors reach the caller.
    void LoadReviewState(const xml::XmlElement &reviewRoot);

    bool HasEssay() const;
    bool HasSDGrapher() const;
    bool HasAccountingTable() const;
    double GetScore() const;
    // The written tags of all objects, each once without regard to case, in
    // document order; a figure counts as "figure".
    QStringList ObjectTags() const;

    // ---- placed controls ----
    // Takes the record; the manager forgets it when its control is freed.
    TQMXControlInfo *AddControlInfo(std::unique_ptr<TQMXControlInfo> info);
    int GetControlCount() const { return m_controls.Count(); }
    TQMXControlInfo *GetControlInfo(int index) const { return m_controls.At(index); }
    TQMXControlInfo *FindControlInfo(const QObject *control) const { return m_controls.Find(control); }
    // Drops every record of the control, from Controls and SuspendedControls.
    void RemoveControl(const QObject *control);
    const std::vector<std::unique_ptr<TQMXControlInfo>> &Controls() const { return m_controls.Records(); }
    const std::vector<std::unique_ptr<TQMXControlInfo>> &SuspendedControls() const { return m_suspended.Records(); }

    // Drops the records of the placed controls (a new step is shown).
    void ClearControls() { m_controls.Clear(); }
    void ClearSuspendedControls() { m_suspended.Clear(); }
    void AddSuspendedControlInfo(std::unique_ptr<TQMXControlInfo> info) { m_suspended.Add(std::move(info)); }

    // ---- grading and feedback (QMXObjectManagerGrading.cpp) ----
    // A placed control that takes part in grading (an error label in place
    // of a control never does).
    static bool IsGradedControl(TQMXControlInfo *info);
    // The combined grade code of every graded control. Grades only: shows
    // nothing, so asking for the result leaves the display as it was.
    TQMXGradeCode GetResult();
    // Grades the current step, shows the feedback; true when the step is done.
    bool CheckAnswer() { return ShowVerdict(GradeStep()); }
    // The grading step: grades every graded control of the step from what
    // the objects hold. Shows nothing and reads no control.
    TQMXVerdict GradeStep();
    // The display step: shows the verdict through the problem's feedback
    // and finishes the controls; true when the step is done.
    bool ShowVerdict(const TQMXVerdict &verdict);
    bool ShowStepWrongMessage(bool modal, int &modalResult);
    int ShowFinalMessage();
    void FinishControls(int modalResult);
    void GradeAll();
    void ShowGradedReview();
    // Every graded answer is given; an empty drawing counts as given (Check
    // grades it and says what is missing) unless `drawingsToo`.
    bool AllAnswered(bool drawingsToo = false);
    bool AnyAnswered();
    void StoreResponses();
    void ClearInputs();
    void UnlockInputs();
    void RevealAnswers();
    void SuspendInputs();
    void ResumeInputs();
    QString GetInstructions();

    // Set only while a rename notice runs through the objects.
    QString RenameOldName;
    QString RenameNewName;
    // Set only while the window manager imports steps from an exercise.
    TQMXProblem *ExerciseProblem = nullptr;

private:
    // The display of a correct verdict: the right message, then the
    // controls lock (unless the step is held).
    bool showCorrect(const TQMXVerdict &verdict);
    // The written tag of an object.
    static QString WrittenTag(const TQMXNamedObject *object);
    bool HasKind(TQMXObjectKind kind, bool skipRemoved) const;
    // Runs one pass; answers the error lines and whether one was fatal.
    QStringList RunPass(bool &fatal);
    // The passes of ComputeValues.
    void runValuePasses();

    // The objects' values were checked after the first value pass since
    // the last load.
    bool m_valuesChecked = false;

    std::unique_ptr<TQMXObjectHolder> m_holder;
    TQMXControlList m_controls;
    TQMXControlList m_suspended;
    std::vector<std::unique_ptr<TQMXGroupInfo>> m_groups;
};
