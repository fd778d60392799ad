// An author checking a problem through the host program: each common
// mistake, one small document apiece, is named in the load messages or in
// the problem's log the first time it matters, instead of reaching the
// student as a silent wrong grade, "!ERROR" or an empty page. The examples
// an author copies load clean, and the format reference lists every
// attribute the load checks.
#include "HostRunner.h"
#include "graphing/tools/DrawnShapeKinds.h"

#include "problem/QMXKindFormat.h"
#include "problem/QMXObjectKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

using namespace hostrunner;

struct Mistake {
    const char *fixture; // under tests/fixtures/authoring
    const char *message; // one whole line of the load messages or the log
    // The student's steps, "|" between commands; by default an answer is
    // typed into <f> and checked.
    const char *script = "focus f|type 1000|click btnCheckAnswer";
    // The student finishes in spite of the mistake (see expectFinished).
    bool finishes = false;
    // A text the last review data holds, when given.
    const char *reviewHas = nullptr;
};

// A point answer <f> of three tries beside a field <g> answered right, and
// Check Answer once more than the tries allow.
constexpr const char *kChecksPastTheLimit = "focus g|type 5|click btnCheckAnswer|click btnCheckAnswer|"
                                            "click btnCheckAnswer|click btnCheckAnswer|get ReviewData";

// What the review data holds once the problem's answers are checked once:
// all right (the problem is complete), or one wrong (a try is used).
constexpr const char *kGradedRight = "state=\"complete\"";
constexpr const char *kGradedWrong = "tries=\"1\"";
// The point answer <f> at its start beside a field <g> answered right.
constexpr const char *kCheckedAtStart = "focus g|type 5|click btnCheckAnswer|get ReviewData";

