/*
 * Drives TQMXObjectManager through whole problems. Most tests load a short document, let the
 * manager make an object for each known tag, call the manager and then look at the objects, the
 * saved XML, the messages or the log. Trouble while loading is found in Messages, trouble while
 * computing, importing or saving state in Log. Where an object has to fail or report on demand, a
 * ScopedCreator makes var tags into TestObject; it must exist before the load, and the hooks are
 * set on the loaded objects afterwards.
 */
#include "problem/TestObjects.h"

#include "common/TestSupport.h"

#include "answers/QMXInputField.h"
#include "platform/fp/Fp.h"
#include "problem/QMXVariable.h"
#include "problem/MathImage.h"
#include "problem/QMXObjectKinds.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

// The same function is defined in NamedObjectTest.cpp. Being inline, both can be linked into one
// program, provided their bodies stay identical.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray doc(const char *objects) { return QByteArray("<qmx><objects>") + objects + "</objects></qmx>"; }

// Names in the manager's order, which is how the tests check where an object was put as well as
// that it exists.
QStringList names(TQMXObjectManager *m)
{
    QStringList out;
    for (int i = 0; i < m->GetObjectCount(); ++i)
        out << m->GetObject(i)->Name();
    return out;
}

// The log lines without their time of day.
QStringList logTexts(const TQMXProblem &p)
{
    QStringList out;
    // A log line is the time, a tab and the text. If there were no tab, indexOf would give -1 and
    // the whole line would be kept.
    for (const QString &line : p.Log())
        out << line.mid(line.indexOf('\t') + 1);
    return out;
}

// Saves the whole problem, parses the result and returns only its objects section, so differences
// in other sections cannot upset a comparison.
QString objectsSection(TQMXProblem &p)
{
    xml::XmlDocument out = xml::XmlDocument::parse(p.SaveToBytes(false));
    return out.documentElement().firstChildElement("objects").toString();
}

} // namespace

