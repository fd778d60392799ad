// Read-only access to a zip archive (problem packages).
//
// Packages come from the network, so every read is bounded: the number of
// entries, the size of one entry and the total of all entries read are
// capped, an entry's size is checked against what its header claims (zip
// bombs), and a member name that would leave the package when extracted
// (absolute, "..", drive letters, backslashes) is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class ZipReader;

class ZipArchive
{
public:
    struct Limits {
        qint64 maxEntries = 10000;
        qint64 maxEntrySize = 64ll * 1024 * 1024;
        qint64 maxTotalSize = 256ll * 1024 * 1024;
    };

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    void setLimits(const Limits &limits) { m_limits = limits; }

    // Opens a file (whatever its extension) or an in-memory archive.
    // False, with `errorString()`, when it is not a readable zip archive.
    // Bytes without the archive's closing record (a problem document, say)
    // are refused before the zip reader is loaded. Throws QbException when
    // the zip reader cannot be loaded.
    bool open(const QString &fileName);
    bool openData(const QByteArray &data);
    void close();
    bool isOpen() const { return m_reader != nullptr; }

    int entryCount() const;
    QStringList entryNames() const;
    // Index of a member by name (exact first, then without regard to case); -1 when absent.
    int indexOf(const QString &name) const;
    bool contains(const QString &name) const { return indexOf(name) >= 0; }

    // Reads one member whole; false with `errorString()` on any failure.
    bool read(const QString &name, QByteArray &out);
    // Writes one member to `filePath` (a path the caller chose, never the member's own name).
    bool extractTo(const QString &name, const QString &filePath);

    // Whether a member name stays inside the package when used as a relative path.
    static bool isSafeMemberName(const QString &name);

    QString errorString() const { return m_error; }

private:
    bool fail(const QString &message);

    std::unique_ptr<ZipReader> m_reader;
    Limits m_limits;
    qint64 m_totalRead = 0;
    QString m_error;
};
