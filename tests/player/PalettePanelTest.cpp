// The symbol palette in the problem panel: the active-control manager's
// posted notices, the palette's buttons per problem, the target following
// the focus, and the host program driving it as a student would.
#include "common/TestSupport.h"
#include "equation/KXEqEditor.h"
#include "equation/KXEqPaletteButton.h"
#include "equation/frmMorePalette.h"
#include "equation/frmToolPalette.h"
#include "platform/ui/UiService.h"
#include "player/ActiveControlManager.h"
#include "player/HostRunner.h"
#include "player/QMXProblemPanel.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The names passed in are bare file names; the folder is put in front here, so "palette.qmx" is
// looked up as "player/palette.qmx".
QString fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(name)); }

// Counts the manager's notices.
class NoticedWidget : public QWidget
{
public:
    // Goes up when a notice is delivered, not when it is posted, so it stays at 0 until the event
    // loop has run.
    int notices = 0;

protected:
    // The notice has an event type of its own and no QWidget handler, so it is caught here by
    // type. It is still passed on to the base, as are the show and focus events the widget needs.
    bool event(QEvent *e) override
    {
        if (e->type() == TActiveControlManager::kActiveControlChanged)
            ++notices;
        return QWidget::event(e);
    }
};

// Gives each test a fresh panel that is shown and active. A test loads a problem, moves the focus,
// calls settle() and then reads the palette, because the palette learns of a focus change through
// a posted notice.
class PalettePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.reset(MakeProblemPanel(nullptr));
        m_panel->resize(873, 560);
        m_panel->show();
        // setFocus() on a widget of an inactive window only takes effect once the window is
        // activated, so without this line the focus changes in the tests might never happen.
        QApplication::setActiveWindow(m_panel.get());
    }
    void load(const QString &file)
    {
        m_panel->LoadProblem(file, false, false);
        settle();
    }
    // Runs the event loop a fixed number of times. One pass may handle an event that posts
    // another, and three passes let such follow-ups arrive without waiting on a loop that might
    // not end.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Finds an answer editor by its object name at any depth below the panel. Gives null when the
    // problem shown has no such editor, so look it up again after another load.
    TKXEqEditor *field(const char *name) const
    {
        return m_panel->findChild<TKXEqEditor *>(QLatin1String(name));
    }
    TfrmToolPalette *palette() const { return m_panel->ToolPalette(); }
    // A copy of the palette fixture with another "toolbuttons" element.
    QString withToolButtons(const QString &element)
    {
        QFile f(fixture("palette.qmx"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        // The pattern matches a self-closing element up to its first ">". An empty replacement
        // takes the element out, which makes a problem with no "toolbuttons" at all.
        text.replace(QRegularExpression(QStringLiteral("<toolbuttons[^>]*/>")), element);
        const QString path = m_dir.filePath(QStringLiteral("copy.qmx"));
        // Opening for writing truncates the copy left by an earlier call. The file is closed when
        // this object goes out of scope, so the text is on disk before the caller loads the path.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        return path;
    }

    ScriptedUiService m_ui;
    // Holds the address of m_ui, so it must be declared after it.
    ScopedUiService m_scope{&m_ui};
    QTemporaryDir m_dir;
    // Declared last and so destroyed first: the panel goes while the ui service and the temporary
    // folder still exist.
    std::unique_ptr<TQMXProblemPanel> m_panel;
};

} // namespace

TEST(ActiveControlManager, PostsANoticeAfterEachFocusChangeUntilThePanelGoes)
{
    QWidget window;
    auto *a = new QWidget(&window);
    auto *b = new QWidget(&window);
    for (QWidget *w : {a, b})
        w->setFocusPolicy(Qt::StrongFocus);
    auto panel = std::make_unique<NoticedWidget>();
    TActiveControlManager &m = TActiveControlManager::Instance();
    m.Register(panel.get());
    m.Register(panel.get()); // once is enough
    window.show();
    // Has to come before the focus calls, as they change the application's focus widget only in an
    // active window.
    QApplication::setActiveWindow(&window);
    a->setFocus();
    b->setFocus();
    EXPECT_EQ(panel->notices, 0); // posted: nothing before the loop runs
    QCoreApplication::processEvents();
    // Two focus changes, two notices. If the second Register had added the panel again, the count
    // would be 4.
    EXPECT_EQ(panel->notices, 2);
    EXPECT_EQ(TActiveControlManager::ActiveControl(), b);

    // A freed panel is forgotten, and a notice already posted is dropped.
    a->setFocus();
    // Taken before reset() clears the pointer, and used only as a key to look up, never
    // dereferenced.
    const QWidget *gone = panel.get();
    panel.reset();
    EXPECT_FALSE(m.IsRegistered(gone));
    // A further change with the panel gone: a manager that still held its address would post to
    // freed memory here.
    b->setFocus();
    QCoreApplication::processEvents();
}

