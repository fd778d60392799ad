/*
 * Measures and arranges one choice: a button in a side panel, and a rich-text view inside a white
 * client panel. SetArrangement comes first, because both HeightForWidth and PlaceChildren depend
 * on its flags. The owner then asks for a height at a given width, sizes the panel and has the
 * children placed; a later resize places them again.
 */
#include "answers/QMXMCAnswerPanel.h"

#include "platform/richview/RichView.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace {

// Room a horizontal scroll bar takes under a text that cannot wrap.
constexpr int kScrollRoom = 20;
constexpr int kViewMargin = 2;

} // namespace

TQMXMCAnswerPanel::TQMXMCAnswerPanel(QWidget *parent)
    : QWidget(parent), m_side(new QWidget(this)), m_button(new TQMXImageButton(m_side)), m_client(new QWidget(this)),
      m_view(new rv::RichView(m_client))
{
    m_side->resize(SideWidth, SideHeight);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(11);
    m_button->setFont(captionFont);
    m_button->CaptionOffset = 15;
    m_button->AllowAllUp = true;
    m_button->setAutoFillBackground(false);
    m_client->setAutoFillBackground(true);
    QPalette white = m_client->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    m_client->setPalette(white);
    rv::DocumentOptions &o = m_view->document().options;
    o.leftMargin = o.rightMargin = o.topMargin = o.bottomMargin = kViewMargin;
    o.vScrollVisible = false;
    o.hScrollVisible = false;
    o.color = rv::clWhite;
    m_view->setPalette(white);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalStep(1);
    // The view takes no focus, so a click on the text does not draw the keyboard away from the
    // control that handles the keys.
    m_view->setFocusPolicy(Qt::NoFocus);
}

// Stores the flags only; nothing moves until PlaceChildren runs.
void TQMXMCAnswerPanel::SetArrangement(bool buttonsOnTop, bool centerButtons)
{
    m_onTop = buttonsOnTop;
    m_center = centerButtons;
}

// At w = 200 the text gets 170 pixels beside the button, or all 200 below it.
int TQMXMCAnswerPanel::viewWidth(int w) const { return std::max(0, m_onTop ? w : w - SideWidth); }

int TQMXMCAnswerPanel::HeightForWidth(int w) const
{
    const int vw = viewWidth(w);
    const qreal textWidth = std::max(0, vw - 2 * kViewMargin);
    rv::RVData &data = m_view->data();
    // The margin counts on both sides: a view 170 wide wraps its text at 166, and a text height of
    // 40.2 becomes 41 + 4 = 45.
    int height = int(std::ceil(rv::Layout::heightForWidth(data, m_view->styles(), textWidth))) + 2 * kViewMargin;
    // The half pixel of tolerance keeps a fractional difference in width from adding scroll bar
    // room.
    if (rv::Layout::widths(data, m_view->styles()).min > textWidth + 0.5)
        height += kScrollRoom;
    if (m_onTop)
        height += SideHeight;
    return height;
}

void TQMXMCAnswerPanel::PlaceChildren()
{
    const int w = width(), h = height();
    QRect side = m_onTop ? QRect(0, 0, w, SideHeight) : QRect(0, 0, SideWidth, h);
    m_side->setGeometry(side);
    const int buttonHeight = std::max(15, m_button->sizeHint().height());
    // For a side 60 high and a button 15 high, centring gives 22 + 5 = 27.
    const int top = m_center ? (side.height() - buttonHeight) / 2 + 5 : 3;
    m_button->setGeometry(1, std::max(0, top), std::max(0, side.width() - 2), buttonHeight);
    const QRect client = m_onTop ? QRect(0, SideHeight, w, std::max(0, h - SideHeight))
                                 : QRect(SideWidth, 0, std::max(0, w - SideWidth), h);
    m_client->setGeometry(client);
    const int viewHeight = std::max(0, HeightForWidth(w) - (m_onTop ? SideHeight : 0));
    // The view fills at least the whole client panel, even when a taller neighbour in the row
    // makes this panel higher than its text needs.
    m_view->setGeometry(0, 0, client.width(), std::max(client.height(), viewHeight));
}

void TQMXMCAnswerPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    PlaceChildren();
}

void TQMXMCAnswerPanel::SetFocusMark(bool on)
{
    if (on == m_focusMark)
        return;
    m_focusMark = on;
    update();
}

void TQMXMCAnswerPanel::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    if (!m_focusMark)
        return;
    // A dotted frame round the button's side: the side panel is see-through,
    // so the frame shows around the button and its label.
    QPainter painter(this);
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, hence the
    // adjustment by -1.
    painter.drawRect(m_side->geometry().adjusted(0, 0, -1, -1));
}
