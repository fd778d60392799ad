// The accounting grid over a table: the text each cell shows on the main
// grid and the two copies, before and after locking; the layout it takes
// from the table; Tab over the input cells; typing and choosing through its
// editor; hints; drawing; and "Save Table..." as comma-separated values.
#include "answers/AccountingTestSetup.h"
#include "answers/GridEditTestGrid.h"

#include "answers/PopupListbox.h"
#include "answers/QMXAccountingCsv.h"
#include "answers/QMXAccountingGrid.h"
#include "answers/QMXAccountingInPlaceEdit.h"
#include "platform/ui/UiService.h"

#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Account, amount, amount: a heading row, two entry rows, a total.
const QByteArray kJournal =
    "<acctable name='AT1' format='(#,###)' allowdollar='1' allownegparen='1'>"
    "<lists><list name='Accounts'><item text=''/><item text='Cash'/><item text='Sales'/></list>"
    "<list name='NoBlank'><item text='Cash'/><item text='Sales'/></list></lists>"
    "<columns><col widthm='12'/><col widthm='8'/><col widthm='8'/></columns><rows>"
    "<row><cell text='Account' bold='1' underline='single'/><cell text='Debit' align='Right'/><cell text='Credit' align='Right'/></row>"
    "<row><cell type='inputlist' list='Accounts' listitem='1'/><cell type='inputfield' text='1200' align='Right'/><cell/></row>"
    "<row><cell type='inputlist' list='NoBlank' listitem='1'/><cell/><cell type='inputfield' text='1200' align='Right'/></row>"
    "<row><cell text='Total'/><cell text='1200' isnumber='1' align='Right' underline='double'/><cell text='-1200' isnumber='1' align='Right'/></row>"
    "</rows></acctable>";

struct GridSetup {
    AccountingSetup s;
    TQMXAccountingGrid grid;

    explicit GridSetup(const QByteArray &xml = kJournal, TQMXAccountingGridKind kind = {})
        : s(xml), grid(nullptr, kind)
    {
        s.info.Control = &grid;
        grid.SetAutoSize(true);
        grid.SetTable(s.table);
        if (!kind.IsCopy() && s.table->HasInputCells())
            grid.SetOptions(grid.Options().with(goEditing).with(goAlwaysShowEditor));
    }
    // Shown offscreen in an active window with the focus: the grid enters
    // on its first input cell and shows its editor there.
    void show()
    {
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        QApplication::processEvents();
    }
    TQMXAccountingInPlaceEdit *editor() const { return grid.Editor(); }
    QImage render()
    {
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        grid.render(&image);
        return image;
    }
};

TQMXAccountingShownCell shownAt(GridSetup &g, const char *address, TQMXAccountingGridKind kind)
{
    TQMXAccountingCell *cell = g.s.cell(address);
    EXPECT_TRUE(cell) << address;
    if (!cell)
        return {};
    return TQMXAccountingShownCell::Of(*cell, kind);
}

const TQMXAccountingGridKind kMain{}, kOutput{true, false}, kResponse{false, true};

struct ProbeGrid : TQMXAccountingGrid {
    using TQMXAccountingGrid::GetTabTarget;
};

class AccountingGridTest : public GridEditorTest
{
};

} // namespace

TEST(AccountingShownCell, TextByGridAndLock)
{
    struct Case {
        const char *what;
        const char *address;
        const char *typed; // B2's entry; A2 chooses Sales (wrong)
        bool lock;
        TQMXAccountingGridKind kind;
        const char *text;
    };
    const Case cases[] = {
        {"typed text as typed", "B2", "1,2OO", false, kMain, "1,2OO"},
        {"blank main entry", "B2", "", false, kMain, " "},
        {"blank response entry", "B2", "", false, kResponse, "nothing"},
        {"output copy: the correct value", "B2", "", false, kOutput, "1,200"},
        {"locked wrong: the correct value", "B2", "1000", true, kMain, "1,200"},
        {"locked right: the typed value formatted", "B2", "1200.00", true, kMain, "1,200"},
        {"locked response copy keeps the entry", "B2", "1000", true, kResponse, "1000"},
        {"list: the choice", "A2", "", false, kMain, "Sales"},
        {"list: output copy", "A2", "", false, kOutput, "Cash"},
        {"list: locked wrong shows the correct item", "A2", "", true, kMain, "Cash"},
        {"list: unanswered response", "A3", "", false, kResponse, "nothing"},
        {"negative in parentheses", "C4", "", false, kMain, "(1,200)"},
        {"fixed text", "A1", "", false, kMain, "Account"},
    };
    for (const Case &c : cases) {
        GridSetup g;
        g.s.cell("B2")->SetTypedText(QString::fromLatin1(c.typed));
        g.s.cell("A2")->SetChosenItem(2);
        if (c.lock) {
            g.s.grade();
            g.s.table->LockInput(&g.s.info);
        }
        EXPECT_EQ(shownAt(g, c.address, c.kind).Text, QString::fromUtf8(c.text)) << c.what;
    }
}

