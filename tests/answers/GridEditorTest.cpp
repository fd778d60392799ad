// The in-place editor as the grid drives it: placement inside the cell's
// border, loading and storing text, its keys, read-only cells.
#include "answers/GridEditTestGrid.h"

#include <QTest>

namespace {

using Keys = QVector<std::pair<int, Qt::KeyboardModifiers>>;

// EditTestGrid records a key before its base class handles it, so a key is found here even if the
// grid then does nothing with it. The modifiers must match exactly: a recorded Ctrl+Delete is not
// found by a search for plain Delete.
bool gridGot(const EditTestGrid &g, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return g.keys.contains(std::pair<int, Qt::KeyboardModifiers>{key, mods});
}

// The border is a QRect used as four separate insets, not as an area: left and top come from its
// first point, right and bottom from its second.
TEST_F(GridEditorTest, EditorLiesInsideTheCellBorder)
{
    struct Case { const char *what; int col, row, span; QRect border; };
    const Case cases[] = {
        {"no border", 1, 1, 1, QRect(QPoint(0, 0), QPoint(0, 0))},
        {"border 2,1,2,1", 2, 1, 1, QRect(QPoint(2, 1), QPoint(2, 1))},
        {"span of three, less the border", 1, 2, 3, QRect(QPoint(2, 1), QPoint(2, 1))},
    };
    for (const Case &c : cases) {
        EditTestGrid g;
        g.border = c.border;
        g.spans[{c.col, c.row}] = c.span;
        g.show404x204();
        g.FocusCell(c.col, c.row, true);
        pressKey(&g, Qt::Key_F2);
        ASSERT_TRUE(g.InplaceEditor()) << c.what;
        EXPECT_TRUE(g.InplaceEditor()->isVisible()) << c.what;
        const QRect cell = g.CellRect(c.col, c.row);
        // A span also covers the lines between its columns: three columns give 64 * 3 + 2 = 194
        // pixels.
        EXPECT_EQ(cell.width(), 64 * c.span + (c.span - 1)) << c.what;
        // Each side loses its own inset, so the span of 194 pixels with 2 at the left and 2 at the
        // right leaves an editor 190 wide.
        const QRect expected(cell.left() + c.border.left(), cell.top() + c.border.top(),
                             cell.width() - c.border.left() - c.border.right(),
                             cell.height() - c.border.top() - c.border.bottom());
        // CellRect counts from the client area and geometry() from the widget's corner, so the
        // expected rectangle is shifted by the client area's origin before the two are compared.
        EXPECT_EQ(g.InplaceEditor()->geometry(), expected.translated(g.ClientRect().topLeft())) << c.what;
    }
}

TEST_F(GridEditorTest, LoadsTheCellAndStoresWhatIsTyped)
{
    EditTestGrid g;
    g.texts[{1, 1}] = "abc";
    g.texts[{1, 2}] = "xyz";
    g.show404x204();
    pressKey(&g, Qt::Key_F2);
    TKXInplaceEdit *e = g.InplaceEditor();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text(), "abc");
    EXPECT_FALSE(e->hasSelectedText()); // F2 leaves the caret at the end
    EXPECT_EQ(e->cursorPosition(), 3);
    EXPECT_TRUE(e->hasFocus());
    QTest::keyClicks(e, "de");
    EXPECT_EQ(g.text(1, 1), "abcde"); // the cell follows every change
    pressKey(e, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_FALSE(g.EditorMode()); // moving away without goAlwaysShowEditor ends editing

    // A typed character opens the editor with that character over the text.
    pressKey(&g, Qt::Key_Q);
    // Posted events are run before the text is read, so that a character handed on through the
    // event queue has arrived.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(g.EditorMode());
    // The "xyz" of the cell is gone, not extended. The pointer e from the first cell is still
    // good, as the same editor object now serves cell (1, 2).
    EXPECT_EQ(e->text(), "q");
    EXPECT_EQ(g.text(1, 2), "q");
    EXPECT_EQ(g.EditorCell(), (TCellCoord{1, 2}));
}

// The limit has three cases in these tests: -1 refuses every change, 0 (the default of
// EditTestGrid) let five characters in above, and a positive number caps the length.
TEST_F(GridEditorTest, LimitMinusOneIsReadOnlyButCtrlDeleteReachesTheGrid)
{
    EditTestGrid g;
    g.limit = -1;
    g.texts[{1, 1}] = "fixed";
    g.show404x204();
    pressKey(&g, Qt::Key_F2);
    TKXInplaceEdit *e = g.InplaceEditor();
    ASSERT_TRUE(e);
    QTest::keyClicks(e, "zz");
    pressKey(e, Qt::Key_Backspace);
    // Home puts the caret before the text, so that the Delete after it has a character it could
    // remove. At the end of the text it would change nothing in any case.
    pressKey(e, Qt::Key_Home);
    pressKey(e, Qt::Key_Delete);
    pressKey(e, Qt::Key_X, Qt::ControlModifier);
    pressKey(e, Qt::Key_Insert, Qt::ShiftModifier);
    e->paste();
    EXPECT_EQ(e->text(), "fixed");
    EXPECT_EQ(g.text(1, 1), "fixed");
    // Plain Delete stays with the editor even though it can change nothing there; passing it on
    // would let the grid act on a key meant for the text.
    EXPECT_FALSE(gridGot(g, Qt::Key_Delete));
    pressKey(e, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(gridGot(g, Qt::Key_Delete, Qt::ControlModifier));

    // With a limit, the text stops at it.
    EditTestGrid limited;
    limited.limit = 3;
    limited.show404x204();
    pressKey(&limited, Qt::Key_F2);
    QTest::keyClicks(limited.InplaceEditor(), "abcdef");
    EXPECT_EQ(limited.text(1, 1), "abc");
}

TEST_F(GridEditorTest, EnterClosesOrTogglesTheSelectionUnderAlwaysShow)
{
    EditTestGrid g;
    g.texts[{1, 1}] = "12";
    g.show404x204();
    // Return opens the editor with the whole text selected, while F2 leaves the caret at the end
    // with no selection.
    pressKey(&g, Qt::Key_Return);
    ASSERT_TRUE(g.InplaceEditor());
    EXPECT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_TRUE(g.InplaceEditor()->hasSelectedText()); // loading selects all
    pressKey(g.InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(g.EditorMode());
    // Closing only hides the editor. InplaceEditor() still returns the object, so visibility and
    // EditorMode() tell whether editing goes on, not a null check.
    EXPECT_FALSE(g.InplaceEditor()->isVisible());
    EXPECT_TRUE(g.hasFocus());

    EditTestGrid always;
    always.texts[{1, 1}] = "12";
    always.SetOptions(always.Options().with(goAlwaysShowEditor));
    always.show404x204();
    TKXInplaceEdit *e = always.InplaceEditor();
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->selectedText(), "12");
    // With goAlwaysShowEditor there is nothing to close, so Return switches between two states:
    // caret at the end (position 2 of "12") and all selected.
    pressKey(e, Qt::Key_Return);
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 2);
    pressKey(e, Qt::Key_Return);
    EXPECT_EQ(e->selectedText(), "12");
    EXPECT_TRUE(always.EditorMode());
    EXPECT_TRUE(e->isVisible());
}

TEST_F(GridEditorTest, HorizontalArrowsLeaveTheEditorOnlyAtTheTextEndsUnderAlwaysShow)
{
    struct Case { const char *what; bool always; int caret; int key; Qt::KeyboardModifiers mods; bool toGrid; };
    // The text "ab" has its ends at carets 0 and 2, and 1 is inside. Ctrl+Right goes to the grid
    // even from inside, and without goAlwaysShowEditor the arrow stays in the editor even at the
    // end.
    const Case cases[] = {
        {"right at the end", true, 2, Qt::Key_Right, {}, true},
        {"right inside the text", true, 1, Qt::Key_Right, {}, false},
        {"ctrl+right inside the text", true, 1, Qt::Key_Right, Qt::ControlModifier, true},
        {"left at the start", true, 0, Qt::Key_Left, {}, true},
        {"left inside the text", true, 1, Qt::Key_Left, {}, false},
        {"right at the end without always-show", false, 2, Qt::Key_Right, {}, false},
    };
    for (const Case &c : cases) {
        EditTestGrid g;
        g.texts[{2, 1}] = "ab";
        g.texts[{1, 1}] = "ab";
        g.texts[{3, 1}] = "ab";
        // Column 2 has a neighbour to move to on both sides, so a key that reaches the grid always
        // shows as a changed column.
        g.FocusCell(2, 1, true);
        if (c.always)
            g.SetOptions(g.Options().with(goAlwaysShowEditor));
        g.show404x204();
        pressKey(&g, Qt::Key_F2);
        TKXInplaceEdit *e = g.InplaceEditor();
        ASSERT_TRUE(e) << c.what;
        e->setCursorPosition(c.caret);
        pressKey(e, c.key, c.mods);
        EXPECT_EQ(g.Col() != 2, c.toGrid) << c.what;
    }
}

TEST_F(GridEditorTest, GridKeysFromTheEditor)
{
    EditTestGrid g;
    g.SetOptions(g.Options().with(goTabs).with(goAlwaysShowEditor));
    g.show404x204();
    TKXInplaceEdit *e = g.InplaceEditor();
    ASSERT_TRUE(e);
    pressKey(e, Qt::Key_Tab);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.EditorCell(), (TCellCoord{2, 1})); // the editor followed to the new cell
    EXPECT_TRUE(e->isVisible());
    // These keys are checked only for reaching the grid; where they move the current cell is left
    // to the navigation tests.
    for (int key : {Qt::Key_Escape, Qt::Key_PageDown, Qt::Key_Up})
        pressKey(e, key);
    EXPECT_TRUE(gridGot(g, Qt::Key_Escape));
    EXPECT_TRUE(gridGot(g, Qt::Key_PageDown));
    EXPECT_TRUE(gridGot(g, Qt::Key_Up));
    pressKey(e, Qt::Key_Insert);
    EXPECT_TRUE(gridGot(g, Qt::Key_Insert));
    EXPECT_TRUE(e->hasFocus());
}

