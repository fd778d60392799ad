// The control's load flow against the loopback course server: single
// problems and packages from Source, navigation lists with their item
// requests, three tries with the Retry box, and the error page.
#include "player/PlayerTestSupport.h"
#include "platform/com/PropertyBag.h"
#include "platform/ui/UiService.h"
#include "player/QMXProblemPanel.h"
#include "player/QuillbrightX.h"
#include "player/QuillbrightXControl.h"
#include "problem/QMXProblem.h"
#include "servers/StandInServer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using testsupport::StandInServer;

// EXPECT_TRUE is used because the ASSERT macros return without a value and so do not compile in a
// function that returns one. A missing fixture therefore marks the test as failed, with the file's
// name, and the test runs on with empty bytes.
QByteArray fixtureBytes(const char *name)
{
    QFile f(QStringLiteral(QB_FIXTURES_DIR "/player/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Compared as a whole with the text of each Retry box, so rewording the message in the control
// means changing it here too.
const QString kRetryText = QStringLiteral(
    "Trouble with your connection is preventing communication with the server at this time. Please check your "
    "Internet connection, and then click Retry to try again.");

class LoadFlow : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can use m_form without
    // checking it for null. The control's widget is reached through its view interface, as a host
    // would get it, and then cast to the form class to give access to its fields.
    void SetUp() override
    {
        m_server = std::make_unique<StandInServer>(QStringLiteral("course_server.py"),
                                                   QStringList{QStringLiteral("--root"), QStringLiteral(QB_FIXTURES_DIR "/player")});
        ASSERT_EQ(TQuillbrightXControl::create(IQuillbright::iid(), m_control.out()), S_OK);
        QWidget *w = nullptr;
        queryPtr<IQbViewObject>(m_control.get())->GetWidget(&w);
        m_form = qobject_cast<TQuillbrightX *>(w);
        ASSERT_NE(m_form, nullptr);
    }

    // Hands over the page's parameters in one property bag, and so in one Load call, which is what
    // starts the flow. The result of Load is not looked at; the tests judge the outcome by the
    // panel, the message boxes and the server's log.
    void load(const QList<QPair<QString, QString>> &values)
    {
        MemoryPropertyBag *b = MemoryPropertyBag::create();
        for (const auto &v : values)
            b->Write(v.first, v.second);
        queryPtr<IQbPersistPropertyBag>(m_control.get())->Load(b, nullptr);
        // Gives up the reference this function holds from create(); the bag was only lent to Load
        // as a plain pointer.
        b->Release();
    }

    // Picks the log entries whose path matches exactly and keeps their order, so index 0 is the
    // first request and last() the newest. The query is a separate key of the entry and plays no
    // part in the match. A path that was not requested gives an empty list.
    QList<QJsonObject> requests(const QString &path)
    {
        QList<QJsonObject> out;
        for (const auto &v : m_server->log())
            if (v.toObject()[QStringLiteral("path")].toString() == path)
                out << v.toObject();
        return out;
    }

    QString url(const char *path) { return m_server->url(QString::fromLatin1(path)); }
    TQMXProblemPanel *panel() { return m_form->panel(); }

    // The order of these members matters. They are destroyed from the bottom up, so the control
    // goes first, while the server and the scripted message boxes still exist, and the scope goes
    // before the service it points to.
    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    std::unique_ptr<StandInServer> m_server;
    ComPtr<IQuillbright> m_control;
    TQuillbrightX *m_form = nullptr;
};

TEST_F(LoadFlow, PackageFromSourceLoadsWithoutServerParams)
{
    load({{QStringLiteral("ServerParams"), QStringLiteral("course=7")}, {QStringLiteral("Source"), url("/files/package.zip")}});
    ASSERT_TRUE(panel()->hasProblem()) << qPrintable(panel()->LastLoadError);
    EXPECT_EQ(panel()->Problem()->Host.SourceId, QStringLiteral("exercise.qmx"));
    EXPECT_TRUE(panel()->HasGuidedSolution());
    EXPECT_TRUE(m_form->LoadingDone);
    const auto reqs = requests(QStringLiteral("/files/package.zip"));
    // Exactly one entry shows that the package was fetched once and not retried. The empty query
    // below shows that "course=7" was not added to a Source address, unlike the list and item
    // addresses in the next test.
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0][QStringLiteral("method")].toString(), QStringLiteral("GET"));
    EXPECT_TRUE(reqs[0][QStringLiteral("query")].toString().isEmpty());
    EXPECT_TRUE(m_ui.requests().isEmpty());
    // The downloaded source lives as a "qmx" temporary file until the control goes.
    const QString source = m_form->SourceFile;
    EXPECT_TRUE(QFileInfo(source).fileName().startsWith(QStringLiteral("qmx")));
    // Drops the test's reference to the control, which takes the form with it. The file name had
    // to be copied before this, since m_form must not be used afterwards.
    m_control.reset();
    EXPECT_FALSE(QFile::exists(source));
}

