// A settings file as the user (or anything else) may have left it: every
// value the player reads from it must come out as a value or its default.
#include "fuzz/FuzzSupport.h"

#include "player/ResultsPoster.h"
#include "problem/MathClient.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const RegistryStore machine(RegistryHive::LocalMachine);
    {
        QFile f(machine.fileName());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const int timeout = PlayerSettings::ReadDownloadTimeout();
    if (timeout <= 0)
        __builtin_trap(); // a time-out of zero or less fails every download
    (void)ResultsPosting::ScrambleKey();
    (void)DefaultMathServerURL();
    const QString key = QString::fromLatin1(PlayerSettings::kTimeoutKey);
    for (const QString &name : machine.valueNames(key)) {
        (void)machine.readInteger(key, name, 0);
        (void)machine.readBool(key, name, false);
        (void)machine.readString(key, name);
    }
    return 0;
}
