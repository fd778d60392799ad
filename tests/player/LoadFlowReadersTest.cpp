// The pure readers of the load flow: query parameters, navigation lists,
// package manifests and packages (hostile ones included).
#include "common/TestSupport.h"
#include "platform/xml/XmlDom.h"
#include "player/NavigationList.h"
#include "player/PackageManifest.h"
#include "player/TempFile.h"
#include "player/UrlParams.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Feeds fixture files and inline documents to the readers and compares the values they return. URL
// checks are plain string in, string out; navigation lists go from bytes to a list of items; a
// package is opened first and its manifest read from it, though manifest bytes can also be parsed
// alone. Failure has two forms: opening something that is not a package returns false, while
// malformed lists and refused packages raise exceptions. The refusal test also compares the
// temporary folder before and after.
QString fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(name)); }

// A fixture that cannot be opened is reported, but the caller still gets an empty array and
// carries on with it.
QByteArray readFixture(const char *name)
{
    QFile f(fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Both listings use the same default name order, so they compare equal exactly when the set of
// matching names is the same.
QStringList tempQmxFiles() { return QDir(QDir::tempPath()).entryList({QStringLiteral("qmx*")}, QDir::Files); }

TEST(UrlParams, NamesMatchOnlyWhereAParameterStarts)
{
    struct Case {
        const char *url, *name, *value, *expected;
    } cases[] = {
        {"http://h/x", "item", "3", "http://h/x?item=3"},
        {"http://h/x?a=1", "item", "3", "http://h/x?a=1&item=3"},
        {"http://h/x?item=1&b=2", "item", "3", "http://h/x?item=3&b=2"},
        {"http://h/x?b=2&item=1", "item", "7", "http://h/x?b=2&item=7"},
        // "time" inside "starttime" is not the parameter "time".
        {"http://h/x?starttime=5", "time", "9", "http://h/x?starttime=5&time=9"},
        {"http://h/x?starttime=5&time=1", "time", "9", "http://h/x?starttime=5&time=9"},
        {"http://h/x?subitem=2", "item", "1", "http://h/x?subitem=2&item=1"},
    };
    // Set replaces an existing value where it stands and keeps what follows it. Otherwise it
    // appends the parameter, with "?" when the URL has no query yet and "&" when it has one.
    for (const Case &c : cases)
        EXPECT_EQ(UrlParams::Set(QString::fromLatin1(c.url), QString::fromLatin1(c.name), QString::fromLatin1(c.value)),
                  QString::fromLatin1(c.expected))
            << c.url;
    // "starttime=5" takes indexes 0 to 10 and "&" is at 11, so the parameter starts at 12. The
    // "time" at index 5 is passed over because it does not follow a separator.
    EXPECT_EQ(UrlParams::Find(QStringLiteral("starttime=5&time=1"), QStringLiteral("time")), 12);
    // Position 0 is a real match, so a caller must not treat 0 as "not found".
    EXPECT_EQ(UrlParams::Find(QStringLiteral("time=1"), QStringLiteral("time")), 0);
    // The value ends at the next "&", so "x=1" is not part of it.
    EXPECT_EQ(UrlParams::Value(QStringLiteral("starttime=5&time=12&x=1"), QStringLiteral("time")), QStringLiteral("12"));

    EXPECT_EQ(UrlParams::AppendServerParams(QStringLiteral("http://h/n?a=1"), QStringLiteral("c=2")), QStringLiteral("http://h/n?a=1&c=2"));
    EXPECT_EQ(UrlParams::AppendServerParams(QStringLiteral("http://h/n"), QStringLiteral("c=2")), QStringLiteral("http://h/n?c=2"));
    // With no server parameters the URL comes back unchanged, without a trailing "?".
    EXPECT_EQ(UrlParams::AppendServerParams(QStringLiteral("http://h/n"), QString()), QStringLiteral("http://h/n"));
}

TEST(NavigationList, PlainListReadsItemsInOrderAndSkipsOtherElements)
{
    const TNavigationList list = ReadNavigationList(readFixture("navigation.xml"));
    EXPECT_EQ(list.kind, TNavigationList::Plain);
    EXPECT_TRUE(list.useOrdinals);
    // This must be fatal, because the lines below index the items directly.
    ASSERT_EQ(list.items.size(), 3u);
    const TQMXExerciseInfo &a = *list.items[0];
    EXPECT_EQ(a.Id, 11);
    EXPECT_EQ(a.Score, 5); // lastcorrect 1 stands for the item's points
    EXPECT_EQ(a.Points, 5);
    EXPECT_EQ(a.ObjectiveId, 3);
    EXPECT_EQ(a.SectionId, 2);
    EXPECT_EQ(a.ChapterId, -1);
    EXPECT_EQ(a.IdAlias, QStringLiteral("1-1"));
    EXPECT_EQ(a.LongTitle(), QStringLiteral("First exercise"));
    // Positions count the items read, from 0 and without gaps, so they match the index in the
    // list.
    EXPECT_EQ(a.Position, 0);
    const TQMXExerciseInfo &b = *list.items[1];
    EXPECT_EQ(b.Score, -1); // 0.5 is no integer in a plain list
    EXPECT_EQ(b.Points, 1);
    EXPECT_EQ(b.Position, 1);
    EXPECT_EQ(list.items[2]->Position, 2);
    EXPECT_EQ(list.items[2]->ShortTitle(), QStringLiteral("13"));
}

TEST(NavigationList, TestAndHomeworkListsReadTheirSettings)
{
    const TNavigationList test = ReadNavigationList(readFixture("testresults.xml"));
    EXPECT_EQ(test.kind, TNavigationList::Test);
    EXPECT_EQ(test.timeSpent, 0); // negative taken as 0
    EXPECT_EQ(test.timeLimit, 1800);
    EXPECT_EQ(test.warningLimit, 300);
    EXPECT_TRUE(test.showTime && test.profView && test.usePlainText && test.partialCredit);
    EXPECT_TRUE(test.handedIn.isEmpty());
    ASSERT_EQ(test.items.size(), 2u);
    // Test and homework lists keep fractional scores, here 0.5 and below 2.5, where the plain list
    // turned 0.5 into -1.
    EXPECT_DOUBLE_EQ(test.items[0]->Score, 0.5);
    EXPECT_EQ(test.items[0]->ExerciseId, 101);
    EXPECT_EQ(test.items[0]->ChapterId, 5);
    EXPECT_TRUE(test.items[1]->Essay && test.items[1]->Graded);
    // An item marked as graded can still have the score -1, so the flag alone does not promise a
    // score.
    EXPECT_EQ(test.items[1]->Score, -1);

    const TNavigationList hw = ReadNavigationList(readFixture("homework.xml"));
    EXPECT_EQ(hw.kind, TNavigationList::Homework);
    EXPECT_TRUE(hw.partialCredit && hw.noRetries);
    ASSERT_EQ(hw.items.size(), 2u);
    EXPECT_EQ(hw.items[0]->ExerciseId, 21);
    EXPECT_DOUBLE_EQ(hw.items[0]->Score, 2.5);
    EXPECT_EQ(hw.items[0]->InProgress, 1);
    EXPECT_EQ(hw.items[1]->InProgress, 0);
    EXPECT_EQ(hw.items[1]->Points, 1);
}

TEST(NavigationList, BadDocumentsRaiseClearErrors)
{
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand. An exception of
    // another type escapes the handler and fails the test.
    try {
        ReadNavigationList("<?xml version=\"1.0\"?><results/>");
        FAIL() << "an unknown root was read";
    } catch (const ENavigationListError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Navigation XML contains unknown root node <results>"));
    }
    // Markup that is not well formed surfaces as the XML parser's own exception type, so catching
    // ENavigationListError alone is not shown to be enough.
    EXPECT_THROW(ReadNavigationList("<navigation><ex id='1'>"), xml::XmlParseError);
    // Empty input is an error, not an empty list. Only the base type is asked for, which leaves
    // the exact exception open.
    EXPECT_THROW(ReadNavigationList(""), QbException);
}

TEST(PackageManifest, FirstFileOfATypeAndLastBookrefWin)
{
    TProblemPackage package;
    ASSERT_TRUE(package.Open(fixture("package.zip")));
    const TPackageManifest &m = package.Manifest();
    EXPECT_EQ(m.ExerciseMember, QStringLiteral("exercise.qmx"));
    EXPECT_EQ(m.GuidedMember, QStringLiteral("guided.qmx"));
    EXPECT_EQ(m.SampleMember, QStringLiteral("sample.qmx"));
    EXPECT_EQ(m.BookCorrelation, QStringLiteral("LO 5-1"));
    // The reference joins book, chapter, section and exercise with dots and gains a fifth part
    // when there is an objective id; the inline manifest below has none and gives four.
    EXPECT_EQ(m.BookRef, QStringLiteral("fin.5.1.7.9")); // with objectiveId: five parts
    // Content types are keyed without spaces, so both spellings share a group.
    const TQMXMediaGroup *sheets = m.Media.Find(QStringLiteral("spread sheet"));
    // Find is checked for null here since the next line dereferences its result.
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(sheets->Entries, QStringList({QStringLiteral("srv@b.xlsx"), QStringLiteral("alt@c.xlsx")}));
    EXPECT_EQ(m.Media.Find(QStringLiteral("video"))->Entries.size(), 1);

    const TPackageManifest four = ReadPackageManifest(
        "<norvpackage type='nvx'><bookref correlation='c' bookId='b' chapterId='1' sectionId='2' exerciseId='3'/></norvpackage>");
    EXPECT_EQ(four.BookRef, QStringLiteral("b.1.2.3"));
    EXPECT_EQ(m.Warnings.size(), 1) << "second.qmx is never shown";

    // A second exercise is never shown: the author hears of it.
    const TPackageManifest two = ReadPackageManifest("<norvpackage type='nvx'><file type='qmxex' name='a.qmx'/>"
                                                     "<file type='qmxgs' name='g.qmx'/><file type='QMXEX' name='b.qmx'/>"
                                                     "<file type='qmxex' name='a.qmx'/></norvpackage>");
    // File types are matched without regard to case, so "QMXEX" competes with "qmxex" and loses to
    // the earlier entry.
    EXPECT_EQ(two.ExerciseMember, QStringLiteral("a.qmx"));
    // Four files give one warning: "g.qmx" is of another type, and the repeated "a.qmx" names the
    // file already chosen. The text quotes the type as the manifest spells it.
    EXPECT_EQ(two.Warnings, QStringList{QStringLiteral("[Warning] The package's manifest names a second file of type "
                                                       "\"QMXEX\", \"b.qmx\"; only the first, \"a.qmx\", is used.")});
}

TEST(PackageManifest, CapitalLettersStillMakeAPackageOtherTypesDoNot)
{
    TProblemPackage caps;
    EXPECT_TRUE(caps.Open(fixture("caps.nvx"))); // any extension is opened as a zip
    EXPECT_EQ(caps.Manifest().ExerciseMember, QStringLiteral("exercise.qmx"));
    TProblemPackage other;
    // A file of the wrong kind is answered with false and no exception, unlike the refused
    // packages in the next test.
    EXPECT_FALSE(other.Open(fixture("wrong_type.zip")));
    TProblemPackage plain;
    EXPECT_FALSE(plain.Open(fixture("problem.qmx")));
}

TEST(PackageManifest, HostilePackagesAreRefusedAndWriteNothing)
{
    // Taken before any package is opened, so files already in the temporary folder do not count
    // against this test.
    const QStringList before = tempQmxFiles();
    struct Case {
        const char *file;
        const char *messagePart;
    } cases[] = {
        {"traversal.zip", "../escape.qmx"},
        {"absolute.zip", "/tmp/qb-absolute.qmx"},
        {"backslash.zip", "sub\\evil.qmx"},
        {"bomb.zip", "too large"},
        {"many.zip", "too many entries"},
    };
    for (const Case &c : cases) {
        // A refusal may come from Open or only from extraction, so both calls sit in one try
        // block.
        try {
            TProblemPackage package;
            if (package.Open(fixture(c.file))) {
                QString file = package.ExtractToTempFile(package.Manifest().ExerciseMember);
                // Reached only if extraction succeeds; removing the file keeps one failed case
                // from also upsetting the folder comparison at the end.
                RemoveTempFile(file);
            }
            // Reached when Open returns false as well as when extraction succeeds: either way no
            // refusal was raised. The failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.file << " was not refused";
        } catch (const EPackageRefused &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The package was refused"))) << qPrintable(e.message());
            // The message has to name the offending entry or the limit that was passed, so a
            // refusal for some other reason does not satisfy the case.
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.messagePart))) << qPrintable(e.message());
        }
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/qb-absolute.qmx")));
    // The comparison runs after all the cases, so it also catches a file that was begun before its
    // package was refused.
    EXPECT_EQ(tempQmxFiles(), before) << "no temporary file is left behind";
}

} // namespace
