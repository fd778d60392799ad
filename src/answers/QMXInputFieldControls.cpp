// The input field's controls: making and preparing the answer editor and
// the display labels, the locked and unlocked looks, the editor's keys, and
// the "You answered" popup with its corner marker.
#include "answers/QMXInputFieldControls.h"

#include "problem/QMXAnswerLook.h"
#include "answers/QMXInputField.h"
#include "equation/frmResponseHint.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"
#include "problem/AttrParsers.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/ViewTextFont.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

TColor toTColor(QMXColor c) { return TColor(c & 0xFFFFFF); }

} // namespace

// ---- the editor ----

TQMXEqEditorField::TQMXEqEditorField(TQMXInputField *field, QWidget *parent) : TQMXEqEditor(parent), FInputField(field)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    // An empty answer box a few characters wide, not a sliver beside the text.
    SetMinimumEms(kEmptyBoxEms);
}

void TQMXEqEditorField::SetLook(const QColor &background, const QColor &shadow, const QColor &light)
{
    m_background = background;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Window, background);
    // One lowered bevel pixel, then two pixels of border in the background.
    pal.setColor(QPalette::Mid, shadow);
    pal.setColor(QPalette::Light, light);
    pal.setColor(QPalette::Dark, background);
    pal.setColor(QPalette::Midlight, background);
    setPalette(pal);
    SetBevelWidth(3);
    update();
}

bool TQMXEqEditorField::ShowsMarker() const { return FInputField && FInputField->Locked && !FInputField->Correct; }

void TQMXEqEditorField::paintEvent(QPaintEvent *e)
{
    TQMXEqEditor::paintEvent(e);
    if (!ShowsMarker())
        return;
    QPainter painter(this);
    TQMXAnswerLook::PaintCornerMark(painter, width());
}

void TQMXEqEditorField::enterEvent(QEnterEvent *e)
{
    TQMXEqEditor::enterEvent(e);
    if (!FInputField || !FInputField->Locked || FInputField->Correct || FInputField->IsSocratic())
        return;
    FInputField->AnsweredPopup().Show(this);
}

void TQMXEqEditorField::leaveEvent(QEvent *e)
{
    TQMXEqEditor::leaveEvent(e);
    if (FInputField)
        FInputField->AnsweredPopup().Hide();
}

void TQMXEqEditorField::keyPressEvent(QKeyEvent *e)
{
    TQMXProblem *problem = FInputField ? FInputField->Problem() : nullptr;
    TQMXObjectManager *manager = problem ? problem->ObjectManager() : nullptr;
    // Nothing typed counts while the problem checks the answers.
    if (problem && problem->Checking) {
        e->accept();
        return;
    }
    const int key = e->key();
    if (manager && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        e->accept();
        if (problem->AllAnswered()) {
            if (problem->Hooks.OnSubmit)
                problem->Hooks.OnSubmit(problem);
        } else {
            TQMXPlacedControls::FocusNextControl(*manager, this);
        }
        return;
    }
    if (manager && key == Qt::Key_Tab && (e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        TQMXPlacedControls::FocusNextControl(*manager, this);
        return;
    }
    TQMXEqEditor::keyPressEvent(e);
}

void TQMXEqEditorField::resizeEvent(QResizeEvent *e)
{
    TQMXEqEditor::resizeEvent(e);
    // A growing answer reflows the text around it.
    if (auto *view = qobject_cast<rv::RichView *>(TQMXNamedObject::FindRichView(this)))
        view->formatLater();
}

void TQMXEqEditorField::focusInEvent(QFocusEvent *e)
{
    TQMXEqEditor::focusInEvent(e);
    // Keep the focused answer in sight inside a scrolled frame. When the
    // player moved the focus by itself (a problem or step shown, a popup
    // closed) the opening lines of what was shown stay in view; the student's
    // Tab, Enter or click brings the field in whole.
    const Qt::FocusReason r = e->reason();
    const bool student = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
                         r == Qt::ShortcutFocusReason;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *view = qobject_cast<rv::RichView *>(w)) {
            view->revealControl(this, !student);
            break;
        }
}

