/*
 * Gives the grid's cell editor a button and, for pick-list cells, a popup list that drops from it.
 * UpdateContents chooses the style for the current cell and sets m_activeList, without which
 * DropList does nothing. The editor keeps the focus while the list is shown, so keyPressEvent
 * forwards keys to the list and the mouse handlers map positions into it. CloseList ends a drop,
 * and an accepted text goes through acceptItem into both the edit and the grid. The key, mouse and
 * closing paths all rely on m_listVisible to know whether a list is down.
 */
#include "answers/KXInplaceEditList.h"

#include "answers/KXCustomGrid.h"
#include "answers/KXGridGuard.h"
#include "answers/PopupListbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

namespace {

// Also the height a new list starts with, until DropList measures the editor's font.
constexpr int kMinItemHeight = 11;
// The list's frame, top and bottom together.
constexpr int kListFrame = 4;

// Qt reports the main Enter key and the keypad's as two different keys.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TKXInplaceEditList::TKXInplaceEditList(TKXCustomGrid *grid) : TKXInplaceEdit(grid)
{
    // The button is as wide as the style's scroll bars; the width is read once, here.
    m_buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// The list may be inside one of its own handlers (a click on an item), so it
// goes with deleteLater.
TKXInplaceEditList::~TKXInplaceEditList()
{
    // The callbacks capture this editor, so they are cleared before it goes. Taking away the
    // parent keeps the QWidget destructor from deleting the list at once as a child, which would
    // defeat deleteLater.
    if (m_pickList) {
        m_pickList->hide();
        m_pickList->OnTabKey = nullptr;
        m_pickList->OnMouseUp = nullptr;
        m_pickList->setParent(nullptr);
        m_pickList->deleteLater();
    }
}

void TKXInplaceEditList::SetEditStyle(TCellEditStyle value)
{
    if (value == m_editStyle)
        return;
    m_editStyle = value;
    // A button takes room from the text, so the margins are worked out before the repaint.
    BoundsChanged();
    update();
}

TPopupListbox *TKXInplaceEditList::PickList()
{
    // The list is a child of the editor and its callbacks capture the editor; the destructor
    // undoes both.
    if (!m_pickList) {
        m_pickList = new TPopupListbox(this);
        m_pickList->SetItemHeight(kMinItemHeight);
        m_pickList->OnTabKey = [this](int key, Qt::KeyboardModifiers modifiers) {
            // Tab keeps the item the student picked in the list (by typing or
            // the arrows) before the grid moves on: leaving the cell would
            // otherwise close the list refusing it, and the choice on screen
            // would be lost without a word.
            KXGridGuarded("pick list key", [&] { CloseList(true); });
            if (TKXCustomGrid *grid = Grid())
                KXGridGuarded("pick list key", [&] { grid->KeyDown(key, modifiers); });
        };
        m_pickList->OnMouseUp = [this](Qt::MouseButton button, const QPoint &globalPos) {
            KXGridGuarded("pick list mouse", [&] {
                const QWidget *viewport = m_pickList->viewport();
                // The position arrives in screen coordinates. A left release over the items
                // accepts, while one on the frame or outside closes the list and keeps the old
                // text.
                if (button == Qt::LeftButton)
                    CloseList(viewport->rect().contains(viewport->mapFromGlobal(globalPos)));
                CloseList(m_pickList->rect().contains(m_pickList->mapFromGlobal(globalPos)));
            });
        };
    }
    return m_pickList;
}

// With right-to-left reading of the grid the button stands at the left.
bool TKXInplaceEditList::buttonAtLeft() const
{
    const TKXCustomGrid *grid = Grid();
    return grid && grid->UseRightToLeftAlignment();
}

QRect TKXInplaceEditList::ButtonRect() const
{
    // An editor 100 pixels wide with a 16-pixel button has it at x 84 to 99, or at 0 to 15 when it
    // stands at the left.
    return QRect(buttonAtLeft() ? 0 : width() - m_buttonWidth, 0, m_buttonWidth, height());
}

void TKXInplaceEditList::BoundsChanged()
{
    // The base runs first, so that the margins set below are the ones that stay.
    TKXInplaceEdit::BoundsChanged();
    if (m_editStyle != TCellEditStyle::cesPlain)
        setTextMargins(buttonAtLeft() ? m_buttonWidth : 0, 0, buttonAtLeft() ? 0 : m_buttonWidth, 0);
}

void TKXInplaceEditList::UpdateContents()
{
    // Forgetting the loaded state makes LoadPickList ask for items again, since those in the list
    // belong to the cell visited before.
    m_activeList = nullptr;
    m_pickListLoaded = false;
    if (TKXCustomGrid *grid = Grid())
        SetEditStyle(grid->GetEditStyle(grid->Col(), grid->Row()));
    if (m_editStyle == TCellEditStyle::cesPickList)
        m_activeList = PickList();
    TKXInplaceEdit::UpdateContents();
}

void TKXInplaceEditList::Hide(bool Force)
{
    // The list closes before its editor disappears, and its item is not taken.
    CloseList(false);
    TKXInplaceEdit::Hide(Force);
}

void TKXInplaceEditList::LoadPickList()
{
    if (m_pickListLoaded)
        return;
    TPopupListbox *list = PickList();
    TKXCustomGrid *grid = Grid();
    if (OnGetPickListItems && grid) {
        // The handler fills a fresh list, so nothing from the previous cell is left among the
        // items. Without a handler the list keeps what it already holds.
        QStringList items;
        OnGetPickListItems(grid->Col(), grid->Row(), items);
        list->clear();
        list->addItems(items);
    }
    // An empty result does not count as loaded, so the next drop or double click asks again.
    m_pickListLoaded = list->count() > 0;
}

void TKXInplaceEditList::DropList()
{
    if (m_listVisible || !m_activeList)
        return;
    // Tracking lets mouseMoveEvent carry a drag from the button into the list; a release or
    // CloseList ends it.
    m_tracking = true;
    TPopupListbox *list = m_activeList;
    int listWidth = width();
    int listHeight = list->height();
    if (list == m_pickList) {
        LoadPickList();
        list->ClearSearch();
        // The font is set before the measuring below, because both the item height and the widest
        // text depend on it.
        list->setFont(font());
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, palette().color(QPalette::Base));
        list->setPalette(pal);
        // Items as high as a line of the editor's font, never below 11 pixels.
        list->SetItemHeight(std::max(kMinItemHeight, QFontMetrics(font()).height()));
        // With a limit of 8, 20 items of 15 pixels give 8 * 15 + 4 = 124 pixels; 5 items give 79.
        // A limit of 0 shows all rows.
        const int count = list->count();
        const int rows = (m_dropDownRows > 0 && count >= m_dropDownRows) ? m_dropDownRows : count;
        listHeight = rows * list->ItemHeight() + kListFrame;
        // MatchFixedString compares whole texts and ignores case, so "cash" finds "Cash" but not
        // "Cash flow".
        const QList<QListWidgetItem *> found =
            text().isEmpty() ? QList<QListWidgetItem *>() : list->findItems(text(), Qt::MatchFixedString);
        if (found.isEmpty()) {
            // A selection left from an earlier drop would otherwise be accepted by CloseList(true)
            // as if it had been picked for this cell.
            list->setCurrentRow(-1);
            list->clearSelection();
        } else {
            list->setCurrentItem(found.first());
            list->scrollToItem(found.first());
        }
        int widest = 0;
        const QFontMetrics fm(list->font());
        for (int i = 0; i < count; ++i)
            widest = std::max(widest, fm.horizontalAdvance(list->item(i)->text()) + 2 * list->frameWidth() + 4);
        // The vertical scroll bar takes width from the items, and the list has no horizontal one
        // to reach a cut text.
        if (rows < count)
            widest += list->verticalScrollBar()->sizeHint().width();
        listWidth = std::max(listWidth, widest);
    }
    const QPoint p = mapToGlobal(QPoint(0, 0));
    // The list drops below the editor, or above it when it would pass the screen's end.
    // QRect::bottom() is the last pixel inside, hence the + 1: on a screen of 1080 lines, an
    // editor at 1000 with height 20 and a list of 124 would end at 1144, so the list starts at
    // 876.
    int top = p.y() + height();
    const QScreen *scr = screen();
    if (scr && top + listHeight > scr->geometry().bottom() + 1)
        top = p.y() - listHeight;
    list->setGeometry(p.x(), top, listWidth, listHeight);
    list->show();
    m_listVisible = true;
    Invalidate();
    // Keys must keep arriving at the editor, which passes them to the list.
    setFocus(Qt::OtherFocusReason);
}

void TKXInplaceEditList::CloseList(bool Accept)
{
    // Hiding, losing the focus and the mouse paths may all call this for the same drop; only the
    // first call finds a visible list.
    if (!m_listVisible || !m_activeList || m_activeList != m_pickList)
        return;
    m_tracking = false;
    // The text is copied first, and m_listVisible is cleared before acceptItem, so a call that
    // comes back here while the grid is being written returns at once. The current item counts
    // only when it is selected too.
    QListWidgetItem *selected = m_pickList->currentItem();
    const bool hasItem = selected && selected->isSelected();
    const QString item = hasItem ? selected->text() : QString();
    m_pickList->hide();
    m_listVisible = false;
    Invalidate();
    // Accepting the text already shown neither marks the edit as modified nor writes to the grid.
    if (Accept && hasItem && item != text())
        acceptItem(item);
}

void TKXInplaceEditList::acceptItem(const QString &item)
{
    // QLineEdit::setText resets the modified flag, so the flag is set after it.
    setText(item);
    setModified(true);
    if (TKXCustomGrid *grid = Grid())
        grid->SetEditText(grid->Col(), grid->Row(), item);
}

void TKXInplaceEditList::ListKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool alt = shift & Qt::AltModifier;
    // With the list closed, Enter and Esc keep their value and go on to the base class.
    if ((isEnter(key) || key == Qt::Key_Escape) && m_listVisible && !alt) {
        // Enter takes the item and Esc refuses it; the key is read here before it is zeroed.
        CloseList(isEnter(key));
        key = 0;
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && alt) {
        if (m_listVisible)
            CloseList(true);
        else
            DropList();
        key = 0;
    }
}

