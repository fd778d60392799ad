// Opens arbitrary bytes as a package and reads every member.
#include "platform/zip/ZipArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZipArchive zip;
    zip.setLimits({64, 1 << 20, 4 << 20});
    if (!zip.openData(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))))
        return 0;
    QByteArray out;
    for (const QString &name : zip.entryNames())
        zip.read(name, out);
    return 0;
}
