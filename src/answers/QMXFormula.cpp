/*
 * Shows one equation inside problem text and hosts answer editors in its input boxes.
 * CreateControl expands the references to choose between a label and a read-only editor;
 * PrepareControl expands them again on each call and sets the text. A box in that text asks for
 * its editor through OnCreateEditor, which leads to CreateEmbeddedEditor, and PrepareEmbedded then
 * prepares the hosted editors and sets their baselines. A text that cannot be expanded or read
 * becomes an error mark, with the reason in the tooltip and the problem log.
 */
#include "answers/QMXFormula.h"

#include "problem/QMXMarkupChecks.h"

#include "answers/QMXFormulaEditor.h"
#include "equation/KXEqTextCheck.h"
#include "platform/hosted/HostedControl.h"
#include "problem/AttrParsers.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/ViewTextFont.h"
#include "utils/KXQuote.h"

#include <QRegularExpression>

namespace {

const QString kErrorMark = QStringLiteral("!!ERROR");

// Takes a QbException's message as the QString it already is; what() of other exceptions is read
// as UTF-8.
QString messageOf(const std::exception &e)
{
    if (auto *q = dynamic_cast<const QbException *>(&e))
        return q->message();
    return QString::fromUtf8(e.what());
}

// The mark of an equation that cannot be shown, followed by the input boxes
// the equation holds (their names as written), so that the answers they
// host can still be given: without them the problem would have nothing to
// answer and would be complete at once.
QString errorMarkWithBoxes(const QString &expr)
{
    // Matches in any letter case, and a name is kept once, as first written:
    // "@DIV{@INPUT{a};@input{A}}" gives "!!ERROR @INPUT{a}".
    static const QRegularExpression box(QStringLiteral("@INPUT\\{([A-Za-z_][A-Za-z0-9_]*)\\}"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text = kErrorMark;
    QStringList names;
    for (const QRegularExpressionMatch &m : box.globalMatch(expr))
        if (!names.contains(m.captured(1), Qt::CaseInsensitive)) {
            names << m.captured(1);
            text += QStringLiteral(" @INPUT{%1}").arg(m.captured(1));
        }
    return text;
}

// " (unknown command @FOO)" for the words after "@" of the text that name
// no command of the equation language: what a failure at that place most
// likely means. A few are named, the rest counted.
QString unknownCommands(const QString &text)
{
    const TKXEqTextFault fault = CheckEqText(text, kNamedEquationWords);
    return fault.unknownCount == 0 ? QString()
                                   : QStringLiteral(" (unknown command %1)").arg(ListedEquationWords(fault));
}

} // namespace

TQMXFormula::TQMXFormula(TQMXObjectHolder *holder) : TQMXNamedObject(holder) { Tag = QStringLiteral("formula"); }

void TQMXFormula::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    DoFunc = AttrToBool(element.attribute("dofunc"), false);
    CommaNumbers = AttrToBool(element.attribute("commanumbers"), false);
    for (const xml::XmlNode &node : element.children()) {
        if (node.isElement()) {
            if (node.toElement().hasTag("expr"))
                Expr = node.textContent();
        } else if (Problem()) {
            Problem()->ReportUnknownNode(node);
        }
    }
}

void TQMXFormula::CheckReferences()
{
    // The set starts empty on each call. The check reads Expr as written, with its references not
    // yet expanded.
    QSet<QString> seen;
    WarnEquationText(*this, QStringLiteral("Formula <%1>: ").arg(Name()), "the equation \"%1\"", Expr, "!!ERROR", seen);
}

void TQMXFormula::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    // Flags are written only when set; ReadXml reads a missing attribute as false, so both values
    // survive saving and loading.
    if (DoFunc)
        element.setAttribute("dofunc", QStringLiteral("1"));
    if (CommaNumbers)
        element.setAttribute("commanumbers", QStringLiteral("1"));
    element.appendElement(QStringLiteral("expr")).setText(Expr);
}

