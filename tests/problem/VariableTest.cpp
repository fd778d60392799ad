/*
 * Checks how problem variables are read from XML, drawn under their constraints, rounded,
 * displayed and saved. The tests build an objects section as text, load it into a problem, look
 * variables up by name through its object manager and compare value texts or error messages. Tests
 * of a single variable mostly redraw it with Regenerate and read it with GetValue, while tests of
 * variables that depend on each other run ComputeValues over the whole problem. Fixture installs a
 * seeded generator once the problem is loaded, so its draws repeat from run to run; tests that
 * load a bare TQMXProblem go without it.
 */
#include "common/TestSupport.h"
#include "expr/QMXValueKinds.h"
#include "problem/QMXVariable.h"
#include "platform/fp/Fp.h"
#include "platform/random/Random.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iomanip>
#include <map>
#include <set>

namespace {

// The objects are inserted as raw markup, so a caller has to write characters such as > and & in
// escaped form itself.
QByteArray doc(const QString &objects) { return "<qmx><objects>" + objects.toUtf8() + "</objects></qmx>"; }

// A problem loaded from an objects section, with a seeded random source.
struct Fixture {
    TQMXProblem p;
    // The fixed seed makes the sampling tests below repeatable: a set of seen values that is
    // complete once stays complete on the next run.
    Random random{1234};
    explicit Fixture(const QString &objects)
    {
        p.LoadFromBytes(doc(objects));
        // The context keeps the address of this fixture's own generator, so a fixture has to stay
        // where it was built; a copy would still draw from the first one's generator.
        p.ExprContext()->RandomOverride = &random;
    }
    // The cast gives null when the object found is not a variable. Callers use the result
    // unchecked, so the name has to match one in the XML given to the constructor.
    TQMXVariable *var(const char *name) { return qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject(name)); }
    // Draws the variable's value anew and answers its text.
    QString draw(const char *name)
    {
        // Regenerate comes first because GetValue alone would answer the value already stored.
        // Errors from either call pass through to the caller, which GenerationErrors relies on.
        TQMXVariable *v = var(name);
        v->Regenerate();
        return v->GetValue().toString();
    }
};

// Turns a thrown QbException into its message so that a test can compare it as text. Other
// exception types pass through and fail the test, and a call that throws nothing gives the marker
// text, which matches no expected message.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const QbException &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Wraps the constraint markup in a single constraint element; attrs goes inside the var tag, for
// example group='g'. All three texts are filled in by one arg call, so a percent sign followed by
// a digit in the constraint is not taken for another placeholder.
QString intVar(const char *name, const QString &constraint, const QString &attrs = {})
{
    return QStringLiteral("<var name='%1' type='int' %2><constraint>%3</constraint></var>").arg(name, attrs, constraint);
}

QString limits(const QString &inner) { return "<limits>" + inner + "</limits>"; }

} // namespace

