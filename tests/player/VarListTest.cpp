// The variable inspector over a real problem shown in the panel: the rows of
// the variables grid, the "Current Inputs" blocks, meta data and arrays, the
// row selection and Override with its re-display, the Up and Down keys, the
// rows fitted to their texts and the window state kept between openings.
#include "common/TestSupport.h"
#include "answers/KXCustomGrid.h"
#include "platform/settings/RegistryStore.h"
#include "platform/ui/UiService.h"
#include "player/FormArrayView.h"
#include "player/FormVarList.h"
#include "player/KXStringGrid.h"
#include "player/QMXProblemPanel.h"
#include "player/VarListContent.h"
#include "problem/MathImage.h"
#include "problem/QMXArray.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXVariable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(name)); }

// Collects top-level rows in the order the tree shows them, so comparing the result checks the
// sorting as well as the texts.
QStringList column(const QTreeWidget &list, int col)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(col);
    return texts;
}

// Each test gets its own panel, loaded with the same fixture, and its own temporary settings
// folder, so window state saved by one test cannot reach another. Tests drive the inspector
// through open() and look up rows by name, because row numbers depend on the order of the listed
// objects.
class VarListTest : public ::testing::Test
{
protected:
    // A fatal assertion here skips the test body, so the tests may use problem() without checking
    // it. TearDown still runs in that case, possibly with no panel made yet, which the reset there
    // allows.
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.isValid());
        // The redirect comes before the panel is made, so settings read during its construction
        // already come from the temporary folder.
        RegistryStore::setRootFolder(m_settings.path());
        m_panel.reset(MakeProblemPanel(nullptr));
        m_panel->resize(900, 700);
        m_panel->LoadProblem(fixture("inspector.qmx"), false, false);
        ASSERT_TRUE(problem()) << m_panel->LastLoadError.toStdString();
    }
    void TearDown() override
    {
        // The panel goes first, while the settings root still points to the temporary folder;
        // anything stored on its way out lands there and not under the default root.
        m_panel.reset();
        RegistryStore::setRootFolder({});
    }
    TQMXProblem *problem() const { return m_panel->Problem(); }
    TQMXNamedObject *object(const char *name) const
    {
        return problem()->ObjectManager()->FindObject(QLatin1String(name));
    }
    // Returns null when the panel has no inspector after the request, or one of another type, so
    // callers assert the result before using it.
    TFrmVarList *open()
    {
        m_panel->ShowVariables();
        return qobject_cast<TFrmVarList *>(m_panel->VariableInspector());
    }
    // Gives the first row with that name, or -1 when there is none. Callers hand the result
    // straight to SetRow or Cell, so the name has to be one that the fixture lists.
    int rowOf(TFrmVarList &form, const QString &name) const
    {
        for (int r = 0; r < form.grdVariables->RowCount(); ++r)
            if (form.grdVariables->Cell(VarList::colName, r) == name)
                return r;
        return -1;
    }

    // Members are destroyed in reverse order: the panel, then the scope, then the service the
    // scope points to, then the folder. Keep m_ui before m_scope and m_panel last, or something
    // would outlive what it uses.
    QTemporaryDir m_settings;
    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    std::unique_ptr<TQMXProblemPanel> m_panel;
};

} // namespace

