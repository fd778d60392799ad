// Grading the accounting table: each cell's grade under the table's number
// options and masks, the code and partial score, grouped accounts answered
// in any order, conditions that name cells, and the instruction line.
#include "answers/AccountingTestSetup.h"

#include "answers/QMXAccountingMessage.h"
#include "expr/QMXValueKinds.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a table whose single cell, A1, is an input field. Both arguments are pasted into the tags
// as they are, so they must be whole attributes with single-quoted values, such as "text='12'", or
// empty.
QByteArray oneField(const char *tableAttrs, const char *cellAttrs)
{
    // The leading QByteArray makes each + a byte-array join; adding two plain char pointers would
    // not compile.
    return QByteArray("<acctable name='AT1' ") + tableAttrs + "><columns><col/></columns><rows><row>"
           "<cell type='inputfield' " + cellAttrs + "/></row></rows></acctable>";
}

// Two grouped accounts with their amounts linked beside them, and a total.
const QByteArray kGrouped =
    "<acctable name='AT1'><lists><list name='Accounts'><item text=''/><item text='Cash'/><item text='Rent'/>"
    "<item text='Sales'/><item text='Wages'/><item text='Supplies'/></list></lists>"
    "<columns><col/><col/></columns><rows>"
    "<row><cell type='inputlist' list='Accounts' listitem='2' group='exp' links='B1'/><cell type='inputfield' text='100'/></row>"
    "<row><cell type='inputlist' list='Accounts' listitem='5' group='EXP' links='B2'/><cell type='inputfield' text='250'/></row>"
    "<row><cell text='Total'/><cell type='inputfield' text='350'/></row>"
    "</rows>"
    "<msgwrong><expr>@B1.iswrong</expr><display step='s1'/></msgwrong></acctable>";

// Fills the five input cells of kGrouped. a1 and a2 are item indexes counted from 0 with the blank
// item included, so 2 is Rent, 3 is Sales and 5 is Supplies. B3 gets its right total each time, so
// a test's outcome turns on the other four cells.
void answerGrouped(AccountingSetup &s, int a1, const char *b1, int a2, const char *b2)
{
    s.cell("A1")->SetChosenItem(a1);
    s.cell("B1")->SetTypedText(QString::fromLatin1(b1));
    s.cell("A2")->SetChosenItem(a2);
    s.cell("B2")->SetTypedText(QString::fromLatin1(b2));
    s.cell("B3")->SetTypedText(QStringLiteral("350"));
}

} // namespace