// Covers two kinds of failure with the same outcome. A missing, misspelt or unknown type on the
// var itself leaves the variable out, and so does an unknown type deeper down, on a limit or a
// cvalue of a variable whose own type is good.
TEST(Variable, ReadingRejectsBadTypes)
{
    const struct {
        const char *xml;
        const char *message;
    } cases[] = {
        {"<var name='a'/>", "[Warning] Invalid type <> for variable <a>: it has no type=\"...\" (one of int, real, text, "
                            "symbolic, math); the variable is left out."},
        {"<var name='a' Type='INT'/>",
         "[Warning] Invalid type <> for variable <a>: it has no type=\"...\"; Type=\"INT\" is not read (did you mean "
         "type=\"INT\"?); the variable is left out."},
        {"<var name='a' tpye='real'/>",
         "[Warning] Invalid type <> for variable <a>: it has no type=\"...\"; tpye=\"real\" is not read (did you mean "
         "type=\"real\"?); the variable is left out."},
        {"<var name='b' type='float'/>", "[Warning] Invalid type <float> for variable <b>: the type is one of int, real, "
                                         "text, symbolic, math; the variable is left out."},
        {"<var name='c' type='int'><constraint><limits><limit type='gg'>1</limit></limits></constraint></var>",
         "Invalid type <gg> for limit constraint"},
        {"<var name='d' type='int'><constraint><cvalue type='xx'><expr>1</expr></cvalue></constraint></var>",
         "Invalid type <xx> for constraint"},
        {"<var name='e' type=' Inte '/>", "[Warning] Invalid type < Inte > for variable <e>: the type is one of int, "
                                          "real, text, symbolic, math (did you mean \"int\"?); the variable is left out."},
        {"<var name='f' type='&#233;nt'/>", "[Warning] Invalid type <\u00e9nt> for variable <f>: the type is one of "
                                            "int, real, text, symbolic, math (did you mean \"int\"?); the variable is "
                                            "left out."},
    };
    for (const auto &c : cases) {
        // A new problem for each case keeps the object count and the messages of one case from
        // counting towards the next.
        TQMXProblem p;
        p.LoadFromBytes(doc(QLatin1String(c.xml)));
        EXPECT_EQ(p.ObjectManager()->GetObjectCount(), 0) << c.xml;
        // The expected text is searched for within the joined messages, so further text around it
        // does not matter. It is read as UTF-8 because one case expects an accented letter, which
        // its XML writes as a character reference.
        EXPECT_NE(p.Messages().join("\n").indexOf(QString::fromUtf8(c.message)), -1) << p.Messages().join("\n").toStdString();
    }
    // Type words are read without regard to case or surrounding blanks,
    // however the value is written.
    const std::pair<const char *, TQMXVariableType> accepted[] = {
        {" INT\t", vtInt}, {"Real", vtReal}, {"&#116;ext", vtText}, {"&#x20;symbolic", vtSymbolic}};
    for (const auto &[type, expected] : accepted) {
        TQMXProblem p;
        p.LoadFromBytes(doc(QStringLiteral("<var name='v' type='%1'><constraint><incl><expr>1</expr></incl></constraint></var>")
                                .arg(QLatin1String(type))));
        auto *v = qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject("v"));
        // A null here ends the test at once, since the next line reads through the pointer.
        ASSERT_NE(v, nullptr) << type << ": " << p.Messages().join("\n").toStdString();
        EXPECT_EQ(v->VarType, expected) << type;
    }
}

// Loads the older cvalue form and expects it to be saved in the newer elements: ge becomes limits,
// eq becomes incl, ne becomes excl and cond becomes cond. The cvalue condition ~w > 2 comes after
// the plain ~w > 1 and replaces it, so just the second is written out.
TEST(Variable, XmlRoundTripWritesConstraintValuesAsLimits)
{
    const QString in = QStringLiteral(
        "<var name='v' type='REAL' format='#.##' group='g' emptyexpr='0' usemma='1'>"
        "<constraint prime='1'><cond>~w &gt; 1</cond><rprime>6</rprime>"
        "<cvalue type='ge'><expr>1</expr><expr>2</expr></cvalue><cvalue type='eq'><expr>3</expr></cvalue>"
        "<cvalue type='ne'><expr>4</expr></cvalue><cvalue type='cond'><expr>~w &gt; 2</expr></cvalue></constraint>"
        "<constraint><limits><limit type='lt'>9</limit></limits><excl><expr>5</expr><expr>6</expr></excl></constraint>"
        "<initvalues><expr>1.5</expr><expr>2.5</expr></initvalues></var>");
    TQMXProblem p;
    p.LoadFromBytes(doc(in));
    ASSERT_TRUE(p.Messages().isEmpty()) << p.Messages().join("\n").toStdString();
    auto *v = qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject("v"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->VarType, vtReal);
    ASSERT_EQ(v->Constraints.size(), 2u);
    // One cvalue of type ge with two expressions yields two separate limits, >=1 and >=2. The eq
    // and ne values do not count here because they go to the inclusion and exclusion lists.
    EXPECT_EQ(v->Constraints[0]->Limits.size(), 2u);
    EXPECT_EQ(v->Constraints[0]->GetText(), "?(~w > 2) , >=1, >=2, =3, <>4, Prime, RPrime[6]");
    EXPECT_EQ(v->GetConstraintsText(), "?(~w > 2) , >=1, >=2, =3, <>4, Prime, RPrime[6]\r\n<9, <>[5,6]\r\nIV[1.5,2.5]");

    const QByteArray out = p.SaveToBytes(false);
    const QString objects = xml::XmlDocument::parse(out).documentElement().firstChildElement("objects").toString();
    // usemma is written only for math variables.
    EXPECT_EQ(objects,
              "<objects><var name=\"v\" type=\"real\" format=\"#.##\" group=\"g\" emptyexpr=\"0\">"
              "<constraint prime=\"1\"><cond>~w &gt; 2</cond><rprime>6</rprime>"
              "<limits><limit type=\"ge\">1</limit><limit type=\"ge\">2</limit></limits>"
              "<incl><expr>3</expr></incl><excl><expr>4</expr></excl></constraint>"
              "<constraint><limits><limit type=\"lt\">9</limit></limits><excl><expr>5</expr><expr>6</expr></excl></constraint>"
              "<initvalues><expr>1.5</expr><expr>2.5</expr></initvalues></var></objects>");
    // Written and read again, the same document.
    TQMXProblem again;
    again.LoadFromBytes(out);
    // Saving what was just saved has to change nothing, so the conversion from cvalue is complete
    // after one pass.
    EXPECT_EQ(xml::XmlDocument::parse(again.SaveToBytes(false)).documentElement().firstChildElement("objects").toString(),
              objects);
}

