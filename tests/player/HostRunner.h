// Runs the host program offscreen and reads the JSON lines it prints.
#pragma once

#include "common/WaitLimit.h"
#include "servers/StandInServer.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>

namespace hostrunner {

// How long a run of the host may take before the test gives up on it: a
// safety net against a hung program, far above what any run takes even in
// the sanitizer build on a loaded machine. No test measures time with it.
constexpr int kHostLimitMs = testsupport::kWaitLimitMs;

// Runs the host program in the environment given (its platform, its
// display). errorOutput, when given, receives what the program wrote to its
// standard error.
inline QList<QJsonObject> runHostIn(const QProcessEnvironment &env, const QStringList &args, int *exitCode = nullptr,
                                    int timeoutMs = kHostLimitMs, QByteArray *errorOutput = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QB_QBHOST_PROGRAM), args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs));
    if (exitCode)
        *exitCode = p.exitCode();
    if (errorOutput)
        *errorOutput = p.readAllStandardError();
    QList<QJsonObject> lines;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

inline QList<QJsonObject> runHost(const QStringList &args, int *exitCode = nullptr, int timeoutMs = kHostLimitMs,
                                  QByteArray *errorOutput = nullptr)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return runHostIn(env, args, exitCode, timeoutMs, errorOutput);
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

// All the lines, one compact JSON object a line, for failure messages.
inline QString dump(const QList<QJsonObject> &lines)
{
    QString s;
    for (const QJsonObject &o : lines)
        s += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
    return s;
}

// The lines that answer one verb ("get", "focus", "click" ...), in order.
inline QList<QJsonObject> answers(const QList<QJsonObject> &lines, const char *verb)
{
    QList<QJsonObject> found;
    for (const QJsonObject &o : lines)
        if (o.contains(QLatin1String(verb)))
            found << o;
    return found;
}

// The values of the lines whose `verb` names `name`, in order.
inline QStringList values(const QList<QJsonObject> &lines, const char *verb, const char *name)
{
    QStringList found;
    for (const QJsonObject &o : lines)
        if (o.value(QLatin1String(verb)).toString() == QLatin1String(name))
            found << o.value(QStringLiteral("value")).toString();
    return found;
}

// The value of every "prop TARGET NAME" line, in order.
inline QStringList props(const QList<QJsonObject> &lines, const char *target, const char *name)
{
    QStringList found;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("prop")).toString() == QLatin1String(target) &&
            o.value(QStringLiteral("name")).toString() == QLatin1String(name))
            found << o.value(QStringLiteral("value")).toString();
    return found;
}

// The value of every "get NAME" line, in order.
inline QStringList gets(const QList<QJsonObject> &lines, const char *name) { return values(lines, "get", name); }

// "--do COMMAND" for each command, in order.
inline QStringList script(std::initializer_list<const char *> commands)
{
    QStringList args;
    for (const char *c : commands)
        args << QStringLiteral("--do") << QString::fromLatin1(c);
    return args;
}

// The first capture of `pattern` in `xml`, or "<none>" where it does not match.
// Pixels of the feedback popup's pale yellow in a screenshot: none once the
// popup is closed.
inline int popupPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 255, 217);
    return n;
}

// Pixels of a picture drawn in the old light grey of point answers
// (#A5A5A5), and pixels dark enough to be text.
struct InkCount {
    int grey = 0;
    int dark = 0;
};
inline InkCount countInk(const QImage &image)
{
    InkCount n;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n.grey += p == qRgb(165, 165, 165);
            n.dark += qGray(p) < 60;
        }
    return n;
}

inline QString attr(const QString &xml, const QString &pattern)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(xml);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
}

// An attribute of the review data's root element.
inline QString rootAttr(const QString &xml, const char *name)
{
    return attr(xml, QStringLiteral("<nvxreviewdata[^>]* %1=\"([^\"]*)\"").arg(QLatin1String(name)));
}

// A course page on the loopback course server: the problem comes from the
// server's files, saved work from /results, results go to /submit for user 7.
class CoursePageTest : public ::testing::Test
{
protected:
    // root: the folder the server serves below /files/.
    explicit CoursePageTest(const QString &root)
        : server(QStringLiteral("course_server.py"), {QStringLiteral("--root"), root})
    {
    }

    // Plays the problem at `source` (a path on the server) with the script's
    // commands and a screenshot at the end.
    QList<QJsonObject> playFrom(const QString &source, const QStringList &script)
    {
        QStringList args = hostOptions;
        args << QStringLiteral("--param") << QStringLiteral("Source=") + server.url(source)
             << QStringLiteral("--param") << QStringLiteral("GetResultsURL=") + server.url(QStringLiteral("/results"))
             << QStringLiteral("--param") << QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit"))
             << QStringLiteral("--param") << QStringLiteral("ServerParams=user=7");
        for (const QString &param : extraParams)
            args << QStringLiteral("--param") << param;
        for (const QString &line : script)
            args << QStringLiteral("--do") << line;
        args << QStringLiteral("--screenshot") << dir.filePath(QStringLiteral("shot.png"));
        return runHost(args);
    }
    void acceptSubmits() { server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}}); }
    void serveSaved(const QString &body) { server.script(QStringLiteral("/results"), {{QStringLiteral("body"), body}}); }

    testsupport::StandInServer server;
    QTemporaryDir dir;
    // Further PARAM values ("Name=value"), set after the ones above.
    QStringList extraParams;
    // Options of the host program ("--size", "600x1000"), before the rest.
    QStringList hostOptions;
};

} // namespace hostrunner
