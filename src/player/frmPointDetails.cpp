// The Socratic point details popup.
#include "player/frmPointDetails.h"

#include "problem/QMXProblem.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

const QColor kGridColor(233, 233, 216);
const QColor kBorderColor(188, 210, 233);
constexpr int kCellInset = 4;
constexpr int kInnerBevel = 3;

QFont tableFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    return f;
}

} // namespace

TfrmPointDetails::TfrmPointDetails(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_owner(owner)
{
    setObjectName(QStringLiteral("frmPointDetails"));
    // The popup appears while the mouse merely rests on the points, so it must not take the
    // activation from the window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(kWidth, 250);
}

void TfrmPointDetails::Reset()
{
    // This changes the problem itself, not just the display; the table follows at the next ShowAt.
    if (m_problem)
        m_problem->ClearSocraticPoints();
    m_rebuild = true;
}

int TfrmPointDetails::NameWidth() const
{
    // At the normal width of 230 the grid is 220 wide and the names get 220 - 50 - 10 - 2 = 158.
    // The floor of 20 keeps the column usable if the popup is made very narrow.
    const int gridWidth = width() - 2 * kSideMargin;
    return std::max(20, gridWidth - kNumberColumn - 2 * kSideMargin - 2);
}

int TfrmPointDetails::MeasureName(const QString &text) const
{
    // Font, wrap width and insets must match those in paintEvent, or names would overrun their
    // rows. A column of 158 wraps at 150; the 10000 is just ample height for the measuring.
    const QFontMetrics fm(tableFont());
    const QRect r = fm.boundingRect(QRect(0, 0, NameWidth() - 2 * kCellInset, 10000), Qt::TextWordWrap, text);
    return r.height() + 2 * kCellInset;
}

void TfrmPointDetails::Rebuild()
{
    // Without a problem the table is left empty and the popup keeps its size.
    m_rows.clear();
    if (!m_problem)
        return;
    TQMXProblem &p = *m_problem;
    m_rows.push_back({QStringLiteral("Points Possible"), QString::number(p.GetSocraticMaxPoints()), 0, false});
    for (int i = 0; i < p.GetSocPointCount(); ++i) {
        const TQMXProblem::TQMXSocPointInfo info = p.GetSocPointInfo(i);
        // A negative cost counts as zero, so the number does not end up with two minus signs.
        m_rows.push_back({info.Name, QStringLiteral("-") + QString::number(std::max(0, info.Points)), 0, false});
    }
    m_rows.push_back({QString(), QString(), kSeparatorHeight, true});
    m_rows.push_back({QStringLiteral("Points Remaining"), QString::number(p.GetSocraticPointsLeft()), 0, false});
    int total = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        TRow &row = m_rows[i];
        // The first and last rows hold fixed captions and are measured as a single line by way of
        // a short sample. The separator keeps the height it was given.
        if (!row.Separator)
            row.Height = MeasureName(i == 0 || i + 1 == m_rows.size() ? QStringLiteral("XXX") : row.Name);
        total += row.Height;
    }
    setAccessibleName(TableText());
    // paintEvent takes the same two margins off again, so the grid is exactly as high as its rows:
    // rows totalling 74 make a popup 94 high.
    resize(width(), total + 2 * kTopMargin);
    update();
}

QString TfrmPointDetails::TableText() const
{
    QStringList lines;
    for (const TRow &row : m_rows)
        lines << (row.Separator ? QString() : row.Name + QLatin1Char('\t') + row.Number);
    return lines.join(QLatin1Char('\n'));
}

void TfrmPointDetails::ShowAt(QPoint global)
{
    if (m_rebuild) {
        m_rebuild = false;
        // The width is restored before Rebuild because the names wrap to it; the 250 is
        // provisional and gives way to the measured height.
        resize(kWidth, 250);
        Rebuild();
    }
    move(global);
    show();
    raise();
}

bool TfrmPointDetails::event(QEvent *e)
{
    if (e->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(e);
}

void TfrmPointDetails::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(outline, Qt::white);
    p.setPen(QPen(kBorderColor, 1));
    p.drawPath(outline);
    p.setRenderHint(QPainter::Antialiasing, false);

    const QRect grid(kSideMargin, kTopMargin, width() - 2 * kSideMargin, height() - 2 * kTopMargin);
    // The white frame's black inner bevel around the grid.
    p.setPen(QPen(Qt::black, kInnerBevel));
    // Drawn before the fill on purpose: the fill covers the inner pixel of the three-pixel pen,
    // and the rest remains as a frame around the grid.
    p.drawRect(grid.adjusted(-1, -1, 0, 0));
    p.fillRect(grid, kGridColor);

    p.setFont(tableFont());
    p.setPen(Qt::black);
    const int nameWidth = NameWidth();
    int y = grid.top();
    for (const TRow &row : m_rows) {
        const QRect cell(grid.left(), y, grid.width(), row.Height);
        if (row.Separator) {
            p.drawLine(cell.left() + 2, cell.top() + 5, cell.right() - 2, cell.top() + 5);
        } else {
            // The name takes the measured column and the number the remainder, 220 - 158 = 62 at
            // the normal width, less the insets.
            const QRect name = QRect(cell.left(), cell.top(), nameWidth, cell.height())
                                   .adjusted(kCellInset, kCellInset, -kCellInset, -kCellInset);
            const QRect number = QRect(cell.left() + nameWidth, cell.top(), cell.width() - nameWidth, cell.height())
                                     .adjusted(kCellInset, kCellInset, -kCellInset, -kCellInset);
            p.drawText(name, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, row.Name);
            p.drawText(number, Qt::AlignRight | Qt::AlignTop, row.Number);
        }
        y += row.Height;
    }
}