TEST(AccountingGradeCell, NumbersUnderTheTablesOptions)
{
    // The expected code separates text that cannot be read as a number (gcIncorrectWithMessage)
    // from a readable number that is wrong (gcIncorrect). " -1,200 " is readable despite its
    // spaces and comma, so against 1200 it is plainly wrong. Under "(#,###)" the correct 1234.567
    // becomes 1235, which an entry of 1234.567 misses; the default mask keeps two decimals and
    // gives 1234.57. A defined text may be an expression: "2*6" accepts 12.
    const struct {
        const char *table;
        const char *cell;
        const char *typed;
        TQMXGradeCode code;
    } cases[] = {
        {"allownegparen='1'", "text='-1200'", "(1,200)", gcCorrect},
        {"", "text='-1200'", "(1,200)", gcIncorrectWithMessage}, // parentheses not allowed: no number
        {"allowdollar='1'", "text='1200'", "$1,200", gcCorrect},
        {"", "text='1200'", "$1,200", gcIncorrectWithMessage},
        {"", "text='1200'", " -1,200 ", gcIncorrect},
        // Only the correct value is rounded to the mask.
        {"format='(#,###)'", "text='1234.567'", "1235", gcCorrect},
        {"format='(#,###)'", "text='1234.567'", "1234.567", gcIncorrect},
        {"format='(#,###)'", "text='-1234.567'", "-1235", gcCorrect},
        {"", "text='1234.567'", "1234.57", gcCorrect}, // the default "$(#,###.##)"
        {"", "text='-500' ignorenegative='1'", "500", gcCorrect},
        {"", "text='-500'", "500", gcIncorrect},
        {"", "text='-500'", "-500", gcCorrect},
        {"", "text='2*6'", "12", gcCorrect},
        {"", "text='12'", "12x", gcIncorrectWithMessage},
        {"format='.##'", "text='0.25'", ".25", gcCorrect}, // no integer places: a leading point reads
        {"", "text='0.25'", ".25", gcIncorrectWithMessage},
        {"", "", "", gcCorrect},   // no answer defined, none given
        {"", "", "5", gcIncorrect}, // no answer defined: any entry is wrong
        {"", "text='~missing'", "5", gcIncorrect}, // the correct value fails
    };
    for (const auto &c : cases) {
        // A fresh setup for each case keeps the message, message cell and grid focus of one
        // grading out of the next.
        AccountingSetup s(oneField(c.table, c.cell));
        ASSERT_TRUE(s.table);
        s.cell("A1")->SetTypedText(QString::fromLatin1(c.typed));
        const TQMXGradeCode code = s.grade();
        EXPECT_EQ(code, c.code) << c.table << " " << c.cell << " typed " << c.typed;
        // A1 is the table's one cell, so the table and the cell must agree on whether the answer
        // is right.
        EXPECT_EQ(s.table->IsCorrect(), code == gcCorrect);
        EXPECT_EQ(s.cell("A1")->IsCorrect(), code == gcCorrect) << c.cell << " typed " << c.typed;
        // A message also has to name its cell and move the grid there. Grid positions count from 0
        // with the column first, so A1 is column 0, row 0.
        if (code == gcIncorrectWithMessage) {
            EXPECT_EQ(s.info.GradeMessage, "The value entered is not a valid number.");
            EXPECT_EQ(s.table->MessageCell, s.cell("A1"));
            EXPECT_EQ(s.grid.FocusedCol, 0);
            EXPECT_EQ(s.grid.FocusedRow, 0);
        }
    }
}

TEST(AccountingGradeCell, UnreadableCorrectAnswer)
{
    // "1/" is an unfinished expression, so the defined answer yields no number. The entry 5 is
    // readable, which puts the failure on the definition and not on the student.
    AccountingSetup s(oneField("", "text='1/'"));
    s.cell("A1")->SetTypedText(QStringLiteral("5"));
    EXPECT_EQ(s.grade(), gcIncorrect);
    EXPECT_TRUE(s.info.GradeMessage.isEmpty());
    EXPECT_EQ(s.table->MessageCell, s.cell("A1")); // the grid moves there
    // The same entry is graded again with just the mode changed: the text about the bad definition
    // appears in preview, while the earlier grading gave a plain wrong answer without a message.
    s.problem.Modes.PreviewTestItem = true;
    EXPECT_EQ(s.grade(), gcIncorrectWithMessage);
    EXPECT_EQ(s.info.GradeMessage, "***Defined correct answer is not a valid number");
}

