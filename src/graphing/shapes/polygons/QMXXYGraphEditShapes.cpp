/*
 * Holds the gradable forms of the three shapes and leaves nearly all the work to their shared
 * base. Each constructor sets the type name. Triangle and rectangle turn an unanswered property
 * into an error, and the rectangle also adjusts its colour and vertices.
 */
#include "graphing/shapes/polygons/QMXXYGraphEditShapes.h"

TQMXXYGraphEditTriangle::TQMXXYGraphEditTriangle(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("triangle");
}

void TQMXXYGraphEditTriangle::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    TQMXXYGraphEditObject::EvaluateProperty(name, args, result);
    // The base leaves the result empty for a name it does not answer, so this test must follow its
    // call.
    if (result.isEmpty())
        RaiseInvalidProperty(name);
}

TQMXXYGraphEditRectangle::TQMXXYGraphEditRectangle(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("rectangle");
}

void TQMXXYGraphEditRectangle::EvaluateProperty(const QString &name, const Variant &args, Variant &result)
{
    TQMXXYGraphEditObject::EvaluateProperty(name, args, result);
    if (result.isEmpty())
        RaiseInvalidProperty(name);
}

void TQMXXYGraphEditRectangle::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphEditObject::ReadXml(element);
    // Only the value is compared, so a default colour written out explicitly is replaced too.
    if (Color == DefaultColor)
        Color = kFilledShapeColor;
}

EditGeometry::TKXGraphPtArray TQMXXYGraphEditRectangle::GetVertices()
{
    const TKXGraphPtArray pts = GetPointValues();
    // An unfinished rectangle returns the points it has; two corners (1, 2) and (4, 6) give (1,
    // 2), (1, 6), (4, 6), (4, 2).
    if (pts.size() < 2)
        return pts;
    const TKXGraphPt &a = pts[0];
    const TKXGraphPt &b = pts[1];
    return {{a.X, a.Y}, {a.X, b.Y}, {b.X, b.Y}, {b.X, a.Y}};
}

TQMXXYGraphEditPolygon::TQMXXYGraphEditPolygon(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
{
    TypeName = QStringLiteral("polygon");
}
