// The state and behaviour of the grid control without any window: counts,
// fixed lines, extents, spans, the per-axis layout and hit tests, the
// current cell, anchor and top-left, the keyboard, and the scroll bars as
// ranges and thumb positions. The widget (TKXCustomGrid) derives from it and
// answers the window hooks (invalidation, scrolling, focus); tests derive
// from it directly and drive it headless.
//
// Layout is never cached: it is computed afresh from the extents on every
// paint, hit test and key; the walks stop at the client edge.
#pragma once

#include "answers/KXGridTypes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FontValue.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <vector>

class Canvas;
class QRegion;

class TKXGridModel
{
public:
    TKXGridModel();
    virtual ~TKXGridModel();
    TKXGridModel(const TKXGridModel &) = delete;
    TKXGridModel &operator=(const TKXGridModel &) = delete;

    // ---- counts and fixed lines ----
    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    void SetColCount(int value);
    void SetRowCount(int value);
    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }
    void SetFixedCols(int value);
    void SetFixedRows(int value);

    // ---- extents ----
    int DefaultColWidth() const { return m_defaultColWidth; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultColWidth(int value);
    void SetDefaultRowHeight(int value);
    int ColWidths(int index) const;
    int RowHeights(int index) const;
    void SetColWidths(int index, int value);
    void SetRowHeights(int index, int value);
    bool HasOwnColWidths() const { return !m_colWidths.empty(); }
    bool TabStops(int index) const { return true; }
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int value);

    // ---- look and behaviour ----
    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions value);
    TColor FixedColor() const { return m_fixedColor; }
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool value);
    TGridScrollBars ScrollBars() const { return m_scrollBars; }
    virtual void SetScrollBars(TGridScrollBars value);
    TGridBorderStyle BorderStyle() const { return m_borderStyle; }
    virtual void SetBorderStyle(TGridBorderStyle value);
    const FontValue &Font() const { return m_font; }
    virtual void SetFont(const FontValue &font) { m_font = font; }

    // ---- reading direction ----
    // Right-to-left reading mirrors the horizontal axis everywhere: the
    // canvas while painting, hit positions (taken from the right edge),
    // rectangles for invalidation and the editor, the horizontal keys and
    // scroll codes, and the sizing and moving markers. The layout itself
    // (LinePos, CalcAxisCell, the draw info) stays in reading order.
    bool UseRightToLeftAlignment() const { return m_rightToLeft; }
    void SetRightToLeft(bool value);
    // A client x in the other direction: pixel columns x and
    // ClientWidth() - 1 - x change places (its own inverse).
    int MirrorX(int x) const { return ClientWidth() - 1 - x; }
    QRect MirrorRect(const QRect &r) const;

    // ---- spans, borders and layout ----
    // Columns the cell covers (itself and those to its right); below 1 = 1.
    virtual int GetCellSpan(int ACol, int ARow) { return 1; }
    // Inner border widths (left, top, right, bottom) that inset the editor.
    virtual void GetCellBorder(int ACol, int ARow, QRect &Border) { Border = QRect(QPoint(0, 0), QPoint(0, 0)); }
    // The span's first column for a column it covers; other columns as they are.
    int SpanAnchor(int ACol, int ARow);
    // max(1, GetCellSpan) for a cell of the grid, 1 elsewhere.
    int SpanAt(int ACol, int ARow);

    TGridDrawInfo CalcDrawInfo() const;
    TGridDrawInfo CalcDrawInfoXY(int width, int height) const;
    int Extent(const TGridAxisDrawInfo &axis, int index) const;
    // Pixels a line takes with its grid line: extent + line width, never below 0.
    int Advance(const TGridAxisDrawInfo &axis, int index) const;
    int LinePos(const TGridAxisDrawInfo &axis, int line) const;
    // The cell under a position on one axis, -1 past the last.
    int CalcAxisCell(const TGridAxisDrawInfo &axis, int pos) const;
    // The cell under a client point (screen orientation), resolved to its span's anchor.
    TCellCoord CalcCoordFromPoint(int X, int Y, const TGridDrawInfo &info);
    // The same for a point already in reading order.
    TCellCoord CalcCoordFromLogicalPoint(int X, int Y, const TGridDrawInfo &info);
    QRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    // A range's pixels in reading order, never mirrored.
    QRect LogicalRect(const TCellRange &range, bool includeLine) const;
    QRect CellRect(int ACol, int ARow);
    TCellCoord MouseCoord(int X, int Y);
    void MouseToCell(int X, int Y, int &ACol, int &ARow);
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // ---- client area ----
    // The area inside the border and the frame band, scroll bars included;
    // the client is that less the bars now shown.
    // The widget answers its geometry even before its resize event arrives.
    virtual QSize AreaSize() const { return m_areaSize; }
    void SetAreaSize(QSize size);
    int ScrollBarExtent() const { return m_scrollBarExtent; }
    void SetScrollBarExtent(int value) { m_scrollBarExtent = value; }
    int ClientWidth() const;
    int ClientHeight() const;

    // ---- current cell, anchor, top-left ----
    int Col() const { return m_current.X; }
    int Row() const { return m_current.Y; }
    void SetRow(int value);
    TCellCoord Anchor() const { return m_anchor; }
    int LeftCol() const { return m_topLeft.X; }
    int TopRow() const { return m_topLeft.Y; }
    void SetLeftCol(int value);
    void SetTopRow(int value);
    TCellRange Selection() const;
    void SetSelection(const TCellRange &range);
    int HorzPixelOffset() const { return m_colOffset; }

    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchor(const TCellCoord &NewAnchor);
    void ClampInView(const TCellCoord &Cell);
    TCellCoord CalcMaxTopLeft(const TCellCoord &Cell, const TGridDrawInfo &info) const;
    void MoveTopLeft(int ALeft, int ATop);

    // ---- keyboard ----
    // Returns whether the key was one of the grid's keys.
    virtual bool KeyDown(int key, Qt::KeyboardModifiers shift);
    // Enter toggles the editor; returns whether the character was consumed.
    virtual bool KeyPress(QChar ch);
    // Whether the grid wants a key that the dialog would otherwise take.
    bool WantsKey(int key) const;

    // ---- scroll bars ----
    const TGridScrollBarState &HorzScrollBar() const { return m_horzBar; }
    const TGridScrollBarState &VertScrollBar() const { return m_vertBar; }
    void UpdateScrollRange();
    void UpdateScrollPos();
    void ModifyScrollBar(Qt::Orientation bar, TGridScrollCode code, int pos);

    // ---- editor (the in-place editor itself is the widget's) ----
    bool EditorMode() const { return m_editorMode; }
    virtual void SetEditorMode(bool value);
    virtual void ShowEditor();
    virtual void HideEditor(bool Force);
    // The cell the editor was last loaded for; (-1, -1) when it holds none.
    TCellCoord EditorCell() const { return m_editorCell; }

    // ---- sizing and moving lines (KXGridSizing) ----
    // The sizing band under a client point: the state it starts (Normal when
    // none), the line before the border, the border position and the offset
    // from the point to it. `FixedInfo` receives the layout used.
    // X is a client x in screen orientation; the border position and the
    // offset come back in reading order.
    virtual void CalcSizingState(int X, int Y, TGridMouseState &State, int &Index, int &SizingPos, int &SizingOfs,
                                 TGridDrawInfo &FixedInfo);
    // The leading edge of a scrollable line shown from the first shown one.
    int ResizeLineStart(const TGridAxisDrawInfo &axis, int index) const;
    // Moves the anchor one cell in each direction, within the scrollable cells.
    void TimedScroll(TGridScrollDirections Direction);
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);
    // Drag checks of a move: at the start, on every step and at the end; false refuses.
    virtual bool BeginColumnDrag(int &Origin, int &Destination, const QPoint &MousePt) { return true; }
    virtual bool BeginRowDrag(int &Origin, int &Destination, const QPoint &MousePt) { return true; }
    virtual bool CheckColumnDrag(int &Origin, int &Destination, const QPoint &MousePt) { return true; }
    virtual bool CheckRowDrag(int &Origin, int &Destination, const QPoint &MousePt) { return true; }
    virtual bool EndColumnDrag(int &Origin, int &Destination, const QPoint &MousePt) { return true; }
    virtual bool EndRowDrag(int &Origin, int &Destination, const QPoint &MousePt) { return true; }

    // ---- invalidation ----
    void InvalidateCell(int ACol, int ARow);
    void InvalidateRange(const TCellRange &range);
    virtual void InvalidateGrid() {}

    // ---- painting (KXGridPainter) ----
    // Called once for every visible cell with its span, on GridCanvas().
    virtual void DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState) = 0;
    Canvas *GridCanvas() const { return m_canvas; }
    void SetGridCanvas(Canvas *canvas) { m_canvas = canvas; }

