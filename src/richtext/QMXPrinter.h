// The print engine: turns a problem into printed pages. Each frame of the
// problem's layout is paginated by a report renderer of its own at the
// frame's width; the answers table (and popup-step contents) go into a block
// under the frames. Pages are recorded as page pictures at the printer's
// resolution, without margins (their origin is the top-left corner of the
// body); margins, the print header and the footer are added when a page is
// drawn, on paper or in the preview at any scale.
//
// The layout of one problem on the pages is in QMXPrinterLayout.cpp.
#pragma once

#include "platform/core/Exception.h"
#include "platform/print/Printer.h"
#include "richtext/QMXPrintSource.h"

#include <QObject>
#include <QPageSize>
#include <QPicture>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class QTemporaryDir;
class QWidget;
class Random;
namespace rv {
class ReportRenderer;
}

// A block of one problem would need more than the page limit.
QB_DECLARE_EXCEPTION(TQMXPrinterAbortException, QbException);

// The printer's sheet: size and resolution in its own pixels.
struct TQMXPrintDevice {
    int PhysicalWidth = 816, PhysicalHeight = 1056; // Letter at 96 pixels per inch
    int PixelsX = 96, PixelsY = 96;
    static TQMXPrintDevice FromPrinter(print::Printer &printer);
};

// One recorded page: a picture of BodyWidth x BodyHeight printer pixels.
struct TQMXPrintPage {
    QPicture Picture;
    QSize Size;
};

// Where a piece of content went; the engine keeps a record of every chunk it
// draws (the layout tests read it, and it tells what a page holds).
struct TQMXPrintChunk {
    enum Kind { FrameBlock, AnswersBlock, QuestionHeaderBlock };
    Kind Block = FrameBlock;
    int Frame = 0;   // frame index (Frame chunks)
    int Part = 0;    // the renderer's page number, from 1
    int Page = 0;    // page picture index, from 0
    int X = 0, Y = 0, Height = 0;
    int Width = 0; // the width the content was laid out at
};

class TQMXPrinter : public QObject
{
    Q_OBJECT
public:
    static const char *const kCannotPrint;
    static constexpr int PageLimit = 40;

    explicit TQMXPrinter(QObject *owner = nullptr);
    ~TQMXPrinter() override;

    // ---- settings ----
    double LeftMargin = 0.65, TopMargin = 0.75, BottomMargin = 1.0, RightMargin = 0.6; // inches
    double BlockGap = 0.125; // inches between the blocks of one problem
    QString NumberLabel;     // printed in the left gutter ("3.")
    bool AnswerSheet = false;
    bool QuestionAnswers = false;
    bool Scramble = false;
    bool ListMode = false;

    void SetProblem(IQMXPrintSource *problem) { m_problem = problem; }
    IQMXPrintSource *Problem() const { return m_problem; }
    void SetPrintHeader(const QString &text);
    const QString &PrintHeader() const { return m_printHeader; }

    // ---- the printer ----
    // The printer pages are printed on (made on first use). Without any
    // installed printer it writes a PDF file (PdfFileName).
    print::Printer &Device();
    // Where printing goes when there is no printer: the "PrintFile" setting
    // under the players' key, else a file in the user's documents folder.
    static QString PdfFileName();
    // The sheet of that file: A4 when the "PrintPaper" setting says "A4", else Letter.
    static QPageSize PdfPageSize();
    // Shows the printer dialog through the dialog service; false when
    // cancelled. With no printer installed there is nothing to choose and
    // the answer is true (the PDF file).
    bool ChoosePrinter();
    // The preview form; the player installs it. Without it, previewing does nothing.
    std::function<void(TQMXPrinter &)> ShowPreview;

    // ---- operations ----
    // Printer dialog, then PreparePages and Print; nothing when cancelled.
    void PrintProblem();
    // PreparePages, then the preview form.
    void PreviewProblem();
    // Builds the pages for the printer (or for FixedSheet when set), or for
    // the given sheet.
    void PreparePages();
    void PreparePages(const TQMXPrintDevice &device);
    // Prints every page on the printer.
    void Print();
    // Prints (or previews) a list of problems; an entry may be null (an item
    // that failed to load). The progress form, when given, is hidden once
    // the pages are built. Unless previewing, the printer dialog comes
    // first; cancelled, nothing happens. Numbers follow the print order.
    void PrintProblems(const std::vector<IQMXPrintSource *> &problems, QWidget *progress, bool preview);
    // Puts a list in random order: Fisher-Yates over the given source.
    static void ScrambleList(std::vector<IQMXPrintSource *> &list, Random &random);

