#include "display/QMXPopups.h"

#include "display/QMXFramePanel.h"
#include "platform/random/Random.h"
#include "platform/richview/RichView.h"
#include "platform/ui/PopupPlacement.h"
#include "platform/ui/UiService.h"
#include "problem/QMXDetour.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXMessage.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

const QColor kPanelColor(255, 255, 217);
constexpr int kTopHeight = 51;
constexpr int kBottomHeight = 38;

QString wrapBody(const QString &body)
{
    return QStringLiteral("<rvxml><document>") + body + QStringLiteral("</document></rvxml>");
}

QString tryAgainXml()
{
    return wrapBody(QStringLiteral("<text textstyle=\"Bold\" parastyle=\"Center\">Please try again.</text>"));
}

QWidget *makeBand(QWidget *parent, const char *name, int height)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kPanelColor);
    w->setPalette(pal);
    w->setFixedHeight(height);
    return w;
}

// The width a popup asks for, no wider than the panel it is shown over, so
// that it does not stick out past a narrow page; but never narrower than
// its row of buttons (minWidth) needs.
int fitOwnerWidth(int width, const QWidget *owner, int minWidth)
{
    if (!owner)
        return width;
    return std::min(width, std::max(owner->width(), minWidth));
}

} // namespace

// ---- message popup ----

TfrmPopupMsg::TfrmPopupMsg(QWidget *owner, TQMXProblem *problem, TQMXMessage *message, const QString &text,
                           bool correct, TQMXBanner banner, bool noBanner, bool hideNeedHelp)
    : QDialog(owner, Qt::Tool), m_problem(problem), m_message(message), m_text(text), m_correct(correct),
      m_banner(banner), m_noBanner(noBanner), m_owner(owner)
{
    setObjectName(QStringLiteral("frmPopupMsg"));
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_top = makeBand(this, "pnlTop", noBanner ? 10 : kTopHeight);
    m_bannerLabel = new QLabel(m_top);
    m_bannerLabel->setObjectName(QStringLiteral("Image%1").arg(banner == TQMXBanner::Right ? 2 : banner == TQMXBanner::Wrong ? 1 : 3));
    m_bannerLabel->setPixmap(QPixmap::fromImage(DrawBanner(banner)));
    m_bannerLabel->adjustSize();
    m_bannerLabel->setVisible(!noBanner);
    m_top->setVisible(!noBanner);

    m_bottom = makeBand(this, "pnlBottom", kBottomHeight);
    m_continue = new QPushButton(QStringLiteral("Continue"), m_bottom);
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    m_continue->resize(97, 25);
    m_done = new QPushButton(QStringLiteral("Done"), m_bottom);
    m_done->setObjectName(QStringLiteral("btnDone"));
    m_done->resize(97, 25);
    m_needHelp = new QPushButton(QStringLiteral("Need Help"), m_bottom);
    m_needHelp->setObjectName(QStringLiteral("btnNeedHelp"));
    m_needHelp->resize(92, 25);
    m_needHelp->hide();

    m_panel = new TQMXFramePanel(this);
    m_panel->BorderWidth = 0;
    m_panel->AttachProblem(problem);

    // Need Help: a wrong answer in a guided solution whose current step has
    // a detour with steps.
    if (!correct && !hideNeedHelp && problem && problem->ProblemType == qmxGuidedSolution && problem->CurrentStep) {
        TQMXDetour *detour = problem->CurrentStep->Detour();
        if (detour && detour->GetStepCount() > 0) {
            NeedHelpStep = problem->CurrentStep->Name();
            m_needHelp->show();
        }
    }
    connect(m_continue, &QPushButton::clicked, this, &TfrmPopupMsg::ShowNextStep);
    connect(m_done, &QPushButton::clicked, this, [this]() { done(mrOk); });
    connect(m_needHelp, &QPushButton::clicked, this, &TfrmPopupMsg::needHelp);

    m_contentHeight = 0;
    MeasureProblemFont(problem, m_charWidth, m_lineHeight);
    StepIndex = -1;
    ArrangeButtons();
    ShowNextStep();
    PlaceOverOwner();
}

TfrmPopupMsg::~TfrmPopupMsg()
{
    if (!m_closedNotified && OnClosed) {
        m_closedNotified = true;
        OnClosed(this);
    }
}

TfrmPopupMsg *TfrmPopupMsg::CreateForMessage(QWidget *owner, TQMXMessage *message, bool correct, bool essayBanner,
                                             bool noBanner, bool hideNeedHelp)
{
    const TQMXBanner banner = essayBanner ? TQMXBanner::Essay : correct ? TQMXBanner::Right : TQMXBanner::Wrong;
    return new TfrmPopupMsg(owner, message ? message->Problem() : nullptr, message, QString(), correct, banner, noBanner,
                            hideNeedHelp);
}

