#include "display/FormStepsRollover.h"

#include "display/QMXFramePanel.h"
#include "platform/richview/RVColor.h"
#include "platform/richview/RichView.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXMessage.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStep.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

const QColor kRolloverColor(255, 255, 187);
constexpr int kMargin = 5;

QString missingStepXml(const QString &name)
{
    return QStringLiteral("<rvxml><document><text>Step with the name ") + name.toHtmlEscaped() +
           QStringLiteral(" can not be found.</text></document></rvxml>");
}

} // namespace

TfrmStepsRollover::TfrmStepsRollover(QWidget *owner, TQMXProblem *problem, TQMXMessage *message)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      m_problem(problem), m_message(message), m_panel(new TQMXFramePanel(this))
{
    setObjectName(QStringLiteral("frmStepsRollover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kRolloverColor);
    setPalette(pal);
    m_panel->BorderWidth = 0;
    m_panel->setPalette(pal);
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_panel->AttachProblem(problem);
    MeasureProblemFont(problem, m_charWidth, m_lineHeight);
    if (m_message)
        m_widthChars = std::max(20, m_message->Width);
    // The text is laid out at its final width before it is measured.
    m_panel->setGeometry(kMargin, kMargin, m_widthChars * m_charWidth, m_lineHeight);
    m_panel->View()->setGeometry(m_panel->rect());
    for (int i = 0; m_message && i < m_message->GetStepCount(); ++i) {
        const QString name = m_message->GetStep(i);
        auto *step = m_problem ? dynamic_cast<TQMXStep *>(m_problem->FindStep(name)) : nullptr;
        appendStep(step ? step->Content : missingStepXml(name));
        m_stepIndex = i;
    }
    fitSize();
}

void TfrmStepsRollover::appendStep(const QString &xml)
{
    m_panel->AppendContent(xml, 1);
    rv::RichView *view = m_panel->View();
    view->document().options.color = rv::fromQColor(kRolloverColor);
    view->update();
}

void TfrmStepsRollover::fitSize()
{
    rv::RichView *view = m_panel->View();
    view->format();
    const int width = m_widthChars * m_charWidth;
    int contentHeight = m_panel->ContentHeight();
    int clientHeight = contentHeight + 2 * kMargin;
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen && clientHeight > screen->geometry().height())
        clientHeight = screen->geometry().height();
    m_panel->setGeometry(kMargin, kMargin, width, clientHeight - 2 * kMargin);
    view->setGeometry(m_panel->rect());
    resize(width + 2 * kMargin, clientHeight);
    m_panel->UpdateScrollBar(false);
}

QPoint TfrmStepsRollover::Position(const QRect &anchor, const QSize &size, const QRect &screen)
{
    QPoint at(anchor.left(), anchor.bottom() + 1 + 20);
    const bool reachesBelow = screen.isValid() && at.y() + size.height() > screen.bottom() + 1;
    const bool fitsAbove = !screen.isValid() || anchor.top() - size.height() >= screen.top();
    if (reachesBelow && fitsAbove)
        at.setY(anchor.top() - size.height());
    return at;
}

void TfrmStepsRollover::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The window is a rounded rectangle of its size plus one pixel.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 4, 4);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmStepsRollover::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CornerSize, CornerSize);
}
