// The problem panel on its own: documents and packages, the error page and
// "Try Again", media lookups, list items through the providers, saved work.
#include "common/TestSupport.h"
#include "player/FixtureCopy.h"
#include "platform/ui/UiService.h"
#include "player/QMXProblemPanel.h"
#include "player/TempFile.h"
#include "player/frmPointDetails.h"
#include "graphing/grapher/FormSAGrapher.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSpinBox>
#include "platform/richview/RichView.h"

#include <QLabel>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The name is read as Latin-1 and looked up below the player folder of the fixtures, so callers
// pass the bare file name.
QString fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("player/") + QLatin1String(name)); }

using testsupport::tempCopy;

// Gives the provider callbacks a new file on each call, holding exactly these bytes; an empty
// array gives an existing file of length zero, which the saved-work test uses for "nothing saved
// yet".
QString tempWith(const QByteArray &bytes)
{
    TTempFile temp;
    // Declared after temp, so it is destroyed first: the buffered bytes are flushed and the file
    // is closed before the caller gets to use the path.
    QFile f(temp.FileName());
    // EXPECT and not ASSERT, because the fatal macros return without a value and so compile only
    // in functions returning void.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return temp.Release();
}

// Reads the problem's text from whichever display the panel built: the plain browser if there is
// one, otherwise the rich views. In the rich case each item ends with a line break, so a phrase
// passed to contains() must lie within one item; text split over two styles would not be found.
QString shownText(TQMXProblemPanelBase &panel)
{
    if (auto *view = panel.DisplayPanel()->findChild<QTextBrowser *>(QStringLiteral("PlainProblemView")))
        return view->toPlainText();
    // The rich display: the text items of every frame's view.
    QString text;
    for (rv::RichView *view : panel.DisplayPanel()->findChildren<rv::RichView *>())
        for (int i = 0; i < view->itemCount(); ++i)
            text += view->data().item(i)->text + QLatin1Char('\n');
    return text;
}

// Owns a fresh panel per test together with a scripted UI service that stands for the dialogs.
// Members are destroyed in reverse order, so the panel goes before the scope and the service it
// may still use; keep m_panel declared after both.
class ProblemPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.reset(MakeProblemPanel(nullptr));
        // Set once the panel exists, so m_loaded counts the loads a test asks for and nothing that
        // happened while the panel was being made.
        m_panel->OnProblemLoaded = [this] { ++m_loaded; };
    }
    // Runs the event loop several times, since an event handled in one round may post another.
    // Deferred deletions are not covered by this; a test that needs them sends them itself.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    std::unique_ptr<TQMXProblemPanel> m_panel;
    int m_loaded = 0;
};

// Settings can change both before and after a load, so the test checks both ways they reach a
// problem: at once into the current one, and into the next one made.
TEST_F(ProblemPanel, StartsWithAnEmptyProblemAndDefaultSettings)
{
    EXPECT_TRUE(m_panel->hasProblem());
    EXPECT_EQ(m_panel->size(), QSize(845, 490));
    EXPECT_TRUE(m_panel->setting(QStringLiteral("ShowPrint")).toBool());
    EXPECT_TRUE(m_panel->setting(QStringLiteral("randominitialvalues")).toBool());
    EXPECT_FALSE(m_panel->boolSetting("HideGuidedSolution"));
    m_panel->setSetting(QStringLiteral("PreviewTestItem"), true);
    EXPECT_TRUE(m_panel->Problem()->Modes.PreviewTestItem); // copied to the current problem
    EXPECT_FALSE(m_panel->Problem()->Modes.RecordHintPlayback);
    m_panel->setSetting(QStringLiteral("RecordHintPlayback"), true);
    EXPECT_TRUE(m_panel->Problem()->Modes.RecordHintPlayback);
    m_panel->LoadProblem(fixture("problem.qmx"), false, false);
    EXPECT_TRUE(m_panel->Problem()->Modes.RecordHintPlayback); // and given to every problem it makes
}

TEST_F(ProblemPanel, PlainDocumentLoadsAndShows)
{
    const QString file = fixture("problem.qmx");
    m_panel->LoadProblem(file, false, false);
    ASSERT_TRUE(m_panel->hasProblem());
    EXPECT_EQ(m_panel->Problem()->MetaValue(QStringLiteral("title")), QStringLiteral("Present value of a single payment"));
    EXPECT_TRUE(shownText(*m_panel).contains(QStringLiteral("What is that payment worth today?")));
    EXPECT_FALSE(m_panel->HasGuidedSolution());
    EXPECT_FALSE(m_panel->HasSampleProblem());
    EXPECT_EQ(m_panel->SourceFile, file);
    EXPECT_EQ(m_loaded, 1);
}