TQMXValue TQMXFormula::GetPropValue(const QString &propName)
{
    // Gives the text as written; ExpandedText is the one that puts in the values.
    if (propName.isEmpty())
        return Expr;
    return TQMXNamedObject::GetPropValue(propName);
}

QString TQMXFormula::ExpandedText()
{
    // Without a problem there is no context to expand in, and the text is used as it stands.
    if (!Problem())
        return Expr;
    return Problem()->ExprContext()->ExpandReferencesEx(Expr, erSymbolicEq);
}

void TQMXFormula::ApplySettings(TKXEqDocument &doc) const
{
    if (TQMXProblem *p = Problem()) {
        // Keeps the low 24 bits of the colour: 0xFF112233 becomes 0x112233.
        doc.EmptyBoxPen.color = TColor(p->DisplaySettings.InputBorderColor & 0xFFFFFF);
        doc.Numbers = p->Numbers;
        doc.SetItalicizeVariables(p->DisplaySettings.ItalicVariables);
    }
}

// Only makes and styles the control; the equation is put in by PrepareControl, which must follow.
QWidget *TQMXFormula::CreateControl(QWidget *view, const QStringList &, const QString &)
{
    QString text;
    try {
        text = ExpandedText();
    } catch (const std::exception &) {
        text = Expr; // the preparation shows the error
    }
    FontValue font;
    const bool haveFont = ViewTextFont(view, font);
    // Looks at the expanded text, since a reference's value can bring in a box that Expr does not
    // show. Upper-casing makes "@input" count too.
    if (!text.toUpper().contains(QLatin1String("@INPUT"))) {
        auto *label = new TQMXEqLabel;
        ApplySettings(label->EqDocument());
        if (haveFont)
            label->SetEqFont(font);
        label->SetTransparent(true);
        label->SetAutoSize(false);
        // A placeholder size: with automatic sizing off the control stays at 1 by 1 until
        // PrepareControl sets the text and turns sizing on.
        label->resize(1, 1);
        label->setEnabled(false);
        label->setFocusPolicy(Qt::NoFocus);
        return label;
    }
    auto *editor = new TQMXFormulaEditor(this);
    // CreateEmbeddedEditor falls back on this while the editor is not yet inside the view.
    editor->View = view;
    ApplySettings(editor->EqDocument());
    if (haveFont)
        editor->SetEqFont(font);
    // Has to be in place before PrepareControl sets the text, because that is when the boxes ask
    // for their editors.
    editor->OnCreateEditor = [this](TKXEqEditor *sender, const QString &name) {
        return CreateEmbeddedEditor(sender, name);
    };
    editor->SetReadOnly(true);
    editor->SetAutoSize(false);
    editor->resize(1, 1);
    return editor;
}

// Looks first for an editor the same name had before and that no box holds now, so a relayout
// keeps what was typed. Only then is a new control made. Returns null when there is no view, no
// manager or no equation editor for the name.
TKXEqEditor *TQMXFormula::CreateEmbeddedEditor(TKXEqEditor *editor, const QString &name)
{
    auto *formulaEditor = qobject_cast<TQMXFormulaEditor *>(editor);
    if (formulaEditor)
        if (TKXEqEditor *again = formulaEditor->ReusableEditor(name))
            return again;
    QWidget *view = FindRichView(editor);
    if (!view && formulaEditor)
        view = formulaEditor->View;
    TQMXObjectManager *manager = Problem() ? Problem()->ObjectManager() : nullptr;
    if (!view || !manager)
        return nullptr;
    QString reference = name.trimmed();
    QWidget *control = TQMXPlacedControls::CreateControl(*manager, view, reference, QString());
    if (!control)
        return nullptr;
    auto *embedded = qobject_cast<TQMXEqEditor *>(control);
    if (!embedded) {
        // Not an equation editor: given up before anything can grade it.
        manager->RemoveControl(control);
        // Deletion waits for the event loop, so the control is hidden at once.
        control->hide();
        control->deleteLater();
        return nullptr;
    }
    // Stored under the name as it was passed, not the trimmed one, to match the key that
    // ReusableEditor was asked for above.
    if (formulaEditor)
        formulaEditor->RememberEditor(name, embedded);
    return embedded;
}

