// Set-up shared by the benchmarks that run the player: the Qt application
// (offscreen), settings in a folder of the run, the player's start-up with
// its object kinds; a problem shown on a page as the student sees it, and a
// key typed into it.
#pragma once

#include "display/QMXProblemView.h"
#include "platform/settings/RegistryStore.h"
#include "platform/ui/UiService.h"
#include "player/PlayerStartup.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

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

// A problem shown in a page of 1024 x 768 (offscreen, with the real fonts),
// its values drawn by their constraints as the display draws them, dialogs
// answered by a scripted service. load() reads the file; what the student
// saved may be set on its objects before show() puts it on the page.
struct ShownProblem {
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
    TQMXProblem problem;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();

    void load(const QString &file) { problem.LoadFromFile(file); }
    void show()
    {
        host->resize(1024, 768);
        host->show();
        auto *view = new TQMXProblemView(&problem, host.get());
        view->ModalThroughService = true;
        view->Display();
        QApplication::processEvents();
    }
    ~ShownProblem()
    {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A key pressed and released on `target`, and the event loop's turn
    // (posted layout work and the repaint the student waits for).
    static void key(QWidget *target, int code, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
};

} // namespace bench
