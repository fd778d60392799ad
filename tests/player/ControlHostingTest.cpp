// The control as a page hosts it: property bag, events through the sink,
// object safety, stand-alone grapher mode.
#include "player/PlayerTestSupport.h"
#include "platform/com/PropertyBag.h"
#include "platform/ui/UiService.h"
#include "player/QMXProblemPanel.h"
#include "player/QuillbrightX.h"
#include "player/QuillbrightXControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Creates the control through its factory and then works on it from both sides: through the
// interfaces a host would query, and through m_form, the widget behind them. A test loads a
// property bag or fires a panel callback, then reads the outcome from the form, the recording sink
// or the scripted UI service.
class HostedControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(TQuillbrightXControl::create(IQuillbright::iid(), m_control.out()), S_OK);
        m_persist = queryPtr<IQbPersistPropertyBag>(m_control.get());
        ASSERT_TRUE(m_persist);
        QWidget *w = nullptr;
        queryPtr<IQbViewObject>(m_control.get())->GetWidget(&w);
        m_form = qobject_cast<TQuillbrightX *>(w);
        ASSERT_NE(m_form, nullptr);
    }
    void TearDown() override
    {
        // Gives back the reference that create handed out for each bag. This runs before the
        // members are destroyed, so a control the test has not released itself still exists here.
        for (MemoryPropertyBag *b : m_bags)
            b->Release();
    }

    // Connects m_sink and returns the connection point, which the caller needs for Unadvise. The
    // pointer from FindConnectionPoint already carries a reference, so adopt takes it over without
    // adding one. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    ComPtr<IQbConnectionPoint> connect(std::uint32_t *cookie)
    {
        auto container = queryPtr<IQbConnectionPointContainer>(m_control.get());
        IQbConnectionPoint *p = nullptr;
        EXPECT_EQ(container->FindConnectionPoint(Quillbright::iidIQuillbrightEvents(), &p), S_OK);
        auto point = ComPtr<IQbConnectionPoint>::adopt(p);
        EXPECT_EQ(point->Advise(&m_sink, cookie), S_OK);
        return point;
    }

    // The fixture keeps the reference in m_bags, so a test uses the pointer without releasing it.
    MemoryPropertyBag *bag(std::initializer_list<QPair<QString, QString>> values)
    {
        MemoryPropertyBag *b = MemoryPropertyBag::create();
        for (const auto &v : values)
            b->Write(v.first, v.second);
        m_bags.append(b);
        return b;
    }

    // Reads a property as a script does: the name becomes a dispatch id, and Invoke fetches the
    // value. Without hr the result code is dropped, so a test that expects a failure must pass it.
    QVariant get(const char *name, HResult *hr = nullptr)
    {
        DispId id = 0;
        m_control->GetIDsOfNames(QString::fromLatin1(name), &id);
        QVariantList args;
        QVariant r;
        const HResult h = m_control->Invoke(id, InvokePropertyGet, args, &r, nullptr);
        if (hr)
            *hr = h;
        return r;
    }

    // The order of these members matters. They are destroyed from the bottom up, so the interface
    // pointers go first, while the sink and the UI service that a closing control may still call
    // are alive.
    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    RecordingSink m_sink;
    QList<MemoryPropertyBag *> m_bags;
    ComPtr<IQuillbright> m_control;
    ComPtr<IQbPersistPropertyBag> m_persist;
    // Not owned: the form belongs to the control and is gone once the control is.
    TQuillbrightX *m_form = nullptr;
};

TEST_F(HostedControl, PropertyBagIsReadInInterfaceOrderAndBadValuesAreSkipped)
{
    RecordingErrorLog log;
    // The names are written out of interface order, and "timelimit" in another case than the
    // interface has it, so neither the order of the reads nor the logged name can come from the
    // bag.
    MemoryPropertyBag *b = bag({{QStringLiteral("useSI"), QStringLiteral("1")},
                                {QStringLiteral("timelimit"), QStringLiteral("abc")},
                                {QStringLiteral("ShowTime"), QStringLiteral("True")},
                                {QStringLiteral("Cookies"), QStringLiteral("a=b")},
                                {QStringLiteral("Version"), QStringLiteral("9.9")}});
    ASSERT_EQ(m_persist->Load(b, &log), S_OK);
    EXPECT_EQ(b->reads(), TQuillbrightX::memberTable().persistedProperties());
    // "1" and "True" both come back as -1, the automation value for true.
    EXPECT_EQ(get("useSI").toInt(), -1);
    EXPECT_EQ(get("ShowTime").toInt(), -1);
    EXPECT_EQ(get("Cookies").toString(), QStringLiteral("a=b"));
    EXPECT_EQ(get("Version").toString(), QStringLiteral("4.6.2.0")); // read-only: never read from the bag
    // One bad value costs one log entry, under the interface's own spelling, while Load as a whole
    // still returns S_OK.
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_EQ(log.errors[0].first, QStringLiteral("TimeLimit"));
    EXPECT_EQ(log.errors[0].second.scode, DISP_E_TYPEMISMATCH);
    EXPECT_TRUE(m_form->LoadingDone);
    EXPECT_TRUE(m_ui.requests().isEmpty()); // nothing to load, nothing shown
}

