// The accounting table's element ("acctable" with "lists", "columns" and
// "rows") and its review state ("data" with one "cell" per answered cell).
#include "answers/QMXAccountingTable.h"

#include "platform/xml/XmlDom.h"
#include "problem/QMXProblem.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {
// Written for a true flag. A false flag gets no attribute, and ReadXml then falls back to false.
const QString kOne = QStringLiteral("1");
// A bound on the slots a table read from content may take, so a small
// document cannot ask for a huge grid: columns or rows past it are dropped.
constexpr qint64 kMaxSlots = 1'000'000;
} // namespace

// Asked before a column or row is added, with the counts the table would have afterwards. A
// refusal puts one warning in the messages, and the callers then stop their loop, so the elements
// left over do not repeat it.
bool TQMXAccountingTable::roomFor(int columns, int rows)
{
    // The product is taken in 64 bits because two large int counts could overflow. A count of 0 is
    // taken as 1, so columns read while there are no rows yet are still bounded. With 1000
    // columns, row 1000 gives exactly 1,000,000 and passes; row 1001 gives 1,001,000 and is
    // refused.
    if (qint64(std::max(1, columns)) * std::max(1, rows) <= kMaxSlots)
        return true;
    warn(QStringLiteral("[Warning] Table <%1> is too large; cells past %2 were dropped.").arg(Name(), QString::number(kMaxSlots)));
    return false;
}

// Content mistakes go to the problem's messages, which the author sees when
// the problem loads.
void TQMXAccountingTable::warn(const QString &text)
{
    (Problem() ? Problem()->Messages() : Messages()).append(text);
}

void TQMXAccountingTable::checkListCells()
{
    for (int i = 0; i < GetCellCount(); ++i) {
        const TQMXAccountingCell *cell = GetCellByIndex(i);
        // A lookup or list cell with a blank list name is passed over without a warning.
        if (!cell || (cell->Type != ctLookup && cell->Type != ctInputList) || cell->List.trimmed().isEmpty())
            continue;
        // ListItem counts from 0, so with 3 items the value 3 is already past the end and is
        // reported.
        const TQMXAccountingList *list = cell->FindList();
        if (!list)
            warn(QStringLiteral("[Warning] Table <%1>: cell %2 names the list <%3>, which the table does not have.")
                     .arg(Name(), cell->Address(), cell->List));
        else if (cell->ListItem >= list->Items.size())
            warn(QStringLiteral("[Warning] Table <%1>: cell %2 names item %3 of the list <%4>, which has %5 items.")
                     .arg(Name(), cell->Address(), QString::number(cell->ListItem), cell->List,
                          QString::number(list->Items.size())));
    }
}

// Grouped drop-downs are paired by the account chosen, and the amounts each
// one links follow it position by position: cells of one group that link
// different numbers of amounts leave some amounts graded in place, so an
// entry with its accounts swapped may pass.
void TQMXAccountingTable::checkGroupLinks()
{
    // QHash has no dependable order, so this list fixes the order of the warnings and keeps the
    // spelling shown in them.
    QStringList groups;            // in reading order, as first written
    QHash<QString, QStringList> members; // case-folded group -> "A2 (1)", ...
    QHash<QString, QSet<int>> counts;
    for (int i = 0; i < GetCellCount(); ++i) {
        const TQMXAccountingCell *cell = GetCellByIndex(i);
        if (!cell || cell->Type != ctInputList || cell->Group.trimmed().isEmpty())
            continue;
        // Folding the case puts "Cash" and "cash" in one group; the second loop has to build the
        // same key to find the entries.
        const QString key = cell->Group.toCaseFolded();
        if (!members.contains(key))
            groups << cell->Group;
        members[key] << QStringLiteral("%1 (%2)").arg(cell->Address()).arg(cell->GetLinkCount());
        // The set keeps distinct counts. Cells with 1, 1 and 2 links leave {1, 2}, whose size of 2
        // triggers the warning; three cells with 2 links each leave {2} and pass.
        counts[key].insert(cell->GetLinkCount());
    }
    for (const QString &group : groups) {
        const QString key = group.toCaseFolded();
        if (counts.value(key).size() > 1)
            warn(QStringLiteral("[Warning] Table <%1>: the cells of group \"%2\" link different numbers of cells: %3; "
                                "link each account to all of its amounts (debit and credit).")
                     .arg(Name(), group, members.value(key).join(QStringLiteral(", "))));
    }
}

