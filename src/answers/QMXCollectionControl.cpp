/*
 * Keeps a panel and the one widget inside it in step, whichever of the two is resized first.
 * SetHosted swaps the widget and makes the panel its event filter; a later resize of the widget
 * reaches eventFilter, which fits the panel and has the rich view format later. The other way,
 * resizeEvent hands the panel's width down when WidthFollowsItem is set. m_adjusting keeps the
 * resizes AdjustToHosted makes from starting another round.
 */
#include "answers/QMXCollectionControl.h"

#include "answers/QMXCollection.h"
#include "equation/KXEqEditor.h"
#include "equation/KXEqLabel.h"
#include "platform/richview/RichView.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QEvent>
#include <QPainter>

TQMXCollectionControl::TQMXCollectionControl(TQMXCollection *collection, const QString &kind, QWidget *parent)
    : QWidget(parent), Collection(collection), Kind(kind)
{
    setFocusPolicy(Qt::NoFocus);
    resize(1, 1);
}

TQMXCollectionControl::~TQMXCollectionControl()
{
    if (m_hosted)
        m_hosted->removeEventFilter(this);
}

void TQMXCollectionControl::ReleaseHosted()
{
    // The members are cleared first, so a call that comes back here during the removal finds
    // nothing hosted.
    QWidget *old = m_hosted;
    m_hosted = nullptr;
    m_hostedObject = nullptr;
    if (!old)
        return;
    old->removeEventFilter(this);
    // Its record (if any) leaves the object manager now, so nothing grades
    // a control that is on its way out; the widget goes when control
    // returns to the event loop (it may be inside one of its own handlers).
    if (Collection && Collection->Problem())
        if (TQMXObjectManager *manager = Collection->Problem()->ObjectManager())
            manager->RemoveControl(old);
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
}

void TQMXCollectionControl::SetHosted(QWidget *control, TQMXNamedObject *object)
{
    // Releasing here would delete the very widget passed in, so only the object changes.
    if (control == m_hosted) {
        m_hostedObject = object;
        return;
    }
    ReleaseHosted();
    m_hosted = control;
    m_hostedObject = object;
    if (!control)
        return;
    control->setParent(this);
    control->move(0, 0);
    control->installEventFilter(this);
}

void TQMXCollectionControl::AdjustToHosted()
{
    if (!m_hosted || m_adjusting)
        return;
    m_adjusting = true;
    if (auto *label = qobject_cast<TKXEqLabel *>(m_hosted.data()); label && label->AutoSize())
        label->AdjustSize();
    else if (auto *editor = qobject_cast<TKXEqEditor *>(m_hosted.data()); editor && editor->AutoSize())
        editor->AdjustSize();
    // With a panel 300 wide and a control of 120 by 40, following gives 300 by 40 and widens the
    // control; otherwise the panel becomes 120 by 40.
    const int w = WidthFollowsItem ? width() : m_hosted->width();
    resize(std::max(1, w), std::max(1, m_hosted->height()));
    if (WidthFollowsItem && m_hosted->width() != width())
        m_hosted->resize(width(), m_hosted->height());
    m_adjusting = false;
}

bool TQMXCollectionControl::baselineDescent(int &descent) const
{
    // With nothing hosted, descent is left untouched.
    return m_hosted && hosted::queryDescent(m_hosted, descent);
}

bool TQMXCollectionControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hosted && event->type() == QEvent::Resize && !m_adjusting) {
        AdjustToHosted();
        if (auto *view = qobject_cast<rv::RichView *>(TQMXNamedObject::FindRichView(this)))
            view->formatLater();
    }
    return QWidget::eventFilter(watched, event);
}

void TQMXCollectionControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void TQMXCollectionControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // m_adjusting is false here, so the control's Resize event passes through eventFilter and the
    // panel picks up its height.
    if (WidthFollowsItem && m_hosted && !m_adjusting)
        m_hosted->resize(width(), m_hosted->height());
}
