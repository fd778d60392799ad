#include "figure/FigureKinds.h"

#include "figure/QMXFigure.h"
#include "problem/QMXObjectKinds.h"

namespace {
TQMXNamedObject *createFigure(TQMXObjectHolder *holder) { return new TQMXFigure(holder); }
} // namespace

void InitFigureKinds() { RegisterObjectCreator(TQMXObjectKind::Figure, &createFigure); }
