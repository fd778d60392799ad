// The download time-out is read from the machine hive at start-up.
#include "player/PlayerStartup.h"
#include "platform/settings/RegistryStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks that the download time-out comes from the LocalMachine store, with 60 as the result when
// the key or value is absent or the text is not a positive number. Table rows are written below a
// temporary root folder and read back through PlayerSettings. That root is static state shared by
// the tests, so it is set before a store is opened and reset afterwards.
struct TimeoutCase {
    const char *name;
    bool writeKey;
    const char *value; // nullptr: no "timeout" value
    int expected;
};

class DownloadTimeoutTest : public ::testing::TestWithParam<TimeoutCase>
{
protected:
    void SetUp() override { RegistryStore::setRootFolder(m_dir.path()); }
    void TearDown() override { RegistryStore::setRootFolder({}); }
    // GoogleTest builds a new fixture for each row, so no row sees values left by another; the
    // folder outlives TearDown.
    QTemporaryDir m_dir;
};

TEST_P(DownloadTimeoutTest, ReadsTheTimeoutValue)
{
    const TimeoutCase &c = GetParam();
    RegistryStore machine(RegistryHive::LocalMachine);
    const QString key = QString::fromLatin1(PlayerSettings::kTimeoutKey);
    // A null value with writeKey set stores only "other", so the key exists without a time-out.
    if (c.writeKey && c.value)
        machine.writeString(key, QStringLiteral("timeout"), QString::fromLatin1(c.value));
    else if (c.writeKey)
        machine.writeString(key, QStringLiteral("other"), QStringLiteral("5"));
    // The user hive does not count.
    RegistryStore(RegistryHive::CurrentUser).writeString(key, QStringLiteral("timeout"), QStringLiteral("7"));
    // No row expects 7 or 5, so reading the user hive or "other" would fail.
    EXPECT_EQ(PlayerSettings::ReadDownloadTimeout(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Values, DownloadTimeoutTest,
                         ::testing::Values(TimeoutCase{"no key", false, nullptr, 60},
                                           TimeoutCase{"no value", true, nullptr, 60},
                                           TimeoutCase{"text", true, "abc", 60},
                                           TimeoutCase{"zero", true, "0", 60},
                                           TimeoutCase{"negative", true, "-5", 60},
                                           TimeoutCase{"thirty", true, "30", 30},
                                           TimeoutCase{"padded", true, " 45 ", 45}),
                         [](const auto &info) {
                             // GoogleTest names may not hold spaces: "no key" becomes "no_key".
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(PlayerStartup, KeyPathIsMatchedWithoutRegardToCase)
{
    QTemporaryDir dir;
    RegistryStore::setRootFolder(dir.path());
    // The value name differs in case too, and the number is stored as an integer, not text.
    RegistryStore(RegistryHive::LocalMachine)
        .writeInteger(QStringLiteral("SOFTWARE\\norvanta\\Kestrin\\Players"), QStringLiteral("Timeout"), 12);
    EXPECT_EQ(PlayerSettings::ReadDownloadTimeout(), 12);
    // No fixture resets the root here; EXPECT_EQ carries on after a mismatch, so this line still
    // runs.
    RegistryStore::setRootFolder({});
}

} // namespace