TEST(AccountingShownCell, NumbersLineUpWithParenthesesAndCurrency)
{
    GridSetup g;
    // A right-aligned positive keeps room for ")"; a negative in parentheses needs none.
    EXPECT_TRUE(shownAt(g, "B4", kMain).ReserveParen);
    EXPECT_FALSE(shownAt(g, "C4", kMain).ReserveParen);
    EXPECT_FALSE(shownAt(g, "B4", kMain).Currency);

    GridSetup dollars("<acctable name='AT1'><columns><col/></columns><rows><row><cell text='-1234.5' isnumber='1'/></row>"
                      "<row><cell text='7' isnumber='1' format='#,###'/></row>"
                      "<row><cell text='1/0' isnumber='1'/></row></rows></acctable>");
    const TQMXAccountingShownCell money = shownAt(dollars, "A1", kMain);
    EXPECT_TRUE(money.Currency); // the default mask "$(#,###.##)": the sign is drawn apart
    EXPECT_EQ(money.Text, "(1,234.50)");
    EXPECT_FALSE(money.ReserveParen);
    // A left-aligned negative without parentheses keeps the room, so it lines up.
    dollars.s.cell("A2")->Text = QStringLiteral("-7");
    EXPECT_EQ(shownAt(dollars, "A2", kMain).Text.trimmed(), "-7");
    EXPECT_TRUE(shownAt(dollars, "A2", kMain).ReserveParen);
    const TQMXAccountingShownCell broken = shownAt(dollars, "A3", kMain);
    EXPECT_EQ(broken.Text, "!!ERROR");
    EXPECT_FALSE(broken.Error.isEmpty());
}

TEST(AccountingShownCell, RightAnswerWithTheWrongSignShowsTheCorrectSign)
{
    GridSetup g("<acctable name='AT1'><columns><col/></columns><rows><row><cell type='inputfield' text='-500' ignorenegative='1' format='#,###'/>"
                "</row></rows></acctable>");
    g.s.cell("A1")->SetTypedText(QStringLiteral("500"));
    EXPECT_EQ(g.s.grade(), gcCorrect);
    g.s.table->LockInput(&g.s.info);
    EXPECT_EQ(shownAt(g, "A1", kMain).Text, "-500");
}

TEST_F(AccountingGridTest, TakesItsLayoutFromTheTable)
{
    GridSetup g(QByteArray(kJournal).replace("allownegparen='1'", "allownegparen='1' borderwidth='2' bordercolor='clRed'"));
    const int m = QFontMetrics(g.grid.Font().toQFont()).horizontalAdvance(QLatin1Char('m'));
    EXPECT_EQ(g.grid.ColCount(), 3);
    EXPECT_EQ(g.grid.RowCount(), 4);
    EXPECT_EQ(g.grid.ColWidths(0), 12 * m);
    const int line = QFontMetrics(g.grid.Font().toQFont()).height();
    // Insets 2 + 2, input margins 2 + 2, and the underline's 3 or 5.
    EXPECT_EQ(g.grid.RowHeights(1), line + 8);
    EXPECT_EQ(g.grid.RowHeights(3), line + 8 + 5);
    EXPECT_EQ(g.grid.FrameWidth(), 2);
    EXPECT_EQ(g.grid.FrameColor(), Colors::clRed);
    const QSize cells(12 * m + 16 * m, (line + 11) + 2 * (line + 8) + (line + 13));
    EXPECT_EQ(g.grid.size(), cells + QSize(4, 4));
    // A column sized by hand keeps its width in m.
    g.grid.SetColWidths(1, 10 * m);
    EXPECT_DOUBLE_EQ(g.s.table->GetColumn(1)->WidthM, 10.0);
}

