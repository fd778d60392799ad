/*
 * Registers TQMXFigure as the Figure kind, then the figure's format table.
 */
#include "figure/FigureKinds.h"

#include "figure/QMXFigure.h"
#include "problem/QMXObjectKinds.h"

void InitFigureKinds()
{
    RegisterObjectKind<TQMXFigure>(TQMXObjectKind::Figure);
    RegisterFigureFormats();
}
