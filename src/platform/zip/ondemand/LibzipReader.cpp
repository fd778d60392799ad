// The zip reader over libzip, built into the on-demand module.
#include "platform/zip/ZipReader.h"

#include <zip.h>

namespace {

// Owns the libzip handle together with the bytes behind it. The destructor body discards the
// handle before the members are destroyed, so the bytes outlive it.
class LibzipReader final : public ZipReader
{
public:
    LibzipReader(zip *archive, QByteArray data) : m_zip(archive), m_data(std::move(data)) {}
    ~LibzipReader() override { zip_discard(m_zip); }

    qint64 entryCount() const override { return zip_get_num_entries(m_zip, 0); }

    QString entryName(qint64 index) const override
    {
        const char *n = zip_get_name(m_zip, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        return n ? QString::fromUtf8(n) : QString();
    }

    qint64 entrySize(qint64 index) const override
    {
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip marks which fields it filled in; without the size flag st.size means nothing, and
        // the -1 makes ZipArchive::read refuse the member.
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return -1;
        return static_cast<qint64>(st.size);
    }

    qint64 readEntry(qint64 index, char *out, qint64 size, bool *more, QString *error) override
    {
        zip_file_t *zf = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
        if (!zf) {
            *error = QString::fromUtf8(zip_strerror(m_zip));
            return -1;
        }
        qint64 got = 0;
        // zip_fread may deliver less than asked, so the loop continues until the buffer is full.
        // End of data and a read error both stop it, and the short count is what the caller
        // notices.
        while (got < size) {
            const zip_int64_t r = zip_fread(zf, out + got, static_cast<zip_uint64_t>(size - got));
            if (r <= 0)
                break;
            got += r;
        }
        char extra;
        *more = zip_fread(zf, &extra, 1) > 0;
        zip_fclose(zf);
        return got;
    }

private:
    zip *m_zip;
    QByteArray m_data; // libzip reads the archive from these bytes
};

} // namespace

extern "C" __attribute__((visibility("default"))) ZipReader *qbx_zip_open_reader(const QByteArray &data, QString *error)
{
    // Moving this copy into the reader keeps the same buffer, so the pointer given to libzip stays
    // valid. The 0 below tells libzip not to free it.
    QByteArray bytes = data; // shares the buffer, which libzip reads in place
    zip_error_t err;
    zip_error_init(&err);
    zip_source *src = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &err);
    if (!src) {
        zip_error_fini(&err);
        *error = QStringLiteral("Cannot read the package.");
        return nullptr;
    }
    zip *archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive) {
        // zip_open_from_source takes over the source only when it succeeds, so a failure leaves it
        // to be freed here.
        zip_source_free(src);
        *error = QStringLiteral("Not a zip archive: %1").arg(QString::fromUtf8(zip_error_strerror(&err)));
        // Released after the message is copied, because zip_error_strerror returns text held by
        // err.
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    return new LibzipReader(archive, std::move(bytes));
}
