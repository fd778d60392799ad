// A virtual X server of the test's own: Xvfb on a display number it picks
// itself (-displayfd), so that suites run side by side each with their own.
// A host program shown on it keeps in the server what its paints and its
// scrolls left on the screen, which the offscreen platform does not show.
#pragma once

#include "common/WaitLimit.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace xserver {

class XServer {
public:
    // `extra`: more arguments for the server ("-noreset" keeps what a
    // client set, such as a keyboard layout, once that client has gone).
    explicit XServer(const QStringList &extra = {})
    {
        // The display number comes back on the standard output; a screen
        // larger than the host windows the tests show. What the server
        // writes to its standard error goes to a file: a pipe nobody reads
        // while the host runs would, once full, stop the server on its
        // write, and the host waiting for its answers with it.
        process_.setStandardErrorFile(log_.isValid() ? log_.filePath(QStringLiteral("xvfb.log")) : QProcess::nullDevice());
        process_.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp")} +
                                                   extra);
        if (!process_.waitForStarted(testsupport::kWaitLimitMs)) {
            error_ = QStringLiteral("Xvfb cannot be started (%1); scripts/setup installs it (package xvfb)")
                         .arg(process_.errorString());
            return;
        }
        while (!process_.canReadLine() && process_.waitForReadyRead(testsupport::kWaitLimitMs)) {
        }
        const QString number = QString::fromLatin1(process_.readLine()).trimmed();
        bool ok = false;
        number.toInt(&ok);
        // The server writes nothing more there.
        process_.closeReadChannel(QProcess::StandardOutput);
        if (!ok) {
            QFile log(log_.filePath(QStringLiteral("xvfb.log")));
            error_ = QStringLiteral("Xvfb gave no display: %1")
                         .arg(log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
            return;
        }
        display_ = QLatin1Char(':') + number;
    }
    ~XServer()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(testsupport::kWaitLimitMs))
            process_.kill();
        process_.waitForFinished(testsupport::kWaitLimitMs);
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Empty when the server runs; else why it does not.
    const QString &error() const { return error_; }
    const QString &display() const { return display_; }

    // The environment of a Qt program shown on this server.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Window pixels go to the server over the connection, not through
        // segments of shared memory: nothing is left mapped between the
        // host and a server the test stops.
        env.insert(QStringLiteral("QT_X11_NO_MITSHM"), QStringLiteral("1"));
        return env;
    }

private:
    // Holds the server's log; made before the server starts.
    QTemporaryDir log_;
    QProcess process_;
    QString display_;
    QString error_;
};

} // namespace xserver
