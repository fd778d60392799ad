// The accounting table ("acctable"): the answer object for accounting forms
// such as journal entries, T-accounts and financial statements. A
// rectangular table of columns (widths in "m" units) and rows of slots; each
// slot holds a cell or nothing. Cells are fixed text, numbers computed from
// the problem's variables, items looked up from named lists, number fields
// the student types into and drop-down lists the student chooses from.
//
// Grading pairs the drop-down cells of a group so that they may be answered
// in any order (the amounts linked to them follow), grades every input cell,
// and scores the table by the share of the counted cells that are right.
// Conditions of its wrong messages can name cells ("@B3", "@B3.iswrong").
//
// The control is the accounting grid (TQMXAccountingGrid), which grading
// reaches through IQMXAccountingGridView.
#pragma once

#include "answers/QMXAccountingCell.h"
#include "answers/QMXAccountingColumn.h"
#include "answers/QMXAccountingRow.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXObjectContracts.h"

#include <memory>
#include <vector>

class IQMXAccountingGridView;
class TQMXExprObject;

// The outcome of grading one cell.
struct TQMXCellGrade {
    TQMXGradeCode Code = gcCorrect;
    QString Message;          // set with gcIncorrectWithMessage
    bool AboutCell = false;   // the grid should move to this cell
};

class TQMXAccountingTable : public TQMXInputObject, public IQMXStatusPrompt
{
    Q_OBJECT
public:
    explicit TQMXAccountingTable(TQMXObjectHolder *holder);
    ~TQMXAccountingTable() override;

    // ---- settings ----
    int DialogWidth = 0;   // "dlgw", kept only
    int DialogHeight = 0;  // "dlgh", kept only
    QString Format = QStringLiteral("(#,###)");
    bool AllowDollar = true;
    bool AllowNegParen = true;
    QMXColor BackColor = clWhite;
    QMXColor BorderColor = clWhite;
    int BorderWidth = 0;
    // ---- grading state ----
    QString GradeMessage;
    TQMXAccountingCell *MessageCell = nullptr;
    int CountedCells = 0; // cells counted at the last grading
    int RightCells = 0;   // of those, the right ones

    // ---- columns, rows, cells ----
    int GetColCount() const { return int(m_columns.size()); }
    int GetRowCount() const { return int(m_rows.size()); }
    TQMXAccountingColumn *GetColumn(int index) const;
    TQMXAccountingRow *GetRow(int index) const;
    int IndexOfRow(const TQMXAccountingRow *row) const;
    TQMXAccountingCell *GetCell(int col, int row) const;
    // Columns x rows slots in row-major order.
    int GetCellCount() const { return GetColCount() * GetRowCount(); }
    TQMXAccountingCell *GetCellByIndex(int index) const;
    // Insert at the index, or append for -1; answer the new item.
    TQMXAccountingColumn *AddColumn(int index = -1);
    TQMXAccountingRow *AddRow(int index = -1);
    // A new default cell in the slot (freeing the one there); nullptr
    // outside the table.
    TQMXAccountingCell *NewCell(int col, int row);
    // Removes every column and row.
    void ClearCells();
    bool HasInputCells() const;

    // ---- named lists ----
    int GetListCount() const { return int(m_lists.size()); }
    TQMXAccountingList *GetList(int index) { return index >= 0 && index < GetListCount() ? &m_lists[size_t(index)] : nullptr; }
    // The first list of that name, without regard to case.
    const TQMXAccountingList *FindList(const QString &name) const;
    // Appends an empty list "List<n>" (the smallest n from 1 not in use).
    int AddList();
    void ClearLists() { m_lists.clear(); }

    // The text with every reference replaced by its plain value.
    QString ExpandText(const QString &text) const;

