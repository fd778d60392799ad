/*
 * Drives a print run around the page layout: it measures the sheet, records the print header,
 * hands the body to the problem or list builder, and later replays the recorded pages on paper or
 * into an image. PreparePages has to run before Print, RenderPage or DrawPage, because it sets
 * Sheet and the body size that recording and replaying both rely on. m_canvas is the painter of
 * the open page and must be ended before that page is saved or freed. DrawPage takes one running
 * index over both kinds of page, problem pages first and answer pages after them.
 */
#include "richtext/QMXPrinter.h"

#include "platform/graphics/FontValue.h"
#include "platform/richview/RVReportRenderer.h"
#include "platform/richview/RichView.h"
#include "platform/settings/RegistryStore.h"
#include "platform/ui/UiService.h"
#include "richtext/RichViewXML.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

const char *const TQMXPrinter::kCannotPrint = "We're sorry. This item cannot be printed.";

namespace {

constexpr int kScreenDpi = 96;
const QString kPlayersKey = QStringLiteral("Software\\Norvanta\\kestrin\\players");

} // namespace

TQMXPrintDevice TQMXPrintDevice::FromPrinter(print::Printer &printer)
{
    TQMXPrintDevice d;
    // Measures the whole paper and not the printable area, because PreparePages takes off the
    // margins itself and DrawPage puts them back. One resolution serves both axes.
    printer.setFullPage(true);
    const int res = printer.resolution();
    const QRect full = printer.device().pageLayout().fullRectPixels(res);
    d.PhysicalWidth = full.width();
    d.PhysicalHeight = full.height();
    d.PixelsX = d.PixelsY = res;
    return d;
}

void LoadPrintHeaderText(rv::ReportRenderer &renderer, const QString &text)
{
    rv::Document &doc = renderer.document();
    rv::DocumentOptions &o = doc.options;
    o.leftMargin = o.rightMargin = o.topMargin = o.bottomMargin = 0;
    rv::StyleSheet &sheet = doc.styles();
    sheet.textStyles.at(0).fontName = QStringLiteral("Times New Roman");
    sheet.textStyles.at(0).size = 10;
    if (text.left(7) == QLatin1String("<rvxml>")) {
        TRichViewXML reader;
        reader.Document = &doc;
        reader.IsReportView = true;
        reader.StyleLoadingMode = slmReplace;
        reader.UseStyleNames = true;
        reader.LoadFromString(text);
        return;
    }
    QString lines = text;
    // Windows line ends become single ones, so "a\r\nb" gives two paragraphs with no stray
    // carriage return. Empty lines stay as empty paragraphs.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        auto item = std::make_unique<rv::TextItem>(line, 0);
        doc.data().append(std::move(item));
    }
}

bool FitsOnPage(const rv::ReportRenderer &renderer, int room)
{
    // The height alone is not enough: it says nothing of content still waiting for a further page.
    return renderer.allFormatted() && renderer.lastPageHeight() <= room;
}

TQMXPrinter::TQMXPrinter(QObject *owner) : QObject(owner) {}

TQMXPrinter::~TQMXPrinter()
{
    ClosePage();
    CloseAnswerPage();
    DeletePageFiles();
}

void TQMXPrinter::SetPrintHeader(const QString &text)
{
    if (text != m_printHeader)
        m_printHeader = text;
}

print::Printer &TQMXPrinter::Device()
{
    if (!m_device)
        m_device = print::newPrinter();
    return *m_device;
}

QString TQMXPrinter::PdfFileName()
{
    const QString set = RegistryStore().readString(kPlayersKey, QStringLiteral("PrintFile"));
    // A setting of spaces only counts as unset. The home folder stands in when the system names no
    // documents folder.
    if (!set.trimmed().isEmpty())
        return set.trimmed();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Quillbright printout.pdf"));
}

QPageSize TQMXPrinter::PdfPageSize()
{
    const QString set = RegistryStore().readString(kPlayersKey, QStringLiteral("PrintPaper")).trimmed();
    return QPageSize(set.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0 ? QPageSize::A4 : QPageSize::Letter);
}

