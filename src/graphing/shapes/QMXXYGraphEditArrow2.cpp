/*
 * Sets up an edit line with the type name "arrow2" and its own colour.
 */
#include "graphing/shapes/QMXXYGraphEditArrow2.h"

#include "graphing/tools/GraphObjectFactory.h"

TQMXXYGraphEditArrow2::TQMXXYGraphEditArrow2(IQMXEditObjectOwner *owner) : TQMXXYGraphEditLine(owner)
{
    TypeName = QStringLiteral("arrow2");
    Color = GraphColors::DblArrow;
}