// With columns of 65 and rows of 25 pixels, lines included, the point (90, 60) lies in column 1
// (from 65) and row 2 (from 50).
TEST_F(GridEditorTest, ClickOnTheCurrentCellEditsAndScrollingCarriesTheEditor)
{
    EditTestGrid g;
    // Thirty rows are far more than 204 pixels can show, which leaves room for the scroll below.
    g.SetRowCount(30);
    g.border = QRect(QPoint(2, 1), QPoint(2, 1));
    g.show404x204();
    const QPoint o = g.ClientRect().topLeft();
    QTest::mouseClick(&g, Qt::LeftButton, {}, o + QPoint(90, 60)); // (1, 2): moves there
    EXPECT_EQ(g.Row(), 2);
    EXPECT_FALSE(g.InplaceEditor());
    QTest::mouseClick(&g, Qt::LeftButton, {}, o + QPoint(90, 60)); // the current cell: edits
    ASSERT_TRUE(g.InplaceEditor());
    EXPECT_TRUE(g.InplaceEditor()->isVisible());
    g.SetTopRow(2);
    // Row 2 now stands right under the fixed row. The editor must move with its cell and keep the
    // border's inset of 2 and 1, or it would cover another row's text.
    EXPECT_EQ(g.InplaceEditor()->geometry().topLeft(), o + g.CellRect(1, 2).topLeft() + QPoint(2, 1));
}

