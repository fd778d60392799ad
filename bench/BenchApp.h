// The application a widget benchmark runs in: offscreen, with the object
// kinds of every folder registered as the library's start-up does. Made once
// and never destroyed (a static QApplication would be torn down after Qt's
// own globals at exit).
#pragma once

#include "player/PlayerStartup.h"

#include <QApplication>

namespace benchapp {

inline QApplication &withObjectKinds()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *made = new QApplication(argc, argv);
        InitObjectKinds();
        return made;
    }();
    return *a;
}

} // namespace benchapp
