// The shape registry: the built-in shapes keep the numbers and words that
// stored drawings and review data use, and a shape registered as one row
// is drawn, converted, offered and graded like any other.
#include "graph/GraphHandle.h"
#include "graphing/GraphingKinds.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/grapher/QMXSDObject.h"
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/tools/GraphTools.h"
#include "graphing/xy/FormGraphPalette.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "DrawingSurface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <deque>
#include <map>
#include <string>
#include <vector>

using DrawnShapes::ToolOf;

using drawingtest::Surface;

namespace {

// The built-in shapes: the places, words and tool names stored drawings and
// review data use.
const struct BuiltIn {
    int kind;
    const char *word;
    const char *toolName;
} kBuiltIns[] = {
    {okLine, "line", "Line"},
    {okCircle, "circle", "Circle"},
    {okParabolaUpDown, "parabola", "Parabola (Up/Down)"},
    {okParabolaLeftRight, "parabola", "Parabola (Left/Right)"},
    {okPoint, "point", "Point"},
    {okTriangle, "triangle", "Triangle"},
    {okRectangle, "rectangle", "Rectangle"},
    {okCurve3, "curve3", "Three-point Curve"},
    {okCurve4, "curve4", "Four-point Curve"},
    {okArrow, "arrow1", "Single Arrow Line"},
    {okDblArrow, "arrow2", "Double Arrow Line"},
    {okText, "text", "Text"},
    {okRegion, "region", "Region"},
    {okPolygon, "polygon", "Polygon"},
};

} // namespace

TEST(DrawnShapes, BuiltInShapesKeepTheirNumbersWordsAndToolNames)
{
    EXPECT_TRUE(ShapeFolderErrors().isEmpty()) << ShapeFolderErrors().join(u'\n').toStdString();
    Surface s;
    for (const BuiltIn &c : kBuiltIns) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(GraphObjectKindWord(c.kind), QLatin1String(c.word));
        EXPECT_EQ(DrawingToolName(DrawnShapes::ToolOf(c.kind)), QLatin1String(c.toolName));
        IEditableGraphObject *drawn = s.control.Factory()->CreateObject(&s.control, c.kind);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->GetKind(), c.kind);
        // The handles the selection shows on its points: round only for a
        // point, none only for a region, square for every other shape.
        std::unique_ptr<TGraphHandle> handle(s.control.Factory()->CreateHandle(nullptr, c.kind));
        EXPECT_EQ(handle->GetRoundHandle(), c.kind == okPoint);
        EXPECT_EQ(handle->GetHideHandle(), c.kind == okRegion);
        // The edit object of the word shows as a drawn object of the word.
        std::unique_ptr<TQMXXYGraphEditObject> edit = CreateEditObjectOfType(QLatin1String(c.word), nullptr);
        ASSERT_TRUE(edit);
        EXPECT_EQ(GraphObjectKindWord(edit->DrawnObjectKind()), QLatin1String(c.word));
    }
    EXPECT_EQ(DrawingToolName(tkSelect), "Select");
    EXPECT_TRUE(GraphObjectKindWord(DrawnShapes::Count()).isEmpty());
    EXPECT_FALSE(s.control.Factory()->CreateObject(&s.control, DrawnShapes::Count()));
    EXPECT_FALSE(s.control.Factory()->CreateTool(DrawnShapes::ToolOf(DrawnShapes::Count())));
}

