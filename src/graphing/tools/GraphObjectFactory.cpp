#include "graphing/tools/GraphObjectFactory.h"

#include "graph/GraphCursor.h"
#include "graph/GraphHandle.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphSelectionTool.h"
#include "graphing/tools/GraphShapes.h"
#include "graphing/tools/GraphTools.h"

#include <array>

namespace {

// Prompts 100 to 126, in order.
constexpr std::array<const char *, 27> kPrompts{
    "Choose a tool in the palette and follow the instructions to create your graph.",
    "Click the graph to plot the first point on your line.",
    "Click the graph to plot the second point on your line.",
    "Click the graph to plot the vertex of your parabola.",
    "Click the graph to plot another point on your parabola.",
    "Click the graph to plot the center of your circle.",
    "Click the graph to plot another point on your circle.",
    "Click the graph to plot your point.",
    "Click a line or a point to select it.",
    "Click the graph to plot the first point of your triangle.",
    "Click the graph to plot the second point of your triangle.",
    "Click the graph to plot the last point of your triangle.",
    "Click the graph to plot one corner of your rectangle.",
    "Click the graph to plot the opposite corner of your rectangle.",
    "Click the graph to plot the first point of your curve.",
    "Click the graph to plot the second point of your curve.",
    "Click the graph to plot the last point of your curve.",
    "Click the graph to plot the first point of your curve.",
    "Click the graph to plot the second point of your curve.",
    "Click the graph to plot the third point of your curve.",
    "Click the graph to plot the last point of your curve.",
    "Click the graph to insert text.",
    "Click the region you would like to fill with color.",
    "Click the graph to plot the first point of your polygon.",
    "Click the graph to plot the second point of your polygon.",
    "Click the graph to plot the third point of your polygon.",
    "Click the graph to plot next point of polygon. Click at first point or hit ESC to finish plotting.",
};

} // namespace

QString DrawingToolName(int kind)
{
    static const char *const names[] = {"",          "Select",        "Line",      "Circle",
                                        "Parabola (Up/Down)", "Parabola (Left/Right)", "Point", "Triangle",
                                        "Rectangle", "Three-point Curve", "Four-point Curve", "Single Arrow Line",
                                        "Double Arrow Line", "Text", "Region", "Polygon"};
    return kind >= 0 && kind < int(std::size(names)) ? QString::fromLatin1(names[kind]) : QString();
}

std::unique_ptr<TAbstractGraphTool> TGraphObjectFactory::CreateTool(int kind) const
{
    using EditGeometry::TParabolaType;
    switch (kind) {
    case tkSelect: return std::make_unique<TSelectionTool>();
    case tkLine: return std::make_unique<TLineGraphTool>();
    case tkCircle: return std::make_unique<TCircleGraphTool>();
    case tkParabolaUpDown: return std::make_unique<TParabolaGraphTool>(TParabolaType::ptUpDown);
    case tkParabolaLeftRight: return std::make_unique<TParabolaGraphTool>(TParabolaType::ptLeftRight);
    case tkPoint: return std::make_unique<TPointGraphTool>();
    case tkTriangle: return std::make_unique<TTriangleGraphTool>();
    case tkRectangle: return std::make_unique<TRectangleGraphTool>();
    case tkCurve3: return std::make_unique<TCurve3GraphTool>();
    case tkCurve4: return std::make_unique<TCurve4GraphTool>();
    case tkArrow: return std::make_unique<TLineGraphTool>(false, true);
    case tkDblArrow: return std::make_unique<TLineGraphTool>(true, true);
    case tkText: return std::make_unique<TTextGraphTool>();
    case tkRegion: return std::make_unique<TRegionGraphTool>();
    case tkPolygon: return std::make_unique<TPolygonGraphTool>();
    default: return nullptr;
    }
}

bool TGraphObjectFactory::HasTool(int kind) const { return CreateTool(kind) != nullptr; }

TGraphCursor *TGraphObjectFactory::CreateCursor(QObject *owner) const { return new TGraphCursor(owner); }

IEditableGraphObject *TGraphObjectFactory::CreateObject(QObject *owner, int kind) const
{
    IEditableGraphObject *object = nullptr;
    switch (kind) {
    case okLine: object = new TGraphLineObject(owner); break;
    case okCircle: object = new TGraphCircleObject(owner); break;
    case okParabolaUpDown:
    case okParabolaLeftRight: {
        auto *parabola = new TGraphParabolaObject(owner);
        if (kind == okParabolaLeftRight)
            parabola->ParabolaType = EditGeometry::TParabolaType::ptLeftRight;
        object = parabola;
        break;
    }
    case okPoint: {
        auto *point = new TGraphPointObject(owner);
        point->DrawLines = true;
        point->DrawValues = true;
        object = point;
        break;
    }
    case okTriangle: object = new TGraphTriangleObject(owner); break;
    case okRectangle: object = new TGraphRectangleObject(owner); break;
    case okCurve3: object = new TGraphCurve3Object(owner); break;
    case okCurve4: object = new TGraphCurveXObject(owner); break;
    case okArrow: object = new TGraphArrowLineObject(owner); break;
    case okDblArrow: object = new TGraphDblArrowLineObject(owner); break;
    case okText: object = new TGraphTextObject(owner); break;
    case okRegion: object = new TGraphRegionObject(owner); break;
    case okPolygon: object = new TGraphPolygonObject(owner); break;
    default: return nullptr;
    }
    object->GetObject()->SetTag(-1);
    return object;
}

TGraphHandle *TGraphObjectFactory::CreateHandle(QObject *owner, int kind) const
{
    auto *handle = new TGraphHandle(owner);
    handle->SetRoundHandle(kind == okPoint);
    handle->SetHideHandle(kind == okRegion);
    return handle;
}

TGraphLabelBlob *TGraphObjectFactory::CreateLabelBlob(QObject *group, TGraphTextObject *label) const
{
    return new TGraphLabelBlob(group, label);
}

QString TGraphObjectFactory::GetPrompt(int id)
{
    if (id < 100 || id >= 100 + int(kPrompts.size()))
        return {};
    return QString::fromLatin1(kPrompts[size_t(id - 100)]);
}

TColor TGraphObjectFactory::GetObjectColor(const IEditableGraphObject &object)
{
    switch (object.GetKind()) {
    case okPoint: return GraphColors::Point;
    case okArrow: return GraphColors::Arrow;
    case okDblArrow: return GraphColors::DblArrow;
    case okRegion: return GraphColors::Region;
    case okRectangle: return GraphColors::Rectangle;
    case okPolygon: return GraphColors::Polygon;
    default: return GraphColors::Default;
    }
}

TColor32 TGraphObjectFactory::GetToolColor(int kind)
{
    switch (kind) {
    case tkPoint: return GraphColors::PointTool;
    case tkArrow:
    case tkDblArrow: return GraphColors::ArrowTool;
    case tkRegion: return GraphColors::RegionTool;
    default: return GraphColors::OtherTool;
    }
}
