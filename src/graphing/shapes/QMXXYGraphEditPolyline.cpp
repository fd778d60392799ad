/*
 * Tags the object with its type name; everything else is inherited.
 */
#include "graphing/shapes/QMXXYGraphEditPolyline.h"

TQMXXYGraphEditPolyline::TQMXXYGraphEditPolyline(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("polyline");
}
