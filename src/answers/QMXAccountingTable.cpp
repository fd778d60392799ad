/*
 * Owns the table's columns, rows and named lists and connects them to the problem and the grid.
 * AddColumn and AddRow keep one slot per column in every row, which lets cells be addressed by
 * column and row or by a single index. CreateControl makes an empty grid and PrepareControl then
 * binds it to the table. Later actions such as clearing, locking and showing the answer change the
 * table's own state first or alone, and reach the grid through GridView only if there is one.
 */
#include "answers/QMXAccountingTable.h"

#include "answers/QMXAccountingGridView.h"
#include "answers/QMXAccountingMessage.h"
#include "answers/QMXAccountingGrid.h"
#include "answers/QMXAccountingInPlaceEdit.h"
#include "platform/core/Exception.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/ViewTextFont.h"

#include <QLabel>

TQMXAccountingTable::TQMXAccountingTable(TQMXObjectHolder *holder) : TQMXInputObject(holder)
{
    Tag = QStringLiteral("acctable");
    // A new table has one column and one row, and their shared slot is empty: no cell is made.
    AddColumn();
    AddRow();
}

TQMXAccountingTable::~TQMXAccountingTable()
{
    // MessageCell is a plain pointer to a cell owned by a row, so it is dropped before the rows
    // are freed.
    MessageCell = nullptr;
    // Clearing here frees the cells while the columns and lists still exist; left to the member
    // destructors, the lists would go first.
    m_rows.clear();
}

// ---- columns, rows, cells ----

TQMXAccountingColumn *TQMXAccountingTable::GetColumn(int index) const
{
    return index >= 0 && index < GetColCount() ? m_columns[size_t(index)].get() : nullptr;
}

TQMXAccountingRow *TQMXAccountingTable::GetRow(int index) const
{
    return index >= 0 && index < GetRowCount() ? m_rows[size_t(index)].get() : nullptr;
}

int TQMXAccountingTable::IndexOfRow(const TQMXAccountingRow *row) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == row)
            return int(i);
    return -1;
}

TQMXAccountingCell *TQMXAccountingTable::GetCell(int col, int row) const
{
    // The answer is nullptr both for a place outside the table and for an empty slot. A caller
    // that must tell them apart checks the bounds itself, as GetCellValue does.
    TQMXAccountingRow *r = GetRow(row);
    return r ? r->Cell(col) : nullptr;
}

TQMXAccountingCell *TQMXAccountingTable::GetCellByIndex(int index) const
{
    const int cols = GetColCount();
    // Without columns the division below would be by zero.
    if (cols == 0 || index < 0)
        return nullptr;
    // With 4 columns, index 6 is column 2 of row 1. An index past the last slot gives a row that
    // does not exist, and so nullptr.
    return GetCell(index % cols, index / cols);
}

TQMXAccountingColumn *TQMXAccountingTable::AddColumn(int index)
{
    auto column = std::make_unique<TQMXAccountingColumn>(this);
    // Taken before the move empties the local pointer. It stays valid when the vector grows,
    // because the vector holds pointers and not the columns themselves.
    TQMXAccountingColumn *added = column.get();
    // The index is settled before its first use, so the column and the new slot of each row land
    // at the same position.
    if (index < 0 || index > GetColCount())
        index = GetColCount();
    m_columns.insert(m_columns.begin() + index, std::move(column));
    // Every row keeps one slot per column.
    for (auto &row : m_rows)
        row->InsertSlot(index);
    return added;
}

TQMXAccountingRow *TQMXAccountingTable::AddRow(int index)
{
    // The row starts with as many slots as there are columns now; later columns add theirs through
    // AddColumn.
    auto row = std::make_unique<TQMXAccountingRow>(this, GetColCount());
    TQMXAccountingRow *added = row.get();
    if (index < 0 || index > GetRowCount())
        index = GetRowCount();
    m_rows.insert(m_rows.begin() + index, std::move(row));
    return added;
}

TQMXAccountingCell *TQMXAccountingTable::NewCell(int col, int row)
{
    TQMXAccountingRow *r = GetRow(row);
    return r ? r->NewCell(col) : nullptr;
}

void TQMXAccountingTable::ClearCells()
{
    // Leaves a table of 0 by 0, not the 1 by 1 of a new one, and keeps the named lists. The
    // message cell is forgotten first because its row is about to be freed.
    MessageCell = nullptr;
    m_rows.clear();
    m_columns.clear();
}

