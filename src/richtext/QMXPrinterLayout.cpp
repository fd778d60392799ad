// How one problem is laid out on the pages: a renderer per frame at the
// frame's width, the answers block under the frames, the question header and
// the number label on the first page, the frames arranged by the layout
// type, borders around side-by-side frames, a page limit per block.
#include "richtext/QMXPrinter.h"

#include "platform/richview/RVReportRenderer.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"

#include <QPainter>

using rv::ReportRenderer;

// Lays out one problem: Build fills the renderers in Setup, may try them out in KeepTogetherFails
// and draws them in Paginate. Each renderer remembers how far it has formatted, so drawing resumes
// where the previous page stopped, and a trial has to restart them. Column, Row and Stacked take a
// y on the open page and return the y where their content ended, perhaps on a later page.
// Position, page count and chunk records live in the engine, which lets the next problem of a list
// continue on the same page.
class TQMXProblemPageBuilder
{
public:
    explicit TQMXProblemPageBuilder(TQMXPrinter &engine) : e(engine), src(engine.m_problem) {}
    void Build();

private:
    // One column of a split layout. cur moves on only when its frame is finished or empty, so it
    // carries the place in the column over page breaks.
    struct Stack {
        std::vector<int> frames; // frames of the column, top to bottom
        int x = 0;
        size_t cur = 0;
    };

    void Setup();
    // Frame widths on paper: the printable width, shared by side-by-side frames.
    void FitWidths();
    void LoadQuestionHeader();
    void Paginate();
    bool KeepTogetherFails();

    int DrawQuestionHeader();
    void DrawSeparator();
    // forced prints the block even when the flags say it holds nothing, which the apology text of
    // a problem without frames needs.
    void PrintAnswersBlock(int y, bool forced);
    bool AnswersPrintable(bool forced) const { return e.HasAnswers || e.HasPopupSteps || forced; }
    // A block starting at y: on a new page when y is at or below the body's end.
    int StartBlock(int y);
    // contY is where the frame resumes on each further page it needs; y counts only for the first.
    int Column(int frame, int x, int y, int contY);
    int Row(int a, int b, int y, int contY, bool commonBorder);
    int Stacked(Stack left, Stack right, int y);

    int DrawChunk(ReportRenderer &r, TQMXPrintChunk::Kind kind, int frame, int x, int y);
    void DrawColumnFrame(int x, int top, int bottom, int width, bool topEdge, bool bottomEdge);
    void CountPage();
    int X1() const { return e.TextIndent() + m_widths.at(0) + e.Gap(); }

    TQMXPrinter &e;
    IQMXPrintSource *src;
    // Frame count, 0 when there is no problem or it cannot be printed. A value above 0 means src
    // is not null, and the code behind the F checks relies on that.
    int F = 0;
    std::vector<std::unique_ptr<ReportRenderer>> m_frames;
    std::vector<int> m_widths;
    std::unique_ptr<ReportRenderer> m_answers;
    std::unique_ptr<ReportRenderer> m_header;
};

namespace {

void AddParagraph(ReportRenderer &r, const QString &text)
{
    r.richView().data().append(std::make_unique<rv::TextItem>(text, 0));
}

// Clears the problem's printing flag however the build ends.
struct PrintingGuard {
    IQMXPrintSource *src;
    explicit PrintingGuard(IQMXPrintSource *s) : src(s)
    {
        if (src)
            src->SetPrinting(true);
    }
    ~PrintingGuard()
    {
        if (src)
            src->SetPrinting(false);
    }
};

} // namespace

void TQMXPrinter::BuildProblemPages() { TQMXProblemPageBuilder(*this).Build(); }

void TQMXProblemPageBuilder::Build()
{
    if (!e.ListMode) {
        e.ClearPages();
        if (src)
            src->StoreResponses();
    }
    // A list's previous problem leaves its page count behind: a new page
    // before this problem's first block is no continuation.
    e.m_blockPages = 0;
    // Set before Setup, because the controls are made while Setup fills the views, and cleared
    // even when the page limit raises out of Paginate.
    PrintingGuard guard(src);
    Setup();
    const int dpi = e.Sheet.PixelsX;
    for (size_t i = 0; i < m_frames.size(); ++i)
        m_frames[i]->init(dpi, m_widths[i]);
    m_answers->init(dpi, std::max(1, e.BodyWidth - e.TextIndent()));
    if (m_header)
        m_header->init(dpi, e.BodyWidth);
    if (!e.ListMode || e.m_pages.empty())
        e.NewPage();
    if (e.PageY > 0)
        e.PageY += e.ProblemSpacing();
    // NewPage sets PageY back to 0, so a problem moved to a new page loses the spacing added
    // above. At the top of a page no trial is made, since a new page would give no more room.
    if (e.ListMode && e.PageY > 0 && KeepTogetherFails())
        e.NewPage();
    Paginate();
    if (!e.ListMode)
        e.ClosePage();
}

