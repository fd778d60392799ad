/*
 * Tests what named objects have in common, mostly through the small classes of TestObjects.h.
 * Attribute, copy and loading tests use objects on the stack that belong to no manager. The naming
 * and control tests create objects under the manager's holder and give them the problem, because
 * duplicate names, rename notices and control records are all handled through the manager. Most
 * checks compare written XML, exception messages or the notices an object has collected.
 */
#include "problem/TestObjects.h"

#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <ostream>

// gtest finds this by argument-dependent lookup, so it has to stand in QString's own namespace,
// the global one, and not in the unnamed namespace below.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// WriteXml fills an element that the caller provides, so the root is made from the object's own
// tag first.
QString written(TQMXNamedObject &object)
{
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(object.Tag);
    object.WriteXml(root);
    return root.toString();
}

xml::XmlDocument parse(const char *text) { return xml::XmlDocument::parse(QByteArray(text)); }

} // namespace

TEST(NamedObject, BaseAttributesReadAndWrite)
{
    struct Case {
        const char *element;
        const char *written;
        int maxPoints;
    };
    // Zero points are the default and are not written, while -2 is kept in the text; both give a
    // maximum of 1. In the comments, CR LF becomes a single LF and trailing blanks go, so a
    // comment made only of blanks disappears altogether.
    const Case cases[] = {
        {"<var/>", "<var/>", 1},
        {"<var points='0'/>", "<var/>", 1},
        {"<var points='-2'/>", "<var points=\"-2\"/>", 1},
        {"<var points=' 5' common='yes'/>", "<var common=\"1\" points=\"5\"/>", 5},
        {"<var comments='a&#13;&#10;b  '/>", "<var comments=\"a&#10;b\"/>", 1},
        {"<var comments='   ' common='0'/>", "<var/>", 1},
    };
    for (const Case &c : cases) {
        TestObject o;
        xml::XmlDocument d = parse(c.element);
        o.ReadXml(d.documentElement());
        EXPECT_EQ(written(o), QString::fromUtf8(c.written)) << c.element;
        EXPECT_EQ(o.GetMaxPoints(), c.maxPoints) << c.element;
    }
}

TEST(NamedObject, DefaultsOfTheProtocol)
{
    TestObject o;
    EXPECT_EQ(o.GetValueText(), "~");
    o.SetName("Rate");
    EXPECT_EQ(o.GetValueText(), "~Rate");
    // The empty property name asks for the reference ~Rate, whereas value asks for the content,
    // which is still empty here.
    EXPECT_EQ(o.GetPropValue("").toString(), "~Rate");
    EXPECT_EQ(o.GetPropText("value"), "");
    try {
        o.GetPropValue("colour");
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test.
        FAIL() << "no exception";
    } catch (const QbException &e) {
        EXPECT_EQ(e.message(), "colour is not a property of object Rate.");
    }

    const TQMXProblemType types[] = {qmxExercise, qmxGuidedSolution, qmxSampleProblem, qmxSocraticEx};
    // Paired with types by index: guided solutions and Socratic exercises allow 2 tries, the other
    // two kinds 3.
    const int tries[] = {3, 2, 3, 2};
    TQMXProblem p;
    o.SetProblem(&p);
    for (int i = 0; i < 4; ++i) {
        // The limit is worked out from the problem at each call, so changing the type under the
        // same object is enough.
        p.ProblemType = types[i];
        EXPECT_EQ(o.GetMaxTries(), tries[i]) << i;
    }

    QWidget control;
    control.resize(40, 21);
    // The odd start values, -1 here and 7 below, show that the out arguments are written: a height
    // of 21 gives 10, half of it rounded down, and both refusals write 0.
    int offset = -1;
    EXPECT_TRUE(o.GetBaseline(&control, offset));
    EXPECT_EQ(offset, 10);
    EXPECT_FALSE(o.GetBaseline(nullptr, offset));
    EXPECT_EQ(offset, 0);
    int modal = 7;
    EXPECT_FALSE(o.ShowWrongMessage(nullptr, true, modal));
    EXPECT_EQ(modal, 0);
}

