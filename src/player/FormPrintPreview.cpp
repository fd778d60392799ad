/*
 * Lays out the preview dialog and redraws one page whenever the printer, page, zoom or fitted
 * window size changes. The handlers change PageIndex or Zoom, or have the printer rebuild its
 * pages, and then call ShowPage, which renders the image and sets the Previous and Next buttons.
 * SetPrinter supplies the engine, held by a guarded pointer; until then the dialog shows no page
 * and the print handlers return at once.
 */
#include "player/FormPrintPreview.h"

#include "platform/core/Exception.h"
#include "platform/ui/UiService.h"
#include "richtext/QMXPrinter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// In the order of the entries in cbxZoom, whose index picks the scale; the two must change
// together. The last value, 0, stands for "Fit to Screen".
constexpr double kZoomTable[] = {1.0, 0.75, 0.5, 0.25, 0.0};

} // namespace

TfrmPrintPreview::TfrmPrintPreview(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
    resize(709, 581);

    auto *panel = new QWidget(this);
    panel->setFixedHeight(41);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 8, 8, 8);
    Button1 = new QPushButton(QStringLiteral("Select Printer..."), panel);
    Button1->setFixedSize(97, 25);
    lblSelectPrinter = new QLabel(QStringLiteral("Current Printer"), panel);
    auto *zoomLabel = new QLabel(QStringLiteral("Zoom"), panel);
    cbxZoom = new QComboBox(panel);
    cbxZoom->setFixedWidth(97);
    cbxZoom->addItems({QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"),
                       QStringLiteral("Fit to Screen")});
    btnPrevious = new QPushButton(QStringLiteral("Previous"), panel);
    btnNext = new QPushButton(QStringLiteral("Next"), panel);
    btnPrint = new QPushButton(QStringLiteral("Print"), panel);
    for (QPushButton *b : {btnPrevious, btnNext, btnPrint})
        b->setFixedSize(75, 25);
    row->addWidget(Button1);
    row->addWidget(lblSelectPrinter, 1);
    row->addWidget(zoomLabel);
    row->addWidget(cbxZoom);
    row->addWidget(btnPrevious);
    row->addWidget(btnNext);
    row->addWidget(btnPrint);

    ScrollBox1 = new QScrollArea(this);
    imgPreview = new QLabel;
    // The scroll area takes ownership of the label. It does not resize its widget by default, so
    // ShowPage sets the label's size to that of the image.
    ScrollBox1->setWidget(imgPreview);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(panel);
    main->addWidget(ScrollBox1, 1);

    connect(Button1, &QPushButton::clicked, this, &TfrmPrintPreview::Button1Click);
    connect(btnPrevious, &QPushButton::clicked, this, &TfrmPrintPreview::btnPreviousClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmPrintPreview::btnNextClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrintPreview::btnPrintClick);
    // Connected after the box is filled: adding the first entries selects index 0, and a handler
    // run at that moment would reach buttons that do not exist yet.
    connect(cbxZoom, &QComboBox::currentIndexChanged, this, &TfrmPrintPreview::cbxZoomChange);
}

void TfrmPrintPreview::SetPrinter(TQMXPrinter *printer)
{
    m_printer = printer;
    ShowPrinterName();
    ShowPage();
}

void TfrmPrintPreview::ShowPrinterName()
{
    if (!m_printer)
        return;
    print::Printer &device = m_printer->Device();
    lblSelectPrinter->setText(device.isFile() ? QStringLiteral("PDF file: ") + device.fileName()
                                              : device.printerName());
}

void TfrmPrintPreview::ShowPage()
{
    // One index runs over both kinds of page: with 4 problem pages and 2 answer pages, indexes 4
    // and 5 are the answers.
    const int total = m_printer ? m_printer->GetPageCount() + m_printer->GetAnswerPageCount() : 0;
    if (m_printer && m_printer->GetPageCount() > 0) {
        // The page count may have shrunk since the last call: index 5 becomes 3 when 4 pages
        // remain. The test above guarantees at least one page, so the upper bound is never below
        // the lower one.
        PageIndex = std::clamp(PageIndex, 0, total - 1);
        const double scale = Zoom > 0 ? Zoom
                                      : m_printer->FitScale(ScrollBox1->viewport()->width() - 5,
                                                            ScrollBox1->viewport()->height() - 5);
        QImage image;
        m_printer->RenderPage(image, PageIndex, scale);
        imgPreview->setPixmap(QPixmap::fromImage(image));
        imgPreview->resize(image.size());
    }
    // With no pages, total - 1 is -1 and Next is disabled as well.
    btnNext->setEnabled(PageIndex < total - 1);
    btnPrevious->setEnabled(PageIndex > 0);
}

void TfrmPrintPreview::btnPreviousClick()
{
    // No range check is needed here, because ShowPage disables the button on the first page and
    // clamps the index.
    --PageIndex;
    ShowPage();
}

void TfrmPrintPreview::btnNextClick()
{
    ++PageIndex;
    ShowPage();
}

void TfrmPrintPreview::cbxZoomChange()
{
    const int i = cbxZoom->currentIndex();
    // A combo box without a selection reports -1, which falls back to full size.
    Zoom = i >= 0 && i < int(std::size(kZoomTable)) ? kZoomTable[i] : 1.0;
    ShowPage();
}

void TfrmPrintPreview::resizeEvent(QResizeEvent *e)
{
    // This can run before SetPrinter, which ShowPage allows for. At a fixed zoom the image stays
    // as it is and the scroll area adapts.
    QDialog::resizeEvent(e);
    if (Zoom <= 0) // a fitted page follows the window
        ShowPage();
}

void TfrmPrintPreview::Button1Click()
{
    if (!m_printer)
        return;
    print::Printer &device = m_printer->Device();
    // A PDF target has no printer to choose, so its pages are just built again.
    if (!device.isFile()) {
        const std::unique_ptr<QDialog> dialog(device.newDialog(this));
        // Cancelling leaves the name and the built pages as they were.
        if (Ui::service().execModal(dialog.get()) != mrOk)
            return;
    }
    ShowPrinterName();
    try {
        m_printer->PreparePages();
    } catch (const std::exception &e) {
        const auto *qe = dynamic_cast<const QbException *>(&e);
        Ui::service().messageDlg(qe ? qe->message() : QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, this);
    }
    // Also reached after a failed build, so the page and the buttons match whatever pages the
    // printer holds now.
    ShowPage();
}

void TfrmPrintPreview::btnPrintClick()
{
    if (!m_printer)
        return;
    try {
        m_printer->Print();
    } catch (const std::exception &e) {
        const auto *qe = dynamic_cast<const QbException *>(&e);
        Ui::service().messageDlg(qe ? qe->message() : QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, this);
        // The preview stays open after an error, so the student can choose another printer and try
        // again; mrOk is returned once Print has come back without an exception.
        return;
    }
    done(mrOk);
}
