// What a real X display holds of the host window, against a fresh paint of
// it, after the steps that scroll or uncover the page: lines typed with
// Enter into an essay that grows past the page's foot, a drag of the page's
// scroll bar, the wheel, PageDown, an undo and a resize; and the same
// scrolls in a page taller than the window. The pixels
// a scroll moves and the paints that follow must leave the picture of a
// fresh paint; only the caret of the moment may differ (it blinks).
#include "common/GoldenImage.h"
#include "player/HostRunner.h"
#include "player/XServer.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;

// After each named step the script reads the screen and paints afresh.
struct Step {
    QString name;
    QStringList commands;
    // Whether the step scrolls the view watched (checked: else it proves nothing).
    bool scrolls = false;
};

// The scroll bar a run watches: the page's vertical one unless told.
struct Watched {
    const char *target = "FramePanel_main";
    const char *bar = "vScroll";
};

QStringList scriptOf(const QList<Step> &steps, const QDir &dir, const Watched &watched)
{
    QStringList args;
    for (const Step &s : steps) {
        for (const QString &c : s.commands)
            args << QStringLiteral("--do") << c;
        args << QStringLiteral("--do")
             << QStringLiteral("prop %1 %2").arg(QLatin1String(watched.target), QLatin1String(watched.bar));
        args << QStringLiteral("--do") << QStringLiteral("screen ") + dir.filePath(s.name + QStringLiteral(".screen.png"))
             << QStringLiteral("--do") << QStringLiteral("shot ") + dir.filePath(s.name + QStringLiteral(".fresh.png"));
    }
    return args;
}

// The caret's rectangle of a "screen" line ("x,y,w,h"), or an empty one.
QRect caretOf(const QJsonObject &line)
{
    const QStringList v = line.value(QStringLiteral("caret")).toString().split(u',');
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

// Plays the problem on a display of the test's own and compares, after each
// step, what the screen shows with the fresh paint, the caret left out.
void expectScreenAsFreshPaint(const QString &problem, const QString &size, const QList<Step> &steps,
                              const Watched &watched = {})
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    // In the working folder, not the run's temporary one, which goes when
    // the run ends: the pictures of a failing step are kept for a look.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("host-screen-XXXXXX")));
    ASSERT_TRUE(dir.isValid());
    int exitCode = -1;
    QByteArray errors;
    const QStringList args = QStringList{QStringLiteral("--exit"), QStringLiteral("--size"), size} +
                             scriptOf(steps, QDir(dir.path()), watched) + QStringList{problem};
    const QList<QJsonObject> lines = hostrunner::runHostIn(x.environment(), args, &exitCode, hostrunner::kHostLimitMs, &errors);
    ASSERT_EQ(exitCode, 0) << dump(lines).toStdString() << errors.toStdString();
    const QList<QJsonObject> screens = hostrunner::answers(lines, "screen");
    ASSERT_EQ(screens.size(), steps.size()) << dump(lines).toStdString();
    const QStringList bars = hostrunner::props(lines, watched.target, watched.bar);
    ASSERT_EQ(bars.size(), steps.size()) << dump(lines).toStdString();
    for (qsizetype i = 1; i < steps.size(); ++i) {
        if (steps[i].scrolls) {
            EXPECT_NE(bars[i].section(u',', 0, 0), bars[i - 1].section(u',', 0, 0))
                << steps[i].name.toStdString() << " scrolls " << watched.target;
        }
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString base = QDir(dir.path()).filePath(steps[i].name);
        QImage shown(base + QStringLiteral(".screen.png"));
        QImage fresh(base + QStringLiteral(".fresh.png"));
        ASSERT_FALSE(shown.isNull() || fresh.isNull()) << steps[i].name.toStdString();
        const QRect caret = caretOf(screens[i]);
        for (QImage *image : {&shown, &fresh}) {
            *image = image->convertToFormat(QImage::Format_RGB32);
            QPainter(image).fillRect(caret, Qt::magenta);
        }
        const testsupport::ImageComparison c = testsupport::compareImages(shown, fresh, 0);
        EXPECT_TRUE(c.sameSize) << steps[i].name.toStdString();
        EXPECT_EQ(c.differingPixels, 0) << steps[i].name.toStdString() << ": the screen differs from a fresh paint";
        if (c.differingPixels != 0) {
            dir.setAutoRemove(false);
            c.diff.save(base + QStringLiteral(".diff.png"));
            ADD_FAILURE() << "pictures kept in " << dir.path().toStdString();
        }
    }
}

} // namespace

