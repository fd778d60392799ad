// The printer over Qt's printing support, built into the on-demand module.
#include "platform/print/Printer.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class QtPrinter final : public print::Printer
{
public:
    // With no printer installed, output goes to PDF. Letter is 8.5 by 11 inches, so at 600 pixels
    // per inch the whole sheet is 5100 by 6600 device pixels.
    QtPrinter() : m_printer(QPrinter::HighResolution)
    {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setResolution(600);
            m_printer.setPageSize(QPageSize(QPageSize::Letter));
        }
    }

    QPagedPaintDevice &device() override { return m_printer; }
    // Reads the current output format rather than remembering the constructor's choice.
    bool isFile() const override { return m_printer.outputFormat() == QPrinter::PdfFormat; }
    QString fileName() const override { return m_printer.outputFileName(); }
    void setFileName(const QString &file) override { m_printer.setOutputFileName(file); }
    QString printerName() const override { return m_printer.printerName(); }
    int resolution() const override { return m_printer.resolution(); }
    void setResolution(int dpi) override { m_printer.setResolution(dpi); }
    void setFullPage(bool full) override { m_printer.setFullPage(full); }
    // The dialog keeps a pointer to m_printer, so this object must outlive it.
    QDialog *newDialog(QWidget *parent) override { return new QPrintDialog(&m_printer, parent); }

private:
    QPrinter m_printer;
};

} // namespace

// C linkage keeps the name unmangled and default visibility exports it, so newPrinter can find it
// by that string. The caller owns the result.
extern "C" __attribute__((visibility("default"))) print::Printer *qbx_print_new_printer()
{
    return new QtPrinter;
}
