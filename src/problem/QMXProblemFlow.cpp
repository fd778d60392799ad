// The problem's state machine: display, advance through the controller's
// steps, show a step, count tries and check answers, start detours, and the
// completion queries the shell asks when it records results.
#include "platform/random/Random.h"
#include "platform/ui/UiService.h"
#include "problem/QMXController.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"
#include "problem/QMXVariable.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

// Runs a problem from first display to completion. Display resets the run and Advance steps the
// controller's script until an action says to stop; ShowStep puts a step's content in its window
// and sets the state from what was placed there. CheckAnswer counts a try and grades through the
// object manager, after which Advance moves on. State, CurrentStep and Tries are shared by all of
// these, and a replay uses the same Advance and StartDetour with grading between rounds. The
// Displaying and Redisplaying flags keep such replays from asking the completion hook.
const QStringList &ProblemStateWords()
{
    static const QStringList words = {QStringLiteral("notstarted"), QStringLiteral("waitinginput"),
                                      QStringLiteral("paused"), QStringLiteral("complete"),
                                      QStringLiteral("waitinghint")};
    return words;
}

void TQMXProblem::AttachDisplay(QObject *display, IQMXFrameSink *sink, IQMXFeedback *feedback)
{
    m_display = display;
    // Remembers that a display was given, so that ForgetFreedDisplay can tell a display that has
    // gone from one that was never attached. A sink passed with a null display therefore stays in
    // use.
    m_displayAttached = display != nullptr;
    m_frameSink = sink;
    m_feedback = feedback;
}

void TQMXProblem::ForgetFreedDisplay()
{
    // The sink and feedback pointers live only as long as the display. Once m_display reads null
    // they are dropped, and the accessors below fall back to their defaults instead of calling
    // through stale pointers.
    if (m_displayAttached && !m_display) {
        m_displayAttached = false;
        m_frameSink = nullptr;
        m_feedback = nullptr;
        Hooks.OnFocusFirstControl = nullptr;
    }
}

IQMXFeedback &TQMXProblem::Feedback()
{
    ForgetFreedDisplay();
    if (m_feedback)
        return *m_feedback;
    // The fallback is created on first use and kept, so later calls without an attached display
    // share one object.
    if (!m_defaultFeedback)
        m_defaultFeedback = std::make_unique<TQMXUiFeedback>(this);
    return *m_defaultFeedback;
}

IQMXFrameSink &TQMXProblem::FrameSink()
{
    ForgetFreedDisplay();
    if (m_frameSink)
        return *m_frameSink;
    if (!m_defaultFrameSink)
        m_defaultFrameSink = std::make_unique<TQMXRecordingFrameSink>(this);
    return *m_defaultFrameSink;
}

IQMXConditionEvaluator &TQMXProblem::ConditionEvaluator()
{
    if (m_conditionEvaluator)
        return *m_conditionEvaluator;
    if (!m_defaultConditionEvaluator)
        m_defaultConditionEvaluator = std::make_unique<TQMXExprConditionEvaluator>();
    return *m_defaultConditionEvaluator;
}

int TQMXProblem::ShowPopupMessage(const QString &markup, int width, bool modal)
{
    int r = Feedback().ShowPopupMessage(markup, width, modal);
    // A non-modal message gives 0 whatever the feedback object returned; only a modal one has an
    // answer to pass on.
    return modal ? r : 0;
}

int TQMXProblem::ShowTryAgain(bool modal)
{
    int r = Feedback().ShowTryAgain(modal);
    return modal ? r : 0;
}

// ---- display ----

