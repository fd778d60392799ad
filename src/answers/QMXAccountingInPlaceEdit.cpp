#include "answers/QMXAccountingInPlaceEdit.h"

#include "answers/KXCustomGrid.h"
#include "answers/KXGridGuard.h"
#include "answers/PopupListbox.h"
#include "answers/QMXAccountingShownCell.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

TQMXAccountingInPlaceEdit::TQMXAccountingInPlaceEdit(TKXCustomGrid *grid) : TKXInplaceEditList(grid)
{
    // Room for the frame painted around the edit.
    setContentsMargins(1, 1, 1, 1);
    // The grid's menu, whose commands act on this editor, serves here too.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TQMXAccountingInPlaceEdit::SetFrameColor(const QColor &value)
{
    if (value == m_frameColor)
        return;
    m_frameColor = value;
    update();
}

void TQMXAccountingInPlaceEdit::ListKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((enter || key == Qt::Key_Escape) && ListVisible() && !(shift & Qt::AltModifier)) {
        CloseList(enter);
        key = 0;
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && !ListVisible()) {
        DropList();
        key = 0;
    }
}

void TQMXAccountingInPlaceEdit::DblClick()
{
    // A double click on a list would step through its items.
    if (EditStyle() != TCellEditStyle::cesPickList)
        TKXInplaceEditList::DblClick();
}

void TQMXAccountingInPlaceEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->text() == QLatin1String("-") && EditStyle() != TCellEditStyle::cesPickList) {
        QKeyEvent dash(e->type(), e->key(), e->modifiers(), TQMXAccountingShownCell::ToDashes(e->text()),
                       e->isAutoRepeat(), ushort(e->count()));
        TKXInplaceEditList::keyPressEvent(&dash);
        e->setAccepted(dash.isAccepted());
        return;
    }
    TKXInplaceEditList::keyPressEvent(e);
}

void TQMXAccountingInPlaceEdit::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && EditStyle() == TCellEditStyle::cesPickList &&
        !OverButton(e->position().toPoint())) {
        KXGridGuarded("list click", [&] {
            if (ListVisible())
                CloseList(false);
            else
                DropList();
        });
    }
    TKXInplaceEditList::mousePressEvent(e);
}

void TQMXAccountingInPlaceEdit::paintEvent(QPaintEvent *e)
{
    TKXInplaceEditList::paintEvent(e);
    QPainter painter(this);
    painter.setPen(m_frameColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TQMXAccountingInPlaceEdit::focusOutEvent(QFocusEvent *e)
{
    // Where the platform activates every window shown, the dropped list takes
    // the activation: that is no leaving; the list stays and the activation
    // comes back, so that keys keep coming here.
    if (ListVisible() && e->reason() == Qt::ActiveWindowFocusReason &&
        QApplication::activeWindow() == ActiveList()) {
        QLineEdit::focusOutEvent(e);
        QTimer::singleShot(0, this, [this] {
            if (QWidget *w = window()) {
                w->activateWindow();
                setFocus(Qt::ActiveWindowFocusReason);
            }
        });
        return;
    }
    TKXInplaceEditList::focusOutEvent(e);
}

