#include "graphing/shapes/QMXXYGraphEditArrow2.h"

TQMXXYGraphEditArrow2::TQMXXYGraphEditArrow2(IQMXEditObjectOwner *owner) : TQMXXYGraphEditLine(owner)
{
    TypeName = QStringLiteral("arrow2");
    Color = RGBColor(255, 0, 0);
}
