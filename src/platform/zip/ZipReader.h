// The archive reader behind ZipArchive. It is made by the on-demand module
// (libzip and the crypto library it links are loaded only when a package is
// opened), so this interface is header-only and carries only Qt values.
#pragma once

#include <QByteArray>
#include <QString>

class ZipReader
{
public:
    virtual ~ZipReader() = default;

    virtual qint64 entryCount() const = 0;
    // The member's name; empty when it has none.
    virtual QString entryName(qint64 index) const = 0;
    // The size the member's header declares; -1 when it declares none.
    virtual qint64 entrySize(qint64 index) const = 0;
    // Reads at most `size` bytes of the member into `out`: the count read,
    // or -1 (with `error`) when the member cannot be opened. `more` tells
    // whether the member holds data beyond `size`.
    virtual qint64 readEntry(qint64 index, char *out, qint64 size, bool *more, QString *error) = 0;
};

// Opens an archive held in memory (the reader keeps its own reference to the
// bytes); null with `error` when it is not a readable zip archive.
using OpenZipReader = ZipReader *(const QByteArray &data, QString *error);