TEST_F(HostedControl, LoadFailureIsShownAndTheControlStaysUsable)
{
    // Port 1 on the local machine normally has no listener, so the download fails without needing
    // a network. Load still returns S_OK: the failure goes to the user as a message, not to the
    // host as an error code.
    ASSERT_EQ(m_persist->Load(bag({{QStringLiteral("Source"), QStringLiteral("http://127.0.0.1:1/p.xml")}}), nullptr), S_OK);
    ASSERT_EQ(m_ui.requests().size(), 1);
    EXPECT_EQ(m_ui.requests()[0].kind, MsgKind::Error);
    EXPECT_TRUE(m_ui.requests()[0].text.startsWith(QStringLiteral("Could not download http://127.0.0.1:1/p.xml")));
    EXPECT_TRUE(m_form->panel()->IsShowingLoadError());
    EXPECT_TRUE(m_form->LoadingDone);
    EXPECT_EQ(get("Source").toString(), QStringLiteral("http://127.0.0.1:1/p.xml"));
    // A second load does not run the load flow again.
    ASSERT_EQ(m_persist->Load(bag({}), nullptr), S_OK);
    EXPECT_EQ(m_ui.requests().size(), 1);
}

TEST_F(HostedControl, InitNewLoadsNothing)
{
    EXPECT_EQ(m_persist->InitNew(), S_OK);
    // InitNew does not run the load flow, and that flow is what sets LoadingDone.
    EXPECT_FALSE(m_form->LoadingDone);
    Guid clsid;
    EXPECT_EQ(m_persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, Quillbright::clsidQuillbrightX());
    EXPECT_EQ(m_persist->Save(nullptr, true, true), S_OK);
}

TEST_F(HostedControl, SafeForUntrustedCallersAndData)
{
    auto safety = queryPtr<IQbObjectSafety>(m_control.get());
    ASSERT_TRUE(safety);
    std::uint32_t supported = 0, enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IQbPersistPropertyBag::iid(), &supported, &enabled), S_OK);
    // The value 3 is two option bits together: 1 for untrusted callers and 2 for untrusted data.
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 3u);
    // The mask 1 with the value 0 asks to clear the caller bit. The control accepts the call
    // rather than failing it.
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IQbDispatch::iid(), 1, 0), S_OK);
}

