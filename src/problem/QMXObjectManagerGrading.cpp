// Grading of the current step (a verdict, made without touching a control),
// the display of the verdict (the choice of feedback, shown through the
// problem's feedback), combination of grade codes, and the bulk operations
// over all placed controls. What differs by kind comes from the kind
// table's answer traits and from the objects themselves.
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectContracts.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <optional>

namespace {

// This text and kBadFormat already carry their text tags and go to the popup as they stand.
// kFormFirst, kCutShort and kUnanswerable are bare and pass through wrapText on their way to a
// popup.
const QString kNotComplete =
    QStringLiteral("<text>Your expression is not complete.  Make sure that all blue boxes are filled in.</text>");
const QString kBadFormat = QStringLiteral("<text>Sorry, your answer is not in the correct format.  Please make sure "
                                          "there are no mismatched parentheses in your answer.</text>");
const QString kFormFirst = QStringLiteral(
    "Although your answer is equal to the correct answer, it is not in the correct form. Be sure to read any "
    "instructions given in the problem.  If there are no special instructions, ");
const QString kFormDefaultEnd = QStringLiteral("make sure your answer is fully simplified.");
// Also serves as a marker: GradeStep puts this text into the verdict's message and showCutShort
// recognises it there by comparison. It must stay without tags and differ from messages a
// control's grading may leave.
const QString kCutShort = QStringLiteral("Part of this step could not be shown, so it cannot be graded. Please tell "
                                         "your instructor.");
// Used like kCutShort as a marker in the verdict, and returned bare by GetInstructions, which is
// another reason why it holds no tags.
const QString kUnanswerable = QStringLiteral("This question cannot be answered: it was set up with an answer that "
                                             "cannot be given. Please tell your instructor.");
const QString kSocraticTryAgain = QStringLiteral("<text>Please try again or select a hint.</text>");
const QString kSocraticSelectHint = QStringLiteral("<text>Your answer is not correct. Please select a hint.</text>");

QString wrapText(const QString &text) { return QStringLiteral("<text>") + text + QStringLiteral("</text>"); }

const TQMXAnswerTraits &traits(const TQMXControlInfo *info) { return AnswerTraits(info->NamedObject.data()); }

// The records are copied first: feedback may run the event loop, and a
// control freed meanwhile drops its record from the list.
QList<TQMXControlInfo *> snapshot(const TQMXControlList &controls)
{
    // Only pointers go into the list; the control list keeps ownership of the records. Changes to
    // its vector during a loop therefore do not disturb the iteration.
    QList<TQMXControlInfo *> list;
    for (const auto &c : controls.Records())
        list.append(c.get());
    return list;
}

// ---- what a wrong answer shows ----
//
// Each view shows its message and answers the popup's result, or answers
// nothing when the verdict is not its kind; the first that shows wins.

bool isEmptyOrIncomplete(const TQMXVerdict &v) { return v.Code == gcEmpty || v.Code == gcIncomplete; }

// The 0 is the width argument, for which ShowFinalMessage passes a value of its own when it sets
// two graphs side by side.
int popup(TQMXObjectManager &m, const QString &markup, bool modal)
{
    return m.GetProblem()->ShowPopupMessage(markup, 0, modal);
}

// Part of the step could not be shown, or none of its answers can be given.
std::optional<int> showCutShort(TQMXObjectManager &m, const TQMXVerdict &v)
{
    // The code alone is not enough, because boxes left unfilled give gcEmpty or gcIncomplete too;
    // the message text tells the cases apart.
    if (!isEmptyOrIncomplete(v) || (v.Message != kCutShort && v.Message != kUnanswerable))
        return std::nullopt;
    return popup(m, wrapText(v.Message), v.LastTry);
}

// An empty answer that says what is missing (a drawing with too few
// objects).
std::optional<int> showWhatIsMissing(TQMXObjectManager &m, const TQMXVerdict &v)
{
    if (v.Code != gcEmpty || v.Message.isEmpty())
        return std::nullopt;
    return popup(m, wrapText(v.Message), v.LastTry);
}

// Takes every empty or incomplete verdict the two views before it let through, so it has to stand
// after them in the table. Any other message in the verdict is not shown here.
std::optional<int> showFillTheBoxes(TQMXObjectManager &m, const TQMXVerdict &v)
{
    if (!isEmptyOrIncomplete(v))
        return std::nullopt;
    return popup(m, kNotComplete, v.LastTry);
}

std::optional<int> showBadFormat(TQMXObjectManager &m, const TQMXVerdict &v)
{
    if (v.Code != gcBadFormat)
        return std::nullopt;
    // Not modal even on the last try, unlike the other popups of these views. ShowVerdict still
    // goes on to finish the controls with the result.
    return popup(m, kBadFormat, false);
}

// One graded control, not simplified or wrong with a message of its own:
// the object's matching wrong message, else the step's, else the form or
// the grading's message.
std::optional<int> showFormOrMessage(TQMXObjectManager &m, const TQMXVerdict &v)
{
    // The size counts all graded controls, the correct ones included. With two answers of which
    // one is not simplified, this view steps aside and the object's or the step's message gets its
    // turn.
    if ((v.Code != gcNotSimplified && v.Code != gcIncorrectWithMessage) || v.Controls.size() != 1)
        return std::nullopt;
    int modalResult = 0;
    // The cast gives null both for an object without matching messages and for one that is gone,
    // so the step's messages are tried in either case.
    auto *matching = dynamic_cast<IQMXMatchingWrongMessage *>(v.FailingObject.data());
    if (matching && matching->ShowMatchingWrongMessage(v.Failing, v.LastTry, modalResult))
        return modalResult;
    if (m.ShowStepWrongMessage(v.LastTry, modalResult))
        return modalResult;
    // kFormFirst ends in an open clause, so the grading's message must be written as its
    // continuation. With an empty message the sentence closes with "make sure your answer is fully
    // simplified."
    if (v.Code == gcNotSimplified)
        return popup(m, wrapText(kFormFirst + (v.Message.isEmpty() ? kFormDefaultEnd : v.Message)), v.LastTry);
    return popup(m, wrapText(v.Message), v.LastTry);
}

// The failing object's own wrong message (its default one for a wrong
// number of objects).
std::optional<int> showObjectMessage(TQMXObjectManager &, const TQMXVerdict &v)
{
    // Null when no control failed, as in a verdict GradeStep turned incomplete for a cut-short
    // step, or when the object has gone since grading.
    TQMXNamedObject *object = v.FailingObject;
    int modalResult = 0;
    if (!object)
        return std::nullopt;
    const bool shown = v.Code == gcWrongObjectCount ? object->ShowDefaultWrongMessage(v.Failing, v.LastTry, modalResult)
                                                    : object->ShowWrongMessage(v.Failing, v.LastTry, modalResult);
    // The optional keeps "nothing shown" apart from "shown, with result 0"; a bare number could
    // not tell ShowVerdict whether to try the next view.
    return shown ? std::optional<int>(modalResult) : std::nullopt;
}

std::optional<int> showStepMessage(TQMXObjectManager &m, const TQMXVerdict &v)
{
    int modalResult = 0;
    return m.ShowStepWrongMessage(v.LastTry, modalResult) ? std::optional<int>(modalResult) : std::nullopt;
}

// A wrong number of drawn objects, told by the grading.
std::optional<int> showCountMessage(TQMXObjectManager &m, const TQMXVerdict &v)
{
    // Comes after the object's and the step's messages in the table, so the count told by the
    // grading appears only when neither of them had something to show.
    if (v.Code != gcWrongObjectCount || v.Message.isEmpty())
        return std::nullopt;
    return popup(m, wrapText(v.Message), v.LastTry);
}

// Nothing more particular: try again (or pick a hint), or, with one try
// only, the final message.
std::optional<int> showTryAgain(TQMXObjectManager &m, const TQMXVerdict &v)
{
    // This view always answers a value, which makes it the end of the search. With a limit above 1
    // the tries are not used up here, since ShowVerdict deals with that case before it reaches the
    // views.
    TQMXProblem *problem = m.GetProblem();
    if (problem->ProblemType == qmxSocraticEx)
        return popup(m, v.TryLimit > 1 ? kSocraticTryAgain : kSocraticSelectHint, v.LastTry);
    if (v.TryLimit > 1)
        return problem->ShowTryAgain(v.LastTry);
    // With a limit of at most 1 there is no further try to offer, so the correct answer is told at
    // once. This also happens while the step is held, although LastTry is then false.
    return m.ShowFinalMessage();
}

// How a wrong answer's feedback ends on the last try: the answers are shown
// and locked (Finish), or a Socratic problem goes on to its hints.
enum class WrongAnswerEnding { Finish, Socratic };

struct WrongAnswerView {
    std::optional<int> (*show)(TQMXObjectManager &, const TQMXVerdict &);
    WrongAnswerEnding ending;
};

// The order decides what the student sees, because the first view that answers wins. Views with
// narrow conditions precede broad ones: showCutShort and showWhatIsMissing before
// showFillTheBoxes, and showTryAgain, which accepts everything, last.
constexpr WrongAnswerView kWrongAnswerViews[] = {
    {showCutShort, WrongAnswerEnding::Finish},      {showWhatIsMissing, WrongAnswerEnding::Finish},
    {showFillTheBoxes, WrongAnswerEnding::Finish},  {showBadFormat, WrongAnswerEnding::Finish},
    {showFormOrMessage, WrongAnswerEnding::Finish}, {showObjectMessage, WrongAnswerEnding::Finish},
    {showStepMessage, WrongAnswerEnding::Socratic}, {showCountMessage, WrongAnswerEnding::Finish},
    {showTryAgain, WrongAnswerEnding::Socratic},
};

} // namespace

