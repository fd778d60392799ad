// The drawn shapes of this system, one registration row each in
// EditObjectKinds.cpp: the shape's word, its drawn object, its drawing
// tool and palette button, its edit object, and whether a drawing answer
// can require it. A new shape is its own files plus one row there.
#pragma once

#include <QString>
#include <memory>

class IQMXEditObjectOwner;
class TQMXXYGraphEditObject;

// Fills the shape registry of the tool core (graphing/tools/
// DrawnShapeKinds.h) with the rows; called by the graphing folder's
// start-up, safe to call again.
void RegisterDrawnShapeKinds();

// A new edit object of the shape that the type word (any case) names,
// owned by `owner`; nullptr for a word of no shape.
std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner);
