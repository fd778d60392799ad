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
        RegistryStore store;
        QFile file(store.fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        file.close();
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

} // namespace