TEST_F(VarListTest, GridListsVariablesThenFieldsThenTablesWithTheirCells)
{
    const QVector<QStringList> rows = VarList::VariableRows(*problem(), false);
    QStringList names;
    for (const QStringList &row : rows)
        names << row[VarList::colName];
    // The arrays A12 and Pair and the controls M1 and B1 are in the same fixture but get no row in
    // this grid.
    EXPECT_EQ(names, QStringList({"amount", "rate", "broken", "npv", "plain", "AT1"}));

    // The value as the text shows it, not the equation form of a reference.
    EXPECT_EQ(rows[0], QStringList({"amount", "12,000", "", "=12000", ""}));
    EXPECT_EQ(rows[1][VarList::colValues], "0.05");
    EXPECT_EQ(rows[1][VarList::colCommon], "yes");
    EXPECT_EQ(rows[1][VarList::colGroup], "g1");
    EXPECT_EQ(rows[1][VarList::colConstraints], ">=0.01, <=0.09, =0.05\nIV[0.05]"); // then the initial values
    // A value that cannot be drawn shows why in its row; the rest stay empty.
    EXPECT_TRUE(rows[2][VarList::colValues].endsWith("Variable <nosuch> does not exist."))
        << rows[2][VarList::colValues].toStdString();
    // Cells from index 2 on are common, constraints and group: a failed value leaves the row in
    // place with its name and the reason.
    EXPECT_EQ(rows[2].mid(2), QStringList({"", "", ""}));
    EXPECT_EQ(rows[3], QStringList({"npv", "~amount*2", "", "Points: 3 Earned: 0", ""}));
    EXPECT_EQ(rows[5], QStringList({"AT1", "", "", "Points: 2 Earned: 0", ""}));

    // Expanded, the solution names the value; the score keeps its decimals.
    object("npv")->Score = 2.5;
    const QVector<QStringList> expanded = VarList::VariableRows(*problem(), true);
    // Expanding replaces the reference by the variable's shown text but does not calculate:
    // ~amount*2 becomes 12,000*2, not 24,000.
    EXPECT_EQ(expanded[3][VarList::colValues], "12,000*2");
    EXPECT_EQ(expanded[3][VarList::colConstraints], "Points: 3 Earned: 2.5");
}

TEST_F(VarListTest, CurrentInputsDescribeEveryGradedControl)
{
    QStringList shown;
    // Kind and text are folded into one string so that a wrong heading level fails too. In the
    // expected list, 1 heads a control, a table column or the current step, 2 heads a section
    // inside it, and 0 is body text or a blank line.
    for (const VarList::Line &line : VarList::InputLines(*problem()))
        shown << QStringLiteral("%1|%2").arg(line.Kind).arg(line.Text);
    const QStringList expected = {
        "1|Input Field: npv", "0|", "2|Answer Rule", "0|Any Numeric", "0|", "2|Solutions", "0|12,000*2", "0|",
        "2|Conditional Messages", "0|~npv > 100: Big,Hint", "0|Default: Hint", "0|", "0|",
        // No default steps: no "Default: " line.
        "1|Input Field: plain", "0|", "2|Answer Rule", "0|Text comparison", "0|", "2|Solutions", "0|cash", "0|",
        "2|Conditional Messages", "0|", "0|",
        "1|Multiple Choice: M1", "0|", "2|Correct Choice", "0|A", "0|", "0|",
        "1|Fill-in the Blank: B1", "0|", "2|Solutions", "0|Liabilities", "0|", "2|Conditional Messages", "0|", "0|",
        "1|Accounting Table: AT1", "0|", "2|Solutions",
        "1|Column 1", "0|Row 2: Cash (Group: entry) [Linked to: col-2 ]",
        "1|Column 2", "0|Row 2: 12,000",
        "1|Current Step: Question", "2|Step Conditional Messages", "0|", "0|~npv < 0: Hint"};
    // Joined into one text, the lists are compared as a whole, and a mismatch is reported with the
    // differing lines instead of two long containers.
    EXPECT_EQ(shown.join('\n').toStdString(), expected.join('\n').toStdString());

    // The grid's current cell is marked.
    TQMXControlInfo *tableInfo = nullptr;
    // The live grid widget is reached through the placed-control record whose object is AT1; the
    // object itself is not the widget.
    for (int i = 0; i < problem()->ObjectManager()->GetControlCount(); ++i)
        if (problem()->ObjectManager()->GetControlInfo(i)->NamedObject == object("AT1"))
            tableInfo = problem()->ObjectManager()->GetControlInfo(i);
    ASSERT_TRUE(tableInfo);
    auto *grid = dynamic_cast<TKXCustomGrid *>(tableInfo->Control.data());
    ASSERT_TRUE(grid);
    // The indices count from 0 while the listing counts from 1, so cell 1, 1 is the "Row 2" line
    // under "Column 2", and that line gets the asterisks in front.
    grid->FocusCell(1, 1, true);
    QStringList texts;
    for (const VarList::Line &line : VarList::InputLines(*problem()))
        texts << line.Text;
    EXPECT_TRUE(texts.contains("***Row 2: 12,000")) << texts.join('\n').toStdString();
}