void TQMXProblem::Display()
{
    // Stays true until Display returns by any path, so the Advance calls made here and in the
    // replays do not query completion.
    const QScopedValueRollback<bool> displaying(Displaying, true);
    AnswersShown = false;
    Creditable = true;
    // With no current step, the first Advance takes neither the pause branch nor the Socratic one
    // but runs the controller's script from its start.
    CurrentStep = nullptr;
    Tries = 0;
    if (!Modes.Printing)
        PossiblePoints = 0;
    Answered = false;
    SetState(psNotStarted);
    NotTestItemLabel.clear();
    TQMXPlacedControls::RefreshPopupStepPanels(*m_objectManager);
    m_controller->Rewind();
    m_controller->ClearDetours();
    m_windowManager->ForgetTakenDetours();
    m_objectManager->ClearControls();
    m_objectManager->ClearSuspendedControls();
    m_objectManager->ComputeValues();
    HasRandomValues = false;
    // The scan stops at the first random variable. With custom initial values it is skipped and
    // HasRandomValues stays false.
    if (UsingInitialValues != qmxCustomInitialValues)
        for (int i = 0; i < m_objectManager->GetObjectCount() && !HasRandomValues; ++i)
            if (auto *variable = qobject_cast<TQMXVariable *>(m_objectManager->GetObject(i)))
                HasRandomValues = variable->IsRandom();

    // A problem that may not be a test item has been reset by now, but it returns before the frame
    // is built, leaving only the label and the not-started state.
    if (Modes.TestItem && !Modes.AllowAsTestItem &&
        (ProblemType == qmxSocraticEx || AttrToBool(MetaValue(QStringLiteral("notest")), false))) {
        NotTestItemLabel = QStringLiteral("This problem can not be displayed as a test item.");
        SetState(psNotStarted);
        Hooks.DoChange();
        return;
    }
    FrameSink().Build();
    Advance();
    if (Modes.Recording && ProblemType == qmxSocraticEx)
        ReplaySocraticRecord();
    else if (Modes.Recording && !SavedStepName.isEmpty())
        ReplayToSavedStep();
    if (Modes.Recording) {
        // Advance zeroes Tries, so a count above 0 here was put back by the replay and shows that
        // the student had tried the step.
        if (Tries > 0)
            Attempted = true;
        if (Modes.ReviewMode && State != psComplete) {
            m_objectManager->GradeAll();
            Creditable = false;
            Hooks.DoChange();
        }
    }
}

// Every round of a replay shows at least one step (of the script or of a
// detour), takes a detour or ends the problem; the bound only keeps a
// damaged script from looping.
int TQMXProblem::ReplayBound() const
{
    // For example, 3 actions and two windows with 4 and 1 steps give 2 * (3 + 1) + 2 * 4 + 2 * 1 =
    // 18 rounds.
    int bound = 2 * (m_controller->GetActionCount() + 1);
    for (int w = 0; w < m_windowManager->GetWindowCount(); ++w)
        bound += 2 * m_windowManager->GetWindow(w)->GetStepCount();
    return bound;
}

void TQMXProblem::ReplayToSavedStep()
{
    Answered = Answered || m_objectManager->AnyAnswered();
    Creditable = true;
    const int bound = ReplayBound();
    // A working copy: RetakeDetour removes entries as it uses them, and SavedDetours has to stay
    // whole.
    QStringList detours = SavedDetours;
    for (int round = 0; CurrentStep && CurrentStep->Name().compare(SavedStepName, Qt::CaseInsensitive) != 0; ++round) {
        // A detour is tried before grading, because taking it replaces the step's answers. Once
        // the bound is reached no more detours are taken, and the step is graded a last time
        // before the loop ends.
        if (round < bound && RetakeDetour(detours))
            continue;
        m_objectManager->GradeAll();
        if (State == psComplete || round >= bound)
            break;
        Attempted = true;
        Advance();
    }
    if (SavedState == psPaused) {
        m_objectManager->GradeAll();
        m_objectManager->ClearControls();
        SetState(psPaused);
        Hooks.DoChange();
    } else if (SavedState == psWaitingInput) {
        // Put back last, since every Advance and StartDetour on the way here set the count to 0.
        Tries = SavedTries;
    }
}

bool TQMXProblem::RetakeDetour(QStringList &pending)
{
    if (!CurrentStep || !CurrentStep->HasDetour())
        return false;
    const QString name = CurrentStep->Name();
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (pending[i].compare(name, Qt::CaseInsensitive) == 0) {
            // Removed before the detour starts, so each entry is used once. A name listed twice
            // stands for two detours from that step, taken on two separate visits.
            pending.removeAt(i);
            // The student left the step for its detour without its answers
            // being graded; the replay does the same.
            StartDetour(name);
            return true;
        }
    }
    return false;
}

