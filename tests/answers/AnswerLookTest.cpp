/*
 * Checks the fixed look of answer controls and the life of the popup that shows a student's
 * answer. The holder gets a function that makes the popup and calls it at the first Show; later
 * calls reuse that window. Destroying the holder only schedules the deletion, so the event loop
 * has to run before the window is gone.
 */
#include "problem/QMXAnswerLook.h"
#include "answers/QMXAnsweredPopup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(AnswerLook, ColoursAndCornerMark)
{
    EXPECT_EQ(TQMXAnswerLook::Background(nullptr, false), QColor(Qt::white));
    EXPECT_EQ(TQMXAnswerLook::Background(nullptr, true), QColor(217, 226, 241));
    EXPECT_EQ(TQMXAnswerLook::Border(nullptr, false), QColor(51, 102, 204));
    EXPECT_EQ(TQMXAnswerLook::Border(nullptr, true), QColor(217, 226, 241));
    // A width of 40 puts the right corner at x = 38, with sides 4 long.
    EXPECT_EQ(TQMXAnswerLook::CornerMark(40), QPolygon({QPoint(38, 1), QPoint(34, 1), QPoint(38, 5)}));
}

TEST(AnsweredPopup, MadeOnceShownWithoutActivationAndFreedLater)
{
    int made = 0;
    // Becomes null when the widget is deleted, which makes the deletion observable.
    QPointer<QWidget> popup;
    QWidget control;
    control.resize(60, 20);
    control.show();
    {
        TQMXAnsweredPopup holder([&]() -> QWidget * {
            ++made;
            auto *text = new TQMXAnsweredTextPopup;
            text->SetResponse(QStringLiteral("42"));
            return text;
        });
        EXPECT_EQ(holder.Popup(), nullptr);
        holder.Show(&control);
        holder.Show(&control);
        popup = holder.Popup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(made, 1);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(qobject_cast<QLabel *>(popup.data())->text(), QStringLiteral("You answered  42"));
        holder.Hide();
        EXPECT_FALSE(popup->isVisible());
    }
    // The owner is gone; the window goes at the next turn of the event loop.
    EXPECT_TRUE(popup);
    // Deferred deletions are delivered by hand, as no event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
}
