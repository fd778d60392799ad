// The layout section as a model: the arrangement rules for every layout
// type, separators, print widths, and reading and writing the section.
#include "problem/QMXLayoutManager.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

// Frames keep 10 at the sides of the page and 10 between each other, so two columns share 800 - 30
// = 770. Where one frame sits above another, the upper gets its content height of 100, and the
// lower starts at 110 and takes the remaining 490. A frame that the layout type does not use comes
// back as an empty rectangle.
TEST(LayoutGeometry, ArrangementTable)
{
    // Page 800 x 600, content 100 px in every frame, minimum height 58.
    TQMXArrangeInput in;
    in.W = in.CW = 800;
    in.CH = 600;
    in.FrameCount = 3;
    in.MinHeight = {58, 58, 58};
    in.ContentHeight = [](int, int) { return 100; };
    const int w = (800 - 30) / 2; // 385
    struct Case {
        TQMXLayoutType type;
        std::array<QRect, 3> rects;
    } cases[] = {
        {qmxFull, {QRect(10, 0, 780, 600), QRect(), QRect()}},
        {qmxTopBottom, {QRect(10, 0, 780, 100), QRect(10, 110, 780, 490), QRect()}},
        {qmxLeftRight, {QRect(10, 0, w, 600), QRect(10 + w + 10, 0, w, 600), QRect()}},
        {qmxSplitTop, {QRect(10, 0, w, 100), QRect(w + 20, 0, w, 100), QRect(10, 110, 780, 490)}},
        {qmxSplitLeft, {QRect(10, 0, w, 100), QRect(w + 20, 0, w, 600), QRect(10, 110, w, 490)}},
        {qmxSplitRight, {QRect(10, 0, w, 600), QRect(w + 20, 0, w, 100), QRect(w + 20, 110, w, 490)}},
        {qmxSplitBottom, {QRect(10, 0, 780, 100), QRect(10, 110, 770 - w, 490), QRect(770 - w + 20, 110, w, 490)}},
    };
    for (const Case &c : cases) {
        in.Type = c.type;
        const auto r = ArrangeFrames(in);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r[size_t(i)], c.rects[size_t(i)]) << LayoutTypeWords().at(c.type).toStdString() << " frame " << i;
    }
}

TEST(LayoutGeometry, TallContentIsCutAndNothingGoesNegative)
{
    TQMXArrangeInput in;
    in.Type = qmxTopBottom;
    in.W = in.CW = 800;
    in.CH = 600;
    in.FrameCount = 2;
    in.MinHeight = {0, 6 * 16 - 2, 0};
    in.ContentHeight = [](int, int) { return 5000; };
    auto r = ArrangeFrames(in);
    // The content asks for 5000, but the lower frame must keep its minimum of 94. The upper one is
    // cut to 600 - 94 - 20 = 486, the gap takes 10 and the lower one gets 104, which adds up to
    // 600 again.
    EXPECT_EQ(r[0].height(), 600 - 94 - 20);
    EXPECT_EQ(r[1].height(), 94 + 10); // its minimum plus 10 below the gap
    // A page smaller than the minimum: heights clamp at 0.
    in.CH = 50;
    // The side margins alone would leave a width of 10 - 20 = -10, and a minimum height of 94 does
    // not fit in 50.
    in.W = in.CW = 10;
    r = ArrangeFrames(in);
    for (const QRect &b : r) {
        EXPECT_GE(b.width(), 0);
        EXPECT_GE(b.height(), 0);
    }
    // splitbottom with a frame 2 width of 200.
    in = {};
    in.Type = qmxSplitBottom;
    in.W = in.CW = 800;
    in.CH = 600;
    in.FrameCount = 3;
    // The number in the name is an index: the third frame gets 200 and the second the other 570,
    // where a width of 0 gives 385 each.
    in.Frame2Width = 200;
    in.ContentHeight = [](int, int) { return 50; };
    r = ArrangeFrames(in);
    EXPECT_EQ(r[2].width(), 200);
    EXPECT_EQ(r[1].width(), 800 - 30 - 200);
    // Fewer frames fall back: one frame of splittop is full.
    in.Type = qmxSplitTop;
    in.FrameCount = 1;
    // A frame alone on the page takes the full 600, although its content is only 50 high.
    EXPECT_EQ(ArrangeFrames(in)[0], QRect(10, 0, 780, 600));
}