bool TQMXObjectManager::IsGradedControl(TQMXControlInfo *info)
{
    // The object must be tested before IsGraded is called on it, as a record can outlive its
    // object. Callers rely on this and use NamedObject without a test of their own once this has
    // answered true.
    return info && info->NamedObject && info->ErrorText.isEmpty() && info->NamedObject->IsGraded(info);
}

TQMXGradeCode TQMXObjectManager::GetResult()
{
    // The flags start as if all were correct and all empty, so a step without graded controls
    // gives gcCorrect. One correct and one empty answer give gcIncorrect; one wrong and one
    // manually graded answer give gcManualGrade.
    bool allCorrect = true, allEmpty = true, anyManual = false;
    for (TQMXControlInfo *info : snapshot(m_controls)) {
        if (!IsGradedControl(info))
            continue;
        const TQMXGradeCode code = info->NamedObject->Grade(info);
        allCorrect = allCorrect && code == gcCorrect;
        allEmpty = allEmpty && code == gcEmpty;
        anyManual = anyManual || code == gcManualGrade;
    }
    // Stands before the test for all correct, so a step that is cut short or cannot be answered
    // never results in gcCorrect: it is gcEmpty while nothing is filled in and gcIncorrect
    // otherwise.
    if (const TQMXStep *step = GetProblem() ? GetProblem()->CurrentStep : nullptr;
        step && (step->CutShort || step->Unanswerable))
        return allEmpty ? gcEmpty : gcIncorrect;
    if (allCorrect)
        return gcCorrect;
    if (allEmpty)
        return gcEmpty;
    return anyManual ? gcManualGrade : gcIncorrect;
}

