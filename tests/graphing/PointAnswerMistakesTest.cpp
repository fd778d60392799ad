// An author's slip in what a point answer accepts (a point or a tolerance
// that cannot be evaluated) never stops the student: it is named to the
// author (at load, or when first evaluated where it names a value of the
// problem), a point that cannot be evaluated is never matched, a tolerance
// that cannot be read is no tolerance, and grading, the correct answer and
// the solution texts go on without raising.
#include "graphing/NumberLineFixture.h"
#include "graphing/XYCursorFixture.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

namespace {

// A number line and an XY graph; the answer <f> is added on one of them.
QByteArray withAnswer(const char *answer)
{
    return QByteArrayLiteral(R"(<qmx version="4.1"><objects>
      <var name="e" type="real"><constraint><incl><expr>-1.5</expr></incl></constraint></var>
      <var name="s" type="text"><constraint><incl><expr>"abc"</expr></incl></constraint></var>
      <NumberLine name="NL1"><axis min="-5" max="0" tickspacing="0.5"/></NumberLine>
      <xygraph name="XY1"><xaxis min="0" max="10" tickspacing="1"/><yaxis min="0" max="10" tickspacing="1"/></xygraph>)") +
           answer + QByteArrayLiteral("</objects></qmx>");
}

struct Case {
    const char *answer;
    const char *message;      // one line of the load messages or the log
    bool atLoad;              // else logged when first evaluated
    double right, wrong;      // a response graded right and one graded wrong
    const char *solutionText; // the accepted points as the answer writes them
};

const Case kCases[] = {
    {R"(<nlcursor name="f" graph="NL1" format="#.#"><points><pt x="abc" y="0"/><pt x="~e" y="0"/></points></nlcursor>)",
     "[Warning] Number-line answer <f>: x=\"abc\" of <pt> in <points> is neither a number nor an expression with a "
     "number value; the point is never matched.",
     true, -1.5, 0, "(?,0.0)\r\n(-1.5,0.0)"},
    {R"(<nlcursor name="f" graph="NL1" format="#.#"><points><pt x="~qq0" y="0"/><pt x="~e" y="0"/></points></nlcursor>)",
     "[Warning] Number-line answer <f>: x=\"~qq0\" of <pt> in <points> names <qq0>, which is not an object of the "
     "problem; the point is never matched.",
     true, -1.5, 0, "(?,0.0)\r\n(-1.5,0.0)"},
    {R"(<nlcursor name="f" graph="NL1" format="#.#"><points><pt x="~s" y="0"/><pt x="~e" y="0"/></points></nlcursor>)",
     "[Warning] Number-line answer <f>: x=\"~s\" of <pt> in <points> has no number value; the point is never "
     "matched.",
     false, -1.5, 0, "(?,0.0)\r\n(-1.5,0.0)"},
    // A tolerance that cannot be read is none: only the exact value is right
    // (without one, the format's decimals would take -1.49).
    {R"(<nlcursor name="f" graph="NL1" format="#.#" tolerance="abc"><points><pt x="~e"/></points></nlcursor>)",
     "[Warning] Number-line answer <f>: tolerance=\"abc\" is neither a number nor an expression with a number value; "
     "no tolerance is used.",
     true, -1.5, -1.49, "(-1.5,0.0)"},
    {R"(<nlcursor name="f" graph="NL1" format="#.#" tolerance="1%"><points><pt x="~e"/></points></nlcursor>)",
     "[Warning] Number-line answer <f>: tolerance=\"1%\" is neither a number nor an expression with a number value; "
     "no tolerance is used.",
     true, -1.5, -1.49, "(-1.5,0.0)"},
    {R"(<nlcursor name="f" graph="NL1" format="#.#" tolerance="~tolx"><points><pt x="~e"/></points></nlcursor>)",
     "[Warning] Number-line answer <f>: tolerance=\"~tolx\" names <tolx>, which is not an object of the problem; no "
     "tolerance is used.",
     true, -1.5, -1.49, "(-1.5,0.0)"},
    {R"(<nlcursor name="f" graph="NL1" format="#.#" tolerance="~s"><points><pt x="~e"/></points></nlcursor>)",
     "[Warning] Number-line answer <f>: tolerance=\"~s\" has no number value; no tolerance is used.", false, -1.5,
     -1.49, "(-1.5,0.0)"},
    {R"(<xycursor name="f" graph="XY1"><points><pt x="abc" y="6"/><pt x="4" y="6"/></points></xycursor>)",
     "[Warning] Point answer <f>: x=\"abc\" of <pt> in <points> is neither a number nor an expression with a number "
     "value; the point is never matched.",
     true, 4, 0, "(?,6)\r\n(4,6)"},
    {R"(<xycursor name="f" graph="XY1"><points><pt x="~qq0" y="6"/><pt x="4" y="6"/></points></xycursor>)",
     "[Warning] Point answer <f>: x=\"~qq0\" of <pt> in <points> names <qq0>, which is not an object of the "
     "problem; the point is never matched.",
     true, 4, 0, "(?,6)\r\n(4,6)"},
    {R"(<xycursor name="f" graph="XY1"><points><pt x="4" y="~s"/><pt x="4" y="6"/></points></xycursor>)",
     "[Warning] Point answer <f>: y=\"~s\" of <pt> in <points> has no number value; the point is never matched.",
     false, 4, 0, "(4,?)\r\n(4,6)"},
};

// The response of either answer at x (an XY point at (x, 6)).
void respond(TQMXPointAnswer *answer, double x)
{
    if (auto *line = qobject_cast<TQMXNumberLineCursor *>(answer)) {
        line->Response = x;
    } else if (auto *xy = qobject_cast<TQMXXYCursor *>(answer)) {
        xy->ResponseX = x;
        xy->ResponseY = 6;
    }
}

} // namespace

