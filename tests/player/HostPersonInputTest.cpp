// A person's wheel and keys on the X display change only what the student
// means to change: a wheel turned over a drop-down list that is not being
// worked in scrolls the page and leaves its answer; keys the essay has no
// use for leave the page where it stands; a key an equation in the essay
// does not take is not typed into the essay's text instead. Only input from
// the X server shows these (Qt hands a wheel to the widget under the
// pointer, and a key a widget ignores to its parent), so the host's
// x-commands drive the server's own pointer and keys.
#include "player/HostRunner.h"
#include "player/XServer.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using hostrunner::dump;

struct Played {
    QList<QJsonObject> lines;
    std::string log;
};

Played play(const xserver::XServer &x, const QString &size, const QStringList &commands, const QString &problem)
{
    QStringList args{QStringLiteral("--exit"), QStringLiteral("--size"), size};
    for (const QString &c : commands)
        args << QStringLiteral("--do") << c;
    args << problem;
    int exitCode = -1;
    QByteArray errors;
    Played r;
    r.lines = hostrunner::runHostIn(x.environment(), args, &exitCode, hostrunner::kHostLimitMs, &errors);
    r.log = (dump(r.lines) + QString::fromLocal8Bit(errors)).toStdString();
    EXPECT_EQ(exitCode, 0) << r.log;
    return r;
}

// The first number of each `prop FramePanel_main vScroll`: where the page stands.
QList<int> pageTops(const QList<QJsonObject> &lines)
{
    QList<int> tops;
    for (const QString &v : hostrunner::props(lines, "FramePanel_main", "vScroll"))
        tops << v.section(u',', 0, 0).toInt();
    return tops;
}

} // namespace

// Two notches of the wheel over the first drop-down: with the focus in the
// other one, the page scrolls and the answer stays blank; with the focus in
// it, the wheel picks its next choice and the page stays.
TEST(HostPersonInput, TheWheelChangesADropDownOnlyWhileItHasTheFocus)
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    struct Case {
        const char *focus;
        bool answerChanges;
    };
    for (const Case c : {Case{"B2", false}, Case{"B1", true}}) {
        SCOPED_TRACE(std::string("focus in ") + c.focus);
        const Played r = play(x, QStringLiteral("360x230"),
                           {QStringLiteral("focus %1").arg(QLatin1String(c.focus)), QStringLiteral("get ReviewData"),
                            QStringLiteral("prop FramePanel_main vScroll"), QStringLiteral("xwheel B1 -2 10,5"),
                            QStringLiteral("prop FramePanel_main vScroll"), QStringLiteral("get ReviewData")},
                           QStringLiteral(QB_EXAMPLES_DIR "/problems/accounting-equation.qmx"));
        const QStringList review = hostrunner::gets(r.lines, "ReviewData");
        const QList<int> tops = pageTops(r.lines);
        ASSERT_EQ(review.size(), 2) << r.log;
        ASSERT_EQ(tops.size(), 2) << r.log;
        const QString pattern = QStringLiteral("<data value=\"([^\"]*)\"[^>]*name=\"B1\"");
        const QString before = hostrunner::attr(review[0], pattern);
        const QString after = hostrunner::attr(review[1], pattern);
        EXPECT_EQ(before != after, c.answerChanges) << before.toStdString() << " -> " << after.toStdString() << "\n"
                                                    << r.log;
        EXPECT_EQ(tops[0] != tops[1], !c.answerChanges) << "the page scrolls: " << tops[0] << " -> " << tops[1];
    }
}

