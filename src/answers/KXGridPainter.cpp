/*
 * Paints the grid in one pass: Paint takes the layout, options and selection from the model,
 * splits the shown cells into corner, top band, left band and body, and sends each area through
 * the line and cell drawing. The helpers read that snapshot from the members, so they depend on
 * Paint having filled it. Lines go first, then cells, then the row's focus frame, and last the
 * empty space beyond the grid. Coordinates are in reading order throughout, and the canvas does
 * the mirroring; the content of a cell is the exception and is drawn by the model in screen
 * orientation.
 */
#include "answers/KXGridPainter.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

TKXGridPainter::TKXGridPainter(TKXGridModel &grid, Canvas &canvas, const QRegion &clip, bool focused)
    : m_grid(grid), m_canvas(canvas), m_clip(clip), m_focused(focused)
{
}

void TKXGridPainter::Paint()
{
    CanvasStateSaver saver(m_canvas);
    // Right-to-left reading paints in reading order on a mirrored canvas;
    // the clip arrives in screen orientation and is mirrored to match.
    if (m_grid.UseRightToLeftAlignment()) {
        m_canvas.setMirrorWidth(m_grid.ClientWidth());
        QRegion mirrored;
        for (const QRect &r : m_clip)
            mirrored += m_grid.MirrorRect(r);
        // The mirrored region replaces the clip itself, so with right-to-left reading a painter
        // object is good for one Paint call.
        m_clip = mirrored;
    }
    m_info = m_grid.CalcDrawInfo();
    m_options = m_grid.Options();
    m_selection = m_grid.Selection();
    const TGridAxisDrawInfo &h = m_info.Horz;
    const TGridAxisDrawInfo &v = m_info.Vert;
    const int left = m_grid.LeftCol(), top = m_grid.TopRow();
    // The scrolled columns begin to the left of the fixed boundary by the pixel offset: boundary
    // 41 and offset 10 start them at 31.
    const int scrollX = h.FixedBoundary - m_grid.HorzPixelOffset();

    const Area corner{0, 0, {0, 0}, {h.FixedBoundary, v.FixedBoundary}};
    const Area topBand{left, 0, {scrollX, 0}, {h.GridBoundary, v.FixedBoundary}};
    const Area leftBand{0, top, {0, v.FixedBoundary}, {h.FixedBoundary, v.GridBoundary}};
    const Area body{left, top, {scrollX, v.FixedBoundary}, {h.GridBoundary, v.GridBoundary}};

    // Lines have to come before the cells, because a spanning cell covers the lines between its
    // columns and must be painted over them.
    if (h.EffectiveLineWidth > 0 || v.EffectiveLineWidth > 0) {
        const bool fixedVert = m_options.contains(goFixedVertLine);
        const bool fixedHorz = m_options.contains(goFixedHorzLine);
        const TColor fixedColor = m_grid.FixedColor();
        drawLines(corner, fixedVert, fixedHorz, Colors::clBlack, fixedColor);
        drawLines(topBand, fixedVert, fixedHorz, Colors::clBlack, fixedColor);
        drawLines(leftBand, fixedVert, fixedHorz, Colors::clBlack, fixedColor);
        // Body lines in silver, unless silver is the background itself.
        const TColor bodyLine = Colors::toRgb(m_grid.Color()) == Colors::clSilver ? Colors::clGray : Colors::clSilver;
        drawLines(body, m_options.contains(goVertLine), m_options.contains(goHorzLine), bodyLine, m_grid.Color());
    }

    drawCells(corner, m_grid.FixedColor(), {gdsFixed});
    drawCells(topBand, m_grid.FixedColor(), {gdsFixed});
    drawCells(leftBand, m_grid.FixedColor(), {gdsFixed});
    drawCells(body, m_grid.Color(), {});

    // With row selection one frame surrounds the whole selection, and drawCell leaves out its own.
    // It waits until the cells are done, as their backgrounds would cover it.
    if (m_options.contains(goRowSelect) && m_grid.DefaultDrawing() && m_focused) {
        const QRect r = m_grid.LogicalRect(m_selection, false);
        if (!r.isEmpty())
            drawFocusRect(r);
    }

    // The client area beyond the last column and row shows the grid's colour.
    m_canvas.setBrush({m_grid.Color(), BrushStyle::Solid});
    // The strip on the right stops at the last row and the one below takes the full width, so the
    // outer corner is filled once.
    if (h.GridBoundary < h.GridExtent)
        m_canvas.fillRect(QRect(h.GridBoundary, 0, h.GridExtent - h.GridBoundary, v.GridBoundary));
    if (v.GridBoundary < v.GridExtent)
        m_canvas.fillRect(QRect(0, v.GridBoundary, h.GridExtent, v.GridExtent - v.GridBoundary));
}