TEST(HostScreen, AnEssayGrowingPastThePageLeavesTheScreenAsAFreshPaint)
{
    QStringList lines{QStringLiteral("focus ES1")};
    for (int i = 1; i <= 24; ++i)
        lines << QStringLiteral("type \"Line %1 of the essay\"").arg(i) << QStringLiteral("key Enter");
    // The page's scroll bar lies at the right of its frame panel (538 x 375
    // at this size); a press on it drags the thumb or pages.
    const QList<Step> steps{
        {QStringLiteral("typed"), lines},
        {QStringLiteral("bar"), {QStringLiteral("drag FramePanel_main 531,340 531,200")}, true},
        {QStringLiteral("wheel"), {QStringLiteral("wheel FramePanel_main -120 10,10")}, true},
        {QStringLiteral("pagedown"), {QStringLiteral("key PgDown")}, true},
        {QStringLiteral("undo"), {QStringLiteral("key Ctrl+Z"), QStringLiteral("type \"More\""), QStringLiteral("key Enter")}},
        {QStringLiteral("resize"), {QStringLiteral("resize 600x440"), QStringLiteral("key Enter")}},
    };
    expectScreenAsFreshPaint(QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx"), QStringLiteral("640x480"),
                             steps);
}

TEST(HostScreen, APageTallerThanTheWindowScrollsToTheScreenOfAFreshPaint)
{
    const QList<Step> steps{
        {QStringLiteral("shown"), {}},
        {QStringLiteral("wheel"), {QStringLiteral("wheel FramePanel_main -240 10,10")}, true},
        {QStringLiteral("bar"), {QStringLiteral("drag FramePanel_main 531,100 531,160")}, true},
        {QStringLiteral("resize"), {QStringLiteral("resize 600x400")}},
        {QStringLiteral("back"), {QStringLiteral("wheel FramePanel_main 360 10,10")}, true},
    };
    expectScreenAsFreshPaint(QStringLiteral(QB_EXAMPLES_DIR "/problems/supply-demand.qmx"), QStringLiteral("640x480"),
                             steps);
}

// A line wider than the essay scrolls the essay's text sideways; a scroll
// with the caret in sight moves the caret's pixels with the text, and a
// caret move right after it, which edits nothing, repaints where the caret
// then shows, not where it stood before the scroll. The scroll and the move
// are one step: the fresh paint taken after each step would set the
// editor's record of the caret shown right again.
TEST(HostScreen, CaretMovesRightAfterTheEssayScrollsLeaveNoCaretBehind)
{
    // Words joined by no-break spaces: one line, with words for Ctrl+Left.
    const QString wide = QStringLiteral("mmmmmmmmm\u00a0").repeated(10) + QStringLiteral("mmm");
    // The essay (ES1, 523 pixels wide at this size) shows its horizontal
    // bar at its foot (y 135 to 149) once a line is wider than its text;
    // with the caret near the line's end the thumb ends at the groove's
    // right end (x 508): drags of a few pixels keep the caret in sight.
    const QList<Step> steps{
        {QStringLiteral("typed"),
         {QStringLiteral("focus ES1"), QStringLiteral("type \"A line wider than the box: %1\"").arg(wide),
          QStringLiteral("key Left")}},
        {QStringLiteral("bar-left"), {QStringLiteral("drag ES1 480,142 476,142"), QStringLiteral("key Left")}, true},
        {QStringLiteral("bar-right"), {QStringLiteral("drag ES1 470,142 472,142"), QStringLiteral("key Right")}, true},
        {QStringLiteral("bar-word-left"),
         {QStringLiteral("drag ES1 480,142 477,142"), QStringLiteral("key Ctrl+Left")},
         true},
    };
    expectScreenAsFreshPaint(QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx"), QStringLiteral("640x480"),
                             steps, {"ES1", "hScroll"});
}