TEST(AccountingGrade, PartialScore)
{
    // D1 has no text and so no defined answer. The %1 takes extra table attributes; replace()
    // edits in place, so each block below works on its own copy of this constant.
    const QByteArray table = "<acctable name='AT1' %1><columns><col/><col/><col/><col/></columns><rows><row>"
                             "<cell type='inputfield' text='1'/><cell type='inputfield' text='2'/>"
                             "<cell type='inputfield' text='3'/><cell type='inputfield'/></row></rows></acctable>";
    {
        AccountingSetup s(QByteArray(table).replace("%1", ""));
        // Without a points attribute the maximum is the number of cells with a defined answer: A1,
        // B1 and C1, but not D1.
        EXPECT_EQ(s.table->GetDefaultPoints(), 3);
        // Nothing typed: empty.
        EXPECT_TRUE(s.table->IsEmpty(&s.info));
        EXPECT_EQ(s.grade(), gcEmpty);
        EXPECT_EQ(s.table->Score, 0);
        // What the editor shows counts: it is in its cell as it is typed.
        s.grid.Type(0, 0, QStringLiteral("1"));
        EXPECT_FALSE(s.table->IsEmpty(&s.info));
        s.cell("B1")->SetTypedText(QStringLiteral("2"));
        s.cell("C1")->SetTypedText(QStringLiteral("4"));
        EXPECT_EQ(s.grade(), gcIncorrect);
        EXPECT_EQ(s.cell("A1")->TypedText(), "1");
        // A1 and B1 are right and C1 holds 4 instead of 3, so two of three counted cells earn 3 *
        // 2 / 3 = 2 points. D1 is blank and stays out of the count.
        EXPECT_EQ(s.table->RightCells, 2);
        EXPECT_EQ(s.table->CountedCells, 3);
        EXPECT_DOUBLE_EQ(s.table->Score, 2.0); // of a maximum of 3
        // An entry where no answer is defined counts, and is wrong.
        s.cell("D1")->SetTypedText(QStringLiteral("0"));
        s.cell("C1")->SetTypedText(QStringLiteral("3"));
        EXPECT_EQ(s.grade(), gcIncorrect);
        // The wrong entry in D1 raises the divisor from 3 to 4 but leaves the maximum at 3, so
        // three right cells now earn 3 * 3 / 4 = 2.25.
        EXPECT_EQ(s.table->CountedCells, 4);
        EXPECT_DOUBLE_EQ(s.table->Score, 3.0 * 3 / 4);
        // A cell right before and wrong now loses its mark.
        EXPECT_TRUE(s.cell("C1")->Correct);
        s.cell("C1")->SetTypedText(QStringLiteral("9"));
        s.grade();
        EXPECT_FALSE(s.cell("C1")->Correct);
    }
    {
        // An explicit points value replaces the default maximum: two of three cells right give 6 *
        // 2 / 3 = 4.
        AccountingSetup s(QByteArray(table).replace("%1", "points='6'"));
        s.cell("A1")->SetTypedText(QStringLiteral("1"));
        s.cell("B1")->SetTypedText(QStringLiteral("2"));
        s.cell("C1")->SetTypedText(QStringLiteral("5"));
        EXPECT_EQ(s.grade(), gcIncorrect);
        EXPECT_DOUBLE_EQ(s.table->Score, 4.0);
    }
}

TEST(AccountingGrade, NothingAskedIsCorrectAndScoresNothing)
{
    // Neither cell defines an answer: the field has no text and the list no listitem.
    AccountingSetup s("<acctable name='AT1'><columns><col/><col/></columns><rows><row>"
                      "<cell type='inputfield'/><cell type='inputlist' list='L'/></row></rows></acctable>");
    // Blank cells make a table empty only where something is asked. Here nothing is, so the grade
    // is gcCorrect and not gcEmpty, and with no counted cells the score is 0.
    EXPECT_FALSE(s.table->IsEmpty(&s.info));
    EXPECT_EQ(s.grade(), gcCorrect);
    EXPECT_EQ(s.table->Score, 0);
    EXPECT_TRUE(s.cell("A1")->IsCorrect());
}

