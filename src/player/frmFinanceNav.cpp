#include "player/frmFinanceNav.h"

#include "player/NavButton.h"
#include "player/QMXExerciseInfo.h"
#include "platform/ui/Focus.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kBarHeight = 14;
constexpr int kRowHeight = TNavButton::kPictureHeight;

// The arrow buttons at the ends: a double arrow goes to the first or last
// question, a single one a step.
class TNavArrow : public QToolButton
{
public:
    TNavArrow(bool leftward, bool toEnd, const char *name, const char *hint, QWidget *parent)
        : QToolButton(parent), m_leftward(leftward), m_toEnd(toEnd)
    {
        setObjectName(QLatin1String(name));
        setToolTip(QLatin1String(hint));
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(true);
        resize(toEnd ? 23 : 22, toEnd && !leftward ? 23 : 22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QColor(45, 86, 128));
        p.setBrush(isDown() ? QColor(84, 126, 170) : QColor(108, 156, 204));
        p.drawRoundedRect(r, 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? Qt::white : QColor(160, 185, 210));
        const double cy = r.center().y(), w = 5, h = 5;
        auto arrow = [&](double x) {
            if (m_leftward)
                p.drawPolygon(QPolygonF({QPointF(x, cy), QPointF(x + w, cy - h), QPointF(x + w, cy + h)}));
            else
                p.drawPolygon(QPolygonF({QPointF(x + w, cy), QPointF(x, cy - h), QPointF(x, cy + h)}));
        };
        const double cx = r.center().x();
        if (m_toEnd) {
            const double bar = m_leftward ? cx - 5 : cx + 4;
            p.drawRect(QRectF(bar, cy - h, 1.6, 2 * h));
            arrow(m_leftward ? cx - 3 : cx - 2.5);
        } else {
            arrow(cx - w / 2);
        }
    }

private:
    bool m_leftward, m_toEnd;
};

// The row's scroll bar in the strip's colours: the style places the
// buttons and the thumb (and handles the mouse); the faces are drawn here.
class TNavScrollBar : public QScrollBar
{
public:
    explicit TNavScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(220, 218, 192));
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        auto part = [&](QStyle::SubControl sc) { return style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, this); };
        p.setRenderHint(QPainter::Antialiasing);
        const QColor face(190, 185, 150), edge(120, 114, 80);
        for (auto [sc, leftward] : {std::pair{QStyle::SC_ScrollBarSubLine, true}, std::pair{QStyle::SC_ScrollBarAddLine, false}}) {
            const QRectF r = QRectF(part(sc)).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setPen(edge);
            p.setBrush(face);
            p.drawRect(r);
            const QPointF c = r.center();
            const double d = leftward ? -2.5 : 2.5;
            p.setPen(Qt::NoPen);
            p.setBrush(isEnabled() ? QColor(60, 56, 30) : QColor(150, 146, 120));
            p.drawPolygon(QPolygonF({QPointF(c.x() + d, c.y()), QPointF(c.x() - d, c.y() - 3), QPointF(c.x() - d, c.y() + 3)}));
        }
        const QRectF thumb = QRectF(part(QStyle::SC_ScrollBarSlider)).adjusted(0.5, 1.5, -0.5, -1.5);
        if (!thumb.isEmpty()) {
            p.setPen(edge);
            p.setBrush(face);
            p.drawRoundedRect(thumb, 2, 2);
        }
    }
};

} // namespace

TfrmFinanceNav::TfrmFinanceNav(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFinanceNav"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(78, 131, 183));
    setPalette(pal);
    m_start = new TNavArrow(true, true, "btnStart", "Go to first question", this);
    m_left = new TNavArrow(true, false, "btnLeft", "Go to previous question", this);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("sboxItems"));
    m_row = new QWidget(m_box);
    m_row->setObjectName(QStringLiteral("pnlItems"));
    m_right = new TNavArrow(false, false, "btnRight", "Go to next question", this);
    m_end = new TNavArrow(false, true, "btnEnd", "Go to last question", this);
    m_bar = new TNavScrollBar(this);
    m_bar->setObjectName(QStringLiteral("sbarItems"));
    // A press on the strip's bar scrolls it and leaves the keys in the answer.
    Ui::keepFocusOnPress(m_bar);
    m_bar->hide();
    connect(m_start, &QAbstractButton::clicked, this, [this] { First(); });
    connect(m_left, &QAbstractButton::clicked, this, [this] { Previous(); });
    connect(m_right, &QAbstractButton::clicked, this, [this] { Next(); });
    connect(m_end, &QAbstractButton::clicked, this, [this] { Last(); });
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int p) { ScrollTo(p); });
    Layout();
    SetCurrent(-1);
}

void TfrmFinanceNav::Clear()
{
    for (TNavButton *b : m_buttons) {
        // A button may be the sender of the click that cleared the strip.
        b->hide();
        b->OnClick = nullptr;
        b->deleteLater();
    }
    m_buttons.clear();
    m_items.clear();
    m_current = -1;
}

void TfrmFinanceNav::AddItem(TQMXExerciseInfo *info) { m_items.push_back(info); }

