#include "answers/PopupListbox.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// Every item one fixed height, so that rows x height is the list's height.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(TPopupListbox *list) : QStyledItemDelegate(list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_list->ItemHeight());
    }

private:
    TPopupListbox *m_list;
};

} // namespace

TPopupListbox::TPopupListbox(QWidget *owner) : QListWidget(owner), Clock(monotonicMs)
{
    // A tool-tip window: no platform activates it on show (some do activate
    // a plain tool window however it asks), so the editor's window stays
    // active, the editor keeps the focus and Tab goes on from its cell.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new FixedHeightDelegate(this));
    hide();
}

void TPopupListbox::SetItemHeight(int value)
{
    m_itemHeight = std::max(1, value);
    doItemsLayout();
}

bool TPopupListbox::typeAhead(QChar ch)
{
    const qint64 now = Clock ? Clock() : monotonicMs();
    if (now - m_lastTyped > kSearchPauseMs)
        m_searchText.clear();
    m_lastTyped = now;
    if (m_searchText.size() < kMaxSearchLength)
        m_searchText += ch;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().startsWith(m_searchText, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            break;
        }
    }
    return true;
}

bool TPopupListbox::event(QEvent *e)
{
    // The list wants Tab: the grid moves on.
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            if (OnTabKey)
                OnTabKey(ke->key(), ke->modifiers());
            ke->accept();
            return true;
        }
    }
    return QListWidget::event(e);
}

void TPopupListbox::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Escape) {
        m_searchText.clear();
    } else if (!e->text().isEmpty() && e->key() != Qt::Key_Delete && e->text().at(0).unicode() >= 32 &&
               !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeAhead(e->text().at(0));
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent *e)
{
    QListWidget::mouseReleaseEvent(e);
    if (OnMouseUp)
        OnMouseUp(e->button(), e->globalPosition().toPoint());
}
