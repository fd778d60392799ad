// The stand-in for a curve the graph already shows: its points in order,
// seen by the shared tests as the open path through them.
#pragma once

#include "graphing/shapes/QMXXYGraphEditObject.h"

// The points of a curve of the graph, in order; never drawn by the student.
class TQMXXYGraphEditPolyline : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditPolyline(IQMXEditObjectOwner *owner);
};
