// The journal-entry example played from the host program: accounts typed
// into the dropped list and kept by Tab, a typed minus is
// kept as a hyphen in the saved work, a
// non-number brings the editor back to its cell, and "Save Table..." from
// the grid's menu writes the table as comma-separated values.
#include "player/HostRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using hostrunner::runHost;

QString journal() { return QStringLiteral(QB_EXAMPLES_DIR "/problems/journal-entry.qmx"); }

QList<QJsonObject> play(const QStringList &commands, const QString &problem = journal())
{
    QStringList args{QStringLiteral("--size"), QStringLiteral("700x300")};
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    args << problem;
    return runHost(args);
}

// The example with the sale fixed at its first value, so that a script can
// type the right entry.
QString journalOf1200(const QTemporaryDir &dir)
{
    QFile in(journal());
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray xml = in.readAll();
    const QByteArray values = "<expr>1200</expr><expr>2500</expr><expr>4800</expr>";
    EXPECT_TRUE(xml.contains(values));
    xml.replace(values, "<expr>1200</expr>");
    const QString path = dir.filePath(QStringLiteral("journal-entry.qmx"));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    return path;
}

QString lastGet(const QList<QJsonObject> &lines, const char *property)
{
    QString value;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("get")).toString() == QLatin1String(property))
            value = o.value(QStringLiteral("value")).toString();
    return value;
}

// The saved cells of the table as "row,col=value".
QStringList savedCells(const QString &review)
{
    QStringList cells;
    static const QRegularExpression cell(QStringLiteral("<cell value=\"([^\"]*)\" row=\"(\\d+)\" col=\"(\\d+)\""));
    for (const QRegularExpressionMatch &m : cell.globalMatch(review))
        cells << m.captured(2) + QLatin1Char(',') + m.captured(3) + QLatin1Char('=') + m.captured(1);
    return cells;
}

int failures(const QList<QJsonObject> &lines)
{
    int n = 0;
    for (const QJsonObject &o : lines)
        n += o.contains(QStringLiteral("error")) ? 1 : 0;
    return n;
}

} // namespace

TEST(HostAccounting, AMinusShowsAsADashAndIsSavedAsAHyphen)
{
    // The grid enters on A2; Tab goes on to B2.
    const QList<QJsonObject> lines = play({QStringLiteral("focus"), QStringLiteral("key Tab"), QStringLiteral("type -5"),
                                           QStringLiteral("get ReviewData")});
    EXPECT_EQ(failures(lines), 0);
    EXPECT_EQ(savedCells(lastGet(lines, "ReviewData")), QStringList({"1,0=-1", "1,1=-5", "2,0=-1"}));
}

// Tab walks every input cell as a keyboard does: A2, B2, C2, then on into
// row 3 (A3, B3, C3) though A3's list drops open on the way.
TEST(HostAccounting, TabWalksEveryInputCell)
{
    const QList<QJsonObject> lines =
        play({QStringLiteral("focus"), QStringLiteral("key Tab"), QStringLiteral("type 1"), QStringLiteral("key Tab"),
              QStringLiteral("key Tab"), QStringLiteral("key Tab"), QStringLiteral("key Tab"), QStringLiteral("type 3"),
              QStringLiteral("get ReviewData")});
    EXPECT_EQ(failures(lines), 0);
    EXPECT_EQ(savedCells(lastGet(lines, "ReviewData")), QStringList({"1,0=-1", "1,1=1", "2,0=0", "2,2=3"}))
        << hostrunner::dump(lines).toStdString();
}

// A keyboard student picks both accounts by typing into the dropped list and
// goes on with Tab: each choice is kept, and the second list searches afresh
// though it is typed into at once (the first search does not run on into it).
TEST(HostAccounting, AccountsTypedIntoTheListAreKeptByTab)
{
    const QList<QJsonObject> lines = play({QStringLiteral("focus"), QStringLiteral("key Down"), QStringLiteral("type Cash"),
                                           QStringLiteral("key Tab"), QStringLiteral("type 7"), QStringLiteral("key Tab"),
                                           QStringLiteral("key Tab"), QStringLiteral("type Sales"), QStringLiteral("key Tab"),
                                           QStringLiteral("key Tab"), QStringLiteral("type 7"),
                                           QStringLiteral("get ReviewData")});
    EXPECT_EQ(failures(lines), 0);
    EXPECT_EQ(savedCells(lastGet(lines, "ReviewData")), QStringList({"1,0=1", "1,1=7", "2,0=2", "2,2=7"}))
        << hostrunner::dump(lines).toStdString();
}