    // ---- grading (QMXAccountingGrading.cpp) ----
    // Whether no input cell holds an answer (the grid pushes what is typed
    // into its cell as it is typed).
    bool CellsEmpty() const;
    // Pairs the members of each group; the linked cells follow.
    void MatchGroups();
    void PropagateMatch(TQMXAccountingCell *cell);
    // Grades one cell and sets its correct flag when right.
    TQMXCellGrade GradeCell(TQMXAccountingCell &cell);
    // Grades the cells (unless `empty`): the code, the message and message
    // cell of the first failing cell, the counts and the score.
    TQMXGradeCode GradeCells(bool empty);
    // A wrong table is corrected in the rows the author laid out: the
    // groups' pairing is dropped and each cell is marked against its own
    // answer, so a debit account never shows in an indented credit row.
    void UnpairForCorrection();
    // The instruction for the tables in `tables`, or for `table` alone when
    // `tables` is null; empty when no table has an input cell.
    static void GetAccountingInstruction(const TQMXAccountingTable *table,
                                         const QList<TQMXAccountingTable *> *tables, QString &text);
    // The grid placed for the record, or nullptr.
    static IQMXAccountingGridView *GridView(TQMXControlInfo *info);

    // ---- message conditions (QMXAccountingMessage.cpp) ----
    // The value of a cell reference in a condition ("B3", "B3.abs",
    // "B3.iswrong", "B3.iscorrect").
    Variant GetCellValue(const QString &reference, const QString &property);
    // Raises "Invalid property <%s> for <%s>." for any other property.
    static void CheckCellProperty(const QString &reference, const QString &property);

    // ---- the protocol ----
    int GetDefaultPoints() const override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Calculate() override {}
    void Clear() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    bool IsGraded(TQMXControlInfo *info) override;
    bool IsEmpty(TQMXControlInfo *) override { return CellsEmpty(); }
    TQMXGrade Judge(TQMXControlInfo *info) override;
    // Closes the grid's editor and, after a wrong answer, opens the cell
    // whose message is shown.
    void ShowGrade(TQMXControlInfo *info, TQMXGradeCode code) override;
    void SaveResponse(TQMXControlInfo *) override {}
    void ShowCorrectAnswer(TQMXControlInfo *info) override;
    void ClearInput(TQMXControlInfo *info) override;
    void LockInput(TQMXControlInfo *info) override;
    xml::XmlElement SaveState(xml::XmlElement &reviewParent) override;
    void LoadState(const xml::XmlElement &element) override;
    void CollectTexts(QStringList &texts) override;
    TQMXValue GetResponse() override { return QString(); }
    TQMXValue GetOutput() override { return QString(); }
    std::unique_ptr<TQMXMessage> CreateMessage() override;
    // The grid, or its in-place editor while that has the focus.
    QWidget *GetFocusControl(TQMXControlInfo *info) override;
    // The middle of the grid's current cell; the editor's middle.
    bool GetBaseline(QWidget *control, int &offset) override;
    bool CanAssignFrom(const TQMXNamedObject &source) const override;

    // IQMXStatusPrompt: the instruction line. With two or more graded tables
    // the first of them answers for all and the others answer nothing.
    bool GetStatusPrompt(TQMXControlInfo *info, QString &text) override;

    // Writes to the problem log each numeric cell whose defined value cannot
    // be worked out (a missing variable, a broken expression): such a cell
    // shows "!!ERROR", and the author is told which one and why.
    void LogValueErrors();

private:
    void readColumns(const xml::XmlElement &element);
    void readRows(const xml::XmlElement &element);
    void readLists(const xml::XmlElement &element);
    void rebuildLinks();
    // Whether a table of that size may be read; warns when not.
    bool roomFor(int columns, int rows);
    void warn(const QString &text);
    void checkListCells();
    void checkGroupLinks();

    std::vector<std::unique_ptr<TQMXAccountingColumn>> m_columns;
    std::vector<std::unique_ptr<TQMXAccountingRow>> m_rows;
    std::vector<TQMXAccountingList> m_lists;
};
