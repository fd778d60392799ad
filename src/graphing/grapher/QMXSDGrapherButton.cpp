/*
 * Paints a single picture and swaps it as the pointer moves or the answer is marked. Until
 * ShowMark runs, the hover and mouse handlers choose a magnifier picture from m_hot and m_down,
 * and a completed click opens the enlarged view. ShowMark sets m_marked, which nothing here
 * clears; from then on clicks pass to QWidget and hovering brings up the popup. The grapher is
 * held by a guarded pointer, so the handlers test it before use.
 */
#include "graphing/grapher/QMXSDGrapherButton.h"

#include "graphing/grapher/FormSDGrapherHint.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/xy/QMXXYGraph.h"
#include "problem/QMXResources.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

TQMXSDGrapherButton::TQMXSDGrapherButton(QWidget *parent, TQMXSDGrapher *grapher)
    : QWidget(parent), m_grapher(grapher)
{
    setObjectName(QStringLiteral("SDGrapherButton"));
    setToolTip(QStringLiteral("Click to graph your answer"));
    setCursor(Qt::PointingHandCursor);
    m_picture = TQMXXYGraph::ZoomPicture(false, false);
    resize(m_picture.size());
}

TQMXSDGrapher *TQMXSDGrapherButton::Grapher() const { return m_grapher.data(); }

// The popup is a window of its own: it goes with the button.
TQMXSDGrapherButton::~TQMXSDGrapherButton() { delete m_popup.data(); }

void TQMXSDGrapherButton::ShowMark(bool correct)
{
    m_marked = true;
    m_down = false;
    unsetCursor();
    m_picture = TQMXResources::Instance().ChoicePicture(correct ? TQMXResources::cpChosenRight
                                                                : TQMXResources::cpChosenWrong);
    setToolTip(correct ? QStringLiteral("Correct") : QStringLiteral("Incorrect"));
    // The grapher's PrepareControl shrinks this widget to 0 by 0 and hides it while the answer is
    // open, so the mark needs both the new size and show() to appear.
    resize(m_picture.size());
    show();
    update();
}

bool TQMXSDGrapherButton::baselineDescent(int &descent) const
{
    // A height of 18 gives 4.5, which lround takes to 5.
    descent = int(std::lround(height() / 4.0));
    return true;
}

QPoint TQMXSDGrapherButton::PopupPlace(const QRect &buttonRect, QSize popup, const QRect &screen)
{
    QPoint at(buttonRect.left() + 5, buttonRect.bottom() + 1 + 5);
    // QRect::bottom() is the last row inside, hence the + 1. With a button at top 700, height 20,
    // a popup 100 high and a screen 768 high, y starts at 725; 825 passes 768, so y becomes 600
    // and the popup ends at the button's top.
    if (at.y() + popup.height() > screen.bottom() + 1)
        at.ry() -= popup.height() + buttonRect.height() + 5;
    if (at.x() + popup.width() > screen.right() + 1)
        at.setX(screen.right() + 1 - popup.width());
    return at;
}

void TQMXSDGrapherButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TQMXSDGrapherButton::mousePressEvent(QMouseEvent *e)
{
    if (m_marked || e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    m_down = true;
    m_picture = TQMXXYGraph::ZoomPicture(true, true);
    update();
}

void TQMXSDGrapherButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_marked || !m_down || e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    m_down = false;
    m_picture = TQMXXYGraph::ZoomPicture(m_hot, false);
    update();
    // Letting go outside the button cancels the click, after the picture has been restored.
    if (!rect().contains(e->position().toPoint()))
        return;
    // The enlarged view of the graph's current control: the graph window
    // once the grapher has wired itself to the graph.
    QPointer<TQMXSDGrapher> grapher(m_grapher);
    if (grapher && !grapher->Locked)
        if (TQMXXYGraph *graph = grapher->GetXYGraphObject())
            graph->OpenEnlargedView();
}

void TQMXSDGrapherButton::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    if (!m_marked) {
        m_hot = true;
        m_picture = TQMXXYGraph::ZoomPicture(true, m_down);
        update();
        return;
    }
    // Only a locked answer has a correct answer to compare with.
    TQMXSDGrapher *grapher = m_grapher;
    if (!grapher || !grapher->Locked)
        return;
    // Made once and reused; only its place is worked out again on each hover.
    if (!m_popup)
        m_popup = new TfrmSDGrapherHint(this, grapher);
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    m_popup->move(PopupPlace(button, m_popup->size(), area));
    m_popup->show();
}

void TQMXSDGrapherButton::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    if (!m_marked) {
        m_hot = false;
        m_picture = TQMXXYGraph::ZoomPicture(false, false);
        update();
    }
    if (m_popup)
        m_popup->hide();
}
