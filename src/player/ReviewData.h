// The student's saved work ("review data", root "nvxreviewdata") as the
// panel reads and writes it.
//
// Writing goes through `FormatReviewData`: the rule-driven pretty-printer
// with an indent of 2 and rules for "nvxreviewdata" and "data".
#pragma once

#include "platform/core/Exception.h"

#include <QByteArray>
#include <QString>

class TQMXProblem;
namespace xml { class XmlDocument; }

QB_DECLARE_EXCEPTION(EReviewDataError, QbException);

namespace ReviewData {

// The review-data document written as indented UTF-8 text.
QByteArray FormatReviewData(const xml::XmlDocument &document);

// Most bytes of review data read; larger data is refused.
inline constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// Restores saved work from a file into the problem (its values, answers,
// tries, step and state; the problem replays them when it is displayed).
// Answers whether saved work was restored: an empty file (the server has
// nothing saved yet) restores nothing. A file that cannot be read or
// parsed, or a document with another root (a page the server sent in
// place of the work), raises EReviewDataError or xml::XmlParseError.
bool LoadFromFile(TQMXProblem &problem, const QString &fileName);
// The same for review data already read.
bool LoadFromBytes(TQMXProblem &problem, const QByteArray &bytes);

} // namespace ReviewData
