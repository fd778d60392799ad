// A printer, or the PDF file printing writes when no printer is installed.
// Qt's printing support (the printer, its dialog and the print system's back
// ends) is a large library only printing needs, so the printer is made by
// the on-demand module the first time something prints. This interface is
// header-only and carries only Qt Gui and Widgets types; the folders that
// print draw on `device()` with a QPainter.
#pragma once

#include <QPagedPaintDevice>
#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace print {

class Printer
{
public:
    virtual ~Printer() = default;

    // What pages are painted on (QPainter::begin, newPage, pageLayout).
    virtual QPagedPaintDevice &device() = 0;
    // Whether the pages go to a PDF file rather than a printer.
    virtual bool isFile() const = 0;
    virtual QString fileName() const = 0;
    virtual void setFileName(const QString &file) = 0;
    // The printer's name (empty for a file).
    virtual QString printerName() const = 0;
    // Device pixels per inch.
    virtual int resolution() const = 0;
    virtual void setResolution(int dpi) = 0;
    // Whether the page's origin is the sheet's corner rather than the
    // printable area's.
    virtual void setFullPage(bool full) = 0;
    // A printer dialog for this printer (owned by the caller); accepting it
    // applies the student's choice to the printer.
    virtual QDialog *newDialog(QWidget *parent) = 0;
};

// The system's default printer at high resolution, or, with no printer
// installed, a PDF file at 600 pixels per inch on Letter. Throws QbException
// when the printing part of the player cannot be loaded.
std::unique_ptr<Printer> newPrinter();

} // namespace print
