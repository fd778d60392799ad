// The test parts of the problem panel's bottom bar: the numbered question
// navigator (between the clock and the action buttons, its clicks become
// OnNavigate) and the test clock with its icon. PlaceBottomBar places them.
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
    m_clockIcon->move(kClockIconX, 9);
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
    m_clock->setGeometry(kClockX, 10, 155, 25);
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
        if (!m_clockText.isEmpty()) {
            m_clockText.clear();
            m_clockShortText.clear();
            PlaceBottomBar(); // the room the clock had goes to the strip
        }
        return;
    }
    const int limit = setting(QStringLiteral("TimeLimit"), 0).toInt();
    if (limit > 0 && limit < seconds)
        seconds = limit;
    setSetting(QStringLiteral("TimeSpent"), seconds);
    const bool showTime = boolSetting("ShowTime");
    const QString elapsed = TQMXReviewSummary::FormatDuration(seconds);
    // The whole text, and the time alone for a bar short of room.
    QString html, time;
    int width = 155;
    if (limit <= 0 && showTime) {
        html = QStringLiteral("No Time Limit:  ").toHtmlEscaped() + bold(elapsed);
        time = bold(elapsed);
    } else if (limit <= 0) {
        html = bold(QStringLiteral("No time limit"));
        width = 100;
    } else if (showTime) {
        html = bold(elapsed) + QStringLiteral(" of ") + bold(QString::number(limit / 60)) + QStringLiteral(" mins");
        time = bold(elapsed);
    } else {
        html = QStringLiteral("Time Limit:  ") + bold(TQMXReviewSummary::FormatDuration(limit));
        time = bold(TQMXReviewSummary::FormatDuration(limit));
    }
    // Each as wide as its text (the size hint is the text's width rounded
    // up, so nothing of it is cut), within the width set for the clock.
    const auto measure = [&](const QString &text, int *into) {
        *into = 0;
        if (text.isEmpty())
            return text;
        const QString line = QStringLiteral("<span style=\"white-space:pre\">") + text + QStringLiteral("</span>");
        m_clock->setText(line);
        *into = std::min(width, m_clock->sizeHint().width());
        return line;
    };
    m_clockShortText = measure(time, &m_clockShortWidth);
    m_clockText = measure(html, &m_clockWidth);
    // The bar chooses the clock's form and gives the strip the room left.
    PlaceBottomBar();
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
    PlaceBottomBar();
    m_nav->SetCurrent(CurrentIndex());
}