TEST(NamedObject, NamesFollowTheComponentRules)
{
    TQMXProblem p;
    TQMXObjectManager *m = p.ObjectManager();
    auto *rate = new TestObject(m->Holder());
    rate->SetProblem(&p);
    auto *other = new TestObject(m->Holder());
    other->SetProblem(&p);

    rate->SetName("Rate"); // first naming: no notice
    other->SetName("_x9");
    EXPECT_TRUE(rate->Notices.isEmpty());

    // A leading digit, a blank, a dot and a letter outside ASCII are each refused. The dot is also
    // what separates an object's name from a property in queries such as V2.value.
    for (const char *bad : {"1x", "a b", "x.y", "Ä"}) {
        try {
            rate->SetName(QString::fromUtf8(bad));
            FAIL() << bad;
        } catch (const QbException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("''%1'' is not a valid component name").arg(QString::fromUtf8(bad)));
        }
        // A refused name leaves the old one in force.
        EXPECT_EQ(rate->Name(), "Rate");
    }
    try {
        // Differs from _x9 only in case, which already counts as the same name.
        rate->SetName("_X9");
        FAIL();
    } catch (const QbException &e) {
        EXPECT_EQ(e.message(), "A component named _X9 already exists");
    }
    EXPECT_EQ(rate->Name(), "Rate");
    EXPECT_EQ(m->FindObject("RATE"), rate);

    // A change of case is a rename and reaches every object.
    rate->SetName("rate");
    // An object's own name is no duplicate of itself, and the renamed object receives the notice
    // along with the others.
    EXPECT_EQ(rate->Notices, QStringList{"Rate>rate"});
    EXPECT_EQ(other->Notices, QStringList{"Rate>rate"});
    EXPECT_EQ(m->RenameOldName, ""); // only set while the notice runs
    rate->SetName("Growth");
    EXPECT_EQ(m->FindObject("rate"), nullptr);
    EXPECT_EQ(m->FindObject("growth"), rate);
    rate->SetName("");
    // Clearing a name is a rename too; its notice has nothing after the sign.
    EXPECT_EQ(other->Notices.last(), "Growth>");

    delete other; // a freed object leaves the name index
    EXPECT_EQ(m->FindObject("_x9"), nullptr);
    // The object left is rate, which still counts although it has no name by now.
    EXPECT_EQ(m->GetObjectCount(), 1);
}

TEST(NamedObject, AssignCopiesThroughXml)
{
    TQMXProblem p;
    TestObject source;
    source.SetProblem(&p);
    source.SetName("Src");
    source.Value = "42";
    source.Points = 3;
    source.Comments = "note";

    TestObject copy;
    copy.Value = "old";
    copy.Assign(&source);
    EXPECT_EQ(copy.Value, "42");
    EXPECT_EQ(copy.Points, 3);
    EXPECT_EQ(copy.Comments, "note");
    EXPECT_EQ(copy.Problem(), &p); // taken from the source
    EXPECT_EQ(copy.Name(), "");    // the name is not part of the copy

    DerivedTestObject derived;
    derived.Value = "7";
    // The class of the source must be that of the target or derived from it; the reverse is
    // refused below.
    copy.Assign(&derived); // a derived class is accepted
    EXPECT_EQ(copy.Value, "7");

    OtherObject other;
    other.Points = 9;
    copy.Assign(&other); // another class is ignored
    // Points fell from 3 to 0 with the copy from derived, which had none. The 9 of the other class
    // did not come across.
    EXPECT_EQ(copy.Points, 0);
    EXPECT_EQ(copy.Value, "7");
    derived.Assign(&copy); // so is a base class
    EXPECT_EQ(derived.Value, "7");
    EXPECT_EQ(derived.Points, 0);
}

TEST(NamedObject, StandAloneLoadChecksTheRoot)
{
    TestObject o;
    // The root's tag is compared without regard to case.
    o.LoadFromBytes("<VAR value='1'/>");
    EXPECT_EQ(o.Value, "1");
    EXPECT_THROW(o.LoadFromBytes("<field value='2'/>"), TQMXParseException);
    EXPECT_EQ(o.Messages(), QStringList{"[Error] Root element is not a var"});

    // The unclosed tag fails in parsing, before the root can be compared, and is reported with a
    // prefix of its own.
    EXPECT_THROW(o.LoadFromBytes("<var value='3'"), TQMXParseException);
    ASSERT_GE(o.Messages().size(), 2);
    EXPECT_TRUE(o.Messages()[0].startsWith("[Validate Error] ")) << o.Messages()[0].toStdString();
}

