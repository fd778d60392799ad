// The essay's editor fills its box however the page sizes the box: the page
// resizes the box while it is hidden and then shows it, and the height fitted
// inside that first resize event (and the width the page gives the box when
// its own scroll bar goes with the taller box) reach the box without an event
// of their own.
#include "answers/EssayShown.h"

#include "answers/QMXEssayControl.h"
#include "platform/richview/RichViewEdit.h"

#include <QApplication>
#include <QScrollBar>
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
// shown: its first resize event fits it to 150 pixels.
TEST(EssayPlacement, BoxResizedWhileHiddenAndThenShownHoldsItsEditorWhole)
{
    QWidget page;
    page.resize(700, 600);
    page.show();
    TQMXEssayControl control(nullptr, QString(), nullptr, &page);
    control.hide();
    ASSERT_TRUE(control.LoadContentXml(storedAnswer()));
    ASSERT_GT(control.height(), TQMXEssayControl::kMinHeight) << "the lines wrap at the first width";
    control.setGeometry(10, 10, 650, control.height());
    control.show();
    QApplication::processEvents();
    EXPECT_EQ(control.height(), TQMXEssayControl::kMinHeight);
    EXPECT_TRUE(fillsTheBox(control));
}

// The same answer resumed in a page that needs its scroll bar only while the
// box is at its first height: as the box shrinks the bar goes, and the box
// widens with the page.
TEST(EssayPlacement, BoxWidenedAsThePageDropsItsScrollBarHoldsItsEditorWhole)
{
    // Saved work as the player stores it.
    QByteArray review;
    {
        ShownEssay s;
        s.type(paragraphs());
        s.problem->StoreResponses();
        review = s.problem->SaveReviewDataToString().toUtf8();
    }
    for (const int pageHeight : {520, 600, 680, 900}) {
        SCOPED_TRACE(pageHeight);
        ShownEssay r(review, QStringLiteral("answers/essay.qmx"), false, QSize(700, pageHeight));
        TQMXEssayControl *control = r.control();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->height(), TQMXEssayControl::kMinHeight);
        EXPECT_TRUE(fillsTheBox(*control));
    }
}