void TQMXProblemPageBuilder::Setup()
{
    F = src ? src->FrameCount(e.ListMode) : 0;
    const auto styles = src ? src->Styles() : std::shared_ptr<rv::StyleSheet>();
    for (int i = 0; i < F; ++i) {
        auto r = std::make_unique<ReportRenderer>(styles);
        rv::DocumentOptions &o = r->document().options;
        o.topMargin = 4;
        o.leftMargin = 8;
        o.bottomMargin = 4;
        o.set(rv::voClientTextWidth, true);
        o.rvfOptions &= ~unsigned(rv::rvfSaveControlsBody);
        // Screen pixels become printer pixels: 400 turns into 2500 at 600 per inch. The product is
        // taken in 64 bits so that it cannot overflow, and the result is at least 1.
        m_widths.push_back(std::max(1, int(qint64(src->FrameWidth(i, e.ListMode)) * e.Sheet.PixelsX / 96)));
        m_frames.push_back(std::move(r));
    }
    FitWidths();
    m_answers = std::make_unique<ReportRenderer>(styles);
    m_answers->document().options.topMargin = 0;
    m_answers->document().options.bottomMargin = 0;
    LoadQuestionHeader();
    // With no frames, the answers renderer carries the apology instead. The engine's flags are
    // cleared because they may still hold the previous problem's values.
    if (F < 1) {
        AddParagraph(*m_answers, src ? QStringLiteral("Sorry, the layout for this question is not suitable for printing.")
                                     : QStringLiteral("Sorry, there was an error loading this question."));
        e.GradedNames.clear();
        e.HasAnswers = e.HasPopupSteps = false;
        return;
    }
    src->BeginPrintCopies();
    QList<rv::RichView *> views;
    for (auto &r : m_frames)
        views << &r->richView();
    // An error while the steps load is shown, and the build goes on with whatever reached the
    // views. FillAnswers stands outside this block, so an error there ends the build.
    try {
        src->FillFrames(views, e.ListMode);
    } catch (const std::exception &ex) {
        Ui::service().messageDlg(QStringLiteral("An error occurred while playing a problem.\n") + QString::fromUtf8(ex.what()),
                                 MsgKind::Error, mbOK);
    }
    TQMXAnswerBlockOptions options;
    options.ListMode = e.ListMode;
    options.QuestionAnswers = e.QuestionAnswers;
    options.AnswerSheet = e.AnswerSheet;
    const TQMXAnswerBlock block = src->FillAnswers(m_answers->richView(), options);
    e.HasAnswers = block.HasAnswers;
    e.HasPopupSteps = block.HasPopupSteps;
    e.GradedNames = block.GradedNames;
}

