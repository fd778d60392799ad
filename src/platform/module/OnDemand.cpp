/*
 * Finds entry points in the on-demand module, which is expected in the folder of the binary that
 * holds this code. The first successful call loads the module; later calls only look up their
 * symbol. One mutex covers both steps, so two threads cannot load it twice.
 */
#include "platform/module/OnDemand.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <dlfcn.h>

#ifndef QB_ONDEMAND_MODULE
#define QB_ONDEMAND_MODULE "libquillbrightx-ondemand.so"
#endif

namespace ondemand {

namespace {

// The folder of the file (library or program) that holds this code.
QString ownFolder()
{
    // Looking up the address of a function defined here gives the path of its own library, even
    // when the program lives elsewhere.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace

Entry entry(const char *symbol)
{
    static QMutex mutex;
    static QLibrary *module = nullptr; // kept loaded for the life of the process
    QMutexLocker lock(&mutex);
    if (!module) {
        const QString path = QDir(ownFolder()).filePath(QStringLiteral(QB_ONDEMAND_MODULE));
        if (!QFileInfo(path).isFile())
            throw QbException(QStringLiteral("A part of the player cannot be loaded: %1 is missing.").arg(path));
        auto *lib = new QLibrary(path);
        if (!lib->load()) {
            // Read before the delete, while the object that holds the error text still exists.
            const QString why = lib->errorString();
            delete lib;
            throw QbException(QStringLiteral("A part of the player cannot be loaded (%1): %2")
                                  .arg(QStringLiteral(QB_ONDEMAND_MODULE), why));
        }
        // Set only after a successful load, so a failed attempt is tried again at the next call.
        module = lib;
    }
    const Entry f = reinterpret_cast<Entry>(module->resolve(symbol));
    if (!f)
        throw QbException(QStringLiteral("A part of the player cannot be loaded: %1 has no %2")
                              .arg(QStringLiteral(QB_ONDEMAND_MODULE), QString::fromLatin1(symbol)));
    return f;
}

} // namespace ondemand
