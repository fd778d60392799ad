// The Socratic hint menu and its rows.
#include "player/frmHintMenu.h"

#include "platform/richview/RVItem.h"
#include "platform/richview/RVStyle.h"
#include "problem/QMXSocraticHint.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kMenuColor(233, 233, 216);
const QColor kBorderColor(188, 210, 233);
// The same colour as kMenuColor in the form the rich-text rows take. Change both together, or rows
// that are not highlighted stand out as patches on the panel.
constexpr rv::Color kMenuRv = rv::rgb(233, 233, 216);
constexpr rv::Color kNavyRv = rv::rgb(0, 0, 128);

// The row's own styles: text style 0 Arial, 1 the same in italic, and a
// bulleted list at indent 20.
std::shared_ptr<rv::StyleSheet> rowStyles()
{
    // A new sheet for each call, because SetHighlighted rewrites the colours inside the row's
    // sheet; with one shared by the rows, a single highlight would recolour them all. BuildRows
    // picks styles by position, so the order of the two text styles matters.
    auto sheet = std::make_shared<rv::StyleSheet>();
    rv::TextStyle normal;
    normal.styleName = QStringLiteral("Normal");
    normal.fontName = QStringLiteral("Arial");
    normal.size = 9;
    normal.color = rv::clBlack;
    rv::TextStyle italic = normal;
    italic.styleName = QStringLiteral("Italic");
    italic.italic = true;
    sheet->textStyles = {normal, italic};
    rv::ListStyle list;
    list.styleName = QStringLiteral("Hints");
    rv::ListLevel level;
    level.formatString = QString(QChar(0x2022));
    level.formatStringW = level.formatString;
    level.markerIndent = 6;
    level.leftIndent = 20;
    level.firstIndent = 0;
    level.font.color = rv::clBlack;
    list.levels.push_back(level);
    sheet->listStyles = {list};
    return sheet;
}

template <class T, class... A> void add(rv::RVData &data, bool continues, A &&...args)
{
    auto item = std::make_unique<T>(std::forward<A>(args)...);
    // True keeps the item on the line of the one before it, which is how the bullet, the hint and
    // its cost read as one paragraph.
    item->sameAsPrev = continues;
    data.append(std::move(item));
}

} // namespace

// ---- row ----

THintRichView::THintRichView(QWidget *parent, int hintIndex) : rv::RichView(parent, rowStyles()), m_index(hintIndex)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalStep(1);
    // No scroll bars are needed, since BuildRows makes the row as tall as its document.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rv::DocumentOptions &o = document().options;
    o.topMargin = o.bottomMargin = 2;
    o.hScrollVisible = o.vScrollVisible = false;
    o.color = kMenuRv;
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void THintRichView::SetHighlighted(bool on)
{
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    const rv::Color text = on ? rv::clWhite : rv::clBlack;
    // The colours live in the styles and not in the text items, so both text styles and the
    // bullet's font have to change before the row is formatted again and repainted.
    for (rv::TextStyle &s : styles().textStyles)
        s.color = text;
    for (rv::ListLevel &l : styles().listStyles.front().levels)
        l.font.color = text;
    document().options.color = on ? kNavyRv : kMenuRv;
    format();
    viewport()->update();
}

void THintRichView::enterEvent(QEnterEvent *e)
{
    rv::RichView::enterEvent(e);
    SetHighlighted(true);
}

void THintRichView::leaveEvent(QEvent *e)
{
    rv::RichView::leaveEvent(e);
    SetHighlighted(false);
}

void THintRichView::mouseReleaseEvent(QMouseEvent *e)
{
    // The view finishes its own handling first, because OnClick leads to RowClicked, which closes
    // the menu this row belongs to.
    rv::RichView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && OnClick)
        OnClick(this);
}

// ---- menu ----

TfrmHintMenu::TfrmHintMenu(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmHintMenu"));
    // Closing destroys the menu, so whoever holds a pointer to it must drop it then. Qt defers
    // that deletion to the event loop, which lets RowClicked close the menu from inside a row's
    // mouse handler.
    setAttribute(Qt::WA_DeleteOnClose);
    m_rowsPanel = new QWidget(this);
    m_rowsPanel->setObjectName(QStringLiteral("pnlHints"));
    m_rowsPanel->setAutoFillBackground(true);
    QPalette pal = m_rowsPanel->palette();
    pal.setColor(QPalette::Window, kMenuColor);
    m_rowsPanel->setPalette(pal);
    resize(kWidth, 2 * kStrip + 2);
}

void TfrmHintMenu::AddHint(TQMXSocraticHint *hint)
{
    // Only the pointer is stored here; the row appears when the next ShowAt rebuilds.
    m_hints.push_back(hint);
    m_rebuild = true;
}