void TfrmFinanceNav::BuildButtons()
{
    for (TNavButton *b : m_buttons) {
        b->hide();
        b->OnClick = nullptr;
        b->deleteLater();
    }
    m_buttons.clear();
    int x = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        TQMXExerciseInfo *info = m_items[i];
        auto *b = new TNavButton(this, info, m_row);
        const int number = (CaptionsArePositions ? info->Position : int(i)) + 1;
        b->setObjectName(QStringLiteral("NavButton%1").arg(i + 1));
        b->SetCaption(CaptionsArePositions ? QString::number(number) : info->ShortTitle());
        b->resize(kButtonWidth, kRowHeight);
        b->setToolTip(QStringLiteral("Go to question %1").arg(info->Position + 1));
        b->move(x, 0);
        b->show();
        b->OnClick = [this, i](TNavButton *sender) { Click(sender, int(i)); };
        m_buttons.push_back(b);
        x += kButtonWidth;
    }
    Layout();
}

void TfrmFinanceNav::SetRoom(int width)
{
    if (width == m_room)
        return;
    m_room = width;
    // Only the box changes: the row stays scrolled where it was (the clock's
    // text changing width every second moves the room by a pixel or two).
    Layout();
}

void TfrmFinanceNav::Layout()
{
    const int count = int(m_buttons.size());
    const int rowWidth = kButtonWidth * count;
    m_row->setGeometry(-m_offset, 0, rowWidth, kRowHeight);
    // Where the room is short, buttons give way first (down to one), then
    // the arrows to the first and last question, then the one button; the
    // steps stay while they fit (every question stays in reach through
    // them) and the strip never reaches past its room.
    int shown = kVisibleButtons;
    bool ends = true, steps = true;
    m_fits = true;
    if (m_room >= 0) {
        const int stepWidth = LeastWidth();
        int arrows = stepWidth + m_start->width() + m_end->width();
        if (m_room < arrows + kButtonWidth) {
            ends = false;
            arrows = stepWidth;
        }
        m_fits = m_room >= arrows + kButtonWidth;
        steps = m_room >= stepWidth;
        shown = std::clamp((m_room - arrows) / kButtonWidth, 0, kVisibleButtons);
    }
    const bool scrolling = m_fits && count > shown;
    const int boxWidth = !m_fits ? 0 : scrolling ? kButtonWidth * shown : rowWidth;
    int x = 0;
    const auto place = [&x](QAbstractButton *arrow, bool shows) {
        arrow->setVisible(shows);
        arrow->move(x, 0);
        x += shows ? arrow->width() : 0;
    };
    place(m_start, ends);
    place(m_left, steps);
    m_box->setVisible(m_fits);
    m_box->setGeometry(x, 0, boxWidth, kRowHeight);
    m_bar->setGeometry(x, kRowHeight, boxWidth, kBarHeight);
    x += boxWidth;
    place(m_right, steps);
    place(m_end, ends);
    m_bar->setVisible(scrolling);
    // The scroll bar's range; the thumb is sized by the page step.
    {
        const QSignalBlocker block(m_bar);
        m_bar->setMinimum(0);
        m_bar->setMaximum(std::max(0, rowWidth - boxWidth));
        m_bar->setSingleStep(30);
        m_bar->setPageStep(std::max(1, boxWidth));
        m_bar->setValue(std::clamp(m_offset, 0, m_bar->maximum()));
    }
    m_offset = m_bar->value();
    m_row->move(-m_offset, 0);
    const int height = scrolling ? kRowHeight + kBarHeight : std::max(kRowHeight, m_end->height());
    resize(x, height);
}

int TfrmFinanceNav::LeastWidth() const { return m_left->width() + m_right->width(); }

void TfrmFinanceNav::ScrollTo(int position)
{
    m_offset = position;
    m_row->move(-m_offset, 0);
    m_row->update();
}

TNavButton *TfrmFinanceNav::Button(int position) const
{
    return position >= 0 && position < int(m_buttons.size()) ? m_buttons[size_t(position)] : nullptr;
}

void TfrmFinanceNav::Click(QWidget *sender, int position)
{
    if (position < 0 || position >= Count() || !OnItemClick)
        return;
    OnItemClick(sender, m_items[size_t(position)]);
}

void TfrmFinanceNav::First()
{
    m_bar->setValue(m_bar->minimum());
    if (Count() > 0)
        Click(m_start, 0);
}

void TfrmFinanceNav::Last()
{
    m_bar->setValue(m_bar->maximum());
    if (Count() > 0)
        Click(m_end, Count() - 1);
}

void TfrmFinanceNav::Previous()
{
    if (m_current >= 1)
        Click(m_left, m_current - 1);
}

void TfrmFinanceNav::Next()
{
    if (m_current < Count() - 1)
        Click(m_right, m_current + 1);
}

void TfrmFinanceNav::SetCurrent(int position)
{
    const bool moved = position != m_current;
    m_current = position;
    m_start->setEnabled(position > 0);
    m_left->setEnabled(position > 0);
    m_right->setEnabled(position < Count() - 1);
    m_end->setEnabled(position < Count() - 1);
    for (TNavButton *b : m_buttons)
        b->update();
    if (moved)
        RevealCurrent();
    ScrollTo(m_bar->value());
}

void TfrmFinanceNav::RevealCurrent()
{
    TNavButton *b = Button(m_current);
    if (!b || (b->x() >= m_bar->value() && b->x() + b->width() <= m_bar->value() + m_box->width()))
        return;
    // The current question out of sight comes into the middle of the box,
    // to whole buttons, so its neighbours on both sides show (the bar keeps
    // the offset within the row).
    const int before = std::max(0, (m_box->width() / kButtonWidth - 1) / 2);
    m_bar->setValue(b->x() - before * kButtonWidth);
    ScrollTo(m_bar->value());
}