// Covers the defaults that apply when no format is given, and when a variable counts as random.
TEST(Variable, FormatsAndRandomness)
{
    Fixture f("<var name='r' type='real'/><var name='i' type='int'/>"
              "<var name='one' type='int'><constraint><incl><expr>1</expr></incl></constraint></var>"
              "<var name='onep' type='int'><constraint prime='1'><incl><expr>1</expr></incl></constraint></var>");
    EXPECT_EQ(f.var("r")->GetFormat(), "-.###");
    EXPECT_EQ(f.var("i")->GetFormat(), "#");
    f.var("i")->SetFormat("#");
    // Setting the mask an int variable has by default leaves the stored format empty, whereas a
    // different mask is kept as given.
    EXPECT_EQ(f.var("i")->Format, "");
    f.var("i")->SetFormat("#,###");
    EXPECT_EQ(f.var("i")->Format, "#,###");
    // A single included value with no further condition leaves nothing to draw. The same list with
    // prime='1' does count as random.
    EXPECT_FALSE(f.var("one")->IsRandom());
    EXPECT_TRUE(f.var("onep")->IsRandom());
    // The three decimals come from the default real mask -.###, as the XML gives this variable no
    // format.
    EXPECT_EQ(f.var("r")->MaskInfo.Decimals, 3);
}

// An integer variable's value is written rounded as its mask rounds it:
// halves away from zero, a negative that rounds to zero without its sign.
TEST(Variable, IntegerValuesRoundAsWritten)
{
    Fixture f(intVar("i", limits("<limit type='ge'>1</limit>")));
    const std::pair<double, const char *> cases[] = {
        {2.4, "2"},          {2.5, "3"},          {2.6, "3"},           {-2.5, "-3"},   {-2.4, "-2"},
        {-0.3, "0"},         {-0.5, "-1"},        {0.495, "0"},         {0.505, "1"},   {2.675, "3"},
        {1234.5, "1235"},    {999999.9, "1000000"}, {-1234.49, "-1234"}, {1e15 + 0.5, "1000000000000001"}};
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(f.var("i")->FormatValue(value), QString::fromLatin1(text));
    }
}

// Any value, near a half or not, of any size, comes out of an integer
// variable as the mask "#" writes it.
TEST(Variable, IntegerValuesMatchTheMaskAtEverySize)
{
    Fixture f(intVar("i", limits("<limit type='ge'>1</limit>")));
    TQMXProblemContext &ctx = *f.p.ExprContext();
    Random random(99);
    for (int k = 0; k < 4000; ++k) {
        const double scale = std::pow(10.0, random.nextInt(17) - 2);
        double value = (random.next() * 2 - 1) * scale;
        // Every fourth value is moved close to a half, where rounding mistakes show. With a draw
        // between 0 and 1 the last term adds at most 0.02 either way, so 7.3 becomes something
        // from 7.48 to 7.52. The half takes the sign of the value, which keeps negative values
        // near a half too.
        if (k % 4 == 0) // near a half
            value = std::trunc(value) + (value < 0 ? -0.5 : 0.5) + (random.next() - 0.5) * 0.04;
        // Seventeen significant digits are enough to reproduce a double exactly, so a failing
        // value can be pasted back into a case.
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << value);
        ASSERT_EQ(f.var("i")->FormatValue(value), ctx.FormatNumber(value, QStringLiteral("#")));
    }
}