bool TQMXPrinter::ChoosePrinter()
{
    print::Printer &printer = Device();
    if (printer.isFile()) {
        const QString file = PdfFileName();
        // The folder may not exist yet. File name and paper are set here, before PreparePages
        // reads the sheet from the same device, so the layout matches the paper of the PDF.
        QDir().mkpath(QFileInfo(file).absolutePath());
        printer.setFileName(file);
        printer.device().setPageSize(PdfPageSize());
        return true;
    }
    const std::unique_ptr<QDialog> dialog(printer.newDialog(nullptr));
    return Ui::service().execModal(dialog.get()) == mrOk;
}

void TQMXPrinter::PrintProblem()
{
    if (!ChoosePrinter())
        return;
    PreparePages();
    Print();
}

void TQMXPrinter::PreviewProblem()
{
    if (Device().isFile())
        ChoosePrinter(); // the preview's Print writes the PDF file
    PreparePages();
    if (ShowPreview)
        ShowPreview(*this);
}

void TQMXPrinter::PreparePages() { PreparePages(FixedSheet ? *FixedSheet : TQMXPrintDevice::FromPrinter(Device())); }

void TQMXPrinter::PreparePages(const TQMXPrintDevice &device)
{
    // The default Letter sheet of 816 x 1056 pixels at 96 per inch leaves a body of 696 x 888
    // inside the margins. BuildHeader then takes its share off BodyHeight, so the sizes are worked
    // out anew on each call, before the header.
    Sheet = device;
    BodyHeight = Sheet.PhysicalHeight - qRound((TopMargin + BottomMargin) * Sheet.PixelsY);
    BodyWidth = Sheet.PhysicalWidth - qRound((LeftMargin + RightMargin) * Sheet.PixelsX);
    HeaderHeight = 0;
    m_headerPicture.reset();
    if (!m_printHeader.isEmpty()) {
        try {
            BuildHeader();
        } catch (const std::exception &e) {
            // The header is dropped and the pages are built without it. BodyHeight needs no
            // repair, as BuildHeader reduces it only in its last statement.
            m_headerPicture.reset();
            HeaderHeight = 0;
            Ui::service().messageDlg(QStringLiteral("An error occurred processing the print header.\nError: ")
                                         + QString::fromUtf8(e.what()),
                                     MsgKind::Error, mbOK);
        }
    }
    if (ListMode)
        BuildAllPages();
    else
        BuildProblemPages();
}

void TQMXPrinter::BuildHeader()
{
    rv::ReportRenderer renderer;
    LoadPrintHeaderText(renderer, m_printHeader);
    renderer.init(Sheet.PixelsX, BodyWidth);
    // A header may take at most half of the body, so the problem always has room.
    const int room = std::max(1, BodyHeight / 2);
    auto header = std::make_unique<TQMXPrintPage>();
    header->Size = QSize(BodyWidth, room);
    // Only the first page of the header is formatted and drawn; text beyond room is left out. The
    // painter's scope closes before the picture is handed on, which completes the recording.
    if (renderer.formatNextPage(room)) {
        QPainter p(&header->Picture);
        renderer.drawPage(p, 1, 0, 0, room);
    }
    const int height = std::min(renderer.lastPageHeight(), room);
    header->Size.setHeight(std::max(1, height));
    m_headerPicture = std::move(header);
    // The spacing below the header counts as header height. A header 100 pixels high at 96 per
    // inch gives 124 and cuts a body of 888 to 764.
    HeaderHeight = height + ProblemSpacing();
    BodyHeight -= HeaderHeight;
}

void TQMXPrinter::ClearPages()
{
    // The canvases have to be closed before their pictures are freed with the page vectors.
    ClosePage();
    CloseAnswerPage();
    m_pages.clear();
    m_answerPages.clear();
    Chunks.clear();
    PageY = 0;
    AnswerPageY = 0;
}

QPainter &TQMXPrinter::Canvas()
{
    if (!m_canvas)
        NewPage();
    return *m_canvas;
}

