// Cells in rows and columns: plain matrices, augmented matrices with a rule
// before the last column, and tables with rules between rows, between
// columns, after a header row or column, or in a full grid with a frame.
// Every cell is an argument row; the children are the cells in row-major
// order and the row starts say where each matrix row begins, so rows may
// hold different numbers of cells. The matrix is centred vertically on its
// middle row, or on the font's axis between its two middle rows.
#pragma once

#include "equation/KXEqComposite.h"

#include <QVector>

class TKXEqMat : public TKXEqStack
{
public:
    enum Kind {
        Mat = 1, MatL, MatR,
        Augment, AugmentL, AugmentR,
        Row, RowL, RowR,
        Column, ColumnL, ColumnR,
        Tab, TabL, TabR,
        Table, TableL, TableR
    };
    // rows x columns empty cells.
    TKXEqMat(int rows, int columns, int kind = Mat);

    TKXEqMetrics Measure() override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override;
    QString GetText() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override;
    std::unique_ptr<TKXEqNode> Clone() const override;
    QString ClassName() const override { return QStringLiteral("TKXEqMat"); }
    TKXEqRow *GetRowAbove(int childIndex) override;
    TKXEqRow *GetRowBelow(int childIndex) override;
    // "{" matrow {";" matrow} "}", matrow = "{" cell {";" cell} "}".
    void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) override;

    // Appends a new empty cell; with startsRow it begins a new matrix row
    // (the first cell always does). Returns the cell.
    TKXEqRow *AddCell(bool startsRow);
    int GetRowCount() const { return int(m_rowStarts.size()); }
    int GetColCount() const;
    // The cell in matrix row i, column j, or none for a short row.
    TKXEqRow *GetCell(int i, int j) const;
    // The matrix row and column of a child; false when it is in no row.
    bool CellOf(int childIndex, int &row, int &column) const;
    int Kind() const { return m_kind; }
    int AxisOffset() const { return m_axisOffset; }

    static const char *CommandOf(int kind);
    static const char *ElementOf(int kind);

private:
    // 0 centre, 1 left, 2 right.
    int Alignment() const { return (m_kind - 1) % 3; }
    int Family() const { return (m_kind - 1) / 3; } // 0 MAT .. 5 TABLE
    int RowEnd(int i) const;

    // Sizes from the cells' maxima (see Measure).
    int ColW(int j, int q) const;
    int Wsum(int j, int q) const;
    int RowAsc(int i, int q) const;
    int RowDesc(int i, int q) const;
    int Asum(int i, int q) const;
    int Dsum(int i, int q) const;
    int RowH(int i, int q) const { return RowAsc(i, q) + RowDesc(i, q); }

    int m_kind;
    QVector<int> m_rowStarts;
    int m_axisOffset = 0;
    int m_pad = 0;
    QVector<int> m_colWidth; // largest cell width per column
    QVector<int> m_rowAscent, m_rowDescent, m_rowHeight;
};
