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
    if (f.size() > kMaxBytes)
        throw EReviewDataError(QStringLiteral("The review data is too large."));
    return LoadFromBytes(problem, f.readAll());
}

bool LoadFromBytes(TQMXProblem &problem, const QByteArray &bytes)
{
    if (bytes.size() > kMaxBytes)
        throw EReviewDataError(QStringLiteral("The review data is too large."));
    if (bytes.trimmed().isEmpty())
        return false;
    // The problem reads its own document: the objects' saved answers and
    // values, the tries, the step and the state it replays to.
    problem.LoadReviewDataFromBytes(bytes);
    // A well-formed document of another kind (a sign-in page, a "session
    // expired" page) is no saved work: the work may still be on the server,
    // so it is a failed read, never an empty one the blank problem could be
    // posted over.
    if (!problem.ReviewDataLoaded)
        throw EReviewDataError(QStringLiteral("The reply is not saved work: it is a document of another kind."));
    return true;
}

} // namespace ReviewData
