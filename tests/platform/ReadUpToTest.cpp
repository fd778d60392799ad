// Reading a device up to a cap in blocks: the bytes that are there, no more
// than the cap, and memory that follows the input rather than the cap.
#include "platform/core/ReadUpTo.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A pipe-like device that hands out at most a few bytes a read.
class TrickleDevice : public QIODevice {
public:
    explicit TrickleDevice(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>({max, 7, data_.size() - at_});
        std::copy_n(data_.constData() + at_, n, out);
        at_ += n;
        return n == 0 ? -1 : n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 at_ = 0;
};

QByteArray pattern(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

} // namespace

TEST(ReadUpTo, ReadsWhatIsThereUpToTheCap)
{
    struct Case {
        qsizetype size;
        qint64 limit;
    };
    const Case cases[] = {{0, 100}, {10, 100}, {100, 100}, {101, 100}, {200000, 64 * 1024 + 1},
                          {200000, 1 << 20}, {10, 0}, {70000, 70000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, cap " << c.limit);
        const QByteArray data = pattern(c.size);
        const QByteArray expected = data.left(qsizetype(std::min<qint64>(c.size, c.limit)));
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(ReadUpTo(buffer, c.limit), expected);
        TrickleDevice pipe(data);
        EXPECT_EQ(ReadUpTo(pipe, c.limit), expected);
    }
}

TEST(ReadUpTo, SmallInputTakesLittleMemoryUnderALargeCap)
{
    constexpr qint64 kCap = 64 * 1024 * 1024;
    QBuffer buffer;
    buffer.setData(pattern(10));
    buffer.open(QIODevice::ReadOnly);
    const QByteArray file = ReadUpTo(buffer, kCap + 1);
    EXPECT_EQ(file.size(), 10);
    EXPECT_LT(file.capacity(), 1024 * 1024);
    TrickleDevice pipe(pattern(10));
    const QByteArray piped = ReadUpTo(pipe, kCap + 1);
    EXPECT_EQ(piped.size(), 10);
    EXPECT_LT(piped.capacity(), 1024 * 1024);
}
