// Test entry point: every suite runs inside a QApplication so widgets,
// fonts and event loops work (offscreen platform under CTest), with the
// object kinds of every folder registered as the library's start-up does.
#include "player/PlayerStartup.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// After the run, each test that took a second or more with its own time in
// seconds and its share of the suite's, slowest first: a test that grows
// slow (a host program driven key by key) shows by name in the log.
class SlowTestReport : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        const double seconds = double(info.result()->elapsed_time()) / 1000;
        if (seconds >= 1)
            m_slow.emplace_back(seconds, std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestProgramEnd(const ::testing::UnitTest &unit) override
    {
        if (m_slow.empty())
            return;
        std::sort(m_slow.begin(), m_slow.end(), std::greater<>());
        const double total = std::max(1e-3, double(unit.elapsed_time()) / 1000);
        std::printf("Tests taking a second or more (of %.1f s in all):\n", total);
        for (const auto &[seconds, name] : m_slow)
            std::printf("  %7.1f s  %4.1f%%  %s\n", seconds, 100 * seconds / total, name.c_str());
        std::fflush(stdout);
    }

private:
    std::vector<std::pair<double, std::string>> m_slow;
};

// Each test gets a data folder of its own, also for the host programs it
// starts. A result the player keeps there (its server was gone when it
// posted) is sent before the next post to the same address for the same
// student; with one folder for the whole run, a later test whose stand-in
// server happened to get the same port received an earlier test's result.
class DataFolderPerTest : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_runFolder = qgetenv("XDG_DATA_HOME");
        m_folder = std::make_unique<QTemporaryDir>();
        if (m_folder->isValid())
            qputenv("XDG_DATA_HOME", m_folder->path().toLocal8Bit());
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        qputenv("XDG_DATA_HOME", m_runFolder);
        m_folder.reset();
    }

private:
    QByteArray m_runFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process gets a temporary folder of its own, so a test that
    // checks what it leaves behind in the temporary folder is not misled by
    // another suite running beside it.
    QTemporaryDir tempRoot;
    if (tempRoot.isValid())
        qputenv("TMPDIR", QFile::encodeName(tempRoot.path()));
    // Files the player keeps in the user's data folder (undelivered results)
    // go to a folder of this run, also for the host programs it starts.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // Settings a test leaves (window places) stay in this run too, and the
    // settings of the user who runs the tests (a machine or user file of the
    // player under ~/.config) are never read.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // Every suite runs in a time zone with an offset from UTC (five and a
    // half hours east, no daylight saving), so a conversion between local
    // time and UTC that drops or flips the offset shows in the results.
    qputenv("TZ", "IST-5:30");
    tzset();
    QApplication app(argc, argv);
    // The object factory knows every kind, as in the library.
    InitObjectKinds();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SlowTestReport);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DataFolderPerTest);
    return RUN_ALL_TESTS();
}
