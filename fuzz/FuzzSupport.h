// Shared set-up of the fuzz targets: the Qt application (offscreen), the
// player's process start-up (number formats, object kinds), message boxes
// answered by a script, settings in a folder of the run, and fixture files.
#pragma once

#include "platform/core/Exception.h"
#include "platform/random/Random.h"
#include "platform/settings/RegistryStore.h"
#include "platform/ui/UiService.h"
#include "player/PlayerStartup.h"
#include "player/ReviewData.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Once per process: the application, the player's start-up with settings in
// an empty folder, scripted message boxes. Each input starts from the same
// random seed, so a finding replays.
inline void setUp()
{
    static bool done = [] {
        static int argc = 1;
        static char name[] = "fuzz";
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
    // Boxes are answered with their defaults; the record of them is emptied
    // for every input so that it cannot grow across runs.
    static ScriptedUiService ui;
    static ScopedUiService scope(&ui);
    ui.clear();
    Random::global().seed(1);
}

inline QByteArray fixture(const char *relative)
{
    QFile f(QStringLiteral(QB_FIXTURES_DIR "/") + QLatin1String(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Loads the problem in recording mode, then the review data through the
// problem's own loader (`loader` 0) or the player's (1); false when either
// raised one of the product's exceptions.
inline bool loadWithReview(TQMXProblem &problem, const QByteArray &problemBytes, const QByteArray &review, int loader)
{
    problem.Modes.Recording = true;
    try {
        problem.LoadFromBytes(problemBytes);
        if (loader == 0)
            problem.LoadReviewDataFromBytes(review);
        else
            ReviewData::LoadFromBytes(problem, review);
    } catch (const QbException &) {
        return false;
    }
    return true;
}

} // namespace fuzz
