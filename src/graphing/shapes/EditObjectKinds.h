// The drawn shapes, one row each: the "type" word of an "object" element,
// the edit object that holds the shape for grading and the review data,
// the kinds of the drawn objects that show it on a graph, and the drawing
// tools that make it. The conversions between drawn objects and edit
// objects, and the tools a drawing answer offers for a required kind, all
// read this table.
#pragma once

#include <QString>
#include <memory>

class IQMXEditObjectOwner;
class TQMXXYGraphEditObject;

struct TQMXShapeKind {
    const char *word;
    std::unique_ptr<TQMXXYGraphEditObject> (*create)(IQMXEditObjectOwner *owner);
    int objectKinds[2]; // TGraphObjectKind values, -1 where unused
    int tools[2];       // TGraphToolKind values in palette order, -1 where unused
};

// The row of a type word (any case), or null.
const TQMXShapeKind *FindShapeKind(const QString &typeWord);
// The row whose drawn objects have that kind, or null.
const TQMXShapeKind *ShapeKindOfDrawnObject(int objectKind);

// A new edit object of the class that the type word (any case) selects,
// owned by `owner`; nullptr for a word of no edit kind.
std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner);
