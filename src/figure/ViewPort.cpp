/*
 * Converts between world units, y upwards, and device pixels, y downwards. Each conversion takes
 * its factors from Scales and yields zeros when there is no usable scale.
 */
#include "figure/ViewPort.h"

#include "graph/Fixed.h"
#include "graph/KXGeometry.h"

#include <cmath>

namespace {
// Far-away points keep their direction but stay well inside the int range,
// so sums with the window's position cannot overflow.
constexpr int kDeviceLimit = 1000000;
int clampRound(double v) { return GuardedClampRound(v, -kDeviceLimit, kDeviceLimit); }
} // namespace

bool TViewPort::Scales(double &sx, double &sy) const
{
    if (WorldWidth == 0 || WorldHeight == 0)
        return false;
    sx = WindowWidth / WorldWidth;
    sy = WindowHeight / WorldHeight;
    // The smaller factor fits both directions: a 200 x 100 window on a 100 x 100 world gives 2 and
    // 1, so both become 1.
    if (Mode == TViewPortMode::Isotropic)
        sx = sy = MinOfTwo(sx, sy);
    return std::isfinite(sx) && std::isfinite(sy) && sx != 0 && sy != 0;
}

QPoint TViewPort::WorldToDevice(double x, double y) const
{
    double sx, sy;
    if (!Scales(sx, sy))
        return {0, 0};
    // Flips y: a point 30 pixels above the world's bottom in a window 100 high lands at DeviceTop
    // + 70.
    return {clampRound((x - WorldLeft) * sx) + DeviceLeft, DeviceTop + WindowHeight - clampRound((y - WorldBottom) * sy)};
}

QPoint TViewPort::WorldSizeToDevice(double w, double h) const
{
    double sx, sy;
    if (!Scales(sx, sy))
        return {0, 0};
    return {clampRound(w * sx), -clampRound(h * sy)};
}

void TViewPort::DeviceSizeToWorld(double dx, double dy, double &w, double &h) const
{
    double sx, sy;
    if (!Scales(sx, sy)) {
        w = h = 0;
        return;
    }
    w = dx / sx;
    h = -dy / sy;
}
