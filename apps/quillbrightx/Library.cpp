// The in-process server library: the whole core is linked in; this unit
// carries what only the shared library exports, and runs the library's
// start-up when it is loaded and its shutdown when it is unloaded.
#include "platform/com/ComModule.h"
#include "platform/ui/UiService.h"
#include "player/LoadReport.h"
#include "player/PlayerStartup.h"
#include "player/QuillbrightTypes.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXProblem.h"

#include <QtGlobal>
#include <dlfcn.h>

namespace {

// Runs at load and unload of the library, on the thread that loads it.
__attribute__((constructor)) void libraryLoaded() { PlayerLibraryStartup(); }
__attribute__((destructor)) void libraryUnloaded() { PlayerLibraryShutdown(); }

QString libraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&libraryLoaded), &info) && info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return {};
}

} // namespace

extern "C" {

Q_DECL_EXPORT HResult DllGetClassObject(const Guid &clsid, const Guid &iid, void **object)
{
    PlayerLibraryStartup();
    return ComModule::getClassObject(clsid, iid, object);
}

Q_DECL_EXPORT HResult DllCanUnloadNow() { return ComModule::canUnloadNow(); }

Q_DECL_EXPORT HResult DllRegisterServer()
{
    PlayerLibraryStartup();
    return ComModule::registerServer(libraryPath());
}

Q_DECL_EXPORT HResult DllUnregisterServer()
{
    PlayerLibraryStartup();
    return ComModule::unregisterServer();
}

// Installs the host's dialog service (nullptr restores the library's own)
// and answers the service that was in force before, so the host can hand
// on what it does not answer itself.
Q_DECL_EXPORT UiService *QbxSetUiService(UiService *service)
{
    UiService *before = &Ui::service();
    Ui::setService(service);
    return before;
}

// Installs the host's reporter of load diagnostics (nullptr: none) and
// answers the one before.
Q_DECL_EXPORT QbxLoadReportFn QbxSetLoadReporter(QbxLoadReportFn reporter) { return LoadReport::setReporter(reporter); }

// Installs the host's listener of problem log lines (nullptr: none) and
// answers the one before.
Q_DECL_EXPORT QbxLogReportFn QbxSetLogReporter(QbxLogReportFn reporter) { return TQMXProblem::SetLogListener(reporter); }

Q_DECL_EXPORT const char *QbxLibraryVersion() { return Quillbright::kFileVersion; }

// The authoring reference printed from the kinds' format tables: Markdown,
// UTF-8, kept for the life of the library.
Q_DECL_EXPORT const char *QbxFormatReference()
{
    PlayerLibraryStartup();
    static const QByteArray text = KindFormatReference().toUtf8();
    return text.constData();
}

} // extern "C"
