// Keeping the user out of every window while a modal wait runs.
#include "common/WaitLimit.h"
#include "platform/ui/WindowBlock.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Lets the window system's queued events through until `window` is the
// active one, or a bounded number of rounds have passed.
bool becomesActive(QWidget *window)
{
    for (int round = 0; round < 100 && QApplication::activeWindow() != window; ++round)
        QCoreApplication::processEvents();
    return QApplication::activeWindow() == window;
}

} // namespace

// The windows are disabled while the block lasts and enabled again after
// it, all but one that was disabled before; the window that was active gets
// the activation back from a dialog shown meanwhile.
TEST(WindowBlock, DisablesTheWindowsAndGivesTheActivationBack)
{
    QWidget page;
    QWidget other;
    QWidget disabled;
    for (QWidget *w : {&page, &other, &disabled}) {
        w->resize(200, 100);
        w->show();
    }
    disabled.setEnabled(false);
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page, testsupport::kWaitLimitMs));
    {
        Ui::WindowBlock block;
        EXPECT_FALSE(page.isEnabled());
        EXPECT_FALSE(other.isEnabled());
        QWidget dialog;
        dialog.resize(100, 50);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::kWaitLimitMs));
        dialog.hide();
    }
    EXPECT_TRUE(page.isEnabled());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(disabled.isEnabled()) << "a window disabled before stays so";
    EXPECT_TRUE(becomesActive(&page));
}
