// Maps figure world coordinates (y upwards) onto device pixels (y
// downwards): a device window of WindowWidth x WindowHeight pixels at
// (DeviceLeft, DeviceTop) shows the world rectangle from (WorldLeft,
// WorldBottom) of WorldWidth x WorldHeight. In isotropic mode both axes use
// the smaller of the two scales.
#pragma once

#include <QPoint>

enum class TViewPortMode { Isotropic, Anisotropic };

class TViewPort
{
public:
    int DeviceLeft = 0;
    int DeviceTop = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;
    double WorldLeft = 0;
    double WorldBottom = 0;
    double WorldWidth = 0;
    double WorldHeight = 0;
    TViewPortMode Mode = TViewPortMode::Isotropic;

    // Results are rounded to the nearest integer, halves to even. A zero
    // window or world size (no finite scale) gives (0, 0).
    QPoint WorldToDevice(double x, double y) const;
    QPoint WorldSizeToDevice(double w, double h) const;
    // (dx / sx, -dy / sy); (0, 0) without finite scales.
    void DeviceSizeToWorld(double dx, double dy, double &w, double &h) const;

private:
    // False when a scale is not finite or is zero.
    bool Scales(double &sx, double &sy) const;
};