TEST_F(ProblemPanel, PackageLoadsItsExerciseMemberAndKeepsItsMedia)
{
    // Names already in the temp folder are noted first, so leftovers of other runs do not count.
    // Both listings come in QDir's default name order and can be compared directly.
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("qmx*")}, QDir::Files);
    m_panel->LoadProblem(fixture("package.zip"), false, false);
    ASSERT_TRUE(m_panel->hasProblem()) << qPrintable(m_panel->LastLoadError);
    EXPECT_EQ(m_panel->Problem()->Host.SourceId, QStringLiteral("exercise.qmx"));
    EXPECT_TRUE(shownText(*m_panel).contains(QStringLiteral("Exercise member text")));
    EXPECT_TRUE(m_panel->HasGuidedSolution());
    EXPECT_TRUE(m_panel->HasSampleProblem());
    EXPECT_EQ(m_panel->BookRef, QStringLiteral("fin.5.1.7.9"));
    // The type is written here with two blanks inside and below without any; both spellings find
    // the same entries. Positions count from 0, so of the 2 entries position 1 is the last.
    EXPECT_EQ(m_panel->GetMediaCount(QStringLiteral("spread  sheet")), 2);
    EXPECT_EQ(m_panel->GetMedia(QStringLiteral("spreadsheet"), 1), QStringLiteral("alt@c.xlsx"));
    EXPECT_EQ(m_panel->GetMediaCount(QStringLiteral("audio")), 0);
    // Position 0 is accepted for a type without entries and gives an empty string, whereas the
    // position 1 asked for below throws.
    EXPECT_EQ(m_panel->GetMedia(QStringLiteral("audio"), 0), QString());
    EXPECT_THROW(m_panel->GetMedia(QStringLiteral("video"), 1), QbException);
    // The extracted member is gone again.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("qmx*")}, QDir::Files), before);

    // OpenExercise reads the member again from the remembered package.
    m_panel->OpenExercise();
    EXPECT_EQ(m_panel->Problem()->Host.SourceId, QStringLiteral("exercise.qmx"));
    // One load from LoadProblem and one from OpenExercise; reopening the member announces itself
    // like a first load.
    EXPECT_EQ(m_loaded, 2);
}

TEST_F(ProblemPanel, UnreadableFilesEndOnTheErrorPage)
{
    // The order matters: the check after the loop reads the error left by the last name, so a
    // package that is refused as hostile has to stay at the end.
    for (const char *name : {"wrong_type.zip", "no_exercise.zip", "navigation.xml", "bomb.zip", "traversal.zip"}) {
        m_panel->LoadProblem(fixture(name), false, false);
        settle();
        EXPECT_FALSE(m_panel->hasProblem()) << name;
        EXPECT_TRUE(m_panel->IsShowingLoadError()) << name;
        EXPECT_FALSE(m_panel->LastLoadError.isEmpty()) << name;
        // Wrapped in QLatin1String to compare the characters; comparing two plain char pointers
        // would compare addresses.
        if (QLatin1String(name) == QLatin1String("no_exercise.zip")) { // named, not "the file is not XML"
            EXPECT_EQ(m_panel->LastLoadError,
                      QStringLiteral("The package's manifest names no exercise (no <file type=\"qmxex\" name=\"...\"/>)."));
        }
    }
    // A hostile package says why it was refused.
    EXPECT_TRUE(m_panel->LastLoadError.startsWith(QStringLiteral("The package was refused"))) << qPrintable(m_panel->LastLoadError);
    // Only one error page is shown; a good load replaces it.
    m_panel->LoadProblem(fixture("problem.qmx"), false, false);
    // Lets the replaced page's pending events run before the error page is checked to be gone.
    settle();
    EXPECT_FALSE(m_panel->IsShowingLoadError());
    EXPECT_TRUE(m_panel->hasProblem());
}

