// The multiple choice's controls in problem text: making the choice
// control, the "hint" panel and the labels, filling them on each placement,
// and locking, unlocking and clearing the choice control.
#include "answers/QMXMultChoice.h"

#include "answers/QMXMCAnswerPanel.h"
#include "answers/QMXMCControl.h"
#include "answers/QMXRichViewPanel.h"
#include "platform/richview/RichView.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"
#include "problem/ViewTextFont.h"

namespace {

// The dynamic property that names what a label of the object shows.
constexpr const char *kLabelProperty = "qmxMultChoiceProperty";

// Connects the multiple choice's state with the widgets that show it in problem text.
// CreateControl picks the kind of control from the property path, and PlaceControlItem fills it
// from the state at each placement. In the other direction, a click reaches the object through
// OnChange, which takes the picks and then tells the problem. Locking, unlocking and clearing
// change the state first and end in RefreshDisplays, because the hint panel and labels are rebuilt
// from that state.
bool isHint(const QString &propPath) { return propPath.compare(QLatin1String("hint"), Qt::CaseInsensitive) == 0; }
} // namespace

TQMXMCControl *TQMXMultChoice::choiceControl(TQMXControlInfo *info)
{
    return info ? info->ControlAs<TQMXMCControl>() : nullptr;
}

QWidget *TQMXMultChoice::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    TQMXProblem *problem = Problem();
    // Locked is set before any placement, so the first fill already shows the outcome.
    if (problem && problem->Modes.ReviewMode)
        Locked = true;
    EnsureOrder();
    if (propPath.isEmpty()) {
        // Points are added for the choice control alone; a hint panel or label of the same
        // question would count them again.
        if (problem && !m_answers.empty())
            problem->AddPossiblePoints(GetMaxPoints());
        auto *control = new TQMXMCControl(this);
        control->resize(1, 1);
        // The control's change hook pushes its chosen buttons to the object.
        control->OnChange = [self = QPointer<TQMXMultChoice>(this), control] {
            // The control can outlive the object, so the hook holds a guarded pointer and does
            // nothing once the object is gone.
            if (!self)
                return;
            // The picks are taken before the problem is told, so whatever reacts to the change
            // finds the new Picked.
            self->TakePicks(control);
            if (self->Problem())
                self->Problem()->AnswerChanged();
        };
        return control;
    }
    if (isHint(propPath)) {
        auto *panel = new TQMXRichViewPanel(problem);
        panel->SetAutoSize(false);
        panel->setEnabled(false);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        panel->setPalette(pal);
        panel->View()->setPalette(pal);
        panel->View()->document().options.color = rv::clWhite;
        return panel;
    }
    auto *label = new TQMXEqLabel;
    // PrepareControl reads this property at each placement to know what the label shows.
    label->setProperty(kLabelProperty, propPath);
    if (problem) {
        TKXEqNumberSettings settings = TKXEqNumberSettings::From(label->EqDocument());
        settings.Style = problem->Numbers;
        label->ApplyNumberSettings(settings);
    }
    label->setEnabled(false);
    label->setFocusPolicy(Qt::NoFocus);
    label->SetTransparent(true);
    FontValue font;
    if (ViewTextFont(view, font))
        label->SetEqFont(font);
    label->SetAutoSize(false);
    label->resize(1, 1);
    return label;
}

void TQMXMultChoice::FillControl(TQMXMCControl *control)
{
    if (!control)
        return;
    control->BeginUpdate();
    EnsureOrder();
    control->SetPanelCount(GetAnswerCount());
    // A column count of zero or less from the attribute becomes one, so each row has a panel.
    control->Columns = std::max(1, Columns);
    control->SetInputPictures();
    control->ChosenPosition = -1;
    for (int i = 0; i < control->PanelCount(); ++i) {
        TQMXMCAnswerPanel *panel = control->Panel(i);
        const TQMXMCAnswer *answer = AnswerAt(i);
        rv::RichView *view = panel->View();
        view->setProperty(kRichTextViewProperty, true);
        // Each panel's view gets its own copy of the problem's styles, set before the text is
        // loaded.
        if (Problem() && Problem()->Styles())
            view->setStyles(std::make_shared<rv::StyleSheet>(*Problem()->Styles()));
        if (answer && Problem())
            TQMXStepContent::LoadRichTextXml(*Problem(), view, answer->Text);
        panel->Button()->setText(ButtonCaption(i));
        panel->Side()->setEnabled(!Locked);
        panel->Button()->setEnabled(true);
        if (MultiAnswers) {
            const bool chosen = answer && answer->Chosen;
            panel->Marked = chosen;
            panel->Button()->SetPressed(chosen);
        } else {
            // Selected is a choice index and i a position: with Order 2, 0, 1 and Selected 0, the
            // button at position 1 is pressed. The null test matters, because IndexOf gives -1 for
            // a missing choice, which would equal a Selected of -1.
            const bool chosen = answer && IndexOf(answer) == Selected;
            panel->Marked = false;
            panel->Button()->SetPressed(chosen);
            if (chosen)
                control->ChosenPosition = i;
        }
    }
    // Layout is skipped during an update, so the update must end before UpdateSize can measure the
    // filled panels.
    control->EndUpdate();
    control->UpdateSize();
    PickState();
}

