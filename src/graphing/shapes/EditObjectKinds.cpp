/*
 * Looks a type word up in the shape registry and calls that shape's maker, giving nullptr when the
 * word names no shape or the shape has no maker.
 */
#include "graphing/shapes/EditObjectKinds.h"

#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "graphing/tools/DrawnShapeKinds.h"

std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner)
{
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(DrawnShapes::KindOfWord(typeWord));
    return shape && shape->createEdit ? shape->createEdit(owner) : nullptr;
}