// Collects the graded controls first and grades them in a second loop, then settles the code,
// records the statistics and works out the tries. Each call adds statistics entries, so code that
// only wants to know the result uses GetResult.
TQMXVerdict TQMXObjectManager::GradeStep()
{
    TQMXProblem *problem = GetProblem();
    TQMXVerdict verdict;
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (IsGradedControl(info)) {
            verdict.Controls.append({info, gcCorrect});
            // The most generous control sets the limit for the whole step: controls with 1 and 3
            // tries give a limit of at least 3.
            verdict.TryLimit = std::max(verdict.TryLimit, info->NamedObject->GetMaxTries());
        }
    for (TQMXVerdict::Graded &graded : verdict.Controls) {
        TQMXControlInfo *info = graded.Info;
        if (!info->NamedObject)
            continue;
        graded.Code = info->NamedObject->Grade(info);
        // The first control that is not correct, in the order of placement, supplies the code,
        // message and object for the feedback. The loop goes on all the same, because the later
        // codes are needed for the marks and the statistics.
        if (graded.Code != gcCorrect && !verdict.Failing) {
            verdict.Code = graded.Code;
            verdict.Failing = info;
            verdict.FailingObject = info->NamedObject;
            verdict.Message = info->GradeMessage;
        }
    }
    // Replaces only a correct outcome, so a real mistake keeps its own code and message. Failing
    // stays null here, which keeps the views from asking an object for its message.
    if (problem->CurrentStep && problem->CurrentStep->CutShort && verdict.Code == gcCorrect) {
        verdict.Code = gcIncomplete;
        verdict.Message = kCutShort;
    } else if (problem->CurrentStep && problem->CurrentStep->Unanswerable && verdict.Code == gcCorrect) {
        verdict.Code = gcIncomplete;
        verdict.Message = kUnanswerable;
    }
    const int tries = problem->Tries;
    const QString stepName = problem->CurrentStep ? problem->CurrentStep->Name() : QString();
    for (const TQMXVerdict::Graded &graded : verdict.Controls)
        if (graded.Info->NamedObject)
            problem->AnswerStats.Add({graded.Info->NamedObject->Name(), graded.Info->PropPath, stepName, tries,
                                    int(graded.Code)});
    // With a limit of 3, try 2 sets neither flag and try 3 sets both; with a limit of 1 only
    // LastTry is set. A held step clears LastTry but not TriesUsedUp.
    verdict.LastTry = (verdict.TryLimit <= 1 || tries >= verdict.TryLimit) && !problem->Modes.HoldStep;
    verdict.TriesUsedUp = tries >= verdict.TryLimit && verdict.TryLimit > 1;
    return verdict;
}

