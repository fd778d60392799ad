// A person's press on a place that takes no keys (a margin, a bar, the text
// of the question, a figure, a scroll bar, a disabled button ...) leaves the
// keyboard focus in the answer, as on a web page: the keys typed next land
// in it, and Enter does what it does there (a new paragraph in the essay;
// in a field it accepts the entry and checks nothing). And a click on a
// button that rebuilds the answers leaves the keys in the first of them, as
// a load does.
//
// Only input from the X server shows it: Qt moves the focus on a user's
// press (walking from the widget pressed up through its parents), never on
// a click sent to a widget, so the host's x-commands drive the server's own
// pointer and keys.
#include "player/HostRunner.h"
#include "player/XServer.h"
#include "servers/StandInServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the host on the X server at `size` with the commands; `lines`
// receives everything it printed, for failure messages.
QList<QJsonObject> play(const xserver::XServer &x, const QString &size, const QStringList &commands,
                        const QString &problem, QString &lines, const QStringList &options = {})
{
    QStringList args = options;
    args << QStringLiteral("--exit") << QStringLiteral("--size") << size;
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    if (!problem.isEmpty())
        args << problem;
    int exitCode = -1;
    QByteArray errors;
    const QList<QJsonObject> out =
        hostrunner::runHostIn(x.environment(), args, &exitCode, hostrunner::kHostLimitMs, &errors);
    lines = hostrunner::dump(out) + QString::fromLocal8Bit(errors);
    EXPECT_EQ(exitCode, 0) << lines.toStdString();
    return out;
}

// "class/name" of the widget with the focus, for each "focus" line.
QStringList focusAnswers(const QList<QJsonObject> &lines)
{
    QStringList found;
    for (const QJsonObject &o : hostrunner::answers(lines, "focus"))
        found << o.value(QStringLiteral("focus")).toString() + u'/' + o.value(QStringLiteral("name")).toString();
    return found;
}

// One X server for the suite; each test starts its own hosts on it.
class HostPressFocus : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<xserver::XServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override { ASSERT_TRUE(server_->error().isEmpty()) << server_->error().toStdString(); }
    static const xserver::XServer &x() { return *server_; }

private:
    static std::unique_ptr<xserver::XServer> server_;
};

std::unique_ptr<xserver::XServer> HostPressFocus::server_;

const QString kPlaces = QStringLiteral(QB_FIXTURES_DIR "/player/press-places.qmx");

// A place that takes no keys, and the commands that press it once.
struct Place {
    const char *what;
    QStringList press;
};

// The places of the fixture at 640 x 480, the page scrolled to its top.
QList<Place> places()
{
    return {
        {"the panel's left margin", {QStringLiteral("xclick ProblemPanel 10,200")}},
        {"the panel's top bar", {QStringLiteral("xclick ProblemPanel 300,10")}},
        {"the question's text", {QStringLiteral("xclick FramePanel_main 60,12")}},
        {"the status line", {QStringLiteral("xclick lblStatus")}},
        {"the bottom bar", {QStringLiteral("xclick pnlBottom 8,8")}},
        // Check Answer waits for both answers; each run gives one.
        {"a disabled button", {QStringLiteral("prop btnCheckAnswer enabled"), QStringLiteral("xclick btnCheckAnswer")}},
        {"the popup step's icon", {QStringLiteral("xclick PopupStepButton")}},
        {"a timeline", {QStringLiteral("xclick T1")}},
        {"a figure", {QStringLiteral("xclick FIG")}},
        {"a chart", {QStringLiteral("xclick BAR")}},
        {"the square where the page's scroll bars meet", {QStringLiteral("xclick FramePanel_main 531,368")}},
    };
}

// What is typed after the press at `index`: "wa", "wb", ...
QString typed(int index) { return QStringLiteral("w%1").arg(QChar(u'a' + index)); }

// Each place pressed in turn with the focus in `answer`, then a word typed
// and Enter pressed on the X keyboard. The answer is focused afresh (by the
// script) before each press; the review data is read after each Enter. A
// press aimed where the place is not in view fails the run (qbhost refuses
// a point off the screen or outside its windows).
struct Presses {
    QStringList focus;
    QStringList checkEnabled; // Check Answer's state before it is pressed
    QStringList reviews;
    QString state;
    QString lines;
};

Presses pressEach(const xserver::XServer &x, const QString &answer, const QList<Place> &list, const QStringList &setup = {})
{
    QStringList commands = setup;
    for (int i = 0; i < list.size(); ++i) {
        // The answer focused first (which brings it into view), then the
        // page scrolled to its top, where the places lie.
        commands << QStringLiteral("focus ") + answer << QStringLiteral("wheel FramePanel_main 1200 10,10");
        commands << list[i].press << QStringLiteral("focus")
                 << QStringLiteral("xtype ") + typed(i) << QStringLiteral("xkey Enter")
                 << QStringLiteral("get ReviewData");
    }
    commands << QStringLiteral("get ProblemState");
    Presses r;
    const QList<QJsonObject> lines = play(x, QStringLiteral("640x480"), commands, kPlaces, r.lines);
    // Each place answers "focus" twice: the answer focused, then the focus
    // after the press.
    const QStringList focus = focusAnswers(lines);
    for (int i = 1; i < focus.size(); i += 2)
        r.focus << focus[i];
    r.reviews = hostrunner::gets(lines, "ReviewData");
    r.checkEnabled = hostrunner::props(lines, "btnCheckAnswer", "enabled");
    r.state = hostrunner::gets(lines, "ProblemState").value(0);
    return r;
}

} // namespace

