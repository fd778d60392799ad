// The member table of IQuillbright: every property and method by name and
// dispatch id, in interface order, with its kind and type; automation
// booleans; coercion on put; exceptions as error results.
#include "player/PlayerTestSupport.h"
#include "player/QMXProblemPanel.h"
#include "player/QuillbrightX.h"
#include "player/QuillbrightXControl.h"
#include "platform/ui/UiService.h"

#include <QAction>
#include <gtest/gtest.h>
#include <thread>

namespace {

// P: property with get and put, R: read-only property, M: method.
struct Expected {
    const char *name;
    // Ids are part of the interface, since a host may call by number after looking a name up once.
    // Enabled uses the negative id that OLE Automation reserves for that stock property.
    DispId id;
    char kind;
    AutoType type;
    // Arguments of a method only. The value handed to a property put is not listed, so properties
    // and methods without arguments leave this empty.
    QList<AutoType> params = {};
};

using A = AutoType;
// The position of a row counts as much as its content: the table is compared index by index, and
// the expected property bag order is derived from it. The ids do not ascend (0x1A follows 0x1C,
// for example), so sorting the rows by id would break both tests. A new member needs a row here at
// the same place as in the control's table.
const QList<Expected> kInterface = {
    {"Visible", 1, 'P', A::Bool},
    {"Active", 9, 'R', A::Bool},
    {"Enabled", -514, 'P', A::Bool},
    {"Source", 0x12, 'P', A::Text},
    {"OpenGuidedSolution", 2, 'M', A::Void},
    {"OpenSampleProblem", 3, 'M', A::Void},
    {"OpenExercise", 4, 'M', A::Void},
    {"CanOpenSampleProblem", 5, 'R', A::Bool},
    {"CanOpenGuidedSolution", 6, 'R', A::Bool},
    {"SubmitURL", 7, 'P', A::Text},
    {"ShowSubmitResult", 8, 'P', A::Bool},
    {"ServerParams", 0xA, 'P', A::Text},
    {"ProblemType", 0xB, 'R', A::Text},
    {"EnableNextExercise", 0xC, 'P', A::Bool},
    {"EnableNextObjective", 0xD, 'P', A::Bool},
    {"LoadProblem", 0xE, 'M', A::Void, {A::Text}},
    {"GetMediaCount", 0xF, 'M', A::Long, {A::Text}},
    {"GetMedia", 0x10, 'M', A::Text, {A::Text, A::Long}},
    {"SubmitTest", 0x15, 'M', A::Void},
    {"GetResultsURL", 0x16, 'P', A::Text},
    {"GetResultsParam", 0x17, 'M', A::Text, {A::Text}},
    {"ShowVarList", 0x18, 'M', A::Void},
    {"ForceAnswer", 0x19, 'M', A::Void},
    {"WarningLimit", 0x1B, 'P', A::Long},
    {"TimeSpent", 0x1C, 'P', A::Long},
    {"AllowReview", 0x1A, 'P', A::Bool},
    {"PreviewTestItem", 0x1D, 'P', A::Bool},
    {"StoreQuestion", 0x1E, 'M', A::Void},
    {"MoreButtons", 0x1F, 'P', A::Text},
    {"EnableDiag", 0x20, 'P', A::Bool},
    {"Version", 0x21, 'R', A::Text},
    {"ProblemState", 0x22, 'R', A::Text},
    {"NotCompleted", 0x23, 'R', A::Bool},
    {"BannerTitle", 0x24, 'P', A::Text},
    {"GetNavigationListURL", 0x25, 'P', A::Text},
    {"GetExerciseURL", 0x26, 'P', A::Text},
    {"ExerciseId", 0x27, 'P', A::Long},
    {"ShowVideo", 0x28, 'P', A::Bool},
    {"ShowTextBook", 0x29, 'P', A::Bool},
    {"ShowAnimation", 0x2A, 'P', A::Bool},
    {"ShowAskInstructor", 0x2B, 'P', A::Bool},
    {"ShowPrint", 0x2C, 'P', A::Bool},
    {"CheckProblemComplete", 0x2D, 'M', A::Bool},
    {"ShowGrapher", 0x2E, 'P', A::Bool},
    {"ShowTime", 0x30, 'P', A::Bool},
    {"TimeLimit", 0x31, 'P', A::Long},
    {"StandAloneGrapher", 0x32, 'P', A::Bool},
    {"Cookies", 0x33, 'P', A::Text},
    {"EmailGraphURL", 0x34, 'P', A::Text},
    {"PrintHeader", 0x35, 'P', A::Text},
    {"PrintFull", 0x36, 'M', A::Void, {A::Text}},
    {"ShowSpreadSheet", 0x38, 'P', A::Bool},
    {"ReviewMode", 0x2F, 'P', A::Bool},
    {"GetMeta", 0x37, 'M', A::Text, {A::Text}},
    {"PrintProblem", 0x39, 'M', A::Void, {A::Text}},
    {"HoldStep", 0x3A, 'P', A::Bool},
    {"ClearInputs", 0x3B, 'M', A::Void},
    {"ReviewData", 0x3C, 'R', A::Text},
    {"GetPrintQuestionHeaderURL", 0x3D, 'P', A::Text},
    {"UsePlainText", 0x3E, 'P', A::Bool},
    {"StartOver", 0x3F, 'M', A::Void},
    {"AlwaysShowSpreadSheet", 0x40, 'P', A::Bool},
    {"SourceId", 0x41, 'R', A::Text},
    {"CurQuestion", 0x11, 'P', A::Long},
    {"SectionId", 0x13, 'P', A::Long},
    {"ExerciseDisplayName", 0x14, 'R', A::Text},
    {"RandomInitialValues", 0x42, 'P', A::Bool},
    {"AggressiveRecording", 0x43, 'P', A::Bool},
    {"HideGuidedSolution", 0x44, 'P', A::Bool},
    {"HideSampleProblem", 0x45, 'P', A::Bool},
    {"HideAskMyInstructor", 0x46, 'P', A::Bool},
    {"LoadGuidedSolution", 0x47, 'M', A::Void, {A::Text}},
    {"LoadSampleProblem", 0x48, 'M', A::Void, {A::Text, A::Text}},
    {"useSI", 0x49, 'P', A::Bool},
};

// Whatever is neither a method nor a read-write property comes out as 'R', so a further member
// kind would need its own letter here.
char kindLetter(MemberKind k)
{
    return k == MemberKind::Method ? 'M' : k == MemberKind::Property ? 'P' : 'R';
}

// A control made through the object model, as a host makes it.
class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(TQuillbrightXControl::create(IQuillbright::iid(), m_control.out()), S_OK);
        void *p = nullptr;
        ASSERT_EQ(m_control->QueryInterface(IQbViewObject::iid(), &p), S_OK);
        // QueryInterface has already added a reference for the caller. adopt() takes that one over
        // without adding another, so the view interface is released once, at the end of SetUp,
        // while m_control keeps the control alive.
        auto view = ComPtr<IQbViewObject>::adopt(static_cast<IQbViewObject *>(p));
        QWidget *w = nullptr;
        view->GetWidget(&w);
        m_form = qobject_cast<TQuillbrightX *>(w);
        ASSERT_NE(m_form, nullptr);
    }

    // A name that is not found marks the test as failed but does not stop it; the Invoke that
    // follows then runs with whatever id the lookup left in d.
    DispId id(const char *name)
    {
        DispId d = DISPID_UNKNOWN;
        EXPECT_EQ(m_control->GetIDsOfNames(QString::fromLatin1(name), &d), S_OK) << name;
        return d;
    }
    // The new value travels as the single argument of a property-put call. The result is returned
    // unchecked, because several tests expect a put to be refused.
    HResult put(const char *name, const QVariant &v, ExcepInfo *e = nullptr)
    {
        QVariantList args{v};
        return m_control->Invoke(id(name), InvokePropertyPut, args, nullptr, e);
    }
    // Without hr, a failed read counts as a test failure here. A caller that expects an error
    // passes hr and judges the result itself; the returned value then says nothing unless the call
    // succeeded.
    QVariant get(const char *name, HResult *hr = nullptr, ExcepInfo *e = nullptr)
    {
        QVariantList args;
        QVariant r;
        const HResult h = m_control->Invoke(id(name), InvokePropertyGet, args, &r, e);
        if (hr)
            *hr = h;
        else
            EXPECT_EQ(h, S_OK) << name;
        return r;
    }
    HResult call(const char *name, QVariantList args, QVariant *r = nullptr, ExcepInfo *e = nullptr)
    {
        return m_control->Invoke(id(name), InvokeMethod, args, r, e);
    }

    // Declared before the control so that the scripted service is in place when SetUp creates it
    // and is still there when the control is destroyed.
    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
    ComPtr<IQuillbright> m_control;
    TQuillbrightX *m_form = nullptr;
};