// ---- the field's side ----

TfrmResponseHint *TQMXInputField::MakeRollover()
{
    // The two settings are made once, when the popup is first shown.
    auto *hint = new TfrmResponseHint(nullptr);
    hint->setWindowTitle(QStringLiteral("You answered..."));
    hint->SetInterpretFunctions(!Response.isEmpty() && !NoFunctions);
    hint->SetResponse(Response);
    return hint;
}

TfrmResponseHint *TQMXInputField::Rollover() const
{
    return qobject_cast<TfrmResponseHint *>(m_answeredPopup.Popup());
}

bool TQMXInputField::CommasAllowed() const
{
    if (CommaNumber == cnNotAllowed)
        return false;
    if (AllSolutions && GetSolutionCount() > 1)
        return false;
    return !OrderedPairs;
}

// A read-only label that shows one of an answer's properties in the text:
// it takes no focus or input, lets the text's background show through and
// keeps the size its owner gives it.
TQMXEqLabelField *SetUpPropertyLabel(TQMXEqLabelField *label, const FontValue *font)
{
    label->setEnabled(false);
    label->setFocusPolicy(Qt::NoFocus);
    label->SetTransparent(true);
    if (font)
        label->SetEqFont(*font);
    label->SetAutoSize(false);
    label->resize(1, 1);
    return label;
}

QWidget *TQMXInputField::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    TQMXProblem *problem = Problem();
    FontValue font;
    const bool haveFont = ViewTextFont(view, font);
    if (!propPath.isEmpty()) {
        auto *label = new TQMXEqLabelField(propPath);
        label->ApplyNumberSettings(ProblemNumberSettings(problem));
        return SetUpPropertyLabel(label, haveFont ? &font : nullptr);
    }
    if (problem)
        problem->AddPossiblePoints(GetMaxPoints());
    auto *editor = new TQMXEqEditorField(this);
    TKXEqDocument &doc = editor->EqDocument();
    if (problem) {
        doc.EmptyBoxPen.color = toTColor(problem->DisplaySettings.InputBorderColor);
        doc.SetItalicizeVariables(problem->DisplaySettings.ItalicVariables);
    }
    doc.OnGetVarText = [field = QPointer<TQMXInputField>(this)](TKXEqDocument *, const QString &name, QString &value) {
        if (!field || !field->Problem())
            return;
        try {
            value = field->Problem()->ExprContext()->GetVarText(name);
        } catch (const std::exception &) {
        }
    };
    editor->ApplyNumberSettings(EditorNumberSettings());
    if (haveFont)
        editor->SetEqFont(font);
    editor->SetAutoSize(false);
    editor->resize(1, 1);
    // The editor's change hook pushes the typing to the field: the text as
    // the editor model keeps it, written again only where the key changed it.
    QObject::connect(editor, &TKXEqEditor::changed, this, [this, editor] {
        TakeTyped(editor->Model().GetText());
        if (Problem())
            Problem()->AnswerChanged();
    });
    // The host's Undo follows the answer's editor.
    QObject::connect(editor, &TKXEqEditor::undoChanged, this, [this, editor] {
        if (Problem())
            Problem()->Hooks.DoUndoChanged(editor->UndoDepth(), editor->CanUndo() ? 1 : 0);
    });
    ApplyLockLook(editor);
    return editor;
}

void TQMXInputField::ApplyLockLook(TKXEqEditor *editor)
{
    auto *field = qobject_cast<TQMXEqEditorField *>(editor);
    if (!editor)
        return;
    if (Locked) {
        editor->SetReadOnly(true);
        if (editor->hasFocus())
            editor->clearFocus();
    } else {
        editor->SetReadOnly(false);
    }
    if (field) {
        const QColor border = TQMXAnswerLook::Border(Problem(), Locked);
        field->SetLook(TQMXAnswerLook::Background(Problem(), Locked), border, border);
    }
}