TEST_F(ProblemPanel, TryAgainPostsOneReloadRequestPerClick)
{
    int requests = 0;
    // The handler refers to a local counter, so the posted requests must be drained by settle()
    // before the test body ends.
    m_panel->OnReloadRequest = [&] { ++requests; };
    m_panel->LoadProblem(fixture("wrong_type.zip"), false, false);
    auto *button = m_panel->findChild<QPushButton *>(QStringLiteral("TryAgainButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    button->click();
    EXPECT_EQ(requests, 0); // posted, not called inside the click
    settle();
    // Two clicks made before any event ran still give two requests: they are queued one by one and
    // not merged.
    EXPECT_EQ(requests, 2);
}

// Walks through the answers the provider can give, on one panel. The UI service keeps its requests
// over the whole test, so the expected counts run on: 0 after good data, then 1, 2 and 3 for the
// three failures, and still 3 after the empty answer.
TEST_F(ProblemPanel, SavedWorkIsAskedForOnlyInTestOrHomeworkMode)
{
    QList<int> asked;
    m_panel->GetReviewDataFile = [&](int position) {
        asked << position;
        // A new file per call, as the path is handed over to the panel.
        return tempWith("<?xml version=\"1.0\"?><nvxreviewdata><data/></nvxreviewdata>");
    };
    m_panel->LoadProblem(fixture("problem.qmx"), false, false);
    // With both mode flags false the provider is not called at all, even though it is set.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(m_panel->Problem()->ReviewDataLoaded);
    m_panel->LoadProblem(fixture("problem.qmx"), false, true);
    EXPECT_EQ(asked, QList<int>({0})); // a single problem is the first item
    EXPECT_TRUE(m_panel->Problem()->ReviewDataLoaded);
    EXPECT_TRUE(m_ui.requests().isEmpty());

    // Saved work that cannot be fetched or read is reported; the problem is
    // still shown. A reply with another root (a sign-in page) is no saved
    // work either; an empty answer (nothing saved yet) is no error.
    const QString reviewError = QStringLiteral("Error encountered while attempting to read review data.\r\n");
    // The tag breaks off inside an attribute, so the file can be opened but not parsed. The
    // parser's own message follows the fixed text, which is why just the start is compared.
    m_panel->GetReviewDataFile = [&](int) { return tempWith("<nvxreviewdata state="); };
    m_panel->LoadProblem(fixture("problem.qmx"), true, false);
    // Fatal on a mismatch, since the next line indexes into the list.
    ASSERT_EQ(m_ui.requests().size(), 1);
    EXPECT_TRUE(m_ui.requests()[0].text.startsWith(reviewError));
    EXPECT_TRUE(m_panel->hasProblem());
    // The return type is spelled out because a lambda that just throws would be deduced as
    // returning void and would not fit the callback.
    m_panel->GetReviewDataFile = [&](int) -> QString { throw QbException(QStringLiteral("HTTP 404")); };
    m_panel->LoadProblem(fixture("problem.qmx"), true, false);
    ASSERT_EQ(m_ui.requests().size(), 2);
    EXPECT_EQ(m_ui.requests()[1].text, reviewError + QStringLiteral("HTTP 404"));
    EXPECT_TRUE(m_panel->hasProblem());
    // Well-formed XML, so this case gets past the parser and is turned down for its root element.
    m_panel->GetReviewDataFile = [&](int) { return tempWith("<other/>"); };
    m_panel->LoadProblem(fixture("problem.qmx"), true, false);
    ASSERT_EQ(m_ui.requests().size(), 3);
    EXPECT_TRUE(m_ui.requests()[2].text.startsWith(reviewError));
    EXPECT_FALSE(m_panel->Problem()->ReviewDataLoaded);
    m_panel->GetReviewDataFile = [&](int) { return tempWith(""); };
    m_panel->LoadProblem(fixture("problem.qmx"), true, false);
    EXPECT_EQ(m_ui.requests().size(), 3);
    EXPECT_FALSE(m_panel->Problem()->ReviewDataLoaded);
}

// Restores a finished problem from its saved file: the state attribute makes the problem complete,
// and the data element named S1 supplies the field's value, 70. The field must come back correct
// and locked, without any dialog.
TEST_F(ProblemPanel, SavedCompleteWorkReopensLockedAndComplete)
{
    m_panel->GetReviewDataFile = [](int) {
        return tempWith("<nvxreviewdata state=\"complete\" attempted=\"1\" step=\"$$$\">"
                        "<data value=\"7\" name=\"k\"/><data value=\"70\" name=\"S1\"/></nvxreviewdata>");
    };
    m_panel->LoadProblem(fixture("saved.qmx"), false, true);
    TQMXProblem *p = m_panel->Problem();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->ReviewDataLoaded);
    EXPECT_EQ(p->State, psComplete);
    TQMXNamedObject *field = p->ObjectManager()->FindObject(QStringLiteral("S1"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsCorrect());
    EXPECT_TRUE(field->IsLocked());
    EXPECT_EQ(field->GetValueText(), QStringLiteral("70"));
    EXPECT_TRUE(m_ui.requests().isEmpty());
}

TEST_F(ProblemPanel, ExerciseListLoadsItemsThroughTheProvider)
{
    QList<int> asked;
    QStringList files;
    m_panel->GetItemFile = [&](int position) {
        asked << position;
        // A copy and not the fixture itself, because the panel deletes the files it gets from this
        // provider.
        files << tempCopy(position == 1 ? "package.zip" : "problem.qmx");
        return files.last();
    };
    m_panel->StartExerciseList(0);
    EXPECT_EQ(m_panel->CurrentIndex(), -1); // an empty list loads nothing
    EXPECT_TRUE(asked.isEmpty());

    for (int id : {5, 6, 7}) {
        auto info = std::make_unique<TQMXExerciseInfo>();
        // Ids 5, 6, 7 differ from positions 0, 1, 2, so the later check for Id 6 at position 1
        // shows that an item is found by position and not by Id.
        info->Id = id;
        info->Position = id - 5;
        m_panel->AddExerciseInfo(std::move(info));
    }
    m_panel->StartExerciseList(-1); // limited to the first item
    EXPECT_EQ(m_panel->CurrentIndex(), 0);
    m_panel->GoToExercise(1);
    EXPECT_EQ(m_panel->Problem()->Host.SourceId, QStringLiteral("exercise.qmx"));
    m_panel->GoToExercise(1); // already there: nothing is fetched
    m_panel->GoToExercise(9); // no such item
    // Start fetched 0 and the first move fetched 1; the repeated move and the move to 9 added
    // nothing.
    EXPECT_EQ(asked, QList<int>({0, 1}));
    EXPECT_EQ(m_panel->CurrentExerciseInfo()->Id, 6);
    // The earlier item's file is deleted; the current one stays for reloads.
    EXPECT_FALSE(QFile::exists(files[0]));
    EXPECT_TRUE(QFile::exists(files[1]));
    // Destroying the panel must delete the current item's file as well, as no later item takes its
    // place to trigger that.
    m_panel.reset();
    EXPECT_FALSE(QFile::exists(files[1]));
}

// The call count tells a kept item from a fetched one: 1 after the start, 2 after the failed move,
// still 2 on returning to the first item, 3 once the failed item is asked for again.
TEST_F(ProblemPanel, TestItemsAreLoadedOnceAndFailuresAreAskedAgain)
{
    int calls = 0;
    // Captured by reference, so clearing it later lets the same provider succeed for position 1.
    bool fail = true;
    m_panel->GetItemFile = [&](int position) -> QString {
        ++calls;
        if (position == 1 && fail)
            throw QbException(QStringLiteral("server down"));
        return tempCopy("problem.qmx");
    };
    for (int i = 0; i < 2; ++i) {
        auto info = std::make_unique<TQMXExerciseInfo>();
        info->Position = i;
        m_panel->AddExerciseInfo(std::move(info));
    }
    m_panel->StartTest(0);
    EXPECT_TRUE(m_panel->TestMode);
    EXPECT_TRUE(m_panel->Problem()->TestMode());
    m_panel->GoToTestQuestion(1);
    EXPECT_FALSE(m_panel->hasProblem());
    EXPECT_TRUE(m_panel->IsShowingLoadError());
    EXPECT_EQ(m_panel->LastLoadError, QStringLiteral("server down"));
    m_panel->GoToTestQuestion(0); // kept: not fetched again
    EXPECT_EQ(calls, 2);
    fail = false;
    m_panel->GoToTestQuestion(1); // failed before: asked again
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(m_panel->hasProblem());
}

TEST_F(ProblemPanel, TestAndHomeworkStartAlike)
{
    QList<int> asked;
    m_panel->GetItemFile = [&](int position) {
        asked << position;
        return tempCopy("problem.qmx");
    };
    for (int i = 0; i < 2; ++i) {
        auto info = std::make_unique<TQMXExerciseInfo>();
        info->Position = i;
        m_panel->AddExerciseInfo(std::move(info));
    }
    const struct
    {
        bool homework;
        int start;
        // With two items the valid range is 0 to 1: a start of 5 shows 1 and a start of -3 shows
        // 0. Test and homework take turns on one panel, so each start must also switch the other
        // mode off.
        int shown;
    } cases[] = {{false, 5, 1}, {true, -3, 0}, {false, 0, 0}, {true, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.homework ? "homework" : "test");
        // Emptied per case, so the list below holds the fetches of this start alone; exactly one
        // is expected.
        asked.clear();
        c.homework ? m_panel->StartHomework(c.start) : m_panel->StartTest(c.start);
        EXPECT_EQ(m_panel->TestMode, !c.homework);
        EXPECT_EQ(m_panel->HomeworkMode, c.homework);
        EXPECT_EQ(m_panel->CurrentIndex(), c.shown); // clamped to the list
        ASSERT_TRUE(m_panel->hasProblem());
        // A new start drops the items of the last one: the item is fetched again.
        EXPECT_EQ(asked, QList<int>{c.shown});
    }
}

// In homework with a submit address the top bar shows the question's worth
// beside the Submit Homework button: the text ends before the button.
TEST_F(ProblemPanel, QuestionWorthStaysClearOfSubmitHomework)
{
    m_panel->GetItemFile = [](int) { return tempCopy("problem.qmx"); };
    auto info = std::make_unique<TQMXExerciseInfo>();
    info->Points = 2;
    m_panel->AddExerciseInfo(std::move(info));
    m_panel->setSetting(QStringLiteral("HasSubmitURL"), true);
    // Size and submit setting are in place before the start, so the top bar is laid out for them.
    m_panel->resize(1024, 768);
    m_panel->StartHomework(0);
    settle();
    auto *stats = m_panel->findChild<QLabel *>(QStringLiteral("lblStats"));
    auto *submit = m_panel->findChild<QWidget *>(QStringLiteral("btnSubmitHomework"));
    ASSERT_TRUE(stats && submit);
    // isHidden() and not isVisible(): the panel itself is never shown here, so isVisible() would
    // be false even for a label that is meant to appear.
    ASSERT_FALSE(stats->isHidden());
    ASSERT_FALSE(submit->isHidden());
    EXPECT_EQ(stats->text(), QStringLiteral("This question is worth 2 points"));
    // geometry() is relative to the parent widget, so this comparison has a meaning only while
    // both widgets share one.
    EXPECT_LT(stats->geometry().right(), submit->geometry().left());
    // Without this a label squeezed until its text is cut off would still pass the check above.
    EXPECT_GE(stats->width(), stats->fontMetrics().horizontalAdvance(stats->text()));
}

// The points banner: each number stands on its caption's line, same top and
// height, so the two texts share a baseline.
TEST_F(ProblemPanel, PointsSitOnTheirCaptionsLine)
{
    // Each name stands for two labels, the number itself and the one whose name adds "Caption";
    // renaming one means renaming both.
    for (const char *pair : {"lblPossible", "lblRemaining"}) {
        auto *value = m_panel->findChild<QLabel *>(QLatin1String(pair));
        auto *caption = m_panel->findChild<QLabel *>(QLatin1String(pair) + QStringLiteral("Caption"));
        ASSERT_TRUE(value && caption) << pair;
        EXPECT_EQ(value->y(), caption->y()) << pair;
        EXPECT_EQ(value->height(), caption->height()) << pair;
        // right() is the last pixel inside the rectangle: a caption at x 10 and 50 wide ends at
        // 59, so a number starting at 60 just passes.
        EXPECT_GT(value->x(), caption->geometry().right()) << pair;
    }
}

} // namespace

// The player's default styles come first, then the problem's own: text that
// names a problem style is drawn in it, and an edit of the panel's "Normal"
// style (the Preferences dialog) restyles the text at the next load.
TEST_F(ProblemPanel, ProblemStylesApplyOnThePlayersDefaults)
{
    m_panel->resize(845, 490);
    // The panel has to be shown, because the pixels of its view are checked further down.
    m_panel->show();
    m_panel->LoadProblem(fixture("styles.qmx"), false, false);
    settle();
    ASSERT_TRUE(m_panel->hasProblem());
    rv::RichView *view = m_panel->DisplayPanel()->findChild<rv::RichView *>();
    ASSERT_NE(view, nullptr);
    // Finds the style of the first item whose text matches exactly, blanks included. It holds view
    // by reference, so after the reload, once view points at the new display, the same lambda
    // reads the new styles.
    auto styleOf = [&](const QString &text) -> rv::TextStyle {
        for (int i = 0; i < view->itemCount(); ++i)
            if (view->data().item(i)->text == text)
                return view->styles().text(view->data().item(i)->styleNo);
        // A missing text fails the test without stopping it; a fatal ASSERT cannot be used in a
        // lambda that returns a value.
        ADD_FAILURE() << "no item " << text.toStdString();
        return {};
    };
    const rv::TextStyle big = styleOf(QStringLiteral("Big"));
    EXPECT_EQ(big.styleName, QStringLiteral("Big"));
    EXPECT_EQ(big.size, 24);
    EXPECT_TRUE(big.bold);
    EXPECT_EQ(big.color, rv::clRed);
    EXPECT_EQ(big.fontName, QStringLiteral("Times New Roman")) << "based on the player's Normal";
    EXPECT_EQ(styleOf(QStringLiteral("Plain text")).styleName, QStringLiteral("Normal"));
    EXPECT_TRUE(styleOf(QStringLiteral(" and bold.")).bold);
    const QImage shot = view->viewport()->grab().toImage();
    testsupport::saveShot(shot, QStringLiteral("problem-styles"));
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The comparison adds 0 or 1. The limits leave room for slightly blended pixels: (255,
            // 0, 0) counts, while a half-blended edge such as (255, 128, 128) does not.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 50) << "the big red word is drawn";

    // A reference, so the edits change the panel's own style list and not a copy; they show in the
    // text after the Reload below.
    rv::TextStyle &normal = m_panel->GetTextStyle()->textStyles.front();
    normal.fontName = QStringLiteral("Arial");
    normal.size = 14;
    m_panel->Reload();
    settle();
    // processEvents() leaves deferred deletions pending when no event loop is running, so they are
    // sent here. Otherwise findChild could still return the old view and the checks would read
    // outdated styles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old display goes
    view = m_panel->DisplayPanel()->findChild<rv::RichView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(styleOf(QStringLiteral("Plain text")).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(styleOf(QStringLiteral("Plain text")).size, 14);
    // "Big" names no font of its own, so it has to follow the edited default from Times New Roman
    // to Arial.
    EXPECT_EQ(styleOf(QStringLiteral("Big")).fontName, QStringLiteral("Arial"));
}
// The separator width belongs to the problem shown: without one the spin box
// is disabled and OK leaves the width alone.
TEST_F(ProblemPanel, PreferencesSetTheShownProblemsSeparatorWidth)
{
    bool enabled = true;
    // The answer is queued before Preferences() opens the dialog, since the call returns only
    // after the dialog has been answered. The queued lambda notes whether the spin box was
    // enabled, enters the width and closes with OK.
    auto setWidth = [&](int width) {
        m_ui.queueModal([&enabled, width](QDialog *dialog) {
            auto *spin = dialog->findChild<QSpinBox *>(QStringLiteral("spinSeparator"));
            enabled = spin->isEnabled();
            // setValue() works on a disabled spin box too, so in the first run the dialog really
            // holds 4 when OK is given and the panel must ignore it.
            spin->setValue(width);
            return int(mrOk);
        });
        m_panel->Preferences();
    };
    setWidth(4);
    EXPECT_FALSE(enabled);
    // The panel starts with an empty problem object, so Problem() can be read here although
    // nothing has been loaded; its width must still be 1.
    EXPECT_EQ(m_panel->Problem()->DisplaySettings.PanelSeparatorWidth, 1);
    EXPECT_EQ(m_panel->setting(QStringLiteral("PanelSeparatorWidth"), 1).toInt(), 1);

    m_panel->LoadProblem(fixture("problem.qmx"), false, false);
    ASSERT_TRUE(m_panel->hasProblem());
    setWidth(3);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(m_panel->Problem()->DisplaySettings.PanelSeparatorWidth, 3); // kept through the reload
}

// The grapher aide opens its window in the middle of the screen the panel
// is on (within the few pixels the window frame and rounding take).
TEST_F(ProblemPanel, GrapherAideWindowOpensCentredOnTheScreen)
{
    m_panel->OpenStandAloneGrapher();
    TfrmSAGrapher *grapher = m_panel->StandAloneGrapher();
    ASSERT_TRUE(grapher);
    // screen() may be null, in which case the primary screen is the reference.
    QScreen *screen = m_panel->screen() ? m_panel->screen() : QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect area = screen->availableGeometry();
    // Includes the title bar and borders, so the window as seen is what has to be centred, within
    // the area left free by task bars.
    const QRect window = grapher->frameGeometry();
    // The horizontal and vertical offsets are added: 2 and 2 pass, 3 and 2 do not.
    EXPECT_LE((window.center() - area.center()).manhattanLength(), 4)
        << "window " << window.x() << "," << window.y() << " " << window.width() << "x" << window.height() << " on "
        << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    grapher->close();
}

// Points possible, a row per hint taken with its cost, a separator and the
// points remaining.
TEST(PointDetails, RowsForEveryHintTaken)
{
    // Declared before the window that gets a pointer to it, so it outlives the window.
    TQMXProblem problem;
    problem.SolutionPoints = 50;
    TfrmPointDetails details(nullptr);
    details.SetProblem(&problem);
    details.ShowAt(QPoint(0, 0));
    // A tab parts a row's name from its number, and the separator row appears as an empty line.
    EXPECT_EQ(details.TableText(), QStringLiteral("Points Possible\t50\n\nPoints Remaining\t50"));
    const int shortHeight = details.height();
    details.hide();
    problem.RecordSocraticPoints(QStringLiteral("Hint: discount each payment by the rate for its year"), 20);
    problem.RecordSocraticPoints(QStringLiteral("Answer shown"), 40);
    // The rows were already built for the first showing; this asks for them to be made anew with
    // the hints recorded since.
    details.MarkForRebuild();
    details.ShowAt(QPoint(0, 0));
    // The costs add up to 60 against 50 possible, and the remainder is shown as 0 and not as -10.
    EXPECT_EQ(details.TableText(), QStringLiteral("Points Possible\t50\nHint: discount each payment by the rate for its "
                                                  "year\t-20\nAnswer shown\t-40\n\nPoints Remaining\t0"));
    EXPECT_GT(details.height(), shortHeight);
}

// Every row's name is drawn in the name column and its points in the number
// column, inside the grid.
TEST(PointDetails, DrawsEveryRowsNameAndPointsInsideTheGrid)
{
    TQMXProblem problem;
    problem.SolutionPoints = 50;
    problem.RecordSocraticPoints(QStringLiteral("Hint: discount each payment by the rate for its year"), 20);
    TfrmPointDetails details(nullptr);
    details.SetProblem(&problem);
    details.ShowAt(QPoint(0, 0));
    // Rendered into a white image of the window's own size, so image pixels and window coordinates
    // agree one to one.
    QImage image(details.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    details.render(&image);
    // True as soon as one pixel in the area is darker than grey 100; both edges of the rectangle
    // are included.
    const auto inked = [&image](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    // These edges are derived from the window's own layout constants, so the test follows a change
    // of margins or column width.
    const int left = TfrmPointDetails::kSideMargin, right = details.width() - TfrmPointDetails::kSideMargin;
    const int split = right - TfrmPointDetails::kNumberColumn;
    int y = TfrmPointDetails::kTopMargin;
    // Points possible, one hint, the separator and points remaining. The count is fixed first so
    // that a missing row cannot pass unnoticed in the loop.
    ASSERT_EQ(details.Rows().size(), 4u);
    for (const TfrmPointDetails::TRow &row : details.Rows()) {
        if (!row.Separator) {
            // A QRect made from two points includes both, hence the -1: a row at y 10 with height
            // 20 covers 10 to 29, and the name area stops one pixel before the number column.
            EXPECT_TRUE(inked(QRect(QPoint(left, y), QPoint(split - 1, y + row.Height - 1)))) << row.Name.toStdString();
            EXPECT_TRUE(inked(QRect(QPoint(split, y), QPoint(right - 1, y + row.Height - 1))))
                << row.Name.toStdString() << ": " << row.Number.toStdString();
        }
        // Separators are not checked for ink but still take up height, so they must be added too,
        // or the rows after them would be looked for too high.
        y += row.Height;
    }
}
