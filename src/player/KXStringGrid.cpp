/*
 * Keeps rows of texts in a table model, draws them word-wrapped through an item delegate, and
 * sizes each row to its tallest cell. New rows pass from the grid to the model, which pads or cuts
 * them to the column count; the grid then measures them and restores the current row. Measuring
 * and painting share the same wrapping helper and the same inset, so a change to one side must be
 * matched on the other. The column count has to be set before the rows, since rows are cut to it.
 */
#include "player/KXStringGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <cmath>

namespace {

// Line breaks in cell texts become line separators, which a text layout
// breaks at.
QString layoutText(const QString &text)
{
    QString result = text;
    // The pair goes first: replacing the single line feed before it would leave a stray carriage
    // return in the text.
    result.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return result;
}

// A text with a line feed does not count as fitting, however short: "a\nb" takes the wrapping path
// even in a wide column.
bool fitsOnOneLine(const QString &text, const QFontMetrics &metrics, int width)
{
    return !text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width;
}

// Lays the text out word-wrapped into the width, breaking inside a word
// only when the word alone is wider; answers the height of all lines.
qreal layOut(QTextLayout &layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // createLine answers an invalid line once the text is used up. The width must be set before
    // the height is read, because it decides what the line holds.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Draws the text word-wrapped into the box; the last line that fits ends
// with an ellipsis when more text follows.
void drawWrapped(QPainter &painter, const QRect &box, const QString &text, const QFont &font)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QFontMetrics metrics(font);
    if (fitsOnOneLine(text, metrics, box.width())) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        return;
    }
    const QString laid = layoutText(text);
    QTextLayout layout(laid, font);
    layOut(layout, box.width());
    const int count = layout.lineCount();
    int fitting = 0;
    while (fitting < count && layout.lineAt(fitting).rect().bottom() <= box.height() + 0.5)
        ++fitting;
    // A box lower than one line still shows the first; the delegate's clip keeps it inside the
    // cell.
    fitting = std::max(fitting, 1);
    for (int i = 0; i < fitting; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i == fitting - 1 && fitting < count) {
            // Cut here: the rest of the text on one elided line.
            const QString rest = laid.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
            // The rest is cut from laid, since textStart counts in that string and not in text,
            // where a CR LF pair is one character longer.
            painter.drawText(QRectF(box.left(), box.top() + line.y(), box.width(), line.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             metrics.elidedText(rest, Qt::ElideRight, box.width()));
        } else {
            line.draw(&painter, box.topLeft());
        }
    }
}

class WrapDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Works on a copy, because the text is taken out of it before the style draws the cell;
        // otherwise the style would draw the text as well.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        // The view's own drawing (background, selection, focus) without
        // its text.
        cell.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        if (text.isEmpty())
            return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        const int inset = TKXStringGrid::kTextInset;
        const QRect box = option.rect.adjusted(inset, inset, -inset, -inset);
        // Holds back a line taller than the cell. The save and restore around it keep clip, pen
        // and font from reaching the next cell.
        painter->setClipRect(option.rect);
        drawWrapped(*painter, box, text, option.font);
        painter->restore();
    }
};

} // namespace

// ---- model ----

QVariant TKXStringGridModel::data(const QModelIndex &index, int role) const
{
    // Other roles get an invalid value, which leaves font, colours and alignment to the view.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Cell(index.column(), index.row());
}

QVariant TKXStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // value() gives an empty title where the header list is shorter than the columns.
    if (orientation == Qt::Horizontal)
        return m_header.value(section);
    return section + 1;
}

void TKXStringGridModel::SetColCount(int count)
{
    beginResetModel();
    m_colCount = std::max(0, count);
    // Every row holds exactly m_colCount texts, which FitRows relies on when it indexes them
    // unchecked. Cut texts are gone: going from 3 columns to 2 and back leaves the third empty.
    for (QStringList &row : m_rows)
        row.resize(m_colCount);
    endResetModel();
}

void TKXStringGridModel::SetHeader(const QStringList &titles)
{
    m_header = titles;
    // Without columns the last section would be -1, which is no valid range to announce.
    if (m_colCount > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
}

void TKXStringGridModel::SetRows(QVector<QStringList> rows)
{
    beginResetModel();
    for (QStringList &row : rows)
        row.resize(m_colCount);
    m_rows = std::move(rows);
    endResetModel();
}

QString TKXStringGridModel::Cell(int col, int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(col);
}

// ---- grid ----

TKXStringGrid::TKXStringGrid(QWidget *parent) : QTableView(parent)
{
    // Must precede the connection to selectionModel() below, as setting the model is what creates
    // it.
    setModel(&m_model);
    setItemDelegate(new WrapDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setShowGrid(true);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Lowers the minimum first, so that a style's larger one does not stand in the way of 18-pixel
    // rows.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    // Fixed stops the user from dragging row heights; resizeSection in FitRows still works.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        FitRows();
        viewport()->update();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit RowSelected(current.isValid() ? current.row() : -1); });
}

void TKXStringGrid::SetRows(QVector<QStringList> rows)
{
    // Read before the model reset, which clears the current index. If row 7 was current and 3 rows
    // arrive, SetRow clamps it to row 2.
    const int current = Row();
    m_model.SetRows(std::move(rows));
    FitRows();
    if (RowCount() > 0)
        SetRow(current < 0 ? 0 : current);
}

int TKXStringGrid::Row() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TKXStringGrid::SetRow(int row)
{
    // Also guards the clamp below, whose upper bound would be -1 and thus under its lower one.
    if (RowCount() == 0)
        return;
    row = std::clamp(row, 0, RowCount() - 1);
    const int col = std::max(0, currentIndex().column());
    const bool same = row == Row();
    selectionModel()->setCurrentIndex(m_model.index(row, col),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Setting the row that is already current raises no currentRowChanged, so the signal is sent
    // by hand and listeners can refresh.
    if (same)
        emit RowSelected(row);
}

int TKXStringGrid::FittedHeight(const QString &text, int colWidth) const
{
    // A cell is drawn inside its grid lines: one pixel less each way.
    const int line = showGrid() ? 1 : 0;
    const QFontMetrics metrics(font());
    // A 64-pixel column leaves 64 - 1 - 4 = 59 for text; one of 5 pixels leaves 0 and gets the
    // default height.
    const int width = colWidth - line - 2 * kTextInset;
    if (width <= 0)
        return kDefaultRowHeight;
    if (fitsOnOneLine(text, metrics, width))
        return metrics.height() + 2 * kTextInset + line;
    QTextLayout layout(layoutText(text), font());
    // Two lines of 14 give 28 + 4 + 1 = 33; painting takes the 5 off again and has 28 left.
    // Rounding up keeps a fractional last line from being cut.
    return int(std::ceil(layOut(layout, width))) + 2 * kTextInset + line;
}

void TKXStringGrid::FitRows()
{
    const int cols = ColCount();
    QVector<int> widths(cols);
    for (int c = 0; c < cols; ++c)
        widths[c] = columnWidth(c);
    QHeaderView *rows = verticalHeader();
    for (int r = 0; r < RowCount(); ++r) {
        const QStringList &texts = m_model.RowTexts(r);
        int height = kDefaultRowHeight;
        for (int c = 0; c < cols; ++c)
            if (!texts[c].isEmpty())
                height = std::max(height, FittedHeight(texts[c], widths[c]));
        // Skips rows already at their height, since this runs over the whole table on each column
        // resize.
        if (rows->sectionSize(r) != height)
            rows->resizeSection(r, height);
    }
}