TEST_F(LoadFlow, PlainNavigationListFetchesThePendingExercise)
{
    m_server->script(QStringLiteral("/nav"), {{QStringLiteral("body"), QString::fromUtf8(fixtureBytes("navigation.xml"))}});
    load({{QStringLiteral("ServerParams"), QStringLiteral("course=7")},
          {QStringLiteral("GetNavigationListURL"), url("/nav?user=1")},
          {QStringLiteral("GetExerciseURL"), url("/files/problem.qmx")},
          {QStringLiteral("ExerciseId"), QStringLiteral("13")}});
    // The list address already has a query, so the server parameters are joined to it with "&":
    // "user=1" and "course=7" become "user=1&course=7".
    EXPECT_EQ(requests(QStringLiteral("/nav"))[0][QStringLiteral("query")].toString(), QStringLiteral("user=1&course=7"));
    EXPECT_EQ(panel()->ItemCount(), 3);
    // Exercise 13 is the third of three items, and indexes count from 0. The position comes from
    // ExerciseId alone, as the page gives no CurQuestion.
    EXPECT_EQ(panel()->CurrentIndex(), 2);
    ASSERT_TRUE(panel()->hasProblem()) << qPrintable(panel()->LastLoadError);
    const auto items = requests(QStringLiteral("/files/problem.qmx"));
    ASSERT_EQ(items.size(), 1);
    // The exercise address has no query of its own, so the server parameters come first, followed
    // by the exercise id and the section, 4, that the list gives for this item.
    EXPECT_EQ(items[0][QStringLiteral("query")].toString(), QStringLiteral("course=7&exerciseId=13&sId=4"));
    EXPECT_EQ(m_form->CurExerciseId, 13);
    // Moving by exercise id looks in the section of the last item fetched
    // (4), unless the page names another one.
    EXPECT_EQ(m_form->SectionId, 4);
    // Without this the search for exercise 11 would stay in section 4, while the list has it in
    // section 2, as the request checked at the end shows.
    m_form->SectionId = -1;
    DispId id = 0;
    m_control->GetIDsOfNames(QStringLiteral("ExerciseId"), &id);
    QVariantList args{11};
    EXPECT_EQ(m_control->Invoke(id, InvokePropertyPut, args, nullptr, nullptr), S_OK);
    EXPECT_EQ(panel()->CurrentIndex(), 0);
    // The same path was already requested for exercise 13, so only the last entry belongs to this
    // move.
    EXPECT_EQ(requests(QStringLiteral("/files/problem.qmx")).last()[QStringLiteral("query")].toString(),
              QStringLiteral("course=7&exerciseId=11&sId=2"));
}

