// A line with an arrow head at its second point. It adds the direction
// tests "IsUp", "IsDown", "IsLeft" and "IsRight" (strict, no tolerance).
#pragma once

#include "graphing/shapes/line/QMXXYGraphEditLine.h"

class TQMXXYGraphEditArrow1 : public TQMXXYGraphEditLine
{
public:
    explicit TQMXXYGraphEditArrow1(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okArrow; }

    void CheckProperty(const QString &name, int argCount) override;
    void EvaluateProperty(const QString &name, const Variant &args, Variant &result) override;
};