TEST_F(VarListTest, NothingActiveAndMetaData)
{
    TQMXProblem bare;
    bare.LoadFromFile(fixture("inspector.qmx"));
    // The source id comes from the host and not from the problem file, which is why MetaLines puts
    // it after the blank line that ends the file's own entries.
    bare.Host.SourceId = QStringLiteral("ch1/ex2.qmx");
    // Loaded but never shown: no placed control, no current step.
    const QList<VarList::Line> lines = VarList::InputLines(bare);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Text, "There are no inputs currently active.");

    EXPECT_EQ(VarList::MetaLines(bare),
              QStringList({"atversion=4.1.0", "title=Inspector sample", "", "SourceId=ch1/ex2.qmx"}));
    // An empty exercise id produced no line above; once set, it is added after the source id.
    bare.Host.ExerciseId = QStringLiteral("1.2.3");
    EXPECT_EQ(VarList::MetaLines(bare).last(), "ExerciseId=1.2.3");
}

TEST_F(VarListTest, ArraysListTheirValuesAndOpenSortedByText)
{
    TFrmVarList *form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(column(*form->lstArrays, 0), QStringList({"A12", "Pair"}));
    EXPECT_EQ(column(*form->lstArrays, 1), QStringList({"1,2,3,4,5,6,7,8,9,10,11,12", "12,000,7"}));

    // Clearing the selection does not clear the tree's current item, so this checks that opening
    // depends on the selection.
    form->lstArrays->clearSelection();
    form->ShowSelectedArray(); // nothing selected: nothing opens
    EXPECT_TRUE(form->findChildren<TfrmArrayView *>().isEmpty());

    form->lstArrays->setCurrentItem(form->lstArrays->topLevelItem(0));
    form->ShowSelectedArray();
    QTest::keyClick(form->lstArrays, Qt::Key_Return); // Enter opens a second window beside the first
    // The array windows are children of the inspector, so counting its children counts the open
    // windows. The same array may be open more than once.
    const QList<TfrmArrayView *> windows = form->findChildren<TfrmArrayView *>();
    ASSERT_EQ(windows.size(), 2);
    TfrmArrayView &view = *windows[0];
    EXPECT_EQ(view.windowTitle(), "A12");
    // The indices sort as text, so 10, 11 and 12 come between 1 and 2.
    EXPECT_EQ(column(*view.lstValues, 0),
              QStringList({"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // The values move with their indices: after sorting, the second row holds index 10 and its
    // value 10, not the array's second value.
    EXPECT_EQ(column(*view.lstValues, 1).first(), "1");
    EXPECT_EQ(column(*view.lstValues, 1)[1], "10");
}

TEST_F(VarListTest, SelectionDecidesWhatOverrideMayChange)
{
    TFrmVarList *form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Current Variable Values");
    EXPECT_EQ(form->Problem(), problem());

    // One row of each sort: a variable, an input field and a table. Only the variable may be
    // edited, although the field also has a text to show.
    const struct {
        const char *name;
        bool variable;
        const char *shown;
    } cases[] = {{"amount", true, "12,000"}, {"npv", false, "~amount*2"}, {"AT1", false, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Moving the row is enough to refill the edit box, the label's hint and the enabled
        // states; no click is needed.
        form->grdVariables->SetRow(rowOf(*form, QLatin1String(c.name)));
        EXPECT_EQ(form->edtVariable->text(), QLatin1String(c.shown));
        EXPECT_EQ(form->lblVariable->toolTip(), QLatin1String(c.name));
        EXPECT_EQ(form->btnOVerride->isEnabled(), c.variable);
        EXPECT_EQ(form->edtVariable->isReadOnly(), !c.variable);
    }

    // Up and Down released in the edit box walk the rows, not past either end.
    form->grdVariables->SetRow(0);
    QTest::keyClick(form->edtVariable, Qt::Key_Up);
    EXPECT_EQ(form->grdVariables->Row(), 0);
    QTest::keyClick(form->edtVariable, Qt::Key_Down);
    EXPECT_EQ(form->grdVariables->Row(), 1);
    EXPECT_EQ(form->lblVariable->toolTip(), "rate");
    // Ten presses are more than the six rows need: from row 1 the last row, 5, is reached after
    // four, and the other six must leave it there.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(form->edtVariable, Qt::Key_Down);
    EXPECT_EQ(form->grdVariables->Row(), form->grdVariables->RowCount() - 1);
    form->close();
}

TEST_F(VarListTest, OverrideChangesTheValueAndTheProblemShowsItAgain)
{
    TFrmVarList *form = open();
    ASSERT_TRUE(form);
    const int row = rowOf(*form, QStringLiteral("amount"));
    form->grdVariables->SetRow(row);
    form->edtVariable->setText(QStringLiteral("15,500"));
    // Return in the edit box stands for the whole path: the value is set, the problem is displayed
    // again and the inspector is refilled, all before keyClick returns.
    QTest::keyClick(form->edtVariable, Qt::Key_Return);

    auto *amount = qobject_cast<TQMXVariable *>(object("amount"));
    EXPECT_TRUE(amount->ValueFixed);
    EXPECT_EQ(amount->GetValue().toString(), "15,500");
    // Handed back after the re-display: the grid, the expanded solution
    // and the text's label show the new value.
    ASSERT_EQ(m_panel->VariableInspector(), form);
    // The row number found before the override still fits, because refilling keeps the order of
    // the objects.
    EXPECT_EQ(form->grdVariables->Cell(VarList::colValues, row), "15,500");
    EXPECT_TRUE(form->memInputs->toPlainText().contains("15,500*2"));
    TMathImageControl *image = nullptr;
    for (int i = 0; i < problem()->ObjectManager()->GetControlCount(); ++i) {
        TQMXControlInfo *info = problem()->ObjectManager()->GetControlInfo(i);
        if (info->NamedObject == amount)
            image = qobject_cast<TMathImageControl *>(info->Control.data());
    }
    ASSERT_TRUE(image);
    // The grouping comma typed by the user stays in the variable's text but not in the label's
    // markup: 15,500 becomes 15500.
    EXPECT_EQ(image->Text().toStdString(), "@CNUM{15500}");

    // Override works only on variables.
    int overrides = 0;
    // This replaces the handler in use until now, so from here on an override only raises the
    // counter and leaves the problem alone.
    form->OnOverride = [&overrides](TFrmVarList *) { ++overrides; };
    form->grdVariables->SetRow(rowOf(*form, QStringLiteral("npv")));
    // setText also works on a read-only edit box, and Override() is called directly, so the
    // refusal has to come from Override itself and not from disabled widgets.
    form->edtVariable->setText(QStringLiteral("1"));
    form->Override();
    EXPECT_EQ(overrides, 0);
    form->close();
}

TEST_F(VarListTest, ExpandBoxRefillsTheFieldRows)
{
    TFrmVarList *form = open();
    ASSERT_TRUE(form);
    const int row = rowOf(*form, QStringLiteral("npv"));
    EXPECT_EQ(form->grdVariables->Cell(VarList::colValues, row), "~amount*2");
    // The box starts unchecked because the settings folder is new, so one click switches expansion
    // on.
    form->chbExpand->click();
    EXPECT_EQ(form->grdVariables->Cell(VarList::colValues, row), "12,000*2");
    form->close();
}

TEST_F(VarListTest, RowsFitTheirWrappedTexts)
{
    TKXStringGrid grid;
    grid.Model().SetColCount(2);
    grid.SetColWidth(0, 60);
    grid.SetColWidth(1, 60);
    // The rows are set after the widths. In the first row only the second cell wraps; the second
    // row is short, to show the lower limit of the height.
    grid.SetRows({{"short", "a long text that wraps over several lines in a narrow column"}, {"x", ""}});
    const int narrow = grid.RowHeight(0);
    EXPECT_GT(narrow, 2 * TKXStringGrid::kDefaultRowHeight);
    EXPECT_EQ(grid.RowHeight(1), std::max(TKXStringGrid::kDefaultRowHeight, grid.FittedHeight("x", 60)));
    // Widening the column lowers the row whose text now needs fewer lines.
    grid.SetColWidth(1, 600);
    EXPECT_LT(grid.RowHeight(0), narrow);
    // At 600 pixels the long text no longer decides; the height falls back to what "short" needs
    // in its 60 pixels, or the default height if that is larger.
    EXPECT_EQ(grid.RowHeight(0), std::max(TKXStringGrid::kDefaultRowHeight, grid.FittedHeight("short", 60)));
}

TEST_F(VarListTest, ReopensWhereItWasClosedWithTheSameColumnWidths)
{
    TFrmVarList *form = open();
    ASSERT_TRUE(form);
    // With nothing stored yet, this is the size a first opening gives; the sizes and widths set
    // below differ from it, so a restored value cannot be mistaken for a default.
    EXPECT_EQ(form->size(), QSize(342, 391));
    // No column title is cut ("Common" is wider than 50 pixels in many fonts).
    const QFontMetrics titles(form->grdVariables->horizontalHeader()->font());
    for (int c = 0; c < 4; ++c)
        EXPECT_GT(form->grdVariables->ColWidth(c), titles.horizontalAdvance(VarList::ColumnTitles().at(c))) << c;
    form->move(123, 145);
    form->resize(400, 420);
    form->grdVariables->SetColWidth(0, 90);
    form->grdVariables->SetColWidth(3, 210);
    form->chbExpand->setChecked(true);
    form->close(); // frees the window
    // Without a running event loop a deferred deletion stays pending, so it is delivered by hand.
    // Otherwise the old window would still exist, and the next opening would not have to restore
    // anything.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_panel->VariableInspector());

    form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->pos(), QPoint(123, 145));
    EXPECT_EQ(form->size(), QSize(400, 420));
    EXPECT_EQ(form->grdVariables->ColWidth(0), 90);
    // This column was not changed before closing and comes back with its earlier width.
    EXPECT_EQ(form->grdVariables->ColWidth(1), 100);
    EXPECT_EQ(form->grdVariables->ColWidth(3), 210);
    EXPECT_TRUE(form->chbExpand->isChecked());
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A stored width that is no number leaves the column as it is.
    RegistryStore store;
    // Written only after the window is closed and deleted, since closing stores the widths and
    // would overwrite this text.
    store.writeString(TFrmVarList::RegistryKey() + "\\TFrmVarList", "namewidth", "wide");
    form = open();
    ASSERT_TRUE(form);
    // 75 is the width a new window starts with; the 90 stored earlier has been replaced by the
    // unusable text.
    EXPECT_EQ(form->grdVariables->ColWidth(0), 75);
    form->close();
}

TEST_F(VarListTest, RefusedDuringGradedWorkByMenuToo)
{
    m_panel->setSetting(QStringLiteral("HasSubmitURL"), true);
    m_panel->SetDiagnostics(true);
    m_panel->menuAction("Show Variables")->trigger();
    // The scripted service records the message instead of showing a box that would wait for a
    // user. Comparing the whole list also proves that the refusal is reported just once.
    EXPECT_EQ(m_ui.texts(), QStringList({"Answers can only be displayed during preview."}));
    EXPECT_FALSE(m_panel->VariableInspector());
}
