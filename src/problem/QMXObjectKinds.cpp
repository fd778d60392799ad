/*
 * Maps element tags to kinds of object, and kinds to the functions that build them. A fixed table
 * indexed by the kind's enum value holds tags, name prefixes and answer traits; a second table of
 * creators starts empty and is filled by registration. Creating an object looks its kind up in the
 * second table and falls back to a placeholder, so a class has to be registered before the first
 * object of its kind is made. Both tables are shared by the whole process.
 */
#include "problem/QMXObjectKinds.h"
#include "problem/QMXGraphFormula.h"

#include "problem/QMXVariable.h"
#include "problem/QMXArray.h"
#include "problem/MathImage.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXPlaceholderObject.h"
#include "platform/text/AsciiCase.h"

#include <array>
#include <mutex>

namespace {

using K = TQMXObjectKind;
using R = TQMXAnswerRole;
using F = TQMXFinalAnswer;

// The factory tests the tags in this order; the first match wins. The last
// column tells grading and feedback how to treat the kind's answers.
constexpr TQMXObjectKindInfo kKinds[ObjectKindCount] = {
    {K::Field, "field", "field", "S", "TQMXInputField", {R::Field}},
    {K::MultChoice, "multchoice", "multchoice", "M", "TQMXMultChoice", {R::Choice}},
    {K::Var, "var", "var", "V", "TQMXVariable"},
    {K::Formula, "formula", "formula", "F", "TQMXFormula"},
    {K::MathImage, "mathimage", "mathimage", "M", "TQMXMathImage"},
    {K::Figure, "figure", "figure", "FIG", "TQMXFigure"},
    {K::FillIn, "fillin", "fillin", "FL", "TQMXFillIn"},
    {K::AccTable, "acctable", "acctable", "AT", "TQMXAccountingTable", {R::Table, F::MarkedCells}},
    {K::Collection, "collection", "collection", "COL", "TQMXCollection"},
    {K::SDGrapher, "sdgrapher", "sdgrapher", "SDG", "TQMXSDGrapher", {R::Drawing, F::Drawing}},
    {K::XYGraph, "xygraph", "xygraph", "X", "TQMXXYGraph"},
    {K::NumberLine, "numberline", "NumberLine", "X", "TQMXNumberLine"},
    {K::Timeline, "timeline", "Timeline", nullptr, "TQMXTimeline"},
    {K::BarChart, "barchart", "BarChart", "B", "TQMXBarChart"},
    {K::PieChart, "piechart", "piechart", "P", "TQMXPieChart"},
    {K::XYCursor, "xycursor", "xycursor", "XC", "TQMXXYCursor", {R::PointCursor}},
    {K::Array, "array", "array", "A", "TQMXArray"},
    {K::NLCursor, "nlcursor", "nlcursor", "NC", "TQMXNumberLineCursor", {R::LineCursor}},
    {K::Essay, "essay", "essay", "ES", "TQMXEssay", {R::Essay}},
    {K::PopupStep, "popupstep", "popupstep", "PS", "TQMXPopupStep"},
    {K::DetourLink, "detourlink", "detourlink", "DL", "TQMXDetourLink", {R::None, F::Answers, true}},
};

std::array<TQMXObjectCreator, ObjectKindCount> &creators()
{
    // A static inside the function is built on first use, so code that registers while other
    // statics are still being set up finds a ready table. The braces set every entry to nullptr,
    // which means no creator.
    static std::array<TQMXObjectCreator, ObjectKindCount> table{};
    return table;
}

TQMXNamedObject *createMathImage(TQMXObjectHolder *holder) { return new TQMXMathImage(holder); }

} // namespace

// The enum value is the row number, so the rows must stay in enum order: Formula is 3 and reads
// the fourth row. A kind added to the enum needs its row at the same place.
const TQMXObjectKindInfo &ObjectKindInfo(TQMXObjectKind kind) { return kKinds[int(kind)]; }

const TQMXAnswerTraits &AnswerTraits(const TQMXNamedObject *object)
{
    // Static because a reference to it is returned. It serves both a null object and an object
    // that has no kind.
    static const TQMXAnswerTraits none;
    const std::optional<TQMXObjectKind> kind = object ? object->ObjectKind() : std::nullopt;
    return kind ? kKinds[int(*kind)].Answer : none;
}

namespace {
// The kind of an ASCII tag, its letters folded; `at(k)` reads its k-th unit.
template <class At> std::optional<TQMXObjectKind> kindOfAsciiTag(qsizetype size, At at)
{
    // A linear search in table order; ascii::spells compares without building a string.
    for (const TQMXObjectKindInfo &info : kKinds)
        if (ascii::spells(size, at, info.ReadTag))
            return info.Kind;
    return std::nullopt;
}
} // namespace

std::optional<TQMXObjectKind> ObjectKindOfTag(const QString &tag)
{
    // An ASCII tag is compared in place with its letters folded; any other
    // takes the general comparison, which folds letters outside ASCII too.
    for (const QChar c : tag) {
        // One unit outside ASCII sends the whole tag to the general comparison, wherever in the
        // tag it stands.
        if (c.unicode() >= 0x80) {
            for (const TQMXObjectKindInfo &info : kKinds)
                if (tag.compare(QLatin1String(info.ReadTag), Qt::CaseInsensitive) == 0)
                    return info.Kind;
            return std::nullopt;
        }
    }
    return kindOfAsciiTag(tag.size(), [&tag](qsizetype k) { return tag[k].unicode(); });
}

std::optional<TQMXObjectKind> ObjectKindOfUtf8Tag(QByteArrayView tag)
{
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass for ASCII. Such a tag is decoded and takes the general path.
    for (const char c : tag)
        if (uchar(c) >= 0x80)
            return ObjectKindOfTag(QString::fromUtf8(tag));
    return kindOfAsciiTag(tag.size(), [&tag](qsizetype k) { return char16_t(uchar(tag[k])); });
}

void RegisterObjectCreator(TQMXObjectKind kind, TQMXObjectCreator creator) { creators()[int(kind)] = creator; }

TQMXObjectCreator ObjectCreator(TQMXObjectKind kind) { return creators()[int(kind)]; }

TQMXNamedObject *CreateObjectOfKind(TQMXObjectKind kind, TQMXObjectHolder *holder)
{
    TQMXObjectCreator creator = ObjectCreator(kind);
    TQMXNamedObject *object = creator ? creator(holder) : new TQMXPlaceholderObject(holder, kind);
    // A creator receives only the holder, so a registered class does not learn its kind from it;
    // the stamp is what ObjectKind and AnswerTraits rely on later.
    object->SetObjectKind(kind);
    return object;
}

void InitProblemObjectKinds()
{
    static std::once_flag once;
    // Managers made at the same time on several threads wait here until the first has finished
    // registering, so none goes on with a half-filled table.
    std::call_once(once, [] {
        // A creator registered before (a test's own class) stays.
        if (!ObjectCreator(TQMXObjectKind::MathImage))
            RegisterObjectCreator(TQMXObjectKind::MathImage, &createMathImage);
        RegisterVariableKind();
        RegisterArrayKind();
        RegisterProblemFormats();
        InstallGraphFormulaFactory();
    });
}