TEST(AccountingGrade, MessageComesFromTheFirstFailingCell)
{
    // Widens the one-cell table to two columns and adds B1 with the answer 2. Searching for
    // "</row>" is precise enough, because "</rows>" has an "s" before its bracket and does not
    // match.
    const QByteArray xml = oneField("", "text='1'").replace("<columns><col/>", "<columns><col/><col/>")
                               .replace("</row>", "<cell type='inputfield' text='2'/></row>");
    {
        // A plain wrong answer first: code 5, and the later bad number
        // neither leaves its message nor moves the grid.
        AccountingSetup s(xml);
        s.cell("A1")->SetTypedText(QStringLiteral("7"));
        s.cell("B1")->SetTypedText(QStringLiteral("abc"));
        EXPECT_EQ(s.grade(), gcIncorrect);
        EXPECT_TRUE(s.info.GradeMessage.isEmpty());
        EXPECT_EQ(s.table->MessageCell, nullptr);
        EXPECT_EQ(s.grid.FocusedCol, -1);
    }
    {
        AccountingSetup s(xml);
        s.cell("A1")->SetTypedText(QStringLiteral("abc"));
        // The order is now reversed: A1 holds the unreadable text and B1 a plain wrong number. A1
        // fails first, so its code and message stand for the whole table.
        s.cell("B1")->SetTypedText(QStringLiteral("7"));
        EXPECT_EQ(s.grade(), gcIncorrectWithMessage);
        EXPECT_EQ(s.info.GradeMessage, "The value entered is not a valid number.");
        EXPECT_EQ(s.table->MessageCell, s.cell("A1"));
        EXPECT_EQ(s.grid.FocusedCol, 0);
    }
}

// ---- grouped accounts ----

TEST(AccountingGroups, AnyOrderWithAmountsFollowing)
{
    // One setup serves all four gradings, so each call of grade() has to work out the pairs anew.
    // The group names "exp" and "EXP" differ in case and still form one group.
    AccountingSetup s(kGrouped);
    // In the defined order.
    answerGrouped(s, 2, "100", 5, "250");
    EXPECT_EQ(s.grade(), gcCorrect);
    // No points are set, so the maximum is the five cells with answers: two accounts, two amounts
    // and the total.
    EXPECT_DOUBLE_EQ(s.table->Score, 5.0);
    // Swapped, amounts following their accounts.
    answerGrouped(s, 5, "250", 2, "100");
    EXPECT_EQ(s.grade(), gcCorrect);
    // Partner() leads from a defined cell to the cell where the student answered it: Rent, defined
    // in A1, was chosen in A2. The links carry the pair over to the amounts, and ReversePartner()
    // leads back from the student's cell to the defined one.
    EXPECT_EQ(s.cell("A1")->Partner(), s.cell("A2"));
    EXPECT_EQ(s.cell("B1")->Partner(), s.cell("B2"));
    EXPECT_EQ(s.cell("B2")->ReversePartner(), s.cell("B1"));
    // Swapped accounts with the amounts left in place: the amounts are wrong.
    answerGrouped(s, 5, "100", 2, "250");
    // A1 holds Supplies, so B1 is expected to hold 250 but has 100, and B2 has the opposite error.
    // Both accounts and the total remain right, hence three of five points.
    EXPECT_EQ(s.grade(), gcIncorrect);
    EXPECT_TRUE(s.cell("A1")->Correct);
    EXPECT_TRUE(s.cell("A2")->Correct);
    EXPECT_FALSE(s.cell("B1")->Correct);
    EXPECT_FALSE(s.cell("B2")->Correct);
    EXPECT_DOUBLE_EQ(s.table->Score, 5.0 * 3 / 5);
    // A wrong account takes the defined answer left over.
    answerGrouped(s, 5, "250", 3, "100");
    // Supplies in A1 pairs with the definition in A2. Sales in A2 matches neither account and is
    // left with the definition of Rent, so A2 is wrong while the 100 beside it in B2 still counts
    // as right.
    EXPECT_EQ(s.grade(), gcIncorrect);
    EXPECT_EQ(s.cell("A2")->Partner(), s.cell("A1"));
    EXPECT_TRUE(s.cell("B2")->Correct);
    EXPECT_FALSE(s.cell("A2")->Correct);
}

