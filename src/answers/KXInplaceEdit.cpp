/*
 * Edits the text of one grid cell in a line edit that is laid over the cell and reused as the
 * editor moves. Each key is offered first to the grid, as a key and then as a character, and
 * reaches the line edit only if neither step takes it. UpdateContents loads mask, limit and text
 * from the current cell, while InternalMove places and shows the widget. Focus is passed between
 * editor and grid so that the grid can tell an internal change from the user leaving it
 * altogether.
 */
#include "answers/KXInplaceEdit.h"

#include "answers/KXCustomGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtDebug>

namespace {

// The character a key types, if any; Delete types none.
QChar charOf(const QKeyEvent *e)
{
    // The null character returned here makes keyPressEvent skip the character step. Backspace does
    // carry a character and goes through it.
    if (e->text().isEmpty() || e->key() == Qt::Key_Delete)
        return {};
    return e->text().at(0);
}

} // namespace

// The grid is the Qt parent, so it also destroys the editor. The widget stays hidden until
// InternalMove gives it a place.
TKXInplaceEdit::TKXInplaceEdit(TKXCustomGrid *grid) : QLineEdit(grid), m_grid(grid)
{
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus); // not in the tab chain
    setAttribute(Qt::WA_MacShowFocusRect, false);
    hide();
}

TKXInplaceEdit::~TKXInplaceEdit() = default;

void TKXInplaceEdit::InternalMove(const QRect &rect, bool redraw)
{
    if (rect.isEmpty() || !m_grid) {
        Hide(false);
        return;
    }
    // Visibility is read before show() changes it, so an editor that was hidden gets a repaint at
    // its new place too. The Invalidate call that follows still covers the old place.
    redraw = redraw || !isVisible();
    Invalidate();
    QRect border;
    const TCellCoord cell = m_grid->EditorCell();
    m_grid->GetCellBorder(cell.X, cell.Y, border);
    // The sides of `border` are used as insets, not as coordinates: a cell 80 wide with 2 on the
    // left and 3 on the right leaves 75. The size never drops below zero.
    const QRect inner(rect.left() + border.left(), rect.top() + border.top(),
                      std::max(0, rect.width() - border.left() - border.right()),
                      std::max(0, rect.height() - border.top() - border.bottom()));
    setGeometry(inner.translated(m_grid->ClientRect().topLeft()));
    show();
    raise();
    BoundsChanged();
    if (redraw)
        Invalidate();
    // Focus is taken only from the grid itself, so moving the editor does not pull it away from
    // another control.
    if (m_grid->hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void TKXInplaceEdit::BoundsChanged()
{
    setTextMargins(0, 0, 0, 0);
}

void TKXInplaceEdit::Hide(bool Force)
{
    if (!isVisible() && !Force)
        return;
    // Must come before hide(), because Invalidate repaints the grid area only while the editor is
    // visible.
    Invalidate();
    // The grid takes the focus first, so that hiding does not pass it on to
    // the next control of the window.
    if (hasFocus() && m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
    hide();
}

void TKXInplaceEdit::Deselect()
{
    setCursorPosition(int(text().size()));
    deselect();
}

void TKXInplaceEdit::Invalidate()
{
    update();
    if (m_grid && isVisible())
        m_grid->update(geometry());
}

// The order matters: the old text is cleared before the mask changes, and mask and length are set
// before the new text, which would otherwise be shaped or cut by the previous cell's rules. A
// limit of 0 or less means 32767 characters.
void TKXInplaceEdit::UpdateContents()
{
    if (!m_grid)
        return;
    const int col = m_grid->Col(), row = m_grid->Row();
    setText(QString());
    setInputMask(m_grid->GetEditMask(col, row));
    m_editLimit = m_grid->GetEditLimit();
    setMaxLength(m_editLimit > 0 ? m_editLimit : 32767);
    setText(m_grid->GetEditText(col, row));
}

// True with the cursor at the end and either nothing or the whole text selected. In "abc",
// selecting only "bc" gives false, so the arrow key first acts within the text.
bool TKXInplaceEdit::atRightSide() const
{
    const int len = int(text().size());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    return cursorPosition() == len && (start == end || start == 0) && end == len;
}

bool TKXInplaceEdit::atLeftSide() const
{
    const int len = int(text().size());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    return cursorPosition() == 0 && start == 0 && (end == 0 || end == len);
}

// Returns true even without a grid, so callers can return the result directly to mark the key as
// consumed.
bool TKXInplaceEdit::PassKeyToGrid(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_grid)
        m_grid->KeyDown(key, modifiers);
    return true;
}

// Returns true when the line edit must not see the key. It uses m_grid unchecked, relying on the
// test in keyPressEvent.
bool TKXInplaceEdit::EditKeyDown(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool always = m_grid->Options().contains(goAlwaysShowEditor);
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(mods & Qt::AltModifier))
            return PassKeyToGrid(e->key(), mods);
        break;
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return PassKeyToGrid(e->key(), mods);
    case Qt::Key_End:
    case Qt::Key_Right:
        // With a permanently shown editor, these keys leave the cell only when the cursor cannot
        // go further or Ctrl is held; otherwise they move within the text.
        if (always && (ctrl || atRightSide()))
            return PassKeyToGrid(e->key(), mods);
        break;
    case Qt::Key_Home:
    case Qt::Key_Left:
        if (always && (ctrl || atLeftSide()))
            return PassKeyToGrid(e->key(), mods);
        break;
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier)
            return PassKeyToGrid(e->key(), mods);
        // Shift+Insert pastes, so it is swallowed when the grid does not allow the cell to be
        // modified.
        if (mods == Qt::ShiftModifier && !m_grid->CanEditModify())
            return true;
        break;
    case Qt::Key_Delete:
        if (ctrl)
            return PassKeyToGrid(e->key(), mods);
        if (!m_grid->CanEditModify())
            return true;
        break;
    case Qt::Key_F2:
        Deselect();
        return true;
    default:
        break;
    }
    return false;
}

