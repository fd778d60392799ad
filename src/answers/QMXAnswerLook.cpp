/*
 * Gives answer controls their common colors, corner mark and popup position. Colors come from the
 * problem's display settings, with fixed ones when there is no problem. A locked control gets the
 * same color for background and border, so its outline merges into the fill.
 */
#include "answers/QMXAnswerLook.h"

#include "problem/QMXProblem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

// Red sits in the lowest byte and blue in the third, so 0x0000FF is pure red.
QColor toColor(QMXColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

} // namespace

QColor TQMXAnswerLook::ActiveBorderColor(const TQMXProblem *problem)
{
    return problem ? toColor(problem->DisplaySettings.InputBorderColor) : QColor(51, 102, 204);
}

QColor TQMXAnswerLook::AnsweredColor(const TQMXProblem *problem)
{
    return problem ? toColor(problem->DisplaySettings.LockedInputColor) : QColor(217, 226, 241);
}

QColor TQMXAnswerLook::Background(const TQMXProblem *problem, bool locked)
{
    return locked ? AnsweredColor(problem) : QColor(Qt::white);
}

QColor TQMXAnswerLook::Border(const TQMXProblem *problem, bool locked)
{
    return locked ? AnsweredColor(problem) : ActiveBorderColor(problem);
}

QPolygon TQMXAnswerLook::CornerMark(int width)
{
    // A width of 20 gives the corners (18,1), (14,1) and (18,5), a small triangle at the top
    // right.
    return QPolygon({QPoint(width - 2, 1), QPoint(width - 6, 1), QPoint(width - 2, 5)});
}

void TQMXAnswerLook::PaintCornerMark(QPainter &painter, int width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(MarkerColor());
    painter.setBrush(MarkerColor());
    painter.drawPolygon(CornerMark(width));
    painter.restore();
}

QPoint TQMXAnswerLook::PopupPosition(const QRect &control, const QSize &popup, const QRect &screen)
{
    QPoint at(control.left() + 5, control.top() + control.height() + 5);
    const int above = control.top() - 5 - popup.height();
    // QRect::bottom() is one less than the true lower edge, hence the + 1. The popup moves above
    // only if it overruns below and fits above; otherwise it stays below.
    if (screen.isValid() && at.y() + popup.height() > screen.bottom() + 1 && above >= screen.top())
        at.setY(above);
    return at;
}

QPoint TQMXAnswerLook::PopupPosition(const QWidget *control, const QSize &popup)
{
    const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QScreen *screen = control->screen() ? control->screen() : QGuiApplication::primaryScreen();
    // Without a screen the empty rectangle is not valid, which leaves the popup below the control.
    return PopupPosition(onScreen, popup, screen ? screen->availableGeometry() : QRect());
}