void TQMXPrinter::ClosePage()
{
    if (m_canvas) {
        m_canvas->end();
        m_canvas.reset();
    }
}

std::unique_ptr<QPainter> TQMXPrinter::AddPage(std::vector<std::unique_ptr<TQMXPrintPage>> &pages) const
{
    auto page = std::make_unique<TQMXPrintPage>();
    page->Size = QSize(BodyWidth, BodyHeight);
    pages.push_back(std::move(page));
    // The painter keeps a pointer to this picture. Pages are held by unique_ptr, so the picture
    // stays where it is when the vector grows.
    auto canvas = std::make_unique<QPainter>(&pages.back()->Picture);
    canvas->setRenderHint(QPainter::Antialiasing, true);
    canvas->setRenderHint(QPainter::TextAntialiasing, true);
    return canvas;
}

void TQMXPrinter::NewPage()
{
    ClosePage();
    if (ListMode && !m_pages.empty())
        WritePageFile(); // only the page being filled stays in memory
    m_canvas = AddPage(m_pages);
    PageY = 0;
    // A block that has already filled a page goes on here, so the label is repeated with
    // "(cont.)". m_canvas is set by now, so the Canvas call inside DrawNumberLabel does not open
    // another page.
    if (m_blockPages > 0 && !NumberLabel.isEmpty())
        DrawNumberLabel(0, true);
}

void TQMXPrinter::DrawNumberLabel(int y, bool cont)
{
    QPainter &p = Canvas();
    p.save();
    QFont f(resolveFontFamily(QStringLiteral("Times New Roman")));
    // 11 points in printer pixels, which is 15 at 96 per inch. The box below takes 90% of the
    // indent, 65 of 72 pixels there, so a long label wraps before it reaches the text.
    f.setPixelSize(std::max(1, qRound(11.0 * Sheet.PixelsY / 72.0)));
    p.setFont(f);
    p.setPen(Qt::black);
    const QRect box(0, y, std::max(1, qRound(TextIndent() * 0.9)), BodyHeight);
    QRect used;
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, NumberLabel, &used);
    if (cont)
        p.drawText(QRect(0, used.bottom() + 1, box.width(), BodyHeight), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("(cont.)"));
    p.restore();
}

void TQMXPrinter::Print()
{
    QPagedPaintDevice &printer = Device().device();
    QPainter p;
    if (!p.begin(&printer))
        throw QbException(QStringLiteral("The printer could not be started."));
    const int total = GetPageCount() + GetAnswerPageCount();
    for (int i = 0; i < total; ++i) {
        // begin has already opened the first sheet, so a new one is asked for only between pages.
        if (i > 0)
            printer.newPage();
        DrawPage(p, 1.0, i);
    }
    p.end();
}

double TQMXPrinter::FitScale(int width, int height) const
{
    // Scale 1 is the sheet at 96 pixels per inch, so a Letter sheet in an area 408 pixels wide
    // gives 0.5. A size of zero or less counts as 1.0, and the smaller ratio wins so that the
    // whole sheet fits.
    auto ratio = [](double num, double den) { return den > 0 && num > 0 ? num / den : 1.0; };
    const double sx = ratio(double(width) * Sheet.PixelsX, double(Sheet.PhysicalWidth) * kScreenDpi);
    const double sy = ratio(double(height) * Sheet.PixelsY, double(Sheet.PhysicalHeight) * kScreenDpi);
    return std::min(sx, sy);
}

