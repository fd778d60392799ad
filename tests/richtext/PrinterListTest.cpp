// Printing a list of problems: problems follow each other on the pages and
// a problem that does not fit in the room left starts a new page; finished
// pages live in page files of a scratch folder only while the list prints;
// the answer sheet follows the problem pages; the scramble is uniform.
#include "platform/random/Random.h"
#include "platform/ui/UiService.h"
#include "richtext/FakePrintSource.h"
#include "richtext/QMXPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

using testsupport::FakePrintSource;

// What the preview saw of a list: page counts, files and chunks.
struct Seen {
    int pages = 0, answerPages = 0;
    QStringList files;
    QString folder;
    std::vector<TQMXPrintChunk> chunks;
    bool drawn = false;
    std::vector<QImage> answerImages; // the answer pages at 96 pixels per inch
};

Seen printList(TQMXPrinter &engine, const std::vector<IQMXPrintSource *> &list, QWidget *progress = nullptr)
{
    Seen seen;
    engine.ShowPreview = [&](TQMXPrinter &e) {
        seen.pages = e.GetPageCount();
        seen.answerPages = e.GetAnswerPageCount();
        seen.files = e.PageFiles();
        seen.folder = e.ScratchFolder();
        seen.chunks = e.Chunks;
        // Every page, read back from its file or memory, draws.
        seen.drawn = true;
        for (int i = 0; i < seen.pages + seen.answerPages; ++i) {
            QImage img;
            e.RenderPage(img, i, 0.25);
            seen.drawn = seen.drawn && !img.isNull();
        }
        for (int i = 0; i < seen.answerPages; ++i) {
            QImage img;
            e.RenderPage(img, seen.pages + i, 1);
            seen.answerImages.push_back(img);
        }
    };
    // The list is built for a Letter sheet at 96 pixels per inch.
    engine.FixedSheet = TQMXPrintDevice{};
    engine.PrintProblems(list, progress, true);
    return seen;
}

class PrinterList : public ::testing::Test
{
protected:
    TQMXPrinter engine;
    ScriptedUiService ui;
    ScopedUiService scope{&ui};
};

} // namespace

TEST_F(PrinterList, ProblemsFollowEachOtherAndKeepTogether)
{
    // Body 888 high: a problem of 3 lines is 296 high and the next starts
    // the block gap (12) and the problem spacing (24) below it, at 332; the
    // third would start at 664 and reach 960, so it moves whole.
    FakePrintSource a, b, c;
    for (FakePrintSource *s : {&a, &b, &c})
        s->Lines = {3};
    QWidget progress;
    progress.show();
    const Seen seen = printList(engine, {&a, &b, &c}, &progress);
    EXPECT_FALSE(progress.isVisible()) << "the engine hides the progress form";
    ASSERT_EQ(seen.pages, 2);
    std::vector<std::pair<int, int>> placed; // page, y of each problem's frame
    for (const TQMXPrintChunk &chunk : seen.chunks)
        placed.push_back({chunk.Page, chunk.Y});
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{0, 0}, {0, 332}, {1, 0}}));
    EXPECT_TRUE(seen.drawn);
    for (FakePrintSource *s : {&a, &b, &c}) {
        EXPECT_TRUE(s->WasPrinting);
        EXPECT_FALSE(s->Printing);
    }
}

TEST_F(PrinterList, PageFilesExistOnlyWhileTheListPrints)
{
    FakePrintSource a, b;
    a.Lines = {12}; // two pages
    b.Lines = {2};
    const Seen seen = printList(engine, {&a, &b});
    ASSERT_EQ(seen.files.size(), 2);
    EXPECT_EQ(QFileInfo(seen.files[0]).fileName(), QStringLiteral("page001.wmf"));
    EXPECT_EQ(QFileInfo(seen.files[1]).fileName(), QStringLiteral("page002.wmf"));
    EXPECT_TRUE(QFileInfo(seen.folder).fileName().startsWith(QStringLiteral("NORV")));
    EXPECT_FALSE(QDir(seen.folder).exists());
    EXPECT_FALSE(engine.ListMode);
    EXPECT_EQ(engine.GetPageCount(), 0);
}

