// How the accounting grid draws a cell: background and border lines, the
// white input box, the text (or number) inside the insets with its currency
// sign, the room for ")", leader dots, underlines, and the input box's
// outline or, on a locked table, the mark of a wrong answer.
#include "answers/QMXAccountingGrid.h"

#include "answers/QMXAccountingTable.h"
#include "problem/QMXAnswerLook.h"
#include "platform/graphics/Canvas.h"
#include "problem/QMXProblem.h"

#include <QFontMetrics>

namespace {

// A rectangle by its edges, right and bottom exclusive.
struct Edges {
    int left, top, right, bottom;
    int width() const { return right - left; }
};

Edges edgesOf(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

TColor toTColor(const QColor &c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); }

void fill(Canvas &canvas, TColor color, const QRect &r)
{
    if (r.isEmpty())
        return;
    canvas.setBrush({color, BrushStyle::Solid});
    canvas.fillRect(r);
}

// Each side's |w| pixel rows, inward from its edge; a negative width keeps
// only the outermost and the innermost of them (a double line).
void drawBorderLines(Canvas &canvas, const Edges &e, const TQMXCellBorder &border, TColor color)
{
    const auto side = [&](int w, auto rowAt) {
        const int n = std::abs(w);
        for (int i = 0; i < n; ++i)
            if (w > 0 || i == 0 || i == n - 1)
                fill(canvas, color, rowAt(i));
    };
    const int w = e.width(), h = e.bottom - e.top;
    side(border.Top, [&](int i) { return QRect(e.left, e.top + i, w, 1); });
    side(border.Bottom, [&](int i) { return QRect(e.left, e.bottom - 1 - i, w, 1); });
    side(border.Left, [&](int i) { return QRect(e.left + i, e.top, 1, h); });
    side(border.Right, [&](int i) { return QRect(e.right - 1 - i, e.top, 1, h); });
}

// The corner mark of a wrong answer: a triangle with the corners (right,
// top), (right - 5, top) and (right, top + 5), drawn row by row.
void drawWrongMark(Canvas &canvas, const Edges &e)
{
    const TColor color = toTColor(TQMXAnswerLook::MarkerColor());
    for (int i = 0; i <= 5; ++i)
        fill(canvas, color, QRect(e.right - 6 + i, e.top + i, 6 - i, 1));
}

} // namespace

void TQMXAccountingGrid::DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState)
{
    TKXDrawGrid::DrawCell(ACol, ARow, ARect, AState);
    Canvas *canvas = GridCanvas();
    if (!canvas)
        return;
    TQMXAccountingCell *cell = CellAt(ACol, ARow);
    if (!cell) {
        fill(*canvas, Color(), ARect);
        return;
    }
    const CanvasStateSaver saver(*canvas);
    try {
        drawCell(*cell, ARect);
    } catch (const std::exception &e) {
        fill(*canvas, Color(), ARect);
        canvas->setBrush({Colors::clWhite, BrushStyle::Clear});
        canvas->textOut(ARect.left() + 1, ARect.top() + 1, QString::fromUtf8(e.what()));
    }
}

