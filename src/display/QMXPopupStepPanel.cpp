#include "display/QMXPopupStepPanel.h"

#include "display/FormStepsRollover.h"
#include "display/QMXFramePanel.h"
#include "display/QMXPopupStep.h"
#include "display/QMXPopups.h"
#include "platform/ui/PopupPlacement.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"
#include "problem/QMXResources.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The icon button stands 7 pixels below the text baseline.
constexpr int kIconDescent = 7;
constexpr int kRolloverCheckMs = 100;

} // namespace

// ---- icon button ----

TQMXPopupStepButton::TQMXPopupStepButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("PopupStepButton"));
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void TQMXPopupStepButton::SetIconIndex(int index)
{
    m_index = TQMXPopupStep::IconShown(index);
    update();
}

QSize TQMXPopupStepButton::sizeHint() const
{
    return {TQMXResources::PopupIconSize, TQMXResources::PopupIconSize};
}

void TQMXPopupStepButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), TQMXResources::Instance().PopupIcon(m_index));
}

// ---- text link ----

TQMXVarLabel::TQMXVarLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PopupStepLabel"));
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    SetLinkLook(false);
}

void TQMXVarLabel::SetLinkLook(bool link)
{
    m_link = link;
    // A style sheet, not the palette: the page's own style sheet would win
    // over a palette.
    setStyleSheet(link ? QStringLiteral("QLabel { color: #0000ff; background: white; text-decoration: underline; }")
                       : QStringLiteral("QLabel { color: black; background: white; }"));
    // The words around the link give its font (a style sheet would not
    // pass the inherited one on).
    QFont f = parentWidget() ? parentWidget()->font() : font();
    f.setUnderline(link);
    setFont(f);
    adjustSize();
}

// ---- panel ----

TQMXPopupStepPanel::TQMXPopupStepPanel(TQMXPopupStep *step, QWidget *parent) : QFrame(parent), m_step(step)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    makeChild();
}

TQMXPopupStepPanel::~TQMXPopupStepPanel() { Hide(); }

void TQMXPopupStepPanel::makeChild()
{
    delete m_button;
    delete m_label;
    m_button = nullptr;
    m_label = nullptr;
    QWidget *child = nullptr;
    if (m_step && m_step->IsHyperlink) {
        m_label = new TQMXVarLabel(this);
        child = m_label;
    } else {
        m_button = new TQMXPopupStepButton(this);
        if (m_step)
            m_button->SetIconIndex(m_step->IconIndex);
        connect(m_button, &QAbstractButton::clicked, this, &TQMXPopupStepPanel::Click);
        child = m_button;
    }
    child->installEventFilter(this);
    child->move(0, 0);
    child->show();
    resize(child->size());
}

void TQMXPopupStepPanel::Refresh()
{
    if (!m_step)
        return;
    TQMXProblem *problem = m_step->Problem();
    const bool editMode = problem && problem->Modes.EditMode;
    const bool active = m_step->IsActive();
    setEnabled(!editMode);
    if (m_step->IsHyperlink != (m_label != nullptr))
        makeChild();
    QWidget *child = m_label ? static_cast<QWidget *>(m_label) : m_button;
    if (m_label) {
        m_label->setText(m_step->GetLinkText());
        m_label->SetLinkLook(active || editMode);
    } else if (m_step->IconIndex >= 0 && m_step->IconIndex < TQMXPopupStep::IconCount &&
               m_step->IconIndex != m_button->IconIndex()) {
        m_button->SetIconIndex(m_step->IconIndex);
    }
    // No tooltip for a rollover: its window shows the steps instead.
    QString tip;
    if (active && !m_step->Rollover && !m_step->TooltipText.isEmpty())
        tip = m_step->GetTitleText();
    child->setToolTip(tip);
    if (active || editMode) {
        setCursor(Qt::PointingHandCursor);
        child->setCursor(Qt::PointingHandCursor);
        child->show();
        resize(child->size());
    } else if (m_label) {
        setCursor(Qt::ArrowCursor);
        child->setCursor(Qt::ArrowCursor);
        resize(child->size());
    } else {
        // An inactive icon takes no room in the text.
        resize(0, 0);
    }
}