void TQMXProblem::Redisplay()
{
    const int rememberedTries = Tries;
    const TQMXProblemState rememberedState = State;
    const QString rememberedStep = CurrentStep ? CurrentStep->Name() : QString();
    QStringList detours = m_windowManager->TakenDetours();
    struct Restore {
        TQMXProblem *p;
        int tries;
        // Runs on every way out, exceptions included. Tries needs it because each Advance of the
        // replay resets the count.
        ~Restore()
        {
            p->Redisplaying = false;
            p->Tries = tries;
        }
    } restore{this, rememberedTries};
    // Must be set before the first Advance: it stops Advance from querying completion and makes
    // CheckComplete answer 1 at once. Unlike Display, this method does not call ComputeValues.
    Redisplaying = true;
    SavedState = psNotStarted;
    if (!Modes.Printing)
        PossiblePoints = 0;
    CurrentStep = nullptr;
    FrameSink().Build();
    m_controller->Rewind();
    m_controller->ClearDetours();
    m_objectManager->ClearControls();
    m_objectManager->ClearSuspendedControls();
    m_objectManager->ResetDisplayStates();
    ResetSocraticProgress();
    ClearSocraticPoints();
    ClearSocraticValues();
    Advance();
    if (Modes.Recording && ProblemType == qmxSocraticEx) {
        if (rememberedState == psWaitingHint)
            SavedState = psWaitingHint;
        ReplaySocraticRecord();
    } else if (Modes.Recording) {
        const int bound = ReplayBound();
        for (int round = 0; CurrentStep && round < bound; ++round) {
            // A completed problem is replayed until it is complete again, even past the remembered
            // step; otherwise the replay stops on reaching that step by name, without regard to
            // case.
            if (rememberedState == psComplete ? State == psComplete
                                              : CurrentStep->Name().compare(rememberedStep, Qt::CaseInsensitive) == 0)
                break;
            if (RetakeDetour(detours))
                continue;
            m_objectManager->GradeAll();
            if (State == psComplete)
                break;
            Advance();
        }
        if (rememberedState == psPaused) {
            m_objectManager->GradeAll();
            m_objectManager->ClearControls();
            SetState(psPaused);
        }
    }
}

void TQMXProblem::Advance()
{
    // A slider or data window of the step being left goes with it.
    CloseToolWindow();
    Tries = 0;
    m_objectManager->ClearControls();
    // A step that both asks and pauses needs two calls: the first turns waiting for input into
    // paused, and the second finds the state paused and moves on.
    if (State == psWaitingInput && CurrentStep && CurrentStep->Pause) {
        SetState(psPaused);
    } else if (ProblemType == qmxSocraticEx && CurrentStep) {
        SocraticAdvance();
    } else {
        // Each call runs an action, shows a detour step or ends the script,
        // so this ends; the bound guards against a damaged script.
        int bound = m_controller->GetActionCount() + 2;
        for (int w = 0; w < m_windowManager->GetWindowCount(); ++w)
            bound += m_windowManager->GetWindow(w)->GetStepCount();
        for (int i = 0; i < bound && !m_controller->RunNextAction(); ++i) {
        }
    }
    if (ProblemType == qmxSocraticEx && CurrentStep && State != psComplete)
        AdjustSocraticPoints(-1);
    if (Modes.ReviewMode && !Modes.Recording)
        m_objectManager->ShowGradedReview();
    // During a Socratic replay the intermediate steps neither take the focus nor query completion
    // nor announce a change.
    if (SocraticReplaying)
        return;
    Hooks.FocusFirstControl();
    // Completion is queried when the problem is complete, or after every advance under aggressive
    // recording. QueryCompletion then sends code 2 for a problem still under way.
    if (!Displaying && !Modes.TestItem && !Modes.ReviewMode && !Redisplaying &&
        (State == psComplete || (Modes.AggressiveRecording && Modes.Recording)))
        QueryCompletion(Creditable);
    Hooks.DoChange();
}

bool TQMXProblem::ShowStep(const QString &name, const QString &prefix, bool forceNewLine)
{
    IQMXFrameSink &sink = FrameSink();
    auto *step = name.isEmpty() ? nullptr : dynamic_cast<TQMXStep *>(FindStep(name));
    if (!step) {
        if (!name.isEmpty())
            Ui::service().messageDlg(QStringLiteral("Step with name \"%1\" does not exist").arg(name), MsgKind::Error,
                                     mbOK);
        else if (!prefix.isEmpty() && CurrentStep) {
            // An empty name with a prefix only adds text to the current step's window; the step no
            // longer counts as having graded controls.
            CurrentStep->HasGradedControls = false;
            sink.AppendContent(CurrentStep->GetWindow(), prefix, slmNextLine, nullptr);
        }
        // True tells the caller to stop here, as StartDetour does, so a missing step does not let
        // it run on to the next one.
        return true;
    }
    CurrentStep = step;
    StepChecked = false;
    // Cleared before the content is appended, because PlaceStepControls only raises these flags
    // and would otherwise leave those of an earlier showing standing.
    step->HasGradedControls = false;
    step->CutShort = false;
    step->HasBrokenAnswers = step->Unanswerable = false;
    const int mode = forceNewLine ? int(slmNextLine) : int(step->NewLineMode);
    step->ResetSocratic();
    TQMXWindow *window = step->GetWindow();
    if (!sink.HasFrame(window))
        throw QbException(QStringLiteral("Could not find window for step <%1>.").arg(name));
    if (step->ClearFrame)
        sink.ClearContent(window);
    // The prefix takes over the step's own line mode, and the content then starts on the line
    // below it.
    if (!prefix.isEmpty()) {
        sink.AppendContent(window, prefix, mode, nullptr);
        sink.AppendContent(window, step->Content, slmNextLine, step);
    } else {
        sink.AppendContent(window, step->Content, mode, step);
    }
    // The step's controls are all placed: a drawing or a point answer
    // placed before its graph (in this step or an earlier one shown with
    // it) is set up on the graph now.
    TQMXPlacedControls::RefreshGraphControls(*m_objectManager);
    Checking = false;
    // Answers were placed but none can be given: the step waits, so that the
    // student is told it cannot be answered, instead of passing as if it
    // asked nothing.
    if (step->HasBrokenAnswers && !step->HasGradedControls)
        step->HasGradedControls = step->Unanswerable = true;
    // False means the step neither asks nor pauses, so the state is left alone and the caller can
    // show the next step. When a step does both, waiting for input wins and the pause comes with
    // the next Advance.
    const bool result = step->Pause || step->HasGradedControls;
    if (step->HasGradedControls)
        SetState(psWaitingInput);
    else if (step->Pause)
        SetState(psPaused);
    if (ProblemType == qmxSocraticEx && step->HasGradedControls)
        m_objectManager->ClearSuspendedControls();
    return result;
}