TEST(NamedObject, ControlsAreFreedWithTheObjectUnlessTheirHostFreesThemFirst)
{
    TQMXProblem p;
    TQMXObjectManager *m = p.ObjectManager();
    auto *o = new TestObject(m->Holder());
    o->SetProblem(&p);
    o->Value = "shown";

    // A QPointer turns null when its widget is destroyed, which makes the deletions below
    // observable.
    QPointer<QWidget> first = o->NewControl(nullptr, {}, {});
    QPointer<QWidget> second = o->NewControl(nullptr, {}, {});
    ASSERT_TRUE(first && second);
    for (QWidget *c : {first.data(), second.data()}) {
        // The manager takes over each record by move, while the record only points at the control
        // and its object.
        auto info = std::make_unique<TQMXControlInfo>();
        info->Control = c;
        info->NamedObject = o;
        m->AddControlInfo(std::move(info));
    }
    // The clone describes the same control as record 0, so deleting that control has to clear both
    // lists.
    m->AddSuspendedControlInfo(m->GetControlInfo(0)->Clone());
    EXPECT_EQ(m->FindControlInfo(first), m->GetControlInfo(0));

    delete first.data(); // the host frees it: its records go
    EXPECT_EQ(m->GetControlCount(), 1);
    EXPECT_TRUE(m->SuspendedControls().empty());
    // With the first record gone, the one for second has moved up to index 0.
    EXPECT_EQ(m->FindControlInfo(second), m->GetControlInfo(0));

    delete o; // the object frees what is left
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(m->GetControlCount(), 0);
}

TEST(NamedObject, RenderToBitmapDrawsTheControlOrARedCross)
{
    TestObject o;
    QWidget control;
    // With this set, the widget fills itself with its palette's Window colour, which gives the
    // rendered image a known blue.
    control.setAutoFillBackground(true);
    QPalette pal = control.palette();
    pal.setColor(QPalette::Window, Qt::blue);
    control.setPalette(pal);
    control.resize(12, 8);
    TQMXControlInfo info;
    info.Control = &control;
    QImage image = o.RenderToBitmap(nullptr, &info);
    ASSERT_EQ(image.size(), QSize(12, 8));
    EXPECT_EQ(QColor(image.pixel(6, 4)), QColor(Qt::blue));

    // With no control to draw, the recorded Width and Height decide the size of the image.
    TQMXControlInfo missing;
    missing.Width = 20;
    missing.Height = 10;
    image = o.RenderToBitmap(nullptr, &missing);
    ASSERT_EQ(image.size(), QSize(20, 10));
    // In row 5 the diagonals cross near the middle, so red at x 0 and x 19 can only come from the
    // frame.
    EXPECT_EQ(QColor(image.pixel(0, 5)), QColor(Qt::red));  // the box
    EXPECT_EQ(QColor(image.pixel(19, 5)), QColor(Qt::red));
    // In row 3 the diagonals pass near x 6 and x 13, which leaves x 10 white between them.
    EXPECT_EQ(QColor(image.pixel(10, 3)), QColor(Qt::white)); // inside, off the diagonals
}

TEST(NamedObject, FindRichViewWalksUpToTheMarkedView)
{
    QWidget view;
    // The view is recognised by this dynamic property and not by its class, so a plain QWidget
    // will do.
    view.setProperty(kRichTextViewProperty, true);
    QWidget inner(&view);
    QLabel control(&inner);
    // The walk goes from the label past inner, which has no mark, to view. Without a marked
    // ancestor the result is null.
    EXPECT_EQ(TQMXNamedObject::FindRichView(&control), &view);
    QLabel alone;
    EXPECT_EQ(TQMXNamedObject::FindRichView(&alone), nullptr);
}
