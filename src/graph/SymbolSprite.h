// Stamps of small symbols: a symbol of a shape, size and colours drawn at a
// sub-pixel offset is rasterised once into a premultiplied sprite and kept;
// drawing it again blends the sprite into the bitmap (source over), which
// gives the pixels that drawing the symbol there directly would give. The
// offset is rounded to an eighth of a pixel.
//
// The sprites are kept per thread and dropped all at once when too many
// have gathered.
#pragma once

#include "graph/Bitmap32.h"

#include <cstdint>
#include <functional>

class SymbolSprite
{
public:
    // Largest half size of a symbol that is stamped; larger ones are drawn.
    static constexpr int kMaxSize = 24;

    // What makes one symbol look unlike another: its shape and options,
    // its two colours and its half size.
    struct Look
    {
        std::uint32_t kind;
        TColor32 outline, fill;
        int size;
        bool operator==(const Look &) const = default;
    };

    // Draws by stamping the symbol of that look centred at (x, y); `draw`
    // rasterises it into a new sprite centred at the point it is given.
    // Answers false (nothing drawn) when the symbol is too large to stamp
    // or the bitmap is a vector one.
    static bool Stamp(Bitmap32 &bmp, const Look &look, TFixed x, TFixed y,
                      const std::function<void(Bitmap32 &, TFixed, TFixed)> &draw);
};
