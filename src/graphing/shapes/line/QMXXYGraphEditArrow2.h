// A line with an arrow head at each end; it answers exactly as a line.
#pragma once

#include "graphing/shapes/line/QMXXYGraphEditLine.h"

class TQMXXYGraphEditArrow2 : public TQMXXYGraphEditLine
{
public:
    explicit TQMXXYGraphEditArrow2(IQMXEditObjectOwner *owner);
    int DrawnObjectKind() const override { return okDblArrow; }
};
