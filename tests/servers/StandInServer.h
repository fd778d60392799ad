// Starts one of the loopback HTTP stand-ins of this folder (a Python script)
// for a test, and talks to it over its standard input and output: scripting
// replies, reading the request log. Header-only so that every test folder
// can include it.
#pragma once

#include "common/WaitLimit.h"
#include <QByteArray>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace testsupport {

class StandInServer
{
public:
    // script: file name under tests/servers ("course_server.py").
    explicit StandInServer(const QString &script, const QStringList &args = {})
    {
        m_process.setProgram(interpreter());
        m_process.setArguments(QStringList{QStringLiteral(QB_SERVERS_DIR "/") + script} + args);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(kWaitLimitMs))
            throw std::runtime_error("stand-in server did not start");
        const QByteArray line = readLine();
        if (!line.startsWith("PORT "))
            throw std::runtime_error("stand-in server did not report its port");
        m_port = line.mid(5).trimmed().toInt();
    }

    ~StandInServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    int port() const { return m_port; }
    QString url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(m_port).arg(path);
    }

    QJsonObject command(const QJsonObject &cmd)
    {
        m_process.write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + '\n');
        m_process.waitForBytesWritten(kWaitLimitMs);
        return QJsonDocument::fromJson(readLine()).object();
    }

    void script(const QString &path, QJsonObject reply)
    {
        reply[QStringLiteral("cmd")] = QStringLiteral("script");
        reply[QStringLiteral("path")] = path;
        command(reply);
    }

    QJsonArray log() { return command({{QStringLiteral("cmd"), QStringLiteral("log")}})[QStringLiteral("log")].toArray(); }
    void reset() { command({{QStringLiteral("cmd"), QStringLiteral("reset")}}); }

    // Header value of a logged request (first match, any case), or empty.
    static QString header(const QJsonObject &request, const QString &name)
    {
        for (const auto &h : request[QStringLiteral("headers")].toArray()) {
            const QJsonArray pair = h.toArray();
            if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return pair.at(1).toString();
        }
        return {};
    }
    static QByteArray body(const QJsonObject &request)
    {
        return QByteArray::fromBase64(request[QStringLiteral("body_b64")].toString().toLatin1());
    }

    // The bodies, or the queries, of the logged requests to a path, in order.
    QList<QByteArray> bodiesTo(const QString &path)
    {
        QList<QByteArray> out;
        for (const auto &v : log())
            if (v.toObject()[QStringLiteral("path")].toString() == path)
                out << body(v.toObject());
        return out;
    }
    QStringList queriesTo(const QString &path)
    {
        QStringList out;
        for (const auto &v : log())
            if (v.toObject()[QStringLiteral("path")].toString() == path)
                out << v.toObject()[QStringLiteral("query")].toString();
        return out;
    }

private:
    // The system's own interpreter when there is one: a version-manager shim
    // found first on PATH can take seconds to start a script. The stand-ins
    // use the standard library only, so any Python 3 serves.
    static QString interpreter()
    {
        const QString system = QStringLiteral("/usr/bin/python3");
        return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
    }

    QByteArray readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(kWaitLimitMs))
                throw std::runtime_error("stand-in server did not answer");
        }
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
    int m_port = 0;
};

} // namespace testsupport