// Runs at each layout, so it sets everything again, including what an earlier failure left behind.
// The shift argument is not touched.
void TQMXFormula::PrepareControl(QWidget *view, QWidget *control, int &)
{
    auto *label = qobject_cast<TQMXEqLabel *>(control);
    auto *editor = qobject_cast<TQMXFormulaEditor *>(control);
    if (!label && !editor)
        return;
    TKXEqDocument &doc = label ? label->EqDocument() : editor->EqDocument();
    doc.SetInterpretFunctions(DoFunc);
    doc.AllowCommaNumbers = CommaNumbers;
    doc.Invalidate();
    control->setToolTip(QString());
    try {
        const QString text = ExpandedText();
        if (label) {
            // Undoes the text mode that a failed run leaves on the label.
            label->SetTextMode(false);
            label->SetText(text);
        } else {
            editor->SetText(text);
        }
    } catch (const std::exception &e) {
        if (label) {
            label->SetTextMode(true);
            label->SetText(kErrorMark);
        } else {
            try {
                // The boxes in this text ask for their editors again and get the remembered ones
                // back. If even this text fails, the editor is emptied.
                editor->SetText(errorMarkWithBoxes(Expr));
            } catch (const std::exception &) {
                editor->Clear();
            }
        }
        control->setToolTip(messageOf(e));
        // The student sees "!!ERROR"; the author reads why, once.
        const QString failure = QStringLiteral("[Warning] Formula <%1>: the equation \"%2\" cannot be shown: %3%4")
                                    .arg(Name(), QuotedHead(Expr.trimmed()), messageOf(e).simplified(), unknownCommands(Expr));
        // Only the last failure is remembered, and a success does not clear it: the same failure
        // is logged once in a row, but failures A, B, A give three lines.
        if (Problem() && failure != m_loggedFailure) {
            m_loggedFailure = failure;
            Problem()->LogMessage(failure);
        }
    }
    if (label) {
        label->SetAutoSize(true);
        return;
    }
    editor->SetAutoSize(true);
    // Must follow SetText: until then the boxes of the old equation still hold their editors.
    // Those the new equation did not take back are freed here, before the rest are prepared.
    editor->ReleaseUnusedEditors();
    PrepareEmbedded(view, *editor);
}

void TQMXFormula::PrepareEmbedded(QWidget *view, TKXEqEditor &editor)
{
    TKXEqDocument &doc = editor.EqDocument();
    TQMXObjectManager *manager = Problem() ? Problem()->ObjectManager() : nullptr;
    for (int i = 0; manager && i < doc.GetControlCount(); ++i) {
        QWidget *control = doc.GetControl(i);
        TQMXControlInfo *info = control ? manager->FindControlInfo(control) : nullptr;
        // A box may have no control, and a control may have no record with the manager; such boxes
        // are left as they are.
        if (!info || !info->NamedObject)
            continue;
        int shift = 0;
        info->NamedObject->PrepareControl(view, control, shift);
        int descent = 0;
        // The baseline shift combines what the answer object asked for with the control's own
        // descent: a shift of 2 and a descent of 5 give -3. Without a reported descent the
        // object's shift stands alone.
        if (hosted::queryDescent(control, descent))
            shift -= descent;
        doc.SetControlBaseline(control, shift);
    }
    // Measure again so the editor takes the size of its filled boxes.
    doc.Invalidate();
    // Automatic sizing is already on when PrepareControl calls this, so it is turned off first to
    // make turning it on a change. A new size reaches TQMXFormulaEditor::resizeEvent, which has
    // the surrounding text laid out again.
    editor.SetAutoSize(false);
    editor.SetAutoSize(true);
    editor.update();
}
