// The tag table of the object factory: every kind of named object, the
// element name it is read from, the tag it is written with and the prefix of
// the names generated for it. The table is fixed; the classes behind the
// tags are not known here. Each folder that owns some of the classes
// registers their creators at start-up (answer objects, graphs, figures);
// a tag without a creator makes a placeholder object that keeps its element
// and writes it back unchanged.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

class TQMXNamedObject;
class TQMXObjectHolder;

// In the order in which the factory tests the tags.
enum class TQMXObjectKind {
    Field,
    MultChoice,
    Var,
    Formula,
    MathImage,
    Figure,
    FillIn,
    AccTable,
    Collection,
    SDGrapher,
    XYGraph,
    NumberLine,
    Timeline,
    BarChart,
    PieChart,
    XYCursor,
    Array,
    NLCursor,
    Essay,
    PopupStep,
    DetourLink,
};
constexpr int ObjectKindCount = int(TQMXObjectKind::DetourLink) + 1;

// Which line of the instructions counts an answer of the kind.
enum class TQMXAnswerRole : std::uint8_t {
    None,
    Field,       // typed into an edit field
    Choice,      // clicked among choices
    PointCursor, // a point plotted with the arrow keys
    LineCursor,  // a point on a number line
    Drawing,     // drawn on a graph
    Essay,       // written as an essay
    Table,       // entered into a table (the table's own prompt)
};

// How the final message ("Sorry, your answer is not correct.") shows the
// answers of the kind.
enum class TQMXFinalAnswer : std::uint8_t {
    Answers,     // correct answers beside the student's
    MarkedCells, // the wrong cells are marked in the table
    Drawing,     // a drawing alone: the correct drawing beside the student's
};

// What grading and feedback need to know of a kind beyond its class.
struct TQMXAnswerTraits {
    TQMXAnswerRole Role = TQMXAnswerRole::None;
    TQMXFinalAnswer Final = TQMXFinalAnswer::Answers;
    // Locked with the answers when a step ends, though it takes no answer.
    bool LockedWhenFinished = false;
};

struct TQMXObjectKindInfo {
    TQMXObjectKind Kind;
    const char *ReadTag;   // compared without regard to case
    const char *WriteTag;  // the class's Tag
    const char *Prefix;    // of generated names; nullptr: the kind has no add operation
    const char *ClassName; // the class that the tag stands for
    TQMXAnswerTraits Answer = {};
};

const TQMXObjectKindInfo &ObjectKindInfo(TQMXObjectKind kind);
// The answer traits of an object's kind; the defaults for an object without
// a kind.
const TQMXAnswerTraits &AnswerTraits(const TQMXNamedObject *object);
// The first kind whose read tag equals the text without regard to case.
std::optional<TQMXObjectKind> ObjectKindOfTag(const QString &tag);
// The same for a tag given as UTF-8 bytes (a document's own), read in place
// when it is ASCII.
std::optional<TQMXObjectKind> ObjectKindOfUtf8Tag(QByteArrayView tag);

// Makes a new object of one kind owned by the holder (the object joins the
// holder's list at its end). Registered by the folder that owns the class.
using TQMXObjectCreator = TQMXNamedObject *(*)(TQMXObjectHolder *holder);

// Registers (or replaces) the creator of a kind. Called at start-up, before
// any problem is loaded; not thread-safe against concurrent creation.
void RegisterObjectCreator(TQMXObjectKind kind, TQMXObjectCreator creator);
// The registered creator, or nullptr when the kind still makes placeholders.
TQMXObjectCreator ObjectCreator(TQMXObjectKind kind);
// Registers class T as the kind's creator unless the kind has one already
// (a test's stand-in registered first stays). Each folder's init function
// registers its own classes this way.
template <class T>
void RegisterObjectKind(TQMXObjectKind kind)
{
    if (!ObjectCreator(kind))
        RegisterObjectCreator(kind, [](TQMXObjectHolder *holder) -> TQMXNamedObject * { return new T(holder); });
}
// Creates an object of the kind: the registered class, else a placeholder.
// The object is stamped with its kind.
TQMXNamedObject *CreateObjectOfKind(TQMXObjectKind kind, TQMXObjectHolder *holder);

// Registers the creators of the kinds that this folder builds (the math
// image, the problem variable). Safe to call more than once; every object
// manager calls it. The folders above register their own kinds from their
// own init functions (answers: InitAnswerKinds); the library's start-up
// calls them all in a fixed order (InitObjectKinds in player).
void InitProblemObjectKinds();
