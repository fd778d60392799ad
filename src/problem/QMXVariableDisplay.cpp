/*
 * Builds the control that stands for a problem variable in a rich text view and fills it in a
 * second, separate call. Creation copies number and font settings onto a blank label; preparing
 * takes that label and gives it the variable's name, an equation image or plain text, depending on
 * edit mode and the kind of variable. Only the control carries state from the first call to the
 * second.
 */
#include "problem/QMXVariableDisplay.h"

#include "platform/richview/RichView.h"
#include "problem/MathImage.h"
#include "problem/QMXProblem.h"

namespace TQMXVariableDisplay {

namespace {
// Red sits in the lowest byte and blue in the third, so 0x0000FF gives pure red.
QColor toColor(QMXColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
} // namespace

QWidget *CreateControl(TQMXProblem *problem, QWidget *view)
{
    auto *label = new TMathImageControl(nullptr);
    label->setEnabled(false);
    label->setFocusPolicy(Qt::NoFocus);
    const bool edit = problem && problem->Modes.EditMode;
    label->Transparent = !edit;
    if (edit)
        label->Color = toColor(problem->DisplaySettings.EditVariableColor);
    if (auto *v = qobject_cast<rv::RichView *>(view); v && !v->styles().textStyles.empty())
        label->setFont(v->styles().textStyles.front().font(96));
    if (problem) {
        label->Numbers = problem->Numbers;
        label->Currency = int(problem->Currency);
    }
    label->resize(1, 1);
    return label;
}

void PrepareControl(TQMXProblem *problem, QWidget *control, IQMXVariableDisplaySource &source)
{
    auto *label = qobject_cast<TMathImageControl *>(control);
    if (!label)
        return;
    const bool edit = problem && problem->Modes.EditMode;
    try {
        if (edit && problem->Modes.ShowObjectNames) {
            QString shown = QLatin1Char('~') + source.VariableName();
            try {
                // Called only to see whether it raises: the text is dropped, and a failure turns
                // ~x into ~x:ERROR!.
                source.GetDisplayText();
            } catch (...) {
                shown += QStringLiteral(":ERROR!");
            }
            label->SetText(shown);
            return;
        }
        if (source.IsMathVariable() && problem) {
            TQMXMathImage image;
            image.SetProblem(problem);
            image.Expr = source.GetDisplayText();
            if (image.Expr.isEmpty() && edit)
                image.Expr = QStringLiteral(" ");
            TProblemMathImageHost host(problem);
            image.PrepareControl(label, host);
            return;
        }
        QString text = source.IsSymbolicVariable() ? source.GetEqText() : source.GetDisplayText();
        // In edit mode an empty value becomes one space, so the collapse to 0 x 0 below doesn't
        // apply.
        if (edit && text.isEmpty())
            text = QStringLiteral(" ");
        label->SetText(text);
        if (text.isEmpty())
            label->resize(0, 0);
    } catch (const QbException &e) {
        label->SetText(QStringLiteral("!ERROR"));
        label->setToolTip(e.message());
    } catch (const std::exception &e) {
        label->SetText(QStringLiteral("!ERROR"));
        label->setToolTip(QString::fromUtf8(e.what()));
    }
}

} // namespace TQMXVariableDisplay
