// The essay's editor fills its box however the page sizes the box: the page
// resizes the box while it is hidden and then shows it, and the height fitted
// inside that first resize event (and the width the page gives the box when
// its own scroll bar goes with the taller box) reach the box without an event
// of their own.
#include "answers/QMXEssayControl.h"
#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Paragraphs that wrap in a box 400 pixels wide, the box's first width, and
// not in a box of 650: loaded at 400 they make the box taller than its
// least height, which it shrinks to once wider.
QString paragraphs()
{
    QStringList lines;
    for (int i = 0; i < 7; ++i)
        lines << QStringLiteral("Machine B has the higher NPV at the firm's cost of capital, so it buys B (%1).").arg(i);
    return lines.join(u'\n');
}

// The answer as the essay stores it, written by an editor of its own.
QString storedAnswer()
{
    TQMXEssayControl writer(nullptr, QString(), nullptr);
    writer.Editor()->insertText(paragraphs());
    return writer.GetContentXml();
}

::testing::AssertionResult fillsTheBox(const TQMXEssayControl &control)
{
    const QRect editor = control.Editor()->geometry(), inside = control.rect().adjusted(1, 1, -1, -1);
    if (editor == inside)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "editor " << editor.width() << "x" << editor.height() << " at "
                                         << editor.x() << "," << editor.y() << " in a box of " << control.width()
                                         << "x" << control.height();
}

} // namespace

// A box loaded while hidden at its first width, resized by the page and then
// shown: its first resize event fits it to 150 pixels, and (as the page's own
// scroll bar goes with the taller box) the page widens it, both without an
// event of their own.
TEST(EssayPlacement, BoxResizedWhileHiddenAndThenShownHoldsItsEditorWhole)
{
    for (const bool barGoes : {false, true}) {
        SCOPED_TRACE(barGoes ? "the page's scroll bar goes" : "the page keeps its width");
        QWidget page;
        page.resize(700, 600);
        page.show();
        TQMXEssayControl control(nullptr, QString(), nullptr, &page);
        control.hide();
        ASSERT_TRUE(control.LoadContentXml(storedAnswer()));
        ASSERT_GT(control.height(), TQMXEssayControl::kMinHeight) << "the lines wrap at the first width";
        control.setGeometry(10, 10, 650, control.height());
        // The page laid out anew around the shrunk box: without its scroll
        // bar it gives the box 16 pixels more.
        bool widened = false;
        QObject::connect(control.Editor(), &rv::RichView::formatDone, &control, [&] {
            if (barGoes && !widened && control.height() == TQMXEssayControl::kMinHeight) {
                widened = true;
                control.resize(666, control.height());
            }
        });
        control.show();
        QApplication::processEvents();
        EXPECT_EQ(control.height(), TQMXEssayControl::kMinHeight);
        EXPECT_EQ(control.width(), barGoes ? 666 : 650);
        EXPECT_TRUE(fillsTheBox(control));
    }
}
