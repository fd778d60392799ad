// The accounting table's model: its element read and written back, cell
// addresses, links, format fallback, named lists and the review state.
#include "answers/AccountingTestSetup.h"

#include "platform/core/Exception.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

namespace {

// Three columns by three rows, with the cases the tests need. The last row has one cell too few,
// the columns give a width, a widthm and neither, and the two list names differ only in case. A2
// links to B2, and two texts use ~x, so tests that read values must put kX before the table.
const QByteArray kJournal = R"X(<acctable name="AT1" dlgw="300" dlgh="200" format="(#,###)" allowdollar="1" allownegparen="yes" bordercolor="clBlack" borderwidth="2">
<lists><list name="Accounts"><item text="Cash"/><item text="Sales"/><item text="Rent ~x"/></list><list name="accounts"><item text="other"/></list></lists>
<columns><col width="110"/><col widthm="8.5" format="$#,###.##"/><col/></columns>
<rows>
<row><cell text="Journal" bold="1" colspan="3" align="center" underline="double"/><cell/><cell/></row>
<row><cell type="inputlist" list="Accounts" listitem="0" group=" g1 " links="B2"/><cell type="inputfield" text="1200" ignorenegative="1" border="1,2,3,-4" bordercolor="clRed" fill="clYellow"/><cell type="text"/></row>
<row><cell type="lookup" list="accounts" listitem="2" indent="2" conditionalindent="1"/><cell text="~x*2" isnumber="1" format="#.##" showell="1" italic="1"/></row>
</rows>
</acctable>)X";

// The constraint admits the single value 21, so results are predictable: "~x*2" is 42 and "Rent
// ~x" reads "Rent 21".
const QByteArray kX = "<var name='x' type='int'><constraint><incl><expr>21</expr></incl></constraint></var>";

QString written(TQMXAccountingTable *table) { return QString::fromUtf8(table->SaveToBytes()); }

} // namespace