// With 6000 draws each face is expected 1000 times. A face drawn 1050 times adds 50 * 50 / 1000 =
// 2.5 to the sum.
TEST(Variable, DieLikeVariablePassesChiSquare)
{
    Fixture f(intVar("d", limits("<limit type='ge'>1</limit><limit type='le'>6</limit>")));
    std::map<int, int> counts;
    const int n = 6000;
    for (int i = 0; i < n; ++i)
        ++counts[f.draw("d").toInt()];
    // This has to hold before the sum is taken: a face that never came up has no entry in the map,
    // so its term of 1000 would be missing from chi and the test could pass wrongly.
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 6);
    double chi = 0;
    for (const auto &[face, c] : counts)
        chi += (c - n / 6.0) * (c - n / 6.0) / (n / 6.0);
    EXPECT_LT(chi, 20.52); // 5 degrees of freedom, p = 0.001
}

// Covers strict limits, the decimals of a real, and how constraints of one variable combine. For
// m, w is fixed at 5, so the constraint with ~w = 5 applies, while the one with ~w = 6 is passed
// over together with its lower limit of 50.
TEST(Variable, RangesStepsAndMergedConstraints)
{
    Fixture f(intVar("open", limits("<limit type='gt'>1</limit><limit type='lt'>6</limit>")) +
              "<var name='r' type='real' format='#.##'><constraint>" + limits("<limit type='ge'>1</limit><limit type='le'>2</limit>") +
              "</constraint></var>" + "<var name='w' type='int'><constraint><incl><expr>5</expr></incl></constraint></var>" +
              "<var name='m' type='int'><constraint>" + limits("<limit type='ge'>10</limit><limit type='le'>100</limit>") +
              "</constraint><constraint><cond>~w = 5</cond>" + limits("<limit type='le'>12</limit>") +
              "</constraint><constraint><cond>~w = 6</cond>" + limits("<limit type='ge'>50</limit>") + "</constraint></var>");
    std::set<QString> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(f.draw("open"));
    // Both limits are strict, so 1 and 6 themselves must not appear. Comparing whole sets checks
    // this and also that each value between them was reached.
    EXPECT_EQ(seen, (std::set<QString>{"2", "3", "4", "5"}));
    for (int i = 0; i < 200; ++i) {
        const QString t = f.draw("r");
        const double x = t.toDouble();
        EXPECT_GE(x, 1.0);
        EXPECT_LE(x, 2.0);
        // Values lie between 1 and 2, so a final 0 could only be a padded decimal: the mask #.##
        // writes 1.5, not 1.50.
        EXPECT_FALSE(t.endsWith('0')) << t.toStdString();
        // Counts the characters after the point: "1.25" gives 4 - 1 - 1 = 2. For "1" or "2"
        // indexOf answers -1 and the count is 1 + 1 - 1 = 1, so whole numbers pass as well.
        EXPECT_LE(t.size() - t.indexOf('.') - 1, 2) << t.toStdString();
    }
    // The second constraint's condition holds: its upper limit replaces 100, the lower 10 stays.
    seen.clear();
    for (int i = 0; i < 200; ++i)
        seen.insert(f.draw("m"));
    EXPECT_EQ(seen, (std::set<QString>{"10", "11", "12"}));
}

// Each variable is broken in one way: limits that cross, a limit that refers to its own variable,
// one open side, no constraint, and a group without an inclusion list.
TEST(Variable, GenerationErrors)
{
    Fixture f(intVar("c", limits("<limit type='ge'>5</limit><limit type='le'>4</limit>")) +
              intVar("self", limits("<limit type='ge'>~self</limit><limit type='le'>4</limit>")) +
              intVar("half", limits("<limit type='ge'>1</limit>")) +
              "<var name='none' type='int'/>" +
              intVar("grp", limits("<limit type='ge'>1</limit><limit type='le'>4</limit>"), "group='g'"));
    // Draws anew on each call, so a variable that is asked twice has to fail twice.
    const auto err = [&](const char *name) { return errorOf([&] { f.draw(name); }); };
    EXPECT_EQ(err("c"), "Maximum and minimum constraints conflict for variable <c>");
    EXPECT_NE(err("self").indexOf("Circular reference evalulating variable <self>"), -1) << err("self").toStdString();
    EXPECT_EQ(err("none"), "Constraint not set for variable none");
    EXPECT_EQ(err("grp"), "Variable <grp> must have an inclusion set in order to use a group id.");
    // An open side is an ordinary constraint error and leaves no infinite value behind.
    EXPECT_THROW(f.draw("half"), TQMXConstraintException);
    EXPECT_NE(err("half").indexOf("not bounded"), -1);
    // Checked after several failed draws, none of which may leave a value stored.
    EXPECT_TRUE(f.var("half")->StoredValue().isEmpty());
    // Misuse of a group raises the fatal exception type, unlike the open limit above, so code that
    // tells the two types apart depends on this.
    EXPECT_THROW(f.draw("grp"), TQMXConstraintFatalException);
}