namespace {

// A shape of the test's own, all in this one file as a shape's folder
// would hold it: a cross at one point, with its drawn object, tool and
// edit object written against the base classes only, and its row.
int g_crossKind = -1;

class TCrossObject : public TAbstractGraphObject
{
public:
    explicit TCrossObject(QObject *owner) : TAbstractGraphObject(owner, 1) {}
    int HitDistance(double x, double y) override
    {
        const TKXGraphPtArray p = GetPointValues();
        return p.empty() ? -1 : PixelPointDistance(*this, {x, y}, p[0]);
    }

protected:
    void Paint(Bitmap32 &, const TKXGraphPtArray &, const TShapePen &) override {}
    std::unique_ptr<TAbstractGraphObject> NewOfKind(QObject *owner) const override
    {
        return std::make_unique<TCrossObject>(owner);
    }
};

class TCrossTool : public TFixedClicksTool
{
public:
    TCrossTool() : TFixedClicksTool(1) {}
};

class TQMXXYGraphEditCross : public TQMXXYGraphEditObject
{
public:
    explicit TQMXXYGraphEditCross(IQMXEditObjectOwner *owner) : TQMXXYGraphEditObject(owner)
    {
        TypeName = QStringLiteral("cross");
    }
    int DrawnObjectKind() const override { return g_crossKind; }
};

constexpr TColor kCrossColor = RGBColor(10, 20, 30);
constexpr TColor32 kCrossToolColor = Color32(40, 50, 60, 70);

const TDrawnShapeKind kCross{
    .word = "cross",
    .toolName = "Cross",
    .createObject = [](QObject *owner) -> IEditableGraphObject * { return new TCrossObject(owner); },
    .createTool = [] { return std::unique_ptr<TAbstractGraphTool>(new TCrossTool); },
    .createEdit = [](IQMXEditObjectOwner *owner) -> std::unique_ptr<TQMXXYGraphEditObject> {
        return std::make_unique<TQMXXYGraphEditCross>(owner);
    },
    .requirable = true,
    .button = {"btnCross", "Cross Drawing Tool", 20, false, false},
    .color = kCrossColor,
    .toolColor = kCrossToolColor,
    .selectedColor = kCrossToolColor,
    .handle = TDrawnShapeKind::Handle::Round,
    .prompts = {"Click where the cross goes."}};

class NewShape : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_crossKind = DrawnShapes::Register(kCross);
        ASSERT_GE(g_crossKind, 0);
        tool = DrawnShapes::ToolOf(g_crossKind);
    }
    void TearDown() override { EXPECT_TRUE(DrawnShapes::UnregisterLast(g_crossKind)); }
    int tool = -1;
};

} // namespace

// Start-up calls the shape folders in the order of their names, so a new
// folder may register before the built-in ones (a folder "arc" before
// "line"): its row takes the first place after theirs, every built-in
// keeps its own, and start-up reports nothing.
TEST(DrawnShapes, ARowRegisteredBeforeTheBuiltInsLeavesThemTheirPlaces)
{
    const int shapes = DrawnShapes::Count(); // every folder's, as start-up left them
    DrawnShapes::ScopedEmptyRegistry empty;
    std::vector<TShapeFolder> folders{{"arc", [] { g_crossKind = DrawnShapes::Register(kCross); }}};
    folders.insert(folders.end(), ShapeFolders().begin(), ShapeFolders().end());
    const QStringList errors = RegisterShapeFolders(folders);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(g_crossKind, DrawnShapes::kBuiltInKinds);
    EXPECT_EQ(DrawnShapes::KindOfWord(QStringLiteral("cross")), DrawnShapes::kBuiltInKinds);
    for (const BuiltIn &c : kBuiltIns) {
        SCOPED_TRACE(c.toolName);
        const TDrawnShapeKind *row = DrawnShapes::OfObjectKind(c.kind);
        ASSERT_TRUE(row);
        EXPECT_STREQ(row->word, c.word);
        EXPECT_STREQ(row->toolName, c.toolName);
    }
    EXPECT_EQ(DrawnShapes::Count(), shapes + 1) << "no place is left empty";
}