TfrmPopupMsg *TfrmPopupMsg::CreateForText(QWidget *owner, TQMXProblem *problem, const QString &richTextBody,
                                          bool correct, int widthChars, bool essayBanner)
{
    const TQMXBanner banner = essayBanner ? TQMXBanner::Essay : correct ? TQMXBanner::Right : TQMXBanner::Wrong;
    auto *popup = new TfrmPopupMsg(owner, problem, nullptr, richTextBody, correct, banner, false, false);
    popup->WidthChars = widthChars <= 0 ? 70 : widthChars;
    popup->FitSize();
    popup->PlaceOverOwner();
    return popup;
}

bool TfrmPopupMsg::BannerShown() const { return !m_noBanner && m_bannerLabel->isVisibleTo(const_cast<TfrmPopupMsg *>(this)); }

void TfrmPopupMsg::appendStep(const QString &xml, int lineMode)
{
    m_panel->AppendContent(xml, lineMode);
}

void TfrmPopupMsg::ShowNextStep()
{
    if (!m_message) {
        if (StepIndex < 0) {
            StepIndex = 0;
            appendStep(wrapBody(m_text), 1);
        }
    } else if (StepIndex + 1 < m_message->GetStepCount()) {
        ++StepIndex;
        const QString name = m_message->GetStep(StepIndex);
        auto *step = m_problem ? dynamic_cast<TQMXStep *>(m_problem->FindStep(name)) : nullptr;
        if (step) {
            // Each step joins the text before it as it asks: after a blank
            // line, on the next line or on the same line.
            appendStep(step->Content, int(step->NewLineMode));
        } else {
            if (m_problem)
                m_problem->LogMessage(QStringLiteral("Step with the name ") + name + QStringLiteral(" can not be found."));
            appendStep(tryAgainXml(), 1);
        }
    }
    FitSize();
    m_continue->setEnabled(m_message && StepIndex + 1 < m_message->GetStepCount());
}

void TfrmPopupMsg::FitSize()
{
    int widthChars = WidthChars;
    int fixedHeight = 0;
    if (m_message) {
        widthChars = std::max(38, m_message->Width);
        if (m_message->Height > 0)
            fixedHeight = std::max(1, m_message->Height) * m_lineHeight;
    }
    const int top = m_top->isVisibleTo(this) ? m_top->height() : 0;
    if (StepIndex <= 0) {
        int buttons = 0;
        for (QPushButton *b : {m_continue, m_done, m_needHelp})
            buttons += b->isVisibleTo(this) ? b->width() + 10 : 0;
        resize(fitOwnerWidth(widthChars * m_charWidth, m_owner, buttons + 10), height());
    }
    // The panel is formatted at the popup's width before it is measured.
    auto formatPanel = [this, top] {
        m_panel->setGeometry(0, top, width(), std::max(m_panel->height(), 1));
        m_panel->View()->setGeometry(m_panel->rect());
        m_panel->View()->format();
    };
    formatPanel();
    if (StepIndex <= 0) {
        // Content wider than the text (two graphs side by side) widens the
        // popup as far as the panel it is shown over allows, rather than
        // hiding its right part behind a sideways scroll bar.
        const rv::RichView *view = m_panel->View();
        const int overflow = view->contentWidth() - (view->width() - 2 * view->frameWidth());
        if (const int wider = fitOwnerWidth(width() + overflow, m_owner, width()); overflow > 0 && wider > width()) {
            resize(wider, height());
            formatPanel();
        }
    }
    int h = fixedHeight;
    if (h == 0) {
        // The first step is measured whole (fitting it again, as after a new
        // width, must not see it as no growth); later steps by their growth.
        if (StepIndex <= 0)
            m_contentHeight = 0;
        const int content = m_panel->ContentHeight();
        h = std::max(content - m_contentHeight - 10, m_lineHeight);
        m_contentHeight = content;
    }
    int client = h + top + m_bottom->height() + 10;
    if (StepIndex > 0)
        client = std::max(client, height());
    // No higher than the panel it is shown over: the rest scrolls.
    if (m_owner && m_owner->height() > top + m_bottom->height() + m_lineHeight)
        client = std::min(client, m_owner->height());
    resize(width(), client);
    m_panel->UpdateScrollBar(false);
}

void TfrmPopupMsg::ArrangeButtons()
{
    QList<QPushButton *> shown;
    m_continue->setVisible(m_message && m_message->GetStepCount() > 1);
    for (QPushButton *b : {m_continue, m_done, m_needHelp})
        if (b->isVisibleTo(this))
            shown << b;
    int total = 0;
    for (QPushButton *b : shown)
        total += b->width();
    total += 10 * std::max<qsizetype>(0, shown.size() - 1);
    int x = (m_bottom->width() - total) / 2;
    const int y = (m_bottom->height() - m_done->height()) / 2;
    for (QPushButton *b : shown) {
        b->move(x, y);
        x += b->width() + 10;
    }
}

