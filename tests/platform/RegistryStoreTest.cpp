#include "platform/settings/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { RegistryStore::setRootFolder(dir.path()); }
    void TearDown() override { RegistryStore::setRootFolder({}); }
    // Writes user.ini as a user does by hand.
    static void writeByHand(const char *ini)
    {
        QFile file(RegistryStore().fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini);
    }
    QTemporaryDir dir;
};

const QString kPlayers = QStringLiteral("Software\\Norvanta\\kestrin\\players");

TEST_F(RegistryStoreTest, ValuesPersistAcrossInstancesAndIgnoreCase)
{
    RegistryStore machine(RegistryHive::LocalMachine);
    EXPECT_EQ(machine.readInteger(kPlayers, "timeout", 60), 60);
    machine.writeInteger(kPlayers, "timeout", 90);

    RegistryStore again(RegistryHive::LocalMachine);
    EXPECT_EQ(again.readInteger("software\\NORVANTA\\Kestrin\\Players\\", "Timeout", 60), 90);
    EXPECT_TRUE(again.valueExists(kPlayers, "timeout"));
    // Hives are separate files.
    EXPECT_FALSE(RegistryStore(RegistryHive::CurrentUser).valueExists(kPlayers, "timeout"));
}

TEST_F(RegistryStoreTest, NonIntegerReadsAsDefaultAndValuesDelete)
{
    RegistryStore store;
    store.writeString(kPlayers, "timeout", "soon");
    EXPECT_EQ(store.readInteger(kPlayers, "timeout", 60), 60);
    store.writeString(kPlayers, "name", "x");
    EXPECT_EQ(store.valueNames(kPlayers).size(), 2);
    store.deleteValue(kPlayers, "timeout");
    EXPECT_FALSE(store.valueExists(kPlayers, "timeout"));
    store.deleteKey(kPlayers);
    EXPECT_TRUE(store.valueNames(kPlayers).isEmpty());
}

// A user edits user.ini by hand and spells the keys as the README does, or
// any other way: every spelling reads as the store's own, and a write or a
// delete acts on the value the user wrote instead of adding a second one.
TEST_F(RegistryStoreTest, KeysAUserWroteByHandMatchWithoutRegardToCase)
{
    const struct
    {
        const char *ini;
        const char *key;
        const char *name;
    } cases[] = {
        {"[Software]\nNorvanta\\kestrin\\players\\PrintPaper=A4\n", "Software\\Norvanta\\kestrin\\players", "PrintPaper"},
        {"[SOFTWARE]\nNORVANTA\\Kestrin\\Players\\printpaper=A4\n", "software\\norvanta\\kestrin\\players", "PRINTPAPER"},
        {"[Software\\Norvanta\\Kestrin\\Players]\nPrintPaper=A4\n", "Software\\Norvanta\\kestrin\\players", "printPaper"},
        {"[General]\nsoftware\\norvanta\\kestrin\\players\\PrintPaper=A4\n", "Software\\Norvanta\\kestrin\\players", "PrintPaper"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini);
        ASSERT_NO_FATAL_FAILURE(writeByHand(c.ini));
        RegistryStore store;
        const QString key = QString::fromLatin1(c.key);
        const QString name = QString::fromLatin1(c.name);

        EXPECT_TRUE(store.valueExists(key, name));
        EXPECT_EQ(store.readString(key, name), QStringLiteral("A4"));
        EXPECT_EQ(store.valueNames(key).size(), 1);
        store.writeString(key, name, QStringLiteral("Letter"));
        EXPECT_EQ(RegistryStore().readString(kPlayers, QStringLiteral("printpaper")), QStringLiteral("Letter"));
        EXPECT_EQ(store.valueNames(key).size(), 1);
        store.deleteValue(key, name);
        EXPECT_FALSE(store.valueExists(kPlayers, QStringLiteral("PrintPaper")));
    }
}

// The sections and keys of an INI file as it is written: each section line,
// and each key as "section/key" with "\\" read as "/".
struct WrittenIni
{
    QStringList sections;
    QStringList keys;
    QStringList lines;
};

WrittenIni readWritten(const QString &fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    WrittenIni out;
    QString section;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        out.lines << line;
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.size() - 2);
            out.sections << line;
        } else {
            QString key = section + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0);
            out.keys << key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        }
    }
    return out;
}

// What the player adds to a user.ini a user wrote by hand goes into the
// user's own section, and what it overwrites stays in the user's spelling:
// the file as written holds one section and each key once.
TEST_F(RegistryStoreTest, WritesKeepToTheSectionAndSpellingTheUserWrote)
{
    const struct
    {
        const char *ini;
        const char *section;
        const char *userLine;
    } cases[] = {
        {"[Software]\nNorvanta\\kestrin\\players\\TFrmVarList\\Left=10\n", "[Software]",
         "Norvanta\\kestrin\\players\\TFrmVarList\\Left=40"},
        {"[SOFTWARE]\nNORVANTA\\Kestrin\\Players\\tfrmvarlist\\LEFT=10\n", "[SOFTWARE]",
         "NORVANTA\\Kestrin\\Players\\tfrmvarlist\\LEFT=40"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini);
        ASSERT_NO_FATAL_FAILURE(writeByHand(c.ini));
        RegistryStore store;

        // The variable inspector saving its place, twice; a value under a
        // key path the user has only the start of.
        const QString form = kPlayers + QStringLiteral("\\TFrmVarList");
        for (int left : {20, 40}) {
            store.writeInteger(form, QStringLiteral("Left"), left);
            store.writeInteger(form, QStringLiteral("Top"), left);
            store.writeBool(form, QStringLiteral("chbExpand.Checked"), true);
        }
        store.writeString(QStringLiteral("Software\\Norvanta\\kestrin\\results"), QStringLiteral("kept"), "1");

        const WrittenIni written = readWritten(store.fileName());
        EXPECT_EQ(written.sections, QStringList({QLatin1String(c.section)})) << written.lines.join('\n').toStdString();
        EXPECT_TRUE(written.lines.contains(QLatin1String(c.userLine))) << written.lines.join('\n').toStdString();
        QStringList seen;
        for (const QString &key : written.keys) {
            EXPECT_FALSE(seen.contains(key, Qt::CaseInsensitive)) << key.toStdString() << " is written twice";
            seen << key;
        }
        EXPECT_EQ(seen.size(), 4);
        EXPECT_EQ(store.readInteger(form, QStringLiteral("top"), 0), 40);
    }
}

} // namespace
