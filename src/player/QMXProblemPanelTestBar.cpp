// The test parts of the problem panel's bottom bar: the numbered question
// navigator (between the clock and the action buttons, its clicks become
// OnNavigate) and the test clock with its icon.
#include "player/QMXProblemPanel.h"

#include "player/QMXReviewSummary.h"
#include "platform/ui/UiService.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

// The 14 x 14 clock icon beside the clock text.
class TClockIcon : public QWidget
{
public:
    explicit TClockIcon(QWidget *parent) : QWidget(parent) { resize(14, 14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(1, 1, 12, 12);
        p.setPen(QPen(QColor(40, 60, 90), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(r);
        p.setPen(QPen(QColor(40, 60, 90), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(7, 3.5));
        p.drawLine(QPointF(7, 7), QPointF(9.5, 8.5));
    }
};

QString bold(const QString &text) { return QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>"); }

} // namespace

void TQMXProblemPanel::BuildClock()
{
    m_clockIcon = new TClockIcon(m_bottom);
    m_clockIcon->setObjectName(QStringLiteral("imgClock"));
    m_clockIcon->move(16, 9);
    m_clockIcon->hide();
    // One line of rich text: plain words with the times in bold.
    m_clock = new QLabel(m_bottom);
    m_clock->setObjectName(QStringLiteral("lblClock"));
    m_clock->setTextFormat(Qt::RichText);
    m_clock->setWordWrap(false);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    m_clock->setFont(f);
    m_clock->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_clock->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_clock->setGeometry(34, 10, 155, 25);
    m_clock->hide();
}

void TQMXProblemPanel::ShowClock(int seconds)
{
    if (!m_clock)
        return;
    if (seconds < 0 || !TestMode) {
        m_clock->clear();
        m_clock->hide();
        m_clockIcon->hide();
        return;
    }
    m_clockIcon->show();
    const int limit = setting(QStringLiteral("TimeLimit"), 0).toInt();
    if (limit > 0 && limit < seconds)
        seconds = limit;
    setSetting(QStringLiteral("TimeSpent"), seconds);
    const bool showTime = boolSetting("ShowTime");
    const QString elapsed = TQMXReviewSummary::FormatDuration(seconds);
    QString html;
    int width = 155;
    if (limit <= 0 && showTime) {
        html = QStringLiteral("No Time Limit:  ").toHtmlEscaped() + bold(elapsed);
    } else if (limit <= 0) {
        html = bold(QStringLiteral("No time limit"));
        width = 100;
    } else if (showTime) {
        html = bold(elapsed) + QStringLiteral(" of ") + bold(QString::number(limit / 60)) + QStringLiteral(" mins");
    } else {
        html = QStringLiteral("Time Limit:  ") + bold(TQMXReviewSummary::FormatDuration(limit));
    }
    m_clock->setText(QStringLiteral("<span style=\"white-space:pre\">") + html + QStringLiteral("</span>"));
    // As wide as its text (the size hint is the text's width rounded up, so
    // nothing of it is cut), within the width set for it: the navigator's
    // room starts at its end.
    width = std::min(width, m_clock->sizeHint().width());
    const bool moved = m_clock->isHidden() || m_clock->width() != width;
    m_clock->setGeometry(34, 10, width, 25);
    m_clock->show();
    m_clock->raise();
    // The navigator's room ends at the clock.
    if (moved)
        PlaceTestNavigator();
}

// ---------------------------------------------------------------- navigator

bool TQMXProblemPanel::TestNavigatorVisible() const { return m_nav && !m_nav->isHidden(); }

void TQMXProblemPanel::FreeTestNavigator()
{
    if (!m_nav)
        return;
    m_nav->hide();
    m_nav->OnItemClick = nullptr;
    m_nav->deleteLater();
    m_nav = nullptr;
}

void TQMXProblemPanel::UpdateTestNavigator()
{
    if (!m_bottom)
        return;
    if (!m_nav) {
        m_nav = new TfrmFinanceNav(m_bottom);
        m_nav->CaptionsArePositions = true;
        // The move is posted: the click's button may be rebuilt meanwhile.
        m_nav->OnItemClick = [this](QWidget *, TQMXExerciseInfo *info) {
            const int position = info->Position;
            QPointer<TQMXProblemPanel> self(this);
            QMetaObject::invokeMethod(
                this,
                [self, position] {
                    if (self && self->OnNavigate)
                        self->Guarded([&] { self->OnNavigate(position); });
                },
                Qt::QueuedConnection);
        };
    }
    m_nav->SetTestMode(TestMode);
    std::vector<TQMXExerciseInfo *> items;
    for (int i = 0; i < ItemCount(); ++i)
        items.push_back(ExerciseInfo(i));
    if (!m_nav->Shows(items)) {
        m_nav->Clear();
        for (TQMXExerciseInfo *info : items)
            m_nav->AddItem(info);
        m_nav->BuildButtons();
    }
    QPalette pal = m_nav->palette();
    pal.setColor(QPalette::Window, TBottomBar::BarColor());
    m_nav->setPalette(pal);
    m_nav->show();
    // Placed first: a new current question is brought into the box the
    // strip has in its room.
    PlaceTestNavigator();
    m_nav->SetCurrent(CurrentIndex());
}

void TQMXProblemPanel::PlaceTestNavigator()
{
    if (!m_nav || !m_bottom)
        return;
    const int left = (m_clock && !m_clock->isHidden() ? m_clock->geometry().right() + 1 : 0) + kBarGap;
    const int right = ActionButtonsLeft() - kBarGap;
    m_nav->SetRoom(std::max(0, right - left));
    const int centred = (m_bottom->width() - m_nav->width()) / 2;
    m_nav->move(std::max(left, std::min(centred, right - m_nav->width())), 4);
}