// The saved text is compared as one exact string, so a change to attribute order, to a default or
// to the padding of rows shows up here. The table's name is in the input but not in the expected
// text.
TEST(AccountingTableXml, WritesWhatItReads)
{
    AccountingSetup s(kJournal, kX);
    ASSERT_TRUE(s.table);
    // Attributes in their fixed order; "width" 110 becomes "widthm" 10; the
    // border stays top,left,bottom,right; the short row is padded; a text
    // cell with nothing to write is an empty "cell".
    const QString expected = QStringLiteral(
        R"X(<acctable dlgw="300" dlgh="200" format="(#,###)" allowdollar="1" allownegparen="1" backcolor="clWhite" bordercolor="clBlack" borderwidth="2">)X"
        R"X(<lists><list name="Accounts"><item text="Cash"/><item text="Sales"/><item text="Rent ~x"/></list><list name="accounts"><item text="other"/></list></lists>)X"
        R"X(<columns><col widthm="10"/><col widthm="8.5" format="$#,###.##"/><col widthm="15"/></columns><rows>)X"
        R"X(<row><cell text="Journal" underline="double" bold="1" align="Center" colspan="3"/><cell/><cell/></row>)X"
        R"X(<row><cell type="inputlist" list="Accounts" listitem="0" group="g1" links="B2"/><cell type="inputfield" text="1200" ignorenegative="1" fill="clYellow" bordercolor="clRed" border="1,2,3,-4"/><cell/></row>)X"
        R"X(<row><cell type="lookup" list="accounts" listitem="2" indent="2" conditionalindent="1"/><cell text="~x*2" italic="1" showell="1" format="#.##" isnumber="1"/><cell/></row>)X"
        R"X(</rows></acctable>)X");
    const QString text = written(s.table);
    // Cuts off whatever the writer puts before the element, and the white space after it, so that
    // only the element itself is compared.
    EXPECT_EQ(text.mid(text.indexOf(QLatin1String("<acctable"))).trimmed(), expected);

    TQMXAccountingCell *amount = s.cell("B2");
    ASSERT_TRUE(amount);
    // The attribute and the struct order the sides differently. "1,2,3,-4" is top 1, left 2,
    // bottom 3, right -4, which becomes {2, 1, -4, 3} in the struct. The negative width must
    // survive both ways.
    EXPECT_EQ(amount->Border, (TQMXCellBorder{2, 1, -4, 3})); // left, top, right, bottom
    EXPECT_DOUBLE_EQ(s.table->GetColumn(0)->WidthM, 10.0);
    // The address in "links" is resolved to cell pointers in both directions: A2 lists B2, and B2
    // knows A2 as its master.
    EXPECT_EQ(s.cell("A2")->GetLink(0), amount);
    EXPECT_EQ(amount->LinkMaster(), s.cell("A2"));

    // Read back, the table writes the same text again.
    TQMXAccountingTable copy(nullptr);
    // The copy has no parent, so reading and writing must work without a problem around the table.
    copy.LoadFromBytes(text.toUtf8());
    EXPECT_EQ(written(&copy), text);
}

TEST(AccountingTableXml, DefaultsAndSlots)
{
    // A table that was never loaded starts with one column, one row and its own format settings.
    TQMXAccountingTable fresh(nullptr);
    EXPECT_EQ(fresh.GetColCount(), 1);
    EXPECT_EQ(fresh.GetRowCount(), 1);
    EXPECT_EQ(fresh.Format, "(#,###)");
    EXPECT_TRUE(fresh.AllowDollar);
    EXPECT_TRUE(fresh.AllowNegParen);

    // Read content replaces the construction defaults.
    TQMXAccountingTable bare(nullptr);
    // An empty element still leaves one column and one row, but the format and both flags are
    // cleared, because an absent attribute does not keep its construction value. The single slot
    // holds no cell, hence the null pointer.
    bare.LoadFromBytes("<acctable/>");
    EXPECT_EQ(bare.GetColCount(), 1);
    EXPECT_DOUBLE_EQ(bare.GetColumn(0)->WidthM, 15.0);
    EXPECT_EQ(bare.GetRowCount(), 1);
    EXPECT_EQ(bare.GetCell(0, 0), nullptr);
    EXPECT_TRUE(bare.Format.isEmpty());
    EXPECT_FALSE(bare.AllowDollar);
    EXPECT_FALSE(bare.AllowNegParen);
    EXPECT_EQ(bare.BackColor, clWhite);

    // Extra cells are dropped, missing ones padded; a "cell" with only
    // "type" is a cell.
    TQMXAccountingTable t(nullptr);
    // With two columns, "c" in the first row has no slot and goes, while the second row gets a
    // null slot after its input field.
    t.LoadFromBytes("<acctable><columns><col/><col/></columns><rows>"
                    "<row><cell text='a'/><cell text='b'/><cell text='c'/></row>"
                    "<row><cell type='inputfield'/></row></rows></acctable>");
    ASSERT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetRow(0)->SlotCount(), 2);
    EXPECT_EQ(t.GetCell(1, 0)->Text, "b");
    EXPECT_EQ(t.GetRow(1)->SlotCount(), 2);
    ASSERT_TRUE(t.GetCell(0, 1));
    EXPECT_EQ(t.GetCell(0, 1)->Type, ctInputField);
    EXPECT_EQ(t.GetCell(1, 1), nullptr);
    // The index runs along the rows: with two columns, index 3 is column 1 of row 1, the empty
    // slot, and index 1 is column 1 of row 0, which holds "b".
    EXPECT_EQ(t.GetCellByIndex(3), nullptr);
    EXPECT_EQ(t.GetCellByIndex(1)->Text, "b");

    // Adding a column gives every row an empty slot at that index.
    t.AddColumn(0);
    EXPECT_EQ(t.GetRow(0)->SlotCount(), 3);
    EXPECT_EQ(t.GetCell(0, 0), nullptr);
    EXPECT_EQ(t.GetCell(1, 0)->Text, "a");
    EXPECT_EQ(t.GetCell(1, 0)->GetColIndex(), 1);
}