const Mistake kMistakes[] = {
    {"unknown-rule",
     "[Warning] Field <f>: rule=\"numerik\" is not one of anyform, similarform, exact, text, reducednum, numeric, "
     "numericfrac, numericmult, noevalfrac, noreducefrac, nodecimalequiv (did you mean \"numeric\"?); \"anyform\" is "
     "used."},
    {"misspelt-attribute", "[Warning] Field <f>: unknown attribute \"rul\" is ignored (did you mean \"rule\"?)."},
    {"tolerance-not-number",
     "[Warning] Field <f>: the tolerance \"one cent\" is not a number; no tolerance is used."},
    // A tolerance below 0 or too wide to grade by is none: the right
    // answer stays right, and the author is told at load.
    {"tolerance-below-zero", "[Warning] Field <f>: tol=\"-1\" is below 0; no tolerance is used.",
     "focus f|type 1000|click btnCheckAnswer|get ReviewData", false, kGradedRight},
    {"tolerance-too-wide",
     "[Warning] Field <f>: tol=\"1e400\" is so wide it accepts every answer; no tolerance is used.",
     "focus f|type 5|click btnCheckAnswer|get ReviewData", false, kGradedWrong},
    {"solution-missing-variable",
     "[Warning] Field <f>: the solution \"~future\" names <future>, which is not an object of the problem."},
    {"solution-syntax-error", "[Warning] Field <f>: the solution \"~face*(1+0.05\" cannot be read: \")\" expected; "
                              "it matches no answer."},
    {"figure-missing-variable",
     "[Warning] Figure fig: the text \"~facee\" names <facee>, which is not a variable of the problem."},
    {"fillin-correct-out-of-choices",
     "[Warning] Fill-in <f>: correct=\"5\" is not one of its 2 choices (0 to 1); the first choice is graded correct."},
    {"fillin-no-choices", "[Warning] Fill-in <f> has no choices; it shows an empty box and is left out of grading."},
    {"control-missing-object",
     "[Warning] A control in the text names <nosuch>, which is not an object of the problem; nothing is shown."},
    {"unknown-object-tag",
     "[Warning] Line 5: <feild> name=\"pv\" is not a kind of object and is ignored (did you mean <field>?); the object "
     "tags are field, multchoice, var, formula, mathimage, figure, fillin, acctable, collection, sdgrapher, xygraph, "
     "numberline, timeline, barchart, piechart, xycursor, array, nlcursor, essay, popupstep, detourlink."},
    {"plot-missing-variable",
     "[Warning] XY graph <g>: fx=\"~aa-~b*x\" of <plot> names <aa>, which is not an object of the problem."},
    // "~aa" where a variable "a" exists: the run names "aa", not the letter left over.
    {"plot-missing-variable", "Variable <aa> does not exist."},
    {"point-missing-graph", "[Warning] Point answer <f>: graph=\"market\" names no XY graph of the problem; the "
                            "answer cannot be shown or given."},
    {"collection-contains-itself", "[Warning] Collection <Hint1> contains itself; the student would see \"!ERROR\"."},
    // Drawing graphers.
    {"drawing-missing-graph", "[Warning] Drawing grapher <f>: graph=\"markt\" names no XY graph of the problem; "
                              "nothing can be drawn and the answer cannot be graded."},
    {"drawing-rule-names-nothing", "[Warning] Drawing grapher <f>: the rule \"@S3.HasPositiveSlope\" can never hold: "
                                   "Object <S3> not found in list of available objects."},
    {"drawing-rule-parse-error", "[Warning] Drawing grapher <f>: the rule \"@S2.HasPositiveSlope and (\" can never "
                                 "hold: Error in expression: @S2.HasPositiveSlope and (\r\ninvalid Expression near "
                                 "column 27"},
    {"drawing-answer-point-not-number",
     "[Warning] Drawing grapher <f>: x=\"abc\" of <point> in <object> in <answer> is neither a number nor an "
     "expression with a number value; the object cannot be drawn."},
    {"drawing-requires-nothing", "[Warning] Drawing grapher <f> requires no object (it has no <reqobject>); an empty "
                                 "graph is graded correct.", "click btnCheckAnswer"},
    {"drawing-duplicate-required",
     "[Warning] Drawing grapher <f>: two <reqobject> elements have name=\"S2\"; only the first can be referred to."},
    {"drawing-required-type",
     "[Warning] Drawing grapher <f>: type=\"lyne\" of <reqobject> is not one of line, circle, parabola, point, "
     "triangle, rectangle, curve3, curve4, arrow1, arrow2, region, polygon{required}, lineorcurve (did you mean \"line\"?); "
     "\"line\" is used."},
    {"drawing-answer-type",
     "[Warning] Drawing grapher <f>: type=\"lnie\" of <object> in <answer> is not one of line, circle, parabola, point, "
     "triangle, rectangle, curve3, curve4, arrow1, arrow2, text, region, polygon{added} (did you mean \"line\"?); the "
     "object is skipped."},
    // Sliders and plot links of an XY graph.
    {"interaction-missing-plot", "[Warning] XY graph <coffee>: plotlinks=\"suply.YY\" of <interaction> in <plot> "
                                 "\"suply.YY\" names no plot; the link is left out."},
    {"slider-reversed-range",
     "[Warning] XY graph <coffee>: the slider of <pt> has min 10 above max 0; the ends are swapped.",
     "get ReviewData"},
    {"slider-missing-variable", "[Warning] XY graph <coffee>: varname=\"ptt\" of <param> in <interaction> in <plot> "
                                "names no variable of the problem; the slider is left out."},
    // Number lines and their answers.
    {"nlcursor-missing-line", "[Warning] Number-line answer <f>: graph=\"NL9\" names no number line of the problem; "
                              "the answer cannot be shown or given."},
    {"nlcursor-missing-increment-variable",
     "[Warning] Number-line answer <f>: increment=\"~stepp\" names <stepp>, which is not an object of the problem; "
     "the line's tick spacing is the step, as without an increment."},
    {"nlcursor-increment-not-number",
     "[Warning] Number-line answer <f>: increment=\"abc\" is neither a number nor an expression with a number value; "
     "the line's tick spacing is the step, as without an increment."},
    {"numberline-reversed", "[Warning] Number line <NL1>: min 0 is above max -5; the ends are swapped."},
    {"nlcursor-defmsg", "[Warning] Number-line answer <f>: the element <defmsg> is not read here and is ignored (did "
                        "you mean <defmsgwrong>?)."},
    // Point answers whose accepted point or tolerance cannot be evaluated:
    // a point that cannot is never matched, a tolerance that cannot be read
    // is none (as a field's), and the student finishes.
    {"nlcursor-point-not-number",
     "[Warning] Number-line answer <f>: x=\"abc\" of <pt> in <points> is neither a number nor an expression with a "
     "number value; the point is never matched.",
     kChecksPastTheLimit, true},
    {"nlcursor-point-missing-variable",
     "[Warning] Number-line answer <f>: x=\"~qq0\" of <pt> in <points> names <qq0>, which is not an object of the "
     "problem; the point is never matched.",
     kChecksPastTheLimit, true},
    {"nlcursor-tolerance-not-number",
     "[Warning] Number-line answer <f>: tolerance=\"abc\" is neither a number nor an expression with a number value; "
     "no tolerance is used.",
     kChecksPastTheLimit, true},
    {"nlcursor-tolerance-percent",
     "[Warning] Number-line answer <f>: tolerance=\"1%\" is neither a number nor an expression with a number value; "
     "no tolerance is used.",
     kChecksPastTheLimit, true},
    {"nlcursor-tolerance-missing-variable",
     "[Warning] Number-line answer <f>: tolerance=\"~tolx\" names <tolx>, which is not an object of the problem; no "
     "tolerance is used.",
     kChecksPastTheLimit, true},
    {"nlcursor-tolerance-below-zero",
     "[Warning] Number-line answer <f>: tolerance=\"-1\" is below 0; no tolerance is used.",
     kCheckedAtStart, false, kGradedRight},
    {"nlcursor-tolerance-too-wide",
     "[Warning] Number-line answer <f>: tolerance=\"1{400 zeros}\" is so wide it accepts every answer; no "
     "tolerance is used.",
     kCheckedAtStart, false, kGradedWrong},
    {"xycursor-point-not-number",
     "[Warning] Point answer <f>: x=\"abc\" of <pt> in <points> is neither a number nor an expression with a number "
     "value; the point is never matched.",
     kChecksPastTheLimit, true},
    {"xycursor-point-missing-variable",
     "[Warning] Point answer <f>: x=\"~qq0\" of <pt> in <points> names <qq0>, which is not an object of the "
     "problem; the point is never matched.",
     kChecksPastTheLimit, true},
    // A step wider than the line (1e400 reads as e times 400): the point
    // steps by the tick spacing and stays on the line.
    {"nlcursor-increment-too-wide",
     "[Warning] Number-line answer <f>: increment=\"1e400\" is 1087.31, wider than the whole line (from -5 to 0); "
     "the line's tick spacing is the step, as without an increment.",
     "focus f|key Left|get ReviewData", false, "<data value=\"-1\" name=\"f\"/>"},
    // Charts whose values cannot be computed.
    {"pie-value-fails", "Error creating pie slice <Food> for graph PIE."},
    {"pie-no-slices", "[Warning] Pie chart <PIE> has no <data> slices; it shows an empty circle."},
    {"bar-no-bars", "[Warning] Bar chart <BAR> has no shown <bar>; it shows a bare axis."},
    {"bar-value-fails", "Error creating bar <Food> for graph BAR."},
    // Equations.
    {"equation-unknown-command", "[Warning] Formula <F1>: the equation \"PV = @FOO{1}\" cannot be shown: Error in expression: PV "
                                 "= @FOO{1} Text after end of valid expression near column 6 (unknown command @FOO)"},
    {"fillin-formula-unknown-command",
     "[Warning] Fill-in <f>: the choice \"@DVI{1;2}\" uses @DVI, which is no command of the equation markup (did you "
     "mean @DIV?); it shows as !!ERROR."},
    {"figure-formula-unknown-command",
     "[Warning] Figure fig: the formula text \"PV = @SUMM{t=1;T}CF\" uses @SUMM, which is no command of the equation "
     "markup (did you mean @SUM?); it shows as !ERROR."},
    {"xygraph-label-unknown-command",
     "[Warning] XY graph <g>: text=\"PV = @SUMM{t=1;T}CF\" of <label> uses @SUMM, which is no command of the "
     "equation markup (did you mean @SUM?); it shows as !ERROR."},
    {"numberline-label-unknown-command",
     "[Warning] Number line <NL1>: text=\"@SUMM{t=1;T}CF\" of <label> uses @SUMM, which is no command of the "
     "equation markup (did you mean @SUM?); it shows as !ERROR."},
    {"field-dispans-unknown-command",
     "[Warning] Field <f>: dispans=\"PV = @SUMM{t=1;T}CF\" uses @SUMM, which is no command of the equation markup "
     "(did you mean @SUM?); it shows as !ERROR."},
    {"bar-label-unknown-command",
     "[Warning] Bar chart <BAR>: text=\"@SUMM{i=1;n}x\" of <label> uses @SUMM, which is no command of the equation "
     "markup (did you mean @SUM?); it shows as !ERROR."},
    {"timeline-cell-unreadable",
     "[Warning] Time line <T1>: the cell \"@DVI{1100;1.1}\" uses @DVI, which is no command of the equation markup "
     "(did you mean @DIV?); it shows as plain text.", "get ReviewData"},
    // A misspelt type attribute leaves the variable out.
    {"var-type-misspelt-attribute",
     "[Warning] Invalid type <> for variable <face>: it has no type=\"...\"; Type=\"INT\" is not read (did you mean "
     "type=\"INT\"?); the variable is left out."},
    // A picture named by a file: a problem keeps its pictures in its text.
    {"picture-file", "[Warning] Step <Question>: picture file \"chart.png\" not read: pictures here are kept in the "
                     "text itself (\"img\" with its \"class\"); the picture is left out."},
    // Essays and popup steps.
    {"essay-maxtries-not-number", "[Warning] Essay <f>: maxtries=\"one\" is not a whole number; it is ignored."},
    {"essay-misspelt-attribute",
     "[Warning] Essay <f>: unknown attribute \"pionts\" is ignored (did you mean \"points\"?)."},
    // The document's own parts and the kinds the examples use most.
    {"step-misspelt-attribute", "[Warning] The document: unknown attribute \"pasue\" of <step> in <window> in "
                                "<windows> is ignored (did you mean \"pause\"?).", "get ReviewData"},
    {"multchoice-misspelt-attribute",
     "[Warning] Multiple choice <f>: unknown attribute \"colums\" is ignored (did you mean \"columns\"?).",
     "get ReviewData"},
    {"acctable-bad-colour", "[Warning] Accounting table <f>: fill=\"clReed\" of <cell> in <row> in <rows> is not a "
                            "colour (a name such as \"clRed\", or \"$00BBGGRR\"); the default is used.",
     "get ReviewData"},
    {"var-misspelt-constraint", "[Warning] Variable <r>: the element <limts> in <constraint> is not read here and is "
                                "ignored (did you mean <limits>?).", "get ReviewData"},
    {"popup-ishyperlink-not-boolean", "[Warning] Popup step <PS1>: ishyperlink=\"sure\" is not 1 or 0 (or yes/no, "
                                      "true/false, on/off); it reads as 0."},
};

