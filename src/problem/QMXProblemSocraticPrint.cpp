// Printing a Socratic problem: the step chain laid into one view per layout
// frame, then the path the student took (the hints chosen and the moves
// on) replayed into those views, so the printout shows what the student
// saw. With PrintAllPaths (homework printing) every step of the chain is
// printed instead.
#include "problem/QMXController.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXSocraticStep.h"
#include "problem/QMXStep.h"
#include "problem/QMXStepContent.h"
#include "platform/richview/RichView.h"

#include <QSet>

namespace {

const QString kNextStep = QStringLiteral("<nextstep>");
// Entries beyond this count are left off the printout, which bounds the work that a very long
// record can cause.
constexpr qsizetype kMaxPrintedEntries = 2000;

} // namespace

// Gives null for a null step, for a problem with no layout manager and for a frame outside the
// list. Callers pass that null straight on, and ShowStepInView then still moves CurrentStep but
// prints nothing.
rv::RichView *TQMXProblem::ViewOfStep(const QList<rv::RichView *> &views, TQMXStep *step) const
{
    if (!step || !m_layoutManager)
        return nullptr;
    const int frame = m_layoutManager->FrameIndexOfWindow(step->GetWindow());
    return frame >= 0 && frame < views.size() ? views[frame] : nullptr;
}

// The result tells the caller to stop following the chain. It is true for a step that waits, for
// bare hint text without a step name, and for a name that finds no step, in which case CurrentStep
// stays where it was.
bool TQMXProblem::ShowStepInView(rv::RichView *view, const QString &name, const QString &prefix)
{
    if (name.isEmpty() && !prefix.isEmpty()) {
        TQMXStepContent::AppendStepContent(*this, view, prefix, false, 1);
        return true;
    }
    auto *step = dynamic_cast<TQMXStep *>(FindStep(name));
    if (!step)
        return true;
    // The flag is cleared so that the result reflects only what laying out this content sets. With
    // no view nothing is laid out, and only Pause can end the chain. The old value goes back
    // afterwards, so printing does not alter the step.
    const bool graded = step->HasGradedControls;
    step->HasGradedControls = false;
    CurrentStep = step;
    if (view) {
        if (step->ClearFrame)
            view->clear();
        if (!prefix.isEmpty()) {
            // Whatever comes first takes the step's own NewLineMode. With a prefix that is the
            // prefix, and the content then follows with mode 1.
            TQMXStepContent::AppendStepContent(*this, view, prefix, false, int(step->NewLineMode));
            TQMXStepContent::AppendStepContent(*this, view, step->Content, false, 1);
        } else {
            TQMXStepContent::AppendStepContent(*this, view, step->Content, false, int(step->NewLineMode));
        }
    }
    const bool result = step->Pause || step->HasGradedControls;
    step->HasGradedControls = graded;
    return result;
}

void TQMXProblem::AppendHintText(rv::RichView *editor, const QString &text, int points)
{
    AdjustSocraticPoints(points);
    TQMXStepContent::AppendStepContent(*this, editor, text, false, 1);
}

// Print counterpart of NavigateSocratic: charge, follow NavTo until a step waits or a name
// repeats, then adjust again. The whole chain goes into the one view passed in, and the prefix
// goes only with the first step.
void TQMXProblem::ShowHintChain(rv::RichView *view, const QString &stepName, const QString &prefix, int points)
{
    AdjustSocraticPoints(points);
    QSet<QString> seen;
    QString next = stepName;
    bool first = true;
    if (next.isEmpty())
        ShowStepInView(view, QString(), prefix);
    while (!next.isEmpty() && !seen.contains(next.toCaseFolded())) {
        seen.insert(next.toCaseFolded());
        TQMXStep *before = CurrentStep;
        const bool waits = ShowStepInView(view, next, first ? prefix : QString());
        first = false;
        // A name that leads to the step already current ends the chain as well: a hint on step A
        // that points to A prints A once more and does not go on to A's NavTo.
        if (waits || CurrentStep == before)
            break;
        next = CurrentStep->Socratic().NavTo;
    }
    // A value of -1 charges nothing. It matters when the chain ended on a step with another
    // solution step: SocraticMaxPoints then restarts from that step's solution hint.
    AdjustSocraticPoints(-1);
}