void TQMXPrinter::RenderPage(QImage &image, int index, double scale) const
{
    const int w = std::max(1, int(std::lround(Sheet.PhysicalWidth * scale * kScreenDpi / Sheet.PixelsX)));
    const int h = std::max(1, int(std::lround(scale * Sheet.PhysicalHeight * kScreenDpi / Sheet.PixelsY)));
    image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    // DrawPage asks the canvas for its resolution. Fixing it at 96 per inch, before the painter
    // starts, keeps the drawing in step with the image size computed above.
    image.setDotsPerMeterX(qRound(kScreenDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kScreenDpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    DrawPage(p, scale, index);
}

void TQMXPrinter::DrawPage(QPainter &canvas, double scale, int index) const
{
    const bool answer = index >= GetPageCount();
    const int answerIndex = index - GetPageCount();
    if (index < 0 || (answer && answerIndex >= GetAnswerPageCount()))
        return;
    TQMXPrintPage loaded;
    if (!answer && ListMode) {
        // A finished page of a list is read back from its file when drawn.
        if (!loaded.Picture.load(m_pageFiles.at(index)))
            throw QbException(QStringLiteral("The page file %1 could not be read.").arg(m_pageFiles.at(index)));
        // Only the picture comes from the file, so the size is taken from the body, as AddPage did
        // when the page was recorded.
        loaded.Size = QSize(BodyWidth, BodyHeight);
    }
    const TQMXPrintPage &page = answer ? *m_answerPages[size_t(answerIndex)]
                                : ListMode ? loaded
                                           : *m_pages[size_t(index)];
    const int dx = canvas.device() ? canvas.device()->logicalDpiX() : kScreenDpi;
    const int dy = canvas.device() ? canvas.device()->logicalDpiY() : kScreenDpi;
    // Pages are recorded in printer pixels; the canvas may have any
    // resolution, so every picture is counter-scaled to it.
    const double sx = scale * dx / Sheet.PixelsX, sy = scale * dy / Sheet.PixelsY;
    const int x0 = qRound(dx * LeftMargin * scale);
    int y0 = qRound(dy * TopMargin * scale);
    auto drawPicture = [&](const TQMXPrintPage &pic, int y) {
        canvas.save();
        // The clip is set before the shift and the scaling, in canvas pixels, so content larger
        // than its page cannot run into the margins or the footer.
        canvas.setClipRect(QRectF(x0, y, pic.Size.width() * sx, pic.Size.height() * sy), Qt::IntersectClip);
        canvas.translate(x0, y);
        // A page recorded at 600 pixels per inch shrinks by 0.16 on a canvas of 96 at scale 1.
        canvas.scale(sx, sy);
        // A picture replays itself scaled by the device's resolution over
        // the default one; undo that, the scale above is the whole story.
        canvas.scale(double(pic.Picture.logicalDpiX()) / dx, double(pic.Picture.logicalDpiY()) / dy);
        canvas.drawPicture(0, 0, pic.Picture);
        canvas.restore();
    };
    if (m_headerPicture && HeaderHeight > 0) {
        drawPicture(*m_headerPicture, y0);
        y0 += qRound(scale * HeaderHeight * dy / Sheet.PixelsY);
    }
    drawPicture(page, y0);
    const QRect rect(x0, y0, qRound(page.Size.width() * sx), qRound(page.Size.height() * sy));
    // A printout of one page has no footer; once there are more, every page
    // says where it belongs (an answer sheet of one page after one problem
    // page too, so it is told apart from the problems).
    const int total = answer ? GetAnswerPageCount() : GetPageCount();
    if (GetPageCount() + GetAnswerPageCount() <= 1)
        return;
    const QString text = answer ? QStringLiteral("Answers - Page %1 of %2").arg(answerIndex + 1).arg(total)
                                : QStringLiteral("Page %1 of %2").arg(index + 1).arg(total);
    DrawFooter(canvas, rect, scale, dy, text);
}

void TQMXPrinter::DrawFooter(QPainter &canvas, const QRect &picture, double scale, int dpi, const QString &text) const
{
    canvas.save();
    QFont f(resolveFontFamily(QStringLiteral("Times New Roman")));
    const int height = std::max(1, qRound(dpi * 11 * scale / 72));
    f.setPixelSize(height);
    canvas.setFont(f);
    canvas.setPen(Qt::black);
    // bottom() is the last row inside the body, hence the 1. A further text height is left blank:
    // at 96 per inch and scale 1 the footer starts 15 pixels below the body.
    const int y = picture.bottom() + 1 + height;
    canvas.drawText(QRect(picture.left(), y, picture.width(), 2 * height), Qt::AlignHCenter | Qt::AlignTop, text);
    canvas.restore();
}