bool TQMXPopupStepPanel::baselineDescent(int &descent) const
{
    descent = m_label ? QFontMetrics(m_label->font()).descent() : kIconDescent;
    return true;
}

QWidget *TQMXPopupStepPanel::page() const
{
    // The page of the problem panel holds the frame panel this text is in.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<TQMXFramePanel *>(w) && w->parentWidget())
            return w->parentWidget();
    return window();
}

void TQMXPopupStepPanel::Click()
{
    if (!m_step || !m_step->IsActive())
        return;
    TQMXProblem *problem = m_step->Problem();
    if (m_step->IsWebLink) {
        if (problem)
            problem->Hooks.DoLinkClicked(m_step->GetURL(), m_step->HyperlinkText);
        return;
    }
    Show();
}

void TQMXPopupStepPanel::Show()
{
    if (!m_step)
        return;
    if (m_step->GetMessage()->IsBlank()) {
        Ui::service().messageDlg(QStringLiteral("No steps are associated with this popup"), MsgKind::Information,
                                 mbOK, {}, this);
        return;
    }
    if (m_step->Rollover)
        showRollover();
    else
        showMessagePopup();
}

void TQMXPopupStepPanel::showRollover()
{
    if (m_rollover) {
        m_rollover->hide();
        m_rollover->deleteLater();
    }
    auto *rollover = new TfrmStepsRollover(page(), m_step->Problem(), m_step->GetMessage());
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    const QScreen *screen = this->screen();
    const QRect area = screen ? screen->geometry() : QRect();
    const QPoint at = TfrmStepsRollover::Position(anchor, rollover->size(), area);
    rollover->move(rollover->parentWidget() && !rollover->isWindow() ? rollover->parentWidget()->mapFromGlobal(at) : at);
    rollover->show();
    m_rollover = rollover;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kRolloverCheckMs);
        connect(m_timer, &QTimer::timeout, this, &TQMXPopupStepPanel::checkMouse);
    }
    m_timer->start();
}

void TQMXPopupStepPanel::checkMouse()
{
    // The rollover goes as soon as the mouse is over neither the panel nor
    // anything inside it (a leave that went astray included).
    if (!m_mouseInside && !underMouse())
        Hide();
}

void TQMXPopupStepPanel::showMessagePopup()
{
    if (m_popup) {
        m_popup->close();
        m_popup = nullptr;
    }
    TfrmPopupMsg *popup = TfrmPopupMsg::CreateForMessage(page(), m_step->GetMessage(), false, false, true, true);
    popup->setObjectName(QStringLiteral("frmPopupStep"));
    popup->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    popup->setWindowTitle(m_step->GetTitleText());
    popup->setAttribute(Qt::WA_DeleteOnClose);
    Ui::placePopup(popup, window(), Ui::PopupPlace::CentredOver);
    m_popup = popup;
    popup->show();
}

void TQMXPopupStepPanel::Hide()
{
    if (TfrmPopupMsg *popup = m_popup) {
        m_popup = nullptr;
        popup->hide();
        popup->deleteLater();
    }
    if (TfrmStepsRollover *rollover = m_rollover) {
        m_rollover = nullptr;
        rollover->hide();
        rollover->deleteLater();
    }
    // Hide may run from the timer's own signal: the timer is only stopped.
    if (m_timer)
        m_timer->stop();
}

bool TQMXPopupStepPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_button || watched == m_label) {
        switch (e->type()) {
        case QEvent::Enter:
            m_mouseInside = true;
            if (m_step && m_step->Rollover && m_step->IsActive())
                Show();
            break;
        case QEvent::Leave:
            m_mouseInside = false;
            if (m_step && m_step->Rollover && m_step->IsActive())
                Hide();
            break;
        case QEvent::MouseButtonRelease:
            if (watched == m_label && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton &&
                m_label->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
                Click();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, e);
}