void TQMXProblem::PlaceStepControls(TQMXStep *step, const QString &content)
{
    if (content.trimmed().isEmpty())
        return;
    xml::XmlDocument doc;
    try {
        doc = xml::XmlDocument::parse(content);
    } catch (const std::exception &) {
        return; // unreadable step text places nothing
    }
    if (doc.isNull() || doc.documentElement().isNull())
        return;
    static const QRegularExpression nameRe(QStringLiteral("name\\s*=\\s*'?([^'\\s]+)'?"));
    for (const xml::XmlElement &control : doc.documentElement().elementsByTagName("control")) {
        QRegularExpressionMatch m = nameRe.match(control.attribute("data"));
        if (!m.hasMatch())
            continue;
        const QString path = m.captured(1);
        // With name='rate.units' the object looked up is "rate" and PropPath becomes "units". A
        // name without a dot, or with one only in front, is looked up whole and has an empty path.
        const qsizetype dot = path.indexOf(QLatin1Char('.'));
        TQMXNamedObject *object = m_objectManager->FindObject(dot > 0 ? path.left(dot) : path);
        if (!object)
            continue;
        auto info = std::make_unique<TQMXControlInfo>();
        info->NamedObject = object;
        info->Step = step;
        info->PropPath = dot > 0 ? path.mid(dot + 1) : QString();
        // The object manager takes over the record; the returned pointer is what the object is
        // asked about below. With a null step the record is still added, but no flags are raised.
        TQMXControlInfo *placed = m_objectManager->AddControlInfo(std::move(info));
        if (step && object->IsGraded(placed))
            step->HasGradedControls = true;
        if (step && object->CannotBeAnswered(placed))
            step->HasBrokenAnswers = true;
    }
}

// ---- answers ----

bool TQMXProblem::CheckAnswer()
{
    Checking = true;
    StepChecked = true;
    // A held step is still graded, but its count stays at 0 and the result below is forced to
    // false, so the caller does not treat it as passed.
    Tries = Modes.HoldStep ? 0 : Tries + 1;
    Attempted = true;
    bool result = m_objectManager->CheckAnswer();
    if (Modes.HoldStep)
        result = false;
    // A Socratic problem goes over to waiting for a hint only when the answer failed although
    // everything was answered and the step has no graded controls left.
    if (ProblemType == qmxSocraticEx && !result && m_objectManager->AllAnswered() && CurrentStep &&
        !CurrentStep->HasGradedControls) {
        SetState(psWaitingHint);
        Hooks.DoChange();
    }
    return result;
}

