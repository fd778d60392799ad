// The typed members of IQuillbright and the member table behind dispatch
// are one interface: a typed put and a put by name leave the control in the
// same state, a typed get answers what a get by name answers, and typed
// methods run the table's members.
#include "player/PlayerTestSupport.h"
#include "player/QuillbrightX.h"
#include "player/QuillbrightXControl.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

namespace {

using Getter = std::function<HResult(IQuillbright &, QVariant *)>;
using Putter = std::function<HResult(IQuillbright &, const QVariant &)>;

template <class V>
Getter typedGet(HResult (IQuillbright::*get)(V *))
{
    return [get](IQuillbright &c, QVariant *out) {
        V v{};
        const HResult hr = (c.*get)(&v);
        *out = QVariant::fromValue(v);
        return hr;
    };
}

template <class P>
Putter typedPut(HResult (IQuillbright::*put)(P))
{
    return [put](IQuillbright &c, const QVariant &v) { return (c.*put)(v.value<std::decay_t<P>>()); };
}

struct Prop {
    const char *name;
    Getter get;
    Putter put; // empty for a read-only property
    QVariant value = {}; // what the put test writes
};

#define RO(N) Prop{#N, typedGet(&IQuillbright::get_##N), {}}
#define RW(N, V) Prop{#N, typedGet(&IQuillbright::get_##N), typedPut(&IQuillbright::put_##N), V}

// Every property in interface order; neighbours of one type get different
// values, so a typed member bound to its neighbour's dispatch id shows.
const QList<Prop> &properties()
{
    static const QList<Prop> props = {
        RW(Visible, VariantBool(VARIANT_TRUE)), RO(Active), RW(Enabled, VariantBool(VARIANT_FALSE)),
        RW(Source, QStringLiteral("p.xml")), RO(CanOpenSampleProblem), RO(CanOpenGuidedSolution),
        RW(SubmitURL, QStringLiteral("http://127.0.0.1:1/post")), RW(ShowSubmitResult, VariantBool(VARIANT_TRUE)),
        RW(ServerParams, QStringLiteral("a=1")), RO(ProblemType), RW(EnableNextExercise, VariantBool(VARIANT_TRUE)),
        RW(EnableNextObjective, VariantBool(VARIANT_FALSE)), RW(GetResultsURL, QStringLiteral("r.xml")),
        RW(WarningLimit, qint32(60)), RW(TimeSpent, qint32(75)), RW(AllowReview, VariantBool(VARIANT_TRUE)),
        RW(PreviewTestItem, VariantBool(VARIANT_FALSE)), RW(MoreButtons, QStringLiteral("sqrt")),
        RW(EnableDiag, VariantBool(VARIANT_TRUE)), RO(Version), RO(ProblemState), RO(NotCompleted),
        RW(BannerTitle, QStringLiteral("Banner")), RW(GetNavigationListURL, QStringLiteral("nav.xml")),
        RW(GetExerciseURL, QStringLiteral("item.xml")), RW(ExerciseId, qint32(517)),
        RW(ShowVideo, VariantBool(VARIANT_TRUE)), RW(ShowTextBook, VariantBool(VARIANT_FALSE)),
        RW(ShowAnimation, VariantBool(VARIANT_TRUE)), RW(ShowAskInstructor, VariantBool(VARIANT_FALSE)),
        RW(ShowPrint, VariantBool(VARIANT_TRUE)), RW(ShowGrapher, VariantBool(VARIANT_FALSE)),
        RW(ShowTime, VariantBool(VARIANT_TRUE)), RW(TimeLimit, qint32(600)),
        RW(StandAloneGrapher, VariantBool(VARIANT_FALSE)), RW(Cookies, QStringLiteral("sid=7")),
        RW(EmailGraphURL, QStringLiteral("mail")), RW(PrintHeader, QStringLiteral("Header")),
        RW(ShowSpreadSheet, VariantBool(VARIANT_TRUE)), RW(ReviewMode, VariantBool(VARIANT_FALSE)),
        RW(HoldStep, VariantBool(VARIANT_TRUE)), RO(ReviewData), RW(GetPrintQuestionHeaderURL, QStringLiteral("qh")),
        RW(UsePlainText, VariantBool(VARIANT_TRUE)), RW(AlwaysShowSpreadSheet, VariantBool(VARIANT_FALSE)),
        RO(SourceId), RW(CurQuestion, qint32(3)), RW(SectionId, qint32(4)), RO(ExerciseDisplayName),
        RW(RandomInitialValues, VariantBool(VARIANT_TRUE)), RW(AggressiveRecording, VariantBool(VARIANT_FALSE)),
        RW(HideGuidedSolution, VariantBool(VARIANT_TRUE)), RW(HideSampleProblem, VariantBool(VARIANT_FALSE)),
        RW(HideAskMyInstructor, VariantBool(VARIANT_TRUE)), RW(useSI, VariantBool(VARIANT_TRUE)),
    };
    return props;
}

#undef RO
#undef RW

ComPtr<IQuillbright> makeControl()
{
    ComPtr<IQuillbright> c;
    EXPECT_EQ(TQuillbrightXControl::create(IQuillbright::iid(), c.out()), S_OK);
    return c;
}

QVariant getByName(IQuillbright &c, const char *name)
{
    DispId id = DISPID_UNKNOWN;
    EXPECT_EQ(c.GetIDsOfNames(QString::fromLatin1(name), &id), S_OK) << name;
    QVariantList none;
    QVariant r;
    EXPECT_EQ(c.Invoke(id, InvokePropertyGet, none, &r, nullptr), S_OK) << name;
    return r;
}

HResult putByName(IQuillbright &c, const char *name, const QVariant &v)
{
    DispId id = DISPID_UNKNOWN;
    EXPECT_EQ(c.GetIDsOfNames(QString::fromLatin1(name), &id), S_OK) << name;
    QVariantList args{v};
    return c.Invoke(id, InvokePropertyPut, args, nullptr, nullptr);
}

// Values compared as the host sees them (booleans -1/0, numbers, text).
QString shown(const QVariant &v) { return Automation::valueText(v); }

class TypedInterface : public ::testing::Test
{
protected:
    ScriptedUiService m_ui;
    ScopedUiService m_scope{&m_ui};
};

TEST_F(TypedInterface, EveryPropertyIsTheTablesPropertyOfTheSameName)
{
    // The property list holds every property of the member table, in order.
    QStringList tableProps;
    for (const auto &m : TQuillbrightX::memberTable().members())
        if (m.kind != MemberKind::Method)
            tableProps << m.name;
    QStringList listed;
    for (const Prop &p : properties())
        listed << QString::fromLatin1(p.name);
    ASSERT_EQ(listed, tableProps);

    // One control is driven by typed puts, the other by puts by name.
    ComPtr<IQuillbright> typed = makeControl(), named = makeControl();
    ASSERT_TRUE(typed && named);
    for (const Prop &p : properties()) {
        if (!p.put)
            continue;
        EXPECT_EQ(p.put(*typed.get(), p.value), S_OK) << p.name;
        EXPECT_EQ(putByName(*named.get(), p.name, p.value), S_OK) << p.name;
    }
    for (const Prop &p : properties()) {
        QVariant t;
        ASSERT_EQ(p.get(*typed.get(), &t), S_OK) << p.name;
        EXPECT_EQ(shown(t), shown(getByName(*typed.get(), p.name))) << p.name;
        EXPECT_EQ(shown(t), shown(getByName(*named.get(), p.name))) << p.name;
    }
    // Spot checks that the puts landed where their names say.
    EXPECT_EQ(getByName(*typed.get(), "Cookies").toString(), QStringLiteral("sid=7"));
    EXPECT_EQ(getByName(*typed.get(), "TimeLimit").toInt(), 600);
    EXPECT_EQ(getByName(*typed.get(), "EnableNextObjective").toInt(), 0);
    EXPECT_EQ(getByName(*typed.get(), "EnableNextExercise").toInt(), -1);
}

TEST_F(TypedInterface, MethodsRunTheTablesMembers)
{
    ComPtr<IQuillbright> c = makeControl();
    ASSERT_TRUE(c);
    auto *control = static_cast<TQuillbrightXControl *>(c.get());

    VariantBool complete = VARIANT_FALSE;
    EXPECT_EQ(c->CheckProblemComplete(&complete), S_OK);
    EXPECT_EQ(complete, VARIANT_TRUE); // nothing on screen: the work may be left
    qint32 count = -1;
    EXPECT_EQ(c->GetMediaCount(QStringLiteral("video"), &count), S_OK);
    EXPECT_EQ(count, 0);
    QString text = QStringLiteral("x");
    EXPECT_EQ(c->GetResultsParam(QStringLiteral("score"), &text), S_OK);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(c->GetMeta(QStringLiteral("title"), nullptr), E_POINTER);

    // The refusals of ShowVarList and ForceAnswer are the table's.
    ASSERT_EQ(c->put_SubmitURL(QStringLiteral("http://127.0.0.1:1/post")), S_OK);
    EXPECT_EQ(c->ShowVarList(), S_OK);
    EXPECT_EQ(c->ForceAnswer(), S_OK);
    EXPECT_EQ(m_ui.texts(), (QStringList{QStringLiteral("Answers can only be displayed during preview."),
                                         QStringLiteral("Answers can only be forced during preview.")}));

    // A failing member answers the exception result; its message is kept,
    // and what it did before failing stays done.
    EXPECT_EQ(c->LoadProblem(QStringLiteral("http://127.0.0.1:1/p.xml")), DISP_E_EXCEPTION);
    EXPECT_TRUE(control->lastError().description.startsWith(QStringLiteral("Could not download")))
        << qPrintable(control->lastError().description);
    QString source;
    EXPECT_EQ(c->get_Source(&source), S_OK);
    EXPECT_EQ(source, QStringLiteral("http://127.0.0.1:1/p.xml"));

    // While a printout is built, a typed put is refused like one by name.
    control->form()->panel()->Printing = true;
    EXPECT_EQ(c->put_BannerTitle(QStringLiteral("T")), DISP_E_EXCEPTION);
    EXPECT_EQ(control->lastError().description, QString::fromLatin1(TQuillbrightX::kBusyPrinting));
    control->form()->panel()->Printing = false;
}

} // namespace
