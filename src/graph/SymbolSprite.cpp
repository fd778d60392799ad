/*
 * Draws a small symbol by blending a cached picture of it. Stamp rounds the centre to eighths of a
 * pixel, looks up the look together with the two eighths, runs the caller's draw routine only when
 * no sprite is found, and blends the sprite at the whole pixel. A true answer means the request is
 * settled, even when the symbol lies off the bitmap and nothing was painted.
 */
#include "graph/SymbolSprite.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Must stay a power of two, since Stamp masks with kSubSteps - 1, and must agree with the 3 in
// kSubShift and in Stamp's shift to whole pixels.
constexpr int kSubSteps = 8;         // sub-pixel positions a pixel
constexpr int kSubShift = 16 - 3;    // fixed-point bits below an eighth
constexpr size_t kMaxSprites = 4096; // kept at most before dropping all

struct Sprite
{
    QImage image; // premultiplied ARGB32
    int origin;   // pixel of the sprite that holds the symbol's whole-pixel centre
};

struct SpriteKey
{
    SymbolSprite::Look look;
    int subX, subY;
    bool operator==(const SpriteKey &) const = default;
};

struct SpriteKeyHash
{
    size_t operator()(const SpriteKey &k) const
    {
        std::uint64_t h = k.look.kind;
        for (const std::uint64_t v : {std::uint64_t(k.look.outline), std::uint64_t(k.look.fill),
                                      std::uint64_t(std::uint32_t(k.look.size)), std::uint64_t(k.subX),
                                      std::uint64_t(k.subY)})
            h = (h ^ v) * 0x100000001B3ull;
        return size_t(h ^ (h >> 29));
    }
};

std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> &sprites()
{
    thread_local std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> cache;
    return cache;
}

std::uint32_t div255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

void blend(QImage &target, const QImage &sprite, int left, int top)
{
    const int x0 = std::max(0, left), y0 = std::max(0, top);
    const int x1 = std::min(target.width(), left + sprite.width());
    const int y1 = std::min(target.height(), top + sprite.height());
    for (int y = y0; y < y1; ++y) {
        auto *dst = reinterpret_cast<std::uint32_t *>(target.scanLine(y));
        // Shifted back by left so that x, a target column, indexes both rows.
        const auto *src = reinterpret_cast<const std::uint32_t *>(sprite.constScanLine(y - top)) - left;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t s = src[x];
            const std::uint32_t sa = s >> 24;
            if (sa == 0)
                continue;
            if (sa == 255) {
                dst[x] = s;
                continue;
            }
            const std::uint32_t d = dst[x], inv = 255 - sa;
            const std::uint32_t ra = sa + div255((d >> 24) * inv);
            const std::uint32_t rr = ((s >> 16) & 0xFF) + div255(((d >> 16) & 0xFF) * inv);
            const std::uint32_t rg = ((s >> 8) & 0xFF) + div255(((d >> 8) & 0xFF) * inv);
            const std::uint32_t rb = (s & 0xFF) + div255((d & 0xFF) * inv);
            dst[x] = (std::min(ra, 255u) << 24) | (std::min(rr, 255u) << 16) | (std::min(rg, 255u) << 8) |
                     std::min(rb, 255u);
        }
    }
}

} // namespace

// On a cache hit draw is not called, so whatever changes the symbol's appearance has to be part of
// the look.
bool SymbolSprite::Stamp(Bitmap32 &bmp, const Look &look, TFixed x, TFixed y,
                         const std::function<void(Bitmap32 &, TFixed, TFixed)> &draw)
{
    const int size = look.size;
    // A drawing (a printed page) has no pixels to stamp: the symbol is drawn.
    if (size < 0 || size > kMaxSize || bmp.isVector())
        return false;
    if (bmp.empty())
        return true;
    // Whole pixel and eighth of the centre, the eighth rounded to nearest.
    const std::int64_t qx = (std::int64_t(x) + (1 << (kSubShift - 1))) >> kSubShift;
    const std::int64_t qy = (std::int64_t(y) + (1 << (kSubShift - 1))) >> kSubShift;
    // With 16 fraction bits, 10.3 rounds to 82 eighths: pixel 10 and eighth 2. Negative positions
    // work as well, since -2 eighths gives pixel -1 and eighth 6.
    const int subX = int(qx & (kSubSteps - 1)), subY = int(qy & (kSubSteps - 1));
    const std::int64_t px = qx >> 3, py = qy >> 3;
    const int margin = size + 3;
    // Nothing of the symbol can reach the bitmap.
    if (px + margin < 0 || py + margin < 0 || px - margin >= bmp.width() || py - margin >= bmp.height())
        return true;
    auto &cache = sprites();
    const SpriteKey spriteKey{look, subX, subY};
    auto it = cache.find(spriteKey);
    if (it == cache.end()) {
        // Clearing invalidates iterators, but the emplace below assigns a new one before it is
        // used.
        if (cache.size() >= kMaxSprites)
            cache.clear();
        Bitmap32 sprite(2 * margin + 1, 2 * margin + 1, 0);
        // Centred on the margin pixel plus the same eighths as the key, so the sprite carries the
        // sub-pixel shift and blending needs whole pixels only.
        draw(sprite, Fixed(margin) + (subX << kSubShift), Fixed(margin) + (subY << kSubShift));
        it = cache.emplace(spriteKey, Sprite{sprite.image(), margin}).first;
    }
    blend(bmp.imageForUpdate(), it->second.image, int(px) - it->second.origin, int(py) - it->second.origin);
    return true;
}