// Exclusions, limits and the relatively prime condition all act as filters on the inclusion list.
// In b the list 2, 3, 4 loses 3 to the exclusion and 2 to the limit, which leaves 4.
TEST(Variable, InclusionsAndExclusions)
{
    const QString incl = "<incl><expr>2</expr><expr>3</expr><expr>4</expr></incl>";
    Fixture f(intVar("a", incl + "<excl><expr>3</expr></excl>") +
              intVar("b", incl + "<excl><expr>3</expr></excl>" + limits("<limit type='ge'>4</limit>")) +
              intVar("c", incl + "<excl><expr>3</expr><expr>4</expr></excl>" + limits("<limit type='ge'>4</limit>")) +
              intVar("p", "<incl><expr>4</expr><expr>5</expr><expr>6</expr><expr>7</expr></incl><rprime>6</rprime>"));
    std::set<QString> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(f.draw("a"));
    EXPECT_EQ(seen, (std::set<QString>{"2", "4"}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(f.draw("b"), "4");
    // Here 3 and 4 are excluded and 2 lies below the limit, so nothing is left and the draw must
    // report it rather than fall back on a listed value.
    EXPECT_EQ(errorOf([&] { f.draw("c"); }), "Could not find acceptable value from inclusion list for variable <c>");
    // Relatively prime to 6 among 4..7: 5 and 7.
    seen.clear();
    for (int i = 0; i < 100; ++i)
        seen.insert(f.draw("p"));
    EXPECT_EQ(seen, (std::set<QString>{"5", "7"}));
}

// Variables that share a group id take the item at the same place in their lists, even when their
// types differ, as with the text x and the integer y.
TEST(Variable, GroupsDrawTheSamePosition)
{
    const QString three = "<constraint><incl><expr>\"a\"</expr><expr>\"b\"</expr><expr>\"c\"</expr></incl></constraint>";
    const QString nums = "<constraint><incl><expr>1</expr><expr>2</expr><expr>3</expr></incl></constraint>";
    Fixture f("<var name='x' type='text' group='g'>" + three + "</var><var name='y' type='int' group='g'>" + nums +
              "</var><var name='z' type='text' group='h'>" + three +
              "</var><var name='short' type='text' group='h'><constraint><incl><expr>\"a\"</expr><expr>\"b\"</expr></incl></constraint></var>");
    TQMXObjectManager *m = f.p.ObjectManager();
    std::set<QString> pairs;
    for (int i = 0; i < 60; ++i) {
        // Values are reset before both members are redrawn, so each pair is formed within one pass
        // and does not mix with the pass before.
        m->ResetValues();
        f.var("x")->Regenerate();
        f.var("y")->Regenerate();
        const QString x = f.var("x")->GetValue().toString();
        const QString y = f.var("y")->GetValue().toString();
        pairs.insert(x + y);
    }
    // The exact set rules out mixed pairs such as a2 and also requires all three positions to turn
    // up in the 60 passes.
    EXPECT_EQ(pairs, (std::set<QString>{"a1", "b2", "c3"}));
    // z is valued first, so group h is already in use with a list of three items when the variable
    // with two items joins it.
    f.var("z")->GetValue();
    EXPECT_THROW(f.var("short")->GetValue(), TQMXConstraintFatalException);
}

// Runs the same four variables through random, default, custom and random initial values by
// changing the problem's mode between passes.
TEST(Variable, InitialValueModes)
{
    const QString vars =
        "<var name='a' type='int'><constraint><limits><limit type='ge'>0</limit><limit type='le'>9</limit></limits></constraint>"
        "<initvalues><expr>1</expr><expr>2</expr><expr>3</expr></initvalues></var>"
        "<var name='b' type='text'><constraint><incl><expr>\"q\"</expr></incl></constraint>"
        "<initvalues><expr>\"x\"</expr><expr>\"y\"</expr><expr>\"z\"</expr></initvalues></var>"
        "<var name='c' type='int'><constraint><incl><expr>5</expr></incl></constraint><initvalues><expr>7</expr></initvalues></var>"
        "<var name='s' type='symbolic'><constraint><incl><expr>x</expr></incl></constraint>"
        "<initvalues><expr>~a*y</expr></initvalues></var>";
    Fixture f(vars);
    TQMXProblem &p = f.p;
    const auto values = [&] {
        // The mode is set on the problem, so values are computed again before they are read;
        // without this the texts of the previous mode could still be stored.
        p.ObjectManager()->ComputeValues();
        return f.var("a")->GetValue().toString() + f.var("b")->GetValue().toString() + f.var("c")->GetValue().toString();
    };
    // a is random here, so its text is cut off. That works because its limits of 0 to 9 keep it to
    // a single character.
    EXPECT_EQ(values().mid(1), "q5"); // random values
    p.UsingInitialValues = qmxDefaultInitialValues;
    EXPECT_EQ(values(), "1x7");
    EXPECT_EQ(p.InitialValueIndex, 0);
    // The initial value ~a*y is filled in with a's own initial value of 1, while y stays a symbol.
    EXPECT_EQ(f.var("s")->GetValue().toString(), "1*y");
    p.UsingInitialValues = qmxCustomInitialValues;
    // The index counts from zero, so 2 picks the third items, 3 and "z".
    p.CustomInitialValue = 2;
    p.ObjectManager()->ComputeValues();
    EXPECT_EQ(f.var("a")->GetValue().toString() + f.var("b")->GetValue().toString(), "3z");
    // Seeds the shared generator, which is separate from the fixture's own, so that draws made
    // from it by earlier tests have no effect here.
    Random::global().seed(7);
    p.UsingInitialValues = qmxRandomInitialValues;
    std::set<QString> seen;
    for (int i = 0; i < 40; ++i) {
        // The problem keeps the chosen index, as the 0 in default mode showed. Setting it back to
        // -1 before each pass lets a new one be chosen.
        p.InitialValueIndex = -1;
        const QString v = values();
        // Same index for every variable; an index beyond c's one item gives its first.
        EXPECT_TRUE(v == "1x7" || v == "2y7" || v == "3z7") << v.toStdString();
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Only a = 1 or a = 2 leaves room for a b of at most 3, so eight of the ten values of a make the
// pass fail. The constraint that refers to ~a has the condition 1, which holds in each pass.
TEST(Variable, ValuePassesRetryUntilConstraintsHold)
{
    // b must exceed a; a draws from 1..10 and b from 1..3, so many passes fail and retry.
    Fixture f(intVar("a", limits("<limit type='ge'>1</limit><limit type='le'>10</limit>")) +
              "<var name='b' type='int'><constraint>" + limits("<limit type='ge'>1</limit><limit type='le'>3</limit>") +
              "</constraint><constraint><cond>1</cond><limits><limit type='gt'>~a</limit></limits></constraint></var>");
    for (int i = 0; i < 20; ++i) {
        f.p.ObjectManager()->ComputeValues();
        // Looks at the stored value first, because GetValue draws a value when none is stored and
        // would hide a pass that ended without one.
        ASSERT_FALSE(f.var("b")->StoredValue().isEmpty());
        EXPECT_GT(f.var("b")->GetValue().toInt(), f.var("a")->GetValue().toInt());
    }
}

// Covers the markup put around formatted numbers and the treatment of a value equal to emptyexpr.
TEST(Variable, DisplayTextAndEmptyValue)
{
    Fixture f("<var name='r' type='real' format='#,###.#'/><var name='e' type='int' emptyexpr='-1'/>"
              "<var name='t' type='text'/>");
    TQMXVariable *r = f.var("r");
    const struct {
        const char *value;
        const char *display;
    } cases[] = {{"1,234.5", "@CNUM{1234.5}"}, {"$12.5", "@CURR{12.5}"}, {"(12.5)", "@NEGP{12.5}"}, {"3.5", "3.5"}};
    for (const auto &c : cases) {
        r->SetValueText(c.value);
        // The wrapper depends on how the number was typed: commas, a dollar sign or parentheses.
        // The signs themselves are dropped from the text inside, and a plain number gets no
        // wrapper.
        EXPECT_EQ(r->GetDisplayText(), c.display) << c.value;
    }
    // The value left from the last case, so the order of the cases matters here.
    EXPECT_DOUBLE_EQ(r->GetValue().toDouble(), 3.5);
    TQMXVariable *e = f.var("e");
    // Typing the emptyexpr value makes the variable blank: its display, equation and value texts
    // are all empty, yet its default property still answers -1 for use in calculations.
    e->SetValueText("-1");
    EXPECT_EQ(e->GetDisplayText(), "");
    EXPECT_EQ(e->GetEqText(), "");
    EXPECT_EQ(e->ValueText, "");
    EXPECT_EQ(qmxFromQVariant(e->GetPropValue("")).toDouble(), -1.0);
    EXPECT_EQ(e->GetPropValue("").toString(), "-1");
    EXPECT_EQ(f.var("t")->HasProperty("EQ"), true);
}

// Saves a drawn value, replaces it by a new draw and loads it back. The wide range of 1 to 1000
// makes it unlikely that a new draw equals the saved value by chance.
TEST(Variable, ReviewStateRoundTrip)
{
    Fixture f(intVar("a", limits("<limit type='ge'>1</limit><limit type='le'>1000</limit>")) +
              "<var name='m' type='math' usemma='1'><constraint><incl><expr>1</expr></incl></constraint></var>");
    xml::XmlDocument d = xml::XmlDocument::parse(QByteArray("<review/>"));
    xml::XmlElement root = d.documentElement();
    const QString drawn = f.var("a")->GetValue().toString();
    xml::XmlElement state = f.var("a")->SaveState(root);
    EXPECT_EQ(state.attribute("value"), drawn);
    f.var("a")->Regenerate();
    f.var("a")->LoadState(state);
    EXPECT_TRUE(f.var("a")->ValueFixed);
    // A loaded value is fixed, so the reset must not discard it and the next read must give the
    // saved text again.
    f.var("a")->ResetValue();
    EXPECT_EQ(f.var("a")->GetValue().toString(), drawn);
    // A stored math error leaves the value to be drawn again.
    xml::XmlElement bad = root.appendElement("m");
    // The text stands in for a value stored together with an error; it must not be taken over as
    // the variable's value.
    bad.setAttribute("value", "zzz");
    bad.setAttribute("mmaerror", "1");
    f.var("m")->LoadState(bad);
    EXPECT_TRUE(f.var("m")->MathError);
    EXPECT_TRUE(f.var("m")->StoredValue().isEmpty());
}

// Runs one value pass over a problem of 300 objects read from a data file. No seeded generator is
// installed, so the checks are written to hold whichever values are drawn.
TEST(Variable, FixtureValuePassesGiveEveryVariableAValue)
{
    TQMXProblem p;
    p.LoadFromFile(testsupport::fixturePath("problem/values300.qmx"));
    ASSERT_TRUE(p.Messages().isEmpty()) << p.Messages().join("\n").toStdString();
    TQMXObjectManager *m = p.ObjectManager();
    ASSERT_EQ(m->GetObjectCount(), 300);
    m->ComputeValues();
    // An empty log shows that the pass went through without reporting anything.
    EXPECT_TRUE(p.Log().isEmpty()) << p.Log().join("\n").toStdString();
    QString group;
    for (int i = 0; i < m->GetObjectCount(); ++i)
        if (auto *v = qobject_cast<TQMXVariable *>(m->GetObject(i))) {
            EXPECT_FALSE(v->StoredValue().isEmpty()) << v->Name().toStdString();
            if (v->Group == "g") {
                // The first member of group g found supplies the text the later ones must equal. A
                // shared position gives equal texts only if the members' lists hold the same item
                // there, so the data file has to keep those lists alike.
                if (group.isEmpty())
                    group = v->GetValue().toString();
                EXPECT_EQ(v->GetValue().toString(), group);
            }
        }
}