void TKXInplaceEditList::DoEditButtonClick()
{
    if (OnEditButtonClick)
        OnEditButtonClick(Grid());
}

// Plain cells, and grids with a double-click handler, get the base behaviour. Otherwise a
// pick-list cell steps to its next item and an ellipsis cell acts as if its button was clicked.
void TKXInplaceEditList::DblClick()
{
    TKXCustomGrid *grid = Grid();
    if (m_editStyle == TCellEditStyle::cesPlain || (grid && grid->HasDblClickHandler())) {
        TKXInplaceEdit::DblClick();
    } else if (m_editStyle == TCellEditStyle::cesPickList && m_activeList) {
        // The list may never have been dropped for this cell, so its items are fetched here. The
        // empty check also guards the modulo below.
        LoadPickList();
        TPopupListbox *list = PickList();
        if (list->count() == 0)
            return;
        // Without a chosen item the step starts from the item the text shows.
        int current = list->currentRow();
        if (current < 0) {
            const QList<QListWidgetItem *> found = list->findItems(text(), Qt::MatchFixedString);
            current = found.isEmpty() ? -1 : list->row(found.first());
        }
        // With three items, 1 leads to 2 and 2 wraps to 0; a text that matches no item gives -1
        // and so starts at 0.
        const int next = (current + 1) % list->count();
        list->setCurrentRow(next);
        acceptItem(list->item(next)->text());
        selectAll();
    } else if (m_editStyle == TCellEditStyle::cesEllipsis) {
        DoEditButtonClick();
    }
}