TEST(AccountingTableXml, MalformedBorderFailsTheWholeTable)
{
    // One string with too few numbers and one with a part that is no integer, each with its own
    // message.
    const struct {
        const char *border;
        const char *message;
    } cases[] = {
        {"1,2,3", "Rectangle string needs four comma delimitted integers."},
        {"1,x,2,3", "Invalid integer inside rectangle string."},
    };
    for (const auto &c : cases) {
        TQMXAccountingTable t(nullptr);
        try {
            // The exception has to leave LoadFromBytes; a border that was quietly ignored would
            // reach ADD_FAILURE.
            t.LoadFromBytes(QByteArray("<acctable><columns><col/></columns><rows><row><cell border='") + c.border +
                            "'/></row></rows></acctable>");
            ADD_FAILURE() << c.border;
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// ---- addresses and links ----

TEST(AccountingAddress, TextAndParse)
{
    // Indexes start at 0 and the column comes first, while rows in the text start at 1: (25, 99)
    // is column Z, row 100.
    EXPECT_EQ(CellAddressToText(0, 0), "A1");
    EXPECT_EQ(CellAddressToText(1, 2), "B3");
    EXPECT_EQ(CellAddressToText(25, 99), "Z100");

    // The col and row of 7 in the failing cases are the values set before the call. They prove
    // that the outputs stay untouched both when the parser returns false and when it throws.
    const struct {
        const char *text;
        bool parsed;
        int col, row;
        const char *error;
    } cases[] = {
        {"B3", true, 1, 2, nullptr},
        {"b3", true, 1, 2, nullptr},
        {"Z10", true, 25, 9, nullptr},
        {"B", false, 7, 7, nullptr}, // too short: nothing changes
        {"", false, 7, 7, nullptr},
        {"33", false, 7, 7, "First character of cell address must be A-Z"},
        {"Bx", false, 7, 7, "Invalid cell row number"},
        {"B 3", false, 7, 7, "Invalid cell row number"},
    };
    for (const auto &c : cases) {
        int col = 7, row = 7;
        try {
            EXPECT_EQ(ParseCellAddress(QString::fromLatin1(c.text), col, row), c.parsed) << c.text;
            // Reached only if nothing was thrown, so a case that expects an error fails here when
            // the parser accepts the text or just returns false.
            EXPECT_EQ(c.error, nullptr) << c.text;
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
        EXPECT_EQ(col, c.col) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
    }
}

TEST(AccountingLinks, ReadSkipsWhatIsNoCell)
{
    // The link text mixes commas, spaces and a semicolon as separators. A malformed address such
    // as "3B" makes ParseCellAddress throw, yet inside "links" it must not fail the load. The
    // lower case "c3" of B1 is a valid address.
    TQMXAccountingTable t(nullptr);
    // A1 names B3 and C3; "X" is no address and must not stand for C3
    // again; D3 is outside, A3 an empty slot, "3B" malformed.
    t.LoadFromBytes("<acctable><columns><col/><col/><col/></columns><rows>"
                    "<row><cell text='acct' links='B3, C3 X,D3 A3;3B'/><cell text='other' links='c3'/><cell/></row>"
                    "<row><cell/><cell/><cell/></row>"
                    "<row><cell/><cell text='1'/><cell text='2'/></row></rows></acctable>");
    TQMXAccountingCell *a1 = t.GetCell(0, 0);
    TQMXAccountingCell *b1 = t.GetCell(1, 0);
    TQMXAccountingCell *b3 = t.GetCell(1, 2);
    TQMXAccountingCell *c3 = t.GetCell(2, 2);
    // B1 read C3 later, so C3 moved to B1.
    ASSERT_EQ(a1->GetLinkCount(), 1);
    EXPECT_EQ(a1->GetLink(0), b3);
    ASSERT_EQ(b1->GetLinkCount(), 1);
    EXPECT_EQ(b1->GetLink(0), c3);
    EXPECT_EQ(c3->LinkMaster(), b1);

    // Linking moves a cell from its master; freeing a cell unhooks it.
    a1->AddLink(c3);
    EXPECT_EQ(b1->GetLinkCount(), 0);
    EXPECT_EQ(c3->LinkMaster(), a1);
    // Emptying the slot destroys the cell, so c3 dangles from here on and must not be used. A1
    // drops from two links to one, leaving B3.
    t.GetRow(2)->SetCell(2, nullptr);
    EXPECT_EQ(a1->GetLinkCount(), 1);
    // Clearing must also reset the master on the linked cell, or B3 would still point to A1.
    a1->ClearLinks();
    EXPECT_EQ(b3->LinkMaster(), nullptr);
}

// ---- formats, lists, texts ----

TEST(AccountingCell, FormatFallsBackToColumnTableAndDefault)
{
    // The format is looked up in the cell, its column, the table and last a built-in default. A
    // format of blanks counts as not set, so A1 takes its column's "#,###" and B1, whose column
    // has none, takes the table's "#.#".
    TQMXAccountingTable t(nullptr);
    t.LoadFromBytes("<acctable format='#.#'><columns><col format='#,###'/><col/></columns>"
                    "<rows><row><cell format='  '/><cell format='  '/></row></rows></acctable>");
    EXPECT_EQ(t.GetCell(0, 0)->GetFormat(), "#,###");
    EXPECT_EQ(t.GetCell(1, 0)->GetFormat(), "#.#");
    // With the table's format blank as well, only the built-in default is left.
    t.Format = QStringLiteral(" ");
    EXPECT_EQ(t.GetCell(1, 0)->GetFormat(), "$(#,###.##)");
    t.GetCell(1, 0)->Format = QStringLiteral("#.###");
    EXPECT_EQ(t.GetCell(1, 0)->GetFormat(), "#.###");
}

TEST(AccountingCell, ListsAndTexts)
{
    AccountingSetup s(kJournal, kX);
    // Two lists named alike: the first wins ("accounts" finds "Accounts").
    EXPECT_EQ(s.cell("A3")->FindList(), s.table->GetList(0));
    EXPECT_EQ(s.cell("A3")->GetDisplayText(), "Rent 21"); // items expand references
    EXPECT_EQ(s.cell("A1")->GetDisplayText(), "Journal");
    // The expression gives 42, and the cell's own "#.##" writes it with two decimals.
    EXPECT_EQ(s.cell("B3")->GetCorrectText(), "42.00");
    EXPECT_EQ(s.cell("B2")->GetCorrectText(), "$1,200.00"); // the column's format
    // An input field shows no text of its own, so its correct answer is not given away on display;
    // GetCorrectText is the way to read it.
    EXPECT_TRUE(s.cell("B2")->GetDisplayText().isEmpty());
    // This is the item named by "listitem", the correct one, and it does not depend on what the
    // student chose.
    EXPECT_EQ(s.cell("A2")->GetListItemText(), "Cash");

    TQMXAccountingCell *lookup = s.cell("A3");
    // Accounts has items 0 to 2, so 3 is the first index past the end. It must give an empty text,
    // not a failure.
    lookup->ListItem = 3; // out of range
    EXPECT_TRUE(lookup->GetDisplayText().isEmpty());
    lookup->ListItem = 0;
    lookup->List = QStringLiteral("Missing");
    EXPECT_TRUE(lookup->GetDisplayText().isEmpty());
    lookup->List = QStringLiteral("  ");
    EXPECT_EQ(lookup->FindList(), nullptr);

    // The student's answers.
    TQMXAccountingCell *account = s.cell("A2");
    EXPECT_TRUE(account->GetResponseText().isEmpty());
    account->SetChosenItem(1);
    EXPECT_EQ(account->GetResponseText(), "Sales");
    // The typed text is kept exactly, blanks included. Only the value is cleaned: the blanks and
    // the thousands comma go, leaving 1200.
    s.cell("B2")->SetTypedText(QStringLiteral(" 1,200 "));
    EXPECT_EQ(s.cell("B2")->GetResponseText(), " 1,200 ");
    EXPECT_DOUBLE_EQ(s.cell("B2")->GetResponseValue(), 1200);

    // New lists take the smallest free "List<n>".
    TQMXAccountingTable t(nullptr);
    EXPECT_EQ(t.AddList(), 0);
    EXPECT_EQ(t.AddList(), 1);
    // Renaming the first list frees "List1". The third list, at index 2, takes that name, while
    // the list at index 1 keeps "List2".
    t.GetList(0)->Name = QStringLiteral("Other");
    EXPECT_EQ(t.GetList(t.AddList())->Name, "List1");
    EXPECT_EQ(t.GetList(1)->Name, "List2");
}

TEST(AccountingCell, ReadingNeverReportsAChange)
{
    AccountingSetup s(kJournal, kX);
    int changes = 0;
    // Counts each report that reaches the problem, so the hook must be set before the first read.
    s.problem.Hooks.OnChange = [&changes](TQMXProblem *) { ++changes; };
    TQMXAccountingCell *amount = s.cell("B2");
    TQMXAccountingCell *account = s.cell("A2");
    // Two passes, so that a report from either the first read or a repeated one is caught.
    for (int i = 0; i < 2; ++i) {
        (void)amount->GetResponseText();
        (void)account->GetResponseText();
        (void)amount->GetCorrectValue();
        (void)s.table->IsEmpty(&s.info);
    }
    EXPECT_EQ(changes, 0);
    amount->SetTypedText(QStringLiteral("5"));
    amount->SetTypedText(QStringLiteral("5"));
    account->SetChosenItem(2);
    account->SetChosenItem(-7); // below -1 is no choice... a change from 2
    account->SetChosenItem(-1);
    // The three are "5" typed once, the choice of 2, and the step from 2 to -7. Typing "5" again
    // changes nothing, and -7 was already taken as -1, so setting -1 is no further change.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(account->ChosenItem(), -1);
}

// ---- review state ----

TEST(AccountingReviewState, RoundTrip)
{
    const QByteArray xml = "<acctable name='AT1'><columns><col/><col/></columns><rows>"
                           "<row><cell type='inputlist' list='L' listitem='1'/><cell type='inputfield' text='5'/></row>"
                           "<row><cell type='inputlist' list='L' listitem='0'/><cell type='inputfield' text='7'/></row>"
                           "</rows><lists><list name='L'><item text='a'/><item text='b'/></list></lists></acctable>";
    AccountingSetup s(xml);
    // One list and one field are answered, and the other list and field are left alone, so the
    // saved state shows how each kind is written with and without an answer.
    s.cell("A1")->SetChosenItem(1);
    s.cell("B2")->SetTypedText(QStringLiteral("7.5"));

    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("review"));
    xml::XmlElement data = s.table->SaveState(root);
    // The unanswered list is kept as "-1"; the untyped field is not written.
    EXPECT_EQ(data.toString(), "<data><cell value=\"1\" row=\"0\" col=\"0\"/><cell value=\"-1\" row=\"1\" col=\"0\"/>"
                               "<cell value=\"7.5\" row=\"1\" col=\"1\"/></data>");

    // The state names cells only by row and column, so it has to be loaded into a table of the
    // same shape, here a second one built from the same text.
    AccountingSetup restored(xml);
    restored.table->LoadState(data);
    EXPECT_EQ(restored.cell("A1")->ChosenItem(), 1);
    EXPECT_EQ(restored.cell("A2")->ChosenItem(), -1);
    EXPECT_EQ(restored.cell("B2")->TypedText(), "7.5");
    EXPECT_TRUE(restored.cell("B1")->TypedText().isEmpty());

    // Elements outside the table, on empty slots or unreadable are skipped.
    xml::XmlDocument bad = xml::XmlDocument::parse(QByteArray(
        "<data><cell value='3' row='7' col='0'/><cell value='x' row='0' col='5'/><cell value='9' row='x' col='1'/>"
        "<cell value='0' row='1' col='0'/><cell value='6' row='0' col='1'/></data>"));
    // Only the last two elements fit the table. A bad element must not stop the ones after it, and
    // loading does not reset the rest: A1 is not mentioned and keeps its choice of 1.
    restored.table->LoadState(bad.documentElement());
    EXPECT_EQ(restored.cell("A2")->ChosenItem(), 0);
    EXPECT_EQ(restored.cell("B1")->TypedText(), "6");
    EXPECT_EQ(restored.cell("A1")->ChosenItem(), 1);
}

TEST(AccountingTableXml, SizeIsBounded)
{
    // 2,000 columns and 600 rows would be 1.2 million slots: the rows past
    // a million slots are dropped with a warning.
    QByteArray xml = "<acctable><columns>";
    for (int i = 0; i < 2000; ++i)
        xml += "<col/>";
    xml += "</columns><rows>";
    for (int i = 0; i < 600; ++i)
        xml += "<row/>";
    xml += "</rows></acctable>";
    TQMXAccountingTable t(nullptr);
    t.LoadFromBytes(xml);
    EXPECT_EQ(t.GetColCount(), 2000);
    // 1,000,000 slots divided by 2,000 columns leaves room for 500 rows, so the last 100 are
    // dropped.
    EXPECT_EQ(t.GetRowCount(), 500);
    // There is one warning for the whole table, not one for each dropped row.
    ASSERT_EQ(t.Messages().size(), 1);
    EXPECT_TRUE(t.Messages().first().startsWith("[Warning] Table <"));
}

TEST(AccountingTableXml, ListCellsNamingAMissingListOrItemAreReportedAtLoad)
{
    // Items count from 0, so A1 validly names "Cash" as item 1 and must cause no message. The item
    // with an empty text still counts, which makes two items.
    AccountingSetup s(R"(<acctable name="AT1"><lists><list name="Accounts"><item text=""/><item text="Cash"/></list></lists>
        <columns><col/></columns><rows>
        <row><cell type="inputlist" list="Accounts" listitem="1"/></row>
        <row><cell type="inputlist" list="Nope" listitem="1"/></row>
        <row><cell type="lookup" list="Accounts" listitem="5"/></row>
        </rows></acctable>)");
    ASSERT_NE(s.table, nullptr);
    const QStringList messages = s.problem.HasMessages() ? s.problem.Messages() : QStringList();
    // Messages follow the order of the rows. A2 gets a single message about its list and none
    // about its item, since there is no list to look in.
    EXPECT_EQ(messages, (QStringList{
                            "[Warning] Table <AT1>: cell A2 names the list <Nope>, which the table does not have.",
                            "[Warning] Table <AT1>: cell A3 names item 5 of the list <Accounts>, which has 2 items.",
                        }));
}
