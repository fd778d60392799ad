#include "player/ReviewData.h"

#include "platform/xml/XmlDom.h"
#include "problem/QMXProblem.h"
#include "richtext/XMLFormat.h"

#include <QFile>

namespace ReviewData {

QByteArray FormatReviewData(const xml::XmlDocument &document)
{
    // Two spaces a level; the root and each "data" element on lines of their own.
    TXMLFormat format;
    format.Indent = 2;
    format.AddRule(QStringLiteral("nvxreviewdata"), true, 0, 1, 1, 0);
    format.AddRule(QStringLiteral("data"), true, 1, 1, 1, 1);
    return format.WriteToBytes(document);
}

bool LoadFromFile(TQMXProblem &problem, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EReviewDataError(QStringLiteral("Cannot read %1: %2").arg(fileName, f.errorString()));
    constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    if (f.size() > kMaxBytes)
        throw EReviewDataError(QStringLiteral("The review data is too large."));
    const QByteArray bytes = f.readAll();
    if (bytes.trimmed().isEmpty())
        return false;
    xml::XmlParseOptions options;
    options.maxBytes = kMaxBytes;
    const xml::XmlDocument doc = xml::XmlDocument::parse(bytes, options);
    const xml::XmlElement root = doc.documentElement();
    if (root.isNull() || !root.hasTag("nvxreviewdata"))
        throw EReviewDataError(QStringLiteral("The review data has no \"nvxreviewdata\" root."));
    // The problem restores where the student was and each object its own
    // answers (an object checks what it reads back).
    problem.LoadReviewDataFromBytes(bytes);
    return true;
}

} // namespace ReviewData
