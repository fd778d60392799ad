// The multiple choice's grading and feedback: reading the choice control,
// single- and multiple-answer grading, the right, wrong and final messages.
#include "answers/QMXMultChoice.h"

#include "answers/QMXMCAnswerPanel.h"
#include "answers/QMXMCControl.h"
#include "problem/QMXProblem.h"

bool TQMXMultChoice::IsGraded(TQMXControlInfo *info)
{
    // Only the choice control takes an answer; the "hint" panel and the
    // labels only show one.
    return choiceControl(info) != nullptr;
}

bool TQMXMultChoice::IsEmpty(TQMXControlInfo *info)
{
    TQMXMCControl *control = choiceControl(info);
    if (!control)
        return true;
    if (MultiAnswers) {
        for (int i = 0; i < control->PanelCount(); ++i)
            if (control->Panel(i)->Marked)
                return false;
        return true;
    }
    return control->ChosenPosition < 0;
}

bool TQMXMultChoice::readButtons(TQMXMCControl *control)
{
    // The control's record of the choices (its marked panels, its chosen
    // position) is what the student set; a locked control's buttons show
    // the outcome instead.
    if (MultiAnswers) {
        bool any = false;
        for (int p = 0; p < control->PanelCount(); ++p)
            if (TQMXMCAnswer *a = AnswerAt(p)) {
                a->Chosen = control->Panel(p)->Marked;
                any = any || a->Chosen;
            }
        return any;
    }
    const TQMXMCAnswer *chosen = AnswerAt(control->ChosenPosition);
    Selected = chosen ? IndexOf(chosen) : -1;
    return chosen != nullptr;
}

TQMXGradeCode TQMXMultChoice::Grade(TQMXControlInfo *info)
{
    TQMXMCControl *control = choiceControl(info);
    if (!control)
        return gcIncorrect;
    // In review the saved state is graded; the control only shows it.
    const bool accepts = !Problem() || Problem()->AcceptsInput();
    const bool any = accepts ? readButtons(control) : AnyChosen();
    TQMXGradeCode code;
    if (!any) {
        if (!MultiAnswers)
            Selected = -1;
        code = gcEmpty;
    } else if (MultiAnswers) {
        code = gcCorrect;
        for (const auto &a : m_answers)
            if (a->Chosen != a->Correct)
                code = gcIncorrect;
    } else {
        code = GetAnswer(Selected)->Correct ? gcCorrect : gcIncorrect;
    }
    Correct = code == gcCorrect;
    Score = Correct ? GetMaxPoints() : 0;
    return code;
}

void TQMXMultChoice::SaveResponse(TQMXControlInfo *info)
{
    TQMXMCControl *control = choiceControl(info);
    if (control && (!Problem() || Problem()->AcceptsInput()))
        readButtons(control);
}

// ---- feedback ----

bool TQMXMultChoice::ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult)
{
    modalResult = 0;
    TQMXMCControl *control = choiceControl(info);
    if (control && !MultiAnswers) {
        if (TQMXMCAnswer *chosen = AnswerAt(control->ChosenPosition); chosen && chosen->Message.NamesSteps()) {
            modalResult = chosen->Message.Show(modal);
            return true;
        }
    }
    if (m_defaultMessage.NamesSteps()) {
        modalResult = m_defaultMessage.Show(modal);
        return true;
    }
    return false;
}

bool TQMXMultChoice::ShowRightMessage(TQMXControlInfo *)
{
    if (TQMXMCAnswer *correct = GetAnswer(LastCorrectIndex()); correct && correct->Message.NamesSteps()) {
        const bool mark = correct->Message.IsCorrectMessage;
        correct->Message.IsCorrectMessage = true;
        correct->Message.Show(true);
        correct->Message.IsCorrectMessage = mark;
        return true;
    }
    if (m_rightMessage && m_rightMessage->NamesSteps()) {
        m_rightMessage->Show(true);
        return true;
    }
    return false;
}

bool TQMXMultChoice::ShowFinalAnswerMessage()
{
    if (!Problem())
        return true;
    const QStringList lines{QStringLiteral("<text>Sorry, this is still not correct.  The correct answer is "),
                            OutputLabels().toHtmlEscaped(), QStringLiteral(".  Your answer was "),
                            ChosenOrEmpty().toHtmlEscaped(), QStringLiteral(".</text>")};
    Problem()->ShowPopupMessage(lines.join(QLatin1Char('\n')), 0, true);
    return true;
}
