// The print engine's placement of a problem's frames: a recorded-layout
// table per layout type, the page limit, and page geometry. Frames hold
// lines of exactly 1 inch (96 pixels) on a 96-pixel-per-inch Letter sheet:
// body 696 x 888, text indent 72, block gap 12, frame margins 4 above and below.
// Frames fill the 624 pixels right of the indent; two side by side share
// 612 and stand 12 apart.
#include "platform/richview/RVItem.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"
#include "richtext/QMXPrinter.h"
#include "richtext/FakePrintSource.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using FakeSource = testsupport::FakePrintSource;

struct Chunk {
    int frame, page, x, y, height;
    bool operator==(const Chunk &o) const
    {
        return frame == o.frame && page == o.page && x == o.x && y == o.y && height == o.height;
    }
};

void PrintTo(const Chunk &c, std::ostream *os)
{
    *os << "{f" << c.frame << " p" << c.page << " x" << c.x << " y" << c.y << " h" << c.height << "}";
}

std::vector<Chunk> build(FakeSource &src)
{
    TQMXPrinter engine;
    engine.SetProblem(&src);
    engine.PreparePages(TQMXPrintDevice{});
    std::vector<Chunk> out;
    for (const TQMXPrintChunk &c : engine.Chunks)
        out.push_back({c.Block == TQMXPrintChunk::AnswersBlock ? -1 : c.Frame, c.Page, c.X, c.Y, c.Height});
    return out;
}

struct LayoutCase {
    const char *name;
    TQMXPrintLayout type;
    std::vector<int> lines;
    std::vector<Chunk> chunks;
};

} // namespace

TEST(PrinterLayout, GeometryOfTheSheet)
{
    FakeSource src;
    src.Lines = {1};
    TQMXPrinter engine;
    engine.SetProblem(&src);
    engine.PreparePages(TQMXPrintDevice{});
    EXPECT_EQ(engine.BodyWidth, 696);
    EXPECT_EQ(engine.BodyHeight, 888);
    EXPECT_EQ(engine.TextIndent(), 72);
    EXPECT_EQ(engine.Gap(), 12);
    EXPECT_EQ(engine.GetPageCount(), 1);
    EXPECT_TRUE(src.WasPrinting);
    EXPECT_FALSE(src.Printing);
}

TEST(PrinterLayout, SevenLayoutTypesPlaceTheirChunksAsRecorded)
{
    // A frame of n lines is 4 + 96 n + 4 high; the right column is at
    // 72 + 306 + 12 = 390.
    const std::vector<LayoutCase> cases = {
        {"full", TQMXPrintLayout::Full, {3}, {{0, 0, 72, 0, 296}}},
        {"topbottom", TQMXPrintLayout::TopBottom, {3, 2}, {{0, 0, 72, 0, 296}, {1, 0, 72, 308, 200}}},
        // Frame 1 starts low on the page and goes on at the top of the next.
        {"topbottom continued", TQMXPrintLayout::TopBottom, {8, 3},
         {{0, 0, 72, 0, 776}, {1, 0, 72, 788, 100}, {1, 1, 72, 0, 196}}},
        // The longer column goes on alone.
        {"leftright", TQMXPrintLayout::LeftRight, {10, 2},
         {{0, 0, 72, 0, 868}, {1, 0, 390, 0, 200}, {0, 1, 72, 0, 100}}},
        {"splittop", TQMXPrintLayout::SplitTop, {2, 3, 2},
         {{0, 0, 72, 0, 200}, {1, 0, 390, 0, 296}, {2, 0, 72, 308, 200}}},
        {"splitleft", TQMXPrintLayout::SplitLeft, {2, 3, 2},
         {{0, 0, 72, 0, 200}, {2, 0, 72, 212, 200}, {1, 0, 390, 0, 296}}},
        {"splitright", TQMXPrintLayout::SplitRight, {2, 3, 2},
         {{0, 0, 72, 0, 200}, {1, 0, 390, 0, 296}, {2, 0, 390, 308, 200}}},
        {"splitbottom", TQMXPrintLayout::SplitBottom, {2, 3, 2},
         {{0, 0, 72, 0, 200}, {1, 0, 72, 212, 296}, {2, 0, 390, 212, 200}}},
    };
    for (const LayoutCase &c : cases) {
        FakeSource src;
        src.Type = c.type;
        src.Lines = c.lines;
        EXPECT_EQ(build(src), c.chunks) << c.name;
    }
}

