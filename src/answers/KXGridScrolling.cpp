// Scrolling of the grid model: the top-left, moving the window contents,
// and the scroll bars. A bar's range is 0..127 whenever the grid does not fit
// (a single column scrolls by pixels instead), and the thumb is placed
// proportionally between the first scrollable line and the largest top-left.
#include "answers/KXGridModel.h"

#include <algorithm>

namespace {

constexpr int kThumbRange = 127;

bool hasHorz(TGridScrollBars s) { return s == TGridScrollBars::Horizontal || s == TGridScrollBars::Both; }
bool hasVert(TGridScrollBars s) { return s == TGridScrollBars::Vertical || s == TGridScrollBars::Both; }

} // namespace

// The new first cell is stored as given, so a caller clamps it beforehand, as ModifyScrollBar
// does. The old one is kept because TopLeftMoved needs both to work out the pixel shift.
void TKXGridModel::MoveTopLeft(int ALeft, int ATop)
{
    if (ALeft == m_topLeft.X && ATop == m_topLeft.Y)
        return;
    const TCellCoord old = m_topLeft;
    m_topLeft = {ALeft, ATop};
    TopLeftMoved(old);
}

// The pixel distance between two first cells; false (and everything
// repainted) when it is more than the scrollable space shows.
bool TKXGridModel::calcScroll(const TGridAxisDrawInfo &axis, int oldPos, int newPos, int &amount)
{
    // Sums the lines from the smaller position up to, but not including, the larger one. Going
    // from 2 to 5 with 20 pixels per line gives 60, and `amount` becomes -60, since the contents
    // move towards the start when the position grows.
    const int start = std::min(oldPos, newPos);
    const int stop = std::max(oldPos, newPos);
    long long sum = 0;
    for (int i = start; i < stop; ++i) {
        sum += Advance(axis, i);
        // Testing inside the loop ends a long jump early, once no pixel on screen could be reused.
        if (sum > axis.GridBoundary - axis.FixedBoundary) {
            InvalidateGrid();
            return false;
        }
    }
    amount = int(oldPos < newPos ? -sum : sum);
    return true;
}

// Expects m_topLeft to hold the new value already. Both axes are measured before anything moves:
// if either jump is too long, calcScroll has invalidated the whole grid and shifting pixels would
// be pointless.
void TKXGridModel::TopLeftMoved(const TCellCoord &OldTopLeft)
{
    UpdateScrollPos();
    const TGridDrawInfo info = CalcDrawInfo();
    int dx = 0, dy = 0;
    const bool okX = calcScroll(info.Horz, OldTopLeft.X, m_topLeft.X, dx);
    const bool okY = calcScroll(info.Vert, OldTopLeft.Y, m_topLeft.Y, dy);
    if (okX && okY)
        ScrollData(dx, dy);
    TopLeftChanged();
}

void TKXGridModel::ScrollData(int AmountX, int AmountY)
{
    if (!HandleAllocated())
        return;
    const TGridDrawInfo info = CalcDrawInfo();
    const int fx = info.Horz.FixedBoundary, fy = info.Vert.FixedBoundary;
    const int w = info.Horz.GridExtent, h = info.Vert.GridExtent;
    // With right-to-left reading the areas are mirrored and move the other way.
    const auto scroll = [this](int dx, int dy, const QRect &area) {
        if (m_rightToLeft)
            ScrollRect(-dx, dy, MirrorRect(area));
        else
            ScrollRect(dx, dy, area);
    };
    // A diagonal move needs three separate shifts: the header band follows only the columns, the
    // fixed columns follow only the rows, and the body follows both. The corner stays put.
    if (AmountY != 0 && AmountX != 0) {
        scroll(AmountX, 0, QRect(fx, 0, w - fx, fy));
        scroll(0, AmountY, QRect(0, fy, fx, h - fy));
        scroll(AmountX, AmountY, QRect(fx, fy, w - fx, h - fy));
    } else if (AmountY != 0) {
        // With one direction only, the fixed band beside the body moves by the same amount, so one
        // rectangle covers both.
        scroll(0, AmountY, QRect(0, fy, w, h - fy));
    } else if (AmountX != 0) {
        scroll(AmountX, 0, QRect(fx, 0, w - fx, h));
    }
    if (m_options.contains(goRowSelect))
        InvalidateRange(Selection());
}

