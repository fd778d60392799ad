// The essay edited from the host program as a student edits it: a paragraph
// deleted and brought back with the undo keys, the answer in the review data
// following every undo and redo, Start Over forgetting the history.
#include "player/HostRunner.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;
using hostrunner::gets;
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

} // namespace
