// The examples played as a student would, on a small screen: the answer
// that takes the keys is in sight, the status line is read whole, and each
// example's feedback says what its text promises.
#include "common/WaitLimit.h"
#include "player/HostRunner.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::runHost;

QString example(const char *name) { return QStringLiteral(QB_EXAMPLES_DIR "/problems/%1.qmx").arg(QLatin1String(name)); }

QList<QJsonObject> play(const char *name, const QStringList &commands, const char *size = "640x480")
{
    QStringList args{QStringLiteral("--size"), QLatin1String(size)};
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    args << example(name);
    return runHost(args);
}

// The values a verb printed for a target, in order ("prop share shownRect").
QStringList printed(const QList<QJsonObject> &lines, const char *verb, const QString &target)
{
    QStringList out;
    for (const QJsonObject &o : lines)
        if (o.value(QLatin1String(verb)).toString() == target)
            out << o.value(QStringLiteral("value")).toVariant().toString();
    return out;
}

QSize sizeOf(const QString &rect)
{
    const QStringList parts = rect.split(u',');
    return parts.size() == 4 ? QSize(parts[2].toInt(), parts[3].toInt()) : QSize();
}

// At 640 x 480 the answer the player focuses at load is the one the keys
// reach, and it is in sight (whole where it fits), whatever its kind.
TEST(HostExamplesPlay, TheFocusedAnswerStartsInSight)
{
    const struct {
        const char *example, *answer;
    } cases[] = {
        {"household-budget-charts", "share"}, {"macro-data-grapher", "curve"}, {"supply-demand", "quantity"},
        {"tea-price-slider", "slope"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.example);
        const QString answer = QLatin1String(c.answer);
        const auto lines = play(c.example, {QStringLiteral("focus"), QStringLiteral("prop %1 shownRect").arg(answer)});
        QStringList focused;
        for (const QJsonObject &o : lines)
            if (o.contains(QStringLiteral("focus")))
                focused << o.value(QStringLiteral("name")).toString();
        EXPECT_EQ(focused, QStringList{answer}) << dump(lines).toStdString();
        const QStringList shown = printed(lines, "prop", answer);
        ASSERT_EQ(shown.size(), 1) << dump(lines).toStdString();
        const QSize size = sizeOf(shown[0]);
        EXPECT_TRUE(size.width() > 0 && size.height() > 0) << shown[0].toStdString();
    }
}

// The essay takes the keys at load: what is typed at once is its answer.
TEST(HostExamplesPlay, TheEssayTakesTheKeysAtLoad)
{
    const auto lines = play("npv-irr-essay", {QStringLiteral("type Buy machine B"), QStringLiteral("get ReviewData")},
                            "1024x768");
    const QStringList review = hostrunner::gets(lines, "ReviewData");
    ASSERT_EQ(review.size(), 1) << dump(lines).toStdString();
    EXPECT_TRUE(review[0].contains(QStringLiteral("Buy machine B"))) << review[0].toStdString();
}

// At 480 pixels wide the status line wraps instead of being cut: its label
// is as tall as its wrapped text and wholly in sight.
TEST(HostExamplesPlay, TheStatusLineIsReadWholeWhenNarrow)
{
    const auto lines = play("supply-demand", {QStringLiteral("text lblStatus"), QStringLiteral("prop lblStatus shownRect"),
                                              QStringLiteral("prop lblStatus size")},
                            "480x480");
    const QStringList text = printed(lines, "text", QStringLiteral("lblStatus"));
    ASSERT_EQ(text.size(), 1) << dump(lines).toStdString();
    EXPECT_TRUE(text[0].endsWith(QStringLiteral("then click Check Answer."))) << text[0].toStdString();
    const QStringList props = printed(lines, "prop", QStringLiteral("lblStatus"));
    ASSERT_EQ(props.size(), 2) << dump(lines).toStdString();
    const QSize shown = sizeOf(props[0]);
    const QStringList whole = props[1].split(u',');
    ASSERT_EQ(whole.size(), 2);
    EXPECT_GE(whole[1].toInt(), 26) << "two lines at least: " << props[1].toStdString();
    EXPECT_EQ(shown, QSize(whole[0].toInt(), whole[1].toInt())) << props[0].toStdString();
}

