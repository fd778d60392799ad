/*
 * Replaces the type word and colour set by the line base.
 */
#include "graphing/shapes/line/QMXXYGraphEditArrow2.h"

TQMXXYGraphEditArrow2::TQMXXYGraphEditArrow2(IQMXEditObjectOwner *owner) : TQMXXYGraphEditLine(owner)
{
    TypeName = QStringLiteral("arrow2");
    Color = kArrowColor;
}
