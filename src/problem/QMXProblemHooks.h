// What a problem tells its host (the player shell) and what it keeps for it:
// the handlers the shell sets, each called only when it is set, and the
// grading records of the checks since the last load. The problem holds one
// of each (TQMXProblem::Hooks, TQMXProblem::AnswerStats), as it holds its
// settings, so the problem class itself keeps only the problem.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TQMXProblem;

class TQMXProblemHooks
{
public:
    explicit TQMXProblemHooks(TQMXProblem *problem) : m_problem(problem) {}
    TQMXProblemHooks(const TQMXProblemHooks &) = delete;
    TQMXProblemHooks &operator=(const TQMXProblemHooks &) = delete;

    std::function<void(TQMXProblem *)> OnChange;
    std::function<void(TQMXProblem *)> OnSubmit;
    // code: 1, 0 or -1 from a result query, 1, 0 or 2 from a completion query.
    std::function<int(TQMXProblem *, int code)> OnQueryCompletion;
    std::function<void(TQMXProblem *, const QString &linkName, const QString &linkText)> OnLinkClicked;
    std::function<void(TQMXProblem *, const QString &stepName)> OnDetour;
    // A graph control of the problem asks for help with graphing (the Help
    // button of a graph window's palette); the shell shows or requests it.
    std::function<void(TQMXProblem *)> OnGraphHelp;
    // An object asks the host to edit it (its name and placed control).
    std::function<void(const QString &objectName, QWidget *control)> OnEditObject;
    // A graph control of the problem tells the host something happened on it
    // (TQMXGraphNotifyCode).
    std::function<void(TQMXProblem *, int code)> OnGraphNotify;
    // An answer's equation editor changed its undo stack: the undo steps it
    // holds and whether it can undo (1) or not (0).
    std::function<void(int undoCount, int canUndo)> OnUndoChanged;
    // Called where the flow puts the focus on the first answer control; the
    // display that installs it clears it when it goes.
    std::function<void(TQMXProblem *)> OnFocusFirstControl;
    enum TQMXGraphNotifyCode { gnDrawingChanged = 1, gnPromptChanged = 2 };

    // Each raises its handler when it is set.
    void DoChange() const;
    // A detour link asks for the detour of its step: raises OnDetour with the
    // step's name; the shell starts the detour once the click is handled.
    void DoDetour(const QString &stepName) const;
    // A link in problem text (its target and text) for the host page: raises
    // OnLinkClicked, unless the target names a scheme other than http and
    // https, which is refused and logged.
    void DoLinkClicked(const QString &linkName, const QString &linkText) const;
    void DoGraphHelp() const;
    void DoEditObject(const QString &objectName, QWidget *control) const;
    void DoGraphNotify(int code) const;
    void DoUndoChanged(int undoCount, int canUndo) const;
    // Gives the focus to the top-left answer control on show, if any.
    void FocusFirstControl() const;

private:
    TQMXProblem *m_problem;
};

// What grading found for one graded answer on one check, kept for the host
// (how each answer fared try by try).
struct TQMXAnswerStatInfo {
    QString ObjectName;
    QString PropPath;  // of the placed control; empty for the object itself
    QString StepName;  // the step shown when it was checked; empty for none
    int Try = 0;       // the problem's tries on the step, this check included
    int Code = 0;      // the grade code (0 correct, 1 empty, ...)
};

// The grading records of the checks since the last load, in order. Most
// problems are never checked: the list is made on the first record.
class TQMXAnswerStats
{
public:
    void Add(const TQMXAnswerStatInfo &record);
    int Count() const { return m_records ? int(m_records->size()) : 0; }
    const TQMXAnswerStatInfo &At(int index) const { return m_records->at(size_t(index)); }
    void Clear() { m_records.reset(); }

private:
    std::unique_ptr<std::vector<TQMXAnswerStatInfo>> m_records;
};
