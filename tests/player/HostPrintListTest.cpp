// PrintFull through qbhost against the loopback course server: a homework's
// items are loaded for the printout, their question headers fetched, and the
// PDF (the file printing writes without a printer) carries the problems and
// the answer sheet; pdftotext reads it back.
#include "servers/StandInServer.h"
#include "player/HostRunner.h"
#include "player/PdfWords.h"
#include "player/PrintFileSetting.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using hostrunner::runHost;
using testsupport::StandInServer;

const char *const kHeader = "<rvxml><document><text>Chapter 5 review question</text></document></rvxml>";

class HostPrintList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.script(QStringLiteral("/submit"), {{QStringLiteral("body"), QStringLiteral("OK")}});
    }
    QString pdf() const { return printFile.pdf(); }
    QString pdfText() const { return printFile.pdfText(); }

    // Loads a list of three items from /nav and runs the script; every item
    // is the problem `exercise` of the fixtures.
    QList<QJsonObject> run(const char *root, const QStringList &script, const char *exercise = "answer.qmx")
    {
        QString list = QStringLiteral("<?xml version=\"1.0\"?><%1>").arg(QLatin1String(root));
        for (int i = 1; i <= 3; ++i)
            list += QStringLiteral("<ex id=\"%1\" points=\"1\"/>").arg(20 + i);
        list += QStringLiteral("</%1>").arg(QLatin1String(root));
        server.script(QStringLiteral("/nav"), {{QStringLiteral("body"), list}});
        QStringList args{QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                         QStringLiteral("--param"), QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/") + QLatin1String(exercise)),
                         QStringLiteral("--param"), QStringLiteral("SubmitURL=") + server.url(QStringLiteral("/submit")),
                         QStringLiteral("--param"), QStringLiteral("ServerParams=user=7"),
                         QStringLiteral("--param"),
                         QStringLiteral("GetPrintQuestionHeaderURL=") + server.url(QStringLiteral("/qh?course=fin"))};
        for (const QString &line : script)
            args << QStringLiteral("--do") << line;
        return runHost(args);
    }
    QStringList queries(const char *path) { return server.queriesTo(QLatin1String(path)); }
    QList<QByteArray> bodies(const char *path) { return server.bodiesTo(QLatin1String(path)); }

    StandInServer server{QStringLiteral("course_server.py"),
                         {QStringLiteral("--root"), QStringLiteral(QB_FIXTURES_DIR "/player")}};
    testsupport::PrintFileSetting printFile;
};

TEST_F(HostPrintList, HomeworkPrintsEveryItemWithHeadersAndTheAnswerSheet)
{
    server.script(QStringLiteral("/qh"), {{QStringLiteral("body"), QString::fromLatin1(kHeader)}});
    const auto lines = run("HomeworkResults", {QStringLiteral("call PrintFull \"answersheet,questionheader\""),
                                              QStringLiteral("get CurQuestion")});
    // Every item's header was asked for, with the page's parameters.
    EXPECT_EQ(queries("/qh"), (QStringList{QStringLiteral("course=fin&user=7&item=1"),
                                           QStringLiteral("course=fin&user=7&item=2"),
                                           QStringLiteral("course=fin&user=7&item=3")}));
    ASSERT_TRUE(QFile::exists(pdf()));
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Answers - Page 1 of 1"))) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("Chapter 5 review question")), 3) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("What is 2 + 3?")), 3);
    for (const char *label : {"1.", "2.", "3."})
        EXPECT_TRUE(text.contains(QLatin1String(label))) << label;
    // Every word of every page, the answer sheet's among them, lies inside
    // the margins.
    const QList<testsupport::PdfPage> pages = testsupport::pdfWords(pdf());
    int answerPages = 0;
    for (const testsupport::PdfPage &page : pages) {
        SCOPED_TRACE(page.text().toStdString());
        answerPages += page.text().contains(QStringLiteral("Answers - Page"));
        testsupport::expectWordsInsideMargins(page);
    }
    EXPECT_EQ(answerPages, 1);
    // The student stays on the first item.
    for (const QJsonObject &o : lines) {
        if (o[QStringLiteral("get")].toString() == QLatin1String("CurQuestion")) {
            EXPECT_EQ(o[QStringLiteral("value")].toInt(), 1);
        }
    }
    // Items 2 and 3 were loaded only for the printout: each is recorded as
    // not started, with no time of its own, and nothing for item 1.
    // (Item 1 is recorded as usual when the host closes the control.)
    QList<QByteArray> posts = bodies("/submit");
    ASSERT_EQ(posts.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const QUrlQuery q(QString::fromLatin1(posts[i]));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("item")), QString::number(i + 2));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("time")), QStringLiteral("0"));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("state")), QStringLiteral("0"));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("result")), QStringLiteral("2"));
    }
}