TEST_F(HostedControl, PanelEventsReachTheSinkOnlyWhileConnected)
{
    TQMXProblemPanel *panel = m_form->panel();
    // The control has its handlers on the panel from the start, so firing one without a sink must
    // be harmless.
    panel->OnSubmitTest(); // no sink yet: nothing
    EXPECT_TRUE(m_sink.events.isEmpty());

    std::uint32_t cookie = 0;
    auto point = connect(&cookie);
    panel->OnSubmitTest();
    panel->OnLearningAide(QStringLiteral("textbook"));
    panel->OnLinkClicked(QStringLiteral("ref1"), QStringLiteral("Chapter 2"));
    panel->OnPaletteHelp();
    panel->OnGraphHelp();
    panel->OnProblemLoaded();
    panel->OnNextExercise();
    EXPECT_EQ(m_sink.ids(), (QList<DispId>{Quillbright::OnSubmitTest, Quillbright::OnLearningAide, Quillbright::OnLinkClicked,
                                           Quillbright::OnPaletteHelp, Quillbright::OnGraphHelp, Quillbright::OnProblemLoaded,
                                           Quillbright::OnNextExercise}));
    EXPECT_EQ(m_sink.events[1].args, QVariantList{QStringLiteral("textbook")});
    EXPECT_EQ(m_sink.events[2].args, (QVariantList{QStringLiteral("ref1"), QStringLiteral("Chapter 2")}));

    // Only one sink at a time; a wrong cookie is refused.
    RecordingSink second;
    std::uint32_t c2 = 0;
    // The first sink is still connected, so the second is turned away and the first connection
    // stays as it was.
    EXPECT_EQ(point->Advise(&second, &c2), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(point->Unadvise(cookie + 1), CONNECT_E_NOCONNECTION);
    HResult fromThread = S_OK;
    // A call from another thread is refused and changes nothing, which is why the same cookie
    // still works on the test's own thread afterwards. The join has to come before fromThread is
    // read.
    std::thread t([&] { fromThread = point->Unadvise(cookie); });
    t.join();
    EXPECT_EQ(fromThread, RPC_E_WRONG_THREAD);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    // Drops the events recorded so far, so that an empty list proves that nothing arrived after
    // Unadvise.
    m_sink.events.clear();
    panel->OnSubmitTest();
    EXPECT_TRUE(m_sink.events.isEmpty());
}

TEST_F(HostedControl, ReviewTestIsHandledByThePageOnlyWithASink)
{
    TQMXProblemPanel *panel = m_form->panel();
    // ReviewHandled tells the panel's side whether a page took the event. It stays false with no
    // sink and turns true once one is connected.
    panel->OnReviewTest();
    EXPECT_FALSE(panel->ReviewHandled);
    std::uint32_t cookie = 0;
    auto point = connect(&cookie);
    panel->OnReviewTest();
    EXPECT_TRUE(panel->ReviewHandled);
    EXPECT_EQ(m_sink.ids(), QList<DispId>{Quillbright::OnReviewTest});
}

TEST_F(HostedControl, KeyPressGoesToTheHostWhichMayReplaceOrSwallowIt)
{
    std::uint32_t cookie = 0;
    auto point = connect(&cookie);
    // The sink answers the key with 0, which means that no key is left to handle.
    m_sink.replaceKeyWith = 0;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A new event starts out accepted. Ignoring it first makes the check at the end prove that the
    // control took the key.
    press.ignore();
    QCoreApplication::sendEvent(m_form, &press);
    ASSERT_EQ(m_sink.ids(), QList<DispId>{Quillbright::OnKeyPress});
    // The sink gets the character code, 97 for "a", and not Qt::Key_A, which is 65.
    EXPECT_EQ(m_sink.events[0].args.value(0).toInt(), int('a'));
    EXPECT_TRUE(press.isAccepted()); // swallowed
}

TEST_F(HostedControl, EnterGoesToThePanelWhenItHasTheFocus)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->addWidget(m_form);
    host.show();
    QCoreApplication::processEvents();
    QList<int> keys;
    TQMXProblemPanel *panel = m_form->panel();
    // Puts a recorder in place of the panel's key handler, so keys shows what the form passed on.
    panel->OnKeyDown = [&](int key, Qt::KeyboardModifiers) { keys << key; };

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    m_form->setFocus();
    // Both key events go straight to the form, so only the place of the focus differs between the
    // two halves of the test.
    QCoreApplication::sendEvent(m_form, &enter);
    EXPECT_TRUE(keys.isEmpty()) << "not all answered and the panel lacks the focus";

    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setFocus();
    // A widget has the application's focus only inside the active window. The setFocus above is
    // remembered by the window and takes effect when it becomes active.
    QApplication::setActiveWindow(&host);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), panel);
    QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(m_form, &enter2);
    EXPECT_EQ(keys, QList<int>{Qt::Key_Return});
    // The host on the stack deletes its children when it goes, and the form belongs to the
    // control, so it must be taken out first.
    m_form->setParent(nullptr);
}

TEST_F(HostedControl, DestroyIsRaisedToAConnectedSink)
{
    std::uint32_t cookie = 0;
    auto point = connect(&cookie);
    // All three pointers are let go, so that none of them keeps the control alive. The control
    // raises OnDestroy on its way out, while m_sink still exists.
    point.reset();
    m_persist.reset();
    m_control.reset();
    EXPECT_EQ(m_sink.ids(), QList<DispId>{Quillbright::OnDestroy});
    EXPECT_EQ(m_sink.refs, 1u); // the control let go of the sink
}

TEST_F(HostedControl, StandAloneGrapherHasNoPanel)
{
    // The flag is written as "-1", automation's true in text form. It makes the form build a
    // grapher in place of the problem panel.
    ASSERT_EQ(m_persist->Load(bag({{QStringLiteral("StandAloneGrapher"), QStringLiteral("-1")},
                                   {QStringLiteral("Cookies"), QStringLiteral("s=1")},
                                   {QStringLiteral("EmailGraphURL"), QStringLiteral("http://127.0.0.1/g")}}),
                              nullptr),
              S_OK);
    EXPECT_FALSE(m_form->hasPanel());
    ASSERT_NE(m_form->grapher(), nullptr);
    EXPECT_EQ(m_form->grapher()->windowTitle(), QStringLiteral("Grapher"));
    HResult hr = S_OK;
    get("ProblemType", &hr);
    // ProblemType needs the panel, so reading it now fails as an exception. The three properties
    // read below work without one.
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(get("StandAloneGrapher").toInt(), -1);
    EXPECT_EQ(get("Cookies").toString(), QStringLiteral("s=1"));
    EXPECT_EQ(get("EmailGraphURL").toString(), QStringLiteral("http://127.0.0.1/g"));
}

TEST_F(HostedControl, PanelFillsTheControl)
{
    // The host places the control in its window.
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // With the margins at zero the form gets the host's full 640 by 480, so the panel's geometry
    // can be compared exactly.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    host.resize(640, 480);
    host.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_form->panel()->parentWidget(), m_form);
    EXPECT_EQ(m_form->panel()->geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(m_form->panel()->VersionText, QStringLiteral("4.6.2.0"));
    m_form->setParent(nullptr); // back to the control, which frees it
}

} // namespace
