// The process's peak resident memory so far (VmHWM), in MiB, for the
// benchmarks that report it as a counter.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

inline double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace bench