// A letter typed on the first cell, whose list has not dropped (the grid was
// entered, not the cell), picks its account as it does on the next row.
TEST(HostAccounting, ALetterTypedOnTheFirstListPicksItsAccount)
{
    const QList<QJsonObject> lines = play({QStringLiteral("focus"), QStringLiteral("type C"), QStringLiteral("key Tab"),
                                           QStringLiteral("type 7"), QStringLiteral("key Tab"), QStringLiteral("key Tab"),
                                           QStringLiteral("type S"), QStringLiteral("key Tab"),
                                           QStringLiteral("get ReviewData")});
    EXPECT_EQ(failures(lines), 0);
    // Tab from the debit amount passes the row's credit amount on its way to
    // the next account.
    EXPECT_EQ(savedCells(lastGet(lines, "ReviewData")), QStringList({"1,0=1", "1,1=7", "2,0=2"}))
        << hostrunner::dump(lines).toStdString();
}

TEST(HostAccounting, NonNumberBringsTheEditorBackToItsCell)
{
    // A2 takes "Cash", B2 "12x"; the student goes back to A2 and checks.
    const QList<QJsonObject> lines = play({QStringLiteral("focus"), QStringLiteral("key Down"), QStringLiteral("key Down"),
                                           QStringLiteral("key Down"), QStringLiteral("key Enter"), QStringLiteral("key Tab"),
                                           QStringLiteral("type 12x"), QStringLiteral("key Shift+Tab"),
                                           QStringLiteral("click btnCheckAnswer"), QStringLiteral("key Enter"),
                                           QStringLiteral("type 0"), QStringLiteral("get ReviewData")});
    EXPECT_EQ(failures(lines), 0);
    // The check brings the editor back on B2 holding "12x", all of it
    // selected as an editor loaded onto a cell always is; the wrong-answer
    // popup holds the focus as it does for a keyboard, so Enter presses its
    // Done button, the focus goes back to the editor, and the "0" typed
    // then takes the place of the selected text.
    EXPECT_EQ(savedCells(lastGet(lines, "ReviewData")), QStringList({"1,0=1", "1,1=0", "2,0=-1"}))
        << hostrunner::dump(lines).toStdString();
}

TEST(HostAccounting, SaveTableFromTheMenuWritesCsv)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("entry.csv"));
    const QList<QJsonObject> lines = play({QStringLiteral("focus"), QStringLiteral("key Tab"), QStringLiteral("type -5"),
                                           QStringLiteral("savefile ") + path, QStringLiteral("menu AT1 5,5"),
                                           QStringLiteral("choose Save Table...")});
    EXPECT_EQ(failures(lines), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    const QList<QByteArray> rows = csv.split('\n');
    ASSERT_GE(rows.size(), 4) << csv.constData();
    EXPECT_EQ(rows[0], "Account,Debit,Credit\r");
    EXPECT_EQ(rows[1], ",-5,\r"); // a real hyphen
    EXPECT_TRUE(rows[3].startsWith("Total,\"")) << rows[3].constData();
    bool told = false;
    for (const QJsonObject &o : lines)
        told = told || o.value(QStringLiteral("messageBox")).toString() == QStringLiteral("File ") + path + "has been saved.";
    EXPECT_TRUE(told);
}

// Start Over leaves the grid as the load does, its first cell ready: the
// right entry typed at once, as at load, lands in its cells and is graded
// right. (Clearing hides the editor while the grid keeps the focus, so
// without being sent back to its first input cell the grid took the keys
// on whatever cell had been current.)
TEST(HostAccounting, AfterStartOverTheRightEntryTypedAtOnceIsGradedRight)
{
    QTemporaryDir dir;
    const QStringList entry{QStringLiteral("type C"), QStringLiteral("key Tab"), QStringLiteral("type 1200"),
                            QStringLiteral("key Tab"), QStringLiteral("key Tab"), QStringLiteral("type S"),
                            QStringLiteral("key Tab"), QStringLiteral("key Tab"), QStringLiteral("type 1200")};
    QStringList script{QStringLiteral("focus"), QStringLiteral("type C"), QStringLiteral("key Tab"),
                       QStringLiteral("type 5"), QStringLiteral("click btnCheckAnswer"), QStringLiteral("click btnDone"),
                       QStringLiteral("click btnStartOver"), QStringLiteral("focus")};
    script << entry << QStringLiteral("get ReviewData") << QStringLiteral("click btnCheckAnswer")
           << QStringLiteral("get ReviewData") << QStringLiteral("shot ") + dir.filePath(QStringLiteral("checked.png"));
    const QList<QJsonObject> lines = play(script, journalOf1200(dir));
    EXPECT_EQ(failures(lines), 0) << hostrunner::dump(lines).toStdString();
    const QStringList saved = hostrunner::gets(lines, "ReviewData");
    ASSERT_EQ(saved.size(), 2) << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(savedCells(saved[0]), QStringList({"1,0=1", "1,1=1200", "2,0=2", "2,2=1200"}))
        << hostrunner::dump(lines).toStdString();
    EXPECT_EQ(hostrunner::rootAttr(saved[1], "state"), "complete") << saved[1].toStdString();
}