TEST_F(AccountingGridTest, TabWalksTheInputCells)
{
    GridSetup g;
    g.grid.FocusFirstInputCell();
    EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(0, 1));
    const QPoint forward[] = {{1, 1}, {0, 2}, {2, 2}, {0, 1}};
    for (const QPoint &next : forward) {
        g.grid.KeyDown(Qt::Key_Tab, Qt::NoModifier);
        EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), next);
    }
    g.grid.KeyDown(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(2, 2));
    // Text cells never become current.
    g.grid.FocusCell(0, 0, true);
    EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(2, 2));

    GridSetup single("<acctable name='AT1'><columns><col/><col/></columns><rows><row><cell text='x'/>"
                     "<cell type='inputfield' text='1'/></row></rows></acctable>");
    ProbeGrid probe;
    probe.SetTable(single.s.table);
    int col = 1, row = 0;
    EXPECT_FALSE(probe.GetTabTarget(false, col, row));
    EXPECT_FALSE(probe.GetTabTarget(true, col, row));
    GridSetup none("<acctable name='AT1'><columns><col/></columns><rows><row><cell text='x'/></row></rows></acctable>");
    probe.SetTable(none.s.table);
    col = row = 0;
    EXPECT_FALSE(probe.GetTabTarget(false, col, row));
}

TEST_F(AccountingGridTest, TypedMinusShowsAsEnDashAndIsStoredAsHyphen)
{
    GridSetup g;
    g.show();
    ASSERT_TRUE(g.editor());
    EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(0, 1)); // entered on the first input cell
    pressKey(g.editor(), Qt::Key_Tab);
    ASSERT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(1, 1));
    EXPECT_TRUE(g.editor()->isVisible());
    EXPECT_EQ(g.editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QTest::keyClicks(g.editor(), "-5");
    EXPECT_EQ(g.editor()->text(), QString(QChar(0x2013)) + QLatin1Char('5'));
    EXPECT_EQ(g.s.cell("B2")->TypedText(), "-5");
    // Checking stores what is being typed and the editor goes.
    g.editor()->setText(QStringLiteral("12x"));
    g.grid.FocusCellForEditing(2, 2);
    EXPECT_EQ(g.s.grade(), gcIncorrect); // A2 is blank: the first failing cell decides
    g.s.cell("A2")->SetChosenItem(1);
    g.s.cell("A3")->SetChosenItem(1);
    g.s.cell("C3")->SetTypedText(QStringLiteral("1200"));
    EXPECT_EQ(g.s.grade(), gcIncorrectWithMessage);
    EXPECT_EQ(g.s.info.GradeMessage, "The value entered is not a valid number.");
    // The editor opens on the cell the message is about.
    EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(1, 1));
    EXPECT_TRUE(g.editor()->isVisible());
    EXPECT_EQ(g.editor()->text(), "12x");
}

TEST_F(AccountingGridTest, EditorFrameTakesTheProblemsAccountingColour)
{
    GridSetup plain;
    plain.show();
    ASSERT_TRUE(plain.editor());
    EXPECT_EQ(plain.editor()->FrameColor(), QColor(Qt::black));
    GridSetup green;
    green.s.problem.DisplaySettings.ActiveAccountingColor = RGBColor(0, 128, 0);
    green.show();
    ASSERT_TRUE(green.editor());
    EXPECT_EQ(green.editor()->FrameColor(), QColor(0, 128, 0));
}

