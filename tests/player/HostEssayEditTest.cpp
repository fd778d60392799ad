// The essay edited from the host program as a student edits it: a paragraph
// deleted and brought back with the undo keys, the answer in the review data
// following every undo and redo, Start Over forgetting the history; and an
// essay reopened from saved work with a line wider than its box shows its
// horizontal scroll bar at the foot of the box, as while it was typed; a
// pasted tab comes back from saved work as a tab.
#include "player/HostRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::gets;
using hostrunner::props;
using hostrunner::runHost;

QStringList withCommands(QStringList args, const QStringList &commands)
{
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    return args;
}

// What the review data holds of each paragraph of the essay: its text, or
// "-" when it is not there.
QString shownParagraphs(const QString &review)
{
    QStringList shown;
    for (const char *p : {"First one.", "Second one.", "Third one."})
        shown << (review.contains(QLatin1String(p)) ? QString::fromLatin1(p).section(u' ', 0, 0) : QStringLiteral("-"));
    return shown.join(u' ');
}

TEST(HostEssayEdit, UndoAndRedoKeysBringADeletedParagraphBackIntoTheReviewData)
{
    const QStringList commands{
        QStringLiteral("focus ES1"), QStringLiteral("type \"First one.\""), QStringLiteral("key Enter"),
        QStringLiteral("type \"Second one.\""), QStringLiteral("key Enter"), QStringLiteral("type \"Third one.\""),
        // The second paragraph, selected whole with its line break, goes.
        QStringLiteral("key Up"), QStringLiteral("key Home"), QStringLiteral("key Shift+Down"),
        QStringLiteral("key Delete"), QStringLiteral("get ReviewData"),
        QStringLiteral("key Ctrl+Z"), QStringLiteral("get ReviewData"),
        QStringLiteral("key Ctrl+Y"), QStringLiteral("get ReviewData"),
        QStringLiteral("key Ctrl+Z"), QStringLiteral("key Ctrl+Shift+Z"), QStringLiteral("get ReviewData"),
        // Undo after that goes back one typed paragraph at a time.
        QStringLiteral("key Ctrl+Z"), QStringLiteral("key Ctrl+Z"), QStringLiteral("get ReviewData"),
        // Start Over: the essay is empty and no key brings the text back.
        QStringLiteral("call StartOver"), QStringLiteral("focus ES1"), QStringLiteral("key Ctrl+Z"),
        QStringLiteral("key Ctrl+Z"), QStringLiteral("key Ctrl+Y"), QStringLiteral("get ReviewData")};
    int exitCode = -1;
    const QList<QJsonObject> lines =
        runHost(withCommands({QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx")}, commands), &exitCode);
    EXPECT_EQ(exitCode, 0) << dump(lines).toStdString();
    const QStringList review = gets(lines, "ReviewData");
    ASSERT_EQ(review.size(), 6) << dump(lines).toStdString();
    QStringList shown;
    for (const QString &r : review)
        shown << shownParagraphs(r);
    EXPECT_EQ(shown, QStringList({"First - Third", "First Second Third", "First - Third", "First - Third",
                                  "First Second -", "- - -"}))
        << dump(lines).toStdString();
    // The undone deletion keeps the paragraphs apart, as they were.
    EXPECT_TRUE(review[1].indexOf(QLatin1String("Second one.")) < review[1].indexOf(QLatin1String("Third one.")));
}

// A paste that would take the essay past its limit is refused with a word
// to the student, and the undo steps before it stay: Ctrl+Z then takes the
// last typed paragraph away. The paste is too long for a command line: it
// goes in a script file.
// An essay taller than the page, in a page resized wider and back, or
// narrower: after every resize it is as wide as the page gives it, the
// page's scroll bar beside it, as wide as in a page first shown at that
// size. Ten paragraphs of about 400 characters, or one of 4,500.
TEST(HostEssayEdit, ATallEssayTakesThePagesWidthAfterEveryResize)
{
    const QString sentence = QStringLiteral("Machine B adds more value at the firm's cost of capital than A does. ");
    QStringList paragraphs;
    for (int i = 0; i < 10; ++i)
        paragraphs << sentence.repeated(6).trimmed();
    const QString tenParagraphs = paragraphs.join(u'\n');
    const QString oneParagraph = sentence.repeated(66).trimmed();
    const QString problem = QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx");
    // The essay's width after the resizes, read after each one.
    const auto widths = [&problem](const QString &text, const char *size, const QStringList &resizes) {
        QStringList commands{QStringLiteral("focus ES1"), QStringLiteral("paste \"") + text + u'"',
                             QStringLiteral("prop ES1 size")};
        for (const QString &r : resizes)
            commands << QStringLiteral("resize ") + r << QStringLiteral("prop ES1 size");
        const auto lines = runHost(withCommands({QStringLiteral("--size"), QString::fromLatin1(size), problem}, commands));
        QStringList out;
        for (const QString &s : props(lines, "ES1", "size"))
            out << s.section(u',', 0, 0);
        return out;
    };
    for (const QString &text : {tenParagraphs, oneParagraph}) {
        SCOPED_TRACE(text.size());
        QMap<QString, QString> fresh;
        for (const char *size : {"640x480", "1024x480", "560x480"})
            fresh.insert(QLatin1String(size), widths(text, size, {}).value(0));
        const QStringList resizes{QStringLiteral("1024x480"), QStringLiteral("640x480"), QStringLiteral("560x480")};
        const QStringList resized = widths(text, "640x480", resizes);
        ASSERT_EQ(resized.size(), 4);
        EXPECT_EQ(resized[0], fresh.value(QStringLiteral("640x480")));
        for (int i = 0; i < resizes.size(); ++i)
            EXPECT_EQ(resized[i + 1].toStdString(), fresh.value(resizes[i]).toStdString()) << "after resizing to "
                                                                                          << resizes[i].toStdString();
    }
}

TEST(HostEssayEdit, ARefusedPasteKeepsTheUndoStepsBeforeIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString scriptPath = dir.filePath(QStringLiteral("script.txt"));
    QFile file(scriptPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QString filler;
    while (filler.size() < 2'100'000)
        filler += QStringLiteral("filler ");
    const QStringList commands{QStringLiteral("focus ES1"),      QStringLiteral("type \"first words\""),
                               QStringLiteral("key Enter"),      QStringLiteral("type \"second\""),
                               QStringLiteral("paste \"") + filler + u'"', QStringLiteral("get ReviewData"),
                               QStringLiteral("key Ctrl+Z"),     QStringLiteral("get ReviewData")};
    file.write(commands.join(u'\n').toUtf8());
    file.close();
    int exitCode = -1;
    const QList<QJsonObject> lines = runHost(
        {QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx"), QStringLiteral("--script"), scriptPath},
        &exitCode);
    EXPECT_EQ(exitCode, 0);
    QStringList boxes;
    for (const QJsonObject &o : lines)
        if (o.contains(QStringLiteral("messageBox")))
            boxes << o.value(QStringLiteral("messageBox")).toString();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[0].contains(QLatin1String("cannot grow any longer"))) << boxes[0].toStdString();
    const QStringList review = gets(lines, "ReviewData");
    ASSERT_EQ(review.size(), 2);
    for (const QString &r : review) {
        EXPECT_TRUE(r.contains(QLatin1String("first words"))) << r.left(2000).toStdString();
        EXPECT_FALSE(r.contains(QLatin1String("filler"))) << r.left(2000).toStdString();
    }
    EXPECT_TRUE(review[0].contains(QLatin1String("second"))) << review[0].left(2000).toStdString();
    EXPECT_FALSE(review[1].contains(QLatin1String("second"))) << review[1].left(2000).toStdString();
}

// Where the horizontal bar of the essay stands, as "groove top, groove
// bottom, box height", with the bar's page (the width of text in sight) and
// the box's width, from "prop ES1 hScroll" and "prop ES1 size".
struct BarPlace {
    int top = -1, bottom = -1, box = -1;
    int page = -1, boxWidth = -1;
};

BarPlace barPlace(const QList<QJsonObject> &lines, qsizetype at)
{
    const QStringList bars = props(lines, "ES1", "hScroll");
    const QStringList sizes = props(lines, "ES1", "size");
    BarPlace p;
    if (at >= bars.size() || at >= sizes.size())
        return p;
    // value,maximum,pageStep,thumb x,y,w,h,groove x,y,w,h
    const QStringList v = bars[at].split(u',');
    if (v.size() < 11)
        return p;
    p.top = v[8].toInt();
    p.bottom = v[8].toInt() + v[10].toInt();
    p.box = sizes[at].section(u',', 1).toInt();
    p.page = v[2].toInt();
    p.boxWidth = sizes[at].section(u',', 0, 0).toInt();
    return p;
}

class HostEssayReopened : public hostrunner::CoursePageTest
{
protected:
    HostEssayReopened() : CoursePageTest(QStringLiteral(QB_EXAMPLES_DIR)) {}
};

// How the student writes the essay before it is saved and reopened.
struct Written {
    const char *what;
    QStringList script;
};

QList<Written> writtenEssays()
{
    const QString word = QStringLiteral("Depreciation") + QString(160, u'x');
    // A sentence that takes two lines in the box's first width (400 pixels,
    // before the page gives it its own) and one in its last.
    const QString sentence = QStringLiteral("Machine B has the higher NPV at the firm's cost of capital, so the firm "
                                            "should buy it.");
    const QString pasted = QStringList{sentence, sentence, sentence, word, sentence, sentence, sentence}.join(u'\n');
    QStringList grownAndShrunk{QStringLiteral("type \"") + word + u'"'};
    for (const char *key : {"Enter", "Backspace"})
        for (int i = 0; i < 8; ++i)
            grownAndShrunk << QStringLiteral("key ") + QLatin1String(key);
    return {
        {"a long word alone", {QStringLiteral("type \"") + word + u'"'}},
        // Reopened, the box first fits these lines at 400 pixels (taller
        // than 150) and shrinks once the page is shown.
        {"paragraphs that wrap at first, one wide", {QStringLiteral("paste \"") + pasted + u'"'}},
        // The box grows past 150 with the lines and comes back to it.
        {"lines added under a wide word and taken away", grownAndShrunk},
    };
}

TEST_F(HostEssayReopened, AWideLineKeepsItsScrollBarInsideTheBox)
{
    const QString source = QStringLiteral("/files/problems/npv-irr-essay.qmx");
    const QStringList readBar{QStringLiteral("prop ES1 hScroll"), QStringLiteral("prop ES1 size")};
    // 1024x360: the page first needs its scroll bar (the reopened essay is
    // tall at first) and then not, so the box widens as it is shown.
    for (const Written &written : writtenEssays())
        for (const char *size : {"1024x768", "640x480", "1024x360"}) {
            SCOPED_TRACE(std::string(written.what) + " at " + size);
            hostOptions = QStringList{QStringLiteral("--size"), QString::fromLatin1(size)};
            server.reset();
            serveSaved(QString());
            const auto typed = playFrom(source, QStringList{QStringLiteral("focus ES1")} + written.script + readBar +
                                                    QStringList{QStringLiteral("get ReviewData")});
            const QStringList saved = gets(typed, "ReviewData");
            ASSERT_EQ(saved.size(), 1) << dump(typed).toStdString();
            const BarPlace whileTyped = barPlace(typed, 0);
            ASSERT_GT(whileTyped.top, 0) << dump(typed).toStdString();
            // Every essay here fits its lines and the bar in the least height.
            EXPECT_EQ(whileTyped.box, 150);
            EXPECT_EQ(whileTyped.page, whileTyped.boxWidth - 2);

            server.reset();
            serveSaved(saved[0]);
            // Read as shown, after a word typed at the end, and after the
            // page is resized.
            const auto reopened = playFrom(source, readBar +
                                                       QStringList{QStringLiteral("focus ES1"),
                                                                   QStringLiteral("type \" so\"")} +
                                                       readBar + QStringList{QStringLiteral("resize 800x600")} +
                                                       readBar);
            // The groove lies inside the 1-pixel frame, at the foot of the
            // box, and the text in sight spans the box, as while the essay
            // was written.
            for (qsizetype at : {0, 1, 2}) {
                SCOPED_TRACE(at == 0 ? "as reopened" : at == 1 ? "after typing" : "resized");
                const BarPlace back = barPlace(reopened, at);
                EXPECT_GT(back.top, 0) << dump(reopened).toStdString();
                EXPECT_EQ(back.bottom, back.box - 1) << dump(reopened).toStdString();
                EXPECT_EQ(back.page, back.boxWidth - 2);
            }
            const BarPlace back = barPlace(reopened, 0);
            EXPECT_EQ(back.box, whileTyped.box);
            EXPECT_EQ(back.top, whileTyped.top);
            // The same range and page as written.
            EXPECT_EQ(props(reopened, "ES1", "hScroll").value(0).section(u',', 1, 2).toStdString(),
                      props(typed, "ES1", "hScroll").value(0).section(u',', 1, 2).toStdString());
        }
}

// A tab pasted into the essay shows at a tab stop and is saved as a tab:
// reopened from the course server's saved work, the essay holds the tab
// (saved again as it was), and the next edit keeps it.
TEST_F(HostEssayReopened, APastedTabComesBackAsATab)
{
    const QString source = QStringLiteral("/files/problems/npv-irr-essay.qmx");
    serveSaved(QString());
    const auto written = playFrom(source, {QStringLiteral("focus ES1"), QStringLiteral("paste \"col1\tcol2  x\""),
                                           QStringLiteral("get ReviewData")});
    const QString saved = gets(written, "ReviewData").value(0);
    ASSERT_TRUE(saved.contains(QLatin1String("<text>col1\tcol2  x</text>"))) << dump(written).toStdString();

    server.reset();
    serveSaved(saved);
    const auto reopened = playFrom(source, {QStringLiteral("get ReviewData"), QStringLiteral("focus ES1"),
                                            QStringLiteral("key Ctrl+End"), QStringLiteral("type \"!\""),
                                            QStringLiteral("get ReviewData")});
    const QStringList again = gets(reopened, "ReviewData");
    ASSERT_EQ(again.size(), 2) << dump(reopened).toStdString();
    EXPECT_TRUE(again[0].contains(QLatin1String("<text>col1\tcol2  x</text>"))) << again[0].toStdString();
    EXPECT_TRUE(again[1].contains(QLatin1String("<text>col1\tcol2  x!</text>"))) << again[1].toStdString();
}

} // namespace
