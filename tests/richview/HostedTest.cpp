// The hosted-control contract and baseline placement of controls in a line.
#include "richview/RichTestSupport.h"
#include "platform/richview/RVLayout.h"
#include "platform/richview/RVPainter.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace rv;
using rvtest::FakeControl;

// A control answers a message through the return value of send and, for the baseline, through the
// integer passed by pointer; the numbers are fixed values that both sides must agree on.
TEST(Hosted, MessageNumbersAndSend)
{
    EXPECT_EQ(hosted::QM_GETBASELINE, 1357);
    EXPECT_EQ(hosted::QM_CANPRINTSELF, 1358);
    EXPECT_EQ(hosted::QM_PRINTSELF, 1359);

    FakeControl answering(40, 20, 5, true);
    // 77 is neither the descent of 5 nor the cleared value 0, so each check of d proves that send
    // or the control wrote to it.
    std::int32_t d = 77;
    EXPECT_NE(hosted::send(&answering, hosted::QM_GETBASELINE, 0, &d), 0);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(hosted::send(&answering, hosted::QM_CANPRINTSELF, 0, nullptr), 1);

    QLineEdit plain; // knows nothing of the contract: answers 0 everywhere
    d = 77;
    EXPECT_EQ(hosted::send(&plain, hosted::QM_GETBASELINE, 0, &d), 0);
    EXPECT_EQ(d, 0) << "the integer is cleared before asking";
    EXPECT_EQ(hosted::send(&plain, hosted::QM_CANPRINTSELF, 0, nullptr), 0);
    // A number outside the contract also gets 0, the same answer as "no".
    EXPECT_EQ(hosted::send(&plain, 4242, 0, nullptr), 0);
}

// Descent table: (reported descent or none, spacing) -> where the control's and
// the item's bottom edges land relative to the text baseline.
TEST(Hosted, ControlsSitOnTheBaselineByTheirDescent)
{
    struct Case {
        std::optional<int> descent;
        int spacing;
        int controlBottom; // below the baseline
        // The control's bottom plus the spacing: a descent of 12 with spacing 2 puts the item's
        // edge 14 below the baseline.
        int itemBottom;
    } cases[] = {
        {5, 1, 5, 6},
        {std::nullopt, 1, 0, 1},
        {std::nullopt, 0, 0, 0},
        {0, 3, 0, 3},
        {12, 2, 12, 14},
    };
    for (const Case &c : cases) {
        StyleSheet sheet;
        RVData d;
        rvtest::addText(d, QStringLiteral("Price x = "));
        auto *ctl = new FakeControl(60, 24, c.descent);
        ControlItem *item = rvtest::addControl(d, ctl, false, c.spacing);
        rvtest::addText(d, QStringLiteral(" dollars"), 0, false);
        // The item's descent includes the spacing, and a control that reports none counts as 0, so
        // it stands on the baseline.
        EXPECT_EQ(item->descent(), c.spacing + c.descent.value_or(0));

        FormattedData fd = Layout::format(d, sheet, 500);
        // The width of 500 must hold all three items on one line, since the checks below read only
        // lines[0].
        ASSERT_EQ(fd.lines.size(), 1u);
        const Box *b = fd.boxOfItem(1);
        ASSERT_NE(b, nullptr);
        const qreal baseline = fd.lines[0].baseline;
        EXPECT_DOUBLE_EQ(b->rect.bottom() - baseline, c.itemBottom);
        // inner() is the box without its spacing: for the first case rect ends 6 below the
        // baseline and inner() 5.
        EXPECT_DOUBLE_EQ(b->inner().bottom() - baseline, c.controlBottom);
        EXPECT_DOUBLE_EQ(b->inner().height(), 24);
        // The surrounding text shares the baseline.
        EXPECT_DOUBLE_EQ(fd.boxOfItem(0)->baseline, baseline);
        const auto placed = placedControls(fd);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].rect.size(), QSize(60, 24));
        // releaseControl hands the widget back to the caller, so it is deleted here while the item
        // stays in d.
        delete item->releaseControl();
    }
}

TEST(Hosted, MiddleAlignmentAndShift)
{
    StyleSheet sheet;
    RVData d;
    rvtest::addText(d, QStringLiteral("abc"));
    auto *ctl = new FakeControl(20, 40);
    ControlItem *mid = rvtest::addControl(d, ctl, false, 0);
    mid->vAlign = VAlign::Middle;
    // With no descent and no spacing its bottom would lie on the baseline, so the shift alone
    // accounts for the 4 px checked below.
    auto *ctl2 = new FakeControl(20, 10);
    ControlItem *up = rvtest::addControl(d, ctl2, false, 0);
    up->vShift = 4;
    up->vShiftAbs = true;
    FormattedData fd = Layout::format(d, sheet, 500);
    const Box *text = fd.boxOfItem(0);
    const Box *m = fd.boxOfItem(1);
    const Box *u = fd.boxOfItem(2);
    // Middle: centred on the middle of the text's body.
    const qreal textMid = (text->rect.top() + text->rect.bottom()) / 2;
    // The tolerance leaves room for a position rounded by half a pixel.
    EXPECT_NEAR((m->rect.top() + m->rect.bottom()) / 2, textMid, 0.51);
    // Absolute shift raises the bottom 4 px above the baseline.
    EXPECT_DOUBLE_EQ(u->rect.bottom(), fd.lines[0].baseline - 4);
}

TEST(Hosted, SelfPrintingOnlyWhenTheControlSaysSo)
{
    Document doc;
    rvtest::addText(doc.data(), QStringLiteral("a"));
    auto *self = new FakeControl(30, 12, std::nullopt, true);
    // Same size and descent as the other control; only the answer about printing itself differs.
    auto *picture = new FakeControl(30, 12, std::nullopt, false);
    rvtest::addControl(doc.data(), self);
    rvtest::addControl(doc.data(), picture);
    QImage img = renderToImage(doc, 300);
    EXPECT_EQ(self->printCalls, 1);
    EXPECT_EQ(picture->printCalls, 0);
    EXPECT_EQ(self->lastRect.size(), QSize(30, 12));
    // The rectangle handed to the control is in the image's coordinates, so its centre must show
    // what the control painted.
    EXPECT_EQ(img.pixelColor(self->lastRect.center()), QColor(Qt::darkGreen));
}

TEST(Hosted, ControlsKeepTheirSizeInInchesOnPaper)
{
    StyleSheet sheet;
    RVData d;
    rvtest::addText(d, QStringLiteral("x"));
    rvtest::addControl(d, new FakeControl(48, 24, 6), false, 1);
    // 192 dots per inch is twice the screen's 96, so 48 by 24 becomes 96 by 48, and descent 6 plus
    // spacing 1 becomes 14.
    FormattedData fd = Layout::format(d, sheet, 3000, 192);
    const Box *b = fd.boxOfItem(1);
    EXPECT_DOUBLE_EQ(b->inner().width(), 96);
    EXPECT_DOUBLE_EQ(b->inner().height(), 48);
    EXPECT_DOUBLE_EQ(b->rect.bottom() - fd.lines[0].baseline, 14);
    RVData empty;
    // With no items, even an index past the end gives 0.
    EXPECT_EQ(empty.paragraphStart(3), 0);
    EXPECT_EQ(empty.paragraphEnd(0), 0);
}