TEST_F(HostPrintList, AHeaderThatIsNotRichTextIsDroppedAndAPlainListHasNothingToPrint)
{
    // A blank before "<rvxml>" makes the reply no header.
    server.script(QStringLiteral("/qh"), {{QStringLiteral("body"), QStringLiteral(" ") + QString::fromLatin1(kHeader)}});
    run("HomeworkResults", {QStringLiteral("call PrintFull questionheader")});
    EXPECT_EQ(queries("/qh").size(), 3);
    const QString text = pdfText();
    EXPECT_EQ(text.count(QStringLiteral("What is 2 + 3?")), 3);
    EXPECT_FALSE(text.contains(QStringLiteral("Chapter 5 review question")));
    EXPECT_FALSE(text.contains(QStringLiteral("Answers - Page")));

    QFile::remove(pdf());
    const auto lines = run("navigation", {QStringLiteral("call PrintFull preview")});
    QStringList boxes;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("messageBox")))
            boxes << o[QStringLiteral("messageBox")].toString();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("This assignment does not have any items to print.")});
    EXPECT_FALSE(QFile::exists(pdf()));
}

// A header written as HTML is no header; the author reads why in the log
// instead of finding it silently missing from the printout.
TEST_F(HostPrintList, AnHtmlHeaderIsDroppedWithAWordToTheAuthor)
{
    server.script(QStringLiteral("/qh"),
                  {{QStringLiteral("body"), QStringLiteral("<html><body><p>Chapter 5 review question</p></body></html>")}});
    const auto lines = run("HomeworkResults", {QStringLiteral("call PrintFull questionheader")});
    EXPECT_FALSE(pdfText().contains(QStringLiteral("Chapter 5 review question")));
    QStringList logged;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("problemLog")).toString().contains(QStringLiteral("GetPrintQuestionHeaderURL")))
            logged << o.value(QStringLiteral("problemLog")).toString();
    ASSERT_FALSE(logged.isEmpty()) << hostrunner::dump(lines).toStdString();
    EXPECT_TRUE(logged[0].contains(QStringLiteral("item ")) && logged[0].contains(QStringLiteral("<html>")))
        << logged[0].toStdString();
}

// The answer sheet shows a point answer's correct point in the text's
// colour, as it shows typed answers: its page has the point's dark glyphs
// and none of the light grey (165, 165, 165) of a disabled look.
TEST_F(HostPrintList, TheAnswerSheetShowsAPointInTheTextColour)
{
    run("HomeworkResults", {QStringLiteral("call PrintFull answersheet")}, "point-answer.qmx");
    ASSERT_TRUE(QFile::exists(pdf()));
    const QList<testsupport::PdfPage> pages = testsupport::pdfWords(pdf());
    int sheet = 0;
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].text().contains(QStringLiteral("Answers - Page")))
            sheet = i + 1;
    ASSERT_GT(sheet, 0) << qPrintable(pdfText());
    EXPECT_TRUE(pages[sheet - 1].text().contains(QStringLiteral("(24,36)"))) << qPrintable(pages[sheet - 1].text());
    const QString prefix = printFile.dir().filePath(QStringLiteral("sheet"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                              QStringLiteral("-f"), QString::number(sheet), QStringLiteral("-l"),
                                              QString::number(sheet), QStringLiteral("-singlefile"), pdf(), prefix});
    ASSERT_TRUE(render.waitForFinished(hostrunner::kHostLimitMs));
    const QImage image(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    const auto [grey, dark] = hostrunner::countInk(image);
    EXPECT_LT(grey, 20) << "grey glyphs";
    EXPECT_GT(dark, 100) << "the answers are drawn dark";
}

} // namespace