bool TQMXObjectManager::ShowVerdict(const TQMXVerdict &verdict)
{
    // The marks on the controls come before any popup, and for correct answers too, so they are
    // already in place while a message is open.
    for (const TQMXVerdict::Graded &graded : verdict.Controls)
        if (graded.Info->NamedObject)
            graded.Info->NamedObject->ShowGrade(graded.Info, graded.Code);
    if (verdict.IsCorrect())
        return showCorrect(verdict);
    TQMXProblem *problem = GetProblem();
    const bool socratic = problem->ProblemType == qmxSocraticEx;
    // Work a person grades is handed in, not wrong: what the popups say of
    // it carries no verdict. The feedback is asked afresh on the way out,
    // as a display may have gone while a popup was open.
    struct HandedIn {
        TQMXProblem *problem;
        // Runs on every return below, after the popups and FinishControls, so the setting does not
        // carry over to the next verdict. For other codes the pointer is null and nothing is
        // reset.
        ~HandedIn()
        {
            if (problem)
                problem->Feedback().SetHandedIn(false);
        }
    } handedIn{verdict.Code == gcManualGrade ? problem : nullptr};
    if (handedIn.problem)
        problem->Feedback().SetHandedIn(true);
    // Goes before the views: once a limit above 1 is reached, the wrong messages of the object and
    // the step are skipped in favour of the final message.
    if (verdict.TriesUsedUp) {
        if (socratic) {
            problem->ShowPopupMessage(kSocraticSelectHint, 0, true);
            problem->NavigateSocratic(QString(), 0, QString(), false);
            return false;
        }
        const int r = ShowFinalMessage();
        FinishControls(r);
        // When help was chosen the step is not done, and FinishControls has left the answers
        // hidden and the inputs open. Any other result, including the 0 after a step's own final
        // message, ends the step.
        return r != mrNeedHelp;
    }
    for (const WrongAnswerView &view : kWrongAnswerViews) {
        const std::optional<int> modalResult = view.show(*this, verdict);
        if (!modalResult)
            continue;
        // After the last try the answers are shown and locked, or, in a
        // Socratic problem that goes on, put away while the student
        // chooses a hint.
        if (verdict.LastTry && view.ending == WrongAnswerEnding::Socratic && socratic) {
            problem->NavigateSocratic(QString(), 0, QString(), false);
            return false;
        }
        if (verdict.LastTry)
            FinishControls(*modalResult);
        return verdict.LastTry;
    }
    return verdict.LastTry;
}

