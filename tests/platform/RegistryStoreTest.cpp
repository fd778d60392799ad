#include "platform/settings/RegistryStore.h"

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

} // namespace