bool TQMXAccountingTable::HasInputCells() const
{
    for (const auto &row : m_rows)
        for (int c = 0; c < row->SlotCount(); ++c)
            if (TQMXAccountingCell *cell = row->Cell(c); cell && cell->IsInput())
                return true;
    return false;
}

// ---- named lists ----

const TQMXAccountingList *TQMXAccountingTable::FindList(const QString &name) const
{
    for (const TQMXAccountingList &list : m_lists)
        if (list.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &list;
    return nullptr;
}

int TQMXAccountingTable::AddList()
{
    int n = 1;
    // With "List1" and "list3" present the new name is "List2". Case is ignored, so "list2" would
    // block it too.
    while (FindList(QStringLiteral("List") + QString::number(n)))
        ++n;
    // Growing the vector may move the lists, so pointers from GetList or FindList must not be kept
    // across this call.
    m_lists.push_back({QStringLiteral("List") + QString::number(n), {}});
    return GetListCount() - 1;
}

QString TQMXAccountingTable::ExpandText(const QString &text) const
{
    // Only a tilde starts a reference; most cell texts have none.
    if (!Problem() || !text.contains(QLatin1Char('~')))
        return text;
    return Problem()->ExprContext()->ExpandReferencesEx(text, erPlainCNum);
}

// ---- the protocol ----

int TQMXAccountingTable::GetDefaultPoints() const
{
    // One point for each input cell that has an answer: 6 input cells, 2 of them without an
    // answer, give 4.
    int n = 0;
    for (const auto &row : m_rows)
        for (int c = 0; c < row->SlotCount(); ++c)
            if (TQMXAccountingCell *cell = row->Cell(c); cell && cell->IsInput() && !cell->HasNoAnswer())
                ++n;
    return n;
}

void TQMXAccountingTable::Clear()
{
    TQMXInputObject::Clear();
    ClearCells();
    ClearLists();
}

bool TQMXAccountingTable::CanAssignFrom(const TQMXNamedObject &source) const
{
    // Tables of a derived class pass this test as well.
    return qobject_cast<const TQMXAccountingTable *>(&source) != nullptr;
}

QWidget *TQMXAccountingTable::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    const bool output = propPath.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0;
    const bool response = propPath.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0;
    // An unknown path gets a fixed label in place of a grid. PrepareControl later skips it,
    // because its cast to the grid fails.
    if (!propPath.isEmpty() && !output && !response) {
        auto *label = new QLabel(QStringLiteral("Cannot be printed"), view);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->adjustSize();
        return label;
    }
    TQMXAccountingGridKind kind;
    kind.Output = output;
    kind.Response = response;
    auto *grid = new TQMXAccountingGrid(view, kind);
    // The grid writes in the font of the text around it.
    if (FontValue font; ViewTextFont(view, font))
        grid->SetFont(font);
    // The grid has no table yet, so it stays at one pixel without automatic sizing until
    // PrepareControl supplies the table.
    grid->SetAutoSize(false);
    grid->resize(1, 1);
    // Only the main grid adds the points; counting them for the copies as well would score the
    // same table more than once.
    if (propPath.isEmpty() && HasInputCells() && Problem())
        Problem()->AddPossiblePoints(GetMaxPoints());
    return grid;
}

void TQMXAccountingTable::PrepareControl(QWidget *, QWidget *control, int &)
{
    auto *grid = qobject_cast<TQMXAccountingGrid *>(control);
    if (!grid)
        return;
    grid->SetAutoSize(true);
    grid->SetTable(this);
    // Typing is enabled only on the main grid of an unlocked table that has something to fill in.
    // The copies keep their options.
    if (!Locked && !grid->IsOutputCopy() && !grid->IsResponseCopy() && HasInputCells()) {
        // The current options are extended and set back, so those already on are kept.
        TGridOptions options = grid->Options();
        options += goEditing;
        options += goAlwaysShowEditor;
        grid->SetOptions(options);
    }
    // Once for the main grid: the copies show the same values.
    if (!grid->IsOutputCopy() && !grid->IsResponseCopy())
        LogValueErrors();
    UpdateControlSize(grid);
}

