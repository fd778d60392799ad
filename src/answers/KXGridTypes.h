// Small value types shared by the grid control family: the option and draw
// state sets, cell coordinates and ranges, the per-axis layout record, the
// grid's error type and its messages.
#pragma once

#include "platform/core/Exception.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

// Behaviour flags of a grid, one bit each in this order (first = bit 0).
enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking,
};

enum TGridDrawStateFlag { gdsSelected, gdsFocused, gdsFixed };

// What a press of the left button started and the mouse now drives.
enum class TGridMouseState { Normal, Selecting, RowSizing, ColSizing, RowMoving, ColMoving };

// Directions in which a selection drag scrolls on a timer tick.
enum TGridScrollDirection { sdLeft, sdRight, sdUp, sdDown };

// The look of an in-place editor: plain, with a three-dot button that fires
// an event, or with a drop-down button that opens a pick list.
enum class TCellEditStyle { cesPlain, cesEllipsis, cesPickList };

// A set of enum values kept as bits (bit n = value n).
template <typename E>
class TKXEnumSet
{
public:
    constexpr TKXEnumSet() = default;
    constexpr TKXEnumSet(std::initializer_list<E> values)
    {
        for (E v : values)
            m_bits |= bit(v);
    }
    static constexpr TKXEnumSet fromBits(std::uint32_t bits)
    {
        TKXEnumSet s;
        s.m_bits = bits;
        return s;
    }
    constexpr bool contains(E v) const { return m_bits & bit(v); }
    constexpr TKXEnumSet with(E v) const { return fromBits(m_bits | bit(v)); }
    constexpr TKXEnumSet without(E v) const { return fromBits(m_bits & ~bit(v)); }
    constexpr TKXEnumSet &operator+=(E v) { m_bits |= bit(v); return *this; }
    constexpr TKXEnumSet &operator-=(E v) { m_bits &= ~bit(v); return *this; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr std::uint32_t bits() const { return m_bits; }
    constexpr bool operator==(const TKXEnumSet &) const = default;

private:
    static constexpr std::uint32_t bit(E v) { return std::uint32_t(1) << unsigned(v); }
    std::uint32_t m_bits = 0;
};

using TGridOptions = TKXEnumSet<TGridOption>;
using TGridDrawState = TKXEnumSet<TGridDrawStateFlag>;
using TGridScrollDirections = TKXEnumSet<TGridScrollDirection>;

// X = column, Y = row.
struct TCellCoord
{
    int X = 0;
    int Y = 0;
    bool operator==(const TCellCoord &) const = default;
};

// Inclusive on every side.
struct TCellRange
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TCellRange &) const = default;
    bool contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
};

enum class TGridScrollBars { None, Horizontal, Vertical, Both };
enum class TGridBorderStyle { None, Single };
enum class TGridScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, EndScroll };

// The layout of one axis for the current client size and top-left.
struct TGridAxisDrawInfo
{
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;
    int GridBoundary = 0;
    int GridExtent = 0;
    int LastFullVisibleCell = 0;
    int FullVisBoundary = 0;
    int FixedCellCount = 0;
    int FirstGridCell = 0;
    int GridCellCount = 0;
    bool Horizontal = true;
};

struct TGridDrawInfo
{
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

// One thumb of a scroll bar; the bar shows when the range is not empty.
struct TGridScrollBarState
{
    int Min = 0;
    int Max = 0;
    int Pos = 0;
    bool Shown() const { return Max > Min; }
    bool operator==(const TGridScrollBarState &) const = default;
};

QB_DECLARE_EXCEPTION(EInvalidGridOperation, QbException);

namespace GridErrors {
inline QString indexOutOfRange() { return QStringLiteral("Grid index out of range"); }
inline QString tooManyDeleted() { return QStringLiteral("Too many rows or columns deleted"); }
inline QString tooLarge() { return QStringLiteral("Grid too large for operation"); }
inline QString fixedColsTooBig() { return QStringLiteral("Fixed column count must be less than column count"); }
inline QString fixedRowsTooBig() { return QStringLiteral("Fixed row count must be less than row count"); }
} // namespace GridErrors

// The most entries an extent array may hold.
constexpr int KXGridMaxExtents = 134217725;
