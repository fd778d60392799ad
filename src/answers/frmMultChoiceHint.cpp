#include "answers/frmMultChoiceHint.h"

#include "answers/QMXMultChoice.h"
#include "answers/QMXRichViewPanel.h"
#include "platform/richview/RichView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kPopupColor(255, 255, 187); // light yellow
constexpr int kMinWidth = 100;

} // namespace

TfrmMultChoiceHint::TfrmMultChoiceHint(TQMXMultChoice *multChoice, int maxWidth, QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_multChoice(multChoice),
      m_maxWidth(maxWidth), m_caption(new QLabel(QStringLiteral("You answered:"), this)),
      m_panel(new TQMXRichViewPanel(multChoice ? multChoice->Problem() : nullptr, this))
{
    setWindowTitle(QStringLiteral("You answered:"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPopupColor);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(13);
    setFont(font);
    m_caption->move(7, 4);
    m_caption->adjustSize();
    m_panel->setAutoFillBackground(true);
    m_panel->setPalette(pal);
    m_panel->View()->setPalette(pal);
    m_panel->View()->document().options.color = rv::Color(kPopupColor.red() | kPopupColor.green() << 8 | kPopupColor.blue() << 16);
    setMinimumWidth(kMinWidth);
}

void TfrmMultChoiceHint::Refill()
{
    m_panel->SetAutoSize(false);
    m_panel->SetWordWrap(false);
    m_panel->SetText(m_multChoice ? m_multChoice->ResponseTable() : QString());
    m_panel->SetAutoSize(true);
    if (m_maxWidth < m_panel->width() || m_panel->HasPercentControls()) {
        m_panel->SetWordWrap(true);
        m_panel->resize(std::max(1, m_maxWidth), m_panel->height());
        m_panel->AdjustToText();
    }
    m_panel->move(5, m_caption->geometry().bottom() + 1 - 2);
    const QRect r = m_panel->geometry();
    resize(std::max(kMinWidth, r.width() + 9), r.bottom() + 1 + 2);
}

void TfrmMultChoiceHint::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 3, 3);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmMultChoiceHint::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, -1, -1), CornerSize / 2.0, CornerSize / 2.0);
}