bool TQMXObjectManager::showCorrect(const TQMXVerdict &verdict)
{
    TQMXProblem *problem = GetProblem();
    // A step without graded controls counts as correct but gets no message, since there was no
    // answer to praise.
    if (!verdict.Controls.isEmpty()) {
        problem->Feedback().CloseFeedback();
        bool shown = false;
        // One right message is enough: the first object that shows one ends the search, and the
        // step's or the standard message is used only if none did.
        for (const TQMXVerdict::Graded &graded : verdict.Controls)
            if (TQMXControlInfo *info = graded.Info; info->NamedObject && info->NamedObject->ShowRightMessage(info)) {
                shown = true;
                break;
            }
        if (!shown) {
            TQMXMessage *correct = problem->CurrentStep ? problem->CurrentStep->CorrectMessage() : nullptr;
            // The step's correct message is shown only when it names steps; otherwise the standard
            // feedback appears, even if the step has such a message.
            if (correct && correct->NamesSteps())
                correct->Show(true);
            else
                problem->Feedback().ShowCorrect();
        }
    }
    // Locks every control that has an object, not just the graded ones. UnlockInputs covers the
    // same set.
    if (!problem->Modes.HoldStep)
        for (TQMXControlInfo *info : snapshot(m_controls))
            if (info->NamedObject)
                info->NamedObject->LockInput(info);
    return true;
}

bool TQMXObjectManager::ShowStepWrongMessage(bool modal, int &modalResult)
{
    modalResult = 0;
    TQMXProblem *problem = GetProblem();
    TQMXStep *step = problem ? problem->CurrentStep : nullptr;
    if (!step)
        return false;
    // The first message whose condition holds wins, so the order of the step's wrong messages
    // matters: a message with a broad condition hides the ones after it.
    for (int i = 0; i < step->GetWrongMessageCount(); ++i) {
        TQMXMessage *m = step->GetWrongMessage(i);
        if (m->ConditionHolds()) {
            modalResult = m->Show(modal);
            return true;
        }
    }
    return false;
}

