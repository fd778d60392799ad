// A person's click on the page's scroll bar (its groove, its thumb, its
// arrow) scrolls the page and leaves the keyboard focus in the answer, as a
// web page's scroll bar does: the keys typed next land in the answer, and
// Enter in the essay starts a paragraph instead of handing the essay in.
// Only input from the X server shows it: Qt moves the focus on a user's
// press (walking up from the widget pressed), never on a click sent to a
// widget, so the host's x-commands drive the server's own pointer and keys.
#include "player/HostRunner.h"
#include "player/XServer.h"

#include <gtest/gtest.h>

namespace {

using hostrunner::dump;

// A press on the page's vertical bar. The page (FramePanel_main) is 538 x 375
// at 640 x 480, its bar the 14 pixels at its right: arrows 14 high at both
// ends, the groove between them.
struct BarPress {
    const char *what;
    QString command;
};

// What a run shows of one press: the page's bar before and after it, the
// focus after it, and after "xyz" and Enter the answers and the state.
struct Pressed {
    QStringList bars;
    QString focus;
    QString review;
    QString state;
    QString lines;
};

// Plays the problem on the X server at `size` (640 x 480 unless given): the
// setup, then the page scrolled to its top (or its foot) by the wheel, the
// press, "xyz" and Enter typed on the X keyboard. `bar` is the page's bar
// read before and after the press: "vScroll" or "hScroll".
Pressed press(const xserver::XServer &x, const QString &problem, const QStringList &setup, int wheelTo,
              const QString &barCommand, const char *bar = "vScroll", const char *size = "640x480")
{
    QStringList commands = setup;
    const QString readBar = QStringLiteral("prop FramePanel_main ") + QLatin1String(bar);
    commands << QStringLiteral("wheel FramePanel_main %1 10,10").arg(wheelTo) << readBar << barCommand << readBar
             << QStringLiteral("focus") << QStringLiteral("xtype xyz") << QStringLiteral("xkey Enter")
             << QStringLiteral("get ReviewData") << QStringLiteral("get ProblemState");
    QStringList args{QStringLiteral("--exit"), QStringLiteral("--size"), QLatin1String(size)};
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    args << problem;
    int exitCode = -1;
    QByteArray errors;
    const QList<QJsonObject> lines = hostrunner::runHostIn(x.environment(), args, &exitCode, hostrunner::kHostLimitMs, &errors);
    Pressed p;
    p.lines = dump(lines) + QString::fromLocal8Bit(errors);
    EXPECT_EQ(exitCode, 0) << p.lines.toStdString();
    p.bars = hostrunner::props(lines, "FramePanel_main", bar);
    const QList<QJsonObject> focus = hostrunner::answers(lines, "focus");
    if (!focus.isEmpty())
        p.focus = focus.last().value(QStringLiteral("focus")).toString() + u'/' +
                  focus.last().value(QStringLiteral("name")).toString();
    p.review = hostrunner::gets(lines, "ReviewData").value(0);
    p.state = hostrunner::gets(lines, "ProblemState").value(0);
    return p;
}

// The bar's value before and after the press differ: the press hit the bar.
void expectScrolled(const Pressed &p, const char *what)
{
    ASSERT_EQ(p.bars.size(), 2) << what << "\n" << p.lines.toStdString();
    EXPECT_NE(p.bars[0].section(u',', 0, 0), p.bars[1].section(u',', 0, 0))
        << what << " scrolls the page: " << p.bars.join(u' ').toStdString();
}

} // namespace

TEST(HostScrollBarFocus, TheEssayKeepsTheKeysAfterAPressOnThePagesBar)
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    // An essay long enough to scroll the page; the page stands at its foot
    // (the thumb in the groove's lower part) when the bar is pressed.
    QStringList setup{QStringLiteral("focus ES1")};
    for (int i = 1; i <= 24; ++i)
        setup << QStringLiteral("type \"Line %1 of the essay\"").arg(i) << QStringLiteral("key Enter");
    const BarPress presses[] = {
        {"a click in the groove above the thumb", QStringLiteral("xclick FramePanel_main 531,60")},
        {"a drag of the thumb", QStringLiteral("xdrag FramePanel_main 531,320 531,220")},
        {"a click on the up arrow", QStringLiteral("xclick FramePanel_main 531,7")},
    };
    for (const BarPress &b : presses) {
        const Pressed p =
            press(x, QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx"), setup, -1200, b.command);
        expectScrolled(p, b.what);
        EXPECT_EQ(p.focus.toStdString(), "rv::RichViewEdit/") << b.what << " leaves the focus in the essay";
        EXPECT_TRUE(p.review.contains(QLatin1String("<text>xyz</text>")))
            << b.what << ": the keys typed next go into the essay\n" << p.review.toStdString();
        EXPECT_EQ(p.state.toStdString(), "waitinginput") << b.what << ": Enter does not hand the essay in";
    }
}

TEST(HostScrollBarFocus, AFieldKeepsTheKeysAfterAPressOnEitherOfThePagesBars)
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    // At 640 x 480 the page is taller than the window (the graph below the
    // fields); it stands at its top (the thumb in the groove's upper part)
    // when the vertical bar is pressed. At 400 x 300 the graph is also wider
    // than the page: the horizontal bar lies along the page's foot, 14 pixels
    // high, its arrows 14 wide at both ends.
    const struct {
        BarPress press;
        const char *bar;
        const char *size;
        int wheelTo;
    } presses[] = {
        {{"a click in the groove below the thumb", QStringLiteral("xclick FramePanel_main 531,340")}, "vScroll",
         "640x480", 1200},
        {{"a drag of the thumb", QStringLiteral("xdrag FramePanel_main 531,150 531,200")}, "vScroll", "640x480", 1200},
        {{"a click on the down arrow", QStringLiteral("xclick FramePanel_main 531,368")}, "vScroll", "640x480", 1200},
        {{"a click in the groove right of the thumb", QStringLiteral("xclick FramePanel_main 250,176")}, "hScroll",
         "400x300", -1200},
        {{"a drag of the horizontal thumb", QStringLiteral("xdrag FramePanel_main 100,176 130,176")}, "hScroll",
         "400x300", -1200},
        {{"a click on the right arrow", QStringLiteral("xclick FramePanel_main 277,176")}, "hScroll", "400x300", -1200},
    };
    const QStringList setup{QStringLiteral("focus quantity")};
    for (const auto &c : presses) {
        const BarPress &b = c.press;
        const Pressed p = press(x, QStringLiteral(QB_EXAMPLES_DIR "/problems/supply-demand.qmx"), setup, c.wheelTo,
                                b.command, c.bar, c.size);
        expectScrolled(p, b.what);
        EXPECT_EQ(p.focus.toStdString(), "TQMXEqEditorField/quantity") << b.what << " leaves the focus in the field";
        // Enter in a field accepts it and moves on; it checks nothing.
        EXPECT_EQ(hostrunner::attr(p.review, QStringLiteral("<data value=\"([^\"]*)\" name=\"quantity\"")).toStdString(),
                  "xyz")
            << b.what << ": the keys typed next go into the field\n" << p.review.toStdString();
        EXPECT_EQ(hostrunner::rootAttr(p.review, "tries").toStdString(), "0") << b.what << ": Enter checks nothing";
        EXPECT_EQ(p.state.toStdString(), "waitinginput") << b.what;
    }
}
