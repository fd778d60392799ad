// The collection: which object the enumeration variable or the conditions
// choose, the control it hosts for the choice (kept while the choice stays,
// given up when it changes), the error hints, and the chosen object's
// values answered for the collection.
#include "answers/QMXCollection.h"
#include "answers/QMXCollectionControl.h"
#include "platform/hosted/HostedControl.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXVariable.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

const char *kObjects = "<var name='m' type='int'/><var name='t' type='text'/>"
                       "<formula name='H0'><expr>d = 0</expr></formula>"
                       "<formula name='H1'><expr>x = 1</expr></formula>"
                       "<formula name='H2'><expr>@DIV{y;2}</expr></formula>"
                       "<formula name='H3'><expr>z = 3</expr></formula>"
                       "<field name='S1'/>";

struct Collections {
    TQMXProblem p;
    std::unique_ptr<TQMXCollectionControl> panel;

    explicit Collections(const QString &collection)
    {
        p.LoadFromBytes(QByteArray("<qmx><objects>") + kObjects + collection.toUtf8() + "</objects></qmx>");
        setM(2);
        panel.reset(qobject_cast<TQMXCollectionControl *>(col()->CreateControl(nullptr, {}, {})));
    }
    TQMXCollection *col() { return qobject_cast<TQMXCollection *>(p.ObjectManager()->FindObject("C")); }
    void setM(int v) { qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject("m"))->SetValue(Variant(v)); }
    // Places the collection and answers the name of the object it shows,
    // or "!ERROR: " and the hint.
    QString place()
    {
        col()->PlaceControlItem(nullptr, panel.get());
        if (panel->HostedObject())
            return panel->HostedObject()->Name();
        auto *label = qobject_cast<TQMXEqLabel *>(panel->Hosted());
        return label ? label->GetText() + ": " + label->toolTip() : QStringLiteral("nothing");
    }
};

const QString kEnum = "<collection name='C' defobj='H0' enumvar='m'>"
                      "<object name='H1' cond=''/><object name='H2' cond=''/><object name='H3' cond=''/></collection>";

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(CollectionChoice, EnumerationVariablePicksAnItemOrTheDefault)
{
    Collections s(kEnum);
    EXPECT_EQ(s.place(), "H2");
    for (int m : {0, 4, -1}) {
        s.setM(m);
        EXPECT_EQ(s.place(), "H0") << m;
    }
    s.setM(3);
    EXPECT_EQ(s.place(), "H3");
    EXPECT_FALSE(s.panel->isEnabled()); // hosted displays take no input
}

TEST(CollectionChoice, SameChoiceKeepsItsControlAndANewOneFreesTheOld)
{
    Collections s(kEnum);
    s.place();
    QPointer<QWidget> first = s.panel->Hosted();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), s.panel.get());
    EXPECT_EQ(s.panel->size(), first->size());
    s.place();
    EXPECT_EQ(s.panel->Hosted(), first.data());
    s.setM(1);
    EXPECT_EQ(s.place(), "H1");
    EXPECT_NE(s.panel->Hosted(), first.data());
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    // The panel stands on the baseline of what it shows.
    int panelDescent = -1, hostedDescent = -2;
    EXPECT_TRUE(hosted::queryDescent(s.panel.get(), panelDescent));
    EXPECT_TRUE(hosted::queryDescent(s.panel->Hosted(), hostedDescent));
    EXPECT_EQ(panelDescent, hostedDescent);
}

TEST(CollectionChoice, ErrorsShowTheMarkWithTheirHint)
{
    struct Case {
        const char *collection;
        const char *shown;
    } cases[] = {
        {"<collection name='C' defobj='H0' enumvar='nosuch'><object name='H1'/></collection>",
         "!ERROR: Error obtaining integer value of enumeration variable."},
        {"<collection name='C' defobj='H0' enumvar='t'><object name='H1'/></collection>",
         "!ERROR: Error obtaining integer value of enumeration variable."},
        {"<collection name='C' defobj='H0' enumvar='m'><object name='H1'/><object name='Gone'/></collection>",
         "!ERROR: No object named Gone."},
        {"<collection name='C' defobj='Lost' enumvar='m'><object name='H1'/></collection>",
         "!ERROR: No default object named Lost."},
        {"<collection name='C' defobj='H0' enumvar='m'><object name='H1'/><object name='C'/></collection>",
         "!ERROR: Reference can not be another collection."},
        {"<collection name='C' defobj='H0' enumvar='m'><object name='H1'/><object name='S1'/></collection>",
         "!ERROR: Reference can only be an output object."},
    };
    for (const Case &c : cases) {
        Collections s(c.collection);
        if (QString(c.collection).contains("'t'"))
            qobject_cast<TQMXVariable *>(s.p.ObjectManager()->FindObject("t"))->SetValueText("two");
        EXPECT_EQ(s.place(), c.shown) << c.collection;
        EXPECT_FALSE(s.panel->isEnabled());
    }
}

TEST(CollectionChoice, ConditionsPickTheFirstTrueItem)
{
    Collections s("<collection name='C' defobj='H0' conditional='yes'>"
                  "<object name='H1' cond='~m = 1'/><object name='H2' cond='~m > 1'/><object name='H3' cond='~m > 0'/>"
                  "</collection>");
    EXPECT_EQ(s.place(), "H2");
    s.setM(1);
    EXPECT_EQ(s.place(), "H1");
    s.setM(0);
    EXPECT_EQ(s.place(), "H0"); // none true
    Collections none("<collection name='C' defobj='H3' conditional='1'/>");
    EXPECT_EQ(none.place(), "H3");
    // A condition that refers back to the collection is stopped.
    Collections loop("<collection name='C' defobj='H0' conditional='1'><object name='H1' cond='~C = 1'/></collection>");
    EXPECT_THROW(loop.col()->PlaceControlItem(nullptr, loop.panel.get()), QbException);
}

TEST(CollectionValue, ChosenObjectAnswersAndXmlRoundTrips)
{
    Collections s(kEnum);
    EXPECT_EQ(s.col()->GetPropValue(QString()).toString(), "@DIV{y;2}");
    s.setM(5);
    EXPECT_EQ(s.col()->GetPropText(QString()), "d = 0");
    Collections broken("<collection name='C' defobj='Lost' enumvar='m'/>");
    EXPECT_FALSE(broken.col()->GetPropValue(QString()).isValid());

    const QByteArray xml = s.col()->SaveToBytes();
    EXPECT_TRUE(xml.contains("defobj=\"H0\"") && xml.contains("enumvar=\"m\"")) << xml.constData();
    EXPECT_FALSE(xml.contains("conditional"));
    EXPECT_EQ(xml.count("<object "), 3);
    EXPECT_TRUE(xml.contains("cond=\"\""));
    Collections cond("<collection name='C' conditional='1'><OBJECT name='H1' cond='~m = 2'/></collection>");
    const QByteArray written = cond.col()->SaveToBytes();
    EXPECT_TRUE(written.contains("conditional=\"yes\"")) << written.constData();
    EXPECT_TRUE(written.contains("cond=\"~m = 2\""));
}
