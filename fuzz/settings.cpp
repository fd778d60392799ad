// A settings file as the user (or anything else) may have left it, as the
// machine's settings and as the user's own (where the print file and paper
// are read from): every value the player reads from it must come out as a
// value or its default.
#include "fuzz/FuzzSupport.h"

#include "player/ResultsPoster.h"
#include "problem/MathClient.h"
#include "richtext/QMXPrinter.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const RegistryStore machine(RegistryHive::LocalMachine);
    const RegistryStore user(RegistryHive::CurrentUser);
    for (const RegistryStore *store : {&machine, &user}) {
        QFile f(store->fileName());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const int timeout = PlayerSettings::ReadDownloadTimeout();
    if (timeout <= 0)
        __builtin_trap(); // a time-out of zero or less fails every download
    (void)ResultsPosting::ScrambleKey();
    (void)DefaultMathServerURL();
    (void)TQMXPrinter::PdfFileName();
    (void)TQMXPrinter::PdfPageSize();
    const QString key = QString::fromLatin1(PlayerSettings::kTimeoutKey);
    for (const RegistryStore *store : {&machine, &user})
        for (const QString &name : store->valueNames(key)) {
            (void)store->readInteger(key, name, 0);
            (void)store->readBool(key, name, false);
            (void)store->readString(key, name);
        }
    return 0;
}
