/*
 * Keeps a popup list, a hidden parking widget and a timer per thread, in a record built on first
 * use and freed on the thread that owns it. Making the record also arms the cleanup: a
 * thread-local notifier, plus an application post routine on the GUI thread, both ending in
 * ReleaseThreadState. The hint is tracked outside the record, in one process-wide atomic.
 * SafePerform is separate and runs a callback according to which thread owns a control.
 */
#include "player/ThreadUiState.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QMetaObject>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <atomic>

Q_LOGGING_CATEGORY(lcThreadUi, "qbx.threadui", QtWarningMsg)

namespace ThreadUiState {
namespace {

struct ThreadRecord {
    std::unique_ptr<PopupList> popupList;
    // Becomes null by itself if the widget is deleted elsewhere, and ParkingWindow then builds a
    // new one.
    QPointer<QWidget> parkingWindow;
    std::unique_ptr<QTimer> timerWindow;
};

// A plain pointer has no destructor, so it can still be read while t_notifier is being destroyed
// at thread end.
thread_local ThreadRecord *t_record = nullptr;
std::atomic<int> g_released{0};
// The thread that last showed a hint (nullptr: none).
std::atomic<QThread *> g_hintThread{nullptr};

// Its destructor is the thread-detach notification: C++ runs it on the
// ending thread itself, after the thread's own code has finished.
struct DetachNotifier {
    ~DetachNotifier() { ReleaseThreadState(LibraryNotification::ThreadDetach); }
};
thread_local DetachNotifier t_notifier;

bool isGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The GUI thread's record must go before the application does (widgets and
// timers cannot outlive it), so it is released by a post routine as well.
void releaseAtApplicationEnd() { ReleaseThreadState(LibraryNotification::ThreadDetach); }

ThreadRecord &record()
{
    if (!t_record) {
        (void)&t_notifier; // makes this thread's notifier, so its end is seen
        t_record = new ThreadRecord;
        if (isGuiThread())
            qAddPostRoutine(releaseAtApplicationEnd);
    }
    return *t_record;
}

} // namespace

PopupList &ThreadPopupList()
{
    ThreadRecord &r = record();
    // After a release the next call makes a new list, so a reference obtained earlier must not be
    // kept across it.
    if (!r.popupList)
        r.popupList = std::make_unique<PopupList>();
    return *r.popupList;
}

void ReleaseThreadPopupList()
{
    if (!t_record || !t_record->popupList)
        return;
    // The list goes; the menus stay with their owners.
    t_record->popupList.reset();
}

QWidget *ParkingWindow()
{
    if (!isGuiThread())
        return nullptr;
    ThreadRecord &r = record();
    if (!r.parkingWindow) {
        auto *w = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        w->setObjectName(QStringLiteral("DAXParkingWindow"));
        w->setAttribute(Qt::WA_DontShowOnScreen);
        w->resize(0, 0);
        if (QScreen *s = QGuiApplication::primaryScreen())
            w->move(s->geometry().center());
        r.parkingWindow = w;
    }
    return r.parkingWindow;
}

void ReleaseThreadParkingWindow()
{
    if (!t_record || !t_record->parkingWindow)
        return;
    QWidget *w = t_record->parkingWindow;
    // Cleared first, so the record no longer refers to the widget whether or not it is deleted
    // below.
    t_record->parkingWindow = nullptr;
    // Only the owning thread destroys its widget.
    if (w->thread() == QThread::currentThread() && QCoreApplication::instance())
        delete w;
}

QTimer *ThreadTimerWindow()
{
    ThreadRecord &r = record();
    if (!r.timerWindow) {
        r.timerWindow = std::make_unique<QTimer>();
        r.timerWindow->setObjectName(QStringLiteral("TimerPoolWindow"));
    }
    return r.timerWindow.get();
}

void ReleaseThreadTimerWindow()
{
    if (!t_record || !t_record->timerWindow)
        return;
    t_record->timerWindow->stop();
    t_record->timerWindow.reset();
}

void NoteHintShown() { g_hintThread = QThread::currentThread(); }

bool ReleaseThreadHintWindow()
{
    QThread *expected = QThread::currentThread();
    // Clears the entry only if this thread is still the last to have shown a hint; if thread B
    // showed one after thread A, A's release leaves B's entry alone.
    if (!g_hintThread.compare_exchange_strong(expected, nullptr))
        return false; // shown by another thread, or never
    if (isGuiThread())
        QToolTip::hideText();
    return true;
}

void ReleaseThreadStorage()
{
    // Takes back the routine registered by record(), so a later record on this thread registers it
    // once again rather than twice.
    if (t_record && isGuiThread())
        qRemovePostRoutine(releaseAtApplicationEnd);
    delete t_record;
    t_record = nullptr;
    ++g_released;
}

void ReleaseThreadState(LibraryNotification reason)
{
    if (reason != LibraryNotification::ThreadDetach)
        return;
    // These steps come before the record is deleted because they reach their objects through it;
    // the QPointer alone would not delete the parking widget. A repeated call finds no record and
    // frees nothing twice.
    ReleaseThreadTimerWindow();
    ReleaseThreadPopupList();
    ReleaseThreadHintWindow();
    ReleaseThreadParkingWindow();
    if (t_record)
        ReleaseThreadStorage();
}

bool HasThreadRecord() { return t_record != nullptr; }

int ReleasedRecordCount() { return g_released.load(); }

bool isOwnerThread(const QObject *object) { return object && object->thread() == QThread::currentThread(); }

long SafePerform(QWidget *control, const std::function<long()> &message)
{
    if (!control)
        return 0;
    // internalWinId only reports an existing native handle, whereas winId would create one.
    const bool windowed = control->isWindow() || control->internalWinId() != 0;
    if (windowed) {
        if (isOwnerThread(control))
            return message();
        qCDebug(lcThreadUi, "SafePerform found wrong thread for TWinControl, need to send message");
        long result = 0;
        // Blocks until the owning thread's event loop has run the callback, which is why the
        // lambda may write to the local result. That thread must not be waiting for this one, or
        // neither continues.
        QMetaObject::invokeMethod(control, [&] { result = message(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    // A control with no window of its own is judged by its parent's thread. On the wrong thread
    // the callback is dropped, not forwarded, and the 0 returned looks the same as a callback's
    // own 0.
    QWidget *parent = control->parentWidget();
    if (parent && isOwnerThread(parent))
        return message();
    qCDebug(lcThreadUi, "SafePerform stopping message since this is wrong thread. Msg=%d for control %s", 0,
            qPrintable(control->objectName()));
    return 0;
}

} // namespace ThreadUiState
