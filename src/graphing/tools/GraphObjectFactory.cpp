#include "graphing/tools/GraphObjectFactory.h"

#include "graph/GraphCursor.h"
#include "graph/GraphHandle.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphSelectionTool.h"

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
    if (kind == tkSelect)
        return QStringLiteral("Select");
    const TDrawnShapeKind *shape = DrawnShapes::OfTool(kind);
    return shape ? QString::fromLatin1(shape->toolName) : QString();
}

std::unique_ptr<TAbstractGraphTool> TGraphObjectFactory::CreateTool(int kind) const
{
    if (kind == tkSelect)
        return std::make_unique<TSelectionTool>();
    const TDrawnShapeKind *shape = DrawnShapes::OfTool(kind);
    return shape ? shape->createTool() : nullptr;
}

bool TGraphObjectFactory::HasTool(int kind) const { return kind == tkSelect || DrawnShapes::OfTool(kind); }

TGraphCursor *TGraphObjectFactory::CreateCursor(QObject *owner) const { return new TGraphCursor(owner); }

IEditableGraphObject *TGraphObjectFactory::CreateObject(QObject *owner, int kind) const
{
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(kind);
    IEditableGraphObject *object = shape ? shape->createObject(owner) : nullptr;
    if (!object)
        return nullptr;
    object->SetKind(std::uint8_t(kind));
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