TEST(PrinterLayout, FramesFillThePrintableWidthSharedInTheScreensProportion)
{
    struct Case {
        const char *name;
        TQMXPrintLayout type;
        std::vector<int> screen;
        std::vector<int> printed; // widths of frames 0, 1, 2 on paper
    };
    const std::vector<Case> cases = {
        // Wider than the paper or narrower, a lone frame takes the printable width.
        {"full, wide window", TQMXPrintLayout::Full, {1400}, {624}},
        {"full, narrow window", TQMXPrintLayout::Full, {200}, {624}},
        {"topbottom", TQMXPrintLayout::TopBottom, {1000, 500}, {624, 624}},
        {"leftright 2:1", TQMXPrintLayout::LeftRight, {800, 400}, {408, 204}},
        {"splittop", TQMXPrintLayout::SplitTop, {600, 600, 1300}, {306, 306, 624}},
        {"splitbottom", TQMXPrintLayout::SplitBottom, {1300, 100, 300}, {624, 153, 459}},
        {"splitleft", TQMXPrintLayout::SplitLeft, {300, 900, 300}, {153, 459, 153}},
        {"splitright", TQMXPrintLayout::SplitRight, {300, 900, 300}, {153, 459, 459}},
    };
    for (const Case &c : cases) {
        FakeSource src;
        src.Type = c.type;
        src.Lines = std::vector<int>(c.screen.size(), 1);
        src.Widths = c.screen;
        TQMXPrinter engine;
        engine.SetProblem(&src);
        engine.PreparePages(TQMXPrintDevice{});
        std::vector<int> printed(c.screen.size(), 0);
        for (const TQMXPrintChunk &chunk : engine.Chunks) {
            ASSERT_EQ(chunk.Block, TQMXPrintChunk::FrameBlock) << c.name;
            printed[size_t(chunk.Frame)] = chunk.Width;
            // Nothing reaches past the body's right edge.
            EXPECT_LE(chunk.X + chunk.Width, engine.BodyWidth) << c.name;
        }
        EXPECT_EQ(printed, c.printed) << c.name;
    }
}

TEST(PrinterLayout, AnswersBlockFollowsOrMovesWholeToANewPage)
{
    FakeSource src;
    src.Lines = {3};
    src.AnswerLines = 2;
    EXPECT_EQ(build(src), (std::vector<Chunk>{{0, 0, 72, 0, 296}, {-1, 0, 72, 308, 192}}));
    // Too little room left: the block starts a page of its own.
    src.Lines = {8};
    EXPECT_EQ(build(src), (std::vector<Chunk>{{0, 0, 72, 0, 776}, {-1, 1, 72, 0, 192}}));
}

TEST(PrinterLayout, ABlockNeedingA41stPageCannotBePrinted)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    FakeSource src;
    src.Lines = {9 * 40}; // nine lines a page: exactly 40 pages
    TQMXPrinter engine;
    engine.SetProblem(&src);
    engine.PreparePages(TQMXPrintDevice{});
    EXPECT_EQ(engine.GetPageCount(), 40);

    src.Lines = {9 * 40 + 1};
    try {
        engine.PreparePages(TQMXPrintDevice{});
        FAIL() << "no abort";
    } catch (const TQMXPrinterAbortException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("We're sorry. This item cannot be printed."));
    }
    EXPECT_FALSE(src.Printing);
}

TEST(PrinterLayout, PrintHeaderIsCappedAtHalfTheBody)
{
    FakeSource src;
    src.Lines = {1};
    TQMXPrinter engine;
    engine.SetProblem(&src);
    QString header;
    for (int i = 0; i < 200; ++i)
        header += QStringLiteral("Header line %1\n").arg(i);
    engine.SetPrintHeader(header);
    engine.PreparePages(TQMXPrintDevice{});
    EXPECT_GT(engine.HeaderHeight, 300);
    EXPECT_LE(engine.HeaderHeight, 888 / 2 + engine.ProblemSpacing());
    EXPECT_EQ(engine.BodyHeight, 888 - engine.HeaderHeight);
    EXPECT_EQ(engine.GetPageCount(), 1);
}

TEST(PrinterLayout, PagesAreDrawnAtAnyResolutionWithTheirFooter)
{
    FakeSource src;
    src.Lines = {12}; // two pages
    TQMXPrinter engine;
    engine.SetProblem(&src);
    engine.PreparePages(TQMXPrintDevice{});
    ASSERT_EQ(engine.GetPageCount(), 2);
    // Half scale on the screen: the first line's picture sits at the margins
    // (0.65 + 0.75 inch, 0.75 inch + 4 pixels) halved.
    QImage img;
    engine.RenderPage(img, 0, 0.5);
    EXPECT_EQ(img.size(), QSize(408, 528));
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 100; };
    const int x = qRound((0.65 + 0.75) * 48) + 6, y = qRound(0.75 * 48) + 4;
    EXPECT_TRUE(dark(x, y + 10));
    EXPECT_FALSE(dark(x - 10, y + 10));
    // The footer is written under the body, centred.
    bool footer = false;
    for (int fy = qRound((0.75 + 9.25) * 48); fy < 528; ++fy)
        for (int fx = 150; fx < 260; ++fx)
            footer = footer || dark(fx, fy);
    EXPECT_TRUE(footer);
}
