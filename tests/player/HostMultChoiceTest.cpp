// A multiple-choice question played from the host program: a bond question
// with four choices in two columns, the last one fixed in place. The saved
// work comes from the course server, so the display order is known: the
// student clicks a choice and presses Enter, the result is posted; three
// wrong tries show the outcome and the "You answered:" popup; a tampered
// saved order still loads.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::events;
using hostrunner::gets;
using hostrunner::runHost;

// Saved work on the question: waiting on its first try, with the order.
QString reviewData(const QString &order)
{
    return QStringLiteral("<?xml version=\"1.0\"?><nvxreviewdata version=\"1.0\" state=\"waitinginput\" "
                          "step=\"Question\" tries=\"0\" ivindex=\"-1\" ic=\"random\"><data name=\"M1\" order=\"") +
           order + QStringLiteral("\" value=\"-1\"/></nvxreviewdata>");
}

QString savedOrder(const QString &review)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("order=\"([^\"]*)\"")).match(review);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The choice buttons of the two columns: the first row at y 8, the second
// at y 28; the left column at x 10, the right one at x 470.
const char *const kClickAt[] = {"click M1 10,8", "click M1 470,8", "click M1 10,28", "click M1 470,28"};

class HostMultChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile problem(testsupport::fixturePath(QStringLiteral("answers/bond_choice.qmx")));
        ASSERT_TRUE(problem.open(QIODevice::ReadOnly));
        server.script(QStringLiteral("/files/bond.qmx"), {{QStringLiteral("body"), QString::fromUtf8(problem.readAll())}});
        server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    }

    QList<QJsonObject> run(const QString &order, const QStringList &script, int *exitCode)
    {
        server.script(QStringLiteral("/review"), {{QStringLiteral("body"), reviewData(order)}});
        // Saved work is read back for homework: a list of one exercise.
        server.script(QStringLiteral("/nav"),
                      {{QStringLiteral("body"), QStringLiteral("<?xml version=\"1.0\"?><HomeworkResults><ex id=\"21\" "
                                                               "inprogress=\"1\" title=\"Bond prices\"/></HomeworkResults>")}});
        QStringList args{QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                         QStringLiteral("--param"), QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/bond.qmx")),
                         QStringLiteral("--param"), QStringLiteral("GetResultsURL=") + server.url(QStringLiteral("/review")),
                         QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                         QStringLiteral("--param"), QStringLiteral("ServerParams=user=7")};
        for (const QString &step : script)
            args << QStringLiteral("--do") << step;
        args << QStringLiteral("--screenshot") << dir.filePath(QStringLiteral("final.png"));
        return runHost(args, exitCode);
    }

    QString postedResult()
    {
        for (const QJsonValue &entry : server.log())
            if (entry.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/submit")) {
                const QByteArray body = testsupport::StandInServer::body(entry.toObject());
                const qsizetype at = body.indexOf("&result=");
                return at < 0 ? QString() : QString::fromLatin1(body.mid(at + 8, 1));
            }
        return {};
    }

    testsupport::StandInServer server{QStringLiteral("course_server.py")};
    QTemporaryDir dir;
};

TEST_F(HostMultChoice, ClickedChoiceAndEnterPostTheResult)
{
    // Order 2,0,1,3: the correct choice (the first of the document) is
    // shown second, top right; the fixed one stays last.
    int exitCode = -1;
    const auto lines = run(QStringLiteral("2,0,1,3"),
                           {QStringLiteral("get ReviewData"), QString::fromLatin1(kClickAt[1]), QStringLiteral("key Enter"),
                            QStringLiteral("wait OnResultsPosted"), QStringLiteral("get ReviewData"),
                            QStringLiteral("get ProblemState")},
                           &exitCode);
    EXPECT_EQ(exitCode, 0) << dump(lines).toStdString();
    ASSERT_EQ(events(lines, "OnResultsPosted").size(), 1) << dump(lines).toStdString();
    EXPECT_EQ(postedResult(), QStringLiteral("1"));
    const QStringList reviews = gets(lines, "ReviewData");
    ASSERT_EQ(reviews.size(), 2) << dump(lines).toStdString();
    EXPECT_EQ(savedOrder(reviews[0]), QStringLiteral("2,0,1,3"));
    EXPECT_TRUE(reviews[1].contains(QLatin1String("value=\"0\""))) << reviews[1].toStdString();
    EXPECT_EQ(gets(lines, "ProblemState").value(0), QStringLiteral("complete"));
}

TEST_F(HostMultChoice, ThreeWrongTriesShowTheOutcomeAndTheAnsweredPopup)
{
    // The choice count (4) allows three tries. Each wrong try's message is
    // closed with Enter; the last one ends the question.
    int exitCode = -1;
    const QString shot = dir.filePath(QStringLiteral("hover.png"));
    const auto lines = run(QStringLiteral("2,0,1,3"),
                           {QString::fromLatin1(kClickAt[0]), QStringLiteral("key Enter"), QStringLiteral("key Enter"),
                            QString::fromLatin1(kClickAt[2]), QStringLiteral("key Enter"), QStringLiteral("key Enter"),
                            QString::fromLatin1(kClickAt[3]), QStringLiteral("key Enter"),
                            QStringLiteral("wait OnResultsPosted"), QStringLiteral("shot ") + dir.filePath(QStringLiteral("locked.png")),
                            QStringLiteral("hover M1"), QStringLiteral("shot ") + shot, QStringLiteral("get ReviewData")},
                           &exitCode);
    EXPECT_EQ(exitCode, 0) << dump(lines).toStdString();
    EXPECT_EQ(postedResult(), QStringLiteral("0")) << dump(lines).toStdString();
    const QString review = gets(lines, "ReviewData").value(0);
    EXPECT_TRUE(review.contains(QLatin1String("value=\"3\""))) << review.toStdString();
    // The popup is a pale yellow window under the control.
    const QImage before(dir.filePath(QStringLiteral("locked.png")));
    const QImage after(shot);
    ASSERT_FALSE(after.isNull());
    auto yellowPixels = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                n += img.pixelColor(x, y) == QColor(255, 255, 187);
        return n;
    };
    EXPECT_EQ(yellowPixels(before), 0);
    EXPECT_GT(yellowPixels(after), 200);
}

TEST_F(HostMultChoice, TamperedSavedOrderLoadsWithANewOrder)
{
    for (const char *order : {"0,0,0,0", "7,1,2,3", "1,2", "x,y,z,w", "-1,0,1,2"}) {
        int exitCode = -1;
        const auto lines = run(QString::fromLatin1(order), {QStringLiteral("get ReviewData")}, &exitCode);
        EXPECT_EQ(exitCode, 0) << order << dump(lines).toStdString();
        const QString saved = savedOrder(gets(lines, "ReviewData").value(0));
        QStringList sorted = saved.split(u',');
        sorted.sort();
        EXPECT_EQ(sorted.join(u','), QStringLiteral("0,1,2,3")) << order << " -> " << saved.toStdString();
        EXPECT_TRUE(saved.endsWith(QLatin1String(",3"))) << saved.toStdString();
    }
}

} // namespace