TEST_F(LoadFlow, TestListReplacesItemAndAppendsItToTheReviewAddress)
{
    m_server->script(QStringLiteral("/nav"), {{QStringLiteral("body"), QString::fromUtf8(fixtureBytes("testresults.xml"))}});
    m_server->script(QStringLiteral("/review"),
                     {{QStringLiteral("body"), QStringLiteral("<?xml version=\"1.0\"?><nvxreviewdata/>")}});
    load({{QStringLiteral("GetNavigationListURL"), url("/nav")},
          {QStringLiteral("GetExerciseURL"), url("/files/problem.qmx?item=9&x=1")},
          {QStringLiteral("GetResultsURL"), url("/review?item=5")},
          {QStringLiteral("CurQuestion"), QStringLiteral("2")}});
    // CurQuestion counts from 1 and CurrentIndex from 0, so the "2" given above selects index 1.
    EXPECT_TRUE(m_form->TestList);
    EXPECT_EQ(panel()->CurrentIndex(), 1);
    ASSERT_TRUE(panel()->hasProblem()) << qPrintable(panel()->LastLoadError);
    EXPECT_TRUE(panel()->Problem()->ReviewDataLoaded);
    // The two addresses are treated differently. In the exercise address the value of the existing
    // item parameter is replaced in place, so "item=9&x=1" becomes "item=2&x=1". In the review
    // address the old one stays and a second is appended, so "item=5" becomes "item=5&item=2".
    EXPECT_EQ(requests(QStringLiteral("/files/problem.qmx"))[0][QStringLiteral("query")].toString(), QStringLiteral("item=2&x=1"));
    EXPECT_EQ(requests(QStringLiteral("/review"))[0][QStringLiteral("query")].toString(), QStringLiteral("item=5&item=2"));
    // profview opens the test in review mode; the list's limits reach the panel.
    EXPECT_TRUE(panel()->boolSetting("ReviewMode"));
    // The load above passes no TimeLimit, so this value can only have come from the list.
    EXPECT_EQ(panel()->setting(QStringLiteral("TimeLimit")).toInt(), 1800);
    EXPECT_TRUE(m_form->UsePlainText);
}

TEST_F(LoadFlow, FailingServerGetsThreeTriesThenTheFinalBoxAndTheErrorPage)
{
    m_server->script(QStringLiteral("/nav"), {{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("oops")}});
    // Answers must be queued before load(), because the boxes come up and are answered inside that
    // call. The fourth box, the final error, has no queued answer.
    for (int i = 0; i < 3; ++i)
        m_ui.queueAnswer(mrRetry);
    load({{QStringLiteral("GetNavigationListURL"), url("/nav")}});
    // Three requests but four boxes: each failed try brings a Retry box, and Retry on the third
    // leads to the final error box instead of a fourth request.
    EXPECT_EQ(requests(QStringLiteral("/nav")).size(), 3);
    ASSERT_EQ(m_ui.requests().size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_ui.requests()[i].text, kRetryText);
        EXPECT_EQ(m_ui.requests()[i].buttons, MsgButtons(mbRetry | mbCancel));
    }
    EXPECT_EQ(m_ui.requests()[3].kind, MsgKind::Error);
    EXPECT_TRUE(m_ui.requests()[3].text.contains(QStringLiteral("have not been saved.   Please report")));
    EXPECT_TRUE(m_form->LoadFailed);
    // Loading counts as done even when it failed, so both flags are set together.
    EXPECT_TRUE(m_form->LoadingDone);
    EXPECT_TRUE(panel()->IsShowingLoadError());
}

TEST_F(LoadFlow, CancelStopsTheTriesWithoutTheFinalBox)
{
    m_ui.queueAnswer(mrCancel);
    // Nothing is expected to listen on port 1, so the connection is refused at once, which the
    // error text checked below relies on.
    load({{QStringLiteral("GetNavigationListURL"), QStringLiteral("http://127.0.0.1:1/nav")}});
    ASSERT_EQ(m_ui.requests().size(), 1);
    EXPECT_EQ(m_ui.requests()[0].text, kRetryText);
    EXPECT_TRUE(panel()->IsShowingLoadError());
    EXPECT_TRUE(panel()->LastLoadError.contains(QStringLiteral("refused"))) << qPrintable(panel()->LastLoadError);

    // "Try Again" runs the flow again, which now finds the server.
    m_server->script(QStringLiteral("/nav"), {{QStringLiteral("body"), QString::fromUtf8(fixtureBytes("homework.xml"))}});
    m_form->GetNavigationListURL = url("/nav");
    m_form->GetExerciseURL = url("/files/package.zip");
    // Runs the flow again with the addresses just written to the form's fields, without a new
    // property bag. A successful run has to clear LoadFailed and take down the error page left by
    // the first one.
    panel()->OnReloadRequest();
    EXPECT_TRUE(m_form->HomeworkList);
    EXPECT_FALSE(m_form->LoadFailed);
    ASSERT_TRUE(panel()->hasProblem()) << qPrintable(panel()->LastLoadError);
    EXPECT_EQ(panel()->Problem()->Host.SourceId, QStringLiteral("exercise.qmx"));
    EXPECT_FALSE(panel()->IsShowingLoadError());
}