// The host's output, one JSON object a line.
QList<QJsonObject> outputLines(const QByteArray &output)
{
    QList<QJsonObject> lines;
    for (const QByteArray &line : output.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

// Every line the author reads: the load messages and the problem's log.
QStringList authorLines(const QList<QJsonObject> &output)
{
    QStringList lines;
    for (const QJsonObject &o : output) {
        lines << o.value(QStringLiteral("problemMessages")).toVariant().toStringList();
        if (o.value(QStringLiteral("problemLog")).isString())
            lines << o.value(QStringLiteral("problemLog")).toString();
    }
    return lines;
}

// The student finished kChecksPastTheLimit: no error box; the last try was
// graded and showed the correct answers; the check after it had no button;
// the problem is complete and its result posted.
void expectFinished(const QList<QJsonObject> &lines)
{
    const QString all = dump(lines);
    for (const QJsonObject &o : lines)
        EXPECT_FALSE(o.contains(QStringLiteral("messageBox"))) << all.toStdString();
    QStringList graded;
    for (const QJsonObject &o : lines)
        if (o.value(QStringLiteral("modalForm")).toString() == QLatin1String("TfrmPopupMsg"))
            graded << o.value(QStringLiteral("text")).toString();
    ASSERT_EQ(graded.size(), 1) << all.toStdString();
    EXPECT_TRUE(graded[0].contains(QStringLiteral("Correct answers:\n5, "))) << graded[0].toStdString();
    const QList<QJsonObject> clicks = answers(lines, "click");
    ASSERT_EQ(clicks.size(), 4) << all.toStdString();
    EXPECT_EQ(clicks[3].value(QStringLiteral("error")).toString(), "btnCheckAnswer is not shown") << all.toStdString();
    const QStringList reviews = gets(lines, "ReviewData");
    ASSERT_EQ(reviews.size(), 1) << all.toStdString();
    EXPECT_EQ(rootAttr(reviews[0], "state"), "complete") << reviews[0].toStdString();
    EXPECT_EQ(events(lines, "OnResultsPosted").size(), 1) << all.toStdString();
}

// A message of the table with the words of the shapes added after the
// built-in ones, which end the lists of shape words: {added} all of them,
// {required} those a drawing answer can require.
QString withAddedShapes(const char *message)
{
    if (QString text = QString::fromUtf8(message); text.contains(QStringLiteral("{400 zeros}")))
        return text.replace(QStringLiteral("{400 zeros}"), QString(400, u'0'));
    QString added, required;
    for (int kind = DrawnShapes::kBuiltInKinds; kind < DrawnShapes::Count(); ++kind) {
        const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(kind);
        if (!shape)
            continue;
        added += QStringLiteral(", ") + QLatin1String(shape->word);
        if (shape->requirable)
            required += QStringLiteral(", ") + QLatin1String(shape->word);
    }
    return QString::fromUtf8(message).replace(QStringLiteral("{added}"), added).replace(QStringLiteral("{required}"), required);
}

TEST(HostAuthorMistakes, EachMistakeIsNamedToTheAuthor)
{
    QTemporaryDir dir;
    // The documents load side by side: each is a host of its own. The
    // student answers and checks, so that what is found at first use shows.
    std::vector<std::unique_ptr<QProcess>> hosts;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const Mistake &m : kMistakes) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        QStringList args;
        for (const QString &command : QString::fromLatin1(m.script).split(u'|', Qt::SkipEmptyParts))
            args << QStringLiteral("--do") << command;
        args << QStringLiteral("--screenshot") << dir.filePath(QLatin1String(m.fixture) + QStringLiteral(".png"))
             << QStringLiteral(QB_FIXTURES_DIR "/authoring/") + QLatin1String(m.fixture) + QStringLiteral(".qmx");
        p->start(QStringLiteral(QB_QBHOST_PROGRAM), args);
        hosts.push_back(std::move(p));
    }
    for (size_t i = 0; i < hosts.size(); ++i) {
        SCOPED_TRACE(kMistakes[i].fixture);
        ASSERT_TRUE(hosts[i]->waitForFinished(hostrunner::kHostLimitMs));
        const QList<QJsonObject> output = outputLines(hosts[i]->readAllStandardOutput());
        const QStringList lines = authorLines(output);
        EXPECT_TRUE(lines.contains(withAddedShapes(kMistakes[i].message))) << lines.join(u'\n').toStdString();
        if (kMistakes[i].finishes)
            expectFinished(output);
        if (kMistakes[i].reviewHas) {
            const QStringList reviews = gets(output, "ReviewData");
            EXPECT_TRUE(!reviews.isEmpty() && reviews.last().contains(QLatin1String(kMistakes[i].reviewHas)))
                << dump(output).toStdString();
        }
    }
}

