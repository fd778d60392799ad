// Watches the application's focus and tells every registered problem
// panel, by a posted event, that the active control changed. Each panel
// then points its palettes at the editor (or graph) that has the focus.
// The event is posted, so a panel reacts after the focus change has
// finished; a panel that is freed gets no further events (Qt drops the
// events posted to an object when it goes away).
#pragma once

#include <QEvent>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TActiveControlManager : public QObject
{
    Q_OBJECT
public:
    // The event posted to each registered panel.
    static constexpr QEvent::Type kActiveControlChanged = QEvent::Type(QEvent::User + 0x51C);

    // The one manager of the library.
    static TActiveControlManager &Instance();

    // Every panel registers once at creation; the first registration starts
    // watching the focus. A panel is forgotten when it is freed.
    void Register(QWidget *panel);
    void Unregister(QWidget *panel);
    bool IsRegistered(const QWidget *panel) const;
    // The widget with the keyboard focus, or none.
    static QWidget *ActiveControl();

private:
    TActiveControlManager() = default;
    void hook();
    void activeControlChanged();

    mutable QMutex m_lock;
    QList<QPointer<QWidget>> m_panels;
    QPointer<QObject> m_hookedApp;
};