TEST_F(LoadFlow, UnknownRootCountsAsAFailedTry)
{
    // The reply arrives and is well-formed XML, so the try fails only on the name of its root
    // element. The Cancel queued next ends the tries after the first box.
    m_server->script(QStringLiteral("/nav"), {{QStringLiteral("body"), QStringLiteral("<?xml version=\"1.0\"?><results/>")}});
    m_ui.queueAnswer(mrCancel);
    load({{QStringLiteral("GetNavigationListURL"), url("/nav")}});
    EXPECT_EQ(panel()->LastLoadError, QStringLiteral("Navigation XML contains unknown root node <results>"));
    EXPECT_TRUE(panel()->IsShowingLoadError());
}

TEST_F(LoadFlow, HostilePackageFromTheServerIsRefused)
{
    load({{QStringLiteral("Source"), url("/files/traversal.zip")}});
    EXPECT_FALSE(panel()->hasProblem());
    EXPECT_TRUE(panel()->IsShowingLoadError());
    // The message names the package entry that caused the refusal.
    EXPECT_TRUE(panel()->LastLoadError.contains(QStringLiteral("../escape.qmx")));
}

// Guided solutions and samples named by the page come from the server into a
// temporary file of the control's, which the next one replaces.
TEST_F(LoadFlow, GuidedSolutionAndSampleDownloadIntoTheHelpFile)
{
    load({{QStringLiteral("Source"), url("/files/problem.qmx")}});
    ASSERT_TRUE(panel()->hasProblem()) << qPrintable(panel()->LastLoadError);
    // Looks up the dispatch id by name for each call and returns the raw result, so that a test
    // can expect an error as well as success.
    auto call = [&](const char *name, QVariantList args, ExcepInfo *excep = nullptr) {
        DispId id = 0;
        m_control->GetIDsOfNames(QString::fromLatin1(name), &id);
        return m_control->Invoke(id, InvokeMethod, args, nullptr, excep);
    };
    ASSERT_EQ(call("LoadGuidedSolution", {url("/files/answer.qmx")}), S_OK);
    EXPECT_TRUE(panel()->GuidedSolutionActive());
    EXPECT_EQ(panel()->Problem()->ProblemType, qmxGuidedSolution);
    // A copy of the name, because the sample loaded next gets a new help file and the test must
    // then see that this one is gone.
    const QString guided = m_form->HelpFile;
    EXPECT_TRUE(QFileInfo(guided).fileName().startsWith(QStringLiteral("qmx")));
    EXPECT_TRUE(QFile::exists(guided));

    ASSERT_EQ(call("LoadSampleProblem", {url("/files/problem.qmx"), QStringLiteral("Worked example")}), S_OK);
    ASSERT_NE(panel()->SampleWindow(), nullptr);
    EXPECT_TRUE(panel()->SampleWindow()->isVisible());
    EXPECT_FALSE(QFile::exists(guided));
    const QString sample = m_form->HelpFile;
    EXPECT_TRUE(QFile::exists(sample));

    // An address nobody answers names itself and the reason; the last file
    // is gone and nothing stale is left as the help file.
    ExcepInfo excep;
    // The old help file is removed even though the new download fails. HelpFile has to be emptied
    // as well, or it would name a deleted file.
    EXPECT_EQ(call("LoadGuidedSolution", {QStringLiteral("http://127.0.0.1:1/guided.qmx")}, &excep), DISP_E_EXCEPTION);
    EXPECT_TRUE(excep.description.contains(QStringLiteral("Could not download http://127.0.0.1:1/guided.qmx")))
        << qPrintable(excep.description);
    EXPECT_FALSE(QFile::exists(sample));
    EXPECT_TRUE(m_form->HelpFile.isEmpty());

    // A failed download does not block the next one. This last file is still in use when the
    // control is released, so its removal falls to the control's own cleanup.
    ASSERT_EQ(call("LoadGuidedSolution", {url("/files/answer.qmx")}), S_OK);
    const QString last = m_form->HelpFile;
    m_control.reset();
    EXPECT_FALSE(QFile::exists(last));
}

} // namespace
