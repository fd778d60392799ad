// Test entry point: every suite runs inside a QApplication so widgets,
// fonts and event loops work (offscreen platform under CTest), with the
// object kinds of every folder registered as the library's start-up does.
#include "player/PlayerStartup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The object factory knows every kind, as in the library.
    InitObjectKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
