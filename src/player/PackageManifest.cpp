/*
 * Opens a problem package, a zip archive with a manifest, and extracts its members to temporary
 * files. Open applies the limits, checks every member name, then reads the manifest into exercise,
 * guided and sample members, media groups and a book reference. It keeps two failures apart: false
 * means the file is not a problem package, while EPackageRefused means it was rejected as one.
 * ExtractToTempFile works on the archive that Open left open, so a successful Open must come
 * first.
 */
#include "player/PackageManifest.h"

#include "player/TempFile.h"
#include "platform/xml/XmlDom.h"

namespace {

const QString kManifest = QStringLiteral("_manifest.xml");

QString withoutSpaces(QString text)
{
    // Makes "text/html; charset=x" and "text/html;charset=x" the same key. Only space characters
    // go; letter case still matters.
    text.remove(QLatin1Char(' '));
    return text;
}

void checkMemberName(const QString &name)
{
    if (!ZipArchive::isSafeMemberName(name))
        throw EPackageRefused(QStringLiteral("The package was refused: the member name \"%1\" leaves the package.").arg(name));
}

} // namespace

QString TQMXMediaGroups::Key(const QString &contentType) { return withoutSpaces(contentType); }

void TQMXMediaGroups::Add(const QString &contentType, const QString &entry)
{
    const QString key = Key(contentType);
    auto it = m_groups.find(key);
    // The first entry of a type creates its group; later ones are appended, so entries keep
    // manifest order and duplicates stay.
    if (it == m_groups.end())
        it = m_groups.insert(key, TQMXMediaGroup{key, {}});
    it->Entries.append(entry);
}

const TQMXMediaGroup *TQMXMediaGroups::Find(const QString &contentType) const
{
    auto it = m_groups.constFind(Key(contentType));
    return it == m_groups.constEnd() ? nullptr : &*it;
}

TPackageManifest ReadPackageManifest(const QByteArray &manifest)
{
    xml::XmlParseOptions options;
    options.maxBytes = 4 * 1024 * 1024;
    const xml::XmlDocument doc = xml::XmlDocument::parse(manifest, options);
    const xml::XmlElement root = doc.documentElement();
    if (root.isNull() || !root.hasTag("norvpackage") ||
        root.attribute("type").compare(QLatin1String("nvx"), Qt::CaseInsensitive) != 0)
        throw ENotAPackage(QStringLiteral("The file is not a problem package."));
    TPackageManifest m;
    for (const xml::XmlElement &e : root.childElements()) {
        if (e.hasTag("file")) {
            const QString type = e.attribute("type");
            const QString name = e.attribute("name");
            QString *slot = nullptr;
            if (type.compare(QLatin1String("qmxex"), Qt::CaseInsensitive) == 0)
                slot = &m.ExerciseMember;
            else if (type.compare(QLatin1String("qmxgs"), Qt::CaseInsensitive) == 0)
                slot = &m.GuidedMember;
            else if (type.compare(QLatin1String("qmxsp"), Qt::CaseInsensitive) == 0)
                slot = &m.SampleMember;
            // The first non-empty name takes the slot. If "a.xml" is followed by "b.xml" of the
            // same type, "a.xml" stays and a warning is added; repeating "a.xml" is silent, and a
            // type without a slot is ignored.
            if (slot && slot->isEmpty() && !name.isEmpty()) {
                checkMemberName(name);
                *slot = name;
            } else if (slot && !name.isEmpty() && name != *slot) {
                m.Warnings << QStringLiteral("[Warning] The package's manifest names a second file of type \"%1\", "
                                             "\"%2\"; only the first, \"%3\", is used.")
                                  .arg(type, name, *slot);
            }
        } else if (e.hasTag("media")) {
            m.Media.Add(e.attribute("content_type"), e.attribute("server_name") + QLatin1Char('@') + e.attribute("url"));
        } else if (e.hasTag("bookref")) {
            m.BookCorrelation = e.attribute("correlation");
            QString ref = e.attribute("bookId") + QLatin1Char('.') + e.attribute("chapterId") + QLatin1Char('.') +
                          e.attribute("sectionId");
            const QString objective = e.attribute("objectiveId");
            if (!objective.isEmpty())
                ref += QLatin1Char('.') + objective;
            m.BookRef = ref + QLatin1Char('.') + e.attribute("exerciseId");
        }
    }
    return m;
}

ZipArchive::Limits PackageLimits()
{
    ZipArchive::Limits l;
    l.maxEntries = 2000;
    l.maxEntrySize = 32ll * 1024 * 1024;
    // The total leaves room for three members of the largest allowed size.
    l.maxTotalSize = 96ll * 1024 * 1024;
    return l;
}

bool TProblemPackage::Open(const QString &fileName)
{
    // Cleared first, so a failed Open leaves no manifest of an earlier package behind.
    m_manifest = {};
    m_zip.setLimits(PackageLimits());
    // Refusals are recognised by the opening words of the archive's error text; rewording those
    // messages in ZipArchive would turn a refusal into a plain false.
    if (!m_zip.open(fileName)) {
        // Too many entries or too large a file is a hostile package; anything
        // else means the file is no zip archive.
        if (m_zip.errorString().startsWith(QLatin1String("The package is too")) ||
            m_zip.errorString().startsWith(QLatin1String("The package has too")))
            throw EPackageRefused(QStringLiteral("The package was refused: %1").arg(m_zip.errorString()));
        return false;
    }
    if (m_zip.entryCount() == 0 || !m_zip.contains(kManifest))
        return false;
    // Covers all members, even those the manifest does not mention, before any content is read.
    for (const QString &name : m_zip.entryNames())
        checkMemberName(name);
    QByteArray bytes;
    if (!m_zip.read(kManifest, bytes))
        throw EPackageRefused(QStringLiteral("The package was refused: %1").arg(m_zip.errorString()));
    try {
        m_manifest = ReadPackageManifest(bytes);
    } catch (const EPackageRefused &) {
        // A bad member name in the manifest must reach the caller as a refusal; the handler below
        // turns any other QbException into false.
        throw;
    } catch (const QbException &) {
        return false;
    }
    return true;
}

QString TProblemPackage::ExtractToTempFile(const QString &member)
{
    // The name comes from the caller, so it is checked again before the archive is asked for it.
    checkMemberName(member);
    if (!m_zip.contains(member))
        throw QbException(QStringLiteral("The package has no member \"%1\".").arg(member));
    TTempFile temp;
    if (!m_zip.extractTo(member, temp.FileName())) {
        const QString error = m_zip.errorString();
        if (error.contains(QLatin1String("too large")) || error.contains(QLatin1String("damaged")))
            throw EPackageRefused(QStringLiteral("The package was refused: %1").arg(error));
        throw QbException(error);
    }
    // Reached only after a complete extraction; each failure above leaves by exception, so the
    // caller never gets the name of a partly written file.
    return temp.Release();
}
