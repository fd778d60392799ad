// The look that every answer control shares, so the field, the fill-in, the
// accounting grid and the point answers show input, locking and a missed
// answer alike:
// - an input control waiting for an answer is white with a border in the
//   problem's active border colour; a locked one takes the problem's
//   answered colour as background and border;
// - a locked wrong answer shows the correct answer and a small red triangle
//   in its top right corner (the corner mark); hovering it opens the
//   "You answered" popup (TQMXAnsweredPopup) with the student's answer;
// - that popup is placed as a hover popup (Ui::placePopup): 5 pixels below
//   the control's left edge, or above it near the bottom of the screen.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;
class TQMXProblem;

class TQMXAnswerLook
{
public:
    // The problem's colours, or their defaults without a problem.
    static QColor ActiveBorderColor(const TQMXProblem *problem); // RGB(51, 102, 204)
    static QColor AnsweredColor(const TQMXProblem *problem);     // RGB(217, 226, 241)
    static QColor AccountingEditorColor(const TQMXProblem *problem); // black
    // The corner mark of a locked wrong answer.
    static QColor MarkerColor() { return QColor(191, 35, 36); }
    // The caption of a correct choice shown after the last try.
    static QColor RevealedCaptionColor() { return QColor(71, 116, 207); }

    // Background and border of an input control.
    static QColor Background(const TQMXProblem *problem, bool locked);
    static QColor Border(const TQMXProblem *problem, bool locked);

    // The corner mark of a control `width` pixels wide: a filled triangle
    // with the corners (width - 2, 1), (width - 6, 1), (width - 2, 5).
    static QPolygon CornerMark(int width);
    static void PaintCornerMark(QPainter &painter, int width);
};
