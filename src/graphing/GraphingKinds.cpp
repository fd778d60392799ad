#include "graphing/GraphingKinds.h"

#include "graphing/xy/FormDataGrapher.h"
#include "graphing/xy/FormInteractions.h"

#include "graphing/charts/QMXBarChart.h"
#include "graphing/numberline/QMXNumberLine.h"
#include "graphing/points/QMXNumberLineCursor.h"
#include "graphing/charts/QMXPieChart.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/points/QMXXYCursor.h"
#include "graphing/xy/QMXXYGraph.h"
#include "problem/QMXObjectKinds.h"

void InitGraphingKinds()
{
    // The drawn shapes first: the kinds below make drawn objects and tools
    // through their rows.
    RegisterShapeFolders();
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