void TKXGridPainter::drawLines(const Area &area, bool vertOn, bool horzOn, TColor lineColor, TColor hiddenColor)
{
    // Without fixed rows or columns the bands have no extent and are skipped here.
    if (area.start.x() >= area.end.x() || area.start.y() >= area.end.y())
        return;
    // Lines of an axis whose own flag is off (the other flag switched the
    // line width on) are painted in the background colour.
    const TColor vertColor = vertOn ? lineColor : hiddenColor;
    const TColor horzColor = horzOn ? lineColor : hiddenColor;
    // The set drawn last wins where lines cross. Horizontal lines that are switched off go first,
    // since their background colour would otherwise cut gaps into the vertical ones.
    if (horzOn) {
        drawLineSet(area, true, vertColor);
        drawLineSet(area, false, horzColor);
    } else {
        drawLineSet(area, false, horzColor);
        drawLineSet(area, true, vertColor);
    }
}

// The grid lines of one axis in an area, each as a band of the line width
// right after its cell: the pixels a flat-ended pen of that width covers.
void TKXGridPainter::drawLineSet(const Area &area, bool vertical, TColor color)
{
    const TGridAxisDrawInfo &axis = vertical ? m_info.Horz : m_info.Vert;
    const int width = axis.EffectiveLineWidth;
    if (width == 0)
        return;
    const int majorStart = vertical ? area.start.x() : area.start.y();
    // The line after the last cell lies past the area's end, hence the extra width.
    const int majorEnd = (vertical ? area.end.x() : area.end.y()) + width;
    const int minorStart = vertical ? area.start.y() : area.start.x();
    const int minorEnd = vertical ? area.end.y() : area.end.x();
    // A QRect built from two points includes both, so the exclusive ends are reduced by 1.
    const QRect bounds(QPoint(vertical ? majorStart : minorStart, vertical ? minorStart : majorStart),
                       QPoint((vertical ? majorEnd : minorEnd) - 1, (vertical ? minorEnd : majorEnd) - 1));
    if (!m_clip.intersects(bounds))
        return;
    m_canvas.setBrush({color, BrushStyle::Solid});
    // As many strokes as lines can show, plus a few.
    const int maxStrokes = std::max(m_info.Horz.LastFullVisibleCell - m_grid.LeftCol() + m_grid.FixedCols(),
                                    m_info.Vert.LastFullVisibleCell - m_grid.TopRow() + m_grid.FixedRows()) +
                           3;
    int cell = vertical ? area.firstCol : area.firstRow;
    // A line sits right behind its cell: start 41 and a first cell of 50 put it at 91, and another
    // cell of 50 with line width 1 puts the next at 142.
    long long line = static_cast<long long>(majorStart) + m_grid.Extent(axis, cell);
    for (int strokes = 0; strokes < maxStrokes; ++strokes) {
        const QRect r = vertical ? QRect(int(line), minorStart, width, minorEnd - minorStart)
                                 : QRect(minorStart, int(line), minorEnd - minorStart, width);
        m_canvas.fillRect(r);
        // Hidden lines take no pixels and get no line.
        int increment = 0;
        // A line whose extent is the negative of the line width adds 0 and is stepped over. The
        // test against the last full cell ends the search when the remaining lines are hidden.
        do {
            ++cell;
            increment = m_grid.Extent(axis, cell) + width;
        } while (increment <= 0 && cell <= axis.LastFullVisibleCell);
        line += increment;
        // A cell that is shown in part gets no line behind it, as its end is out of view.
        if (line > majorEnd || cell > axis.LastFullVisibleCell)
            break;
    }
}

// Walks the area row by row, leaving out rows and cells outside the clip. A skipped row still adds
// its advance to y, so the rows after it keep their places.
void TKXGridPainter::drawCells(const Area &area, TColor color, TGridDrawState baseState)
{
    const TGridAxisDrawInfo &h = m_info.Horz;
    const TGridAxisDrawInfo &v = m_info.Vert;
    const int colCount = m_grid.ColCount(), rowCount = m_grid.RowCount();
    long long y = area.start.y();
    for (int row = area.firstRow; y < area.end.y() && row < rowCount; ++row) {
        const int height = m_grid.Extent(v, row);
        const long long rowAdvance = m_grid.Advance(v, row);
        const QRect band(area.start.x(), int(y), area.end.x() - area.start.x(), std::max(0, height));
        if (height > 0 && m_clip.intersects(band)) {
            long long x = area.start.x();
            for (int col = area.firstCol; x < area.end.x() && col < colCount;) {
                // The span has to be at least 1, or neither x nor col would move on and the loop
                // would not end.
                const int span = m_grid.SpanAt(col, row);
                long long advance = 0;
                for (int k = 0; k < span && col + k < colCount; ++k)
                    advance += m_grid.Advance(h, col + k);
                // A span covers its columns and the lines between them.
                const long long right = x + advance - h.EffectiveLineWidth;
                if (x < right) {
                    const QRect rect(QPoint(int(x), int(y)), QPoint(int(right) - 1, int(y) + height - 1));
                    if (m_clip.intersects(rect))
                        drawCell(col, row, rect, color, baseState);
                }
                x += advance;
                // The sum is formed in 64 bits and limited to colCount, so a very large span can't
                // overflow col.
                col = int(std::min<long long>(static_cast<long long>(col) + span, colCount));
            }
        }
        y += rowAdvance;
    }
}