// Returns true to drop the character. The grid's own handler comes first, then the test for
// acceptable characters, and only then the request to modify, so a rejected character never
// triggers that request.
bool TKXInplaceEdit::EditKeyPress(QChar ch)
{
    if (m_grid->KeyPress(ch))
        return true;
    const char16_t code = ch.unicode();
    if (code > 31 && !m_grid->CanEditAcceptKey(ch)) {
        QApplication::beep();
        return true;
    }
    // Backspace, Ctrl+V, Ctrl+X and every printable character change the text.
    if ((code == 8 || code == 22 || code == 24 || code >= 32) && !m_grid->CanEditModify())
        return true;
    // Enter switches between selecting the whole text and placing the cursor at its end.
    if (code == u'\r' || code == u'\n') {
        if (hasSelectedText() && selectionStart() == 0 && selectionEnd() == int(text().size()))
            Deselect();
        else
            selectAll();
        return true;
    }
    return code == u'\t' || code == 27;
}

void TKXInplaceEdit::DblClick()
{
    if (m_grid)
        m_grid->DblClick();
}

bool TKXInplaceEdit::event(QEvent *e)
{
    // Tab stays in the grid when the grid takes it (goTabs).
    if (e->type() == QEvent::KeyPress && m_grid) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && m_grid->Options().contains(goTabs)) {
            // Called directly because the base event handler would use Tab to change the focus.
            keyPressEvent(ke);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TKXInplaceEdit::keyPressEvent(QKeyEvent *e)
{
    if (!m_grid) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    bool consumed = false;
    bool dropped = false;
    try {
        // The character step runs even if the key was consumed, so the grid sees both. m_grid is
        // tested again because the first step runs grid code.
        consumed = EditKeyDown(e);
        const QChar ch = charOf(e);
        if (!ch.isNull() && m_grid)
            dropped = EditKeyPress(ch);
    } catch (const std::exception &ex) {
        qWarning() << "grid editor: key" << ex.what();
        consumed = true;
    } catch (...) {
        qWarning() << "grid editor: key: unknown error";
        consumed = true;
    }
    if (!consumed && !dropped)
        QLineEdit::keyPressEvent(e);
    // Accepting the event keeps Qt from passing it on to the parent grid, which would handle the
    // key twice.
    e->accept();
}

void TKXInplaceEdit::mousePressEvent(QMouseEvent *e)
{
    // The press that showed the editor was the grid's; a second one soon
    // after it makes a double click.
    if (e->button() == Qt::LeftButton && m_clickTime != 0 &&
        qint64(e->timestamp()) - m_clickTime < QApplication::doubleClickInterval()) {
        // Cleared so that a third quick press counts as an ordinary click.
        m_clickTime = 0;
        mouseDoubleClickEvent(e);
        return;
    }
    m_clickTime = 0;
    QLineEdit::mousePressEvent(e);
}

void TKXInplaceEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    try {
        DblClick();
    } catch (const std::exception &ex) {
        qWarning() << "grid editor: double click" << ex.what();
    } catch (...) {
        qWarning() << "grid editor: double click: unknown error";
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void TKXInplaceEdit::focusOutEvent(QFocusEvent *e)
{
    // Qt has already set the new focus widget at this point, so this tells a return to the grid
    // from leaving both. LeftGrid is called only in the second case.
    const bool toGrid = m_grid && QApplication::focusWidget() == m_grid;
    if (toGrid)
        m_grid->m_focusFromEditor = true;
    try {
        EditFocusLost();
        if (m_grid && !toGrid)
            m_grid->LeftGrid(e->reason());
    } catch (const std::exception &ex) {
        qWarning() << "grid editor: focus lost:" << ex.what();
    } catch (...) {
        qWarning() << "grid editor: focus lost: unknown error";
    }
    QLineEdit::focusOutEvent(e);
}