// The journal example: each account links both its debit and its credit, so
// an entry with the accounts swapped and the amounts left in their columns
// is wrong, while the same entry written in the other row order is right.
TEST(AccountingGroups, TheJournalExampleRefusesAReversedEntry)
{
    QFile file(QStringLiteral(QB_EXAMPLES_DIR "/problems/journal-entry.qmx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // This test loads a whole problem instead of using AccountingSetup, so it must itself compute
    // the values, find the table and connect the grid and control info before grading.
    TQMXProblem problem;
    problem.LoadFromBytes(file.readAll());
    EXPECT_TRUE(problem.Messages().isEmpty()) << problem.Messages().join('\n').toStdString();
    problem.ObjectManager()->ComputeValues();
    auto *table = qobject_cast<TQMXAccountingTable *>(problem.ObjectManager()->FindObject(QStringLiteral("AT1")));
    ASSERT_TRUE(table);
    FakeAccountingGrid grid;
    grid.Table = table;
    TQMXControlInfo info;
    info.Control = &grid;
    info.NamedObject = table;
    // Turns an address into the column and row that GetCell takes, for example "A2" into column 0,
    // row 1.
    auto cell = [&](const char *address) {
        int col = -1, row = -1;
        ParseCellAddress(QString::fromLatin1(address), col, row);
        return table->GetCell(col, row);
    };
    // The amount comes from the example's own answer in B2, so the test does not repeat a number
    // that the example file may change.
    const QString sale = QString::number(cell("B2")->GetCorrectValue().toDouble());
    const int cash = 1, revenue = 2;
    // One journal entry over rows 2 and 3: the account's item index, then its debit and credit. In
    // the amounts "s" stands for the sale amount and "" for a blank field.
    struct Entry {
        const char *what;
        int a2;
        const char *b2, *c2;
        int a3;
        const char *b3, *c3;
        TQMXGradeCode code;
    } entries[] = {
        {"as defined", cash, "s", "", revenue, "", "s", gcCorrect},
        {"rows in the other order", revenue, "", "s", cash, "s", "", gcCorrect},
        {"reversed: debit revenue, credit cash", revenue, "s", "", cash, "", "s", gcIncorrect},
        {"amounts in the wrong columns", cash, "", "s", revenue, "s", "", gcIncorrect},
    };
    auto amount = [&](const char *text) { return QLatin1String(text) == QLatin1String("s") ? sale : QString(); };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.what);
        // Each entry sets all six cells, blanks included, so nothing typed for the previous entry
        // can influence this grade.
        cell("A2")->SetChosenItem(e.a2);
        cell("B2")->SetTypedText(amount(e.b2));
        cell("C2")->SetTypedText(amount(e.c2));
        cell("A3")->SetChosenItem(e.a3);
        cell("B3")->SetTypedText(amount(e.b3));
        cell("C3")->SetTypedText(amount(e.c3));
        EXPECT_EQ(table->Grade(&info), e.code);
    }
    // A reversed entry is corrected in the rows the author laid out: Cash on
    // the debit line, Sales Revenue on the indented credit line, each cell
    // marked against its own answer, not the student's row order.
    cell("A2")->SetChosenItem(revenue);
    cell("B2")->SetTypedText(sale);
    cell("C2")->SetTypedText(QString());
    cell("A3")->SetChosenItem(cash);
    cell("B3")->SetTypedText(QString());
    cell("C3")->SetTypedText(sale);
    ASSERT_EQ(table->Grade(&info), gcIncorrect);
    table->ShowCorrectAnswer(&info);
    // Only the accounts are in the wrong rows; the amounts stand where the
    // author's rows want them.
    for (const auto &[address, correct] : {std::pair{"A2", false}, std::pair{"B2", true}, std::pair{"C2", true},
                                           std::pair{"A3", false}, std::pair{"B3", true}, std::pair{"C3", true}}) {
        SCOPED_TRACE(address);
        // After ShowCorrectAnswer each cell is its own source, so the pairing used for grading no
        // longer applies. B2 therefore turns right: it holds the sale amount its own row asks for,
        // although that amount stood beside the wrong account.
        EXPECT_EQ(cell(address)->AnswerSource(), cell(address));
        EXPECT_EQ(cell(address)->Correct, correct);
    }
    // ListItem holds the defined choice, apart from what the student chose: A2 was answered with
    // revenue, yet its defined item is Cash.
    EXPECT_EQ(cell("A2")->ListItem, cash);
}

