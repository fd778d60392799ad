// A problem package: a zip archive whose member "_manifest.xml" (root
// "norvpackage", type "nvx") names the exercise, guided-solution and
// sample-problem members and lists the package's media and book reference.
//
// Packages come from the network. Opening one checks every member name (no
// absolute, ".." or backslash names, no drive letters) and caps the entry
// count and member sizes; a package that breaks these rules is refused with
// a clear message instead of being read as something else.
#pragma once

#include "platform/core/Exception.h"
#include "platform/zip/ZipArchive.h"

#include <QHash>
#include <QStringList>
#include <memory>

// Raised for a zip archive that is a package but must not be read (unsafe
// names, too many entries, a member too large: a zip bomb).
QB_DECLARE_EXCEPTION(EPackageRefused, QbException);
// Raised for a manifest that does not make the file a package.
QB_DECLARE_EXCEPTION(ENotAPackage, QbException);

// One content type's media: entries "server_name@url".
struct TQMXMediaGroup {
    QString ContentType;
    QStringList Entries;
};

// Media groups by content type (spaces removed from the key); owns them.
class TQMXMediaGroups
{
public:
    static QString Key(const QString &contentType);
    void Add(const QString &contentType, const QString &entry);
    const TQMXMediaGroup *Find(const QString &contentType) const;
    void Clear() { m_groups.clear(); }
    bool IsEmpty() const { return m_groups.isEmpty(); }
    TQMXMediaGroups Copy() const { return *this; }

private:
    QHash<QString, TQMXMediaGroup> m_groups;
};

struct TPackageManifest {
    QString ExerciseMember;
    QString GuidedMember;
    QString SampleMember;
    QString BookCorrelation;
    // bookId.chapterId.sectionId[.objectiveId].exerciseId of the last "bookref".
    QString BookRef;
    TQMXMediaGroups Media;
    // What the author should hear about the manifest (a second exercise,
    // guided solution or sample problem, which is never shown); the problem
    // lists these with its load messages.
    QStringList Warnings;
};

// Reads the manifest document; raises ENotAPackage when its root or type is
// not that of a package, xml::XmlParseError when it is not well formed, and
// EPackageRefused when it names a member whose name would leave the package.
TPackageManifest ReadPackageManifest(const QByteArray &manifest);

// The limits packages are read with: few entries, problem-sized members.
ZipArchive::Limits PackageLimits();

// An open package: the archive with its manifest read.
class TProblemPackage
{
public:
    // Opens `fileName` as a package whatever its extension. Answers false
    // when the file is not a package (not a zip, empty, no manifest or not a
    // package manifest); raises EPackageRefused for a hostile package.
    bool Open(const QString &fileName);
    const TPackageManifest &Manifest() const { return m_manifest; }
    // Writes a member into a new temporary "qmx" file and answers its name;
    // the caller deletes it. Raises EPackageRefused or QbException.
    QString ExtractToTempFile(const QString &member);

private:
    ZipArchive m_zip;
    TPackageManifest m_manifest;
};
