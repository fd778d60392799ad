#include "qbhost/HostScreen.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace hostscreen {

namespace {

// Runs events until the window is exposed; false past the limit.
bool waitExposed(QWidget *window, int limitMs)
{
    bool expired = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&expired] { expired = true; });
    safety.start(std::max(limitMs, 0));
    const auto exposed = [window] { return window->windowHandle() && window->windowHandle()->isExposed(); };
    while (!exposed() && !expired)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return exposed();
}

QImage grabOnce(QWidget *window)
{
    QScreen *screen = window->screen();
    return screen ? screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

} // namespace

QImage grabShown(QWidget *window, int limitMs, QString &error)
{
    if (!window || !waitExposed(window, limitMs)) {
        error = QStringLiteral("the window is not on the screen");
        return QImage();
    }
    // Reading the pixels waits for the window system's answer, so the
    // window's expose events sent before it (a popup closed over it) have
    // arrived by then: the next round of events paints what they uncovered.
    // The pixels are taken once two readings agree (a caret may blink
    // between them; a few rounds at most). Pixels that never settle (a
    // paint that never ends) are no picture of the window to compare.
    constexpr int kReadings = 5;
    QCoreApplication::processEvents();
    QImage shown = grabOnce(window);
    for (int reading = 2; reading <= kReadings; ++reading) {
        QCoreApplication::processEvents();
        QImage again = grabOnce(window);
        if (again == shown && !shown.isNull())
            return shown;
        shown = std::move(again);
    }
    error = shown.isNull() ? QStringLiteral("the window's pixels cannot be read")
                           : QStringLiteral("the window's pixels still changed after %1 readings").arg(kReadings);
    return QImage();
}

QRect focusCaret(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    if (!window || !focus || focus->window() != window)
        return QRect();
    const QRect caret = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!caret.isValid())
        return QRect();
    return QRect(focus->mapTo(window, caret.topLeft()), caret.size()).adjusted(-1, -1, 1, 1);
}

QJsonObject saveShown(QWidget *window, const QString &file, int limitMs, QString &error)
{
    const QImage shown = grabShown(window, limitMs, error);
    if (shown.isNull())
        return {};
    if (!shown.save(file, "PNG")) {
        error = QStringLiteral("cannot write");
        return {};
    }
    const QRect caret = focusCaret(window);
    const QString caretText = caret.isEmpty() ? QString()
                                              : QStringLiteral("%1,%2,%3,%4")
                                                    .arg(caret.x())
                                                    .arg(caret.y())
                                                    .arg(caret.width())
                                                    .arg(caret.height());
    return {{QStringLiteral("screen"), file},
            {QStringLiteral("caret"), caretText},
            {QStringLiteral("width"), shown.width()},
            {QStringLiteral("height"), shown.height()},
            {QStringLiteral("ok"), true}};
}

} // namespace hostscreen
