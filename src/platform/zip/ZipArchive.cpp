#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <zip.h>

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive() { close(); }

bool ZipArchive::fail(const QString &message)
{
    m_error = message;
    return false;
}

void ZipArchive::close()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_data.clear();
    m_totalRead = 0;
}

bool ZipArchive::openSource(zip_source *source)
{
    zip_error_t err;
    zip_error_init(&err);
    m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!m_zip) {
        zip_source_free(source);
        const QString msg = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        return fail(QStringLiteral("Not a zip archive: %1").arg(msg));
    }
    zip_error_fini(&err);
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    if (n < 0 || n > m_limits.maxEntries) {
        close();
        return fail(QStringLiteral("The package has too many entries."));
    }
    return true;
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
    m_data = data;
    zip_error_t err;
    zip_error_init(&err);
    zip_source *src = zip_source_buffer_create(m_data.constData(), static_cast<zip_uint64_t>(m_data.size()), 0, &err);
    zip_error_fini(&err);
    if (!src)
        return fail(QStringLiteral("Cannot read the package."));
    if (!openSource(src)) {
        m_data.clear();
        return false;
    }
    return true;
}

int ZipArchive::entryCount() const
{
    return m_zip ? static_cast<int>(zip_get_num_entries(m_zip, 0)) : 0;
}

QStringList ZipArchive::entryNames() const
{
    QStringList names;
    for (int i = 0; i < entryCount(); ++i) {
        const char *n = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names.append(n ? QString::fromUtf8(n) : QString());
    }
    return names;
}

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
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &p : parts)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

bool ZipArchive::read(const QString &name, QByteArray &out)
{
    out.clear();
    if (!m_zip)
        return fail(QStringLiteral("No package is open."));
    const int idx = indexOf(name);
    if (idx < 0)
        return fail(QStringLiteral("The package has no member %1.").arg(name));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(idx), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail(QStringLiteral("Cannot read member %1.").arg(name));
    const qint64 size = static_cast<qint64>(st.size);
    if (size > m_limits.maxEntrySize || m_totalRead + size > m_limits.maxTotalSize)
        return fail(QStringLiteral("Member %1 is too large.").arg(name));

    zip_file_t *zf = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(idx), 0);
    if (!zf)
        return fail(QStringLiteral("Cannot open member %1: %2").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    out.resize(size);
    qint64 got = 0;
    while (got < size) {
        const zip_int64_t r = zip_fread(zf, out.data() + got, static_cast<zip_uint64_t>(size - got));
        if (r <= 0)
            break;
        got += r;
    }
    // Anything beyond the declared size means the header lied.
    char extra;
    const bool overflow = zip_fread(zf, &extra, 1) > 0;
    zip_fclose(zf);
    if (got != size || overflow) {
        out.clear();
        return fail(QStringLiteral("Member %1 is damaged.").arg(name));
    }
    m_totalRead += size;
    return true;
}

bool ZipArchive::extractTo(const QString &name, const QString &filePath)
{
    QByteArray data;
    if (!read(name, data))
        return false;
    QFile f(filePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        return fail(QStringLiteral("Cannot write %1: %2").arg(filePath, f.errorString()));
    return true;
}