TEST_F(PalettePanel, ProblemButtonsShowAndTheTargetFollowsTheFocus)
{
    ASSERT_NE(palette(), nullptr);
    EXPECT_FALSE(palette()->isVisible()); // the empty start-up problem shows none
    load(fixture("palette.qmx"));
    ASSERT_TRUE(palette()->isVisible());
    EXPECT_EQ(palette()->ButtonNames(), (QStringList{"over", "mnum", "super", "sqrt"}));
    // The palette stands in the panel's right column, not in a window of its own.
    EXPECT_EQ(palette()->parentWidget(), m_panel->rightColumn());

    TKXEqEditor *s1 = field("S1");
    TKXEqEditor *s2 = field("S2");
    ASSERT_TRUE(s1 && s2);
    s1->setFocus();
    settle();
    EXPECT_EQ(palette()->Editor(), s1);
    s2->setFocus();
    settle();
    EXPECT_EQ(palette()->Editor(), s2);
    // SymbolClicked tells whether the symbol went into an editor. The root arrives as an empty
    // template, "@RT{}".
    EXPECT_TRUE(palette()->SymbolClicked(QStringLiteral("sqrt")));
    EXPECT_EQ(s2->GetText(), QStringLiteral("@RT{}"));

    // A panel button takes the focus: no target, and a click changes nothing.
    m_panel->ActionButton(TPanelButton::StartOver)->setFocus();
    settle();
    EXPECT_EQ(palette()->Editor(), nullptr);
    EXPECT_FALSE(palette()->SymbolClicked(QStringLiteral("sqrt")));
    // S2 keeps the one root from before and S1 has none, so the refused click reached neither the
    // last target nor the first field.
    EXPECT_EQ(s2->GetText(), QStringLiteral("@RT{}"));
    EXPECT_TRUE(s1->IsEmpty());
}