void TKXGridModel::setHorzRange(int width, TCellCoord &topLeft)
{
    // A single column has no other column to scroll to, so the range is its hidden width in
    // pixels: a 300 pixel column in a width of 200 gives a Max of 100. `topLeft` stays as it is.
    if (m_colCount == 1) {
        m_horzBar.Min = 0;
        m_horzBar.Max = std::max(0, ColWidths(0) - width);
        return;
    }
    const TGridDrawInfo info = CalcDrawInfoXY(width, ClientHeight());
    const int maxLeft = CalcMaxTopLeft({m_colCount - 1, m_rowCount - 1}, info).X;
    m_horzBar.Min = 0;
    m_horzBar.Max = maxLeft > m_fixedCols ? kThumbRange : 0;
    // A wider window can leave the first column further right than needed, so it is pulled back,
    // but never into the fixed columns.
    if (topLeft.X > maxLeft)
        topLeft.X = std::max(m_fixedCols, maxLeft);
}

void TKXGridModel::setVertRange(int height, TCellCoord &topLeft)
{
    const TGridDrawInfo info = CalcDrawInfoXY(ClientWidth(), height);
    const int maxTop = CalcMaxTopLeft({m_colCount - 1, m_rowCount - 1}, info).Y;
    m_vertBar.Min = 0;
    m_vertBar.Max = maxTop > m_fixedRows ? kThumbRange : 0;
    if (topLeft.Y > maxTop)
        topLeft.Y = std::max(m_fixedRows, maxTop);
}

void TKXGridModel::UpdateScrollRange()
{
    if (m_scrollBars == TGridScrollBars::None || !HandleAllocated() || !Showing())
        return;
    const TCellCoord oldTopLeft = m_topLeft;
    TCellCoord topLeft = m_topLeft;
    // First as if no bar were shown, then with the bars that this shows.
    const int fullWidth = AreaSize().width();
    if (hasHorz(m_scrollBars))
        setHorzRange(fullWidth, topLeft);
    if (hasVert(m_scrollBars))
        setVertRange(ClientHeight(), topLeft);
    // Setting the vertical range can change the client width, and a narrower width may need a
    // horizontal range that the full width did not.
    if (hasHorz(m_scrollBars) && ClientWidth() != fullWidth)
        setHorzRange(ClientWidth(), topLeft);
    m_topLeft = topLeft;
    // The thumb is placed even if the top-left did not change, because a new range alone can move
    // it.
    UpdateScrollPos();
    if (!(m_topLeft == oldTopLeft))
        TopLeftMoved(oldTopLeft);
}

int TKXGridModel::thumbPos(int first, int fixed, int maxFirst) const
{
    if (maxFirst <= fixed)
        return 0;
    const long long pos = static_cast<long long>(first - fixed) * kThumbRange / (maxFirst - fixed);
    return int(std::clamp<long long>(pos, 0, kThumbRange));
}

void TKXGridModel::UpdateScrollPos()
{
    if (!HandleAllocated() || m_scrollBars == TGridScrollBars::None)
        return;
    const TGridDrawInfo info = CalcDrawInfo();
    const TCellCoord maxTopLeft = CalcMaxTopLeft({m_colCount - 1, m_rowCount - 1}, info);
    if (hasHorz(m_scrollBars)) {
        if (m_colCount == 1) {
            const int space = ClientWidth() - info.Horz.FixedBoundary;
            // Pulls the offset back when the column would end before the client edge. With a width
            // of 300, an offset of 150 and a space of 200, it becomes 100. setPixelOffset calls
            // this method again, but then the condition no longer holds, so the nesting ends
            // there.
            if (m_colOffset > 0 && ColWidths(0) - m_colOffset < space)
                setPixelOffset(std::max(0, ColWidths(0) - space));
            m_horzBar.Pos = m_colOffset;
        } else {
            m_horzBar.Pos = thumbPos(m_topLeft.X, m_fixedCols, maxTopLeft.X);
        }
        // The bar runs from the right with right-to-left reading.
        if (m_rightToLeft)
            m_horzBar.Pos = (m_colCount == 1 ? m_horzBar.Max : kThumbRange) - m_horzBar.Pos;
    }
    if (hasVert(m_scrollBars))
        m_vertBar.Pos = thumbPos(m_topLeft.Y, m_fixedRows, maxTopLeft.Y);
    ScrollBarsChanged();
}

// Takes an offset that the caller has already limited. It is stored before the pixels move, and a
// larger offset gives a negative shift, so the contents move towards the start.
void TKXGridModel::setPixelOffset(int offset)
{
    const int old = m_colOffset;
    m_colOffset = offset;
    ScrollData(old - offset, 0);
    InvalidateRange({0, 0, 0, m_fixedRows});
    UpdateScrollPos();
}