void TQMXAccountingTable::LogValueErrors()
{
    TQMXProblem *problem = Problem();
    if (!problem)
        return;
    for (int i = 0; i < GetCellCount(); ++i) {
        TQMXAccountingCell *cell = GetCellByIndex(i);
        // A number cell with blank text defines no value, so there is nothing to report for it.
        if (!cell || !cell->IsNumeric() || cell->Text.trimmed().isEmpty())
            continue;
        try {
            // The result is not used; the call is made for the exception it may raise. The
            // conversion to a number stands inside the try block as well.
            cell->GetCorrectValue().toDouble();
        } catch (const std::exception &e) {
            // A QbException carries its own message string; for other exceptions the text of
            // what() is read as UTF-8. The loop then goes on, so one bad cell does not hide the
            // next.
            const auto *qe = dynamic_cast<const QbException *>(&e);
            problem->LogMessage(QStringLiteral("Error evaluating cell %1 of table %2.").arg(cell->Address(), Name()));
            problem->LogMessage(qe ? qe->message() : QString::fromUtf8(e.what()));
        }
    }
}

QWidget *TQMXAccountingTable::GetFocusControl(TQMXControlInfo *info)
{
    QWidget *control = TQMXInputObject::GetFocusControl(info);
    if (auto *grid = qobject_cast<TQMXAccountingGrid *>(control))
        if (QWidget *editor = grid->InplaceEditor(); editor && editor->hasFocus())
            return editor;
    return control;
}

bool TQMXAccountingTable::GetBaseline(QWidget *control, int &offset)
{
    if (auto *grid = qobject_cast<TQMXAccountingGrid *>(control)) {
        // Without a current cell there is no line to align to.
        if (grid->Col() < 0 || grid->Row() < 0)
            return false;
        const QRect cell = grid->CellRect(grid->Col(), grid->Row());
        if (cell.isEmpty())
            return false;
        // With the client area at 2 and a cell at 20 that is 18 high, the offset is 2 + 20 + 9 =
        // 31.
        offset = grid->ClientRect().top() + cell.top() + cell.height() / 2;
        return true;
    }
    if (auto *editor = qobject_cast<TQMXAccountingInPlaceEdit *>(control)) {
        offset = editor->height() / 2;
        return true;
    }
    return false;
}

void TQMXAccountingTable::ShowCorrectAnswer(TQMXControlInfo *info)
{
    if (!Correct) {
        // The pairing is dropped before the cells are refreshed, so that the grid redraws from the
        // new marks. A table already right keeps its pairing.
        UnpairForCorrection();
        if (IQMXAccountingGridView *view = GridView(info))
            view->RefreshCells();
    }
    TQMXInputObject::ShowCorrectAnswer(info);
    // Set for a right table as well as for a wrong one.
    if (Problem())
        Problem()->AnswersShown = true;
}

void TQMXAccountingTable::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    IQMXAccountingGridView *view = GridView(info);
    // The editor is put away before the answers are cleared, so it does not stay open over a cell
    // that is being emptied.
    if (view)
        view->HideEditorKeepingText();
    for (const auto &row : m_rows)
        for (int c = 0; c < row->SlotCount(); ++c)
            if (TQMXAccountingCell *cell = row->Cell(c))
                cell->ClearAnswer();
    if (view) {
        // Refreshing comes after the loop, when the cells no longer hold answers. Without a grid
        // the answers are cleared all the same.
        view->RefreshCells();
        view->ReturnToFirstInputCell();
    }
}

void TQMXAccountingTable::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    if (IQMXAccountingGridView *view = GridView(info))
        view->LockEditing();
}

std::unique_ptr<TQMXMessage> TQMXAccountingTable::CreateMessage()
{
    // The message keeps a plain pointer to this table and must not be evaluated after the table is
    // gone.
    return std::make_unique<TQMXAccountingMessage>(Problem(), this);
}

void TQMXAccountingTable::CollectTexts(QStringList &texts)
{
    // Formats are gathered from the table, then the columns, then the cells, leaving out blank
    // ones. Only those of the cells are trimmed; the others are added as they stand.
    if (!Format.trimmed().isEmpty())
        texts << Format;
    for (const auto &column : m_columns)
        if (!column->Format.trimmed().isEmpty())
            texts << column->Format;
    for (const auto &row : m_rows)
        for (int c = 0; c < row->SlotCount(); ++c)
            if (TQMXAccountingCell *cell = row->Cell(c); cell && !cell->Format.trimmed().isEmpty())
                texts << cell->Format.trimmed();
}