void TQMXAccountingTable::ReadXml(const xml::XmlElement &element)
{
    // The readers below append columns and rows, so the earlier content has to go before they run.
    ClearCells();
    DialogWidth = AttrToInt(element.attribute("dlgw"), 0);
    DialogHeight = AttrToInt(element.attribute("dlgh"), 0);
    Format = element.attribute("format");
    AllowDollar = AttrToBool(element.attribute("allowdollar"), false);
    AllowNegParen = AttrToBool(element.attribute("allownegparen"), false);
    BackColor = AttrToColor(element.attribute("backcolor"), clWhite);
    BorderColor = AttrToColor(element.attribute("bordercolor"), clWhite);
    BorderWidth = AttrToInt(element.attribute("borderwidth"), 0);
    TQMXInputObject::ReadXml(element);
    // Rows take their slot count from the columns read before them.
    for (xml::XmlElement child = element.firstChildElement(); child; child = child.nextSiblingElement()) {
        if (child.hasTag("columns"))
            readColumns(child);
        else if (child.hasTag("rows"))
            readRows(child);
        else if (child.hasTag("lists"))
            readLists(child);
    }
    // Content without columns or rows still yields a table of at least one column and one row.
    if (GetColCount() == 0)
        AddColumn();
    if (GetRowCount() == 0)
        AddRow();
    // These steps wait until the whole element is read. A cell may link to one in a later row, and
    // "lists" may stand after "rows". checkGroupLinks counts resolved links, so it has to follow
    // rebuildLinks.
    rebuildLinks();
    checkListCells();
    checkGroupLinks();
}

void TQMXAccountingTable::readColumns(const xml::XmlElement &element)
{
    for (xml::XmlElement col = element.firstChildElement(); col; col = col.nextSiblingElement()) {
        if (!col.hasTag("col"))
            continue;
        // The count passed includes the column about to be added. Rows are normally still absent
        // here and count as one.
        if (!roomFor(GetColCount() + 1, GetRowCount()))
            break;
        TQMXAccountingColumn *column = AddColumn();
        // Old content gives pixels; 11 pixels made one "m" in its font.
        const int pixels = AttrToInt(col.attribute("width"), 0);
        // A positive pixel width wins over "widthm": 110 pixels become 10.0. With no pixel width,
        // "widthm" is used, or 15.0 when that is missing too.
        column->WidthM = pixels > 0 ? pixels / 11.0 : AttrToFloat(col.attribute("widthm"), 15.0);
        column->Format = col.attribute("format");
    }
}

void TQMXAccountingTable::readRows(const xml::XmlElement &element)
{
    for (xml::XmlElement rowElement = element.firstChildElement(); rowElement;
         rowElement = rowElement.nextSiblingElement()) {
        if (!rowElement.hasTag("row"))
            continue;
        if (!roomFor(GetColCount(), GetRowCount() + 1))
            break;
        TQMXAccountingRow *row = AddRow();
        // The slot is the cell's column, counted from the position of the "cell" elements since
        // they carry no column number. Cells beyond the row's slots are ignored without a warning,
        // and a short row leaves its last slots empty.
        int slot = 0;
        for (xml::XmlElement cellElement = rowElement.firstChildElement(); cellElement && slot < row->SlotCount();
             cellElement = cellElement.nextSiblingElement()) {
            // Other elements are skipped without using up a slot.
            if (!cellElement.hasTag("cell"))
                continue;
            // A "cell" without any attribute is an empty slot.
            if (!cellElement.attributes().isEmpty())
                row->NewCell(slot)->ReadXml(cellElement);
            // An empty "cell" advances the slot too, which keeps the cells after it in their
            // columns: filled, empty, filled gives slots 0 and 2.
            ++slot;
        }
    }
}

void TQMXAccountingTable::readLists(const xml::XmlElement &element)
{
    // A second "lists" element therefore replaces the first instead of adding to it.
    ClearLists();
    for (xml::XmlElement listElement = element.firstChildElement(); listElement;
         listElement = listElement.nextSiblingElement()) {
        if (!listElement.hasTag("list"))
            continue;
        // The list is fetched by the index AddList returns, and the pointer is used only until the
        // next AddList.
        TQMXAccountingList *list = GetList(AddList());
        list->Name = listElement.attribute("name");
        // The order of the items matters, because cells refer to an item by its position.
        for (xml::XmlElement item = listElement.firstChildElement(); item; item = item.nextSiblingElement())
            if (item.hasTag("item"))
                list->Items << item.attribute("text");
    }
}

// Turns the address text of the cells into pointers to other cells. The pointers refer to the
// present cells, so this has to run again once cells are replaced.
void TQMXAccountingTable::rebuildLinks()
{
    for (int i = 0; i < GetCellCount(); ++i) {
        TQMXAccountingCell *cell = GetCellByIndex(i);
        if (!cell)
            continue;
        // Clearing first keeps a repeated run from adding the same links twice.
        cell->ClearLinks();
        // A run of commas and white space is one separator, so "B2, C3" gives the tokens "B2" and
        // "C3". The expression is static so that it is built once and not for each cell.
        static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
        const QStringList tokens = cell->LinksText.split(separators, Qt::SkipEmptyParts);
        for (const QString &token : tokens) {
            // A token that is no address, or names an empty slot or a slot
            // outside the table, is skipped; it never stands for another cell.
            int col = -1, row = -1;
            // ParseCellAddress returns false for a token of fewer than two characters and raises
            // for a malformed one. Both end in a skip, so one bad token does not lose the links
            // after it.
            try {
                if (!ParseCellAddress(token, col, row))
                    continue;
            } catch (const std::exception &) {
                continue;
            }
            // The parser knows nothing of the table's size: "Z1" parses to column 25 even when the
            // table has three columns.
            if (col >= GetColCount())
                continue;
            if (TQMXAccountingCell *link = GetCell(col, row))
                cell->AddLink(link);
        }
    }
}