void TQMXProblemPageBuilder::FitWidths()
{
    if (F < 1)
        return;
    // The screen's widths only tell how side-by-side frames share the line:
    // on paper the frames fill the width right of the text indent, so the
    // printout does not depend on the size of the window it was asked from.
    const int room = std::max(1, e.BodyWidth - e.TextIndent());
    const int G = e.Gap();
    auto width = [&](int i) -> int & { return m_widths[size_t(i)]; };
    auto full = [&](int i) {
        if (i < F)
            width(i) = room;
    };
    // Two columns G apart share the room in the proportion of their screen widths.
    auto pair = [&](int a, int b) {
        if (b >= F) {
            full(a);
            return;
        }
        // With a room of 624 and a gap of 12, screen widths of 300 and 600 share 612 pixels as 204
        // and 408. The second width is the remainder, so rounding loses no pixel.
        const qint64 wa = std::max(1, width(a)), wb = std::max(1, width(b));
        const int shared = std::max(2, room - G);
        width(a) = std::max(1, int(shared * wa / (wa + wb)));
        width(b) = std::max(1, shared - width(a));
    };
    switch (src->LayoutType()) {
    case TQMXPrintLayout::Full:
    case TQMXPrintLayout::TopBottom:
        full(0);
        full(1);
        break;
    case TQMXPrintLayout::LeftRight:
        pair(0, 1);
        break;
    case TQMXPrintLayout::SplitTop:
        pair(0, 1);
        full(2);
        break;
    case TQMXPrintLayout::SplitBottom:
        full(0);
        pair(1, 2);
        break;
    case TQMXPrintLayout::SplitLeft:
    case TQMXPrintLayout::SplitRight: {
        // Frame 2 shares its column with frame 0 (split left) or frame 1.
        const int partner = src->LayoutType() == TQMXPrintLayout::SplitLeft ? 0 : 1;
        pair(0, 1);
        // Its own screen width is ignored, as frames stacked in one column have to line up.
        if (F > 2)
            width(2) = width(partner);
        break;
    }
    }
}

void TQMXProblemPageBuilder::LoadQuestionHeader()
{
    const QString text = src ? src->QuestionHeader() : QString();
    if (text.isEmpty())
        return;
    // Made without the problem's shared styles: LoadPrintHeaderText changes text style 0, which in
    // the shared sheet would alter the problem's own text.
    m_header = std::make_unique<ReportRenderer>();
    try {
        LoadPrintHeaderText(*m_header, text);
    } catch (const std::exception &ex) {
        Ui::service().messageDlg(QStringLiteral("An error occurred processing the question header.\nError: ")
                                     + QString::fromUtf8(ex.what()),
                                 MsgKind::Error, mbOK);
    }
}

void TQMXProblemPageBuilder::CountPage()
{
    // Pages 1 to 40 of a block pass and the 41st raises. The count starts again with each block,
    // and a count above 0 also tells NewPage to repeat the number label.
    if (++e.m_blockPages > TQMXPrinter::PageLimit)
        throw TQMXPrinterAbortException(QString::fromLatin1(TQMXPrinter::kCannotPrint));
}

// Draws the page the renderer formatted last, so formatNextPage must have succeeded just before
// with the same room. Returns the y just below the chunk; its height is capped at the room, so the
// result never passes the end of the body.
int TQMXProblemPageBuilder::DrawChunk(ReportRenderer &r, TQMXPrintChunk::Kind kind, int frame, int x, int y)
{
    const int room = e.BodyHeight - y;
    r.drawPage(e.Canvas(), r.pageCount(), x, y, room);
    const int height = std::min(r.lastPageHeight(), room);
    e.Chunks.push_back({kind, frame, r.pageCount(), e.OpenPageIndex(), x, y, height, r.width()});
    return y + height;
}

void TQMXProblemPageBuilder::DrawColumnFrame(int x, int top, int bottom, int width, bool topEdge, bool bottomEdge)
{
    QPainter &p = e.Canvas();
    p.save();
    QPen pen(src ? src->BorderColor() : QColor(Qt::gray));
    // The width of one screen pixel on paper: 6 printer pixels at 600 per inch, and never less
    // than 1.
    pen.setWidth(std::max(1, qRound(e.Sheet.PixelsY / 96.0)));
    p.setPen(pen);
    p.drawLine(x, top, x, bottom);
    p.drawLine(x + width, top, x + width, bottom);
    if (topEdge)
        p.drawLine(x, top, x + width, top);
    if (bottomEdge)
        p.drawLine(x, bottom, x + width, bottom);
    p.restore();
}

void TQMXProblemPageBuilder::DrawSeparator()
{
    if (e.PageY <= 0 || m_header)
        return;
    QPainter &p = e.Canvas();
    p.save();
    p.setPen(QPen(QColor(128, 128, 128), 1));
    // Halfway up the quarter-inch ProblemSpacing that Build added above PageY: at 96 per inch, 12
    // pixels up in a gap of 24.
    const int y = e.PageY - qRound(e.Sheet.PixelsY * 0.125);
    p.drawLine(0, y, e.BodyWidth, y);
    p.restore();
}

