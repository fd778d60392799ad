/*
 * Grows one array block by block, reads into the new tail and trims it to what arrived.
 */
#include "platform/core/ReadUpTo.h"

#include <QIODevice>

#include <algorithm>

QByteArray ReadUpTo(QIODevice &device, qint64 limit)
{
    constexpr qint64 kBlock = 64 * 1024;
    QByteArray bytes;
    if (limit <= 0)
        return bytes;
    // A device that knows its size lets the buffer be reserved once.
    if (!device.isSequential())
        bytes.reserve(qsizetype(std::clamp<qint64>(device.size() - device.pos(), 0, limit)));
    while (bytes.size() < limit) {
        // With a limit of 100000, full reads ask for 65536 and then 34464 bytes, so the limit is
        // never passed.
        const qint64 want = std::min(kBlock, limit - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(want));
        const qint64 got = device.read(bytes.data() + at, want);
        if (got <= 0) {
            bytes.resize(at);
            break;
        }
        bytes.resize(at + qsizetype(got));
    }
    return bytes;
}