TEST_F(GridEditorTest, EditorGoesWithDeleteLaterWhenTheGridGoes)
{
    // QPointer turns null when its object is destroyed, so it can tell a living editor from a
    // deleted one without touching freed memory.
    QPointer<TKXInplaceEdit> editor;
    {
        EditTestGrid g;
        g.show404x204();
        pressKey(&g, Qt::Key_F2);
        editor = g.InplaceEditor();
        ASSERT_TRUE(editor);
    }
    ASSERT_TRUE(editor); // still there until deferred deletions run
    EXPECT_FALSE(editor->isVisible());
    // The editor outlives its grid for a while, so it is hidden and cut loose from it. Code that
    // runs in the editor during that time must expect a null Grid().
    EXPECT_EQ(editor->Grid(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
}

} // namespace

namespace {

TEST_F(GridEditorTest, AlwaysShownEditorAppearsWithTheGridWithoutFocus)
{
    EditTestGrid g;
    g.texts[{1, 1}] = "7";
    g.SetOptions(g.Options().with(goAlwaysShowEditor));
    // The grid is shown by hand, because show404x204 would also activate the window and set the
    // focus, which this case must do without.
    g.resize(404, 204);
    g.show();
    ASSERT_TRUE(g.InplaceEditor());
    EXPECT_TRUE(g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.InplaceEditor()->text(), "7");
}

} // namespace

namespace {

TEST_F(GridEditorTest, LeavingTheGridEndsEditingUnlessAlwaysShown)
{
    for (bool always : {false, true}) {
        QWidget window;
        // Both widgets are children of the window and are deleted with it at the end of each
        // round, so nothing here deletes them.
        auto *g = new EditTestGrid;
        g->setParent(&window);
        auto *other = new QLineEdit(&window);
        // The line edit sits below the grid, which is 204 pixels high, so neither covers the
        // other.
        other->move(0, 220);
        if (always)
            g->SetOptions(g->Options().with(goAlwaysShowEditor));
        g->resize(404, 204);
        window.show();
        QApplication::setActiveWindow(&window);
        g->setFocus();
        pressKey(g, Qt::Key_F2);
        ASSERT_TRUE(g->InplaceEditor());
        ASSERT_TRUE(g->InplaceEditor()->hasFocus());
        pressKey(g->InplaceEditor(), Qt::Key_A);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(g->EditorMode(), always);
        EXPECT_EQ(g->InplaceEditor()->isVisible(), always);
        // Each change is stored as it is typed, so ending the editing by a loss of focus neither
        // has to save the text nor takes it back.
        EXPECT_EQ(g->text(1, 1), "a"); // the typed text stays in the cell
    }
}

} // namespace
