// Test entry point: every suite runs inside a QApplication so widgets,
// fonts and event loops work (offscreen platform under CTest), with the
// object kinds of every folder registered as the library's start-up does.
#include "player/PlayerStartup.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>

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
    return RUN_ALL_TESTS();
}