int TQMXProblemPageBuilder::DrawQuestionHeader()
{
    DrawSeparator();
    e.m_blockPages = 0;
    int y = e.PageY;
    // Only the first page of the header is formatted and drawn, in the room left on this page.
    // Without a header, y stays at PageY.
    if (m_header && m_header->formatNextPage(e.BodyHeight - y))
        y = DrawChunk(*m_header, TQMXPrintChunk::QuestionHeaderBlock, 0, 0, y) + e.Gap();
    if (!e.NumberLabel.isEmpty())
        e.DrawNumberLabel(y, false);
    return y;
}

int TQMXProblemPageBuilder::StartBlock(int y)
{
    if (y < e.BodyHeight)
        return y;
    e.NewPage(); // the number label says "(cont.)" while the problem goes on
    return 0;
}

void TQMXProblemPageBuilder::PrintAnswersBlock(int y, bool forced)
{
    if (!AnswersPrintable(forced)) {
        e.PageY = y;
        return;
    }
    y = StartBlock(y);
    e.m_blockPages = 0;
    int bottom = y;
    for (bool first = true;; first = false) {
        if (!m_answers->formatNextPage(e.BodyHeight - y))
            break;
        if (!first) {
            e.NewPage();
        } else if (y > 0 && !FitsOnPage(*m_answers, e.BodyHeight - y)) {
            // The block moves whole to a new page when it does not fit here.
            e.NewPage();
            // The page formatted above was cut for the smaller room, so it is withdrawn and
            // formatted again for a full one. With y at 700 in a body of 888, a block 300 high
            // starts at the top of the next page; one of 1000 does so too and then runs on to a
            // second.
            m_answers->withdrawLastPage();
            y = 0;
            m_answers->formatNextPage(e.BodyHeight);
        }
        CountPage();
        bottom = DrawChunk(*m_answers, TQMXPrintChunk::AnswersBlock, 0, e.TextIndent(), y);
        y = 0;
    }
    e.PageY = bottom;
}

int TQMXProblemPageBuilder::Column(int frame, int x, int y, int contY)
{
    y = StartBlock(y);
    // The count is reset only after StartBlock, because a page opened there takes its "(cont.)"
    // from the count the previous block left.
    e.m_blockPages = 0;
    ReportRenderer &r = *m_frames.at(size_t(frame));
    int bottom = y;
    for (bool first = true;; first = false) {
        if (!first) {
            // Asked before a new page is opened, so a frame that ends exactly at the end of a page
            // leaves no blank page behind.
            if (r.allFormatted())
                break;
            e.NewPage();
            y = contY;
        }
        if (!r.formatNextPage(e.BodyHeight - y))
            break;
        CountPage();
        bottom = DrawChunk(r, TQMXPrintChunk::FrameBlock, frame, x, y);
    }
    return bottom;
}

// Prints two frames side by side, page by page, until both are finished; a frame that ends early
// leaves its column blank on the later pages. Returns the lower end of the content on the last
// page.
int TQMXProblemPageBuilder::Row(int a, int b, int y, int contY, bool commonBorder)
{
    y = StartBlock(y);
    e.m_blockPages = 0;
    const int idx[2] = {a, b};
    const int xs[2] = {e.TextIndent(), e.TextIndent() + m_widths.at(size_t(a)) + e.Gap()};
    bool done[2] = {false, false};
    int bottom = y;
    for (bool first = true; !done[0] || !done[1]; first = false) {
        if (!first) {
            e.NewPage();
            y = contY;
        }
        // reach is how far the border goes, pageBottom how far the content goes. They differ while
        // a frame goes on to the next page, because its border then runs down to the end of the
        // body.
        int reach = y, pageBottom = y;
        bool drawn = false;
        for (int i = 0; i < 2; ++i) {
            if (done[i])
                continue;
            ReportRenderer &r = *m_frames.at(size_t(idx[i]));
            if (!r.formatNextPage(e.BodyHeight - y)) {
                done[i] = true;
                continue;
            }
            const int chunkBottom = DrawChunk(r, TQMXPrintChunk::FrameBlock, idx[i], xs[i], y);
            done[i] = r.allFormatted();
            if (!commonBorder)
                DrawColumnFrame(xs[i], y, done[i] ? chunkBottom : e.BodyHeight, m_widths[size_t(idx[i])],
                                r.pageCount() == 1, done[i]);
            reach = std::max(reach, done[i] ? chunkBottom : e.BodyHeight);
            pageBottom = std::max(pageBottom, chunkBottom);
            drawn = true;
        }
        if (!drawn)
            break;
        CountPage();
        if (commonBorder)
            DrawColumnFrame(xs[0], y, reach, xs[1] + m_widths[size_t(b)] - xs[0], first, done[0] && done[1]);
        bottom = pageBottom;
    }
    return bottom;
}

