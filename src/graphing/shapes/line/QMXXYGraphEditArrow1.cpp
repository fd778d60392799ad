/*
 * Grades a single arrow as a line that also has a direction, read from the first stored point to
 * the second. The four direction names are caught before the line's own checking and evaluation;
 * other names pass through.
 */
#include "graphing/shapes/line/QMXXYGraphEditArrow1.h"

namespace {

constexpr const char *kArrowProperties[] = {"IsUp", "IsDown", "IsLeft", "IsRight"};

// The index returned here selects the case in EvaluateProperty, so the table order and the switch
// must change together.
int arrowProperty(const QString &name)
{
    for (int i = 0; i < 4; ++i)
        if (name.compare(QLatin1String(kArrowProperties[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

TQMXXYGraphEditArrow1::TQMXXYGraphEditArrow1(IQMXEditObjectOwner *owner) : TQMXXYGraphEditLine(owner)
{
    TypeName = QStringLiteral("arrow1");
    Color = kArrowColor;
}

void TQMXXYGraphEditArrow1::CheckProperty(const QString &name, int argCount)
{
    if (arrowProperty(name) < 0)
        TQMXXYGraphEditLine::CheckProperty(name, argCount);
}

void TQMXXYGraphEditArrow1::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    const int which = arrowProperty(name);
    if (which < 0) {
        TQMXXYGraphEditLine::EvaluateProperty(name, args, result);
        return;
    }
    TKXGraphPt p0, p1;
    // An arrow lacking two points points nowhere, so each direction test is false.
    if (!EndPoints(p0, p1)) {
        result = Variant(false);
        return;
    }
    // From (0,0) to (3,4) both "IsUp" and "IsRight" hold; from (2,1) to (2,5) only "IsUp" does.
    switch (which) {
    case 0: result = Variant(p0.Y < p1.Y); break;
    case 1: result = Variant(p0.Y > p1.Y); break;
    case 2: result = Variant(p0.X > p1.X); break;
    default: result = Variant(p0.X < p1.X); break;
    }
}