// A row the registry refuses at start-up, or a built-in place no folder
// filled, is an error that names the folder (or the place) and why. Of two
// folders that ask for one place, whichever registers first keeps it, and
// the error names both folders: a new folder that sorts before a built-in
// one and asks for its place is named too.
TEST(DrawnShapes, ARefusedRowIsAStartUpErrorNamingItsFolder)
{
    const TShapeFolder clash{"clash", [] {
                                 TDrawnShapeKind row = kCross;
                                 row.kind = okLine;
                                 DrawnShapes::Register(row);
                             }};
    const TShapeFolder nameless{"nameless", [] {
                                    TDrawnShapeKind row = kCross;
                                    row.word = "";
                                    DrawnShapes::Register(row);
                                }};
    std::vector<TShapeFolder> withoutText;
    for (const TShapeFolder &f : ShapeFolders())
        if (QLatin1String(f.name) != QLatin1String("text"))
            withoutText.push_back(f);
    ASSERT_EQ(withoutText.size() + 1, ShapeFolders().size());
    const struct {
        const char *name;
        std::vector<TShapeFolder> folders;
        bool first; // the folders register before the built-in ones
        QStringList errors;
    } cases[] = {
        {"a row asking for a built-in place",
         {clash},
         false,
         {R"x(shape folder "clash": the row "cross" (Cross) was refused: its place 0 is held by "line" (Line) )x"
          R"x(of shape folder "line")x"}},
        {"a folder before the built-ins asking for a built-in place",
         {clash},
         true,
         {R"x(shape folder "line": the row "line" (Line) was refused: its place 0 is held by "cross" (Cross) )x"
          R"x(of shape folder "clash")x"}},
        {"a row without a word",
         {nameless},
         false,
         {R"x(shape folder "nameless": the row "(no word)" (Cross) was refused: it needs a word, a tool name, )x"
          "a drawn-object maker and a tool maker"}},
        {"a built-in folder missing", {}, false, {"no shape folder registered the built-in shape of place 11"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DrawnShapes::ScopedEmptyRegistry empty;
        std::vector<TShapeFolder> folders = c.folders.empty() ? withoutText : std::vector<TShapeFolder>(ShapeFolders().begin(), ShapeFolders().end());
        folders.insert(c.first ? folders.begin() : folders.end(), c.folders.begin(), c.folders.end());
        EXPECT_EQ(RegisterShapeFolders(folders).join(u'\n').toStdString(), c.errors.join(u'\n').toStdString());
    }
    EXPECT_TRUE(DrawnShapes::OfObjectKind(okText)) << "the registry is back as start-up left it";
}

namespace {

// Every source file under src/, by its path there.
std::map<QString, QString> sources()
{
    std::map<QString, QString> texts;
    const QDir src(QStringLiteral(QB_SOURCE_DIR));
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            texts[src.relativeFilePath(it.filePath())] = QString::fromUtf8(file.readAll());
    }
    return texts;
}

} // namespace

TEST_F(NewShape, OneRowMakesItDrawableConvertibleOfferedAndGradable)
{
    // A shape is its folder under graphing/shapes/ and nothing else: no
    // other file includes its headers or calls its registration, and yet
    // start-up registers its rows (the built-in shapes' test above).
    const QDir shapes(QStringLiteral(QB_SOURCE_DIR "/graphing/shapes"));
    const QStringList folders = shapes.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GE(folders.size(), 7) << shapes.path().toStdString();
    // Every naming of a shape folder in a file outside that folder.
    static const QRegularExpression naming(QStringLiteral(R"(graphing/shapes/(\w+)/|RegisterShapes_(\w+)\()"));
    for (const auto &[path, text] : sources()) {
        for (const QRegularExpressionMatch &m : naming.globalMatch(text)) {
            const QString folder = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            EXPECT_FALSE(folders.contains(folder) && !path.startsWith(QStringLiteral("graphing/shapes/%1/").arg(folder)))
                << path.toStdString() << " names the shape folder " << folder.toStdString() << ": "
                << m.captured(0).toStdString();
        }
    }

    // A shape of its own, one file (this one) and one row, is drawn,
    // converted, offered and graded like the built-in ones.
    EXPECT_EQ(DrawnShapes::Register(kCross), g_crossKind) << "registering again changes nothing";
    EXPECT_EQ(DrawingToolName(tool), "Cross");

    // Drawn with its tool, which prompts and previews as its row says, it
    // carries its kind, word and colour, is selected in its own colour
    // and comes back as its edit object.
    Surface s;
    s.control.DrawingTools = {tool};
    s.manager->SelectTool(tool);
    EXPECT_EQ(s.manager->GetPrompt(), "Click where the cross goes.");
    EXPECT_EQ(s.manager->GetPreviewColor(), kCrossToolColor);
    s.Press(2, 3);
    ASSERT_EQ(s.manager->GetDrawnObjectCount(), 1);
    IEditableGraphObject *drawn = s.manager->GetDrawnObject(0);
    EXPECT_EQ(drawn->GetKind(), g_crossKind);
    EXPECT_EQ(drawn->GetColor(), kCrossColor);
    EXPECT_EQ(s.manager->GetSelectedObject(), drawn);
    EXPECT_EQ(s.manager->GetPreviewColor(), kCrossToolColor);
    std::unique_ptr<TGraphHandle> handle(s.control.Factory()->CreateHandle(nullptr, g_crossKind));
    EXPECT_TRUE(handle->GetRoundHandle());
    EXPECT_TRUE(s.control.DrawingText().startsWith("cross 2,3")) << s.control.DrawingText().toStdString();
    std::unique_ptr<TQMXXYGraphEditObject> edit = TQMXXYGraphEditObject::FromDrawnObject(*drawn, nullptr);
    ASSERT_TRUE(dynamic_cast<TQMXXYGraphEditCross *>(edit.get()));
    EXPECT_EQ(edit->GetPointValues().at(0).X, 2);

    // The palette of a graph that allows it shows its button.
    TfrmGraphPalette palette;
    s.control.Palette = &palette;
    palette.SetManager(s.manager);
    EXPECT_TRUE(palette.ShownTools().contains(tool));

    // A drawing answer can require it: it offers the tool, names a drawn
    // cross and refuses a point.
    TQMXProblem problem;
    auto *grapher = qobject_cast<TQMXSDGrapher *>(problem.ObjectManager()->AddObject(TQMXObjectKind::SDGrapher, QStringLiteral("G1")));
    ASSERT_TRUE(grapher);
    grapher->LoadFromBytes(R"(<sdgrapher><reqobject name="X" type="Cross"/></sdgrapher>)");
    EXPECT_EQ(grapher->GetRequiredObject(0)->Kind, "cross");
    EXPECT_EQ(grapher->DrawingTools(), QList<int>{tool});
    TQMXControlInfo info;
    info.NamedObject = grapher;
    ASSERT_TRUE(grapher->AddDrawnObject(QStringLiteral("point"), {{1, 1}}));
    EXPECT_EQ(grapher->Grade(&info), gcIncorrect);
    grapher->ClearDrawnList();
    ASSERT_TRUE(grapher->AddDrawnObject(QStringLiteral("cross"), {{1, 1}}));
    EXPECT_EQ(grapher->Grade(&info), gcCorrect);

    // A problem that requires it and shows one as its answer loads without
    // a warning.
    TQMXProblem loaded;
    loaded.LoadFromBytes(R"(<qmx><objects>
      <xygraph name="xy"/>
      <sdgrapher name="G1" graph="xy">
        <reqobject name="X" type="cross"/>
        <answer><object type="Cross"><point x="1" y="1"/></object></answer>
      </sdgrapher>
    </objects></qmx>)");
    EXPECT_TRUE(loaded.Messages().filter(QStringLiteral("[Warning]")).isEmpty())
        << loaded.Messages().join('\n').toStdString();
    auto *required = qobject_cast<TQMXSDGrapher *>(loaded.ObjectManager()->FindObject(QStringLiteral("G1")));
    ASSERT_TRUE(required);
    EXPECT_EQ(required->GetRequiredObject(0)->Kind, "cross");
    EXPECT_EQ(required->GetSampleObjectCount(), 1);
}

// The load check and the authoring reference take the shape words from the
// registry: a word that is no shape is still reported, and the reference
// lists the new shape's word for both attributes.
TEST_F(NewShape, ItsWordPassesTheLoadCheckAndShowsInTheReference)
{
    TQMXProblem wrong;
    wrong.LoadFromBytes(R"(<qmx><objects><xygraph name="xy"/><sdgrapher name="G1" graph="xy">
      <reqobject name="X" type="crosss"/></sdgrapher></objects></qmx>)");
    EXPECT_EQ(wrong.Messages().filter(QStringLiteral("\"crosss\"")).size(), 1) << wrong.Messages().join('\n').toStdString();

    const QString reference = KindFormatReference();
    const auto typeRow = [&reference](const char *meaning) {
        for (const QString &line : reference.split(u'\n'))
            if (line.startsWith(QLatin1String("| `type`")) && line.contains(QLatin1String(meaning)))
                return line;
        return QString();
    };
    EXPECT_TRUE(typeRow("what the student must draw").contains(QLatin1String("`cross`, `lineorcurve`")))
        << typeRow("what the student must draw").toStdString();
    EXPECT_TRUE(typeRow("the kind of object").contains(QLatin1String("`cross`")))
        << typeRow("the kind of object").toStdString();
}

// Object kinds are bits of 32-bit kind sets: the table fills up to the cap
// and refuses the row one past it, and the last kind within it is a shape
// like any other.
TEST(DrawnShapes, TheRowOnePastTheCapIsRefused)
{
    const int builtIn = DrawnShapes::Count();
    ASSERT_LT(builtIn, DrawnShapes::kMaxKinds);
    std::deque<std::string> names; // the rows keep pointers to their words
    std::vector<int> added;
    const auto row = [&](int n) {
        names.push_back("filler" + std::to_string(n));
        TDrawnShapeKind filler = kCross;
        filler.word = names.back().c_str();
        filler.toolName = names.back().c_str();
        return filler;
    };
    for (int n = builtIn; n < DrawnShapes::kMaxKinds; ++n) {
        added.push_back(DrawnShapes::Register(row(n)));
        EXPECT_EQ(added.back(), n);
    }
    // A row that asks for a place another shape holds is refused.
    TDrawnShapeKind clash = row(-1);
    clash.kind = okCircle;
    EXPECT_EQ(DrawnShapes::Register(clash), -1);
    const int last = DrawnShapes::kMaxKinds - 1;
    EXPECT_EQ(DrawnShapes::WordOf(last), QStringLiteral("filler%1").arg(last));
    EXPECT_EQ(DrawnShapes::Register(row(DrawnShapes::kMaxKinds)), -1);
    EXPECT_EQ(DrawnShapes::Count(), DrawnShapes::kMaxKinds);
    EXPECT_EQ(DrawnShapes::KindOfWord(QStringLiteral("filler%1").arg(DrawnShapes::kMaxKinds)), -1);
    for (auto kind = added.rbegin(); kind != added.rend(); ++kind)
        EXPECT_TRUE(DrawnShapes::UnregisterLast(*kind));
    EXPECT_EQ(DrawnShapes::Count(), builtIn);
}

// A drawing answer offers the tools of the shapes it requires; one that
// requires none offers a tool for every shape an answer could require, and
// so never the text tool (a text cannot be required), on the palette too.
TEST(DrawnShapes, ADrawingAnswerOffersOnlyTheToolsOfShapesItCouldRequire)
{
    const struct {
        const char *xml;
        QList<int> tools; // empty: every requirable shape's first tool
    } cases[] = {
        {"<sdgrapher/>", {}},
        {R"(<sdgrapher><reqobject name="A" type="line"/><reqobject name="B" type="Line"/></sdgrapher>)", {ToolOf(okLine)}},
        {R"(<sdgrapher><reqobject name="P" type="parabola"/><reqobject name="E" type="point"/></sdgrapher>)",
         {ToolOf(okParabolaUpDown), ToolOf(okParabolaLeftRight), ToolOf(okPoint)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xml);
        TQMXProblem problem;
        auto *grapher = qobject_cast<TQMXSDGrapher *>(problem.ObjectManager()->AddObject(TQMXObjectKind::SDGrapher, QStringLiteral("G1")));
        ASSERT_TRUE(grapher);
        grapher->LoadFromBytes(c.xml);
        const QList<int> tools = grapher->DrawingTools();
        if (!c.tools.isEmpty()) {
            EXPECT_EQ(tools, c.tools);
        } else {
            QStringList words;
            for (int tool : tools) {
                const TDrawnShapeKind *shape = DrawnShapes::OfTool(tool);
                ASSERT_TRUE(shape) << tool;
                EXPECT_TRUE(shape->requirable) << shape->word;
                EXPECT_FALSE(words.contains(QLatin1String(shape->word))) << "two tools of " << shape->word;
                words << QLatin1String(shape->word);
            }
            for (const char *word : {"line", "point", "curve3", "triangle"})
                EXPECT_TRUE(words.contains(QLatin1String(word))) << word;
        }
        EXPECT_FALSE(tools.contains(ToolOf(okText)));
        EXPECT_FALSE(tools.contains(tkSelect));

        // The palette of the graph shows those tools and the selection.
        Surface s;
        s.control.DrawingTools = tools;
        TfrmGraphPalette palette;
        s.control.Palette = &palette;
        palette.SetManager(s.manager);
        const QList<int> shown = palette.ShownTools();
        EXPECT_TRUE(shown.contains(tkSelect));
        EXPECT_FALSE(shown.contains(ToolOf(okText)));
        for (int tool : shown)
            EXPECT_TRUE(tool == tkSelect || tools.contains(tool)) << DrawingToolName(tool).toStdString();
    }
}