int TQMXMultChoice::PlaceControlItem(QWidget *view, QWidget *control)
{
    TQMXProblem *problem = Problem();
    rv::ControlItem *item = rv::hostItem(view, control);
    if (auto *choices = qobject_cast<TQMXMCControl *>(control)) {
        if (item)
            item->percentWidth = 100;
        // Filling restores the input pictures and enables the buttons, so ShowResult has to come
        // after it.
        FillControl(choices);
        // A locked control shows the outcome (review, printing, a redisplay
        // after the answer was locked).
        if (Locked || (problem && problem->Modes.ReviewMode))
            choices->ShowResult();
        return 0;
    }
    if (auto *panel = qobject_cast<TQMXRichViewPanel *>(control)) {
        if (item)
            item->percentWidth = 100;
        // Automatic sizing is off while text and wrapping change and on again afterwards, so the
        // height used for the shift below is that of the final text.
        panel->SetAutoSize(false);
        panel->SetText(ResponseTable());
        panel->SetWordWrap(true);
        panel->SetAutoSize(true);
        int shift = 0;
        if (item) {
            item->vAlign = rv::VAlign::Baseline;
            // The shift is negative and covers the panel's height and the spacing on both sides:
            // height 40 with spacing 2 gives -44.
            shift = -(panel->height() + 2 * item->spacing);
            item->vShift = shift;
            item->vShiftAbs = true;
        }
        return shift;
    }
    int shift = 0;
    PrepareControl(view, control, shift);
    return shift;
}

void TQMXMultChoice::PrepareControl(QWidget *, QWidget *control, int &)
{
    auto *label = qobject_cast<TQMXEqLabel *>(control);
    if (!label)
        return;
    const QString property = label->property(kLabelProperty).toString();
    QString text;
    if (property.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0) {
        // The wording is the same for one or several answers: without a choice the label reads
        // "nothing", so it is not empty.
        if (MultiAnswers)
            text = AnyChosen() ? ChosenLabels() : QStringLiteral("nothing");
        else
            text = GetAnswer(Selected) ? ChoiceLabel(GetAnswer(Selected)) : QStringLiteral("nothing");
    } else if (property.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0) {
        text = GetPropText(QStringLiteral("output"));
    } else {
        // Nothing else can be shown of a multiple choice: the reference
        // itself tells the author what the label asks for.
        text = Name() + QLatin1Char('.') + property;
    }
    TKXEqNumberSettings settings = TKXEqNumberSettings::From(label->EqDocument());
    // The text consists of words and choice labels, not a formula, so function names in it are not
    // interpreted.
    settings.InterpretFunctions = false;
    label->ApplyNumberSettings(settings);
    if (!label->TrySetText(text))
        label->SetErrorText(QStringLiteral("!ERROR"));
    // A label without text takes no room in the line. Automatic sizing goes off first so that the
    // zero size stays.
    if (text.isEmpty()) {
        label->SetAutoSize(false);
        label->resize(0, 0);
    } else {
        label->SetAutoSize(true);
        label->AdjustSize();
    }
}

// ---- locking ----

void TQMXMultChoice::RefreshDisplays()
{
    // The "hint" panel and the labels show the state: after a grading, a
    // lock or a clearing they are placed again, and their lines re-formed.
    TQMXObjectManager *manager = GetObjectManager();
    if (!manager)
        return;
    // The controls are collected first, with guarded pointers, because placing one may change the
    // manager's list or delete another. The choice control is left out, since placing it would
    // refill it.
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> displays;
    for (const auto &info : manager->Controls())
        if (info && info->NamedObject == this && info->Control && !choiceControl(info.get()))
            displays.append({info->View, info->Control});
    for (const auto &[view, control] : displays) {
        if (!control)
            continue;
        PlaceControlItem(view, control);
        if (auto *rich = qobject_cast<rv::RichView *>(view.data()))
            rich->formatLater();
    }
}

void TQMXMultChoice::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    if (TQMXMCControl *control = choiceControl(info))
        control->ShowResult();
    RefreshDisplays();
}

void TQMXMultChoice::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    TQMXMCControl *control = choiceControl(info);
    if (!control)
        return;
    control->ShowResult();
    QString hint;
    // Without letters or numbers there is no label to name the choice by, so the hint stays empty
    // and replaces any earlier one.
    if (Distractor != dsNone) {
        if (AnyChosen())
            hint = QStringLiteral("You answered ") + (MultiAnswers ? ChosenLabels() : ChoiceLabel(GetAnswer(Selected))) +
                   QLatin1Char('.');
        else
            hint = MultiAnswers ? QStringLiteral("You answered nothing") : QStringLiteral("You answered nothing.");
    }
    control->Hint = hint;
    RefreshDisplays();
}

void TQMXMultChoice::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    // All three records of the choice are emptied before RefreshDisplays, since the displays read
    // Selected and the Chosen flags, and grading reads Picked. The order stays, so the choices
    // keep their places.
    Selected = -1;
    for (auto &a : m_answers)
        a->Chosen = false;
    Picked.clear();
    if (TQMXMCControl *control = choiceControl(info)) {
        control->SetInputPictures();
        control->ClearSelection();
        control->EnableInput();
    }
    RefreshDisplays();
}

void TQMXMultChoice::UnlockInput(TQMXControlInfo *info)
{
    TQMXInputObject::UnlockInput(info);
    if (TQMXMCControl *control = choiceControl(info)) {
        // Unlike ClearInput, this leaves the choice made in place; only the result pictures and
        // the disabled buttons are undone.
        control->SetInputPictures();
        control->EnableInput();
    }
    RefreshDisplays();
}