void TQMXAccountingGrid::drawCell(TQMXAccountingCell &cell, const QRect &rect)
{
    Canvas &canvas = *GridCanvas();
    const TQMXProblem *problem = m_table->Problem();
    const bool locked = m_table->Locked;
    const bool input = cell.IsInput();
    const TQMXCellBorder &border = cell.Border;
    const int bl = std::abs(border.Left), bt = std::abs(border.Top);
    const int br = std::abs(border.Right), bb = std::abs(border.Bottom);
    const Edges e = edgesOf(rect);

    TQMXAccountingShownCell shown = TQMXAccountingShownCell::Of(cell, m_kind);
    if (cell.Type == ctInputField || cell.Type == ctText)
        shown.Text = TQMXAccountingShownCell::ToDashes(shown.Text);

    // Background and border lines; answered input cells are shaded.
    const bool shaded = input && (locked || m_kind.Output);
    TColor background = cell.Fill == clNone ? m_backColor : TColor(cell.Fill);
    if (shaded)
        background = toTColor(TQMXAnswerLook::AnsweredColor(problem));
    fill(canvas, background, rect);
    if (TColor(cell.BorderColor) != Colors::clNone)
        drawBorderLines(canvas, e, border, TColor(cell.BorderColor));
    const QRect box(QPoint(e.left + bl + kInputMargin, e.top + bt + kInputMargin),
                    QPoint(e.right - 1 - br - kInputMargin, e.bottom - 1 - bb - kInputMargin));
    if (input && !shaded)
        fill(canvas, Colors::clWhite, box);

    FontValue font = Font();
    font.setStyleFlag(fsBold, cell.Bold);
    font.setStyleFlag(fsItalic, cell.Italic);
    canvas.setFont(font);

    // The text rectangle: indent, border lines and insets, input margin.
    Edges t = e;
    const bool indentShown =
        !cell.IndentsWhenShown() || locked || m_kind.IsCopy() || (problem && problem->Modes.ReviewMode);
    if (cell.Indent > 0 && indentShown)
        t.left += cell.Indent * kIndentUnit;
    t.left += bl + kTextInsetLeft + kInputMargin;
    t.top += bt + kTextInsetTop + kInputMargin;
    t.right -= br + kTextInsetRight + kInputMargin;
    t.bottom -= bb + kInputMargin;

    canvas.setBrush({Colors::clWhite, BrushStyle::Clear});
    const QFontMetrics fm(font.toQFont());
    if (shown.Currency) {
        const QString sign(TQMXAccountingShownCell::CurrencySign(problem ? int(problem->Currency) : 0));
        canvas.textOut(t.left, t.top, sign);
        t.left += fm.horizontalAdvance(sign);
    }
    if (shown.ReserveParen)
        t.right -= fm.horizontalAdvance(QLatin1Char(')'));

    if (!shown.Text.isEmpty() && t.right > t.left) {
        const QString text = fm.elidedText(shown.Text, Qt::ElideRight, t.width());
        const int width = fm.horizontalAdvance(text);
        int x = t.left;
        if (cell.Align == caRight)
            x = t.right - width;
        else if (cell.Align == caCenter)
            x = t.left + (t.width() - width) / 2;
        canvas.textOut(x, t.top, text);
        if (cell.LeaderDots && cell.Align == caLeft) {
            FontValue bold = font;
            bold.setStyleFlag(fsBold, true);
            canvas.setFont(bold);
            const QFontMetrics bfm(bold.toQFont());
            const int dotWidth = bfm.horizontalAdvance(QStringLiteral(". "));
            const int count = dotWidth > 0 ? (t.right - (x + width)) / dotWidth : 0;
            if (count > 0) {
                const QString dots = QStringLiteral(". ").repeated(count);
                canvas.textOut(t.right - bfm.horizontalAdvance(dots), t.top, dots);
            }
            canvas.setFont(font);
        }
    }

    // Underlines, 3 pixels above the bottom text inset; a second line 3 above.
    if (cell.Underline != cuNone) {
        const int y = e.bottom - 1 - bb - kTextInsetBottom - 3;
        const QRect line(e.left + bl + kTextInsetLeft, y, (e.right - br - kTextInsetRight) - (e.left + bl + kTextInsetLeft), 1);
        fill(canvas, font.color, line);
        if (cell.Underline == cuDouble)
            fill(canvas, font.color, line.translated(0, -3));
    }

    if (!input)
        return;
    if (locked || m_kind.Output) {
        if (!cell.IsCorrect() && !m_kind.IsCopy())
            drawWrongMark(canvas, e);
    } else {
        canvas.setPen({toTColor(TQMXAnswerLook::ActiveBorderColor(problem)), 1, PenStyle::Solid});
        canvas.setBrush({Colors::clWhite, BrushStyle::Clear});
        canvas.rectangle(box);
    }
}
