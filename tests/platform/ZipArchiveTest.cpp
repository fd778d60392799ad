/*
 * Runs ZipArchive against archives that libzip itself writes into a temporary directory, so reader
 * and writer are independent of each other. makeZip turns name and content pairs into a file, and
 * the fixture gives a test its own directory, which goes away with it. The tests then open the
 * file by path, or its bytes through openData, and look at the result, the output buffer and
 * errorString. The last test needs no archive, since the check of member names is static.
 */
#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Writes a zip file with the given members (name, content).
QString makeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &members)
{
    int err = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    std::vector<QByteArray> keep;
    for (const auto &m : members) {
        // With a last argument of 0, zip_source_buffer neither copies nor frees the bytes, and
        // libzip reads them only in zip_close, so keep must hold them until then. A growing vector
        // moves the QByteArray objects but not the shared data their pointers lead to.
        keep.push_back(m.second);
        zip_source_t *s = zip_source_buffer(z, keep.back().constData(), keep.back().size(), 0);
        zip_file_add(z, m.first.constData(), s, ZIP_FL_ENC_UTF_8);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

class ZipArchiveTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ZipArchiveTest, ReadsMembersByNameIgnoringCase)
{
    const QString file = makeZip(path("pkg.nvx"), {{"_manifest.xml", "<norvpackage type=\"nvx\"/>"},
                                                   {"Ex1.QMX", QByteArray(100000, 'x')}});
    ZipArchive zip;
    ASSERT_TRUE(zip.open(file)) << zip.errorString().toStdString();
    EXPECT_EQ(zip.entryCount(), 2);
    QByteArray data;
    ASSERT_TRUE(zip.read("_MANIFEST.xml", data));
    EXPECT_EQ(data, "<norvpackage type=\"nvx\"/>");
    ASSERT_TRUE(zip.read("ex1.qmx", data));
    EXPECT_EQ(data.size(), 100000);
    EXPECT_FALSE(zip.read("missing.qmx", data));
    EXPECT_TRUE(zip.errorString().contains("missing.qmx"));

    ASSERT_TRUE(zip.extractTo("ex1.qmx", path("out.qmx")));
    EXPECT_EQ(QFileInfo(path("out.qmx")).size(), 100000);
}

TEST_F(ZipArchiveTest, RefusesWhatIsNotAZipOrTooLarge)
{
    QFile f(path("plain.qmx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<qmx/>");
    f.close();
    ZipArchive zip;
    EXPECT_FALSE(zip.open(path("plain.qmx")));
    EXPECT_FALSE(zip.isOpen());
    // The first four bytes are the signature of a member header, so a check of the start alone
    // would accept this.
    EXPECT_FALSE(zip.openData(QByteArray("PK\x03\x04garbage")));
    EXPECT_FALSE(zip.open(path("does-not-exist.zip")));

    makeZip(path("big.zip"), {{"a", QByteArray(5000, 'a')}, {"b", QByteArray(5000, 'b')}});
    ZipArchive limited;
    // Each member has 5000 bytes against 4096 for one member. Opening only lists the entries and
    // passes; the read is what fails, and it leaves data empty.
    limited.setLimits({10, 4096, 1 << 20});
    ASSERT_TRUE(limited.open(path("big.zip")));
    QByteArray data;
    EXPECT_FALSE(limited.read("a", data));
    EXPECT_TRUE(data.isEmpty());

    ZipArchive fewEntries;
    // Two entries against a limit of 1 are refused already in open.
    fewEntries.setLimits({1, 1 << 20, 1 << 20});
    EXPECT_FALSE(fewEntries.open(path("big.zip")));

    // Cut before its closing record, an archive is no archive.
    QFile whole(path("big.zip"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Without a comment the closing record has 22 bytes, so the cut leaves 12 of them and the
    // reader finds no complete record.
    EXPECT_FALSE(zip.openData(bytes.left(bytes.size() - 10)));
    EXPECT_TRUE(zip.errorString().startsWith("Not a zip archive")) << zip.errorString().toStdString();
}

TEST_F(ZipArchiveTest, ArchiveWithALongCommentOpens)
{
    const QString file = makeZip(path("c.zip"), {{"a", "x"}});
    int err = 0;
    zip_t *z = zip_open(file.toUtf8().constData(), 0, &err);
    ASSERT_NE(z, nullptr);
    // The comment follows the closing record, so the record starts 60022 bytes before the end and
    // must be searched for backwards. The length field has 16 bits, so 60000 still fits.
    const QByteArray comment(60000, 'c');
    ASSERT_EQ(zip_set_archive_comment(z, comment.constData(), zip_uint16_t(comment.size())), 0);
    ASSERT_EQ(zip_close(z), 0);
    ZipArchive zip;
    ASSERT_TRUE(zip.open(file)) << zip.errorString().toStdString();
    QByteArray data;
    EXPECT_TRUE(zip.read("a", data));
    EXPECT_EQ(data, "x");
}

TEST(ZipArchive, MemberNamesThatLeaveThePackageAreUnsafe)
{
    // Two dots count only as a whole path part, so "a..b.qmx" passes. "a/../../x" goes down one
    // level and up two, and so ends outside.
    const struct { const char *name; bool safe; } cases[] = {
        {"ex.qmx", true}, {"media/a.png", true}, {"a..b.qmx", true},
        {"../x", false}, {"a/../../x", false}, {"/etc/passwd", false},
        {"C:\\x", false}, {"a\\b", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZipArchive::isSafeMemberName(QString::fromLatin1(c.name)), c.safe) << c.name;
}

} // namespace
