// What an edit object needs of the answer object that owns it: the axis
// ranges that scale every grading tolerance, the evaluation of point texts in
// the owner's problem, and the lookup of other edit objects by name (its own,
// and those of another drawing grapher of the same problem).
#pragma once

#include <QString>

class TQMXXYGraphEditObject;

struct TQMXAxisRanges {
    double XMin = 0;
    double XMax = 10;
    double YMin = 0;
    double YMax = 10;
};

class IQMXEditObjectOwner
{
public:
    virtual ~IQMXEditObjectOwner() = default;

    // The current axis ranges of the owner's XY graph, evaluated afresh on
    // every call; false (and the ranges left alone) when it has no graph.
    virtual bool GetAxisRanges(TQMXAxisRanges &ranges) = 0;
    // A point coordinate text evaluated as an expression of the problem.
    virtual double EvaluatePointText(const QString &text) = 0;
    // The edit object of that name (without regard to case), or nullptr.
    virtual TQMXXYGraphEditObject *FindEditObject(const QString &name) = 0;
    // The edit object `name` of the drawing grapher `grapherName` of the
    // same problem; nullptr when that names no drawing grapher or the
    // grapher has no such object.
    virtual TQMXXYGraphEditObject *FindGrapherEditObject(const QString &grapherName, const QString &name) = 0;
};
