/*
 * Forwards the grid's virtual hooks to optional handlers and paints a coloured band around the
 * cells. With no handler set, a hook does nothing or returns its default. The band's width also
 * feeds the base class's layout through NonClientFrameWidth.
 */
#include "answers/KXCustomDrawGrid.h"

#include <QPainter>

TKXCustomDrawGrid::TKXCustomDrawGrid(QWidget *parent) : TKXCustomGrid(parent) {}

TKXCustomDrawGrid::~TKXCustomDrawGrid() = default;

void TKXCustomDrawGrid::SetFrameWidth(int value)
{
    // A negative width would push the client area outwards; -4 becomes 0.
    value = std::max(0, value);
    if (value == m_frameWidth)
        return;
    m_frameWidth = value;
    // ClientRect is inset by this width, so bars and client must be laid out again: with a 2 pixel
    // border, going from 0 to 3 moves the top inset from 2 to 5.
    BorderChanged();
}

void TKXCustomDrawGrid::SetFrameColor(TColor value)
{
    if (value == m_frameColor)
        return;
    m_frameColor = value;
    // Colour takes no space, so a repaint is enough.
    update();
}

void TKXCustomDrawGrid::DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState)
{
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TKXCustomDrawGrid::SelectCell(int ACol, int ARow)
{
    // Stays true unless the handler clears it through the reference.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TKXCustomDrawGrid::TopLeftChanged()
{
    // The base class reacts first, so the handler runs after it.
    TKXCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TKXCustomDrawGrid::Click()
{
    if (OnClick)
        OnClick(this);
}

void TKXCustomDrawGrid::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

QString TKXCustomDrawGrid::GetEditText(int ACol, int ARow)
{
    QString value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TKXCustomDrawGrid::SetEditText(int ACol, int ARow, const QString &Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

QString TKXCustomDrawGrid::GetEditMask(int ACol, int ARow)
{
    QString value;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, value);
    return value;
}

void TKXCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TKXCustomDrawGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

// The band between the client area and the client area grown by the frame
// width, then the border and bars as every grid paints them.
void TKXCustomDrawGrid::PaintNonClient(QPainter &painter, const QRect &client)
{
    if (m_frameWidth > 0) {
        // Subtracting the client leaves only the ring, so no cell is painted over: a 100 by 50
        // client with width 3 gives a 106 by 56 outline with the middle cut out.
        const QRegion band = QRegion(client.adjusted(-m_frameWidth, -m_frameWidth, m_frameWidth, m_frameWidth)) -
                             QRegion(client);
        const QColor color = Colors::toQColor(m_frameColor);
        for (const QRect &r : band)
            painter.fillRect(r, color);
    }
    TKXCustomGrid::PaintNonClient(painter, client);
}