TEST_F(AccountingGridTest, PickListOffersABlankAndStoresTheItemIndex)
{
    GridSetup g;
    g.show();
    TQMXAccountingInPlaceEdit *e = g.editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EditStyle(), TCellEditStyle::cesPickList);
    EXPECT_TRUE(e->isReadOnly());
    // The list has a blank item of its own: no other is added.
    pressKey(e, Qt::Key_Down);
    ASSERT_TRUE(e->ListVisible());
    EXPECT_EQ(e->PickList()->count(), 3);
    pressKey(e, Qt::Key_Down);
    pressKey(e, Qt::Key_Down);
    pressKey(e, Qt::Key_Return);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(g.s.cell("A2")->ChosenItem(), 1);
    EXPECT_EQ(e->text(), "Cash");
    // Tab onto a list drops it; this list has no blank: one is put first.
    pressKey(e, Qt::Key_Tab);
    pressKey(e, Qt::Key_Tab);
    ASSERT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(0, 2));
    EXPECT_TRUE(e->ListVisible());
    ASSERT_EQ(e->PickList()->count(), 3);
    EXPECT_EQ(e->PickList()->item(0)->text(), "");
    pressKey(e, Qt::Key_Down);
    pressKey(e, Qt::Key_Down);
    pressKey(e, Qt::Key_Return);
    EXPECT_EQ(g.s.cell("A3")->ChosenItem(), 0); // "Cash", the list's first item
    pressKey(e, Qt::Key_Down);
    pressKey(e, Qt::Key_Up);
    pressKey(e, Qt::Key_Return);
    EXPECT_EQ(g.s.cell("A3")->ChosenItem(), -1); // the added blank is no choice
}

TEST_F(AccountingGridTest, LockedWrongCellShowsTheCorrectValueItsMarkAndWhatWasAnswered)
{
    GridSetup g;
    g.show();
    g.s.cell("A2")->SetChosenItem(1);
    g.s.cell("B2")->SetTypedText(QStringLiteral("1000"));
    EXPECT_EQ(g.s.grade(), gcIncorrect);
    g.s.table->LockInput(&g.s.info);
    EXPECT_FALSE(g.grid.Options().contains(goEditing));
    EXPECT_FALSE(g.editor() && g.editor()->isVisible());
    EXPECT_EQ(g.grid.HintFor(1, 1), "You answered: 1000");
    EXPECT_EQ(g.grid.HintFor(2, 2), "You answered: nothing");
    EXPECT_EQ(g.grid.HintFor(0, 1), ""); // right
    EXPECT_EQ(g.grid.HintFor(0, 0), "");

    // Hovering a cell sets its hint.
    const QRect b2 = g.grid.CellRect(1, 1).translated(g.grid.ClientRect().topLeft());
    QMouseEvent move(QEvent::MouseMove, QPointF(b2.center()), QPointF(g.grid.mapToGlobal(b2.center())), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&g.grid, &move);
    EXPECT_EQ(g.grid.toolTip(), "You answered: 1000");

    // The corner mark on the wrong cell, the answered shade on the right one.
    const QImage image = g.render();
    EXPECT_EQ(QColor(image.pixel(b2.right(), b2.top())), QColor(191, 35, 36));
    EXPECT_EQ(QColor(image.pixel(b2.right() - 5, b2.top())), QColor(191, 35, 36));
    EXPECT_NE(QColor(image.pixel(b2.right() - 6, b2.top() + 5)), QColor(191, 35, 36));
    const QRect a2 = g.grid.CellRect(0, 1).translated(g.grid.ClientRect().topLeft());
    EXPECT_EQ(QColor(image.pixel(a2.right(), a2.top())), QColor(217, 226, 241));
}

TEST_F(AccountingGridTest, DrawsInputBoxesAndDoubleBorders)
{
    GridSetup g("<acctable name='AT1'><columns><col/><col/></columns><rows><row>"
                "<cell type='inputfield' text='1'/><cell text='x' border='-3,0,0,4' fill='clYellow'/></row></rows></acctable>");
    const QImage image = g.render();
    const QRect a = g.grid.CellRect(0, 0), b = g.grid.CellRect(1, 0);
    // The input box, 2 pixels inside the cell, outlined in the active border colour.
    EXPECT_EQ(QColor(image.pixel(a.left() + 2, a.top() + 5)), QColor(51, 102, 204));
    EXPECT_EQ(QColor(image.pixel(a.left() + 1, a.top() + 5)), QColor(Qt::white));
    // A top width of -3: the outer and the inner line with the fill between.
    EXPECT_EQ(QColor(image.pixel(b.center().x(), b.top())), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(b.center().x(), b.top() + 1)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(image.pixel(b.center().x(), b.top() + 2)), QColor(Qt::black));
    // A right width of 4: four lines.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QColor(image.pixel(b.right() - i, b.center().y())), QColor(Qt::black)) << i;
    EXPECT_EQ(QColor(image.pixel(b.right() - 4, b.center().y())), QColor(Qt::yellow));
}