TEST(AccountingGroups, GroupedAccountsLinkingDifferentNumbersOfAmountsAreReported)
{
    // Group "g" is uneven: A1 links one cell and A2 links two. Group "h" links one cell from each
    // account, in different columns, and must not be reported, since the number of links is
    // compared and not their position.
    AccountingSetup s("<acctable name='AT1'><lists><list name='L'><item text=''/><item text='Cash'/><item text='Sales'/>"
                      "</list></lists><columns><col/><col/><col/></columns><rows>"
                      "<row><cell type='inputlist' list='L' listitem='1' group='g' links='B1'/>"
                      "<cell type='inputfield' text='5'/><cell type='inputfield'/></row>"
                      "<row><cell type='inputlist' list='L' listitem='2' group='G' links='B2,C2'/>"
                      "<cell type='inputfield'/><cell type='inputfield' text='5'/></row>"
                      "<row><cell type='inputlist' list='L' listitem='1' group='h' links='B3'/>"
                      "<cell type='inputfield' text='1'/><cell type='inputfield'/></row>"
                      "<row><cell type='inputlist' list='L' listitem='2' group='h' links='C4'/>"
                      "<cell type='inputfield'/><cell type='inputfield' text='1'/></row>"
                      "</rows></acctable>");
    // The filter keeps the test independent of other load messages. One warning is expected for
    // the whole group, with its name spelled as in its first cell.
    const QStringList warnings = s.problem.Messages().filter(QStringLiteral("link different numbers"));
    ASSERT_EQ(warnings.size(), 1) << s.problem.Messages().join('\n').toStdString();
    EXPECT_EQ(warnings[0], "[Warning] Table <AT1>: the cells of group \"g\" link different numbers of cells: A1 (1), "
                           "A2 (2); link each account to all of its amounts (debit and credit).");
}

TEST(AccountingGroups, ConditionsNameCells)
{
    AccountingSetup s(kGrouped);
    // Supplies with 250 stands in row 1 and Rent with 90 in row 2, so the one mistake is the
    // amount for Rent, which should be 100. Grading must come first, as it makes the pairs that
    // the conditions below look through.
    answerGrouped(s, 5, "250", 2, "90");
    EXPECT_EQ(s.grade(), gcIncorrect);
    TQMXAccountingMessage m(&s.problem, s.table);
    // "@B2.iscorrect" holds because the 250 defined in B2 was answered in B1. "@B1.abs.iscorrect"
    // is expected to fail even though 250 is the right amount for the account chosen beside it.
    const struct {
        const char *condition;
        bool holds;
    } cases[] = {
        // Without "abs" a defined cell answers for the student's cell paired
        // with it: A1 (Rent) was answered in A2, B1 (100) in B2.
        {"@A1 = \"Rent\"", true},
        {"@A1.abs = \"Supplies\"", true},
        {"@B1 = 90", true},
        {"@B1.abs = 250", true},
        {"@B1.iswrong", true},
        {"@B1.abs.iscorrect", false},
        {"@B2.iscorrect", true},
        {"@A3 = \"Total\"", true},
        {"@B3 + 1 = 351", true},
        {"@Z9 = 0", false},   // outside the table: the evaluation fails
        {"@B1.foo", false},   // not a property of a cell
    };
    for (const auto &c : cases) {
        m.Condition = QString::fromLatin1(c.condition);
        // ConditionHolds turns a failed evaluation into false, so a bad address or property does
        // not raise an error here.
        EXPECT_EQ(m.ConditionHolds(), c.holds) << c.condition;
    }
    m.Condition = QStringLiteral("@B1.foo = 1");
    try {
        // EvaluateCondition, by contrast, lets the error out. ADD_FAILURE is reached only if
        // nothing was thrown, which would otherwise pass unnoticed.
        m.EvaluateCondition();
        ADD_FAILURE();
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("Invalid property <foo> for <B1>.")))
            << e.what();
    }
    // A blank field is the number 0 with an empty text.
    s.cell("B2")->SetTypedText(QString());
    // "abs" is needed to read the blanked cell itself: without it B2 would stand for its paired
    // cell B1, which still holds 250.
    const Variant blank = s.table->GetCellValue(QStringLiteral("B2"), QStringLiteral("abs"));
    ASSERT_TRUE(VarIsQMXData(blank));
    EXPECT_EQ(VarQMXDataPayload(blank)->Number, 0);
    EXPECT_TRUE(VarQMXDataPayload(blank)->Formatted.isEmpty());

    // The table's own wrong messages resolve cells the same way.
    ASSERT_EQ(s.table->GetWrongMessageCount(), 1);
    // The cast checks the type the table created for its msgwrong element; the message needs to be
    // of this type to resolve names such as @B1.
    EXPECT_NE(dynamic_cast<TQMXAccountingMessage *>(s.table->GetWrongMessage(0)), nullptr);
    // B2 was blanked after the last grading and no new one has run, yet the condition
    // "@B1.iswrong" still holds.
    EXPECT_TRUE(s.table->GetWrongMessage(0)->ConditionHolds());
}