int TQMXObjectManager::ShowFinalMessage()
{
    TQMXProblem *problem = GetProblem();
    TQMXStep *step = problem->CurrentStep;
    // A final message that names steps replaces the whole listing of answers. The result of Show
    // is dropped and 0 returned.
    if (step && step->FinalMessage() && step->FinalMessage()->NamesSteps()) {
        step->FinalMessage()->Show(true);
        return 0;
    }
    QList<TQMXControlInfo *> graded;
    bool anyTable = false;
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (IsGradedControl(info)) {
            graded.append(info);
            anyTable = anyTable || traits(info).Final == TQMXFinalAnswer::MarkedCells;
        }
    QStringList lines{QStringLiteral("<text>Sorry, your answer is not correct.</text>")};
    int width = 0;
    // One table among the graded controls is enough for this form. It prints no answers, as the
    // marks in the cells show them, and the answers of other controls are not listed either.
    if (anyTable) {
        lines << QStringLiteral("<text/>")
              << QStringLiteral("<text>You have exceeded the maximum amount of tries.  Incorrect items will be marked "
                                "with red arrows. You can view your answer by hovering over the incorrect cell.</text>");
    } else if (graded.size() == 1 && traits(graded[0]).Final == TQMXFinalAnswer::Drawing) {
        TQMXNamedObject *object = graded[0]->NamedObject;
        auto *drawing = dynamic_cast<IQMXDrawingAnswer *>(object);
        const QString correct = drawing && drawing->IsSampleAnswer() ? QStringLiteral("<text>A sample correct answer: </text>")
                                                                     : QStringLiteral("<text>Correct answer: </text>");
        const QString yours = QStringLiteral("<text>Your answer: </text>");
        // The two graphs side by side; one above the other where the panel
        // the popup is shown over is too narrow for both (the margins and the
        // gap between them take kSideBySideMargin).
        constexpr int kSideBySideMargin = 40;
        // For example, graphs 300 wide need 2 * 300 + 40 = 640: a room of 640 still takes them
        // side by side, 639 stacks them. A room of 0 or less sets no limit and gives the
        // side-by-side form.
        const int graphWidth = drawing ? drawing->AnswerGraphWidth() : 0;
        const int room = problem->Feedback().PopupRoom();
        const bool stacked = room > 0 && 2 * graphWidth + kSideBySideMargin > room;
        // Stacked gives four rows of one cell, each heading above its graph; otherwise two rows of
        // two cells, headings first. The column count is read from the first row, so all rows must
        // have the same length.
        const QList<QStringList> rows =
            stacked ? QList<QStringList>{{correct}, {object->GetOutputMarkup()}, {yours}, {object->GetResponseMarkup()}}
                    : QList<QStringList>{{correct, yours}, {object->GetOutputMarkup(), object->GetResponseMarkup()}};
        QString table = QStringLiteral("<table rows=\"%1\" cols=\"%2\" borderhspacing=\"0\" cellpadding=\"0\" "
                                       "cellhspacing=\"0\">")
                            .arg(rows.size())
                            .arg(rows[0].size());
        for (const QStringList &row : rows)
            table += QStringLiteral("<row><cell>") + row.join(QStringLiteral("</cell><cell>")) +
                     QStringLiteral("</cell></row>");
        lines << table + QStringLiteral("</table>");
        if (!stacked)
            width = 71;
    } else {
        const bool plural = graded.size() >= 2;
        const QString sep = QStringLiteral("<text br=\"0\">, </text>");
        QStringList outputs, responses;
        // Both lists are filled in the same order, so the second correct answer belongs to the
        // second of the student's answers.
        for (TQMXControlInfo *info : graded) {
            outputs << info->NamedObject->GetOutputMarkup();
            responses << info->NamedObject->GetResponseMarkup();
        }
        lines << (plural ? QStringLiteral("<text>Correct answers: </text>") : QStringLiteral("<text>Correct answer: </text>"))
              << outputs.join(sep)
              << (plural ? QStringLiteral("<text>Your answers: </text>") : QStringLiteral("<text>Your answer: </text>"))
              << responses.join(sep);
    }
    return problem->ShowPopupMessage(lines.join(QLatin1Char('\n')), width, true);
}

void TQMXObjectManager::FinishControls(int modalResult)
{
    TQMXProblem *problem = GetProblem();
    // Choosing help leaves the controls as they are, so the student can go on with the step; only
    // the credit below is lost.
    if (modalResult != mrNeedHelp) {
        const bool socratic = problem->ProblemType == qmxSocraticEx;
        for (TQMXControlInfo *info : snapshot(m_controls)) {
            if (!info->NamedObject)
                continue;
            if (IsGradedControl(info)) {
                // Asks the object for its present state, not the verdict. In a Socratic problem
                // the wrong answer is locked without the correct one being shown.
                if (!info->NamedObject->IsCorrect() && !socratic)
                    info->NamedObject->ShowCorrectAnswer(info);
                info->NamedObject->LockInput(info);
            } else if (traits(info).LockedWhenFinished) {
                info->NamedObject->LockInput(info);
            }
        }
    }
    // Outside the condition on purpose of the rule that a step finished this way earns no credit,
    // whether or not help was chosen.
    problem->Creditable = false;
}

