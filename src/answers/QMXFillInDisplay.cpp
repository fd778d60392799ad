// The fill-in's side of its controls: making and preparing the drop-down
// box and the ".output" / ".response" labels, the box's colours, its key
// and change handlers, and the locked and cleared states it shows.
#include "answers/QMXFillIn.h"

#include "problem/QMXAnswerLook.h"
#include "answers/QMXFillInControl.h"
#include "answers/QMXInputFieldControls.h"
#include "equation/frmResponseHint.h"
#include "platform/richview/RichView.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/ViewTextFont.h"

#include <QKeyEvent>

namespace {

Qt::Alignment toAlignment(TQMXFillIn::TAlign align)
{
    switch (align) {
    case TQMXFillIn::alRight: return Qt::AlignRight;
    case TQMXFillIn::alCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

} // namespace

// Makes one of two controls: a property path gives a read-only style label for that property, an
// empty path gives the box to answer in. Text and size come later, in PrepareControl.
QWidget *TQMXFillIn::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    FontValue font;
    const bool haveFont = ViewTextFont(view, font);
    if (!propPath.isEmpty()) {
        auto *label = new TQMXEqLabelField(propPath);
        label->SetIncludeLeading(true);
        return SetUpPropertyLabel(label, haveFont ? &font : nullptr);
    }
    // Only the box adds to the possible points; labels show the same answer again and would count
    // it twice.
    if (Problem() && !Choices.empty())
        Problem()->AddPossiblePoints(GetMaxPoints());
    auto *box = new TQMXFillInControl(this);
    box->OnChange = [this, box = QPointer<TQMXFillInControl>(box)] {
        if (box)
            ControlChanged(box);
    };
    box->OnKeyPress = [this, box = QPointer<TQMXFillInControl>(box)](QKeyEvent *e) {
        return box && ControlKeyPress(box, e);
    };
    if (haveFont)
        box->SetBoxFont(font);
    box->resize(1, 1);
    SetColors(box);
    return box;
}

// Can run again for the same control, so it rebuilds the rows and works out the shown text afresh
// each time. MakeOrder comes first because the rows are added in the sequence of Order.
void TQMXFillIn::PrepareControl(QWidget *, QWidget *control, int &)
{
    MakeOrder();
    if (auto *box = qobject_cast<TQMXFillInControl *>(control)) {
        // These three come before ClearChoices, which copies them into the look of the rows.
        box->SetUseFormulas(UseFormulas);
        box->SetInterpretFunctions(InterpretFunctions);
        box->SetAlignment(toAlignment(Align));
        // A choice the student made since the last save stays on show.
        const QString live = box->SelectedItem() >= 0 ? box->DisplayText() : QString();
        box->ClearChoices();
        // The row's position follows Order, while the index kept with it is the choice's own;
        // GetSelectedChoice gives back that index.
        for (int index : Order)
            box->AddChoice(ChoiceText(index), index);
        QString text;
        // A locked wrong answer shows the correct choice: with SelectedIndex 2 and CorrectIndex 0
        // the box shows choice 0, and the student's own is left to the popup. A Socratic one goes
        // on to the next case and shows what was picked.
        if (Locked && !IsSocratic())
            text = ChoiceText(Correct ? SelectedIndex : CorrectIndex);
        else if (SelectedIndex >= 0)
            text = ChoiceText(SelectedIndex);
        else if (!Locked && !live.isEmpty())
            text = live;
        else
            text = box->BlankText;
        // Nothing can be picked from a list on paper: an open box left
        // empty prints its choices, for the reader to circle one.
        if (text == box->BlankText && !Locked && !UseFormulas && Problem() && Problem()->Modes.Printing) {
            QStringList shown;
            for (int index : Order)
                shown << ChoiceText(index);
            // Choices a, b and c give "a / b / c". That matches no row, so nothing is selected,
            // and ContentSize makes the box wide enough for the whole text and the arrow.
            text = shown.join(QStringLiteral(" / "));
        }
        box->SetDisplayText(text);
        // What an open box shows is the student's choice now.
        TakePick(box->GetSelectedChoice());
        // Set before AdjustSize, because the width counts the inset twice.
        box->SetTextInset(2);
        box->AdjustSize();
        SetColors(box);
        return;
    }
    auto *label = qobject_cast<TQMXEqLabelField *>(control);
    if (!label)
        return;
    label->SetTextMode(!UseFormulas);
    label->EqDocument().SetInterpretFunctions(InterpretFunctions);
    QString text;
    if (label->Property.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0) {
        text = ChoiceText(CorrectIndex);
        if (text.isEmpty())
            text = QStringLiteral("Correct answer not defined");
    } else if (label->Property.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0) {
        text = ChoiceText(SelectedIndex);
        // An unanswered response reads "nothing" once locked. Before that it shows its own
        // reference, such as "q1.response" for an object named q1.
        if (text.isEmpty())
            text = Locked ? QStringLiteral("nothing") : Name() + QLatin1Char('.') + label->Property;
    } else {
        text = QStringLiteral("INVALID_INPUT_PROPERTY");
    }
    try {
        // The old message is cleared first, so a tooltip remains only when the present text fails
        // to be set.
        label->setToolTip(QString());
        label->SetText(text);
    } catch (const std::exception &e) {
        label->setToolTip(QString::fromUtf8(e.what()));
    }
    label->SetAutoSize(true);
    label->AdjustSize();
}

// Accepts null, so callers can pass on the result of a failed cast without a test.
void TQMXFillIn::SetColors(TQMXFillInControl *control)
{
    if (!control)
        return;
    const QColor background = TQMXAnswerLook::Background(Problem(), Locked);
    control->SetLook(background, TQMXAnswerLook::Border(Problem(), Locked));
}

// True means the key is used up. While the problem is being checked that holds for every key;
// otherwise only Enter is taken, to submit when all is answered or else to move to the next
// control.
bool TQMXFillIn::ControlKeyPress(TQMXFillInControl *control, QKeyEvent *e)
{
    TQMXProblem *problem = Problem();
    if (!problem)
        return false;
    if (problem->Checking)
        return true;
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    if (problem->AllAnswered()) {
        if (problem->Hooks.OnSubmit)
            problem->Hooks.OnSubmit(problem);
    } else if (TQMXObjectManager *manager = problem->ObjectManager()) {
        TQMXPlacedControls::FocusNextControl(*manager, control);
    }
    return true;
}

void TQMXFillIn::ControlChanged(TQMXFillInControl *control)
{
    // The pick is stored before the problem is told, so whatever reacts to AnswerChanged finds the
    // new one.
    TakePick(control->GetSelectedChoice());
    if (!Problem())
        return;
    Problem()->AnswerChanged();
    // The box may have changed width: the text around it reflows, then the
    // problem's frames follow.
    if (auto *view = qobject_cast<rv::RichView *>(FindRichView(control)))
        Reflow(view);
}

bool TQMXFillIn::GetBaseline(QWidget *control, int &offset)
{
    // The box's own descent comes first; the base class answers when the control gives none, as
    // when measuring failed.
    return hosted::queryDescent(control, offset) || TQMXInputObject::GetBaseline(control, offset);
}

// ---- locked and cleared states ----

void TQMXFillIn::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    if (Problem())
        Problem()->AnswersShown = true;
    if (auto *box = info ? info->ControlAs<TQMXFillInControl>() : nullptr) {
        // SetDisplayText does not call OnChange, so showing the correct choice is not reported as
        // a pick by the student.
        box->SetDisplayText(ChoiceText(CorrectIndex));
        SetColors(box);
    }
}

