#include "graphing/shapes/EditObjectKinds.h"

#include "graphing/shapes/QMXXYGraphEditArrow1.h"
#include "graphing/shapes/QMXXYGraphEditArrow2.h"
#include "graphing/shapes/QMXXYGraphEditCircle.h"
#include "graphing/shapes/QMXXYGraphEditCurve3.h"
#include "graphing/shapes/QMXXYGraphEditCurve4.h"
#include "graphing/shapes/QMXXYGraphEditLine.h"
#include "graphing/shapes/QMXXYGraphEditParabola.h"
#include "graphing/shapes/QMXXYGraphEditPoint.h"
#include "graphing/shapes/QMXXYGraphEditShapes.h"
#include "graphing/shapes/QMXXYGraphEditText.h"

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
