/*
 * Works out the shared colours of answer controls from a problem's display settings, or from fixed
 * defaults without a problem, and draws the corner mark from the same geometry that CornerMark
 * returns.
 */
#include "problem/QMXAnswerLook.h"

#include "problem/QMXProblem.h"

#include <QPainter>

namespace {

// Red is in the lowest byte, the reverse of Qt's own packed order: 0xCC6633 gives red 51, green
// 102, blue 204.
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

QColor TQMXAnswerLook::AccountingEditorColor(const TQMXProblem *problem)
{
    return problem ? toColor(problem->DisplaySettings.ActiveAccountingColor) : QColor(Qt::black);
}

QColor TQMXAnswerLook::Background(const TQMXProblem *problem, bool locked)
{
    return locked ? AnsweredColor(problem) : QColor(Qt::white);
}

QColor TQMXAnswerLook::Border(const TQMXProblem *problem, bool locked)
{
    // When locked, this equals Background, so the border blends in.
    return locked ? AnsweredColor(problem) : ActiveBorderColor(problem);
}

QPolygon TQMXAnswerLook::CornerMark(int width)
{
    return QPolygon({QPoint(width - 2, 1), QPoint(width - 6, 1), QPoint(width - 2, 5)});
}

void TQMXAnswerLook::PaintCornerMark(QPainter &painter, int width)
{
    painter.save();
    // Smoothing would blur so small a triangle; save and restore keep the caller's painter
    // settings.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(MarkerColor());
    painter.setBrush(MarkerColor());
    painter.drawPolygon(CornerMark(width));
    painter.restore();
}
