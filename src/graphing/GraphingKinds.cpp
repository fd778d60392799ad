#include "graphing/GraphingKinds.h"

#include "graphing/xy/FormDataGrapher.h"
#include "graphing/xy/FormInteractions.h"

#include "graphing/charts/QMXBarChart.h"
#include "graphing/numberline/QMXNumberLine.h"
#include "graphing/points/QMXNumberLineCursor.h"
#include "graphing/charts/QMXPieChart.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/points/QMXXYCursor.h"
#include "graphing/shapes/circle/CircleShape.h"
#include "graphing/shapes/curve/CurveShapes.h"
#include "graphing/shapes/line/LineShape.h"
#include "graphing/shapes/parabola/ParabolaShape.h"
#include "graphing/shapes/point/PointShape.h"
#include "graphing/shapes/polygons/PolygonShapes.h"
#include "graphing/shapes/text/TextShape.h"
#include "graphing/xy/QMXXYGraph.h"
#include "problem/QMXObjectKinds.h"

void InitGraphingKinds()
{
    // The drawn shapes first, each folder its own rows: the kinds below make
    // drawn objects and tools through them. Each built-in row claims its
    // stored number, so the order here is free.
    RegisterLineShapes();
    RegisterCircleShape();
    RegisterParabolaShapes();
    RegisterPointShapes();
    RegisterPolygonShapes();
    RegisterCurveShapes();
    RegisterTextShape();
    RegisterObjectKind<TQMXSDGrapher>(TQMXObjectKind::SDGrapher);
    TQMXSDGrapher::RegisterGraphReferences();
    RegisterObjectKind<TQMXXYGraph>(TQMXObjectKind::XYGraph);
    RegisterObjectKind<TQMXXYCursor>(TQMXObjectKind::XYCursor);
    RegisterObjectKind<TQMXNumberLine>(TQMXObjectKind::NumberLine);
    RegisterObjectKind<TQMXNumberLineCursor>(TQMXObjectKind::NLCursor);
    RegisterObjectKind<TQMXPieChart>(TQMXObjectKind::PieChart);
    RegisterObjectKind<TQMXBarChart>(TQMXObjectKind::BarChart);
    RegisterGraphingFormats();
    TfrmInteractions::RegisterToolWindow();
    TfrmDataGrapher::RegisterToolWindow();
}
