/*
 * Opens a zip archive from memory and hands out its members by name, with limits applied at each
 * stage. A file passes through open into openData, which looks for the closing record, asks the
 * on-demand entry for a reader and checks the entry count. After that, read finds a member with
 * indexOf, checks its declared size and then has the reader fill the buffer; extractTo is a read
 * followed by a file write. Failures go through fail, which stores the message and returns false.
 */
#include "platform/zip/ZipArchive.h"

#include "platform/module/OnDemand.h"
#include "platform/zip/ZipReader.h"

#include <QFile>

QB_ONDEMAND_ENTRY(ZipReader *, qbx_zip_open_reader, (const QByteArray &data, QString *error));

namespace {

// Whether the bytes end with a zip archive's end-of-central-directory record:
// its signature within the last 22 + 65,535 bytes (the record and the
// longest comment). Every zip archive has one; a reader finds the archive
// from it.
bool hasEndOfCentralDirectory(const QByteArray &data)
{
    constexpr qsizetype kRecord = 22, kMaxComment = 65535;
    if (data.size() < kRecord)
        return false;
    // The record can start no later than 22 bytes before the end, and no earlier than a full
    // comment before that. For 70,000 bytes the search runs backwards from 69,978 and a hit below
    // 4,443 is rejected; a miss gives -1, which is below any start.
    const qsizetype from = std::max<qsizetype>(0, data.size() - kRecord - kMaxComment);
    const qsizetype at = data.lastIndexOf(QByteArrayView("PK\x05\x06", 4), data.size() - kRecord);
    return at >= from;
}

} // namespace

ZipArchive::ZipArchive() = default;

// Defined here, where ZipReader is a complete type, because the unique_ptr in the header knows
// only its forward declaration.
ZipArchive::~ZipArchive() { close(); }

bool ZipArchive::fail(const QString &message)
{
    m_error = message;
    return false;
}

void ZipArchive::close()
{
    // The running total belongs to one opened archive, so it restarts with the reader. The error
    // text stays, which lets openData close and then report.
    m_reader.reset();
    m_totalRead = 0;
}

bool ZipArchive::open(const QString &fileName)
{
    close();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open %1: %2").arg(fileName, f.errorString()));
    // Read through memory: the file may be replaced or deleted while we hold it.
    if (f.size() > m_limits.maxTotalSize)
        return fail(QStringLiteral("The package is too large."));
    return openData(f.readAll());
}

bool ZipArchive::openData(const QByteArray &data)
{
    close();
    if (!hasEndOfCentralDirectory(data))
        return fail(QStringLiteral("Not a zip archive: Not a zip archive"));
    QString error;
    // A reader that cannot be loaded is a fault of the installation, not of
    // the package: its exception goes to the caller.
    auto *open = ondemand::entry(qbx_zip_open_reader, "qbx_zip_open_reader");
    m_reader.reset(open(data, &error));
    if (!m_reader)
        return fail(error);
    const qint64 n = m_reader->entryCount();
    if (n < 0 || n > m_limits.maxEntries) {
        close();
        return fail(QStringLiteral("The package has too many entries."));
    }
    return true;
}

int ZipArchive::entryCount() const
{
    return m_reader ? static_cast<int>(m_reader->entryCount()) : 0;
}

QStringList ZipArchive::entryNames() const
{
    QStringList names;
    for (int i = 0; i < entryCount(); ++i)
        names.append(m_reader->entryName(i));
    return names;
}

// Positions in the name list are the reader's entry indexes, since entryNames adds one name per
// entry, even an empty one. Where several names match, the first in archive order wins.
int ZipArchive::indexOf(const QString &name) const
{
    const QStringList names = entryNames();
    int idx = names.indexOf(name);
    if (idx < 0) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
    }
    return idx;
}

bool ZipArchive::isSafeMemberName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Whole path parts are compared, so "a/../b" is refused while "a/..b" passes.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &p : parts)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

bool ZipArchive::read(const QString &name, QByteArray &out)
{
    out.clear();
    if (!m_reader)
        return fail(QStringLiteral("No package is open."));
    const int idx = indexOf(name);
    if (idx < 0)
        return fail(QStringLiteral("The package has no member %1.").arg(name));
    const qint64 size = m_reader->entrySize(idx);
    if (size < 0)
        return fail(QStringLiteral("Cannot read member %1.").arg(name));
    // The entry limit is tested first, so the sum is formed only with a bounded size. With the
    // default limits, four members of 64 MiB use up the 256 MiB total and a fifth that isn't empty
    // is refused.
    if (size > m_limits.maxEntrySize || m_totalRead + size > m_limits.maxTotalSize)
        return fail(QStringLiteral("Member %1 is too large.").arg(name));

    out.resize(size);
    bool overflow = false;
    QString error;
    const qint64 got = m_reader->readEntry(idx, out.data(), size, &overflow, &error);
    if (got < 0) {
        out.clear();
        return fail(QStringLiteral("Cannot open member %1: %2").arg(name, error));
    }
    // Anything beyond the declared size means the header lied.
    if (got != size || overflow) {
        out.clear();
        return fail(QStringLiteral("Member %1 is damaged.").arg(name));
    }
    // Only a successful read counts towards the total, and reading the same member again counts
    // again.
    m_totalRead += size;
    return true;
}

bool ZipArchive::extractTo(const QString &name, const QString &filePath)
{
    // The member is read and checked in full before the target is opened, so a failed read leaves
    // an existing file untouched.
    QByteArray data;
    if (!read(name, data))
        return false;
    QFile f(filePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        return fail(QStringLiteral("Cannot write %1: %2").arg(filePath, f.errorString()));
    return true;
}