// ---- control protocol ----

TEST(AccountingGrade, GradedOnlyWhereItTakesAnswers)
{
    AccountingSetup s(kGrouped);
    EXPECT_TRUE(s.table->IsGraded(&s.info));
    for (const char *copy : {"output", "response"}) {
        // Works on a copy, so the property path set for the two read-only displays does not leak
        // into s.info, which is used again below.
        TQMXControlInfo shown = s.info;
        shown.PropPath = QString::fromLatin1(copy);
        EXPECT_FALSE(s.table->IsGraded(&shown)) << copy;
    }
    // The answer is in the cells: the table grades the same without a grid.
    TQMXControlInfo noGrid;
    // This record names the table but has no control, so the results below can come only from the
    // cells.
    noGrid.NamedObject = s.table;
    EXPECT_TRUE(s.table->IsGraded(&noGrid));
    EXPECT_TRUE(s.table->IsEmpty(&noGrid));
    answerGrouped(s, 5, "250", 2, "100");
    EXPECT_FALSE(s.table->IsEmpty(&noGrid));

    // Locking reaches the grid and also ends grading: the same info that was graded above no
    // longer is.
    s.table->LockInput(&s.info);
    EXPECT_TRUE(s.grid.Locked);
    EXPECT_FALSE(s.table->IsGraded(&s.info));

    // A table with text cells alone has nothing to answer and is not graded, even unlocked.
    AccountingSetup plain("<acctable name='AT1'><columns><col/></columns><rows><row><cell text='a'/></row></rows></acctable>");
    EXPECT_FALSE(plain.table->IsGraded(&plain.info));
}

TEST(AccountingGrade, ClearInputForgetsAnswersNotPairs)
{
    AccountingSetup s(kGrouped);
    answerGrouped(s, 5, "250", 2, "100");
    s.grade();
    // Starts typing in B3 (column 1, row 2), so that ClearInput meets an open editor. It must
    // close that editor, or the text in it would outlive the clearing.
    s.grid.Type(1, 2, QStringLiteral("1"));
    s.table->ClearInput(&s.info);
    EXPECT_EQ(s.grid.EditorCol, -1);
    EXPECT_EQ(s.grid.Refreshes, 1);
    for (const char *a : {"A1", "B1", "A2", "B2", "B3"}) {
        EXPECT_TRUE(s.cell(a)->IsBlank()) << a;
        EXPECT_FALSE(s.cell(a)->Correct) << a;
    }
    // The pairs made by the last grading survive: A1 still points to A2 although both are blank
    // now.
    EXPECT_EQ(s.cell("A1")->Partner(), s.cell("A2"));
    EXPECT_TRUE(s.table->IsEmpty(&s.info));
}

