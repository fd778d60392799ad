// A view that scrolls moves the pixels it showed and paints only what comes
// into view; one that grows or shrinks paints only what it uncovers; a caret
// moved in sight repaints where it was and is, also right after a scroll.
// What the window shows after each such step is what a fresh paint of it
// shows.
#include "common/GoldenImage.h"

#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace rv;

namespace {

// The pixels of the shown editor that differ from a fresh paint once the
// pending paints are done; the caret blinks on a timer: its rectangle is
// left out.
int stale(RichViewEdit &edit)
{
    QApplication::processEvents();
    const QRect caret = edit.caretRect().adjusted(-1, -1, 1, 1);
    return testsupport::stalePixels(edit, QRect(edit.viewport()->mapTo(&edit, caret.topLeft()), caret.size()));
}

// A turn of the wheel over the editor's text (120 a notch).
void wheelUp(RichViewEdit &edit, int delta)
{
    const QPointF at(10, 10);
    QWheelEvent wheel(at, edit.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit.viewport(), &wheel);
}

// Scrolls the editor, then moves its caret with a key that edits nothing;
// the view stays where the scroll left it.
void scrollThen(RichViewEdit &edit, const std::function<void()> &scroll, Qt::Key key,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const int before = edit.verticalScrollBar()->value();
    scroll();
    const int scrolled = edit.verticalScrollBar()->value();
    EXPECT_NE(scrolled, before) << "the view scrolls";
    QTest::keyClick(&edit, key, modifiers);
    EXPECT_EQ(edit.verticalScrollBar()->value(), scrolled) << "the caret moves in sight";
}

struct Step {
    const char *what;
    std::function<void()> step;
};

} // namespace

TEST(RichViewEdit, ScrollingAndResizingLeaveThePictureOfAFreshPaint)
{
    RichViewEdit edit;
    edit.setFrameShape(QFrame::StyledPanel);
    edit.resize(300, 120);
    edit.show();
    edit.setFocus();
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1 of the answer, with a tail").arg(i);
    edit.insertText(lines.join(QLatin1Char('\n')));
    QScrollBar *bar = edit.verticalScrollBar();
    ASSERT_GT(bar->value(), 0) << "the caret at the end scrolled the view";

    ASSERT_EQ(stale(edit), 0) << "after the insertion";
    const Step steps[] = {
        {"to the top", [&] { QTest::keyClick(&edit, Qt::Key_Home, Qt::ControlModifier); }},
        {"down past the foot", [&] {
             for (int i = 0; i < 9; ++i)
                 QTest::keyClick(&edit, Qt::Key_Down);
         }},
        {"a page down", [&] { QTest::keyClick(&edit, Qt::Key_PageDown); }},
        {"the bar a few pixels up", [&] { bar->setValue(bar->value() - 7); }},
        {"typed after the bar moved", [&] { QTest::keyClicks(&edit, QStringLiteral("xy")); }},
        // Caret moves in sight repaint only where the caret was and is.
        {"a word left", [&] { QTest::keyClick(&edit, Qt::Key_Left, Qt::ControlModifier); }},
        {"a character right", [&] { QTest::keyClick(&edit, Qt::Key_Right); }},
        {"a character selected", [&] { QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier); }},
        {"the selection dropped", [&] { QTest::keyClick(&edit, Qt::Key_Left); }},
        // A scroll with the caret in sight moves the caret's pixels with the
        // text; a caret move right after it, which edits nothing, repaints
        // where the caret then shows, not where it stood before the scroll.
        // The caret stands in the middle of the view: the scrolls keep it in
        // sight, and the moves scroll nothing back.
        {"three lines up", [&] {
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(&edit, Qt::Key_Up);
         }},
        {"the bar a few pixels down, then left", [&] {
             scrollThen(edit, [&] { bar->setValue(bar->value() + 6); }, Qt::Key_Left);
         }},
        {"the wheel a third of a notch up, then right", [&] {
             scrollThen(edit, [&] { wheelUp(edit, 40); }, Qt::Key_Right);
         }},
        {"the bar a few pixels up, then a word left", [&] {
             scrollThen(edit, [&] { bar->setValue(bar->value() - 5); }, Qt::Key_Left, Qt::ControlModifier);
         }},
        {"the bar to its end", [&] { bar->setValue(bar->maximum()); }},
        {"taller", [&] { edit.resize(300, 200); }},
        {"shorter", [&] { edit.resize(300, 90); }},
        {"wider", [&] { edit.resize(360, 90); }},
        {"narrower", [&] { edit.resize(240, 90); }},
    };
    for (const auto &s : steps) {
        s.step();
        EXPECT_EQ(stale(edit), 0) << s.what;
    }
}

// An edit repaints the band of lines it changed, from the tops of their
// tallest glyphs: deleting capitals leaves nothing of them on screen.
TEST(RichViewEdit, DeletingCapitalsLeavesNoneOfThemOnScreen)
{
    RichViewEdit edit;
    edit.resize(420, 260);
    edit.show();
    edit.setFocus();
    // Accented capitals reach nearly to the top of their line.
    edit.insertText(QStringLiteral("ÉTÉ ABOVE THE LINE\nÀ L'ÉCOLE WHAT MAKES TALL\nÉMILE MARKS BELOW"));
    ASSERT_EQ(stale(edit), 0) << "after the insertion";
    const Step steps[] = {
        {"the last capital of the last line", [&] { QTest::keyClick(&edit, Qt::Key_Backspace); }},
        {"a capital in the middle line", [&] {
             QTest::keyClick(&edit, Qt::Key_Up);
             QTest::keyClick(&edit, Qt::Key_Backspace);
         }},
        {"the first capital of the first line", [&] {
             QTest::keyClick(&edit, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClick(&edit, Qt::Key_Delete);
         }},
    };
    for (const auto &s : steps) {
        s.step();
        EXPECT_EQ(stale(edit), 0) << s.what;
    }
}