// An essay taller than the page with its caret in sight in the middle of
// the view: keys that type nothing there (a modifier, Escape, a function
// key, a paste of nothing) leave the page where it stands, and so does a
// capital letter typed with Shift.
TEST(HostPersonInput, KeysInAnEssayLeaveThePageWhileTheCaretShows)
{
    xserver::XServer x;
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    QStringList commands{QStringLiteral("focus ES1")};
    for (int i = 1; i <= 40; ++i)
        commands << QStringLiteral("type \"Line %1 of the essay\"").arg(i) << QStringLiteral("key Enter");
    // The caret up from the last line into the middle of the view.
    for (int i = 0; i < 8; ++i)
        commands << QStringLiteral("key Up");
    const char *const keys[] = {"Shift+T", "Shift", "Ctrl", "Alt", "Escape", "F2", "Ctrl+V", "x"};
    for (const char *key : keys)
        commands << QStringLiteral("prop FramePanel_main vScroll") << QStringLiteral("xkey %1").arg(QLatin1String(key))
                 << QStringLiteral("prop FramePanel_main vScroll");
    commands << QStringLiteral("focus") << QStringLiteral("get ReviewData");
    const Played r = play(x, QStringLiteral("640x480"), commands,
                       QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx"));
    const QList<int> tops = pageTops(r.lines);
    ASSERT_EQ(tops.size(), 2 * int(std::size(keys))) << r.log;
    ASSERT_GT(tops[0], 0) << "the page is scrolled down to the caret\n" << r.log;
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(tops[int(2 * i + 1)], tops[int(2 * i)]) << keys[i] << " scrolls the page";
    const QList<QJsonObject> focus = hostrunner::answers(r.lines, "focus");
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(focus.last().value(QStringLiteral("focus")).toString().toStdString(), "rv::RichViewEdit");
    EXPECT_TRUE(hostrunner::gets(r.lines, "ReviewData").value(0).contains(QLatin1String("Line 32 of the essay")))
        << r.log;
}

// On a French keyboard, ², é and µ typed in a square root in the essay: the
// equation has no use for them and refuses them, and they do not appear in
// the essay's text beside it; nor does Ctrl+V there paste into the text.
TEST(HostPersonInput, KeysAnEssaysEquationDoesNotTakeStayOutOfTheText)
{
    // The server keeps the layout once setxkbmap has gone.
    xserver::XServer x({QStringLiteral("-noreset")});
    ASSERT_TRUE(x.error().isEmpty()) << x.error().toStdString();
    QProcess layout;
    layout.start(QStringLiteral("setxkbmap"), {QStringLiteral("-display"), x.display(), QStringLiteral("fr")});
    ASSERT_TRUE(layout.waitForFinished(testsupport::kWaitLimitMs) && layout.exitCode() == 0)
        << "setxkbmap: " << layout.readAllStandardError().toStdString();
    const Played r = play(x, QStringLiteral("640x480"),
                       {QStringLiteral("focus ES1"), QStringLiteral("xtype Rate"), QStringLiteral("key Ctrl+A"),
                        QStringLiteral("key Ctrl+C"), QStringLiteral("key End"), QStringLiteral("click btnPaletteSqrt"),
                        QStringLiteral("xtype 2"), QStringLiteral("xtype \u00b2\u00e9\u00b5"), QStringLiteral("xkey Ctrl+V"),
                        QStringLiteral("xtype 3"), QStringLiteral("focus"), QStringLiteral("get ReviewData")},
                       QStringLiteral(QB_EXAMPLES_DIR "/problems/npv-irr-essay.qmx"));
    for (const QJsonObject &o : r.lines)
        ASSERT_FALSE(o.contains(QStringLiteral("error"))) << r.log;
    const QString review = hostrunner::gets(r.lines, "ReviewData").value(0);
    const QList<QJsonObject> focus = hostrunner::answers(r.lines, "focus");
    ASSERT_FALSE(focus.isEmpty()) << r.log;
    EXPECT_EQ(focus.last().value(QStringLiteral("name")).toString().toStdString(), "EssayEquation")
        << "the caret stays in the equation";
    EXPECT_EQ(review.count(QLatin1String("Rate")), 1) << "nothing is pasted into the text\n" << review.toStdString();
    for (const QChar c : QStringLiteral("\u00b2\u00e9\u00b5"))
        EXPECT_FALSE(review.contains(c)) << QString(c).toStdString() << " is typed somewhere\n" << review.toStdString();
    EXPECT_TRUE(review.contains(QLatin1String("23"))) << "the equation keeps what it takes\n" << review.toStdString();
}
