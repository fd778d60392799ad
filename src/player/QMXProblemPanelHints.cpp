// The problem panel's Socratic controls: the Choose Hint button's menu and
// the point details popup over the points in the top bar.
#include "player/QMXProblemPanel.h"

#include "player/frmHintMenu.h"
#include "player/frmPointDetails.h"
#include "problem/QMXProblem.h"

#include <QEvent>
#include <QLabel>

void TQMXProblemPanel::ChooseHintClicked()
{
    TPictureButton *button = ActionButton(TPanelButton::ChooseHint);
    // The menu's anchor is the button's top right corner in screen coordinates, so it opens beside
    // the button.
    ChooseHint(button->mapToGlobal(QPoint(button->width(), 0)));
}

void TQMXProblemPanel::ShowPointDetails()
{
    TQMXProblem *p = Problem();
    // Nothing is shown unless a Socratic exercise is loaded and there is a display panel to
    // measure from.
    if (!p || p->ProblemType != qmxSocraticEx || !DisplayPanel())
        return;
    UpdatePointDetails();
    TfrmPointDetails *details = PointDetails();
    details->Rebuild();
    details->MarkForRebuild();
    // The popup's width is read after Rebuild, because the left edge is counted back from the
    // right one: with a width of 200 it starts 204 pixels before PictureWidth, the last 4 being
    // the gap taken off below.
    const QPoint at = DisplayPanel()->mapToGlobal(QPoint(TopBarDesign::PictureWidth - details->width(), 0));
    details->ShowAt(QPoint(at.x() - 4, at.y()));
}

void TQMXProblemPanel::HidePointDetails()
{
    if (TfrmPointDetails *details = PointDetails())
        details->hide();
}

bool TQMXProblemPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_mouseOver) {
        switch (e->type()) {
        case QEvent::Enter:
        case QEvent::MouseButtonPress: Guarded([this] { ShowPointDetails(); }); break;
        case QEvent::Leave: HidePointDetails(); break;
        default: break;
        }
    }
    // The events are only observed here; the base class still gets each one and decides whether it
    // is consumed.
    return TQMXProblemPanelBase::eventFilter(watched, e);
}