    // ---- pages and the preview ----
    // Problem pages: page files in list mode, page pictures otherwise.
    int GetPageCount() const { return ListMode ? int(m_pageFiles.size()) : int(m_pages.size()); }
    int GetAnswerPageCount() const { return int(m_answerPages.size()); }
    const TQMXPrintPage &Page(int index) const { return *m_pages[size_t(index)]; }
    // The page files of a list being printed, in page order (empty outside).
    const QStringList &PageFiles() const { return m_pageFiles; }
    const QString &ScratchFolder() const { return m_scratchFolder; }
    double FitScale(int width, int height) const;
    // Renders page index into image at scale (screen pixels per inch of the preview).
    void RenderPage(QImage &image, int index, double scale) const;
    // Draws page index with its margins, the print header and the footer on any painter.
    void DrawPage(QPainter &canvas, double scale, int index) const;

    // A sheet to build for in place of the printer's (tests, benchmarks).
    std::optional<TQMXPrintDevice> FixedSheet;

    // ---- geometry of the last build (printer pixels) ----
    TQMXPrintDevice Sheet;
    int BodyWidth = 0, BodyHeight = 0;
    int HeaderHeight = 0;
    int PageY = 0;
    int AnswerPageY = 0; // y on the open answer-sheet page
    bool HasAnswers = false, HasPopupSteps = false;
    QStringList GradedNames;
    std::vector<TQMXPrintChunk> Chunks;

    int Gap() const { return qRound(Sheet.PixelsY * BlockGap); }         // G
    int TextIndent() const { return qRound(Sheet.PixelsX * 0.75); }     // X0
    int ProblemSpacing() const { return qRound(Sheet.PixelsY * 0.25); } // S

private:
    friend class TQMXProblemPageBuilder;

    void ClearPages();
    void BuildHeader();
    // List mode: every entry of ProblemList onto page files, with its
    // answer-sheet entry.
    void BuildAllPages();
    void BuildAnswerSheetEntry();
    // The canvas of the open answer-sheet page, or of a new one.
    QPainter &OpenAnswerPage();
    void NewAnswerPage();
    void CloseAnswerPage();
    // Writes the open page to the next page file and frees it (list mode).
    void WritePageFile();
    void DeletePageFiles();
    // Index of the open page among all problem pages of the build.
    int OpenPageIndex() const { return int(m_pageFiles.size() + m_pages.size()) - 1; }
    // Lays the current problem out onto pages (QMXPrinterLayout.cpp).
    void BuildProblemPages();
    // Closes the open page and opens a new one.
    void NewPage();
    // A new blank page of the body's size at the end of `pages`, and the canvas that records it.
    std::unique_ptr<QPainter> AddPage(std::vector<std::unique_ptr<TQMXPrintPage>> &pages) const;
    void ClosePage();
    QPainter &Canvas();
    void DrawNumberLabel(int y, bool cont);
    void DrawFooter(QPainter &canvas, const QRect &picture, double scale, int dpi, const QString &text) const;

    IQMXPrintSource *m_problem = nullptr;
    QString m_printHeader;
    std::unique_ptr<print::Printer> m_device;
    std::vector<std::unique_ptr<TQMXPrintPage>> m_pages;
    std::vector<std::unique_ptr<TQMXPrintPage>> m_answerPages;
    std::unique_ptr<TQMXPrintPage> m_headerPicture;
    std::unique_ptr<QPainter> m_canvas;
    std::unique_ptr<QPainter> m_answerCanvas;
    int m_blockPages = 0; // pages printed by the current block loop
    // List mode: the problems in print order, the scratch folder and its files.
    std::vector<IQMXPrintSource *> m_problemList;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_scratchFolder;
    QStringList m_pageFiles;
};

// Loads a print or question header into a renderer: rich-text XML when the
// text begins with "<rvxml>", else plain text in "Times New Roman" 10, a
// paragraph per line. Raises on bad XML.
void LoadPrintHeaderText(rv::ReportRenderer &renderer, const QString &text);
// The renderer has formatted all of its content and its last page fits in room.
bool FitsOnPage(const rv::ReportRenderer &renderer, int room);
