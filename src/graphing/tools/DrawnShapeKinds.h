// The registry of the shapes a student can draw. A shape is one row: the
// word that names it in problem files and review data, how to make its
// drawn object and its drawing tool, its palette button, how to make the
// edit object that holds it for grading, and whether a drawing answer may
// require it. The shapes folder registers the rows at start-up
// (RegisterDrawnShapeKinds, called by the graphing folder's init); the
// object factory, the palette and the graph menu, the kind words, the
// conversions between drawn and edit objects and the drawing grapher's
// required kinds all read them, so none of those names a shape.
//
// A shape's object kind is its place in the registry, its tool kind that
// place plus kFirstShapeTool (tool kinds 0 and 1 are "no tool" and the
// selection tool). The shapes this folder numbers in TGraphObjectKind and
// TGraphToolKind are registered first and in that order.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QObject;
class IEditableGraphObject;
class TAbstractGraphTool;
// The edit objects live in the shapes folder above this one: the registry
// only keeps the maker that folder registers and hands it back.
class IQMXEditObjectOwner;
class TQMXXYGraphEditObject;

struct TDrawnShapeKind {
    // The "type" word of an "object" element and of a required object;
    // variants of one shape (the two parabolas) share it.
    const char *word = "";
    // The tool's name in the graph menu ("Line").
    const char *toolName = "";
    IEditableGraphObject *(*createObject)(QObject *owner) = nullptr;
    std::unique_ptr<TAbstractGraphTool> (*createTool)() = nullptr;
    std::unique_ptr<TQMXXYGraphEditObject> (*createEdit)(IQMXEditObjectOwner *owner) = nullptr;
    // Whether a drawing answer can require an object of this word.
    bool requirable = false;
    // The palette button: object name (its glyph), hint, place from the
    // left and top (lower first), whether the palette shows it without a
    // list of allowed tools, and whether then only with the extra tools.
    struct Button {
        const char *name = "";
        const char *hint = "";
        int place = 0;
        bool standard = false;
        bool extra = false;
    } button;
};

namespace DrawnShapes {

inline constexpr int kFirstShapeTool = 2;
// Object kinds are bits of the graph manager's kind sets.
inline constexpr int kMaxKinds = 32;

// Adds a row and returns its object kind; a row with the word and tool
// name of one already there is that one (start-up may run twice). A row
// without word, drawn-object maker or tool maker, or past kMaxKinds, is
// refused with -1.
int Register(const TDrawnShapeKind &row);

// Takes back the last row when it has that kind (a test's own shape);
// false otherwise.
bool UnregisterLast(int kind);

// The rows in registration order (index = object kind).
int Count();
const TDrawnShapeKind *OfObjectKind(int kind);
const TDrawnShapeKind *OfTool(int toolKind);
inline int ToolOf(int objectKind) { return objectKind < 0 ? -1 : objectKind + kFirstShapeTool; }
inline int ObjectKindOfTool(int toolKind) { return toolKind < kFirstShapeTool ? -1 : toolKind - kFirstShapeTool; }
// The object kinds of a word (any case), in registration order.
std::vector<int> KindsOfWord(const QString &word);
// The first kind of a word, or -1.
int KindOfWord(const QString &word);
QString WordOf(int objectKind);
// Every shape's word once, in registration order: the "type" words of an
// "object" element.
QStringList Words();

} // namespace DrawnShapes