void TQMXInputField::PrepareControl(QWidget *, QWidget *control, int &)
{
    if (auto *editor = qobject_cast<TQMXEqEditorField *>(control)) {
        editor->setToolTip(QString());
        TKXEqNumberSettings settings = TKXEqNumberSettings::From(editor->EqDocument());
        settings.InterpretFunctions = !NoFunctions;
        editor->ApplyNumberSettings(settings);
        editor->SetAutoSize(true);
        QString text;
        bool setText = false;
        if (Locked && !IsSocratic()) {
            setText = true;
            if (Correct) {
                text = Response;
            } else if (GetSolutionCount() == 0 && DisplayAnswer.trimmed().isEmpty()) {
                settings.InterpretFunctions = false;
                editor->ApplyNumberSettings(settings);
                text = QStringLiteral("No Solution");
            } else {
                text = GetCorrectAnswerText(-1);
            }
        } else if (!Response.isEmpty()) {
            setText = true;
            text = Response;
        }
        if (setText) {
            const QSignalBlocker block(editor);
            try {
                editor->SetText(text);
            } catch (const std::exception &e) {
                editor->setToolTip(QString::fromUtf8(e.what()));
            }
        }
        // What an open editor holds is the typing now (a locked editor
        // shows an answer and keeps none). The model keeps the text it
        // writes here, so the first key after a long saved answer writes
        // again only what that key changed.
        TakeTyped(editor->Model().GetText());
        ApplyLockLook(editor);
        editor->AdjustSize();
        return;
    }
    auto *label = qobject_cast<TQMXEqLabelField *>(control);
    if (!label)
        return;
    TKXEqNumberSettings settings = TKXEqNumberSettings::From(label->EqDocument());
    settings.InterpretFunctions = !NoFunctions;
    QString text;
    if (label->Property.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0) {
        text = GetSolutionCount() == 0 && DisplayAnswer.trimmed().isEmpty() ? QStringLiteral("No Solution Defined")
                                                                             : GetCorrectAnswerText(-1);
    } else if (label->Property.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0) {
        if (!Response.isEmpty()) {
            text = Response;
        } else {
            settings.InterpretFunctions = false;
            text = Locked ? QStringLiteral("nothing") : Name() + QLatin1Char('.') + label->Property;
        }
    } else {
        text = QStringLiteral("INVALID_INPUT_PROPERTY");
    }
    label->ApplyNumberSettings(settings);
    try {
        label->SetText(text);
    } catch (const std::exception &e) {
        Ui::service().messageDlg(QStringLiteral("Error parsing expression:%1\r\n%2").arg(text, QString::fromUtf8(e.what())),
                                 MsgKind::Error, mbOK);
        label->SetErrorText(QStringLiteral("!ERROR"));
        label->TrySetText(QString());
    }
    label->SetAutoSize(true);
    label->AdjustSize();
}

bool TQMXInputField::GetBaseline(QWidget *control, int &offset)
{
    return hosted::queryDescent(control, offset) || TQMXNamedObject::GetBaseline(control, offset);
}

void TQMXInputField::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    if (Problem() && !IsSocratic())
        Problem()->AnswersShown = true;
    if (info && info->Control) {
        int shift = 0;
        PrepareControl(info->View, info->Control, shift);
    }
}

void TQMXInputField::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    Response.clear();
    Typed.clear();
    if (auto *editor = info ? info->ControlAs<TKXEqEditor>() : nullptr) {
        const QSignalBlocker block(editor);
        editor->Clear();
        ApplyLockLook(editor);
    }
}

void TQMXInputField::UnlockInput(TQMXControlInfo *info)
{
    TQMXInputObject::UnlockInput(info);
    if (auto *editor = info ? info->ControlAs<TKXEqEditor>() : nullptr)
        ApplyLockLook(editor);
}

void TQMXInputField::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    if (auto *editor = info ? info->ControlAs<TKXEqEditor>() : nullptr)
        ApplyLockLook(editor);
}
