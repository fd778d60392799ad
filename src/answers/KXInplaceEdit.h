// The grid's in-place editor: a borderless single-line edit that lies over
// the current cell, inset by the cell's border. The grid creates it on first
// need, loads it for each cell it visits (text, mask, limit), places it and
// hides it; the editor passes the grid's own keys on (Tab, Esc, the vertical
// arrows, and the horizontal ones at the text's ends under
// goAlwaysShowEditor) and refuses changes when the grid's limit is -1.
#pragma once

#include <QLineEdit>
#include <QPointer>

class TKXCustomGrid;

class TKXInplaceEdit : public QLineEdit
{
    Q_OBJECT
public:
    // The grid becomes the editor's parent.
    explicit TKXInplaceEdit(TKXCustomGrid *grid);
    ~TKXInplaceEdit() override;

    TKXCustomGrid *Grid() const { return m_grid; }
    // The maximum length loaded from the grid: 0 no limit, -1 read-only.
    int EditLimit() const { return m_editLimit; }

    // Places the editor on a cell rectangle (client coordinates of the grid),
    // with a full repaint (Move) or without (UpdateLoc). An empty rectangle hides it.
    void Move(const QRect &rect) { InternalMove(rect, true); }
    void UpdateLoc(const QRect &rect) { InternalMove(rect, false); }
    // Hides the window when it is shown, or always with Force; the grid
    // takes the focus back when the editor had it.
    virtual void Hide(bool Force);
    // The caret to the end of the text, nothing selected.
    void Deselect();
    // Editor and the grid beneath it repaint together.
    void Invalidate();
    // Loads text, mask and limit for the grid's current cell.
    virtual void UpdateContents();
    // The time of the last left press on the grid, so that a press on the
    // editor soon after it counts as a double click; 0 after use.
    void SetClickTime(qint64 msecs) { m_clickTime = msecs; }

protected:
    // The edit rectangle inside the window after the window moved or sized.
    virtual void BoundsChanged();
    // The grid's own key handling; returns whether the key went to the grid.
    bool PassKeyToGrid(int key, Qt::KeyboardModifiers modifiers);
    // Key-down part of a key; true when it was consumed (not for the edit).
    virtual bool EditKeyDown(QKeyEvent *e);
    // Character part of a key; true when the character is dropped.
    virtual bool EditKeyPress(QChar ch);
    // The editor's double click (the grid's by default).
    virtual void DblClick();
    // Closes what the editor dropped down when it loses the focus.
    virtual void EditFocusLost() {}

    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void InternalMove(const QRect &rect, bool redraw);
    bool atRightSide() const;
    bool atLeftSide() const;

    QPointer<TKXCustomGrid> m_grid;
    qint64 m_clickTime = 0;
    int m_editLimit = 0;
};