protected:
    // ---- hooks ----
    virtual bool SelectCell(int ACol, int ARow) { return true; }
    virtual bool GetTabTarget(bool Backward, int &ACol, int &ARow) { return false; }
    virtual void EditCellEntered() {}
    virtual bool CanGridAcceptKey(int key, Qt::KeyboardModifiers shift) { return true; }
    virtual void SizeChanged(int OldColCount, int OldRowCount) {}
    virtual void TopLeftChanged() {}
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // Called after MoveColumn / MoveRow moved their line.
    virtual void ColumnMoved(int FromIndex, int ToIndex) {}
    virtual void RowMoved(int FromIndex, int ToIndex) {}
    virtual void Click() {}
    // Places the editor on the current cell when it may show.
    virtual void UpdateEdit() {}
    // Whether an in-place editor exists and holds the current cell.
    virtual bool EditorOnCurrentCell() const { return false; }

    // ---- window hooks: nothing happens until the window exists ----
    virtual bool HandleAllocated() const { return false; }
    virtual bool Showing() const { return HandleAllocated(); }
    virtual bool IsActiveControl() const { return false; }
    virtual void InvalidateRect(const QRect &rect) {}
    virtual void ScrollRect(int dx, int dy, const QRect &rect) {}
    // Called after the scroll-bar ranges or positions changed.
    virtual void ScrollBarsChanged() {}
    virtual void TakeFocusFromScrollBar() {}
    // The width of "0" in the grid's font: one line of pixel scrolling.
    virtual int ZeroCharWidth() const;

    void ScrollData(int AmountX, int AmountY);
    void TopLeftMoved(const TCellCoord &OldTopLeft);
    void SelectionMoved(const TCellRange &OldSel);
    // The pixels of a range in screen orientation (mirrored with
    // right-to-left reading, unless the grid's canvas is mirrored itself).
    QRect ScreenRect(const TCellRange &range, bool includeLine) const;
    void ChangeSize(int NewColCount, int NewRowCount);
    void ResetCells();
    void SetEditorCell(const TCellCoord &cell) { m_editorCell = cell; }

