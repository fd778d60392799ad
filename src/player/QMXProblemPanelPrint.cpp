// Printing requests of the problem panel: the options of the control's
// print methods, the number label, and the hand-over to the print engine.
#include "player/QMXProblemPanelBase.h"

#include "player/FormPrintPreview.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemPrintSource.h"
#include "richtext/QMXPrinter.h"

namespace {

// The comma-separated entries of an options text, trimmed.
QStringList OptionEntries(const QString &options)
{
    QStringList out;
    for (const QString &e : options.split(QLatin1Char(',')))
        out << e.trimmed();
    return out;
}

bool HasOption(const QStringList &entries, const char *word)
{
    for (const QString &e : entries)
        if (e.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The value of a "name=value" entry (name without regard to case); empty when absent.
QString OptionValue(const QStringList &entries, const char *name)
{
    const QString prefix = QLatin1String(name) + QLatin1Char('=');
    for (const QString &e : entries)
        if (e.startsWith(prefix, Qt::CaseInsensitive))
            return e.mid(prefix.size());
    return {};
}

} // namespace

TQMXPrinter &TQMXProblemPanelBase::PrintEngine()
{
    if (!m_printer) {
        m_printer = new TQMXPrinter(this);
        m_printer->ShowPreview = [this](TQMXPrinter &engine) {
            TfrmPrintPreview form(this);
            form.SetPrinter(&engine);
            Ui::service().execModal(&form);
        };
    }
    return *m_printer;
}

void TQMXProblemPanelBase::PrintProblem(const QString &options)
{
    if (!m_problem)
        return;
    TQMXPrinter &engine = PrintEngine();
    try {
        const QStringList entries = OptionEntries(options);
        engine.NumberLabel = TestMode ? QStringLiteral("%1.").arg(CurrentIndex() + 1) : OptionValue(entries, "ItemText");
        engine.SetPrintHeader(setting(QStringLiteral("PrintHeader")).toString());
        TQMXProblemPrintSource source(*m_problem);
        engine.SetProblem(&source);
        struct Release {
            TQMXPrinter &e;
            ~Release() { e.SetProblem(nullptr); }
        } release{engine};
        if (HasOption(entries, "preview"))
            engine.PreviewProblem();
        else
            engine.PrintProblem();
    } catch (const std::exception &e) {
        const auto *qe = dynamic_cast<const QbException *>(&e);
        Ui::service().messageDlg(qe ? qe->message() : QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, this);
    }
}