void TfrmPopupMsg::PlaceOverOwner() { Ui::placePopup(this, m_owner, Ui::PopupPlace::CentredOver); }

void TfrmPopupMsg::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    const int top = m_top->isVisibleTo(this) ? m_top->height() : 0;
    m_top->setGeometry(0, 0, width(), m_top->height());
    m_bannerLabel->move(std::max(0, (width() - m_bannerLabel->width()) / 2), (m_top->height() - m_bannerLabel->height()) / 2);
    m_bottom->setGeometry(0, height() - m_bottom->height(), width(), m_bottom->height());
    m_panel->setGeometry(0, top, width(), std::max(0, height() - top - m_bottom->height()));
    m_panel->View()->setGeometry(m_panel->rect());
    ArrangeButtons();
}

void TfrmPopupMsg::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (m_continue->isVisibleTo(this) && m_continue->isEnabled())
            m_continue->click();
        else
            m_done->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmPopupMsg::needHelp()
{
    // The detour changes the problem's frames; the popup closes afterwards
    // through the event loop, never from inside its own click.
    if (m_problem && !NeedHelpStep.isEmpty())
        m_problem->StartDetour(NeedHelpStep);
    done(mrNeedHelp);
}

void TfrmPopupMsg::done(int r)
{
    QDialog::done(r);
    if (!m_closedNotified && OnClosed) {
        m_closedNotified = true;
        OnClosed(this);
    }
    if (!testAttribute(Qt::WA_DeleteOnClose))
        return;
    deleteLater();
}

void TfrmPopupMsg::closeEvent(QCloseEvent *e)
{
    QDialog::closeEvent(e);
    if (!m_closedNotified && OnClosed) {
        m_closedNotified = true;
        OnClosed(this);
    }
}

// ---- correct popup ----

TfrmPopupCorrect::TfrmPopupCorrect(QWidget *owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_index(Random::global().nextInt(5))
{
    setObjectName(QStringLiteral("frmPopupCorrect"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(237, 120);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, 237, 120), 18, 18);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(81, 67, 92, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this]() { done(mrOk); });
    Ui::placePopup(this, owner, Ui::PopupPlace::CentredOver);
}

void TfrmPopupCorrect::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, DrawPraise(m_index));
}

void TfrmPopupCorrect::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        done(mrOk);
        return;
    }
    QDialog::keyPressEvent(e);
}

int ShowPopupCorrect(QWidget *control)
{
    auto *popup = new TfrmPopupCorrect(control);
    const int r = Ui::service().execModal(popup);
    popup->deleteLater();
    return r;
}

// ---- hint confirmation ----

TfrmHintConfirmation::TfrmHintConfirmation(QWidget *owner, TQMXProblem *problem, const QString &richTextBody,
                                           int widthChars)
    : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmHintConfirmation"));
    setWindowTitle(QStringLiteral("Hint confirmation"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    if (widthChars <= 0)
        widthChars = 70;
    int cw = 10, lh = 10;
    MeasureProblemFont(problem, cw, lh);
    QWidget *top = makeBand(this, "pnlTop", 25);
    QWidget *bottom = makeBand(this, "pnlBottom", kBottomHeight);
    m_ok = new QPushButton(QStringLiteral("OK"), bottom);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->resize(97, 25);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), bottom);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->resize(97, 25);
    connect(m_ok, &QPushButton::clicked, this, [this]() { done(mrOk); });
    connect(m_cancel, &QPushButton::clicked, this, [this]() { done(mrCancel); });
    m_panel = new TQMXFramePanel(this);
    m_panel->BorderWidth = 0;
    m_panel->AttachProblem(problem);
    const int width = fitOwnerWidth(widthChars * cw, owner, 97 * 2 + 30);
    m_panel->setGeometry(0, top->height(), width, 10);
    m_panel->View()->setGeometry(m_panel->rect());
    m_panel->AppendContent(wrapBody(richTextBody), 1);
    m_panel->View()->format();
    const int content = std::max(m_panel->ContentHeight() - 10, lh);
    const int height = top->height() + bottom->height() + content + 10;
    resize(width, height);
    top->setGeometry(0, 0, width, top->height());
    m_panel->setGeometry(0, top->height(), width, content + 10);
    m_panel->View()->setGeometry(m_panel->rect());
    bottom->setGeometry(0, height - bottom->height(), width, bottom->height());
    const int x = (width - 97 * 2 - 10) / 2, y = (bottom->height() - 25) / 2;
    m_ok->move(x, y);
    m_cancel->move(x + 107, y);
    Ui::placePopup(this, owner, Ui::PopupPlace::CentredOver);
}

void TfrmHintConfirmation::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (m_ok->isVisibleTo(this) && m_ok->isEnabled())
            done(mrOk);
        else
            done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(e);
}