void TQMXObjectManager::GradeAll()
{
    TQMXProblem *problem = GetProblem();
    const bool socratic = problem->ProblemType == qmxSocraticEx;
    // Goes over every control with an object, not only those IsGradedControl accepts. Each is
    // graded, marked, corrected if need be and locked last, after its display is final.
    for (TQMXControlInfo *info : snapshot(m_controls)) {
        // An answer that can never be given was left out of grading when
        // the student played; a replay leaves it out the same way.
        if (!info->NamedObject || info->NamedObject->CannotBeAnswered(info))
            continue;
        const TQMXGradeCode code = info->NamedObject->Grade(info);
        if (info->NamedObject)
            info->NamedObject->ShowGrade(info, code);
        if (code != gcCorrect) {
            if (!socratic)
                info->NamedObject->ShowCorrectAnswer(info);
            // Any code but gcCorrect counts, so an empty or manually graded answer takes the
            // credit away as well.
            problem->Creditable = false;
        }
        if (info->NamedObject)
            info->NamedObject->LockInput(info);
    }
}

void TQMXObjectManager::ShowGradedReview()
{
    // Must be set before GradeAll, which only ever clears it. Afterwards it is still true only if
    // no control taken into account was less than correct.
    GetProblem()->Creditable = true;
    GradeAll();
}

bool TQMXObjectManager::AllAnswered(bool drawingsToo)
{
    // A drawing may be checked while empty: its grading tells the student
    // how many objects are missing. It still counts as not answered
    // (AnyAnswered), so an untouched drawing is no attempt.
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (IsGradedControl(info) && info->NamedObject->IsEmpty(info) &&
            (drawingsToo || traits(info).Role != TQMXAnswerRole::Drawing))
            return false;
    // Also the answer for a step without graded controls, where AnyAnswered gives false; the two
    // are not opposites. A filled field beside an empty drawing gives true, but false with
    // drawingsToo.
    return true;
}

bool TQMXObjectManager::AnyAnswered()
{
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (IsGradedControl(info) && !info->NamedObject->IsEmpty(info))
            return true;
    return false;
}

void TQMXObjectManager::StoreResponses()
{
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (IsGradedControl(info))
            info->NamedObject->SaveResponse(info);
}

void TQMXObjectManager::ClearInputs()
{
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (IsGradedControl(info))
            info->NamedObject->ClearInput(info);
}

void TQMXObjectManager::UnlockInputs()
{
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (info->NamedObject)
            info->NamedObject->UnlockInput(info);
}

// Differs from FinishControls in two ways: the correct answers are shown in Socratic problems too,
// and the problem's credit is left alone.
void TQMXObjectManager::RevealAnswers()
{
    for (TQMXControlInfo *info : snapshot(m_controls)) {
        if (IsGradedControl(info)) {
            if (!info->NamedObject->IsCorrect())
                info->NamedObject->ShowCorrectAnswer(info);
            info->NamedObject->LockInput(info);
        } else if (traits(info).LockedWhenFinished) {
            info->NamedObject->LockInput(info);
        }
    }
}

void TQMXObjectManager::SuspendInputs()
{
    m_suspended.Clear();
    const bool socratic = GetProblem()->ProblemType == qmxSocraticEx;
    for (TQMXControlInfo *info : snapshot(m_controls))
        if (IsGradedControl(info)) {
            info->NamedObject->SuspendInput(info);
            // A Socratic problem goes on to other steps, whose display drops the placed records,
            // so copies are kept for ResumeInputs. They are made after SuspendInput and carry what
            // that call left in the record.
            if (socratic)
                m_suspended.Add(info->Clone());
        }
}

void TQMXObjectManager::ResumeInputs()
{
    TQMXProblem *problem = GetProblem();
    // Only with kept records are the placed ones replaced; otherwise the controls stay and are
    // just unlocked and reset. The old records are cleared first, or the restored ones would be
    // added beside them.
    if (!m_suspended.IsEmpty()) {
        m_controls.Clear();
        for (const auto &s : m_suspended.Records())
            m_controls.Add(s->Clone());
        m_suspended.Clear();
        problem->SetState(psWaitingInput);
        // SuspendInputs keeps graded controls only, so the step has some again once they are back.
        if (problem->CurrentStep)
            problem->CurrentStep->HasGradedControls = true;
    }
    problem->UnlockAndReset();
}

