/*
 * Holds one process-wide callback: setReporter swaps it and hands back the old one, and report
 * calls it directly, dropping the messages while none is set.
 */
#include "player/LoadReport.h"

namespace {
QbxLoadReportFn g_reporter = nullptr;
}

namespace LoadReport {

QbxLoadReportFn setReporter(QbxLoadReportFn reporter)
{
    const QbxLoadReportFn before = g_reporter;
    g_reporter = reporter;
    return before;
}

void report(const QString &file, const QStringList &messages)
{
    if (g_reporter)
        g_reporter(file, messages);
}

} // namespace LoadReport