void TKXGridModel::scrollPixels(TGridScrollCode code, int pos)
{
    const TGridDrawInfo info = CalcDrawInfo();
    const int space = ClientWidth() - info.Horz.FixedBoundary;
    const int maxOffset = std::max(0, ColWidths(0) - space);
    int offset = m_colOffset;
    const int factor = m_rightToLeft ? -1 : 1;
    // The bar position counts from the other end here, so it is turned back into an offset: with a
    // `maxOffset` of 100, position 30 means offset 70.
    if (m_rightToLeft)
        pos = maxOffset - pos;
    switch (code) {
    case TGridScrollCode::LineUp: offset -= ZeroCharWidth() * factor; break;
    case TGridScrollCode::LineDown: offset += ZeroCharWidth() * factor; break;
    case TGridScrollCode::PageUp: offset -= space * factor; break;
    case TGridScrollCode::PageDown: offset += space * factor; break;
    case TGridScrollCode::ThumbTrack:
        if (m_options.contains(goThumbTracking))
            offset = pos;
        break;
    case TGridScrollCode::ThumbPosition: offset = pos; break;
    case TGridScrollCode::Top: offset = 0; break;
    case TGridScrollCode::Bottom: offset = maxOffset; break;
    case TGridScrollCode::EndScroll: break;
    }
    // Line and page steps may overshoot either end; this one clamp handles them all, and an
    // unchanged offset causes no repaint.
    offset = std::clamp(offset, 0, maxOffset);
    if (offset != m_colOffset)
        setPixelOffset(offset);
}

void TKXGridModel::ModifyScrollBar(Qt::Orientation bar, TGridScrollCode code, int pos)
{
    TakeFocusFromScrollBar();
    const bool horz = bar == Qt::Horizontal;
    if (horz && m_colCount == 1) {
        scrollPixels(code, pos);
        return;
    }
    const TGridDrawInfo info = CalcDrawInfo();
    const TGridAxisDrawInfo &axis = horz ? info.Horz : info.Vert;
    const TCellCoord maxTopLeft = CalcMaxTopLeft({m_colCount - 1, m_rowCount - 1}, info);
    const int minFirst = horz ? m_fixedCols : m_fixedRows;
    // Raised to at least `minFirst`, so that the clamp below gets valid bounds even when
    // everything fits.
    const int maxFirst = std::max(minFirst, horz ? maxTopLeft.X : maxTopLeft.Y);
    const int first = horz ? m_topLeft.X : m_topLeft.Y;
    const TCellCoord firstCell = horz ? TCellCoord{first, 0} : TCellCoord{0, first};
    const TCellCoord pageStart = CalcMaxTopLeft(firstCell, info);
    const int pageUp = std::max(1, first - (horz ? pageStart.X : pageStart.Y));
    // The last fully visible line becomes the first one. The minimum of 1 keeps paging going when
    // a single line fills the window.
    const int pageDown = std::max(1, axis.LastFullVisibleCell - first);
    // The horizontal bar runs from the right with right-to-left reading.
    const bool mirrored = horz && m_rightToLeft;
    const int factor = mirrored ? -1 : 1;
    const auto step = [&](int value) {
        switch (code) {
        case TGridScrollCode::LineUp: return value - factor;
        case TGridScrollCode::LineDown: return value + factor;
        case TGridScrollCode::PageUp: return value - pageUp * factor;
        case TGridScrollCode::PageDown: return value + pageDown * factor;
        case TGridScrollCode::ThumbTrack:
            if (!m_options.contains(goThumbTracking))
                return value;
            [[fallthrough]];
        case TGridScrollCode::ThumbPosition: {
            const int distance = int(static_cast<long long>(pos) * (maxFirst - minFirst) / kThumbRange);
            return mirrored ? maxFirst - distance : minFirst + distance;
        }
        case TGridScrollCode::Top: return minFirst;
        case TGridScrollCode::Bottom: return maxFirst;
        case TGridScrollCode::EndScroll: break;
        }
        return value;
    };
    // A step that lands on a hidden line goes on while it still moves.
    int next = first;
    int previous = 0;
    // Thumb and end codes return the same value when repeated, so the comparison with `previous`
    // stops the loop for them even on a hidden line.
    do {
        previous = next;
        next = step(next);
    } while (next > minFirst && next < maxFirst && Extent(axis, next) <= 0 && next != previous);
    next = std::clamp(next, minFirst, maxFirst);
    if (next != first)
        MoveTopLeft(horz ? next : m_topLeft.X, horz ? m_topLeft.Y : next);
}