// Without a current step this prints the steps of the controller's display actions; with one it
// goes on from that step's NavTo. FillSocraticPrintViews therefore clears CurrentStep for the
// opening call and keeps it for each later move.
void TQMXProblem::PrintSocraticChain(const QList<rv::RichView *> &views)
{
    if (!CurrentStep) {
        for (int i = 0; i < m_controller->GetActionCount(); ++i)
            if (auto *display = dynamic_cast<TQMXDisplayAction *>(m_controller->GetAction(i))) {
                auto *step = dynamic_cast<TQMXStep *>(FindStep(display->StepName));
                // Steps that do not wait are printed one after another. The first that waits, or
                // that cannot be found, ends the opening part.
                if (ShowStepInView(ViewOfStep(views, step), display->StepName, QString()))
                    break;
            }
        // When a path is replayed, further moves come from the record, so the opening call ends
        // here. Only PrintAllPaths runs on into the chain at once.
        if (!PrintAllPaths || !CurrentStep)
            return;
    }
    // The current step counts as seen, so A to B and back to A ends after B. The set lasts for one
    // call only, and a later move may print a step again.
    QSet<QString> seen{CurrentStep->Name().toCaseFolded()};
    QString next = CurrentStep->Socratic().NavTo;
    while (!next.isEmpty() && !seen.contains(next.toCaseFolded())) {
        seen.insert(next.toCaseFolded());
        auto *step = dynamic_cast<TQMXStep *>(FindStep(next));
        if (!step)
            break;
        const bool waits = ShowStepInView(ViewOfStep(views, step), next, QString());
        if (waits && !PrintAllPaths)
            break;
        next = CurrentStep->Socratic().NavTo;
    }
}

void TQMXProblem::FillSocraticPrintViews(const QList<rv::RichView *> &views)
{
    // The replay runs on the problem's live state. The destructor puts that state back on every
    // way out, including the early return and an exception.
    struct Restore {
        TQMXProblem *p;
        TQMXStep *step;
        TQMXProblemState state;
        int maxPoints;
        QString lastSolution;
        std::vector<TQMXSocPointInfo> points;
        QHash<QString, int> groupValues;
        std::optional<QStringList> record;
        bool printAll;
        ~Restore()
        {
            p->CurrentStep = step;
            p->SetState(state);
            p->SocraticMaxPoints = maxPoints;
            p->SocraticLastSolutionStep = lastSolution;
            p->m_socPoints = std::move(points);
            p->m_socValues = std::move(groupValues);
            p->SocraticSteps = std::move(record);
            p->PrintAllPaths = printAll;
        }
    } restore{this, CurrentStep, State, SocraticMaxPoints, SocraticLastSolutionStep, m_socPoints, m_socValues,
              SocraticSteps, PrintAllPaths};
    // The loop below needs its own copy: each move on appends an entry to SocraticSteps, and a
    // loop over that list would keep growing its own end.
    const std::optional<QStringList> record = SocraticSteps;
    CurrentStep = nullptr;
    // The replay charges every hint again from the start: a group's points
    // taken on screen would otherwise make its first hint print as free.
    m_socPoints.clear();
    // SetSocraticValue keeps the first value stored under a name, so values left from the screen
    // would block those of the replay.
    m_socValues.clear();
    // A record takes precedence over PrintAllPaths, even when it is empty.
    if (record)
        PrintAllPaths = false;
    PrintSocraticChain(views);
    if (!record)
        return;
    for (qsizetype i = 0; i < record->size() && i < kMaxPrintedEntries; ++i) {
        const QString &entry = record->at(i);
        if (entry == kNextStep) {
            RecordSocraticNavigation(kNextStep);
            if (CurrentStep)
                PrintSocraticChain(views);
            continue;
        }
        TQMXSocraticHint *hint = CurrentSocratic() ? CurrentSocratic()->FindHint(entry) : nullptr;
        // Later entries depend on the step this hint would have led to, so the printout ends with
        // what has been laid out so far.
        if (!hint)
            break;
        hint->ShowInEditor(ViewOfStep(views, CurrentStep));
    }
}