void TQMXAccountingTable::WriteXml(xml::XmlElement &element)
{
    TQMXInputObject::WriteXml(element);
    element.setAttribute("dlgw", QString::number(DialogWidth));
    element.setAttribute("dlgh", QString::number(DialogHeight));
    // Attributes left out here are those whose absence ReadXml takes as the same value: an empty
    // format or a false flag.
    if (!Format.isEmpty())
        element.setAttribute("format", Format);
    if (AllowDollar)
        element.setAttribute("allowdollar", kOne);
    if (AllowNegParen)
        element.setAttribute("allownegparen", kOne);
    element.setAttribute("backcolor", ColorToAttr(BackColor));
    element.setAttribute("bordercolor", ColorToAttr(BorderColor));
    element.setAttribute("borderwidth", QString::number(BorderWidth));

    xml::XmlElement lists = element.appendElement(QStringLiteral("lists"));
    for (const TQMXAccountingList &list : m_lists) {
        xml::XmlElement listElement = lists.appendElement(QStringLiteral("list"));
        listElement.setAttribute("name", list.Name);
        for (const QString &item : list.Items)
            listElement.appendElement(QStringLiteral("item")).setAttribute("text", item);
    }
    // Columns have to be written before rows, since readRows gives a row as many slots as there
    // are columns by then.
    xml::XmlElement columns = element.appendElement(QStringLiteral("columns"));
    for (const auto &column : m_columns) {
        xml::XmlElement col = columns.appendElement(QStringLiteral("col"));
        // The width goes out in "m" units even when it was read in pixels, so 110 pixels come back
        // as a "widthm" of 10.
        col.setAttribute("widthm", FloatToAttr(column->WidthM));
        if (!column->Format.isEmpty())
            col.setAttribute("format", column->Format);
    }
    xml::XmlElement rows = element.appendElement(QStringLiteral("rows"));
    for (const auto &row : m_rows) {
        xml::XmlElement rowElement = rows.appendElement(QStringLiteral("row"));
        for (int c = 0; c < row->SlotCount(); ++c) {
            // An element is written for an empty slot as well, without attributes, because the
            // reader finds a cell's column by counting elements.
            xml::XmlElement cellElement = rowElement.appendElement(QStringLiteral("cell"));
            if (TQMXAccountingCell *cell = row->Cell(c))
                cell->WriteXml(cellElement);
        }
    }
}

// ---- review state ----

xml::XmlElement TQMXAccountingTable::SaveState(xml::XmlElement &reviewParent)
{
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c) {
            TQMXAccountingCell *cell = GetCell(c, r);
            if (!cell)
                continue;
            QString value;
            // An empty input field is left out, while a list cell is saved even with nothing
            // chosen. Text and lookup cells hold no answer and are skipped.
            if (cell->Type == ctInputField && !cell->TypedText().isEmpty())
                value = cell->TypedText();
            else if (cell->Type == ctInputList)
                value = QString::number(cell->ChosenItem()); // "-1" when nothing is chosen
            else
                continue;
            xml::XmlElement cellElement = data.appendElement(QStringLiteral("cell"));
            cellElement.setAttribute("value", value);
            // Row and column count from 0, as LoadState passes them straight back to GetCell.
            cellElement.setAttribute("row", QString::number(r));
            cellElement.setAttribute("col", QString::number(c));
        }
    return data;
}

// Touches only the cells named in the state. As SaveState leaves out empty input fields, a field
// without an entry keeps the text it holds.
void TQMXAccountingTable::LoadState(const xml::XmlElement &element)
{
    for (xml::XmlElement child = element.firstChildElement(); child; child = child.nextSiblingElement()) {
        if (!child.hasTag("cell"))
            continue;
        const int row = AttrToInt(child.attribute("row"), -1);
        const int col = AttrToInt(child.attribute("col"), -1);
        TQMXAccountingCell *cell = col < GetColCount() ? GetCell(col, row) : nullptr;
        if (!cell)
            continue;
        // The cell's present type decides how the value is read, so an entry that now falls on a
        // text or lookup cell is ignored.
        if (cell->Type == ctInputField)
            cell->SetTypedText(child.attribute("value"), false);
        else if (cell->Type == ctInputList)
            cell->SetChosenItem(AttrToInt(child.attribute("value"), -1), false);
    }
}
