#include "QMXProblemPanel.h"

#include "problem/QMXProblem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget *chrome(QWidget *w)
{
    // Widgets of the form itself, which clearing the display leaves alone.
    w->setProperty("qbPanelChrome", true);
    return w;
}

} // namespace

TQMXProblemPanel::TQMXProblemPanel(QWidget *parent) : TQMXProblemPanelBase(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("BannerLabel"));
    m_banner->setContentsMargins(12, 6, 12, 6);
    m_banner->setStyleSheet(QStringLiteral("background:#2f4f7f; color:white; font-weight:bold; font-size:15px;"));
    outer->addWidget(chrome(m_banner));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setContentsMargins(12, 2, 12, 2);
    m_status->setStyleSheet(QStringLiteral("color:#555;"));
    m_status->hide();
    outer->addWidget(chrome(m_status));

    // The display panel (pnlMain): whatever it owns is the shown content.
    auto *display = new QWidget(this);
    display->setObjectName(QStringLiteral("pnlMain"));
    auto *displayLayout = new QVBoxLayout(display);
    displayLayout->setContentsMargins(10, 10, 10, 10);
    outer->addWidget(chrome(display), 1);
    setDisplayPanel(display);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("BottomBar"));
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("#BottomBar { background:#3b5f8f; } QLabel { color:white; }"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    m_prev = new QToolButton(bar);
    m_prev->setArrowType(Qt::LeftArrow);
    m_prev->setObjectName(QStringLiteral("PreviousExercise"));
    m_next = new QToolButton(bar);
    m_next->setArrowType(Qt::RightArrow);
    m_next->setObjectName(QStringLiteral("NextExercise"));
    m_questionInfo = new QLabel(bar);
    m_questionInfo->setObjectName(QStringLiteral("QuestionInfo"));
    barLayout->addWidget(m_prev);
    barLayout->addWidget(m_questionInfo);
    barLayout->addWidget(m_next);
    barLayout->addStretch(1);
    outer->addWidget(chrome(bar));
    connect(m_prev, &QToolButton::clicked, this, [this] {
        if (OnPreviousExercise)
            OnPreviousExercise();
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (OnNextExercise)
            OnNextExercise();
    });
    UpdateNavigator();
}

TQMXProblem *TQMXProblemPanel::CreateProblem()
{
    TQMXProblem *p = TQMXProblemPanelBase::CreateProblem();
    p->ShowFrameBorders = true;
    p->MarkerOffset = 10;
    return p;
}

void TQMXProblemPanel::UpdateFrame()
{
    if (!m_banner)
        return;
    const QString title = setting(QStringLiteral("BannerTitle")).toString();
    m_banner->setText(title.isEmpty() ? QStringLiteral("QuillbrightX") : title);
    m_status->setText(statusText());
    m_status->setVisible(!statusText().isEmpty());
}

void TQMXProblemPanel::UpdateNavigator()
{
    if (!m_prev)
        return;
    const bool list = ItemCount() > 1;
    m_prev->setVisible(list);
    m_next->setVisible(list);
    m_prev->setEnabled(CurrentIndex() > 0);
    m_next->setEnabled(CurrentIndex() >= 0 && CurrentIndex() < ItemCount() - 1);
}

void TQMXProblemPanel::UpdateQuestionInfo()
{
    if (!m_questionInfo)
        return;
    UpdateNavigator();
    if (ItemCount() == 0 || CurrentIndex() < 0) {
        m_questionInfo->clear();
        return;
    }
    const TQMXExerciseInfo *info = CurrentExerciseInfo();
    const QString kind = TestMode ? QStringLiteral("Question") : QStringLiteral("Exercise");
    QString text = QStringLiteral("%1 %2 of %3").arg(kind).arg(CurrentIndex() + 1).arg(ItemCount());
    if (info && !TestMode && !setting(QStringLiteral("UseOrdinals")).toBool())
        text += QStringLiteral(": ") + info->LongTitle();
    m_questionInfo->setText(text);
}

TQMXProblemPanel *MakeProblemPanel(QWidget *parent)
{
    auto *panel = new TQMXProblemPanel(parent);
    panel->Init();
    return panel;
}