TEST(ObjectManager, EveryTagMakesItsClassAndWritesItBack)
{
    TQMXProblem p;
    p.LoadFromFile(testsupport::fixturePath("problem/all_object_tags.qmx"));
    TQMXObjectManager *m = p.ObjectManager();
    // The unknown tag is named with its line and the tags there are.
    ASSERT_EQ(p.Messages().size(), 1) << p.Messages().join("\n").toStdString();
    // Only the beginning is compared, since the list of tags goes on after these three.
    EXPECT_TRUE(p.Messages()[0].startsWith(QStringLiteral(
        "[Warning] Line 25: <unknownthing> name=\"U1\" is not a kind of object and is ignored; the object tags are "
        "field, multchoice, var,")))
        << p.Messages()[0].toStdString();
    // Each tag of the fixture, in its order, and the class the start-up's
    // registrations make of it (a placeholder where no folder registers the
    // kind yet); the unknown tag is skipped.
    const struct {
        const char *tag, *className;
    } expected[] = {
        {"field", "TQMXInputField"},        {"multchoice", "TQMXMultChoice"},
        {"var", "TQMXVariable"},            {"formula", "TQMXFormula"},
        {"mathimage", "TQMXMathImage"},     {"figure", "TQMXFigure"},
        {"fillin", "TQMXFillIn"},           {"acctable", "TQMXAccountingTable"},
        {"collection", "TQMXCollection"},   {"sdgrapher", "TQMXSDGrapher"},
        {"xygraph", "TQMXXYGraph"},         {"NumberLine", "TQMXNumberLine"},
        {"Timeline", "TQMXTimeline"},       {"BarChart", "TQMXBarChart"},
        {"piechart", "TQMXPieChart"}, {"xycursor", "TQMXXYCursor"},
        {"array", "TQMXArray"},             {"nlcursor", "TQMXNumberLineCursor"},
        {"essay", "TQMXEssay"},            {"popupstep", "TQMXPopupStep"},
        {"detourlink", "TQMXDetourLink"},
    };
    // Asserted before the loop, which uses the object's number as an index into expected.
    ASSERT_EQ(m->GetObjectCount(), int(std::size(expected)));
    for (int i = 0; i < m->GetObjectCount(); ++i) {
        TQMXNamedObject *o = m->GetObject(i);
        EXPECT_EQ(o->Tag, QLatin1String(expected[i].tag)) << i;
        // The fixture lists its objects in the order of the enum, so an object's index is also its
        // kind. A new kind has to take the same place in the enum, the fixture and the table
        // above.
        EXPECT_EQ(o->ObjectKind(), TQMXObjectKind(i)) << expected[i].tag;
        // The meta object names the class that was really built, so most of these classes need no
        // header here.
        EXPECT_EQ(QLatin1String(o->metaObject()->className()), QLatin1String(expected[i].className)) << expected[i].tag;
        EXPECT_EQ(o->Problem(), &p);
    }
    // Found as m2 although it is written as M2: lookup ignores case, while the stored spelling is
    // kept.
    auto *image = qobject_cast<TQMXMathImage *>(m->FindObject("m2"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Expr, "D[~V1*x, x]");
    EXPECT_TRUE(image->Evaluate);
    EXPECT_EQ(image->Offset, -2);
    EXPECT_EQ(m->FindObject("V1")->GetMaxPoints(), 2);
    EXPECT_TRUE(m->FindObject("SDG1")->Common);

    const QString section = objectsSection(p);
    // These are compared as literal text, so the order of attributes matters as much as their
    // values. For M2 that is name, comments, eval, offset and then expr.
    for (const char *tag : {"<NumberLine name=\"X2\"><axis min=\"0\" max=\"5\" tickspacing=\"1\"/></NumberLine>",
                            "<BarChart name=\"B1\" title=\"\"><axis labelspacing=\"2\" title=\"\" min=\"0\" max=\"100\" "
                            "tickspacing=\"5\"/><bar linecolor=\"clBlack\" color=\"clBlack\" value=\"1\" text=\"\"/></BarChart>",
                            "<mathimage name=\"M2\" comments=\"author note\" eval=\"1\" offset=\"-2\" expr=\"D[~V1*x, x]\"/>"})
        EXPECT_TRUE(section.contains(QString::fromUtf8(tag))) << tag << "\n" << section.toStdString();
    EXPECT_FALSE(section.contains("unknownthing"));
    // The tags are sorted without regard to case, which puts BarChart between array and
    // collection, and the unknown tag is not among them.
    EXPECT_EQ(p.MetaValue("objects"),
              "acctable,array,BarChart,collection,detourlink,essay,field,figure,fillin,formula,mathimage,multchoice,nlcursor,"
              "NumberLine,piechart,popupstep,sdgrapher,Timeline,var,xycursor,xygraph");

    // What was written reads back to the same section.
    TQMXProblem again;
    again.LoadFromBytes(p.SaveToBytes(false));
    // Comparing the second writing with the first shows that nothing in the section is lost or
    // altered by being read again.
    EXPECT_EQ(objectsSection(again), section);
    EXPECT_EQ(names(again.ObjectManager()), names(m));
}

// Tags name their kind without regard to case, whole and without a prefix;
// letters outside ASCII fold as Qt folds them.
TEST(ObjectManager, TagsNameKindsWithoutRegardToCase)
{
    // nullopt stands for no kind: a shortened tag, a lengthened one and an empty one are each
    // refused instead of being matched to the nearest kind.
    const std::pair<QString, std::optional<TQMXObjectKind>> cases[] = {
        {"var", TQMXObjectKind::Var},           {"VAR", TQMXObjectKind::Var},
        {"Formula", TQMXObjectKind::Formula},   {"numberLINE", TQMXObjectKind::NumberLine},
        {"va", std::nullopt},                   {"varx", std::nullopt},
        {"x:var", std::nullopt},                {"", std::nullopt},
        {QString::fromUtf8("\u017Fdgrapher"), TQMXObjectKind::SDGrapher}, // the long s folds to s
        {QString::fromUtf8("v\u00E4r"), std::nullopt}};
    for (const auto &[tag, kind] : cases) {
        EXPECT_EQ(ObjectKindOfTag(tag), kind) << tag.toStdString();
        // The UTF-8 lookup has to agree with the QString one. The long s takes two bytes in UTF-8,
        // so folding single ASCII bytes would miss it.
        EXPECT_EQ(ObjectKindOfUtf8Tag(tag.toUtf8()), kind) << tag.toStdString();
    }
}

TEST(ObjectManager, FailingObjectsAreDroppedWithAWarning)
{
    // From here on var tags make TestObject, whose fail attribute lets the document itself ask for
    // a reading error.
    ScopedCreator vars(TQMXObjectKind::Var, &createTestObject);
    TQMXProblem p;
    // X clashes with x, 1y is no valid name and c fails to read. Each costs only itself, so d at
    // the end is still loaded, and the warnings follow the order of the document.
    p.LoadFromBytes(doc("<Var name='a'/><VAR name='b'/><var name='x'/><var name='X'/><var name='1y'/>"
                        "<var name='c' fail='1'/><var name='d'/>"));
    EXPECT_EQ(names(p.ObjectManager()), QStringList({"a", "b", "x", "d"}));
    EXPECT_EQ(p.Messages(), QStringList({"[Warning] A component named X already exists",
                                         "[Warning] ''1y'' is not a valid component name", "[Warning] Cannot read c"}));
    // Of two clashing names the first one read stays.
    EXPECT_NE(qobject_cast<TestObject *>(p.ObjectManager()->FindObject("x")), nullptr);
}

// An object that fails to read leaves the holder; the objects read around
// it are still checked against their kind's format.
TEST(ObjectManager, ObjectsAroundAFailingOneAreStillCheckedForFormat)
{
    ScopedCreator vars(TQMXObjectKind::Var, &createTestObject);
    TQMXProblem p;
    // The misspelt nmae is deliberate: it is an attribute that the format of a field does not
    // know. One field stands on either side of the failing object.
    p.LoadFromBytes(doc("<field name='f' nmae='x'/><var name='c' fail='1'/><field name='g' nmae='y'/>"));
    EXPECT_EQ(names(p.ObjectManager()), QStringList({"f", "g"}));
    const QStringList messages = p.Messages();
    ASSERT_EQ(messages.size(), 3) << messages.join('\n').toStdString();
    // The reading error comes first although f stands before c, because the format findings are
    // reported after the objects have been read.
    EXPECT_EQ(messages[0], "[Warning] Cannot read c");
    EXPECT_TRUE(messages[1].contains("<f>: unknown attribute \"nmae\"")) << messages[1].toStdString();
    EXPECT_TRUE(messages[2].contains("<g>: unknown attribute \"nmae\"")) << messages[2].toStdString();
}

// Adding an object of any kind with a name prefix makes an object of that
// kind, named with the prefix when no name is given, standing right before
// the given object; a kind without a prefix is refused and nothing is added.
TEST(ObjectManager, AddingMakesEveryPrefixedKindBeforeTheGivenObject)
{
    for (int k = 0; k < ObjectKindCount; ++k) {
        const auto kind = TQMXObjectKind(k);
        const TQMXObjectKindInfo &info = ObjectKindInfo(kind);
        // Adds the tag of the current kind to each failure message, as the loop would otherwise
        // not say which kind failed.
        SCOPED_TRACE(info.WriteTag);
        // A new problem for each kind keeps the numbering at 1 and the list of names short.
        TQMXProblem p;
        p.LoadFromBytes(doc("<var name='first' type='real'/><var name='last' type='real'/>"));
        TQMXObjectManager *m = p.ObjectManager();
        // Kinds without a prefix cannot be added by hand. The refusal must come before anything is
        // inserted, so the list is compared again after the exception.
        if (!info.Prefix) {
            EXPECT_THROW(m->AddObject(kind, QString(), m->FindObject("last")), QbException);
            EXPECT_EQ(names(m), QStringList({"first", "last"}));
            continue;
        }
        TQMXNamedObject *made = m->AddObject(kind, QString(), m->FindObject("last"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ObjectKind(), kind);
        EXPECT_EQ(made->Problem(), &p);
        // No loaded name uses the prefix, so the first free number is 1.
        const QString name = QString::fromLatin1(info.Prefix) + QLatin1Char('1');
        EXPECT_EQ(names(m), QStringList({"first", name, "last"}));
        // A given name replaces the one made from the prefix, and without an object to stand
        // before, the new one goes to the end.
        EXPECT_EQ(m->AddObject(kind, QStringLiteral("named"))->Name(), "named");
        EXPECT_EQ(names(m).last(), "named");
    }
}

TEST(ObjectManager, AddedObjectsGetTheNextFreeNameOfTheirPrefix)
{
    TQMXProblem p;
    p.LoadFromBytes(doc("<multchoice name='M1'/><mathimage name='M2'/><field name='S1'/>"));
    TQMXObjectManager *m = p.ObjectManager();
    // Multiple choice and math images share the prefix M, so numbering runs across kinds: M1 and
    // M2 are taken, which leaves M3 and then M4. Graphs and number lines share X in the same way.
    EXPECT_EQ(m->AddObject(TQMXObjectKind::MathImage)->Name(), "M3");
    EXPECT_EQ(m->AddObject(TQMXObjectKind::MultChoice)->Name(), "M4");
    EXPECT_EQ(m->AddObject(TQMXObjectKind::XYGraph)->Name(), "X1");
    EXPECT_EQ(m->AddObject(TQMXObjectKind::NumberLine)->Name(), "X2");
    EXPECT_EQ(m->AddObject(TQMXObjectKind::Figure)->Name(), "FIG1");
    EXPECT_EQ(m->AddObject(TQMXObjectKind::Figure)->Problem(), &p);
    // This only works out a name and adds nothing; S1 is taken, so the answer is S2.
    EXPECT_EQ(m->MakeUniqueName("S"), "S2");

    TQMXNamedObject *s1 = m->FindObject("S1");
    TQMXNamedObject *v = m->AddObject(TQMXObjectKind::Var, "rate", s1); // stands right before S1
    // FIG2 comes from the check of Problem() above. Apart from rate, which was placed before S1,
    // the added objects stand at the end in the order they were made.
    EXPECT_EQ(names(m), QStringList({"M1", "M2", "rate", "S1", "M3", "M4", "X1", "X2", "FIG1", "FIG2"}));
    EXPECT_EQ(v->Tag, "var");
    // A name given by the caller is not altered to make it unique; a clash with rate, even in
    // another case, throws.
    EXPECT_THROW(m->AddObject(TQMXObjectKind::Var, "RATE"), QbException);
    // Refused although T1 is a free and valid name: what counts is the kind, not the name.
    EXPECT_THROW(m->AddObject(TQMXObjectKind::Timeline, "T1"), QbException);
    // Neither refusal has left an object behind.
    EXPECT_EQ(m->GetObjectCount(), 10);

    // The text from the dot on is cut off before the lookup. For .x that leaves an empty name,
    // which finds nothing.
    EXPECT_EQ(m->FindObject("S1.output"), s1);
    EXPECT_EQ(m->FindObject("s1"), s1);
    EXPECT_EQ(m->FindObject(".x"), nullptr);
    EXPECT_EQ(m->FindObject(""), nullptr);
}

TEST(ObjectManager, ClonesAndImportsCopyThroughXml)
{
    TQMXProblem exercise;
    exercise.LoadFromBytes(doc("<essay name='ES1' points='5'><sampleanswermsg><display step='Why'/></sampleanswermsg></essay>"
                               "<timeline name='T1'/>"
                               "<sdgrapher name='SDG1'/>"));
    TQMXObjectManager *em = exercise.ObjectManager();
    TQMXNamedObject *clone = em->CloneObject("es1");
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Name(), "ES2"); // the prefix of essays, not the source's name
    // Kinds that cannot be cloned give null just as an unknown name does, so callers must test the
    // result instead of expecting an exception.
    EXPECT_EQ(em->CloneObject("T1"), nullptr);
    EXPECT_EQ(em->CloneObject("SDG1"), nullptr);
    EXPECT_EQ(em->CloneObject("none"), nullptr);

    TQMXProblem guided;
    TQMXObjectManager *gm = guided.ObjectManager();
    TQMXNamedObject *imported = gm->ImportObject(em->FindObject("ES1"));
    ASSERT_TRUE(imported);
    // An import is named after its source, with _EX_ and a number added, unlike a clone, which
    // takes the prefix of its kind.
    EXPECT_EQ(imported->Name(), "ES1_EX_1");
    EXPECT_EQ(imported->ImportedFrom, "ES1");
    // Importing switches this on by itself; the source has no common attribute.
    EXPECT_TRUE(imported->Common);
    EXPECT_EQ(imported->Problem(), &guided);
    EXPECT_EQ(gm->ImportObject(em->FindObject("T1")), nullptr);
    // A grapher can be imported although it cannot be cloned, while the timeline can be neither.
    EXPECT_EQ(gm->ImportObject(em->FindObject("SDG1"))->Name(), "SDG1_EX_1");

    const QString section = objectsSection(guided);
    // The copies keep the essay's points and sample answer.
    const QString sample = QStringLiteral("<sampleanswermsg[^>]*><display step=\"Why\"/></sampleanswermsg>");
    EXPECT_TRUE(section.contains(QRegularExpression("<essay name=\"ES1_EX_1\"[^>]* points=\"5\"[^>]*>" + sample)))
        << section.toStdString();
    EXPECT_TRUE(objectsSection(exercise).contains(QRegularExpression("<essay name=\"ES2\"[^>]* points=\"5\"[^>]*>" + sample)))
        << objectsSection(exercise).toStdString();
}

TEST(ObjectManager, PropertyQueries)
{
    ScopedCreator vars(TQMXObjectKind::Var, &createTestObject);
    TQMXProblem p;
    p.LoadFromBytes(doc("<var name='V2' value='x^2'/>"));
    TQMXObjectManager *m = p.ObjectManager();
    // The reference uses the stored spelling V2 and not the v2 of the query.
    EXPECT_EQ(m->GetObjectValue("v2").toString(), "~V2");
    EXPECT_EQ(m->GetObjectValue("V2.value").toString(), "x^2");
    EXPECT_EQ(m->GetObjectText("V2.value"), "x^2");
    EXPECT_EQ(m->GetObjectDisplayValue("V2.value").toString(), "x^2");
    try {
        // A missing object and, below, a missing property raise different messages, each naming
        // the part that was not found.
        m->GetObjectValue("V1.value");
        FAIL();
    } catch (const QbException &e) {
        EXPECT_EQ(e.message(), "Variable <V1> does not exist.");
    }
    try {
        m->GetObjectText("V2.size");
        FAIL();
    } catch (const QbException &e) {
        EXPECT_EQ(e.message(), "size is not a property of object V2.");
    }
}

TEST(ObjectManager, ValuePassesRetryUpToFiftyTimesAndLogTheLastErrors)
{
    ScopedCreator vars(TQMXObjectKind::Var, &createTestObject);
    TQMXProblem p;
    p.LoadFromBytes(doc("<var name='a'/><var name='b'/><var name='c'/>"));
    TQMXObjectManager *m = p.ObjectManager();
    auto *a = qobject_cast<TestObject *>(m->FindObject("a"));
    auto *b = qobject_cast<TestObject *>(m->FindObject("b"));
    auto *c = qobject_cast<TestObject *>(m->FindObject("c"));

    // b fails twice, then its constraints are met.
    b->OnCalculate = [](TestObject &o) {
        // The counter has already gone up when the hook runs, so it throws at 1 and 2 and passes
        // at 3, which makes three passes.
        if (o.Calculations < 3)
            throw TQMXConstraintException("Variable <b> range was exceeded.");
    };
    // Added beforehand to show that computing the values clears the groups.
    m->AddGroup({"g", 1, 2});
    m->ComputeValues();
    EXPECT_EQ(p.ValuePassCount, 3);
    EXPECT_EQ(a->Calculations, 3);
    EXPECT_EQ(c->Calculations, 3); // the others go on after a failure
    EXPECT_EQ(a->ValueResets, 3);  // before the first pass and after each failed one
    EXPECT_EQ(m->GetGroupCount(), 0);
    // A failure that a later pass overcomes leaves no trace in the log.
    EXPECT_TRUE(p.Log().isEmpty());

    // c never finds values: 50 passes, then one line with its last message.
    c->Calculations = 0;
    c->OnCalculate = [](TestObject &o) {
        // The counter was set back to 0 above, so the number in the message is that of the pass;
        // seeing 50 in the log proves that the last message was kept and not the first.
        throw TQMXConstraintException(QStringLiteral("no value %1").arg(o.Calculations));
    };
    b->OnCalculate = nullptr;
    m->ComputeValues();
    EXPECT_EQ(c->Calculations, TQMXObjectManager::MaxValuePasses);
    EXPECT_EQ(p.ValuePassCount, 50);
    EXPECT_EQ(logTexts(p), QStringList{"Error in variable <c>: no value 50"});

    // Arithmetic faults raise while the passes run, and the mode comes back.
    p.ClearLog();
    // This hook throws nothing itself: the error comes out of the division, yet it is logged in
    // the same form as a constraint error.
    c->OnCalculate = [](TestObject &) { Fp::div(1.0, 0.0); };
    // Asserted first, as the same check after the passes would otherwise prove nothing about the
    // mode being restored.
    ASSERT_FALSE(Fp::isStrict());
    m->ComputeValues();
    EXPECT_FALSE(Fp::isStrict());
    EXPECT_EQ(logTexts(p), QStringList{"Error in variable <c>: Floating point division by zero"});
}

TEST(ObjectManager, AFatalConstraintErrorStopsThePassesAndIsLogged)
{
    ScopedCreator vars(TQMXObjectKind::Var, &createTestObject);
    TQMXProblem p;
    p.LoadFromBytes(doc("<var name='a'/><var name='g'/>"));
    TQMXObjectManager *m = p.ObjectManager();
    auto *a = qobject_cast<TestObject *>(m->FindObject("a"));
    auto *g = qobject_cast<TestObject *>(m->FindObject("g"));
    // On its own this error would lead to another pass. Because g fails fatally in the same pass,
    // the count stays at 1.
    a->OnCalculate = [](TestObject &) { throw TQMXConstraintException("retry me"); };
    g->OnCalculate = [](TestObject &) {
        throw TQMXConstraintFatalException("Variable <g> must have an inclusion set in order to use a group id.");
    };
    m->ComputeValues();
    EXPECT_EQ(p.ValuePassCount, 1);
    EXPECT_EQ(g->Calculations, 1);
    // One reset comes before the pass and one after it.
    EXPECT_EQ(g->ValueResets, 2); // the values are reset after the fatal pass
    // The ordinary error of the last pass is logged along with the fatal one, in the order of the
    // objects.
    EXPECT_EQ(logTexts(p), QStringList({"Error in variable <a>: retry me",
                                        "Error in variable <g>: Variable <g> must have an inclusion set in order to "
                                        "use a group id."}));
}

TEST(ObjectManager, ReviewStateSkipsFailingObjectsWithAWarning)
{
    ScopedCreator vars(TQMXObjectKind::Var, &createTestObject);
    TQMXProblem p;
    p.LoadFromBytes(doc("<var name='a'/><var name='bad'/><var name='none'/><var name='c'/>"));
    TQMXObjectManager *m = p.ObjectManager();
    // The hook appends its own element and hands it back, so that the manager can add the object's
    // name to it.
    auto saves = [](TestObject &o, xml::XmlElement &parent) {
        xml::XmlElement e = parent.appendElement("varstate");
        e.setAttribute("v", o.Name().toUpper());
        return e;
    };
    qobject_cast<TestObject *>(m->FindObject("a"))->OnSaveState = saves;
    qobject_cast<TestObject *>(m->FindObject("c"))->OnSaveState = saves;
    qobject_cast<TestObject *>(m->FindObject("bad"))->OnSaveState = [](TestObject &, xml::XmlElement &parent) {
        // The element is already in the tree when the exception comes, so the manager has to take
        // it out again for the failed object to leave nothing behind.
        parent.appendElement("half");
        throw QbException("disk full");
        // Never reached, but it gives the lambda its return type; without it the type would be
        // deduced as void and the lambda would not fit the hook.
        return xml::XmlElement();
    };

    xml::XmlDocument review;
    xml::XmlElement root = review.createRoot("review");
    root.appendElement("steps"); // other review data stays
    m->SaveReviewState(root);
    // name follows v because it is added after the hook returns. Neither the half element nor
    // anything for none, which has no hook, appears.
    EXPECT_EQ(root.toString(),
              "<review><steps/><varstate v=\"A\" name=\"a\"/><varstate v=\"C\" name=\"c\"/></review>");
    EXPECT_EQ(logTexts(p), QStringList{"[Warning] The state of object <bad> was not saved: disk full"});

    // Reading back: children without a name or without an object are ignored.
    root.appendElement("varstate").setAttribute("name", "gone");
    auto *a = qobject_cast<TestObject *>(m->FindObject("a"));
    // Only the increase is checked, since values may have been reset before this point.
    const int resets = a->ValueResets;
    m->LoadReviewState(root);
    EXPECT_EQ(a->ValueResets, resets + 1);
    // Each state finds its object by the name attribute, so a receives the A that it saved and not
    // the one of c.
    EXPECT_EQ(a->LoadedStates, QStringList{"A"});
    EXPECT_EQ(qobject_cast<TestObject *>(m->FindObject("c"))->LoadedStates, QStringList{"C"});
    EXPECT_TRUE(qobject_cast<TestObject *>(m->FindObject("none"))->LoadedStates.isEmpty());
}

TEST(ObjectManager, NoticesAndQueriesOverAllObjects)
{
    ScopedCreator vars(TQMXObjectKind::Var, &createTestObject);
    TQMXProblem p;
    p.LoadFromBytes(doc("<var name='a' common='1' points='2'/><essay name='E1'/><var name='b'/><var name='c' common='1'/>"));
    TQMXObjectManager *m = p.ObjectManager();
    auto *a = qobject_cast<TestObject *>(m->FindObject("a"));
    auto *b = qobject_cast<TestObject *>(m->FindObject("b"));
    auto *c = qobject_cast<TestObject *>(m->FindObject("c"));

    // Only common objects import; one failure is logged and the rest go on.
    int imports = 0;
    a->OnImport = [&](TestObject &) {
        ++imports;
        throw QbException("no such variable");
    };
    // b has the hook too although it is not common. The count of 2 is therefore made up of a and c
    // and shows that b was passed over.
    b->OnImport = c->OnImport = [&](TestObject &) { ++imports; };
    TQMXProblem exercise;
    m->ImportFromExercise(&exercise);
    EXPECT_EQ(imports, 2);
    // One failure takes two entries: the first names the variable, the second has the exception's
    // message after a blank.
    EXPECT_EQ(logTexts(p), QStringList({"Error loading variable ~a from exercise", " no such variable"}));

    a->Score = 1.5;
    c->Score = 2;
    // 1.5 from a and 2 from c; the other two objects add nothing.
    EXPECT_DOUBLE_EQ(m->GetScore(), 3.5);
    EXPECT_TRUE(m->HasEssay());
    // Setting this mark is enough to keep the essay out of the query and out of the saved
    // document.
    m->FindObject("E1")->Removed = true;
    EXPECT_FALSE(m->HasEssay());
    EXPECT_FALSE(objectsSection(p).contains("essay")); // a removed object is not written
    EXPECT_FALSE(m->HasSDGrapher());

    // Clear resets the objects but does not delete them: a is still used below.
    m->Clear();
    EXPECT_EQ(a->Resets, 1);

    // Math variables show their value through the problem's display text;
    // raw queries keep it.
    a->MathVariable = true;
    a->Value = "x^2";
    // The second argument asks for the raw value and so skips the conversion for display.
    EXPECT_EQ(m->GetObjectValue("a.value", true).toString(), "x^2");
    // The expectation is worked out by the problem itself, so the test holds whatever the
    // conversion makes of the text.
    EXPECT_EQ(m->GetObjectValue("a.value").toString(), p.ExprToDisplayText("x^2"));

    // A new load frees every object of the last one.
    QPointer<TQMXNamedObject> old = a;
    p.LoadFromBytes(doc(""));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(p.ObjectManager()->GetObjectCount(), 0);
    // The problem and its manager must still agree on the holder after a load.
    EXPECT_EQ(p.ComponentHolder(), p.ObjectManager()->Holder());
}