// Adds focus and selection to the area's state, fills the background, lets the model draw the
// content, then puts edges and focus frame on top. Without default drawing the painter contributes
// the state and the rectangle, and the look is left to DrawCell.
void TKXGridPainter::drawCell(int col, int row, const QRect &rect, TColor color, TGridDrawState state)
{
    if (m_focused && col == m_grid.Col() && row == m_grid.Row())
        state += gdsFocused;
    if (m_selection.contains(col, row))
        state += gdsSelected;
    const bool defaultDrawing = m_grid.DefaultDrawing();
    if (defaultDrawing) {
        m_canvas.setFont(m_grid.Font());
        // The focused cell keeps its plain background inside a selection, which sets it apart from
        // the others, unless goDrawFocusSelected or goRowSelect asks for the highlight.
        const bool highlight = state.contains(gdsSelected) &&
                               (!state.contains(gdsFocused) || m_options.contains(goDrawFocusSelected) ||
                                m_options.contains(goRowSelect));
        if (highlight) {
            m_canvas.setBrush({Colors::clHighlight, BrushStyle::Solid});
            m_canvas.font().color = Colors::clHighlightText;
        } else {
            m_canvas.setBrush({color, BrushStyle::Solid});
        }
        m_canvas.fillRect(rect);
    }
    if (const int mirror = m_canvas.mirrorWidth(); mirror > 0) {
        // The cell's own drawing gets its rectangle in screen orientation on
        // a canvas that is not mirrored, so its text reads as usual.
        m_canvas.setMirrorWidth(0);
        // The mirror is restored on both ways out: the edges and the frame below, and the cells
        // still to come, are placed in reading order.
        try {
            m_grid.DrawCell(col, row, m_grid.MirrorRect(rect), state);
        } catch (...) {
            m_canvas.setMirrorWidth(mirror);
            throw;
        }
        m_canvas.setMirrorWidth(mirror);
    } else {
        m_grid.DrawCell(col, row, rect, state);
    }
    if (!defaultDrawing)
        return;
    const bool fixedVert = m_options.contains(goFixedVertLine);
    const bool fixedHorz = m_options.contains(goFixedHorzLine);
    if (state.contains(gdsFixed) && (fixedVert || fixedHorz)) {
        QRect r = rect;
        // Where fixed cells have lines in one direction only, the rectangle grows over the gap
        // left by the missing line. With horizontal lines alone and a width of 1 it is one pixel
        // wider, so the edges of neighbouring cells join up.
        if (!fixedVert)
            r.setRight(r.right() + m_info.Horz.EffectiveLineWidth);
        else if (!fixedHorz)
            r.setBottom(r.bottom() + m_info.Vert.EffectiveLineWidth);
        // Shadow goes first and light second, so the light edges own the corner pixels they share
        // with the shadow. An edge is drawn in the direction whose lines are on.
        drawRaisedEdge(r, false, false, fixedVert, fixedHorz);
        drawRaisedEdge(r, fixedVert, fixedHorz, false, false);
    }
    // No frame where the editor stays open on the current cell, nor with row selection, for which
    // Paint frames the whole row.
    if (state.contains(gdsFocused) &&
        !(m_options.contains(goEditing) && m_options.contains(goAlwaysShowEditor)) &&
        !m_options.contains(goRowSelect))
        drawFocusRect(rect);
}

// A raised inner edge: light on the left and top, shadow on the right and
// bottom, one pixel each.
void TKXGridPainter::drawRaisedEdge(const QRect &r, bool left, bool top, bool right, bool bottom)
{
    m_canvas.setBrush({Colors::clBtnHighlight, BrushStyle::Solid});
    if (left)
        m_canvas.fillRect(QRect(r.left(), r.top(), 1, r.height()));
    if (top)
        m_canvas.fillRect(QRect(r.left(), r.top(), r.width(), 1));
    m_canvas.setBrush({Colors::clBtnShadow, BrushStyle::Solid});
    if (right)
        m_canvas.fillRect(QRect(r.right(), r.top(), 1, r.height()));
    if (bottom)
        m_canvas.fillRect(QRect(r.left(), r.bottom(), r.width(), 1));
}

void TKXGridPainter::drawFocusRect(const QRect &rect)
{
    m_canvas.setPen({Colors::clBlack, 1, PenStyle::Dot});
    // The clear brush leaves the cell's content visible inside the dotted outline.
    m_canvas.setBrush({Colors::clWhite, BrushStyle::Clear});
    m_canvas.rectangle(rect);
}
