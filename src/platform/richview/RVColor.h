// Colours of rich-text documents, kept in the document's own 32-bit form so
// that a document read and written again carries exactly the same values:
// 0x00BBGGRR for RGB colours, 0x80000000 + index for the system colours,
// clNone for "no colour". Converted to QColor only when painting.
#pragma once

#include <QColor>
#include <cstdint>

namespace rv {

using Color = std::uint32_t;

inline constexpr Color clNone = 0x1FFFFFFF;
inline constexpr Color clDefault = 0x20000000;
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clWindow = 0x80000005;
inline constexpr Color clWindowText = 0x80000008;
inline constexpr Color clHighlight = 0x8000000D;
inline constexpr Color clHighlightText = 0x8000000E;
inline constexpr Color clBtnFace = 0x8000000F;
inline constexpr Color clBtnShadow = 0x80000010;
inline constexpr Color clBtnHighlight = 0x80000014;

inline constexpr Color rgb(int r, int g, int b)
{
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}

inline bool isNone(Color c) { return c == clNone; }

// The colour to paint with; system colours follow a fixed light theme so that
// screen, picture and paper output agree. clNone and clDefault give an
// invalid QColor (nothing to paint).
QColor toQColor(Color c);
Color fromQColor(const QColor &c);

} // namespace rv
