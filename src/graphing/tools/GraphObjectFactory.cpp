/*
 * Makes tools, drawn objects and handles, and picks their colours, by looking up a shape's row in
 * the DrawnShapes registry, by tool kind or by object kind. The selection tool is the one tool
 * made without a row. A lookup without a row gives null, an empty name, a plain handle or a
 * GraphColors default, so callers have to test what they get back. The class keeps no state
 * between calls.
 */
#include "graphing/tools/GraphObjectFactory.h"

#include "graph/GraphCursor.h"
#include "graph/GraphHandle.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphSelectionTool.h"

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
    std::unique_ptr<TAbstractGraphTool> tool = shape ? shape->createTool() : nullptr;
    // A row may yield no tool, hence the test. The object kind is stored because it differs from
    // the tool kind, whose first two numbers are none and the selection tool.
    if (tool)
        tool->ObjectKind = DrawnShapes::ObjectKindOfTool(kind);
    return tool;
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
    // The tag -1 makes the manager list, find and clear the object as the student's; a given or
    // frozen one needs another tag afterwards.
    object->GetObject()->SetTag(-1);
    return object;
}

TGraphHandle *TGraphObjectFactory::CreateHandle(QObject *owner, int kind) const
{
    auto *handle = new TGraphHandle(owner);
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(kind);
    // Both flags come from one field, so at most one is set; a kind without a row gets neither.
    handle->SetRoundHandle(shape && shape->handle == TDrawnShapeKind::Handle::Round);
    handle->SetHideHandle(shape && shape->handle == TDrawnShapeKind::Handle::Hidden);
    return handle;
}

TGraphLabelBlob *TGraphObjectFactory::CreateLabelBlob(QObject *group, TGraphTextObject *label) const
{
    return new TGraphLabelBlob(group, label);
}

QString TGraphObjectFactory::NoToolPrompt()
{
    return QStringLiteral("Choose a tool in the palette and follow the instructions to create your graph.");
}

QString TGraphObjectFactory::SelectPrompt() { return QStringLiteral("Click a line or a point to select it."); }

TColor TGraphObjectFactory::GetObjectColor(const IEditableGraphObject &object)
{
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(object.GetKind());
    return shape ? shape->color : GraphColors::Default;
}

TColor32 TGraphObjectFactory::GetToolColor(int kind)
{
    const TDrawnShapeKind *shape = DrawnShapes::OfTool(kind);
    return shape ? shape->toolColor : GraphColors::OtherTool;
}

TColor32 TGraphObjectFactory::GetSelectedColor(int objectKind)
{
    const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(objectKind);
    // A zero selectedColor in the row counts as not set and yields the common outline colour.
    return shape && shape->selectedColor ? shape->selectedColor : GraphColors::Selected;
}
