// Runs the host program offscreen and reads the JSON lines it prints.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace hostrunner {

inline QList<QJsonObject> runHost(const QStringList &args, int *exitCode = nullptr, int timeoutMs = 90000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QB_QBHOST_PROGRAM), args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs));
    if (exitCode)
        *exitCode = p.exitCode();
    QList<QJsonObject> lines;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

// Every event line of the given name, in order.
inline QList<QJsonObject> events(const QList<QJsonObject> &lines, const char *name)
{
    QList<QJsonObject> found;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("event")).toString() == QLatin1String(name))
            found << o;
    return found;
}

// The first event line of the given name, or an empty object.
inline QJsonObject event(const QList<QJsonObject> &lines, const char *name)
{
    const QList<QJsonObject> found = events(lines, name);
    return found.isEmpty() ? QJsonObject() : found.first();
}

} // namespace hostrunner