TEST(MemberTable, EveryMemberInInterfaceOrderWithItsIdKindAndType)
{
    const auto &members = TQuillbrightX::memberTable().members();
    // Must be fatal: the loop below indexes members by the expected table and would run past the
    // end of a shorter one.
    ASSERT_EQ(members.size(), size_t(kInterface.size()));
    for (int i = 0; i < kInterface.size(); ++i) {
        const Expected &e = kInterface[i];
        const auto &m = members[size_t(i)];
        EXPECT_EQ(m.name, QString::fromLatin1(e.name)) << i;
        EXPECT_EQ(m.id, e.id) << e.name;
        EXPECT_EQ(kindLetter(m.kind), e.kind) << e.name;
        EXPECT_EQ(m.type, e.type) << e.name;
        EXPECT_EQ(m.params, e.params) << e.name;
        DispId id = 0;
        // Looking the name up in capitals shows that case does not matter, as automation hosts
        // written in Basic expect.
        EXPECT_EQ(TQuillbrightX::memberTable().idOfName(QString::fromLatin1(e.name).toUpper(), &id), S_OK) << e.name;
        EXPECT_EQ(id, e.id) << e.name;
    }
    DispId id = 0;
    EXPECT_EQ(TQuillbrightX::memberTable().idOfName(QStringLiteral("NoSuchMember"), &id), DISP_E_UNKNOWNNAME);
    // The id started as 0, so this proves that a failed lookup writes DISPID_UNKNOWN and does not
    // leave the caller's old value in place.
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

// The expected list is filtered from the interface table and not written out, so a new read-write
// property is expected here as soon as it has its row. Methods and read-only properties must not
// appear.
TEST(MemberTable, PropertyBagOrderIsTheReadWritePropertiesInInterfaceOrder)
{
    QStringList expected;
    for (const Expected &e : kInterface)
        if (e.kind == 'P')
            expected << QString::fromLatin1(e.name);
    EXPECT_EQ(TQuillbrightX::memberTable().persistedProperties(), expected);
}

TEST_F(ControlTest, BooleanPropertiesAnswerMinusOneAndZero)
{
    for (const Expected &e : kInterface) {
        // HoldStep would fail the checks in this loop, since without a problem it does not keep
        // what is put; it is checked by itself after the loop.
        if (e.kind != 'P' || e.type != A::Bool || QByteArray(e.name) == "HoldStep")
            continue;
        ASSERT_EQ(put(e.name, QStringLiteral("7")), S_OK) << e.name; // any non-zero is true
        QVariant v = get(e.name);
        // Automation represents a boolean as a 16-bit integer with -1 for true and 0 for false, so
        // a bool or a plain 1 would be wrong here. The "7" put above must come back as -1, not as
        // 7.
        EXPECT_EQ(v.typeId(), QMetaType::Short) << e.name;
        EXPECT_EQ(v.toInt(), -1) << e.name;
        // Besides testing false, this leaves the property switched off before the next one is
        // tried.
        ASSERT_EQ(put(e.name, false), S_OK) << e.name;
        EXPECT_EQ(get(e.name).toInt(), 0) << e.name;
    }
    // Without a problem the step hold is false and a put is ignored.
    EXPECT_EQ(put("HoldStep", true), S_OK);
    EXPECT_EQ(get("HoldStep").toInt(), 0);
}

TEST_F(ControlTest, TextAndLongPropertiesRoundTrip)
{
    // Position and item properties are covered on their own below.
    const QByteArrayList special{"CurQuestion", "ExerciseId", "SectionId"};
    for (const Expected &e : kInterface) {
        if (e.kind != 'P' || special.contains(e.name))
            continue;
        // Values are built from the member's id, so each property gets one of its own: SubmitURL,
        // id 7, gets "x=7", and TimeLimit, id 0x31 or 49, gets 490. A put that landed in another
        // property's place would show up in the read that follows.
        if (e.type == A::Text) {
            ASSERT_EQ(put(e.name, QStringLiteral("x=%1").arg(e.id)), S_OK) << e.name;
            EXPECT_EQ(get(e.name).toString(), QStringLiteral("x=%1").arg(e.id)) << e.name;
        } else if (e.type == A::Long) {
            ASSERT_EQ(put(e.name, e.id * 10), S_OK) << e.name;
            EXPECT_EQ(get(e.name).toInt(), e.id * 10) << e.name;
        }
    }
}

// One put and what a read must give afterwards. For a refused put, out stays empty and is not
// compared; the property must then still have its earlier value.
struct CoercionCase {
    const char *property;
    QVariant in;
    HResult hr;
    QVariant out;
};

TEST_F(ControlTest, PutCoercesTheValueToThePropertyType)
{
    // Numbers in text are parsed, with spaces around them and exponents allowed, and halves round
    // to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text that is no number is a type
    // mismatch, while 99999999999 is a number but above 2147483647, so it overflows. A boolean put
    // into a Long becomes -1. A fraction put into a Bool is tested against zero, not rounded
    // first, so 0.25 is true. An empty variant becomes empty text.
    const QList<CoercionCase> cases = {
        {"TimeLimit", QStringLiteral("42"), S_OK, 42},
        {"TimeLimit", QStringLiteral(" 7 "), S_OK, 7},
        {"TimeLimit", 2.5, S_OK, 2}, // half to even
        {"TimeLimit", 3.5, S_OK, 4},
        {"TimeLimit", QStringLiteral("1e3"), S_OK, 1000},
        {"TimeLimit", true, S_OK, -1},
        {"TimeLimit", QStringLiteral("abc"), DISP_E_TYPEMISMATCH, {}},
        {"TimeLimit", QStringLiteral(""), DISP_E_TYPEMISMATCH, {}},
        {"TimeLimit", QStringLiteral("99999999999"), DISP_E_OVERFLOW, {}},
        {"TimeLimit", qlonglong(-3000000000LL), DISP_E_OVERFLOW, {}},
        {"ShowTime", QStringLiteral("True"), S_OK, -1},
        {"ShowTime", QStringLiteral("false"), S_OK, 0},
        {"ShowTime", QStringLiteral("-1"), S_OK, -1},
        {"ShowTime", QStringLiteral("0"), S_OK, 0},
        {"ShowTime", 0.25, S_OK, -1},
        {"ShowTime", QStringLiteral("yes"), DISP_E_TYPEMISMATCH, {}},
        {"BannerTitle", 1.5, S_OK, QStringLiteral("1.5")},
        {"BannerTitle", 42, S_OK, QStringLiteral("42")},
        {"BannerTitle", true, S_OK, QStringLiteral("True")},
        {"BannerTitle", QVariant(), S_OK, QString()},
    };
    for (const CoercionCase &c : cases) {
        // Read afresh for every case, because the cases share properties and an earlier accepted
        // put changes the starting value.
        const QVariant before = get(c.property);
        EXPECT_EQ(put(c.property, c.in), c.hr) << c.property << " " << qPrintable(c.in.toString());
        const QVariant after = get(c.property);
        // Accepted values are compared as text, since a boolean reads back as a short while the
        // table holds an int; both give "-1". After a refusal the two reads must match as they
        // are.
        if (c.hr == S_OK)
            EXPECT_EQ(after.toString(), c.out.toString()) << c.property << " " << qPrintable(c.in.toString());
        else
            EXPECT_EQ(after, before) << "a refused put changes nothing";
    }
}

// While a printout is built, calls that would change the panel answer a
// busy error and change nothing; readers still answer.
TEST_F(ControlTest, MembersThatChangeThePanelAreBusyWhilePrinting)
{
    // Set by hand to stand for a printout in progress, so no real printing is needed.
    m_form->panel()->Printing = true;
    struct Case {
        const char *name;
        bool putValue;
    };
    // The cases cover each way into the member table: two puts, two method calls and one read.
    // ReviewData is refused although it is a read-only property, so being read-only does not by
    // itself let a member through.
    for (const Case &c : {Case{"CurQuestion", true}, Case{"SubmitURL", true}, Case{"SubmitTest", false},
                          Case{"PrintFull", false}, Case{"ReviewData", false}}) {
        ExcepInfo e;
        HResult hr;
        if (c.putValue)
            hr = put(c.name, 2, &e);
        else if (QString::fromLatin1(c.name) == QLatin1String("ReviewData"))
            get(c.name, &hr, &e);
        else
            hr = call(c.name, QString::fromLatin1(c.name) == QLatin1String("PrintFull") ? QVariantList{QString()} : QVariantList{},
                      nullptr, &e);
        EXPECT_EQ(hr, DISP_E_EXCEPTION) << c.name;
        EXPECT_EQ(e.description, QString::fromLatin1(TQuillbrightX::kBusyPrinting)) << c.name;
    }
    // The loop tried to put 2 here, so an empty address shows that the refused put left nothing
    // behind.
    EXPECT_EQ(get("SubmitURL").toString(), QString());
    // Starts as a failure code, so the S_OK expected below must have been written by the call
    // itself.
    HResult hr = E_FAIL;
    EXPECT_FALSE(get("Version", &hr).toString().isEmpty());
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(call("GetMeta", {QStringLiteral("title")}), S_OK);
    m_form->panel()->Printing = false;
}

TEST_F(ControlTest, ExceptionBecomesErrorResultWithItsMessage)
{
    // The effect before the exception stays: LoadProblem sets Source first.
    ExcepInfo e2;
    // The download fails because nothing is expected to answer on port 1. The exception does not
    // reach the caller as such; it arrives as DISP_E_EXCEPTION with its message in the
    // description.
    EXPECT_EQ(call("LoadProblem", {QStringLiteral("http://127.0.0.1:1/p.xml")}, nullptr, &e2), DISP_E_EXCEPTION);
    EXPECT_TRUE(e2.description.startsWith(QStringLiteral("Could not download http://127.0.0.1:1/p.xml"))) << qPrintable(e2.description);
    EXPECT_EQ(get("Source").toString(), QStringLiteral("http://127.0.0.1:1/p.xml"));
}

TEST_F(ControlTest, CallShapeErrors)
{
    QVariantList none;
    // Each line breaks one rule of the call: too few arguments, text where a number is needed, a
    // put to a read-only property, an id that is not in the table, and a method called as a
    // property read. The last three all answer that the member was not found.
    EXPECT_EQ(call("GetMedia", {QStringLiteral("video")}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call("GetMedia", {QStringLiteral("video"), QStringLiteral("x")}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(put("Version", QStringLiteral("1")), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(m_control->Invoke(0x7777, InvokeMethod, none, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(m_control->Invoke(id("ClearInputs"), InvokePropertyGet, none, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ControlTest, AnswersWithoutAProblem)
{
    QVariant r;
    // Having no problem loaded is not an error: these calls succeed with empty text, and numeric
    // properties answer with a default such as -1, so a page may ask at any time.
    EXPECT_EQ(call("GetResultsParam", {QStringLiteral("score")}, &r), S_OK);
    EXPECT_EQ(r.toString(), QString());
    EXPECT_EQ(call("GetMeta", {QStringLiteral("author")}, &r), S_OK);
    EXPECT_EQ(r.toString(), QString());
    EXPECT_EQ(get("ProblemType").toString(), QString());
    EXPECT_EQ(get("ProblemState").toString(), QString());
    EXPECT_EQ(get("ReviewData").toString(), QString());
    EXPECT_EQ(get("ExerciseId").toInt(), -1);
    EXPECT_EQ(get("CurQuestion").toInt(), 1); // a single problem is item 1
    EXPECT_EQ(get("Version").toString(), QStringLiteral("4.6.2.0"));
    EXPECT_EQ(call("ClearInputs", {}), S_OK);
}

TEST_F(ControlTest, PositionsGivenBeforeLoadingAreRemembered)
{
    // The page counts from 1 and PendingItem from 0, so 3 is stored as 2, and the later 5 as 4.
    EXPECT_EQ(put("CurQuestion", 3), S_OK);
    EXPECT_EQ(m_form->PendingItem, 2);
    EXPECT_EQ(put("ExerciseId", 517), S_OK);
    // The exercise id and the position are kept apart.
    EXPECT_EQ(m_form->PendingItem, 2);
    EXPECT_EQ(m_form->PendingExerciseId, 517);
    EXPECT_TRUE(m_form->HasPendingExerciseId);
    EXPECT_EQ(put("CurQuestion", 5), S_OK);
    EXPECT_EQ(m_form->PendingItem, 4); // the last position given wins
    EXPECT_EQ(put("SectionId", 4), S_OK);
    EXPECT_EQ(m_form->SectionId, 4);
    // Put and get work on different things here: the put stored 4 in the form's field, while the
    // read asks the current list item, and there is none.
    EXPECT_EQ(get("SectionId").toInt(), -1); // read from the list item: none
    // After loading has run, moving acts on the (empty) list at once.
    m_form->LoadingDone = true;
    EXPECT_EQ(put("CurQuestion", 2), S_OK);
    // With LoadingDone set, the put no longer goes to PendingItem, which still holds the 4 from
    // before. The empty list has nowhere to move to, so CurQuestion stays at 1.
    EXPECT_EQ(m_form->PendingItem, 4);
    EXPECT_EQ(get("CurQuestion").toInt(), 1);
}

TEST_F(ControlTest, ShowVarListAndForceAnswerRefuseWhileResultsArePosted)
{
    ASSERT_EQ(put("SubmitURL", QStringLiteral("http://127.0.0.1/post")), S_OK);
    // A refusal is reported to the user in a message box and not to the page, so the call itself
    // still returns S_OK.
    EXPECT_EQ(call("ShowVarList", {}), S_OK);
    EXPECT_EQ(call("ForceAnswer", {}), S_OK);
    ASSERT_EQ(m_ui.requests().size(), 2);
    EXPECT_EQ(m_ui.requests()[0].text, QStringLiteral("Answers can only be displayed during preview."));
    EXPECT_EQ(m_ui.requests()[0].kind, MsgKind::Error);
    EXPECT_EQ(m_ui.requests()[0].buttons, MsgButtons(mbOK));
    EXPECT_EQ(m_ui.requests()[1].text, QStringLiteral("Answers can only be forced during preview."));
    // In preview they act on the panel.
    ASSERT_EQ(put("SubmitURL", QString()), S_OK);
    EXPECT_EQ(call("ShowVarList", {}), S_OK);
    EXPECT_EQ(call("ForceAnswer", {}), S_OK);
    // The count has not grown, so neither call was refused this time.
    EXPECT_EQ(m_ui.requests().size(), 2);
}

// The submit address set as the page sets it, through the member table: the
// panel's own ways to the inspector (the About chord, the menu) refuse too.
TEST_F(ControlTest, InspectorRefusedThroughThePanelWhenTheSubmitAddressComesFromThePage)
{
    TQMXProblemPanel *panel = m_form->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(put("EnableDiag", true), S_OK);
    ASSERT_EQ(put("SubmitURL", QStringLiteral("http://127.0.0.1/post")), S_OK);
    // The chord and the menu action must each bring one refusal, hence two boxes, and the
    // inspector must stay closed.
    panel->About(Qt::ControlModifier, true);
    panel->menuAction(QStringLiteral("Show Variables"))->trigger();
    ASSERT_EQ(m_ui.requests().size(), 2);
    for (const auto &request : m_ui.requests())
        EXPECT_EQ(request.text, QStringLiteral("Answers can only be displayed during preview."));
    EXPECT_FALSE(panel->VariableInspector());

    // Cleared again: preview, and the chord opens the inspector.
    ASSERT_EQ(put("SubmitURL", QString()), S_OK);
    panel->About(Qt::ControlModifier, true);
    // Still the two boxes from before, so clearing the address takes effect at once and opening
    // the inspector asks nothing.
    EXPECT_EQ(m_ui.requests().size(), 2);
    EXPECT_TRUE(panel->VariableInspector());
}

TEST_F(ControlTest, CallsFromAnotherThreadGetTheWrongThreadResult)
{
    // Both start as S_OK, so the test fails if the thread does not store the expected error in
    // them.
    HResult hr = S_OK, created = S_OK;
    std::thread t([&] {
        QVariantList args;
        QVariant r;
        // Only Invoke is refused. The lookup inside id() expects S_OK, so finding a dispatch id by
        // name has to work from this thread as well.
        hr = m_control->Invoke(id("Version"), InvokePropertyGet, args, &r, nullptr);
        ComPtr<IQuillbright> other;
        created = TQuillbrightXControl::create(IQuillbright::iid(), other.out());
    });
    // The results may be read only after the join, which also keeps the locals captured by
    // reference alive for as long as the thread uses them.
    t.join();
    EXPECT_EQ(hr, RPC_E_WRONG_THREAD);
    EXPECT_EQ(created, RPC_E_WRONG_THREAD);
}

} // namespace