void TKXInplaceEditList::EditFocusLost()
{
    CloseList(false);
}

void TKXInplaceEditList::keyPressEvent(QKeyEvent *e)
{
    // The keypad flag is dropped so that Ctrl with the keypad's Enter equals ControlModifier
    // exactly in the test below.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (m_editStyle == TCellEditStyle::cesPickList) {
        int key = e->key();
        KXGridGuarded("list key", [&] { ListKeyDown(key, mods); });
        if (key == 0) {
            e->accept();
            return;
        }
        // A letter typed on a closed list (the first cell, entered without
        // its list dropping) opens it and searches there, as a letter typed
        // into the open list does.
        const QString typed = e->text();
        // Codes up to 32 and 127 leave out the space and control characters, which do not open the
        // list.
        if (!m_listVisible && m_activeList && !typed.isEmpty() && typed.at(0).unicode() > 32 &&
            typed.at(0).unicode() != 127 && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
            KXGridGuarded("list key", [&] { DropList(); });
        if (m_listVisible && m_activeList) {
            // The list has no focus, so the event is sent to it directly. A letter that has just
            // opened the list arrives here as well and becomes the first of the search. Accepting
            // afterwards stops the key from travelling on to the grid, whatever the list made of
            // it.
            QApplication::sendEvent(m_activeList, e);
            e->accept();
            return;
        }
    } else if (m_editStyle == TCellEditStyle::cesEllipsis && isEnter(e->key()) && mods == Qt::ControlModifier) {
        KXGridGuarded("edit button", [&] { DoEditButtonClick(); });
        e->accept();
        return;
    }
    TKXInplaceEdit::keyPressEvent(e);
}

