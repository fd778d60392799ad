// Opens arbitrary bytes as a zip archive with the limits packages are read
// with, and reads every member.
#include "platform/zip/ZipArchive.h"
#include "player/PackageManifest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZipArchive zip;
    zip.setLimits(PackageLimits());
    if (!zip.openData(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))))
        return 0;
    QByteArray out;
    for (const QString &name : zip.entryNames())
        zip.read(name, out);
    return 0;
}
