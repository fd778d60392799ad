// Paints a grid model on a canvas: the grid lines of the four areas (fixed
// corner, the two header bands, the body), one DrawCell call per visible
// cell or span, the default fills, raised edges of fixed cells and focus
// rectangles, and the background beyond the last line. It touches only the
// cells that meet the clip region and measures nothing.
#pragma once

#include "answers/KXGridModel.h"

#include <QRegion>

class Canvas;

class TKXGridPainter
{
public:
    // `focused`: the grid is the active control (focus rectangles, gdsFocused).
    TKXGridPainter(TKXGridModel &grid, Canvas &canvas, const QRegion &clip, bool focused);

    void Paint();

private:
    struct Area
    {
        int firstCol, firstRow; // first cell of the area
        QPoint start, end;      // pixel bounds: start inclusive, end exclusive
    };
    void drawLines(const Area &area, bool vertOn, bool horzOn, TColor lineColor, TColor hiddenColor);
    void drawLineSet(const Area &area, bool vertical, TColor color);
    void drawCells(const Area &area, TColor color, TGridDrawState baseState);
    void drawCell(int col, int row, const QRect &rect, TColor color, TGridDrawState state);
    void drawRaisedEdge(const QRect &rect, bool left, bool top, bool right, bool bottom);
    void drawFocusRect(const QRect &rect);

    TKXGridModel &m_grid;
    Canvas &m_canvas;
    QRegion m_clip;
    bool m_focused;
    TGridDrawInfo m_info;
    TGridOptions m_options;
    TCellRange m_selection;
};