void TKXInplaceEditList::TrackButton(const QPoint &p)
{
    const bool pressed = OverButton(p);
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    update(ButtonRect());
}

void TKXInplaceEditList::StopTracking()
{
    if (!m_tracking)
        return;
    // A point above the top edge is outside the button on either side, so this lets the button up
    // and repaints it.
    TrackButton(QPoint(-1, -1));
    m_tracking = false;
}

void TKXInplaceEditList::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && m_editStyle != TCellEditStyle::cesPlain && OverButton(p)) {
        KXGridGuarded("list button", [&] {
            // A press while the list is down closes it. An ellipsis cell has no active list, so
            // its press only sinks the button and the click waits for the release.
            if (m_listVisible) {
                CloseList(false);
            } else {
                m_tracking = true;
                TrackButton(p);
                if (m_activeList)
                    DropList();
            }
        });
    }
    TKXInplaceEdit::mousePressEvent(e);
}

void TKXInplaceEditList::mouseMoveEvent(QMouseEvent *e)
{
    if (m_tracking) {
        TrackButton(e->position().toPoint());
        if (m_listVisible && m_activeList) {
            // Dragging from the button onto the list selects the item under the pointer.
            QWidget *viewport = m_activeList->viewport();
            // While the mouse button is held, moves go to the editor even over the list, so the
            // point is mapped through screen coordinates. Returning early keeps the base from
            // extending the text selection during such a drag.
            const QPoint lp = viewport->mapFromGlobal(e->globalPosition().toPoint());
            if (viewport->rect().contains(lp)) {
                const QModelIndex index = m_activeList->indexAt(lp);
                if (index.isValid())
                    m_activeList->setCurrentIndex(index);
                return;
            }
        }
    }
    TKXInplaceEdit::mouseMoveEvent(e);
}

void TKXInplaceEditList::mouseReleaseEvent(QMouseEvent *e)
{
    // Saved first because StopTracking clears m_pressed. An ellipsis click counts only if the
    // pointer was still on the button, so dragging off cancels it.
    const bool wasPressed = m_pressed;
    KXGridGuarded("list mouse", [&] {
        StopTracking();
        if (e->button() == Qt::LeftButton && m_listVisible && m_activeList) {
            // The press began on the button; a release over the list picks the item.
            const QWidget *viewport = m_activeList->viewport();
            if (viewport->rect().contains(viewport->mapFromGlobal(e->globalPosition().toPoint())))
                CloseList(true);
        }
        if (e->button() == Qt::LeftButton && m_editStyle == TCellEditStyle::cesEllipsis && wasPressed)
            DoEditButtonClick();
    });
    TKXInplaceEdit::mouseReleaseEvent(e);
}

void TKXInplaceEditList::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The first press has already worked the button; passing this on would treat it as a double
    // click on the text.
    if (m_editStyle != TCellEditStyle::cesPlain && OverButton(e->position().toPoint()))
        return;
    TKXInplaceEdit::mouseDoubleClickEvent(e);
}

void TKXInplaceEditList::paintEvent(QPaintEvent *e)
{
    // The text is painted first and the button over it; the painter opens only once the base has
    // finished with the widget.
    TKXInplaceEdit::paintEvent(e);
    if (m_editStyle == TCellEditStyle::cesPlain)
        return;
    QPainter painter(this);
    paintButton(painter);
}

void TKXInplaceEditList::paintButton(QPainter &painter)
{
    const QRect r = ButtonRect();
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = r;
    button.state |= m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    // A pick-list style without an active list, as after SetEditStyle alone, draws its button
    // disabled.
    if (m_editStyle == TCellEditStyle::cesPickList && !m_activeList)
        button.state &= ~QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);
    if (m_editStyle == TCellEditStyle::cesEllipsis) {
        // A 16-pixel button gives dots 2 pixels wide, 4 apart; with its left edge at 84 they start
        // at 86, 90 and 94. Pressing shifts them by one pixel each way.
        const int w = std::max(1, m_buttonWidth / 8);
        const int x = r.left() + r.width() / 2 - 1 + (m_pressed ? 1 : 0);
        const int y = r.top() + r.height() / 2 - 1 + (m_pressed ? 1 : 0);
        for (int dx : {-2 * w, 0, 2 * w})
            painter.fillRect(QRect(x + dx - w / 2, y - w / 2, w, w), Qt::black);
    } else {
        QStyleOption arrow = button;
        arrow.rect = r.adjusted(3, 3, -3, -3).translated(m_pressed ? 1 : 0, m_pressed ? 1 : 0);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }
}
