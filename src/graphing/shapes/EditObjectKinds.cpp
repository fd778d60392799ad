#include "graphing/shapes/EditObjectKinds.h"

#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphShapes.h"
#include "graphing/tools/GraphTools.h"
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

using EditGeometry::TParabolaType;

template <class T> IEditableGraphObject *drawn(QObject *owner) { return new T(owner); }
template <class T> std::unique_ptr<TAbstractGraphTool> tool() { return std::make_unique<T>(); }
template <class T> std::unique_ptr<TQMXXYGraphEditObject> edit(IQMXEditObjectOwner *owner)
{
    return std::make_unique<T>(owner);
}

IEditableGraphObject *leftRightParabola(QObject *owner)
{
    auto *parabola = new TGraphParabolaObject(owner);
    parabola->ParabolaType = TParabolaType::ptLeftRight;
    return parabola;
}

IEditableGraphObject *pointWithValues(QObject *owner)
{
    auto *point = new TGraphPointObject(owner);
    point->DrawLines = true;
    point->DrawValues = true;
    return point;
}

// The rows, in the order of the object kinds the tool core numbers
// (TGraphObjectKind). Columns: word, tool name, drawn object, tool, edit
// object, requirable, palette button {name, hint, place, standard, extra}.
const TDrawnShapeKind kShapes[] = {
    {"line", "Line", &drawn<TGraphLineObject>, &tool<TLineGraphTool>, &edit<TQMXXYGraphEditLine>, true,
     {"btnLine", "Line Drawing Tool", 1, true, false}},
    {"circle", "Circle", &drawn<TGraphCircleObject>, &tool<TCircleGraphTool>, &edit<TQMXXYGraphEditCircle>, true,
     {"btnCircle", "Circle Drawing Tool", 11, false, false}},
    {"parabola", "Parabola (Up/Down)", &drawn<TGraphParabolaObject>,
     [] { return std::unique_ptr<TAbstractGraphTool>(new TParabolaGraphTool(TParabolaType::ptUpDown)); },
     &edit<TQMXXYGraphEditParabola>, true,
     {"btnParabolaUpDown", "Parabola Drawing Tool (opening up or down)", 12, false, false}},
    {"parabola", "Parabola (Left/Right)", &leftRightParabola,
     [] { return std::unique_ptr<TAbstractGraphTool>(new TParabolaGraphTool(TParabolaType::ptLeftRight)); },
     &edit<TQMXXYGraphEditParabola>, true,
     {"btnParabolaLeftRight", "Parabola Drawing Tool (opening left or right)", 13, false, false}},
    {"point", "Point", &pointWithValues, &tool<TPointGraphTool>, &edit<TQMXXYGraphEditPoint>, true,
     {"btnPoint", "Point Drawing Tool", 2, true, false}},
    {"triangle", "Triangle", &drawn<TGraphTriangleObject>, &tool<TTriangleGraphTool>, &edit<TQMXXYGraphEditTriangle>,
     true, {"btnTriangle", "Triangle Drawing Tool", 8, true, false}},
    {"rectangle", "Rectangle", &drawn<TGraphRectangleObject>, &tool<TRectangleGraphTool>,
     &edit<TQMXXYGraphEditRectangle>, true, {"btnRectangle", "Rectangle Drawing Tool", 7, true, false}},
    {"curve3", "Three-point Curve", &drawn<TGraphCurve3Object>, &tool<TCurve3GraphTool>, &edit<TQMXXYGraphEditCurve3>,
     true, {"btnCurve3", "Three-point Curved Line Drawing Tool", 3, true, false}},
    {"curve4", "Four-point Curve", &drawn<TGraphCurveXObject>, &tool<TCurve4GraphTool>, &edit<TQMXXYGraphEditCurve4>,
     true, {"btnCurve4", "Four-point Curved Line Drawing Tool", 4, true, false}},
    {"arrow1", "Single Arrow Line", &drawn<TGraphArrowLineObject>,
     [] { return std::unique_ptr<TAbstractGraphTool>(new TLineGraphTool(false, true)); }, &edit<TQMXXYGraphEditArrow1>,
     true, {"btnArrow1", "Single Arrow Line Tool", 5, true, false}},
    {"arrow2", "Double Arrow Line", &drawn<TGraphDblArrowLineObject>,
     [] { return std::unique_ptr<TAbstractGraphTool>(new TLineGraphTool(true, true)); }, &edit<TQMXXYGraphEditArrow2>,
     true, {"btnArrow2", "Double Arrow Line Tool", 6, true, false}},
    {"text", "Text", &drawn<TGraphTextObject>, &tool<TTextGraphTool>, &edit<TQMXXYGraphEditText>, false,
     {"btnText", "Text Drawing Tool", 10, true, true}},
    {"region", "Region", &drawn<TGraphRegionObject>, &tool<TRegionGraphTool>, &edit<TQMXXYGraphEditRegion>, true,
     {"btnRegion", "Region Fill Tool", 14, false, false}},
    {"polygon", "Polygon", &drawn<TGraphPolygonObject>, &tool<TPolygonGraphTool>, &edit<TQMXXYGraphEditPolygon>, true,
     {"btnPOlygon", "Polygon Drawing Tool", 9, true, true}},
};

} // namespace

void RegisterDrawnShapeKinds()
{
    for (const TDrawnShapeKind &shape : kShapes)
        DrawnShapes::Register(shape);
}

std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner)
{
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(DrawnShapes::KindOfWord(typeWord));
    return shape && shape->createEdit ? shape->createEdit(owner) : nullptr;
}
