// 16.16 fixed-point pixel coordinates (one pixel = 65536) for anti-aliased
// drawing, and the guarded conversions from doubles to integers that every
// drawing routine uses: a NaN or a value outside the integer range never
// reaches an integer cast (which would be undefined behaviour) but gives a
// fallback or a clamped value, and halves round to even.
#pragma once

#include <cstdint>
#include <vector>

using TFixed = std::int32_t;

inline constexpr TFixed FixedOne = 65536;
// Fixed-point coordinates are kept within +-16384 pixels, so sums of two
// coordinates and midpoints never overflow 32 bits.
inline constexpr double kFixedLimitPixels = 16384.0;

struct TFixedPoint
{
    TFixed X = 0;
    TFixed Y = 0;
    bool operator==(const TFixedPoint &) const = default;
};

using TArrayOfFixed = std::vector<TFixed>;
using TArrayOfFixedPoint = std::vector<TFixedPoint>;
using TArrayOfArrayOfFixedPoint = std::vector<TArrayOfFixedPoint>;

// x rounded to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), independent of the floating-point rounding mode.
double RoundHalfEven(double x);

// x rounded (halves to even) to an int; `fallback` for NaN and for values
// whose rounding lies outside the int range.
int GuardedRound(double x, int fallback = 0);
// x rounded (halves to even) and clamped to [lo, hi]; `nanFallback` for NaN.
int GuardedClampRound(double x, int lo, int hi, int nanFallback = 0);
// x cut towards zero to an int; `fallback` for NaN and out-of-range values.
int GuardedTrunc(double x, int fallback = 0);
// Integer part towards minus infinity, as a fixed value's whole pixels.
inline int FixedFloor(TFixed f) { return f >> 16; }

// Pixels to 16.16 fixed point, rounded (halves to even) and clamped to
// +-kFixedLimitPixels; NaN gives 0.
TFixed Fixed(double pixels);
inline double FixedToDouble(TFixed f) { return double(f) / FixedOne; }
inline TFixedPoint FixedPoint(double x, double y) { return TFixedPoint{Fixed(x), Fixed(y)}; }
inline TFixedPoint FixedPointI(int x, int y) { return FixedPoint(double(x), double(y)); }
