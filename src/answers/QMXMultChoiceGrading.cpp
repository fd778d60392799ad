// The multiple choice's grading and feedback: the picks its control pushed,
// single- and multiple-answer grading, the right, wrong and final messages.
#include "answers/QMXMultChoice.h"

#include "answers/QMXMCAnswerPanel.h"
#include "answers/QMXMCControl.h"
#include "problem/QMXProblem.h"

bool TQMXMultChoice::AnyPicked() const
{
    return std::find(Picked.begin(), Picked.end(), true) != Picked.end();
}

void TQMXMultChoice::TakePicks(const TQMXMCControl *control)
{
    // The control's record of the choices (its marked panels, its chosen
    // position) is what the student set; a locked control's buttons show
    // the outcome instead.
    Picked.assign(m_answers.size(), false);
    for (int p = 0; p < control->PanelCount(); ++p) {
        const bool down = MultiAnswers ? control->Panel(p)->Marked : p == control->ChosenPosition;
        if (const TQMXMCAnswer *a = AnswerAt(p); a && down)
            Picked[size_t(IndexOf(a))] = true;
    }
}

void TQMXMultChoice::PickState()
{
    Picked.assign(m_answers.size(), false);
    for (size_t i = 0; i < m_answers.size(); ++i)
        Picked[i] = MultiAnswers ? m_answers[i]->Chosen : int(i) == Selected;
}

bool TQMXMultChoice::takePicked()
{
    Picked.resize(m_answers.size(), false);
    if (MultiAnswers) {
        for (size_t i = 0; i < m_answers.size(); ++i)
            m_answers[i]->Chosen = Picked[i];
        return AnyPicked();
    }
    const auto first = std::find(Picked.begin(), Picked.end(), true);
    Selected = first == Picked.end() ? -1 : int(first - Picked.begin());
    return Selected >= 0;
}

TQMXGrade TQMXMultChoice::Judge(TQMXControlInfo *info)
{
    // The "hint" panel and the labels hold no answer.
    if (info && !info->PropPath.isEmpty())
        return {gcIncorrect, {}, 0, false};
    // What was picked is taken first (in review the saved state is graded;
    // the control only shows it).
    TQMXGradeCode code;
    if (!AnyChosen()) {
        code = gcEmpty;
    } else if (MultiAnswers) {
        code = gcCorrect;
        for (const auto &a : m_answers)
            if (a->Chosen != a->Correct)
                code = gcIncorrect;
    } else {
        code = GetAnswer(Selected)->Correct ? gcCorrect : gcIncorrect;
    }
    return AllOrNothing(code);
}

void TQMXMultChoice::TakeAnswer(TQMXControlInfo *info)
{
    // The hint panel and the labels take nothing.
    if (info && !info->PropPath.isEmpty())
        return;
    SaveResponse(info);
    if (!MultiAnswers && !GetAnswer(Selected))
        Selected = -1;
}

void TQMXMultChoice::SaveResponse(TQMXControlInfo *)
{
    if (AcceptsInput())
        takePicked();
}

// ---- feedback ----

bool TQMXMultChoice::ShowWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    modalResult = 0;
    if (!MultiAnswers) {
        if (TQMXMCAnswer *chosen = GetAnswer(Selected); chosen && chosen->Message.NamesSteps()) {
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