TEST_F(HostPressFocus, APressThatTakesNoKeysLeavesThemInTheEssay)
{
    const QList<Place> list = places();
    const Presses r = pressEach(x(), QStringLiteral("ES1"), list);
    ASSERT_EQ(r.focus.size(), list.size()) << r.lines.toStdString();
    ASSERT_EQ(r.reviews.size(), list.size()) << r.lines.toStdString();
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(r.focus[i].toStdString(), "rv::RichViewEdit/") << "a press on " << list[i].what;
        EXPECT_TRUE(hostrunner::attr(r.reviews[i], QStringLiteral("(?s)name=\"ES1\">(.*)</data>")).contains(typed(i)))
            << "the keys typed after a press on " << list[i].what << " go into the essay\n"
            << r.reviews[i].toStdString();
    }
    EXPECT_EQ(r.checkEnabled.join(u',').toStdString(), "false") << "the button pressed is disabled";
    EXPECT_EQ(r.state.toStdString(), "waitinginput") << "Enter starts paragraphs and hands nothing in";
}

TEST_F(HostPressFocus, APressThatTakesNoKeysLeavesThemInAField)
{
    const QList<Place> list = places();
    const Presses r = pressEach(x(), QStringLiteral("amount"), list);
    ASSERT_EQ(r.focus.size(), list.size()) << r.lines.toStdString();
    ASSERT_EQ(r.reviews.size(), list.size()) << r.lines.toStdString();
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(r.focus[i].toStdString(), "TQMXEqEditorField/amount") << "a press on " << list[i].what;
        EXPECT_TRUE(hostrunner::attr(r.reviews[i], QStringLiteral("<data value=\"([^\"]*)\" name=\"amount\""))
                        .contains(typed(i)))
            << "the keys typed after a press on " << list[i].what << " go into the field\n"
            << r.reviews[i].toStdString();
        // Enter in a field accepts it and moves on; it checks nothing.
        EXPECT_EQ(hostrunner::rootAttr(r.reviews[i], "tries").toStdString(), "0") << "after " << list[i].what;
    }
    EXPECT_EQ(r.checkEnabled.join(u',').toStdString(), "false") << "the button pressed is disabled";
    EXPECT_EQ(r.state.toStdString(), "waitinginput");
}

// A person's click on a button that rebuilds the answers or moves to other
// ones leaves the keys in the first answer shown, as a load does: the digit
// typed next lands in it.
TEST_F(HostPressFocus, AClickThatRebuildsTheAnswersLeavesTheKeysInTheFirst)
{
    testsupport::StandInServer server{QStringLiteral("course_server.py"),
                                      {QStringLiteral("--root"), QStringLiteral(QB_FIXTURES_DIR "/player")}};
    const auto list = [&server](const char *root, int items) {
        QString xml = QStringLiteral("<?xml version=\"1.0\"?><%1 useplaintext=\"1\">").arg(QLatin1String(root));
        for (int i = 1; i <= items; ++i)
            xml += QStringLiteral("<ex id=\"%1\" points=\"1\"/>").arg(i);
        server.script(QStringLiteral("/nav"), {{QStringLiteral("body"), xml + QStringLiteral("</%1>").arg(QLatin1String(root))}});
        return QStringList{QStringLiteral("--param"), QStringLiteral("GetNavigationListURL=") + server.url(QStringLiteral("/nav")),
                           QStringLiteral("--param"),
                           QStringLiteral("GetExerciseURL=") + server.url(QStringLiteral("/files/answer.qmx"))};
    };
    const QString presentValue = QStringLiteral(QB_EXAMPLES_DIR "/problems/present-value.qmx");
    const QStringList wrong{QStringLiteral("focus pv"), QStringLiteral("type 1"), QStringLiteral("click btnCheckAnswer"),
                            QStringLiteral("key Enter")};
    const struct {
        const char *what;
        std::function<QStringList()> options; // the host's parameters; none for present-value.qmx
        QStringList setup;
        QString click;
        QString field;
    } cases[] = {
        {"Start Over after a wrong answer", [] { return QStringList(); }, wrong,
         QStringLiteral("xclick btnStartOver"), QStringLiteral("pv")},
        {"Similar Exercise after the last try", [] { return QStringList(); },
         wrong + QStringList{QStringLiteral("type 2"), QStringLiteral("click btnCheckAnswer")},
         QStringLiteral("xclick btnSimilarExercise"), QStringLiteral("pv")},
        {"the next homework exercise", [&] { return list("HomeworkResults", 2); }, {QStringLiteral("focus S1")},
         QStringLiteral("xclick btnExArrowRight"), QStringLiteral("S1")},
        {"a question of the test's strip", [&] { return list("testresults", 3); }, {QStringLiteral("focus S1")},
         QStringLiteral("xclick NavButton2"), QStringLiteral("S1")},
    };
    for (const auto &c : cases) {
        QStringList commands = c.setup;
        commands << c.click << QStringLiteral("focus") << QStringLiteral("xtype 5") << QStringLiteral("get ReviewData");
        QString lines;
        const QStringList options = c.options();
        const QList<QJsonObject> out = play(x(), QStringLiteral("640x480"), commands,
                                            options.isEmpty() ? presentValue : QString(), lines, options);
        const QStringList focus = focusAnswers(out);
        EXPECT_EQ(focus.value(focus.size() - 1).toStdString(), "TQMXEqEditorField/" + c.field.toStdString())
            << "after " << c.what << "\n" << lines.toStdString();
        EXPECT_EQ(hostrunner::attr(hostrunner::gets(out, "ReviewData").value(0),
                                   QStringLiteral("<data value=\"([^\"]*)\" name=\"%1\"").arg(c.field))
                      .toStdString(),
                  "5")
            << "the digit typed after " << c.what << " goes into the first answer";
    }
}
