#include "display/QMXDetourLink.h"

#include "platform/richview/RVData.h"
#include "platform/richview/RVItem.h"
#include "platform/richview/RichView.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXResources.h"

#include <QPainter>

namespace {

constexpr int kLineShift = 4;

} // namespace

// ---- control ----

TQMXDetourLinkControl::TQMXDetourLinkControl(TQMXDetourLink *link, QWidget *parent)
    : QAbstractButton(parent), m_link(link)
{
    setObjectName(QStringLiteral("DetourLink"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click here to get more detailed help on answering this."));
    resize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_link)
            m_link->Clicked(this);
    });
}

QSize TQMXDetourLinkControl::sizeHint() const { return TQMXResources::Instance().DetourLinkPicture().size(); }

void TQMXDetourLinkControl::Collapse()
{
    hide();
    resize(0, 0);
}

void TQMXDetourLinkControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), TQMXResources::Instance().DetourLinkPicture());
}

// ---- object ----

TQMXDetourLink::TQMXDetourLink(TQMXObjectHolder *holder) : TQMXNamedObject(holder)
{
    Tag = QStringLiteral("detourlink");
}

QWidget *TQMXDetourLink::CreateControl(QWidget *, const QStringList &, const QString &)
{
    return new TQMXDetourLinkControl(this);
}

int TQMXDetourLink::PlaceControlItem(QWidget *view, QWidget *control)
{
    int shift = 0;
    PrepareControl(view, control, shift);
    if (auto *rich = qobject_cast<rv::RichView *>(view))
        if (const rv::ItemLocation at = rv::findControl(rich->data(), control))
            if (auto *item = dynamic_cast<rv::ControlItem *>(at.data->item(at.index))) {
                item->vAlign = rv::VAlign::Middle;
                item->vShift = kLineShift;
                item->vShiftAbs = true;
            }
    return kLineShift;
}

void TQMXDetourLink::PrepareControl(QWidget *, QWidget *control, int &)
{
    auto *button = qobject_cast<TQMXDetourLinkControl *>(control);
    if (!button)
        return;
    TQMXProblem *problem = Problem();
    button->setEnabled(!(problem && problem->Modes.EditMode));
    if (problem && problem->Modes.Printing)
        button->Collapse();
}

void TQMXDetourLink::LockInput(TQMXControlInfo *info)
{
    if (auto *button = info ? info->ControlAs<TQMXDetourLinkControl>() : nullptr)
        button->Collapse();
}

void TQMXDetourLink::Clicked(QWidget *control)
{
    TQMXProblem *problem = Problem();
    TQMXObjectManager *manager = GetObjectManager();
    TQMXControlInfo *info = manager ? manager->FindControlInfo(control) : nullptr;
    if (problem && info && info->Step)
        problem->Hooks.DoDetour(info->Step->Name());
}