bool TQMXProblem::StartDetour(const QString &stepName)
{
    if (ProblemType != qmxGuidedSolution)
        return true;
    TQMXElement *element = FindStep(stepName);
    auto *step = dynamic_cast<TQMXStep *>(element);
    if (step && step->HasDetour()) {
        step->DetourTaken = true;
        FrameSink().RemoveLastContent(step->GetWindow());
        // The abandoned text's answers go with it: only the detour's answers
        // are graded from here, and they start with their own tries. (Its
        // controls are freed later, so their records are dropped now.)
        m_objectManager->ClearControls();
        Tries = 0;
        StepChecked = false;
        // Pushed before its steps are shown, so the controller already knows the detour when one
        // of them waits.
        m_controller->PushDetour(step);
        TQMXDetour *detour = step->Detour();
        bool waited = false;
        for (int i = 0; i < detour->GetStepCount() && !waited; ++i) {
            // Left at the last step shown: if steps 0 and 1 ask nothing and step 2 waits,
            // CurrentIndex stays 2.
            detour->CurrentIndex = i;
            waited = ShowStep(detour->GetDetourStep(i)->StepName, QString(), i == 0);
        }
        // No step of the detour waited, so the problem pauses to let the student read it before
        // the next advance.
        if (!waited)
            SetState(psPaused);
    }
    Hooks.DoChange();
    return true;
}

void TQMXProblem::ClearInputs()
{
    Tries = 0;
    // The feedback on the old answer goes with it.
    Feedback().CloseFeedback();
    m_objectManager->ClearInputs();
    Hooks.DoChange();
}

void TQMXProblem::UnlockAndReset()
{
    Tries = 0;
    // Unlike ClearInputs, this leaves the feedback open and does not call the object manager's
    // ClearInputs.
    m_objectManager->UnlockInputs();
    Hooks.DoChange();
}

bool TQMXProblem::IsAnswerCorrect() { return m_objectManager->GetResult() == gcCorrect; }
void TQMXProblem::RevealAnswers() { m_objectManager->RevealAnswers(); }
void TQMXProblem::StoreResponses() { m_objectManager->StoreResponses(); }
bool TQMXProblem::AllAnswered() { return m_objectManager->AllAnswered(); }
bool TQMXProblem::AnyAnswered() { return m_objectManager->AnyAnswered(); }
QString TQMXProblem::GetInstructions() { return m_objectManager->GetInstructions(); }
double TQMXProblem::GetScore() const { return m_objectManager->GetScore(); }

void TQMXProblem::AnswerChanged()
{
    if (Modes.Printing)
        return;
    // Answered is only ever raised here; emptying the inputs again does not lower it.
    if (!Answered && m_objectManager->AnyAnswered())
        Answered = true;
    Hooks.DoChange();
}

void TQMXProblem::UpdateLayout() { FrameSink().UpdateLayout(); }

// ---- completion ----

int TQMXProblem::QueryResult(bool forced)
{
    // Forced (the page asks for the review data): the answers are graded,
    // so each object holds the student's answer, but nobody is asked.
    if (forced) {
        m_objectManager->GetResult();
        return 1;
    }
    if (!Hooks.OnQueryCompletion)
        return 1;
    const TQMXGradeCode code = m_objectManager->GetResult();
    // The hook gets 1 for correct, -1 for empty and 0 for every other grade.
    return Hooks.OnQueryCompletion(this, code == gcCorrect ? 1 : code == gcEmpty ? -1 : 0);
}

int TQMXProblem::QueryCompletion(bool flag)
{
    if (ProblemType == qmxGuidedSolution || ProblemType == qmxSampleProblem || !Hooks.OnQueryCompletion)
        return 1;
    int code = flag ? 1 : 0;
    // While recording an unfinished problem, code 2 replaces the credit flag, whichever value it
    // had.
    if (Modes.Recording && State != psComplete)
        code = 2;
    return Hooks.OnQueryCompletion(this, code);
}

int TQMXProblem::CheckComplete()
{
    if (!Modes.Recording || Modes.ReviewMode || Redisplaying)
        return 1;
    // Called for the grading it does; the grade itself is not used, and credit depends on
    // Creditable and Attempted.
    m_objectManager->GetResult();
    return QueryCompletion(Creditable && Attempted);
}

// ---- initial values ----

int TQMXProblem::GetInitialValueIndex(int count)
{
    // Drawn once and then kept, so later calls agree on the same set. With a count of 0 nothing is
    // drawn and -1 is returned.
    if (InitialValueIndex == -1 && count > 0)
        InitialValueIndex = Random::global().nextInt(count);
    return InitialValueIndex;
}

void TQMXProblem::SetCustomInitialValue(int n)
{
    // A negative n drops the stored choice, and the next GetInitialValueIndex with a positive
    // count draws afresh. With n = 3, "useiv" is stored as "3" and that index is returned without
    // a draw.
    if (n < 0) {
        RemoveMetaValue(QStringLiteral("useiv"));
        InitialValueIndex = -1;
        UsingInitialValues = qmxRandomValues;
    } else {
        SetMetaValue(QStringLiteral("useiv"), QString::number(n));
        InitialValueIndex = n;
        UsingInitialValues = qmxCustomInitialValues;
    }
}
