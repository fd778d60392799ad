// A problem package from the network: the manifest on its own, and the whole
// package opened from a file with the package limits, every member the
// manifest names extracted.
#include "fuzz/FuzzSupport.h"

#include "player/PackageManifest.h"
#include "player/TempFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const QByteArray bytes = fuzz::bytes(data, size);
    // The first byte picks what the input is.
    if (size > 0 && data[0] == '<') {
        try {
            (void)ReadPackageManifest(bytes);
        } catch (const QbException &) {
        }
        return 0;
    }
    static TTempFile file;
    {
        QFile f(file.FileName());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    TProblemPackage package;
    try {
        if (!package.Open(file.FileName()))
            return 0;
        const TPackageManifest &m = package.Manifest();
        for (const QString &member : {m.ExerciseMember, m.GuidedMember, m.SampleMember}) {
            if (member.isEmpty())
                continue;
            try {
                QString extracted = package.ExtractToTempFile(member);
                RemoveTempFile(extracted);
            } catch (const QbException &) {
            }
        }
    } catch (const QbException &) {
    }
    return 0;
}