// Prints two columns of stacked frames. The columns advance independently, so one may start its
// second frame while the other is still in its first. Both are passed by value, and cur advances
// only in these copies. Later pages start at the top of the body.
int TQMXProblemPageBuilder::Stacked(Stack left, Stack right, int y)
{
    y = StartBlock(y);
    e.m_blockPages = 0;
    Stack *cols[2] = {&left, &right};
    int bottom = y;
    for (bool first = true; left.cur < left.frames.size() || right.cur < right.frames.size(); first = false) {
        if (!first) {
            e.NewPage();
            y = 0;
        }
        int pageBottom = y;
        for (Stack *c : cols) {
            int cy = y;
            // Stops when the column is used up or the page is full. A frame that finds no room
            // keeps its place in cur and starts on the next page.
            while (c->cur < c->frames.size() && cy < e.BodyHeight) {
                const int frame = c->frames[c->cur];
                ReportRenderer &r = *m_frames.at(size_t(frame));
                if (!r.formatNextPage(e.BodyHeight - cy)) {
                    ++c->cur; // nothing in this frame
                    continue;
                }
                const int chunkBottom = DrawChunk(r, TQMXPrintChunk::FrameBlock, frame, c->x, cy);
                const bool finished = r.allFormatted();
                DrawColumnFrame(c->x, cy, finished ? chunkBottom : e.BodyHeight, m_widths[size_t(frame)],
                                r.pageCount() == 1, finished);
                pageBottom = std::max(pageBottom, chunkBottom);
                if (!finished)
                    break;
                ++c->cur;
                cy = chunkBottom + e.Gap(); // the next frame of the column follows below
            }
        }
        CountPage();
        bottom = pageBottom;
    }
    return bottom;
}

void TQMXProblemPageBuilder::Paginate()
{
    if (F < 1) {
        const int y0 = e.PageY;
        // Tried before the question header is drawn, so that header, number label and message move
        // together. At the top of a page a new one would give no more room.
        if (m_answers->formatNextPage(e.BodyHeight - y0) && !FitsOnPage(*m_answers, e.BodyHeight - y0) && y0 > 0)
            e.NewPage();
        // The trial used up the text, and PrintAnswersBlock has to format it from the start.
        m_answers->restart();
        PrintAnswersBlock(DrawQuestionHeader(), true);
        return;
    }
    const int y1 = DrawQuestionHeader();
    const int x0 = e.TextIndent();
    const int G = e.Gap();
    auto frame = [&](int i) { return i < F ? i : -1; };
    int bottom = y1;
    switch (src->LayoutType()) {
    case TQMXPrintLayout::Full:
        bottom = Column(0, x0, y1, y1);
        break;
    case TQMXPrintLayout::TopBottom:
        bottom = Column(0, x0, y1, y1);
        if (frame(1) >= 0)
            bottom = Column(1, x0, bottom + G, 0);
        break;
    case TQMXPrintLayout::LeftRight:
        bottom = F > 1 ? Row(0, 1, y1, y1, false) : Column(0, x0, y1, y1);
        break;
    case TQMXPrintLayout::SplitTop:
        bottom = F > 1 ? Row(0, 1, y1, y1, true) : Column(0, x0, y1, y1);
        if (frame(2) >= 0)
            bottom = Column(2, x0, bottom + G, 0);
        break;
    case TQMXPrintLayout::SplitLeft:
    case TQMXPrintLayout::SplitRight: {
        Stack left, right;
        left.x = x0;
        right.x = X1();
        const bool splitLeft = src->LayoutType() == TQMXPrintLayout::SplitLeft;
        left.frames = {0};
        if (F > 1)
            right.frames = {1};
        if (F > 2)
            (splitLeft ? left : right).frames.push_back(2);
        bottom = Stacked(left, right, y1);
        break;
    }
    case TQMXPrintLayout::SplitBottom:
        bottom = Column(0, x0, y1, y1);
        if (F > 2)
            bottom = Row(1, 2, bottom + G, 0, true);
        else if (F > 1)
            bottom = Column(1, x0, bottom + G, 0);
        break;
    }
    PrintAnswersBlock(bottom + G, false);
}

