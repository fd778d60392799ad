// The edit object of a shape word: the shape registry (graphing/tools/
// DrawnShapeKinds.h) holds each shape's maker, which the shape's own
// folder under this one registers with its row.
#pragma once

#include <QString>
#include <memory>

class IQMXEditObjectOwner;
class TQMXXYGraphEditObject;

// A new edit object of the shape that the type word (any case) names,
// owned by `owner`; nullptr for a word of no shape.
std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner);