// A colour that is no colour is named once, in the words of the other
// format mistakes, not a second time by the graph that reads it.
TEST(HostAuthorMistakes, ABadColourIsNamedOnce)
{
    QTemporaryDir dir;
    const QList<QJsonObject> lines =
        runHost({QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("x.png")),
                 QStringLiteral(QB_FIXTURES_DIR "/authoring/graph-bad-colour.qmx")});
    QStringList all;
    for (const QJsonObject &o : lines) {
        all << o.value(QStringLiteral("problemMessages")).toVariant().toStringList();
        if (o.value(QStringLiteral("problemLog")).isString())
            all << o.value(QStringLiteral("problemLog")).toString();
    }
    for (const char *colour : {"clReed", "clBleu"})
        EXPECT_EQ(all.filter(QLatin1String(colour)).size(), 1) << colour << "\n" << all.join(u'\n').toStdString();
}

// A slider whose ends come out reversed is named by the load, once the
// variables have their values, and not again when the graph shows or the
// student opens its sliders.
TEST(HostAuthorMistakes, AReversedSliderIsNamedByTheLoadOnce)
{
    QTemporaryDir dir;
    const QList<QJsonObject> lines =
        runHost({QStringLiteral("--do"), QStringLiteral("get ReviewData"), QStringLiteral("--screenshot"),
                 dir.filePath(QStringLiteral("x.png")),
                 QStringLiteral(QB_FIXTURES_DIR "/authoring/slider-reversed-range.qmx")});
    const QString line =
        QStringLiteral("[Warning] XY graph <coffee>: the slider of <pt> has min 10 above max 0; the ends are swapped.");
    QStringList loaded, all;
    for (const QJsonObject &o : lines) {
        loaded << o.value(QStringLiteral("problemMessages")).toVariant().toStringList();
        if (o.value(QStringLiteral("problemLog")).isString())
            all << o.value(QStringLiteral("problemLog")).toString();
    }
    all << loaded;
    EXPECT_TRUE(loaded.contains(line)) << loaded.join(u'\n').toStdString();
    EXPECT_EQ(all.filter(QStringLiteral("above max")).size(), 1) << all.join(u'\n').toStdString();
}

