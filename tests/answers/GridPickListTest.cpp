// The list editor and its pick list: size and placement of the dropped
// list, type-ahead on an injected clock, accepting and refusing a choice,
// double-click stepping, the ellipsis button, and freeing.
#include "answers/GridEditTestGrid.h"

#include <QScreen>
#include <QTest>

namespace {

// Exercises the list editor at cell (1, 1) of a small grid by keys and mouse, as a user would.
// PickGrid supplies the items, the test opens the list through the editor, and keys keep going to
// the editor even while the list is shown. A choice passes from the list to the editor's text and
// on to the grid's cell, so the tests compare these stages to tell a mere selection from an
// accepted one. itemRequests counts how often the grid was asked for items.
QStringList numbered(int n)
{
    QStringList items;
    for (int i = 0; i < n; ++i)
        items << QStringLiteral("item %1").arg(i);
    return items;
}

// A grid whose editor is a pick list and shows without being asked for. The option is set last,
// when the editor kind, style and items are already in place.
struct PickGrid : EditTestGrid
{
    PickGrid(QStringList list, int rows = 0)
    {
        listEditor = true;
        style = TCellEditStyle::cesPickList;
        items = std::move(list);
        dropDownRows = rows;
        SetOptions(Options().with(goAlwaysShowEditor));
    }
};

TEST_F(GridEditorTest, DroppedListIsRowsTimesItemHeightPlusFour)
{
    struct Case { int items, rows, shownRows; };
    // The list shows the smaller of item count and row limit: 20 items with limit 8 give 8, 5
    // items give 5. With a limit of 0 all 20 are shown, and an empty list still opens, 4 pixels
    // high.
    for (const Case c : {Case{20, 8, 8}, Case{20, 0, 20}, Case{5, 8, 5}, Case{0, 8, 0}}) {
        PickGrid g(numbered(c.items), c.rows);
        g.show404x204();
        TKXInplaceEditList *e = g.listEdit();
        ASSERT_TRUE(e);
        pressKey(e, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(e->ListVisible());
        TPopupListbox *list = e->PickList();
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(list->isWindow());
        EXPECT_GE(list->ItemHeight(), 11);
        EXPECT_EQ(list->height(), c.shownRows * list->ItemHeight() + 4) << c.items << " items, rows " << c.rows;
        EXPECT_GE(list->width(), e->width());
        // The list is a window of its own, so its position is in screen coordinates: its corner is
        // the first pixel below the editor.
        EXPECT_EQ(list->geometry().topLeft(), e->mapToGlobal(QPoint(0, e->height())));
        EXPECT_EQ(g.itemRequests, 1);
        // An empty answer does not count as loaded, although the grid was asked once all the same.
        EXPECT_EQ(e->PickListLoaded(), c.items > 0);
    }
}

TEST_F(GridEditorTest, ListOpensAboveTheEditorNearTheScreenBottom)
{
    PickGrid g(numbered(20), 8);
    g.show404x204();
    const QRect screen = g.screen()->geometry();
    // The editor ends about 50 pixels below the grid's top, leaving some 70 to the screen's end.
    // Eight items of at least 11 pixels plus 4 need 92 or more, so the list cannot open downwards.
    g.move(screen.left() + 10, screen.bottom() - 120);
    TKXInplaceEditList *e = g.listEdit();
    ASSERT_TRUE(e);
    pressKey(e, Qt::Key_Down, Qt::AltModifier);
    TPopupListbox *list = e->PickList();
    ASSERT_TRUE(list->isVisible());
    const QPoint editorTop = e->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(list->geometry().top(), editorTop.y() - list->height());
    // QRect::bottom() is the last row inside, so the list ends directly above the editor, with
    // neither gap nor overlap.
    EXPECT_EQ(list->geometry().bottom(), editorTop.y() - 1);
}

TEST_F(GridEditorTest, TypeAheadWithinTwoSecondsSearchesByPrefix)
{
    PickGrid g({"Apple", "apricot", "Banana", "Blueberry", "Cherry"});
    g.show404x204();
    TKXInplaceEditList *e = g.listEdit();
    ASSERT_TRUE(e);
    qint64 now = 100000;
    // The clock reads now by reference, so each step sets the time, in milliseconds, before its
    // key and the test need not wait.
    e->PickList()->Clock = [&now] { return now; };
    pressKey(e, Qt::Key_Down, Qt::AltModifier);
    TPopupListbox *list = e->PickList();
    struct Step { qint64 at; int key; const char *search; const char *selected; };
    // The pause is measured from the previous key, not from the start of the search: "r" comes 3.4
    // s after "a" but still extends it. Case is ignored, as "apr" passes over "Apple" to reach
    // "apricot".
    const Step steps[] = {
        {100000, Qt::Key_A, "a", "Apple"},
        {101500, Qt::Key_P, "ap", "Apple"},
        {103400, Qt::Key_R, "apr", "apricot"}, // 1.9 s after the last key: the search goes on
        {105500, Qt::Key_B, "b", "Banana"},    // 2.1 s of pause: a new search
        {105600, Qt::Key_L, "bl", "Blueberry"},
        {105700, Qt::Key_X, "blx", "Blueberry"}, // no match keeps the selection
    };
    for (const Step &s : steps) {
        now = s.at;
        pressKey(e, s.key); // the editor passes keys on to the shown list
        EXPECT_EQ(list->SearchText(), s.search);
        ASSERT_TRUE(list->currentItem());
        EXPECT_EQ(list->currentItem()->text(), s.selected) << s.search;
    }
    EXPECT_EQ(e->text(), ""); // choosing in the list leaves the text until accepted
    // Backspace drops the whole search text "blx", not one letter, and leaves the selection on
    // "Blueberry" for Return to accept.
    pressKey(e, Qt::Key_Backspace);
    EXPECT_EQ(list->SearchText(), "");
    pressKey(e, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(e->text(), "Blueberry");
    EXPECT_EQ(g.text(1, 1), "Blueberry");
}

TEST_F(GridEditorTest, EscRefusesAndAltDownReopensOnTheText)
{
    PickGrid g({"one", "two", "three"});
    g.texts[{1, 1}] = "two";
    g.show404x204();
    TKXInplaceEditList *e = g.listEdit();
    ASSERT_TRUE(e);
    pressKey(e, Qt::Key_Down, Qt::AltModifier);
    TPopupListbox *list = e->PickList();
    EXPECT_EQ(list->currentRow(), 1);
    pressKey(e, Qt::Key_Down); // the list moves its selection
    EXPECT_EQ(list->currentRow(), 2);
    pressKey(e, Qt::Key_Escape);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(e->text(), "two");
    EXPECT_EQ(g.text(1, 1), "two");
    EXPECT_EQ(g.Row(), 1); // Esc stayed with the list
    pressKey(e, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(e->ListVisible());
    // Reopening selects by the editor's text again, so the refused move to row 2 is forgotten.
    EXPECT_EQ(list->currentRow(), 1);
    pressKey(e, Qt::Key_Up, Qt::AltModifier); // Alt+Up closes and accepts
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(e->text(), "two");
}

TEST_F(GridEditorTest, ButtonClickDropsAndAClickOnAnItemAccepts)
{
    PickGrid g({"red", "green", "blue"});
    g.show404x204();
    TKXInplaceEditList *e = g.listEdit();
    ASSERT_TRUE(e);
    const QPoint button = e->ButtonRect().center();
    QTest::mouseClick(e, Qt::LeftButton, {}, button);
    ASSERT_TRUE(e->ListVisible()); // released on the button: the list stays open
    TPopupListbox *list = e->PickList();
    // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and not
    // to the list itself.
    const QRect itemRect = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(e->text(), "blue");
    EXPECT_EQ(g.text(1, 1), "blue");

    // A second press on the button closes an open list without a choice.
    QTest::mouseClick(e, Qt::LeftButton, {}, button);
    ASSERT_TRUE(e->ListVisible());
    // Moves the selection off "blue"; otherwise accepting and refusing would leave the same text
    // and the check below could not tell them apart.
    pressKey(e, Qt::Key_Up);
    // A press without a release: the list has to close on the press already.
    QTest::mousePress(e, Qt::LeftButton, {}, button);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(e->text(), "blue");
}

TEST_F(GridEditorTest, DoubleClickStepsThroughThePickListAndWraps)
{
    PickGrid g({"a", "b", "c"});
    g.texts[{1, 1}] = "b";
    g.show404x204();
    TKXInplaceEditList *e = g.listEdit();
    ASSERT_TRUE(e);
    // Starting at "b", index 1, the steps go to index 2, wrap to 0 and return to 1. Every step is
    // written to the cell at once and leaves the whole text selected.
    for (const char *expected : {"c", "a", "b"}) {
        QTest::mouseDClick(e, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(e->text(), expected);
        EXPECT_EQ(g.text(1, 1), expected);
        EXPECT_EQ(e->selectedText(), expected);
    }
    EXPECT_EQ(g.itemRequests, 1); // asked once per visit of the cell
    // With the list closed, Down belongs to the grid and moves to row 2. That begins a new visit,
    // so the next drop asks for the items again.
    pressKey(e, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    pressKey(e, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(g.itemRequests, 2);
}

TEST_F(GridEditorTest, EllipsisButtonAndCtrlEnterFireTheButtonEvent)
{
    EditTestGrid g;
    g.listEditor = true;
    g.style = TCellEditStyle::cesEllipsis;
    g.SetOptions(g.Options().with(goAlwaysShowEditor));
    g.show404x204();
    TKXInplaceEditList *e = g.listEdit();
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->ActiveList());
    QTest::mouseClick(e, Qt::LeftButton, {}, e->ButtonRect().center());
    EXPECT_EQ(g.buttonClicks, 1);
    // The button must not stay pressed once the mouse is released.
    EXPECT_FALSE(e->Pressed());
    pressKey(e, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(g.buttonClicks, 2);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(3, 3)); // off the button
    EXPECT_EQ(g.buttonClicks, 2);
}

TEST_F(GridEditorTest, PickListGoesWithDeleteLater)
{
    // QPointer turns null when the list is destroyed, so the test can ask about it after the grid
    // is gone.
    QPointer<TPopupListbox> list;
    {
        PickGrid g({"x", "y"});
        g.show404x204();
        ASSERT_TRUE(g.listEdit());
        pressKey(g.listEdit(), Qt::Key_Down, Qt::AltModifier);
        list = g.listEdit()->PickList();
        ASSERT_TRUE(list->isVisible());
    }
    // No event loop runs here to carry out deleteLater(), so the deferred deletes are sent by
    // hand. The second round covers a delete that is posted while the editor is being destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editor goes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // then its list
    EXPECT_FALSE(list);
}

} // namespace
