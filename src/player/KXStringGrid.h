// A grid of texts with a header row whose rows grow to fit their word-wrapped
// cells: the variable inspector lists values, solutions and constraints that
// run over several lines. Cells are drawn word-wrapped, 2 pixels in from
// their left and top edges, with an ellipsis where a text is cut. Every change
// of a column's width fits the rows again.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

class TKXStringGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_colCount; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetColCount(int count);
    void SetHeader(const QStringList &titles);
    // Replaces every row at once (each row padded or cut to the columns).
    void SetRows(QVector<QStringList> rows);
    QString Cell(int col, int row) const;
    const QStringList &RowTexts(int row) const { return m_rows.at(row); }

private:
    int m_colCount = 0;
    QStringList m_header;
    QVector<QStringList> m_rows;
};

class TKXStringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TKXStringGrid(QWidget *parent = nullptr);

    static constexpr int kDefaultRowHeight = 18;
    static constexpr int kDefaultColWidth = 64;
    // Pixels between a cell's edges and its text, each side.
    static constexpr int kTextInset = 2;

    TKXStringGridModel &Model() { return m_model; }
    int ColCount() const { return m_model.columnCount(); }
    // Rows below the header.
    int RowCount() const { return m_model.rowCount(); }
    QString Cell(int col, int row) const { return m_model.Cell(col, row); }
    void SetRows(QVector<QStringList> rows);

    int ColWidth(int col) const { return columnWidth(col); }
    void SetColWidth(int col, int width) { setColumnWidth(col, width); }
    int RowHeight(int row) const { return rowHeight(row); }

    // The current row, -1 when there is none.
    int Row() const;
    // Makes a row current and selected (clamped to the rows).
    void SetRow(int row);

    // Every row as high as its highest word-wrapped cell, at least the
    // default row height.
    void FitRows();
    // Height of a text word-wrapped into a column, insets included.
    int FittedHeight(const QString &text, int colWidth) const;

signals:
    // The current row changed (or was set again).
    void RowSelected(int row);

private:
    TKXStringGridModel m_model;
};