QString TQMXObjectManager::GetInstructions()
{
    TQMXProblem *problem = GetProblem();
    int c = 0, a = 0, x = 0, n = 0, g = 0, e = 0;
    QList<TQMXControlInfo *> tables;
    TQMXControlInfo *lastX = nullptr, *lastN = nullptr, *lastG = nullptr;
    // Counts the graded controls by role and remembers the last one of each cursor and drawing
    // role; with several of a kind, the prompt comes from the last placed.
    for (TQMXControlInfo *info : snapshot(m_controls)) {
        if (!IsGradedControl(info))
            continue;
        switch (traits(info).Role) {
        case TQMXAnswerRole::Field: ++c; break;
        case TQMXAnswerRole::Choice: ++a; break;
        case TQMXAnswerRole::PointCursor: ++x; lastX = info; break;
        case TQMXAnswerRole::LineCursor: ++n; lastN = info; break;
        case TQMXAnswerRole::Drawing: ++g; lastG = info; break;
        case TQMXAnswerRole::Essay: ++e; break;
        case TQMXAnswerRole::Table: tables.append(info); break;
        case TQMXAnswerRole::None: break;
        }
    }
    auto prompt = [](TQMXControlInfo *info) {
        QString text;
        // An object that offers no prompt gives an empty text, which tablePrompt leaves out so
        // that no double blanks arise.
        if (auto *p = dynamic_cast<IQMXStatusPrompt *>(info->NamedObject.data()))
            p->GetStatusPrompt(info, text);
        return text;
    };
    auto tablePrompt = [&]() {
        QStringList texts;
        for (TQMXControlInfo *info : tables) {
            QString t = prompt(info);
            if (!t.isEmpty())
                texts << t;
        }
        return texts.join(QLatin1Char(' '));
    };
    // Overrides all counts, so the student is not told to enter something that cannot be given.
    if (problem->CurrentStep && problem->CurrentStep->Unanswerable)
        return kUnanswerable;
    const int t = int(tables.size());
    // A test item has no Check Answer button to point at.
    const bool test = problem->Modes.TestItem;
    // Completes the sentences below: "Enter your answers" becomes "Enter your answers, then click
    // Check Answer." or, in a test item, "Enter your answers."
    const QString check = test ? QString() : QStringLiteral(", then click Check Answer");
    // The tests run from particular to general and the first match returns. A cursor combined with
    // fields or choices must come before the cursor alone, whose own prompt would not mention the
    // other answers.
    if (x > 0 && (c > 0 || a > 0))
        return QStringLiteral("Use the arrow keys to plot your point. Enter your answers") + check + u'.';
    if (n > 0 && (c > 0 || a > 0))
        return test ? QStringLiteral("Use the arrow keys to plot your point. Then Enter your answers.")
                    : QStringLiteral("Use the arrow keys to plot your point. Enter your answers") + check + u'.';
    // Outside a test a drawing's prompt comes before the cursors'.
    if (g > 0 && !test)
        return prompt(lastG);
    if (x > 0)
        return prompt(lastX);
    if (n > 0)
        return prompt(lastN);
    // Reached only in a test item, where the cursors' prompts go first.
    if (g > 0)
        return prompt(lastG);
    if (t >= 1)
        return tablePrompt();
    if (c == 1 && a == 0)
        return QStringLiteral("Enter any number or expression in the edit field") + check + u'.';
    if (c > 1 && a == 0)
        return QStringLiteral("Enter any number or expression in each of the edit fields") + check + u'.';
    if (c == 0 && a > 0)
        return QStringLiteral("Click to select your answer") + check + u'.';
    if (test && e == 1)
        return QStringLiteral("Enter your answer in the form of an essay.");
    // What is left, such as 2 fields with 1 choice, essays outside a test, or a step with nothing
    // graded.
    return QStringLiteral("Enter your answers") + check + u'.';
}