private:
    void changeSizeSteps(int oldColCount, int oldRowCount, bool hadWindow, const TGridDrawInfo &oldInfo,
                         const TCellCoord &oldTopLeft);
    void calcAxisInfo(TGridAxisDrawInfo &axis, int extent) const;
    bool calcScroll(const TGridAxisDrawInfo &axis, int oldPos, int newPos, int &amount);
    void tabWalk(TCellCoord &cell, Qt::KeyboardModifiers &shift) const;
    void setHorzRange(int width, TCellCoord &topLeft);
    void setVertRange(int height, TCellCoord &topLeft);
    void scrollPixels(TGridScrollCode code, int pos);
    void setPixelOffset(int offset);
    int thumbPos(int first, int fixed, int maxFirst) const;

    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    std::vector<int> m_colWidths; // empty: every column at the default
    std::vector<int> m_rowHeights;
    int m_gridLineWidth = 1;
    TGridOptions m_options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TColor m_fixedColor = Colors::clBtnFace;
    TColor m_color = Colors::clWindow;
    bool m_defaultDrawing = true;
    TGridScrollBars m_scrollBars = TGridScrollBars::Both;
    TGridBorderStyle m_borderStyle = TGridBorderStyle::Single;
    FontValue m_font;
    QSize m_areaSize;
    int m_scrollBarExtent = 16;
    TCellCoord m_current;
    TCellCoord m_anchor;
    TCellCoord m_topLeft;
    int m_colOffset = 0;
    TGridScrollBarState m_horzBar;
    TGridScrollBarState m_vertBar;
    bool m_editorMode = false;
    TCellCoord m_editorCell{-1, -1};
    Canvas *m_canvas = nullptr;
    bool m_rightToLeft = false;
};