TEST(LayoutGeometry, SeparatorsAndPrintWidths)
{
    const std::array<QRect, 3> f{QRect(10, 0, 385, 100), QRect(405, 0, 385, 100), QRect(10, 110, 780, 490)};
    const auto s = SeparatorRects(qmxSplitTop, 3, f, 2);
    ASSERT_EQ(s.size(), 2u);
    // The columns leave a gap from 395 to 405, and the separator starts at its middle, 400. It
    // stops 5 short of the frames' top and bottom, while the horizontal one below runs the full
    // 780.
    EXPECT_EQ(s[0], QRect(400, 5, 2, 90));
    EXPECT_EQ(s[1], QRect(10, 105, 780, 2));

    TQMXProblem problem;
    TQMXLayoutManager *layout = problem.GetLayoutManager();
    layout->AddFrame(QStringLiteral("a"));
    layout->AddFrame(QStringLiteral("b"));
    layout->AddFrame(QStringLiteral("c"));
    // The frames share a print width of 745 with 10 between columns: (745 - 10) / 2 gives 367,
    // rounded down, and a fixed 200 leaves 745 - 10 - 200 = 535. A frame that the type leaves out
    // has width 0.
    struct Case {
        TQMXLayoutType type;
        int w2;
        std::array<int, 3> widths;
    } cases[] = {{qmxFull, 0, {745, 0, 0}},          {qmxTopBottom, 0, {745, 745, 0}},
                 {qmxLeftRight, 0, {367, 367, 0}},    {qmxSplitTop, 0, {367, 367, 745}},
                 {qmxSplitLeft, 0, {367, 367, 367}},  {qmxSplitBottom, 0, {745, 367, 367}},
                 {qmxSplitBottom, 200, {745, 535, 200}}};
    for (const Case &c : cases) {
        layout->LayoutType = c.type;
        layout->GetFrame(2)->Width = c.w2;
        // Window names match in any case: the frame was added as "a".
        EXPECT_EQ(layout->GetWindowTextWidth(QStringLiteral("A")), c.widths[0]);
        EXPECT_EQ(layout->GetWindowTextWidth(QStringLiteral("b")), c.widths[1]);
        EXPECT_EQ(layout->GetWindowTextWidth(QStringLiteral("C")), c.widths[2]);
    }
    EXPECT_EQ(layout->GetWindowTextWidth(QStringLiteral("nowhere")), 0);
}

TEST(LayoutSection, ReadsTypesFramesAndWarnsOfMissingWindows)
{
    TQMXProblem problem;
    problem.LoadFromBytes(R"(<qmx version="4.1"><windows><window name="w"/></windows>
        <layout type="SplitBottom"><frame window="w" width="30%" minlines="4"/><frame window="gone"/></layout></qmx>)");
    TQMXLayoutManager *layout = problem.GetLayoutManager();
    EXPECT_EQ(layout->LayoutType, qmxSplitBottom);
    // The frame whose window is missing still counts; the message below reports it.
    ASSERT_EQ(layout->GetFrameCount(), 2);
    EXPECT_EQ(layout->GetFrame(0)->Width, 30);
    EXPECT_EQ(layout->GetFrame(0)->MinLines, 4);
    EXPECT_TRUE(problem.Messages().join('\n').contains("Window <gone> referenced in layout section does not exist."));
    const QByteArray saved = problem.SaveToBytes(false);
    // Saving writes the normal form: the type in lower case and the width without its percent
    // sign.
    EXPECT_TRUE(saved.contains(R"(<layout type="splitbottom"><frame window="w" minlines="4" width="30"/>)")) << saved.constData();

    TQMXProblem plain;
    plain.LoadFromBytes(R"(<qmx version="4.1"><layout/></qmx>)");
    EXPECT_EQ(plain.GetLayoutManager()->LayoutType, qmxTopBottom);
}
