// The source of everything the drawing layer makes and of every colour and
// prompt it shows: drawn objects by object kind, tools by tool kind, the
// drawing cursor, vertex handles, the prompts of the tools and the colours
// of new objects and of previews. Every XY graph control owns one factory
// and one graph manager that uses it.
#pragma once

#include "graph/Color32.h"
#include "graphing/tools/GraphObjects.h"
#include "problem/AttrParsers.h"

#include <QObject>
#include <QString>
#include <memory>

class TAbstractGraphTool;
class TGraphCursor;
class TGraphHandle;
class TGraphLabelBlob;
class TGraphTextObject;

// Tool kinds, as the palette and the manager select them: none, the
// selection tool, then one per registered shape (DrawnShapes::ToolOf its
// object kind).
enum TGraphToolKind : std::uint8_t {
    tkNone = 0,
    tkSelect = 1,
};

// The name of a tool kind in menus ("Line", "Point", ...), from the shape
// registry; empty for none.
QString DrawingToolName(int kind);

// The colours of new objects and of previews that no shape's row sets.
namespace GraphColors {
inline constexpr TColor Default = RGBColor(60, 112, 224);
inline constexpr TColor32 OtherTool = Color32(0, 0, 255, 150);
// The outline of a selected object whose shape has no colour of its own
// for it.
inline constexpr TColor32 Selected = Color32(255, 185, 40);
} // namespace GraphColors

class TGraphObjectFactory : public QObject
{
    Q_OBJECT
public:
    explicit TGraphObjectFactory(QObject *parent = nullptr) : QObject(parent) {}

    TColor GetCursorColor() const { return RGBColor(64, 128, 255); }
    // A new tool of the kind (without owner), or null for 0 and unknown kinds.
    virtual std::unique_ptr<TAbstractGraphTool> CreateTool(int kind) const;
    // Whether the kind names a tool this factory makes.
    bool HasTool(int kind) const;
    // The drawing cursor, owned by the graph control.
    TGraphCursor *CreateCursor(QObject *owner) const;
    // A new drawn object of the kind, owned by `owner` (the graph control),
    // tagged -1 and without points; null for other kinds.
    virtual IEditableGraphObject *CreateObject(QObject *owner, int kind) const;
    // A vertex handle for an object of the kind, as its shape's row says
    // (a point's is round, a region's hidden behind its marker).
    TGraphHandle *CreateHandle(QObject *owner, int kind) const;
    // The frame handle of a label, in the selection's handle group.
    TGraphLabelBlob *CreateLabelBlob(QObject *group, TGraphTextObject *label) const;
    // The prompts that belong to no shape: before a tool is chosen, and the
    // selection tool's with nothing selected.
    static QString NoToolPrompt();
    static QString SelectPrompt();
    // The colour of a new object, by its kind.
    static TColor GetObjectColor(const IEditableGraphObject &object);
    // The preview colour of a tool kind.
    static TColor32 GetToolColor(int kind);
    // The outline colour of a selected object of the kind.
    static TColor32 GetSelectedColor(int objectKind);
};
