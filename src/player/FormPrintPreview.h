// The print preview: shows the pages the print engine built, one at a time
// at a chosen zoom, lets the student pick another printer (the pages are
// built again for it) and print. Run modally through the dialog service.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TQMXPrinter;

class TfrmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPrintPreview(QWidget *owner = nullptr);

    void SetPrinter(TQMXPrinter *printer);
    void ShowPage();

    // The page shown, counted over the problem pages and then the answer pages.
    int PageIndex = 0;
    // Scale of the page; 0 fits it to the window.
    double Zoom = 1.0;

    QPushButton *Button1 = nullptr;
    QLabel *lblSelectPrinter = nullptr;
    QComboBox *cbxZoom = nullptr;
    QPushButton *btnPrevious = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnPrint = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *imgPreview = nullptr;

    void btnPreviousClick();
    void btnNextClick();
    void cbxZoomChange();
    void Button1Click();
    void btnPrintClick();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ShowPrinterName();
    QPointer<TQMXPrinter> m_printer;
};