TEST(AccountingCsv, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(TQMXAccountingCsv::Write({{"Cash", "1,200", ""}, {"say \"hi\"", "a\nb", " x"}}),
              QByteArray("Cash,\"1,200\",\r\n\"say \"\"hi\"\"\",\"a\nb\",\" x\"\r\n"));
    EXPECT_EQ(TQMXAccountingCsv::Write({{QString::fromUtf8("€5")}}), QByteArray("\xE2\x82\xAC" "5\r\n"));
}

TEST_F(AccountingGridTest, SaveTableWritesTheTableAsShown)
{
    GridSetup g;
    g.s.cell("A2")->SetChosenItem(1);
    g.s.cell("B2")->SetTypedText(QStringLiteral("-5"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    ScriptedUiService ui;
    ScopedUiService scoped(&ui);
    ui.queueFileName(path);
    QAction *save = nullptr;
    for (QAction *a : g.grid.ContextMenu()->actions())
        if (a->text() == QLatin1String("Save Table..."))
            save = a;
    ASSERT_TRUE(save);
    save->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Account,Debit,Credit\r\nCash,-5,\r\n,,\r\nTotal,\"1,200\",\"(1,200)\"\r\n"));
    ASSERT_EQ(ui.requests().size(), 2);
    EXPECT_EQ(ui.requests()[0].type, ScriptedUiService::Request::SaveFile);
    EXPECT_EQ(ui.requests()[0].defaultSuffix, "csv"); // a name typed without one
    EXPECT_EQ(ui.requests()[1].text, QStringLiteral("File ") + path + QStringLiteral("has been saved."));
    // Cancelled: nothing is written and nothing said.
    ui.clear();
    save->trigger();
    EXPECT_EQ(ui.requests().size(), 1);
}

// Start Over clears the table and sends the grid back to its first input
// cell with the editor shown there, as the load leaves it: from a cell
// further on, and from the first cell when its editor had been hidden.
TEST_F(AccountingGridTest, StartOverReturnsToTheFirstInputCellWithItsEditor)
{
    struct Case {
        const char *what;
        int tabs;         // Tabs from the first input cell before the clear
        bool hideEditor;  // the editor hidden before the clear
    };
    const Case cases[] = {{"from C3", 3, false}, {"from A2, its editor hidden", 0, true}};
    for (const Case &c : cases) {
        GridSetup g;
        g.show();
        ASSERT_TRUE(g.editor()) << c.what;
        for (int i = 0; i < c.tabs; ++i)
            pressKey(g.editor(), Qt::Key_Tab);
        if (c.hideEditor)
            g.grid.HideEditorKeepingText();
        g.s.table->ClearInput(&g.s.info);
        QApplication::processEvents();
        EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(0, 1)) << c.what;
        EXPECT_TRUE(g.editor()->isVisible()) << c.what;
        EXPECT_EQ(g.editor()->geometry().center().y(), g.grid.CellRect(0, 1).center().y()) << c.what;
    }
}

// The window's activation gives the focus back to the cell the student was
// in; focus that comes from elsewhere enters on the first input cell.
TEST_F(AccountingGridTest, WindowActivationGivesTheFocusBackToTheCellItLeft)
{
    GridSetup g;
    g.show();
    ASSERT_TRUE(g.editor());
    pressKey(g.editor(), Qt::Key_Tab);
    pressKey(g.editor(), Qt::Key_Tab);
    ASSERT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(0, 2));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    ASSERT_FALSE(g.grid.isAncestorOf(QApplication::focusWidget()));
    QApplication::setActiveWindow(&g.grid);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), g.editor());
    EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(0, 2));
    // Taken away and given again within the window: it enters anew.
    g.editor()->clearFocus();
    g.grid.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QPoint(g.grid.Col(), g.grid.Row()), QPoint(0, 1));
}