// A reversed journal entry (revenue debited, cash credited) gets the
// entry's hint, not a bare "try again": the amounts are tested too.
TEST(HostExamplesPlay, AReversedJournalEntryGetsItsHint)
{
    const auto lines = play("journal-entry", {QStringLiteral("focus"), QStringLiteral("type S"), QStringLiteral("key Tab"),
                                              QStringLiteral("type 100"), QStringLiteral("key Tab"),
                                              QStringLiteral("key Tab"), QStringLiteral("type C"), QStringLiteral("key Tab"),
                                              QStringLiteral("key Tab"), QStringLiteral("type 100"),
                                              QStringLiteral("click btnCheckAnswer"), QStringLiteral("text frmPopupMsg")},
                            "700x400");
    const QStringList popup = printed(lines, "text", QStringLiteral("frmPopupMsg"));
    ASSERT_EQ(popup.size(), 1) << dump(lines).toStdString();
    EXPECT_TRUE(popup[0].contains(QStringLiteral("Cash comes in (debit)"))) << popup[0].toStdString();
}

// After the last try the equilibrium example says where the point is.
TEST(HostExamplesPlay, TheEquilibriumPointIsShownAfterTheLastTry)
{
    const auto lines = play("equilibrium-point",
                            // Enter checks, Enter closes the hint, Enter checks the last try.
                            {QStringLiteral("get ReviewData"), QStringLiteral("focus market"), QStringLiteral("key Enter"),
                             QStringLiteral("key Enter"), QStringLiteral("key Enter"), QStringLiteral("get ProblemState")},
                            "1024x768");
    const QStringList review = hostrunner::gets(lines, "ReviewData");
    ASSERT_FALSE(review.isEmpty()) << dump(lines).toStdString();
    static const QRegularExpression value(QStringLiteral("<data value=\"([^\"]*)\" name=\"(qe|pe)\""));
    QMap<QString, QString> values;
    for (const QRegularExpressionMatch &m : value.globalMatch(review[0]))
        values.insert(m.captured(2), m.captured(1));
    ASSERT_EQ(values.size(), 2) << review[0].toStdString();
    QStringList popups;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("popup")) || o.contains(QStringLiteral("modalForm")))
            popups << o.value(QStringLiteral("text")).toString();
    const QString point = QStringLiteral("(%1,%2)").arg(values[QStringLiteral("qe")], values[QStringLiteral("pe")]);
    bool shown = false;
    for (const QString &p : popups)
        shown = shown || QString(p).remove(u' ').contains(point);
    EXPECT_TRUE(shown) << point.toStdString() << "\n" << popups.join(u'\n').toStdString();
    EXPECT_EQ(printed(lines, "get", QStringLiteral("ProblemState")), QStringList{QStringLiteral("complete")});
}

// The README's course-server session works as written: the script starts
// the loopback course server, and the homework list and its first item load
// from it.
TEST(HostExamplesPlay, TheCourseServerSessionOfTheReadmeWorks)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QB_QBHOST"), QStringLiteral(QB_QBHOST_PROGRAM));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {QStringLiteral(QB_EXAMPLES_DIR "/with-course-server"), QStringLiteral("homework"),
                                     QStringLiteral("--do"), QStringLiteral("get CurQuestion"), QStringLiteral("--do"),
                                     QStringLiteral("get ReviewData")});
    ASSERT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    QList<QJsonObject> lines;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << dump(lines).toStdString();
    EXPECT_EQ(printed(lines, "get", QStringLiteral("CurQuestion")), QStringList{QStringLiteral("1")})
        << dump(lines).toStdString();
    // The item came from the server: its problem runs with values drawn.
    const QStringList review = hostrunner::gets(lines, "ReviewData");
    ASSERT_EQ(review.size(), 1) << dump(lines).toStdString();
    EXPECT_TRUE(review[0].contains(QStringLiteral("<data value="))) << review[0].toStdString();
}

} // namespace
