// The control that shows an accounting table in the problem text: a draw
// grid that takes its rows, columns, widths and heights from the table and
// draws every cell itself in the look of a printed accounting form (fills,
// single and double border lines, underlines, leader dots, numbers under
// their masks with the currency sign at the left and negatives lined up in
// parentheses). The student types numbers into the input fields and picks
// items from the drop-down lists through the grid's own in-place editor;
// Tab walks the input cells, and only input cells become current.
//
// Three grids can show one table: the main grid, graded and edited; the
// "output" copy (the correct answers) and the "response" copy (the
// student's). Once the table is locked the main grid shows the correct value
// in place of a wrong entry, with a red corner mark and the hint "You
// answered: ...".
//
// The grid answers the table through IQMXAccountingGridView and changes the
// answers only through the cells' SetTypedText and SetChosenItem.
#pragma once

#include "answers/KXDrawGrid.h"
#include "answers/QMXAccountingGridView.h"
#include "answers/QMXAccountingShownCell.h"

#include <QPointer>

class QMenu;
class TQMXAccountingCell;
class TQMXAccountingInPlaceEdit;
class TQMXAccountingTable;

class TQMXAccountingGrid : public TKXDrawGrid, public IQMXAccountingGridView
{
    Q_OBJECT
public:
    // Pixels between a cell's border lines and its text.
    static constexpr int kTextInsetLeft = 3;
    static constexpr int kTextInsetRight = 2;
    static constexpr int kTextInsetTop = 2;
    static constexpr int kTextInsetBottom = 2;
    static constexpr int kIndentUnit = 10;
    static constexpr int kMinRowHeight = 10;
    // Pixels between an input cell's border lines and its white input box.
    static constexpr int kInputMargin = 2;

    explicit TQMXAccountingGrid(QWidget *parent = nullptr, TQMXAccountingGridKind kind = {});
    ~TQMXAccountingGrid() override;

    TQMXAccountingTable *Table() const { return m_table; }
    // Shows the table (not owned) and takes the layout from it.
    void SetTable(TQMXAccountingTable *table);
    // Rows, columns, widths, heights, colours and frame from the table.
    void Rebuild();
    TQMXAccountingGridKind Kind() const { return m_kind; }
    // With automatic sizing the grid takes the size of its cells and frame.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    QSize NaturalSize() const;
    TColor BackColor() const { return m_backColor; }

    // The cell in a slot, or nullptr.
    TQMXAccountingCell *CellAt(int col, int row) const;
    // Makes the cell current (the anchor with it) unless it is already.
    void FocusTableCell(int col, int row);
    // Makes the first input cell current, top row first, left to right.
    void FocusFirstInputCell();
    TQMXAccountingInPlaceEdit *Editor() const;
    // The hint for the mouse over a cell ("You answered: ...", an error).
    QString HintFor(int col, int row);
    // What the row texts of "Save Table..." are: the cells as shown, with
    // real hyphens.
    QList<QStringList> TableTexts();
    // Asks for a file and writes the table there as comma-separated values.
    void SaveTable();
    QMenu *ContextMenu() const { return m_menu; }

    // ---- IQMXAccountingGridView ----
    bool IsOutputCopy() const override { return m_kind.Output; }
    bool IsResponseCopy() const override { return m_kind.Response; }
    void HideEditorKeepingText() override;
    void FocusCellForEditing(int col, int row) override;
    void ReturnToFirstInputCell() override;
    void LockEditing() override;
    void RefreshCells() override { update(); }

    void DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState) override;
    bool KeyDown(int key, Qt::KeyboardModifiers shift) override;
    bool KeyPress(QChar ch) override;
    int GetCellSpan(int ACol, int ARow) override;
    void GetCellBorder(int ACol, int ARow, QRect &Border) override;

protected:
    TKXInplaceEdit *CreateEditor() override;
    TCellEditStyle GetEditStyle(int ACol, int ARow) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString &Value) override;
    int GetEditLimit() override { return m_editReadOnly ? -1 : 0; }
    bool CanEditShow() const override;
    bool SelectCell(int ACol, int ARow) override;
    void EditCellEntered() override;
    bool GetTabTarget(bool Backward, int &ACol, int &ARow) override;
    void ColWidthsChanged() override;

    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void buildMenu();
    void updateMenu();
    void fillPickList(int col, int row, QStringList &items);
    void drawCell(TQMXAccountingCell &cell, const QRect &rect);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool holds(const QWidget *w) const { return w && (w == this || isAncestorOf(w)); }
    int mWidth() const;

    QPointer<TQMXAccountingTable> m_table;
    TQMXAccountingGridKind m_kind;
    TColor m_backColor = Colors::clWhite;
    bool m_autoSize = false;
    bool m_rebuilding = false;
    // How focus coming into the grid (with its editor) comes, for
    // onFocusChanged: after going out elsewhere, or with the window's
    // deactivation; GivenBack when the window's activation gives it back
    // after that; Placing while FocusCellForEditing puts it on a chosen cell
    // (unless it goes out meanwhile).
    enum class TFocusWay { Away, AwayWithWindow, GivenBack, Placing };
    TFocusWay m_focusWay = TFocusWay::Away;
    bool m_editReadOnly = false;
    QPoint m_hintCell{-1, -1};
    QMetaObject::Connection m_focusConnection;
    QMenu *m_menu = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_delete = nullptr;
};
