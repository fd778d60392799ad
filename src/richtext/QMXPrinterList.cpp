// Printing a list of problems (the items of a test or homework): the
// problems follow each other on the pages, numbered in print order; finished
// pages go to page files in a scratch folder, so only the page being filled
// stays in memory; the answer sheet collects the correct answers of every
// problem on pages of its own after the problem pages.
#include "richtext/QMXPrinter.h"

#include "platform/graphics/FontValue.h"
#include "platform/random/Random.h"
#include "platform/richview/RVReportRenderer.h"
#include "platform/richview/RichView.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

void TQMXPrinter::ScrambleList(std::vector<IQMXPrintSource *> &list, Random &random)
{
    // Fisher-Yates: every order is equally likely.
    for (int i = int(list.size()) - 1; i > 0; --i)
        std::swap(list[size_t(i)], list[size_t(random.nextInt(i + 1))]);
}

void TQMXPrinter::PrintProblems(const std::vector<IQMXPrintSource *> &problems, QWidget *progress, bool preview)
{
    if (preview) {
        if (Device().isFile())
            ChoosePrinter(); // the preview's Print writes the PDF file
    } else if (!ChoosePrinter()) {
        return;
    }
    // Whatever happens, the list's state, its files and the folder go.
    struct ListScope {
        TQMXPrinter &e;
        ~ListScope()
        {
            e.ClosePage();
            e.CloseAnswerPage();
            e.DeletePageFiles();
            e.ListMode = false;
            e.m_pages.clear();
            e.m_answerPages.clear();
            e.m_problemList.clear();
            e.m_problem = nullptr;
            e.m_scratch.reset();
            e.m_scratchFolder.clear();
        }
    } scope{*this};
    ListMode = true;
    m_scratch = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("NORVXXXXXX")));
    if (!m_scratch->isValid())
        throw QbException(QStringLiteral("Could not create a scratch folder at %1").arg(QDir::tempPath()));
    m_scratchFolder = m_scratch->path();
    m_problemList = problems;
    if (Scramble)
        ScrambleList(m_problemList, Random::global());
    PreparePages();
    if (progress)
        progress->hide();
    if (preview) {
        if (ShowPreview)
            ShowPreview(*this);
    } else {
        Print();
    }
}

void TQMXPrinter::BuildAllPages()
{
    DeletePageFiles();
    ClearPages();
    struct CloseSheet {
        TQMXPrinter &e;
        ~CloseSheet() { e.CloseAnswerPage(); }
    } closeSheet{*this};
    for (size_t i = 0; i < m_problemList.size(); ++i) {
        NumberLabel = QStringLiteral("%1.").arg(i + 1);
        m_problem = m_problemList[i];
        BuildProblemPages();
        if (AnswerSheet && m_problem)
            BuildAnswerSheetEntry();
    }
    if (!m_pages.empty())
        WritePageFile();
}

void TQMXPrinter::WritePageFile()
{
    ClosePage();
    if (m_pages.empty())
        return;
    // The file's content is the engine's own picture format.
    const QString name = QDir(m_scratchFolder).filePath(QString::asprintf("page%03d.wmf", int(m_pageFiles.size()) + 1));
    if (!m_pages.back()->Picture.save(name))
        throw QbException(QStringLiteral("The page file %1 could not be written.").arg(name));
    m_pageFiles << name;
    m_pages.clear();
}

void TQMXPrinter::DeletePageFiles()
{
    for (const QString &file : std::as_const(m_pageFiles))
        QFile::remove(file);
    m_pageFiles.clear();
}

void TQMXPrinter::CloseAnswerPage()
{
    if (m_answerCanvas) {
        m_answerCanvas->end();
        m_answerCanvas.reset();
    }
}

void TQMXPrinter::NewAnswerPage()
{
    CloseAnswerPage();
    m_answerCanvas = AddPage(m_answerPages);
    AnswerPageY = 0;
}

QPainter &TQMXPrinter::OpenAnswerPage()
{
    if (!m_answerCanvas)
        NewAnswerPage();
    return *m_answerCanvas;
}

void TQMXPrinter::BuildAnswerSheetEntry()
{
    IQMXPrintSource *src = m_problem;
    struct Printing {
        IQMXPrintSource *src;
        explicit Printing(IQMXPrintSource *s) : src(s) { src->SetPrinting(true); }
        ~Printing() { src->SetPrinting(false); }
    } printing(src);
    rv::ReportRenderer r(src->Styles());
    r.document().options.topMargin = 0;
    r.document().options.bottomMargin = 0;
    src->FillAnswerSheetEntry(r.richView(), GradedNames);

    OpenAnswerPage();
    // The answers stand half an inch in, right of the number; they keep to the body.
    const int x = qRound(Sheet.PixelsX * 0.5);
    r.init(Sheet.PixelsX, std::max(1, BodyWidth - x));
    int y = AnswerPageY;
    if (y >= BodyHeight) {
        NewAnswerPage();
        y = 0;
    }
    const rv::TextStyle &style = r.document().styles().textStyles.at(0);
    QFont font(resolveFontFamily(style.fontName));
    font.setPixelSize(std::max(1, qRound(style.size * Sheet.PixelsY / 72.0)));
    int pages = 0;
    for (int part = 0;; ++part) {
        if (part > 0) {
            if (r.allFormatted())
                break;
            NewAnswerPage();
            y = 0;
        }
        if (!r.formatNextPage(BodyHeight - y))
            break;
        if (part == 0 && y > 0 && !FitsOnPage(r, BodyHeight - y)) {
            // The entry moves whole to a new page, once.
            r.withdrawLastPage();
            NewAnswerPage();
            y = 0;
            if (!r.formatNextPage(BodyHeight))
                break;
        }
        if (++pages > PageLimit)
            throw TQMXPrinterAbortException(QString::fromLatin1(kCannotPrint));
        QPainter &p = *m_answerCanvas;
        p.save();
        p.setFont(font);
        p.setPen(Qt::black);
        const int lineHeight = QFontMetrics(font, p.device()).height();
        p.drawText(QRect(0, y, x, lineHeight * 2), Qt::AlignLeft | Qt::AlignTop, NumberLabel);
        if (part > 0)
            p.drawText(QRect(0, y + lineHeight, x * 2, lineHeight * 2), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("(cont.)"));
        p.restore();
        r.drawPage(p, r.pageCount(), x, y, BodyHeight - y);
        y += std::min(r.lastPageHeight(), BodyHeight - y) + ProblemSpacing();
        AnswerPageY = y;
    }
}
