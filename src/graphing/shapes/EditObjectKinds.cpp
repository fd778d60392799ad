#include "graphing/shapes/EditObjectKinds.h"

#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphObjects.h"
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

template <class T> std::unique_ptr<TQMXXYGraphEditObject> make(IQMXEditObjectOwner *owner)
{
    return std::make_unique<T>(owner);
}

// Compared in this order, without regard to case.
constexpr TQMXShapeKind kShapeKinds[] = {
    {"circle", &make<TQMXXYGraphEditCircle>, {okCircle, -1}, {tkCircle, -1}},
    {"line", &make<TQMXXYGraphEditLine>, {okLine, -1}, {tkLine, -1}},
    {"region", &make<TQMXXYGraphEditRegion>, {okRegion, -1}, {tkRegion, -1}},
    {"point", &make<TQMXXYGraphEditPoint>, {okPoint, -1}, {tkPoint, -1}},
    {"parabola", &make<TQMXXYGraphEditParabola>, {okParabolaUpDown, okParabolaLeftRight},
     {tkParabolaUpDown, tkParabolaLeftRight}},
    {"triangle", &make<TQMXXYGraphEditTriangle>, {okTriangle, -1}, {tkTriangle, -1}},
    {"rectangle", &make<TQMXXYGraphEditRectangle>, {okRectangle, -1}, {tkRectangle, -1}},
    {"polygon", &make<TQMXXYGraphEditPolygon>, {okPolygon, -1}, {tkPolygon, -1}},
    {"curve3", &make<TQMXXYGraphEditCurve3>, {okCurve3, -1}, {tkCurve3, -1}},
    {"curve4", &make<TQMXXYGraphEditCurve4>, {okCurve4, -1}, {tkCurve4, -1}},
    {"arrow1", &make<TQMXXYGraphEditArrow1>, {okArrow, -1}, {tkArrow, -1}},
    {"arrow2", &make<TQMXXYGraphEditArrow2>, {okDblArrow, -1}, {tkDblArrow, -1}},
    {"text", &make<TQMXXYGraphEditText>, {okText, -1}, {tkText, -1}},
};

} // namespace

const TQMXShapeKind *FindShapeKind(const QString &typeWord)
{
    for (const TQMXShapeKind &kind : kShapeKinds)
        if (typeWord.compare(QLatin1String(kind.word), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

const TQMXShapeKind *ShapeKindOfDrawnObject(int objectKind)
{
    if (objectKind < 0)
        return nullptr;
    for (const TQMXShapeKind &kind : kShapeKinds)
        for (int k : kind.objectKinds)
            if (k == objectKind)
                return &kind;
    return nullptr;
}

std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner)
{
    const TQMXShapeKind *kind = FindShapeKind(typeWord);
    return kind ? kind->create(owner) : nullptr;
}
