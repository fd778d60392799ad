// Set-up shared by the benchmarks that run the player: the Qt application
// (offscreen), settings in a folder of the run, the player's start-up with
// its object kinds.
#pragma once

#include "platform/settings/RegistryStore.h"
#include "player/PlayerStartup.h"
#include "problem/QMXObjectKinds.h"

#include <QApplication>
#include <QTemporaryDir>

namespace bench {

inline void setUpPlayer()
{
    static bool done = [] {
        static int argc = 1;
        static char name[] = "bench";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir settings;
        RegistryStore::setRootFolder(settings.path());
        new QApplication(argc, argv);
        PlayerLibraryStartup();
        InitProblemObjectKinds();
        return true;
    }();
    (void)done;
}

} // namespace bench
