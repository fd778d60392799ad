// A guided solution takes the steps marked "import" from its exercise: the
// text, the objects that text places (copied, with the exercise's values)
// and the exercise's own styles (as "EX_" styles).
#include "platform/richview/RVStyle.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXStep.h"
#include "problem/QMXWindowManager.h"

#include <gtest/gtest.h>

namespace {

void load(TQMXProblem &p, const char *body)
{
    p.AssignStyle(rv::StyleSheet());
    p.LoadFromBytes(QByteArray("<qmx version='4.1'>") + body + "</qmx>");
}

} // namespace

TEST(StepImport, TakesTextObjectsValuesAndStylesFromTheExercise)
{
    TQMXProblem exercise;
    load(exercise, "<styles><font name='Emph' base='Normal' bold='1'/></styles>"
                   "<objects><var name='cf' type='int'><constraint><limits><limit type='ge'>1</limit>"
                   "<limit type='le'>1000000</limit></limits></constraint></var></objects>"
                   "<windows><window name='w'><step name='calc'><rvxml><document><text textstyle='Emph'>Cash flow "
                   "</text><control br='0' data=\"name='cf'\"/></document></rvxml></step></window></windows>");
    exercise.ObjectManager()->ComputeValues();
    const QString exerciseValue = exercise.ExprContext()->GetValue(QStringLiteral("cf"), false).toString();

    TQMXProblem guided;
    load(guided, "<meta name='ProblemType' value='Guided'/>"
                 "<windows><window name='w'><step name='calc' import='1'><rvxml><document><text>old</text>"
                 "</document></rvxml></step><step name='lost' import='1'><rvxml><document><text>kept</text>"
                 "</document></rvxml></step></window></windows>");
    guided.ImportFromExercise(&exercise);
    EXPECT_EQ(guided.ObjectManager()->ExerciseProblem, nullptr);

    TQMXStep *calc = guided.GetWindowManager()->FindStep(QStringLiteral("calc"));
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->Content.contains(QStringLiteral("Cash flow"))) << calc->Content.toStdString();
    EXPECT_TRUE(calc->Content.contains(QStringLiteral("name='cf_EX_1'"))) << calc->Content.toStdString();
    EXPECT_TRUE(calc->Content.contains(QStringLiteral("EX_Emph"))) << calc->Content.toStdString();
    // The copy shows the exercise's value, also after the solution's values are drawn.
    TQMXNamedObject *copy = guided.ObjectManager()->FindObject(QStringLiteral("cf_EX_1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ImportedFrom, QStringLiteral("cf"));
    guided.ObjectManager()->ComputeValues();
    EXPECT_EQ(guided.ExprContext()->GetValue(QStringLiteral("cf_EX_1"), false).toString(), exerciseValue);
    // The exercise's style joins the solution's sheet as a standard style,
    // so the solution never writes it into its own styles section.
    const int style = guided.Styles()->findTextStyleByName(QStringLiteral("EX_Emph"));
    ASSERT_GE(style, 0);
    EXPECT_TRUE(guided.Styles()->textStyles[size_t(style)].standard);
    EXPECT_TRUE(guided.Styles()->textStyles[size_t(style)].bold);
    EXPECT_FALSE(QString::fromUtf8(guided.SaveToBytes(false)).contains(QStringLiteral("<font name=\"EX_Emph\"")));

    // A step the exercise lacks keeps its text and is logged.
    EXPECT_TRUE(guided.GetWindowManager()->FindStep(QStringLiteral("lost"))->Content.contains(QStringLiteral("kept")));
    EXPECT_TRUE(guided.Log().join(u'\n').contains(QStringLiteral("Could not find step <lost> in exercise to import into GS")));
}
