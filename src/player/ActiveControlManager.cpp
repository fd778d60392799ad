#include "player/ActiveControlManager.h"

#include <QApplication>
#include <QMutexLocker>

TActiveControlManager &TActiveControlManager::Instance()
{
    static TActiveControlManager manager;
    return manager;
}

QWidget *TActiveControlManager::ActiveControl()
{
    return QApplication::focusWidget();
}

void TActiveControlManager::hook()
{
    // Once per application object (tests may make a new one).
    if (m_hookedApp == qApp || !qApp)
        return;
    m_hookedApp = qApp;
    connect(qApp, &QApplication::focusChanged, this, [this] { activeControlChanged(); });
}

void TActiveControlManager::Register(QWidget *panel)
{
    if (!panel)
        return;
    hook();
    {
        QMutexLocker lock(&m_lock);
        m_panels.removeAll(nullptr);
        if (m_panels.contains(panel))
            return;
        m_panels << panel;
    }
    connect(panel, &QObject::destroyed, this, [this, panel] { Unregister(panel); });
}

void TActiveControlManager::Unregister(QWidget *panel)
{
    QMutexLocker lock(&m_lock);
    // A freed panel's pointer is already null: drop those too.
    m_panels.removeIf([panel](const QPointer<QWidget> &p) { return !p || p.data() == panel; });
}

bool TActiveControlManager::IsRegistered(const QWidget *panel) const
{
    QMutexLocker lock(&m_lock);
    for (const QPointer<QWidget> &p : m_panels)
        if (p && p.data() == panel)
            return true;
    return false;
}

void TActiveControlManager::activeControlChanged()
{
    QMutexLocker lock(&m_lock);
    for (const QPointer<QWidget> &p : std::as_const(m_panels)) {
        // A panel being torn down may still be listed (its children move
        // the focus as they go); an event posted to it is dropped with it.
        if (!p)
            continue;
        QCoreApplication::postEvent(p, new QEvent(kActiveControlChanged));
    }
}