TEST(PointAnswerMistakes, EachIsNamedAndGradingGoesOn)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.answer);
        TQMXProblem problem;
        problem.LoadFromBytes(withAnswer(c.answer));
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(problem.Messages().contains(message), c.atLoad) << problem.Messages().join('\n').toStdString();
        problem.ObjectManager()->ComputeValues();
        auto *answer = qobject_cast<TQMXPointAnswer *>(problem.ObjectManager()->FindObject(QStringLiteral("f")));
        ASSERT_TRUE(answer);
        TQMXControlInfo info;
        info.NamedObject = answer;
        for (const auto &[x, code] : {std::pair{c.right, gcCorrect}, {c.wrong, gcIncorrect}, {c.right, gcCorrect}}) {
            respond(answer, x);
            TQMXGradeCode graded = gcEmpty;
            EXPECT_NO_THROW(graded = answer->Grade(&info)) << x;
            EXPECT_EQ(graded, code) << x;
        }
        QString values;
        EXPECT_NO_THROW(answer->GetSolutionValuesText(values));
        EXPECT_EQ(values.toStdString(), c.solutionText);
        EXPECT_NO_THROW(answer->GetOutput());
        // Found when first evaluated, and said once however often graded.
        const QStringList logged = problem.Log().filter(message.mid(QStringLiteral("[Warning] ").size()));
        EXPECT_EQ(logged.size(), c.atLoad ? 0 : 1) << problem.Log().join('\n').toStdString();
    }
}

// Locked after a wrong answer, the answer shows no correct point it cannot
// evaluate: neither in its box (a "?") nor as a marker on the graph.
TEST(PointAnswerMistakes, ACorrectPointThatCannotBeEvaluatedIsNotShown)
{
    // Placed, answered wrong, shown the correct answer and locked.
    const auto lockedWrong = [](auto &s) {
        s.Place();
        EXPECT_EQ(s.cursor->Grade(&s.info), gcIncorrect);
        s.cursor->ShowCorrectAnswer(&s.info);
        s.cursor->LockInput(&s.info);
        const TKXGraphLabel *label = s.cursor->ScreenAnswerLabel();
        EXPECT_TRUE(label && !label->GetVisible());
    };
    graphingtest::NumberLineSetup line(R"(<NumberLine><axis min="-10" max="10" tickspacing="1"/></NumberLine>)",
                                       R"(<nlcursor graph="NL1" show="1"><points><pt x="abc"/></points></nlcursor>)");
    lockedWrong(line);
    EXPECT_EQ(line.Box()->GetText(), "?");
    graphingtest::XYCursorSetup xy(R"(<xycursor graph="XY1" show="1"><points><pt x="4" y="~nosuch"/></points>
        </xycursor>)");
    lockedWrong(xy);
    EXPECT_EQ(xy.box->GetText(), "(4,?)");
}
