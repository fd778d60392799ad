#include "answers/QMXFormulaEditor.h"

#include "answers/QMXFormula.h"
#include "equation/KXEqObject.h"
#include "platform/richview/RichView.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

TQMXFormulaEditor::TQMXFormulaEditor(TQMXFormula *formula, QWidget *parent) : TQMXEqEditor(parent), Formula(formula)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The formula reads as part of the text: no sunken frame around it.
    SetBevelWidth(0);
}

bool TQMXFormulaEditor::IsHeld(const QWidget *editor) const
{
    // Asks the boxes what they hold now; asking them for their controls
    // would make the missing ones (and come back here).
    auto &doc = const_cast<TQMXFormulaEditor *>(this)->EqDocument();
    for (TKXEqNode *node : doc.InputNodes())
        if (auto *box = dynamic_cast<TKXEqObject *>(node); box && box->HeldControl() == editor)
            return true;
    return false;
}

TKXEqEditor *TQMXFormulaEditor::ReusableEditor(const QString &name) const
{
    TKXEqEditor *editor = m_embedded.value(name.toCaseFolded());
    return editor && !IsHeld(editor) ? editor : nullptr;
}

void TQMXFormulaEditor::RememberEditor(const QString &name, TKXEqEditor *editor)
{
    m_embedded.insert(name.toCaseFolded(), editor);
}

void TQMXFormulaEditor::ReleaseUnusedEditors()
{
    TQMXObjectManager *manager = Formula && Formula->Problem() ? Formula->Problem()->ObjectManager() : nullptr;
    for (auto it = m_embedded.begin(); it != m_embedded.end();) {
        TKXEqEditor *editor = it->data();
        if (editor && IsHeld(editor)) {
            ++it;
            continue;
        }
        if (editor) {
            if (manager)
                manager->RemoveControl(editor);
            editor->hide();
            editor->deleteLater();
        }
        it = m_embedded.erase(it);
    }
}

void TQMXFormulaEditor::resizeEvent(QResizeEvent *e)
{
    TQMXEqEditor::resizeEvent(e);
    // A formula that grows with its boxes reflows the text around it.
    if (auto *view = qobject_cast<rv::RichView *>(TQMXNamedObject::FindRichView(this)))
        view->formatLater();
    if (Formula && Formula->Problem())
        Formula->Problem()->UpdateLayout();
}
