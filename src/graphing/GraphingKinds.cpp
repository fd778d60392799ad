#include "graphing/GraphingKinds.h"

#include "graphing/FormDataGrapher.h"
#include "graphing/FormInteractions.h"

#include "graphing/QMXBarChart.h"
#include "graphing/QMXNumberLine.h"
#include "graphing/QMXNumberLineCursor.h"
#include "graphing/QMXPieChart.h"
#include "graphing/QMXSDGrapher.h"
#include "graphing/QMXXYCursor.h"
#include "graphing/QMXXYGraphEditArrow1.h"
#include "graphing/QMXXYGraphEditArrow2.h"
#include "graphing/QMXXYGraphEditCircle.h"
#include "graphing/QMXXYGraphEditCurve3.h"
#include "graphing/QMXXYGraphEditCurve4.h"
#include "graphing/QMXXYGraphEditLine.h"
#include "graphing/QMXXYGraphEditParabola.h"
#include "graphing/QMXXYGraphEditPoint.h"
#include "graphing/QMXXYGraphEditShapes.h"
#include "graphing/QMXXYGraphEditText.h"
#include "graphing/QMXXYGraph.h"
#include "problem/QMXObjectKinds.h"

namespace {

using Creator = std::unique_ptr<TQMXXYGraphEditObject> (*)(IQMXEditObjectOwner *);

template <class T> std::unique_ptr<TQMXXYGraphEditObject> make(IQMXEditObjectOwner *owner)
{
    return std::make_unique<T>(owner);
}

struct EditKind {
    const char *word;
    Creator create;
};

// Compared in this order, without regard to case.
constexpr EditKind kEditKinds[] = {
    {"circle", &make<TQMXXYGraphEditCircle>},       {"line", &make<TQMXXYGraphEditLine>},
    {"region", &make<TQMXXYGraphEditRegion>},       {"point", &make<TQMXXYGraphEditPoint>},
    {"parabola", &make<TQMXXYGraphEditParabola>},   {"triangle", &make<TQMXXYGraphEditTriangle>},
    {"rectangle", &make<TQMXXYGraphEditRectangle>}, {"polygon", &make<TQMXXYGraphEditPolygon>},
    {"curve3", &make<TQMXXYGraphEditCurve3>},       {"curve4", &make<TQMXXYGraphEditCurve4>},
    {"arrow1", &make<TQMXXYGraphEditArrow1>},       {"arrow2", &make<TQMXXYGraphEditArrow2>},
    {"text", &make<TQMXXYGraphEditText>},
};

} // namespace

std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner)
{
    for (const EditKind &kind : kEditKinds)
        if (typeWord.compare(QLatin1String(kind.word), Qt::CaseInsensitive) == 0)
            return kind.create(owner);
    return nullptr;
}

void InitGraphingKinds()
{
    RegisterObjectKind<TQMXSDGrapher>(TQMXObjectKind::SDGrapher);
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
