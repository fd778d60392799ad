// The registry of the shapes a student can draw. A shape is one row: the
// word that names it in problem files and review data, how to make its
// drawn object and its drawing tool, its palette button, how to make the
// edit object that holds it for grading, whether a drawing answer may
// require it, its colours, its vertex handle and the prompts of its tool.
// Each shape's folder under graphing/shapes/ holds its row beside its
// drawn object, tool and edit object, and registers it at start-up (the
// graphing folder's init calls the folders in a fixed order); the object
// factory, the palette and the graph menu, the kind words, the
// conversions between drawn and edit objects and the drawing grapher's
// required kinds all read the rows, so none of those names a shape.
//
// A shape's object kind is its place in the registry, its tool kind that
// place plus kFirstShapeTool (tool kinds 0 and 1 are "no tool" and the
// selection tool). The first kBuiltInKinds places are the built-in shapes'
// (TGraphObjectKind, the numbers stored drawings use): each claims its own,
// whatever order the folders register in, and a shape without a place of
// its own takes the first free one after them, so a new folder that sorts
// before a built-in one never takes that one's place.
#pragma once

#include "graph/Color32.h"

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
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
    // The object kind stored drawings use for the shape; -1 for the first
    // free one.
    int kind = -1;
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
    // The colour of a new object the student draws (0x00BBGGRR).
    TColor color = kDefaultShapeColor;
    // The colour of the tool's preview.
    TColor32 toolColor = kDefaultToolColor;
    // The outline of a selected object; 0 for the selection's own orange.
    TColor32 selectedColor = 0;
    // The handles of the object's vertices.
    enum class Handle { Square, Round, Hidden } handle = Handle::Square;
    // The drawing cursor shows only the tool's own preview, no cross-hair.
    bool hideCrossHair = false;
    // The tool's prompt before each click; a tool that takes any number of
    // clicks repeats the last.
    std::array<const char *, 4> prompts{};

    static constexpr TColor kDefaultShapeColor = 0x00E0703C; // rgb(60, 112, 224)
    static constexpr TColor32 kDefaultToolColor = Color32(0, 0, 255, 150);
};

namespace DrawnShapes {

inline constexpr int kFirstShapeTool = 2;
// Object kinds are bits of the graph manager's kind sets.
inline constexpr int kMaxKinds = 32;
// The places kept for the built-in shapes (okLine .. okPolygon).
inline constexpr int kBuiltInKinds = 14;

// Adds a row and returns its object kind; a row with the word and tool
// name of one already there is that one (start-up may run twice). A row
// without word, drawn-object maker or tool maker, past kMaxKinds, or
// asking for a place another row holds, is refused with -1, and why is
// noted for TakeRefusals.
int Register(const TDrawnShapeKind &row);

// The refusals noted since the last call, one line each naming the row
// and why; clears them. Start-up reads them after each shape folder.
QStringList TakeRefusals();

// While one is alive, the rows registered are noted as the named shape
// folder's, so that a row refused because its place is held names the
// folder that holds it: of two folders that ask for one place, the one
// that registers first keeps it. Start-up sets one around each folder.
class ScopedFolder
{
public:
    explicit ScopedFolder(const char *name);
    ~ScopedFolder();
    ScopedFolder(const ScopedFolder &) = delete;
    ScopedFolder &operator=(const ScopedFolder &) = delete;

private:
    QString m_previous;
};

// Sets the registry's rows aside for its scope and starts from an empty
// registry, then puts them back (a test that plays start-up from the
// beginning). Rows handed out before stay valid meanwhile.
class ScopedEmptyRegistry
{
public:
    ScopedEmptyRegistry();
    ~ScopedEmptyRegistry();
    ScopedEmptyRegistry(const ScopedEmptyRegistry &) = delete;
    ScopedEmptyRegistry &operator=(const ScopedEmptyRegistry &) = delete;

private:
    std::deque<TDrawnShapeKind> m_setAside;
    std::vector<QString> m_folders;
    QStringList m_refusals;
};

// Takes back the last row when it has that kind (a test's own shape);
// false otherwise.
bool UnregisterLast(int kind);

// The places (index = object kind); a place no row holds yet answers
// nullptr below.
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
