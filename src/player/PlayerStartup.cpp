#include "player/PlayerStartup.h"

#include "platform/graphics/PictureDecoder.h"

#include "answers/AnswerKinds.h"
#include "display/DisplayKinds.h"
#include "platform/random/Random.h"
#include "problem/QMXObjectKinds.h"

#include "player/QuillbrightTypes.h"
#include "player/QuillbrightXControl.h"
#include "player/ThreadUiState.h"
#include "graphing/GraphingKinds.h"
#include "figure/FigureKinds.h"
#include "platform/com/ComModule.h"
#include "platform/settings/RegistryStore.h"

#include <QLocale>
#include <QMutex>
#include <atomic>

namespace PlayerSettings {
namespace {
std::atomic<int> g_downloadTimeout{kDefaultDownloadTimeout};
}

int ReadDownloadTimeout()
{
    // The store never throws, but start-up must not fail on a bad file.
    try {
        const RegistryStore store(RegistryHive::LocalMachine);
        const int value = store.readInteger(QString::fromLatin1(kTimeoutKey), QString::fromLatin1(kTimeoutValue),
                                            kDefaultDownloadTimeout);
        return value > 0 ? value : kDefaultDownloadTimeout;
    } catch (...) {
        return kDefaultDownloadTimeout;
    }
}

int DownloadTimeout() { return g_downloadTimeout.load(); }
void setDownloadTimeout(int seconds) { g_downloadTimeout = seconds; }

} // namespace PlayerSettings

namespace {
std::atomic<bool> g_started{false};
QMutex g_startMutex;

void registerControlClass()
{
    ComClassInfo info;
    info.clsid = Quillbright::clsidQuillbrightX();
    info.className = QString::fromLatin1(Quillbright::kClassName);
    info.description = QString::fromLatin1(Quillbright::kControlDescription);
    info.progId = QString::fromLatin1(Quillbright::kProgId);
    info.threadingModel = QStringLiteral("Apartment");
    info.miscStatus = Quillbright::kMiscStatus;
    info.toolboxBitmap = Quillbright::kToolboxBitmap;
    info.typeLib = Quillbright::libidQuillbright();
    info.typeLibVersion = QString::fromLatin1(Quillbright::kTypeLibVersion);
    ComModule::registerClass(info, &TQuillbrightXControl::create);
}
} // namespace

void InitObjectKinds()
{
    InitProblemObjectKinds();
    InitDisplayKinds();
    InitAnswerKinds();
    InitGraphingKinds();
    InitFigureKinds();
}

void PlayerLibraryStartup()
{
    QMutexLocker locker(&g_startMutex);
    if (g_started)
        return;
    // 1. The per-thread user-interface state needs no process-wide set-up:
    //    each thread makes its record on first use.
    // 2. The object factory's creators, folder by folder.
    InitObjectKinds();
    // 3. The download time-out, read once per load of the library.
    PlayerSettings::setDownloadTimeout(PlayerSettings::ReadDownloadTimeout());
    // 4. The control's class factory.
    registerControlClass();
    // 5. Numbers are written the US way whatever the user's region: the
    //    default locale of the process is US English. (Conversions of
    //    values in the code are locale-free anyway.) The thread-detach
    //    handler is installed per thread by ThreadUiState.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // 6. Every page load draws new problem values: the process-wide random
    //    source starts from the system's entropy, not a fixed seed.
    Random::global().randomize();
    // 7. One allocation limit for every picture the player decodes.
    graphics::ApplyPictureAllocationLimit();
    g_started = true;
}

void PlayerLibraryShutdown()
{
    QMutexLocker locker(&g_startMutex);
    if (!g_started)
        return;
    // The unloading thread's own state goes; other threads' is left alone.
    ThreadUiState::ReleaseThreadState(LibraryNotification::ThreadDetach);
    ComModule::unregisterAll();
    g_started = false;
}