TQMXSocraticHint *TfrmHintMenu::Hint(int n) const
{
    return n >= 0 && n < HintCount() ? m_hints[size_t(n)] : nullptr;
}

QString TfrmHintMenu::RowText(TQMXSocraticHint *hint)
{
    // Gives in one string what BuildRows assembles from pieces, so the two must change together. A
    // cost of 2 adds " (-2 points)"; a cost of zero or less adds nothing.
    const int points = hint->GetPoints();
    QString text = hint->GetText();
    if (points > 0)
        text += QStringLiteral(" (-%1 points)").arg(points);
    return text;
}

QList<THintRichView *> TfrmHintMenu::Rows() const
{
    // Sorted by vertical position, so the order is the one on screen whatever the order of the
    // child list.
    QList<THintRichView *> rows = m_rowsPanel->findChildren<THintRichView *>(Qt::FindDirectChildrenOnly);
    std::sort(rows.begin(), rows.end(), [](THintRichView *a, THintRichView *b) { return a->y() < b->y(); });
    return rows;
}

void TfrmHintMenu::BuildRows()
{
    // The old rows go first, so that a rebuild after another AddHint does not show hints twice.
    qDeleteAll(m_rowsPanel->findChildren<THintRichView *>(Qt::FindDirectChildrenOnly));
    const int width = kWidth - 2;
    int top = 0;
    for (int i = 0; i < HintCount(); ++i) {
        TQMXSocraticHint *hint = m_hints[size_t(i)];
        // A blank hint gets no row, yet the other rows keep their index in m_hints. With a blank
        // second hint of three, the rows carry 0 and 2, and Hint() still finds the right record.
        if (hint->GetText().trimmed().isEmpty())
            continue;
        auto *row = new THintRichView(m_rowsPanel, i);
        row->setObjectName(QStringLiteral("HintRow%1").arg(i));
        row->setAccessibleName(RowText(hint));
        rv::RVData &data = row->data();
        auto marker = std::make_unique<rv::MarkerItem>();
        marker->listNo = 0;
        data.append(std::move(marker));
        const int points = hint->GetPoints();
        add<rv::TextItem>(data, true, hint->GetText(), 0);
        // The cost is split in three so that the parentheses stay upright and only "-N points" is
        // italic.
        if (points > 0) {
            add<rv::TextItem>(data, true, QStringLiteral(" ("), 0);
            add<rv::TextItem>(data, true, QStringLiteral("-%1 points").arg(points), 1);
            add<rv::TextItem>(data, true, QStringLiteral(")"), 0);
        }
        row->OnClick = [this](THintRichView *r) { RowClicked(r); };
        // The text wraps to the row's width, so the row is first formatted at full width with a
        // provisional height of 20, then resized to the height its document turned out to need.
        row->setGeometry(0, top, width, 20);
        row->format();
        const int height = row->documentHeight() + 2;
        row->setGeometry(0, top, width, height);
        row->format();
        top += height;
    }
    // One pixel is left free on each side for the border. Rows adding up to 52 give a panel from
    // 10 to 64 and a menu 74 high, which leaves the bottom strip of 10.
    m_rowsPanel->setGeometry(1, kStrip, width, top + 2);
    resize(kWidth, top + kStrip + 2 + kStrip);
}

void TfrmHintMenu::ShowAt(int x, int y)
{
    // The rows must be built before the move, which uses the final size: a menu of 286 by 74 shown
    // at (500, 400) has its upper left corner at (214, 326).
    if (m_rebuild) {
        m_rebuild = false;
        BuildRows();
    }
    move(x - width(), y - height());
    show();
    raise();
    // The menu has to become the active window, since it is the later loss of activation that
    // closes it.
    activateWindow();
}

void TfrmHintMenu::RowClicked(THintRichView *row)
{
    // The handler may run its own event loop for a confirmation; a further click arriving
    // meanwhile is ignored.
    if (m_choosing)
        return;
    TQMXSocraticHint *hint = Hint(row->HintIndex());
    if (OnHintChosen && hint) {
        m_choosing = true;
        try {
            OnHintChosen(this, hint);
        } catch (...) {
            // The panel reports its own errors; the menu closes in any case.
        }
        m_choosing = false;
    }
    close();
}

bool TfrmHintMenu::event(QEvent *e)
{
    // The visibility test keeps a deactivation that arrives while the menu is already hidden from
    // closing it a second time.
    if (e->type() == QEvent::WindowDeactivate && !m_choosing && isVisible())
        close();
    return QWidget::event(e);
}

void TfrmHintMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel pen on pixel centres, so the antialiased border
    // stays sharp and inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(r, 6, 6);
    p.fillPath(outline, kMenuColor);
    p.setPen(QPen(kBorderColor, 1));
    p.drawPath(outline);
}