TEST_F(PalettePanel, ButtonsPerProblem)
{
    // "element" takes the place of the fixture's own one. In the first row "pi,SQRT,nosuch" gives
    // sqrt, pi: case does not matter, the unknown name is dropped, and the order is the palette's,
    // not the attribute's.
    struct Case {
        const char *element;
        bool shown;
        QStringList names;
    } cases[] = {
        {"<toolbuttons names=\"pi,SQRT,nosuch\" show=\"1\"/>", true, {"sqrt", "pi"}},
        // Shown without names: the default set, not an empty strip.
        {"<toolbuttons show=\"1\"/>", true, {"over", "mnum", "super", "abs", "sqrt", "nroot", "sub", "pair"}},
        {"<toolbuttons names=\"pi\"/>", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        // The same panel is loaded again for each row, so a row also shows that the buttons of the
        // row before do not linger.
        load(withToolButtons(QString::fromLatin1(c.element)));
        EXPECT_EQ(palette()->isVisible(), c.shown) << c.element;
        if (c.shown) {
            EXPECT_EQ(palette()->ButtonNames(), c.names) << c.element;
        }
        field("S1")->setFocus();
        settle();
        // A hidden palette takes no target, even with the focus in a field it could serve.
        EXPECT_EQ(palette()->Editor(), c.shown ? field("S1") : nullptr) << c.element;
    }
}

TEST_F(PalettePanel, NoTargetOnceTheProblemStopsWaitingForInput)
{
    load(fixture("palette.qmx"));
    field("S1")->setFocus();
    settle();
    // Makes sure there was a target first; otherwise the null at the end would prove nothing about
    // the state.
    ASSERT_NE(palette()->Editor(), nullptr);
    // The state is set directly, which tells the palette nothing. The move to S2 below brings the
    // notice that makes it look again.
    m_panel->Problem()->State = psComplete;
    field("S2")->setFocus();
    settle();
    EXPECT_EQ(palette()->Editor(), nullptr);
}

TEST_F(PalettePanel, HostMoreButtonsReachTheFloatingPalette)
{
    // Set before the load. The entries give three buttons: the space before "inf" does no harm,
    // and the empty entry makes no button.
    m_panel->setSetting(QStringLiteral("MoreButtons"), QStringLiteral("pi, inf,,alpha"));
    load(fixture("palette.qmx"));
    field("S1")->setFocus();
    settle();
    palette()->ShowMorePalette();
    TfrmMorePalette *more = palette()->MorePalette();
    ASSERT_NE(more, nullptr);
    ASSERT_EQ(more->Buttons().size(), 3);
    // The empty entry is a group break.
    EXPECT_EQ(more->Buttons()[2]->x(), more->Buttons()[1]->x() + 27 + 12);
    more->hide();
}

TEST_F(PalettePanel, HelpButtonRaisesTheHelpEvent)
{
    int help = 0;
    m_panel->OnPaletteHelp = [&] { ++help; };
    load(fixture("palette.qmx"));
    field("S1")->setFocus();
    settle();
    // click() on a disabled button does nothing, so this check tells a disabled button from a
    // missing event.
    ASSERT_TRUE(palette()->HelpButton()->isEnabled());
    palette()->HelpButton()->click();
    EXPECT_EQ(help, 1);
}

// From the host program, as a student clicks: the root goes in at the
// caret of each field in turn, and nothing goes anywhere once a panel
// button has the focus.
TEST(HostPalette, StudentEntersRootsAndPowersWithThePalette)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("palette.png"));
    int exitCode = -1;
    // Each "--do" is followed by one command as a single string, and the commands depend on their
    // order. The problem file comes last. The bare "focus" near the end has no target and asks
    // where the focus is.
    const auto lines = hostrunner::runHost(
        {QStringLiteral("--do"), QStringLiteral("focus S1"), QStringLiteral("--do"), QStringLiteral("type 1"),
         QStringLiteral("--do"), QStringLiteral("click btnPaletteSqrt"), QStringLiteral("--do"), QStringLiteral("type 16"),
         QStringLiteral("--do"), QStringLiteral("focus S2"), QStringLiteral("--do"), QStringLiteral("type 2"),
         QStringLiteral("--do"), QStringLiteral("click btnPaletteSuper"), QStringLiteral("--do"), QStringLiteral("type 3"),
         QStringLiteral("--do"), QStringLiteral("focus btnStartOver"), QStringLiteral("--do"),
         QStringLiteral("click btnPaletteSqrt"), QStringLiteral("--do"), QStringLiteral("focus"), QStringLiteral("--do"),
         QStringLiteral("get ReviewData"), QStringLiteral("--do"), QStringLiteral("shot ") + shot + QStringLiteral(" frmToolPalette"),
         fixture("palette.qmx")},
        &exitCode);
    EXPECT_EQ(exitCode, 0);
    QString review, focus;
    // Later lines overwrite earlier ones, so "focus" ends with the name from the last line that
    // reports one. No command in the whole run may report an error.
    for (const QJsonObject &o : lines) {
        if (o.value(QStringLiteral("get")).toString() == QLatin1String("ReviewData"))
            review = o.value(QStringLiteral("value")).toString();
        if (!o.value(QStringLiteral("focus")).toString().isEmpty())
            focus = o.value(QStringLiteral("name")).toString();
        EXPECT_FALSE(o.contains(QStringLiteral("error"))) << QJsonDocument(o).toJson().constData();
    }
    // Typing 1, clicking the root and typing 16 gives "1@RT{16}": the caret must land inside the
    // new root, or the 16 would follow it.
    EXPECT_TRUE(review.contains(QStringLiteral("value=\"1@RT{16}\" name=\"S1\""))) << review.toStdString();
    // The root clicked after the focus moved to Start Over must not show up here.
    EXPECT_TRUE(review.contains(QStringLiteral("value=\"2@Sup{3}\" name=\"S2\""))) << review.toStdString();
    EXPECT_EQ(focus, QStringLiteral("btnStartOver"));
    EXPECT_TRUE(QFile::exists(shot));
}
