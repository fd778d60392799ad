#include "answers/QMXTimelineControl.h"

#include "equation/KXEqDocument.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/TextMetrics.h"

#include <QPainter>

namespace {
constexpr int kMaxColumns = 1000;
}

TQMXTimelineControl::TQMXTimelineControl(QWidget *parent) : QWidget(parent), m_font(TKXEqNode::DefaultEquationFont())
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    m_settings.AllowCommaNumbers = true;
    Relayout();
}

TQMXTimelineControl::~TQMXTimelineControl() = default;

void TQMXTimelineControl::SetTexts(const QList<QStringList> &texts)
{
    if (texts == m_texts && !m_cells.empty())
        return;
    m_texts = texts;
    Relayout();
}

void TQMXTimelineControl::SetCellFont(const FontValue &font)
{
    m_font = font;
    Relayout();
}

void TQMXTimelineControl::SetNumberSettings(const TKXEqNumberSettings &settings)
{
    m_settings = settings;
    Relayout();
}

void TQMXTimelineControl::SetBaseWidth(int width)
{
    if (std::max(0, width) == m_baseWidth)
        return;
    m_baseWidth = std::max(0, width);
    Relayout();
}

void TQMXTimelineControl::SetGap(int gap)
{
    if (std::max(0, gap) == m_gap)
        return;
    m_gap = std::max(0, gap);
    Relayout();
}

TQMXTimelineControl::Cell TQMXTimelineControl::Measure(const QString &text) const
{
    Cell cell;
    cell.text = text;
    auto doc = std::make_unique<TKXEqDocument>();
    m_settings.ApplyTo(*doc);
    doc->SetFont(m_font);
    try {
        doc->SetText(text.isEmpty() ? QStringLiteral("0") : text);
        cell.size = QSize(doc->GetWidth(), doc->GetHeight());
        if (!text.isEmpty())
            cell.doc = std::move(doc);
    } catch (const std::exception &) {
        cell.size = TextMetrics::extent(m_font, text);
    }
    return cell;
}

void TQMXTimelineControl::Relayout()
{
    // The periods row decides the columns; cells beyond them are not shown
    // and not measured. A list of absurd length shows its first columns only.
    const int cols = std::clamp<int>(m_texts.isEmpty() ? 1 : int(m_texts.front().size()), 1, kMaxColumns);
    m_cells.clear();
    for (const QStringList &row : m_texts) {
        std::vector<Cell> cells;
        for (int c = 0; c < row.size() && c < cols; ++c)
            cells.push_back(Measure(row[c]));
        m_cells.push_back(std::move(cells));
    }
    const int outputRows = std::max<int>(1, int(m_texts.size()));
    const int gridRows = outputRows + 1;
    const int axisHeight = Measure(QString()).size.height();

    m_rowHeights.assign(size_t(gridRows), 0);
    m_colWidths.assign(size_t(cols), m_baseWidth);
    int labelWidth = 0;
    for (int r = 0; r < gridRows; ++r) {
        const int out = OutputRow(r);
        int h = out < 0 ? axisHeight : 0;
        if (out >= 0 && out < int(m_cells.size())) {
            const std::vector<Cell> &cells = m_cells[size_t(out)];
            for (int c = 0; c < int(cells.size()) && c < cols; ++c)
                h = std::max(h, cells[size_t(c)].size.height());
            if (!cells.empty())
                labelWidth = std::max(labelWidth, cells.front().size.width());
        }
        m_rowHeights[size_t(r)] = h + m_gap;
    }
    m_colWidths[0] = labelWidth;
    int width = 0, height = 0;
    for (int w : m_colWidths)
        width += w;
    for (int h : m_rowHeights)
        height += h;
    resize(std::max(1, width), std::max(1, height));
    update();
}

QRect TQMXTimelineControl::CellRect(int col, int row) const
{
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += m_colWidths[size_t(c)];
    for (int r = 0; r < row; ++r)
        y += m_rowHeights[size_t(r)];
    return QRect(x, y, m_colWidths[size_t(col)], m_rowHeights[size_t(row)]);
}

void TQMXTimelineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    try {
        for (int r = 0; r < RowCount(); ++r)
            for (int c = 0; c < ColCount(); ++c)
                PaintCell(painter, c, r);
    } catch (...) {
        // Painting never throws out of the event handler.
    }
}

void TQMXTimelineControl::PaintCell(QPainter &painter, int col, int row)
{
    const QRect r = CellRect(col, row);
    const int out = OutputRow(row);
    if (out < 0) {
        if (col > 0)
            PaintAxis(painter, col, r);
        return;
    }
    if (out >= int(m_cells.size()) || col >= int(m_cells[size_t(out)].size()))
        return;
    const Cell &cell = m_cells[size_t(out)][size_t(col)];
    if (cell.text.isEmpty())
        return;
    const int x = col == 0 ? r.left() : r.left() + (r.width() - cell.size.width()) / 2;
    const int y = r.top() + (r.height() - cell.size.height()) / 2;
    painter.save();
    painter.setClipRect(r);
    PainterCanvas canvas(painter);
    canvas.setFont(m_font);
    canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
    canvas.pen().color = m_font.color;
    if (cell.doc) {
        canvas.setOrigin(QPoint(x, y));
        cell.doc->Paint(canvas);
    } else {
        canvas.textOut(x, y, cell.text);
    }
    painter.restore();
}

void TQMXTimelineControl::PaintAxis(QPainter &painter, int col, const QRect &r)
{
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    const int bandTop = top + m_gap / 2;
    const int bandBottom = bottom - (m_gap - m_gap / 2);
    const int y = (bandTop + bandBottom) / 2;
    const int cx = (left + right) / 2;
    int from = left, to = right;
    if (col == 1)
        from = cx;
    else if (col == ColCount() - 1)
        to = cx;
    const bool labelled = !m_texts.isEmpty() && !m_texts.front().value(col).isEmpty();
    QPen pen(Qt::black, 1, labelled ? Qt::SolidLine : Qt::DashLine);
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    if (labelled)
        painter.drawLine(cx, bandTop, cx, bandBottom - 1);
    for (int dy : {-1, 0, 1})
        painter.drawLine(from, y + dy, to - 1, y + dy);
    painter.restore();
}
