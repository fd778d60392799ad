// The grid's side of in-place editing: when the editor may show, creating
// and loading it for the current cell, placing it, storing its text in the
// cell and hiding it.
#include "answers/KXCustomGrid.h"

#include "answers/KXInplaceEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>

TKXInplaceEdit *TKXCustomGrid::InplaceEditor() const
{
    return m_inplaceEdit;
}

bool TKXCustomGrid::CanEditShow() const
{
    const TGridOptions o = Options();
    return o.contains(goEditing) && !o.contains(goRowSelect) && EditorMode() && HandleAllocated() &&
           (o.contains(goAlwaysShowEditor) || IsActiveControl());
}

TKXInplaceEdit *TKXCustomGrid::CreateEditor()
{
    return new TKXInplaceEdit(this);
}

void TKXCustomGrid::loadEditor()
{
    SetEditorCell({Col(), Row()});
    m_inplaceEdit->UpdateContents();
    m_canEditModify = m_inplaceEdit->EditLimit() != -1;
    // Read-only also shuts the edit's own clipboard and drop paths.
    m_inplaceEdit->setReadOnly(!CanEditModify());
    m_inplaceEdit->selectAll();
}

void TKXCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    if (!m_inplaceEdit) {
        m_inplaceEdit = CreateEditor();
        connect(m_inplaceEdit, &QLineEdit::textEdited, this, [this] { UpdateText(); });
        loadEditor();
    } else if (!(EditorCell() == TCellCoord{Col(), Row()})) {
        HideEdit(false);
        loadEditor();
    }
    if (CanEditShow())
        m_inplaceEdit->Move(CellRect(Col(), Row()));
}

bool TKXCustomGrid::EditorOnCurrentCell() const
{
    const TCellCoord cell = EditorCell();
    return m_inplaceEdit && cell.X != -1 && cell.Y != -1 && cell == TCellCoord{Col(), Row()};
}

void TKXCustomGrid::HideEdit(bool Force)
{
    if (!m_inplaceEdit)
        return;
    try {
        UpdateText();
    } catch (...) {
        SetEditorCell({-1, -1});
        m_inplaceEdit->Hide(Force);
        throw;
    }
    SetEditorCell({-1, -1});
    m_inplaceEdit->Hide(Force);
}

void TKXCustomGrid::UpdateText()
{
    const TCellCoord cell = EditorCell();
    if (m_inplaceEdit && cell.X != -1 && cell.Y != -1)
        SetEditText(cell.X, cell.Y, m_inplaceEdit->text());
}

void TKXCustomGrid::SetEditorMode(bool value)
{
    if (value) {
        ShowEditor();
        if (m_inplaceEdit)
            m_inplaceEdit->Deselect();
    } else {
        HideEditor(false);
    }
}

void TKXCustomGrid::HideEditor(bool Force)
{
    TKXGridModel::HideEditor(Force);
    HideEdit(Force);
}

void TKXCustomGrid::ShowEditorChar(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    ShowEditor();
    // Posted, so that the editor has taken the focus when the key arrives.
    if (m_inplaceEdit)
        QCoreApplication::postEvent(m_inplaceEdit, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
}

void TKXCustomGrid::TopLeftChanged()
{
    TKXGridModel::TopLeftChanged();
    // The editor follows the cell it holds; one that holds none stays hidden.
    const TCellCoord cell = EditorCell();
    if (EditorMode() && m_inplaceEdit && cell.X != -1 && cell.Y != -1)
        m_inplaceEdit->UpdateLoc(CellRect(cell.X, cell.Y));
}