// Every example an author may copy loads with no message and shows itself
// without a warning in the problem's log.
TEST(HostAuthorMistakes, EveryExampleLoadsClean)
{
    QTemporaryDir dir;
    const QDir examples(QStringLiteral(QB_EXAMPLES_DIR));
    QStringList files;
    for (const QString &name : QDir(examples.filePath(QStringLiteral("problems"))).entryList({"*.qmx"}, QDir::Files))
        files << examples.filePath(QStringLiteral("problems/") + name);
    for (const QString &name : QDir(examples.filePath(QStringLiteral("packages"))).entryList({"*.zip"}, QDir::Files))
        files << examples.filePath(QStringLiteral("packages/") + name);
    ASSERT_GT(files.size(), 10);
    std::vector<std::unique_ptr<QProcess>> hosts;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &file : files) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(QB_QBHOST_PROGRAM),
                 {QStringLiteral("--screenshot"), dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".png")),
                  file});
        hosts.push_back(std::move(p));
    }
    for (size_t i = 0; i < hosts.size(); ++i) {
        SCOPED_TRACE(files[int(i)].toStdString());
        ASSERT_TRUE(hosts[i]->waitForFinished(hostrunner::kHostLimitMs));
        const QByteArray output = hosts[i]->readAllStandardOutput();
        bool reported = false;
        for (const QByteArray &line : output.split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.contains(QStringLiteral("problemMessages"))) {
                reported = true;
                EXPECT_TRUE(o.value(QStringLiteral("problemMessages")).toArray().isEmpty()) << line.toStdString();
            }
            EXPECT_FALSE(o.value(QStringLiteral("problemLog")).toString().startsWith(QStringLiteral("[Warning]")))
                << line.toStdString();
        }
        EXPECT_TRUE(reported) << output.toStdString();
    }
}