TEST_F(PrinterList, AnswerSheetFollowsTheProblemPagesAndAnEmptyEntryStillPrints)
{
    FakePrintSource a, b;
    a.Lines = {2};
    a.SheetLines = 2;
    b.Lines = {1};
    b.SheetLines = 12; // an entry longer than a page goes on over two
    engine.AnswerSheet = true;
    // The second entry failed to load: it prints its number and an apology.
    const Seen seen = printList(engine, {&a, nullptr, &b});
    EXPECT_EQ(seen.pages, 1);
    EXPECT_EQ(seen.answerPages, 3) << "entry 1, then entry 3 moved whole and continued";
    EXPECT_TRUE(a.SheetPrinting) << "answer controls print while the problem is printing";
    EXPECT_FALSE(a.Printing);
    int apologies = 0;
    for (const TQMXPrintChunk &chunk : seen.chunks)
        apologies += chunk.Block == TQMXPrintChunk::AnswersBlock;
    EXPECT_EQ(apologies, 1);
    EXPECT_TRUE(seen.drawn);
}

// Where the pictures of an answer page stand: each run of dark pixels down
// the column x, as (first row, first dark pixel of that row from `from`).
std::vector<QPoint> darkRuns(const QImage &page, int x, int from)
{
    std::vector<QPoint> runs;
    bool inRun = false;
    for (int y = 0; y < page.height(); ++y) {
        const bool dark = qGray(page.pixel(x, y)) < 128;
        if (dark && !inRun) {
            int left = from;
            while (left < x && qGray(page.pixel(left, y)) >= 128)
                ++left;
            runs.push_back({left, y});
        }
        inRun = dark;
    }
    return runs;
}

// Each entry stands half an inch right of the body's left edge (its number
// before it), its lines one under the other, and the next entry starts a
// quarter of an inch below it; the body starts at the page's margins.
TEST_F(PrinterList, AnswerSheetEntriesStandHalfAnInchInAQuarterInchApart)
{
    FakePrintSource a, b, c;
    for (FakePrintSource *s : {&a, &b, &c})
        s->Lines = {1};
    a.SheetLines = 1;
    b.SheetLines = 2;
    c.SheetLines = 1;
    engine.AnswerSheet = true;
    const Seen seen = printList(engine, {&a, &b, &c});
    ASSERT_EQ(seen.answerImages.size(), 1u);
    const int left = 62, top = 72;     // 0.65 and 0.75 inch at 96 pixels per inch
    const int entry = left + 48;       // half an inch in
    const int line = 96, spacing = 24; // a line of 1 inch, entries a quarter inch apart
    const std::vector<QPoint> runs = darkRuns(seen.answerImages[0], entry + 20, left + 30);
    ASSERT_EQ(runs.size(), 4u);
    // The rich text's own inset puts a picture a few pixels into its line.
    const QPoint inset = runs[0] - QPoint(entry, top);
    EXPECT_GE(inset.x(), 0);
    EXPECT_LE(inset.x(), 8);
    EXPECT_GE(inset.y(), 0);
    EXPECT_LE(inset.y(), 2);
    const std::vector<QPoint> expected = {
        QPoint(entry, top) + inset,                                  // entry 1: one line
        QPoint(entry, top + line + spacing) + inset,                 // entry 2: two lines
        QPoint(entry, top + 2 * line + spacing) + inset,
        QPoint(entry, top + 3 * line + 2 * spacing) + inset,         // entry 3
    };
    EXPECT_EQ(runs, expected);
}

// Fisher-Yates on a seeded source: the same seed gives the same order, and
// each of the six orders of three comes up as often as the others (the swap
// with any index would favour some of them by a ninth).
TEST(PrinterScramble, EveryOrderIsEquallyLikely)
{
    FakePrintSource s[3];
    std::map<std::vector<IQMXPrintSource *>, int> counts;
    Random random(7);
    const int draws = 60000;
    for (int n = 0; n < draws; ++n) {
        std::vector<IQMXPrintSource *> list{&s[0], &s[1], &s[2]};
        TQMXPrinter::ScrambleList(list, random);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto &[order, count] : counts)
        EXPECT_NEAR(count, draws / 6, 500);

    Random r1(11), r2(11);
    std::vector<IQMXPrintSource *> l1{&s[0], &s[1], &s[2]}, l2 = l1;
    TQMXPrinter::ScrambleList(l1, r1);
    TQMXPrinter::ScrambleList(l2, r2);
    EXPECT_EQ(l1, l2);
}
