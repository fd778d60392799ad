// Reading a stream of outside input up to a size cap without reserving the
// cap: QIODevice::read(max) allocates `max` bytes before it reads, so a
// 16 MiB cap costs 16 MiB for every small document. This reads in blocks
// and grows only as far as the data goes.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace io {

// At most `cap` bytes from the stream's current position.
inline QByteArray readCapped(QIODevice &stream, qint64 cap)
{
    constexpr qint64 kBlock = 64 * 1024;
    QByteArray out;
    const qint64 known = stream.isSequential() ? -1 : stream.size() - stream.pos();
    if (known > 0)
        out.reserve(qsizetype(std::min(known, cap)));
    while (out.size() < cap) {
        const qint64 want = std::min(kBlock, cap - qint64(out.size()));
        const qsizetype at = out.size();
        out.resize(at + qsizetype(want));
        const qint64 got = stream.read(out.data() + at, want);
        if (got <= 0) {
            out.resize(at);
            break;
        }
        out.resize(at + qsizetype(got));
    }
    return out;
}

} // namespace io