// "Help Me Solve This" in an example package works the student's own
// numbers: every value the guided solution shares a name with is the
// exercise's.
TEST(HostAuthorMistakes, ExamplePackagesGuideWithTheExercisesNumbers)
{
    const QDir packages(QStringLiteral(QB_EXAMPLES_DIR "/packages"));
    const QStringList zips = packages.entryList({"*.zip"}, QDir::Files);
    ASSERT_FALSE(zips.isEmpty());
    static const QRegularExpression data(QStringLiteral("<data value=\"([^\"]*)\" name=\"([^\"]*)\""));
    auto values = [](const QString &review) {
        QMap<QString, QString> out;
        for (const QRegularExpressionMatch &m : data.globalMatch(review))
            out.insert(m.captured(2), m.captured(1));
        return out;
    };
    for (const QString &zip : zips) {
        SCOPED_TRACE(zip.toStdString());
        const QList<QJsonObject> lines = hostrunner::runHost(
            {QStringLiteral("--do"), QStringLiteral("get ReviewData"), QStringLiteral("--do"), QStringLiteral("click btnLAGuidedSoln"),
             QStringLiteral("--do"), QStringLiteral("get ReviewData"), packages.filePath(zip)});
        const QStringList reviews = hostrunner::gets(lines, "ReviewData");
        ASSERT_EQ(reviews.size(), 2) << hostrunner::dump(lines).toStdString();
        const QMap<QString, QString> exercise = values(reviews[0]), guided = values(reviews[1]);
        EXPECT_TRUE(reviews[1].contains(QStringLiteral("srcid=\"guided.qmx\""))) << reviews[1].toStdString();
        int shared = 0;
        for (auto it = exercise.begin(); it != exercise.end(); ++it) {
            if (!guided.contains(it.key()) || it.value().isEmpty())
                continue;
            ++shared;
            EXPECT_EQ(guided.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        }
        EXPECT_GT(shared, 0);
    }
}

// The generated part of docs/authoring.md is what the kinds' tables print:
// a table that gains an attribute, an element or a meaning fails here until
// scripts/update-authoring-reference is run.
TEST(HostAuthorMistakes, ReferenceIsInStepWithTheKindsTables)
{
    QProcess p;
    p.start(QStringLiteral(QB_QBHOST_PROGRAM), {QStringLiteral("--help-format")});
    ASSERT_TRUE(p.waitForFinished(hostrunner::kHostLimitMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString reference = QString::fromUtf8(p.readAllStandardOutput());
    // Every kind of object has a table, with a section of its own, and so
    // have the document's own parts.
    for (int k = 0; k < ObjectKindCount; ++k) {
        const QString tag = QString::fromLatin1(ObjectKindInfo(TQMXObjectKind(k)).ReadTag);
        EXPECT_TRUE(KindFormat(TQMXObjectKind(k))) << tag.toStdString();
        EXPECT_TRUE(reference.contains(QStringLiteral(": `<%1>`\n").arg(tag))) << tag.toStdString();
    }
    for (const char *part : {"`<qmx>`", "`<meta>`", "`<toolbuttons>`", "`<font>`", "`<para>`", "`<window>`",
                             "`<step>`", "`<msgwrong>`", "`<layout>`", "`<frame>`", "`<controller>`",
                             "`<constraint>`", "`<limit>`", "`<cell>`", "`<polygon>`", "`<interaction>`", "`<param>`"})
        EXPECT_TRUE(reference.contains(QLatin1String(part))) << part;
    QFile doc(QStringLiteral(QB_EXAMPLES_DIR "/../docs/authoring.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    const QString begin = QStringLiteral("<!-- BEGIN qbhost --help-format -->\n");
    const QString end = QStringLiteral("<!-- END qbhost --help-format -->");
    const qsizetype from = text.indexOf(begin), to = text.indexOf(end);
    ASSERT_TRUE(from >= 0 && to > from);
    const QString written = text.mid(from + begin.size(), to - from - begin.size());
    EXPECT_EQ(written.trimmed().toStdString(), reference.trimmed().toStdString())
        << "docs/authoring.md is out of step with the kinds' tables: run scripts/update-authoring-reference";
}

} // namespace