// Formats the parts into the room left on the page in the order of the
// layout; true when one of them does not fit. Every renderer restarts.
bool TQMXProblemPageBuilder::KeepTogetherFails()
{
    int y = e.PageY;
    bool fails = false;
    auto fits = [&](ReportRenderer &r) {
        r.restart();
        const int room = e.BodyHeight - y;
        // With no room at all, only a part that has nothing to print still fits; formatting into 1
        // pixel tells which case it is.
        if (room <= 0)
            return r.formatNextPage(1) ? false : true;
        if (!r.formatNextPage(room))
            return true; // nothing to print
        return FitsOnPage(r, room);
    };
    auto part = [&](ReportRenderer &r) {
        if (fails)
            return;
        // With y at 600 in a body of 888, a part of 200 fits the 288 left and moves y to 812 at a
        // gap of 12. A next part of 100 then finds only 76 and fails.
        if (!fits(r))
            fails = true;
        else
            y += r.lastPageHeight() + e.Gap();
    };
    auto pair = [&](ReportRenderer &a, ReportRenderer &b) {
        if (fails)
            return;
        // Both are tried from the same y, as they stand side by side, and the taller one decides
        // where the next part starts.
        if (!fits(a) || !fits(b))
            fails = true;
        else
            y += std::max(a.lastPageHeight(), b.lastPageHeight()) + e.Gap();
    };
    auto fr = [&](int i) -> ReportRenderer * { return i < F ? m_frames[size_t(i)].get() : nullptr; };
    const TQMXPrintLayout type = F > 0 ? src->LayoutType() : TQMXPrintLayout::Full;
    const bool withHeader = type == TQMXPrintLayout::Full || type == TQMXPrintLayout::TopBottom
        || type == TQMXPrintLayout::LeftRight;
    if (withHeader && m_header)
        part(*m_header);
    if (F > 0) {
        switch (type) {
        case TQMXPrintLayout::Full:
        case TQMXPrintLayout::TopBottom:
            for (int i = 0; i < F && i < 2; ++i)
                part(*fr(i));
            break;
        case TQMXPrintLayout::LeftRight:
        case TQMXPrintLayout::SplitTop:
            if (F > 1)
                pair(*fr(0), *fr(1));
            else
                part(*fr(0));
            if (type == TQMXPrintLayout::SplitTop && F > 2)
                part(*fr(2));
            break;
        case TQMXPrintLayout::SplitLeft:
        case TQMXPrintLayout::SplitRight: {
            // Frame 2 goes below frame 0 (split left) or frame 1; the answers below the lower column.
            const int top = y;
            if (!fits(*fr(0)))
                fails = true;
            int leftBottom = top + fr(0)->lastPageHeight();
            int rightBottom = top;
            if (!fails && F > 1) {
                if (!fits(*fr(1)))
                    fails = true;
                rightBottom = top + fr(1)->lastPageHeight();
            }
            if (!fails && F > 2) {
                int &below = type == TQMXPrintLayout::SplitLeft ? leftBottom : rightBottom;
                // fits reads y, so y moves to the place of frame 2 for its trial and to the lower
                // column afterwards. In a split left from 100, frames of 200 and 150 end at 300
                // and 250; a frame 2 of 100 is tried at 312 and ends at 412, and the answers
                // follow at 424.
                y = below + e.Gap();
                if (!fits(*fr(2)))
                    fails = true;
                below = y + fr(2)->lastPageHeight();
            }
            y = std::max(leftBottom, rightBottom) + e.Gap();
            break;
        }
        case TQMXPrintLayout::SplitBottom:
            part(*fr(0));
            if (F > 2)
                pair(*fr(1), *fr(2));
            else if (F > 1)
                part(*fr(1));
            break;
        }
    }
    if (!fails && AnswersPrintable(F < 1))
        part(*m_answers);
    // The trial has used up pages of each renderer it reached. Without the restart, Paginate would
    // draw only what the trial had not formatted.
    for (auto &r : m_frames)
        r->restart();
    m_answers->restart();
    if (m_header)
        m_header->restart();
    return fails;
}