// ---- instruction line ----

TEST(AccountingInstruction, SixTexts)
{
    // The list has no defined answer and still counts as something to choose from: the wording
    // follows the kinds of input cells present, in either order.
    const char *field = "<cell type='inputfield' text='1'/>";
    const char *list = "<cell type='inputlist'/>";
    const char *text = "<cell text='x'/>";
    const struct {
        const char *a, *b;
        bool test;
        const char *expected;
    } cases[] = {
        {list, text, false, "Choose from any drop-down list, then click Check Answer."},
        {list, text, true, "Choose from any drop-down list, then click \"Next Question\" or \"Previous Question.\""},
        {field, text, false, "Enter any number in the edit fields, then click Check Answer."},
        {field, text, true, "Enter any number in the edit fields, then click \"Next Question\" or \"Previous Question.\""},
        {field, list, false, "Choose from any list or enter any number in the input fields, then click Check Answer."},
        {list, field, true,
         "Choose from any list or enter any number in the input fields, then click \"Next Question\" or \"Previous "
         "Question.\""},
        {text, text, false, ""},
    };
    for (const auto &c : cases) {
        AccountingSetup s(QByteArray("<acctable name='AT1'><columns><col/><col/></columns><rows><row>") + c.a + c.b +
                          "</row></rows></acctable>");
        s.problem.Modes.TestItem = c.test;
        // The line starts with old text so that the last case, a table without input cells, proves
        // that it is emptied and not merely left alone.
        QString line = QStringLiteral("stale");
        TQMXAccountingTable::GetAccountingInstruction(s.table, nullptr, line);
        EXPECT_EQ(line, QString::fromLatin1(c.expected)) << c.a << c.b << c.test;
    }
}

TEST(AccountingInstruction, TwoTablesGiveOneLine)
{
    AccountingSetup s("<acctable name='AT1'><columns><col/></columns><rows><row><cell type='inputlist'/></row></rows></acctable>"
                      "<acctable name='AT2'><columns><col/></columns><rows><row><cell type='inputfield' text='1'/></row></rows></acctable>");
    // The setup's own table is AT1, so the second one has to be looked up by name.
    auto *second = qobject_cast<TQMXAccountingTable *>(s.problem.ObjectManager()->FindObject(QStringLiteral("AT2")));
    ASSERT_TRUE(second);
    QString line;
    EXPECT_TRUE(s.table->GetStatusPrompt(&s.info, line)); // alone: its own line
    EXPECT_EQ(line, "Choose from any drop-down list, then click Check Answer.");

    FakeAccountingGrid grid2;
    grid2.Table = second;
    // Registers a control record for each table, which is how a table learns of the other. The
    // manager takes over the records, but they hold plain pointers to grids that belong to this
    // test.
    for (auto [table, grid] : {std::pair{s.table, &s.grid}, std::pair{second, &grid2}}) {
        auto record = std::make_unique<TQMXControlInfo>();
        record->Control = grid;
        record->NamedObject = table;
        s.problem.ObjectManager()->AddControlInfo(std::move(record));
    }
    // With both registered, the first table speaks for the two: a list in AT1 and a field in AT2
    // give the combined wording.
    EXPECT_TRUE(s.table->GetStatusPrompt(&s.info, line));
    EXPECT_EQ(line, "Choose from any list or enter any number in the input fields, then click Check Answer.");
    // The second table declines and empties the line, which still held the first table's text;
    // otherwise the instruction would appear twice.
    EXPECT_FALSE(second->GetStatusPrompt(&s.info, line));
    EXPECT_TRUE(line.isEmpty());
    EXPECT_EQ(s.problem.ObjectManager()->GetInstructions(),
              "Choose from any list or enter any number in the input fields, then click Check Answer.");
    // grid2 was declared after s and is destroyed before it, so the records pointing to it must be
    // removed while both still exist.
    s.problem.ObjectManager()->ClearControls();
}
