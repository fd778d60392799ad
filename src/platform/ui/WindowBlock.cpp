/*
 * Disables the usable top-level windows while the object lives and remembers just those, so a
 * window that was already disabled, by an outer block for instance, is not enabled too early.
 */
#include "platform/ui/WindowBlock.h"

#include <QApplication>
#include <QWidget>

namespace Ui {

WindowBlock::WindowBlock()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Noted before the loop, since disabling a window can cost it the activation.
    m_active = QApplication::activeWindow();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            m_disabled << QPointer<QWidget>(w);
        }
    }
}

WindowBlock::~WindowBlock()
{
    for (const QPointer<QWidget> &w : m_disabled)
        if (w)
            w->setEnabled(true);
    if (m_active)
        m_active->activateWindow();
}

} // namespace Ui
