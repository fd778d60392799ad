/*
 * Checks how an image button behaves in a group, which face it shows and how large it asks to be.
 * Group builds three buttons with one group index and one scope, and downs() turns their states
 * into a string of digits that is compared after the clicks. The face test takes a single button
 * through its pressed and disabled states instead.
 */
#include "platform/ui/QMXImageButton.h"
#include "problem/QMXResources.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Three choice buttons in separate side panels, as the multiple choice
// places them, grouped under one scope.
struct Group {
    // Each button sits in a panel of its own, so the buttons are not siblings and only the scope
    // joins them. The scope owns the panels, and they own the buttons, so the array needs no
    // cleanup.
    std::unique_ptr<QWidget> scope = std::make_unique<QWidget>();
    TQMXImageButton *buttons[3]{};

    explicit Group(bool allowAllUp)
    {
        for (int i = 0; i < 3; ++i) {
            auto *side = new QWidget(scope.get());
            buttons[i] = new TQMXImageButton(side);
            buttons[i]->SetGroupIndex(1);
            buttons[i]->AllowAllUp = allowAllUp;
            buttons[i]->SetGroupScope(scope.get());
            buttons[i]->SetFace(TQMXImageButton::fcUp, TQMXResources::Instance().ChoicePicture(1));
            buttons[i]->SetFace(TQMXImageButton::fcDown, TQMXResources::Instance().ChoicePicture(2));
            // A simulated mouse click lands at the widget's centre, so the button needs a real
            // size.
            buttons[i]->resize(buttons[i]->sizeHint());
        }
    }
    QString downs() const
    {
        QString s;
        for (auto *b : buttons)
            s += b->Pressed() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

} // namespace

TEST(ImageButton, OneDownPerGroupAndAllUpWhenAllowed)
{
    Group g(true);
    EXPECT_EQ(g.downs(), "000");
    g.buttons[1]->click();
    EXPECT_EQ(g.downs(), "010");
    g.buttons[2]->click();
    EXPECT_EQ(g.downs(), "001");
    g.buttons[2]->click(); // a down button clicked again goes up: the group is all up
    EXPECT_EQ(g.downs(), "000");
    g.buttons[0]->SetPressed(true);
    EXPECT_EQ(g.downs(), "100");
}

TEST(ImageButton, WithoutAllUpTheDownButtonStaysDown)
{
    Group g(false);
    QTest::mouseClick(g.buttons[0], Qt::LeftButton);
    QTest::mouseClick(g.buttons[0], Qt::LeftButton);
    EXPECT_EQ(g.downs(), "100");
    // Group 0 is a plain push button: it clicks but never stays down.
    TQMXImageButton plain;
    int clicks = 0;
    QObject::connect(&plain, &QAbstractButton::clicked, [&] { ++clicks; });
    plain.click();
    // SetPressed() adds no click here, so the count stays at the 1 from click().
    plain.SetPressed(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(plain.Pressed());
}

TEST(ImageButton, FacesFollowTheStateAndFallBackToTheirKin)
{
    TQMXImageButton b;
    b.SetGroupIndex(2);
    const QImage up = TQMXResources::Instance().ChoicePicture(7);
    const QImage down = TQMXResources::Instance().ChoicePicture(8);
    const QImage disabled = TQMXResources::Instance().ChoicePicture(9);
    b.SetFace(TQMXImageButton::fcUp, up);
    b.SetFace(TQMXImageButton::fcDown, down);
    b.SetFace(TQMXImageButton::fcUpDisabled, disabled);
    EXPECT_EQ(b.CurrentFace(), TQMXImageButton::fcUp);
    b.SetPressed(true);
    EXPECT_EQ(b.CurrentFace(), TQMXImageButton::fcDown);
    b.setEnabled(false);
    // No picture was set for this face: CurrentFace() names the face for the state even then.
    EXPECT_EQ(b.CurrentFace(), TQMXImageButton::fcDownDisabled);
    b.SetPressed(false);
    EXPECT_EQ(b.CurrentFace(), TQMXImageButton::fcUpDisabled);
    // The caption sits right of the 15-pixel picture.
    b.setText(QStringLiteral("A."));
    EXPECT_GE(b.sizeHint().width(), 15 + b.fontMetrics().horizontalAdvance(QStringLiteral("A.")));
    EXPECT_EQ(b.sizeHint().height(), std::max(15, b.fontMetrics().height()));
}