void TQMXFillIn::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    // Both are reset, or the old pick could outlive the cleared box.
    SelectedIndex = Picked = -1;
    if (auto *box = info ? info->ControlAs<TQMXFillInControl>() : nullptr) {
        box->SetDisplayText(box->BlankText);
        SetColors(box);
    }
}

void TQMXFillIn::UnlockInput(TQMXControlInfo *info)
{
    TQMXInputObject::UnlockInput(info);
    // Runs after the base call, since the colours depend on Locked.
    SetColors(info ? info->ControlAs<TQMXFillInControl>() : nullptr);
}

void TQMXFillIn::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    auto *box = info ? info->ControlAs<TQMXFillInControl>() : nullptr;
    // An open list does not test the lock when Enter is pressed, so it is closed here without
    // accepting; the highlighted row is dropped and cannot become the answer afterwards.
    if (box && box->DroppedDown())
        box->CloseUp(false);
    SetColors(box);
}

// ---- the "You answered" popup ----

TfrmResponseHint *TQMXFillIn::MakeRollover()
{
    // Function recognition and the response are set once, when the popup
    // is first shown.
    auto *hint = new TfrmResponseHint(nullptr);
    hint->setWindowTitle(QStringLiteral("You answered..."));
    hint->SetInterpretFunctions(false);
    QString response = ChoiceText(SelectedIndex);
    if (response.isEmpty())
        response = QStringLiteral("nothing");
    else if (!UseFormulas)
        response.replace(QLatin1String("-"), QLatin1String("&hyphen;"));
    hint->SetResponse(response);
    return hint;
}

// Null while no popup has been made, or when it is of another type.
TfrmResponseHint *TQMXFillIn::Rollover() const { return qobject_cast<TfrmResponseHint *>(m_answeredPopup.Popup()); }
