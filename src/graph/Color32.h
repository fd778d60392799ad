// Colours of the anti-aliased drawing: 0xAARRGGBB with the alpha in the top
// byte (not premultiplied). Content colours (0x00BBGGRR, system colours
// flagged) convert through Color32FromColor after the system colours are
// resolved.
#pragma once

#include "platform/graphics/Color.h"

#include <QColor>
#include <cstdint>

using TColor32 = std::uint32_t;

inline constexpr TColor32 clBlack32 = 0xFF000000u;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
// The gap colour of dash patterns: white with no coverage.
inline constexpr TColor32 clTransparentWhite32 = 0x00FFFFFFu;

inline constexpr TColor32 Color32(int r, int g, int b, int a = 255)
{
    return (TColor32(a & 0xFF) << 24) | (TColor32(r & 0xFF) << 16) | (TColor32(g & 0xFF) << 8) | TColor32(b & 0xFF);
}
inline constexpr int AlphaComponent(TColor32 c) { return int(c >> 24); }
inline constexpr int RedComponent(TColor32 c) { return int((c >> 16) & 0xFF); }
inline constexpr int GreenComponent(TColor32 c) { return int((c >> 8) & 0xFF); }
inline constexpr int BlueComponent(TColor32 c) { return int(c & 0xFF); }
inline constexpr TColor32 SetAlpha(TColor32 c, int a) { return (c & 0x00FFFFFFu) | (TColor32(a & 0xFF) << 24); }

// An opaque colour from a content colour; system colours are resolved.
inline TColor32 Color32FromColor(TColor color)
{
    const TColor rgb = Colors::toRgb(color);
    return Color32(Colors::red(rgb), Colors::green(rgb), Colors::blue(rgb));
}
inline QColor ToQColor(TColor32 c) { return QColor::fromRgba(c); }
