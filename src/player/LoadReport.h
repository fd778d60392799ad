// What each problem load found, for the host: after every load the panel
// passes on the problem's load diagnostics (the "[Warning] ", "[Error] ",
// "[Unknown Element]" and "[Validate Error] " lines), empty for a clean
// problem. A host program installs a reporter to show them to an author;
// without one they go nowhere.
#pragma once

#include <QString>
#include <QStringList>

using QbxLoadReportFn = void (*)(const QString &file, const QStringList &messages);

namespace LoadReport {

// Installs the reporter (nullptr: none) and answers the one before.
QbxLoadReportFn setReporter(QbxLoadReportFn reporter);
// Passes one load's diagnostics to the reporter, if any.
void report(const QString &file, const QStringList &messages);

} // namespace LoadReport
