// A buffer for a download whose length the peer decides: it keeps at most
// `limit` bytes and reads past them, so a runaway reply cannot fill the
// memory, and it tells whether anything was dropped. Writes always report
// success, so the transfer runs to its end instead of failing half way.
#pragma once

#include <QBuffer>
#include <algorithm>

class CappedBuffer final : public QBuffer
{
public:
    explicit CappedBuffer(qint64 limit) : m_limit(limit) {}

    qint64 limit() const { return m_limit; }
    // True when the peer sent more than the limit.
    bool overflowed() const { return m_overflowed; }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 room = std::max<qint64>(0, m_limit - size());
        if (len > room)
            m_overflowed = true;
        if (room > 0 && QBuffer::writeData(data, std::min(len, room)) < 0)
            return -1;
        return len;
    }

private:
    qint64 m_limit;
    bool m_overflowed = false;
};
