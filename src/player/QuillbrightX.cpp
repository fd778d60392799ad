/*
 * Lets a host page drive the problem player through named members and hear back through events.
 * One static table maps names and dispatch ids to small accessors, and invoke runs them on a given
 * control after refusing changes while a printout is being built. An accessor reads or writes a
 * field of the control, a setting of its panel, or calls one of the Member methods for longer
 * work. In the other direction, panel hooks and overridden Qt handlers end in fireEventRef, which
 * calls the connected sink. Activation, mouse, key and paint events are held back until Initialize
 * has run.
 */
#include "player/QuillbrightX.h"

#include "graphing/grapher/FormSAGrapher.h"

#include "player/QMXProblemPanel.h"
#include "problem/QMXProblem.h"
#include "player/QuillbrightTypes.h"
#include "player/TempFile.h"
#include "platform/ui/Focus.h"
#include "platform/ui/UiService.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Quillbright;

namespace {

using T = TQuillbrightX;
using Automation::fromBool;
using Automation::toBool;

// Given to the host as the source of an error, both by the printing refusal in invoke and by the
// member table.
const QString kSource = QStringLiteral("QuillbrightX");

// The problem on screen, or nullptr before one is shown.
TQMXProblem *shownProblem(T &c)
{
    // Problem() alone is not enough here: the panel is asked first whether the problem is shown,
    // so callers must be ready for nullptr even when the panel already holds one.
    TQMXProblemPanel *panel = c.panel();
    return panel->ProblemShown() ? panel->Problem() : nullptr;
}

// A property that lives in the panel: it acts on the panel at once.
void panelProperty(DispatchTable<T> &t, const char *name, DispId id, AutoType type)
{
    // The name is both the automation name and the key of the panel setting, so renaming a member
    // here also changes which setting it reads and writes.
    const QString n = QString::fromLatin1(name);
    // The default is what a read answers while the setting has not been written: false, 0 or the
    // empty text, according to the declared type.
    QVariant def;
    switch (type) {
    case AutoType::Bool: def = false; break;
    case AutoType::Long: def = 0; break;
    default: def = QString(); break;
    }
    // The table is shared by all controls, so the accessors capture only the name, type and
    // default and get the control as a parameter. Capturing a control here would bind the member
    // to one instance.
    t.property(
        n, id, type,
        [n, type, def](T &c) -> QVariant {
            // The stored value is converted to the declared type on the way out, because a put of
            // a Long or Text member stores the variant as it came. A TimeLimit put as the text
            // "30" is thus read back as the number 30.
            const QVariant v = c.panel()->setting(n, def);
            if (type == AutoType::Bool)
                return fromBool(v.toBool());
            if (type == AutoType::Long)
                return QVariant::fromValue<qint32>(v.toInt());
            return v.toString();
        },
        [n, type](T &c, const QVariant &v) {
            // Only Bool values are converted before storing, so the panel finds a plain bool and
            // not the automation form of one.
            c.panel()->setSetting(n, type == AutoType::Bool ? QVariant(toBool(v)) : v);
        });
}

// Binds a text member to a QString field through a pointer to member. A put changes the field and
// nothing else; a member whose change must reach the panel needs its own setter, as SubmitURL has.
void textField(DispatchTable<T> &t, const char *name, DispId id, QString T::*field)
{
    t.property(
        QString::fromLatin1(name), id, AutoType::Text, [field](T &c) -> QVariant { return c.*field; },
        [field](T &c, const QVariant &v) { c.*field = v.toString(); });
}

// The same binding for a bool field, with the conversion to and from the automation form of a bool
// at both ends.
void boolField(DispatchTable<T> &t, const char *name, DispId id, bool T::*field)
{
    t.property(
        QString::fromLatin1(name), id, AutoType::Bool, [field](T &c) -> QVariant { return fromBool(c.*field); },
        [field](T &c, const QVariant &v) { c.*field = toBool(v); });
}

// A method without parameters or result.
void action(DispatchTable<T> &t, const char *name, DispId id, std::function<void(T &)> body)
{
    // The empty parameter list declares that no arguments are taken, and the empty variant
    // returned stands for no result.
    t.method(QString::fromLatin1(name), id, AutoType::Void, {}, [body](T &c, const QVariantList &) -> QVariant {
        body(c);
        return {};
    });
}

// The member table is built in the order of the control's member list, in
// three runs only to keep each function short.
// Window state, the help the page opens, posting addresses, media, and the
// test's time.
void addFirstMembers(DispatchTable<T> &t)
{
    using A = AutoType;
    // isHidden looks at the widget's own state only. isVisible would also answer false when a
    // parent is not shown, and a put of true would then not read back as true.
    t.property(
        QStringLiteral("Visible"), 1, A::Bool, [](T &c) -> QVariant { return fromBool(!c.isHidden()); },
        [](T &c, const QVariant &v) { c.setVisible(toBool(v)); });
    // The empty setter makes the member read-only; the same form is used for the other members
    // that only report something.
    t.property(QStringLiteral("Active"), 9, A::Bool, [](T &c) -> QVariant { return fromBool(c.isActiveWindow()); }, {});
    // isEnabled is also false while a parent widget is disabled, so a put of true can still read
    // back as false.
    t.property(
        QStringLiteral("Enabled"), DISPID_ENABLED, A::Bool, [](T &c) -> QVariant { return fromBool(c.isEnabled()); },
        [](T &c, const QVariant &v) { c.setEnabled(toBool(v)); });
    // A put only stores the address; it starts no download. LoadProblem is the member that stores
    // the address and loads it.
    textField(t, "Source", 0x12, &T::Source);
    action(t, "OpenGuidedSolution", 2, [](T &c) { c.OpenGuidedSolutionMember(); });
    action(t, "OpenSampleProblem", 3, [](T &c) { c.panel()->OpenSampleProblem(); });
    action(t, "OpenExercise", 4, [](T &c) { c.panel()->OpenExercise(); });
    t.property(QStringLiteral("CanOpenSampleProblem"), 5, A::Bool,
               [](T &c) -> QVariant { return fromBool(c.panel()->HasSampleProblem()); }, {});
    t.property(QStringLiteral("CanOpenGuidedSolution"), 6, A::Bool,
               [](T &c) -> QVariant { return fromBool(c.panel()->HasGuidedSolution()); }, {});
    // The panel keeps no address, only whether there is one, so both must change together. An
    // empty text turns HasSubmitURL off and also lets ShowVarList and ForceAnswer work again.
    t.property(
        QStringLiteral("SubmitURL"), 7, A::Text, [](T &c) -> QVariant { return c.SubmitURL; },
        [](T &c, const QVariant &v) {
            c.SubmitURL = v.toString();
            c.panel()->setSetting(QStringLiteral("HasSubmitURL"), !c.SubmitURL.isEmpty());
        });
    boolField(t, "ShowSubmitResult", 8, &T::ShowSubmitResult);
    textField(t, "ServerParams", 0xA, &T::ServerParams);
    // Problem and item readers answer the empty value without a problem.
    t.property(QStringLiteral("ProblemType"), 0xB, A::Text, [](T &c) -> QVariant {
        const TQMXProblemPanel *panel = c.panel();
        return panel->ProblemShown() ? ProblemTypeWords().value(int(panel->Problem()->ProblemType)) : QString();
    }, {});
    panelProperty(t, "EnableNextExercise", 0xC, A::Bool);
    panelProperty(t, "EnableNextObjective", 0xD, A::Bool);
    t.method(QStringLiteral("LoadProblem"), 0xE, A::Void, {A::Text}, [](T &c, const QVariantList &a) -> QVariant {
        c.LoadProblemMember(a[0].toString());
        return {};
    });
    t.method(QStringLiteral("GetMediaCount"), 0xF, A::Long, {A::Text}, [](T &c, const QVariantList &a) -> QVariant {
        return QVariant::fromValue<qint32>(c.panel()->GetMediaCount(a[0].toString()));
    });
    t.method(QStringLiteral("GetMedia"), 0x10, A::Text, {A::Text, A::Long}, [](T &c, const QVariantList &a) -> QVariant {
        return c.panel()->GetMedia(a[0].toString(), a[1].toInt());
    });
    action(t, "SubmitTest", 0x15, [](T &c) { c.panel()->SubmitTest(false); });
    textField(t, "GetResultsURL", 0x16, &T::GetResultsURL);
    t.method(QStringLiteral("GetResultsParam"), 0x17, A::Text, {A::Text},
             [](T &, const QVariantList &) -> QVariant { return QString(); });
    action(t, "ShowVarList", 0x18, [](T &c) { c.ShowVarListMember(); });
    action(t, "ForceAnswer", 0x19, [](T &c) { c.ForceAnswerMember(); });
    // A new limit clears WarningShown, so a warning already given under the old limit does not
    // count against the new one.
    t.property(
        QStringLiteral("WarningLimit"), 0x1B, A::Long,
        [](T &c) -> QVariant { return QVariant::fromValue<qint32>(c.panel()->setting(QStringLiteral("WarningLimit"), 0).toInt()); },
        [](T &c, const QVariant &v) {
            c.panel()->setSetting(QStringLiteral("WarningLimit"), v);
            c.WarningShown = false;
        });
    // The put sets the base and the panel's setting to the same value and clears TimeUp, so a test
    // that had run out of time is no longer marked so. Reading goes to the panel's setting, not to
    // the base.
    t.property(
        QStringLiteral("TimeSpent"), 0x1C, A::Long,
        [](T &c) -> QVariant { return QVariant::fromValue<qint32>(c.panel()->setting(QStringLiteral("TimeSpent"), 0).toInt()); },
        [](T &c, const QVariant &v) {
            c.TimeSpentBase = v.toInt();
            c.panel()->setSetting(QStringLiteral("TimeSpent"), v);
            c.TimeUp = false;
        });
    panelProperty(t, "AllowReview", 0x1A, A::Bool);
    // The flag is held twice, in the control and in the panel's settings. Reads use the control's
    // copy, so writing the panel's setting alone would leave the two apart.
    t.property(
        QStringLiteral("PreviewTestItem"), 0x1D, A::Bool, [](T &c) -> QVariant { return fromBool(c.PreviewTestItem); },
        [](T &c, const QVariant &v) {
            c.PreviewTestItem = toBool(v);
            c.panel()->setSetting(QStringLiteral("PreviewTestItem"), c.PreviewTestItem);
        });
    action(t, "StoreQuestion", 0x1E, [](T &c) { c.panel()->RecordCurrentAnswer(); });
}

// The panel's buttons and settings, printing, and the problem's meta data.
void addPanelMembers(DispatchTable<T> &t)
{
    using A = AutoType;
    panelProperty(t, "MoreButtons", 0x1F, A::Text);
    panelProperty(t, "EnableDiag", 0x20, A::Bool);
    t.property(QStringLiteral("Version"), 0x21, A::Text, [](T &c) -> QVariant { return c.VersionInfo; }, {});
    t.property(QStringLiteral("ProblemState"), 0x22, A::Text, [](T &c) -> QVariant {
        const TQMXProblemPanel *panel = c.panel();
        return panel->ProblemShown() ? ProblemStateWords().value(int(panel->Problem()->State)) : QString();
    }, {});
    t.property(QStringLiteral("NotCompleted"), 0x23, A::Bool,
               [](T &c) -> QVariant { return fromBool(c.panel()->NeedsCompletionWarning()); }, {});
    panelProperty(t, "BannerTitle", 0x24, A::Text);
    textField(t, "GetNavigationListURL", 0x25, &T::GetNavigationListURL);
    textField(t, "GetExerciseURL", 0x26, &T::GetExerciseURL);
    t.property(
        QStringLiteral("ExerciseId"), 0x27, A::Long, [](T &c) -> QVariant { return QVariant::fromValue<qint32>(c.ExerciseIdGet()); },
        [](T &c, const QVariant &v) { c.ExerciseIdPut(v.toInt()); });
    panelProperty(t, "ShowVideo", 0x28, A::Bool);
    panelProperty(t, "ShowTextBook", 0x29, A::Bool);
    panelProperty(t, "ShowAnimation", 0x2A, A::Bool);
    panelProperty(t, "ShowAskInstructor", 0x2B, A::Bool);
    panelProperty(t, "ShowPrint", 0x2C, A::Bool);
    t.method(QStringLiteral("CheckProblemComplete"), 0x2D, A::Bool, {},
             [](T &c, const QVariantList &) -> QVariant { return fromBool(c.CheckProblemCompleteMember()); });
    panelProperty(t, "ShowGrapher", 0x2E, A::Bool);
    panelProperty(t, "ShowTime", 0x30, A::Bool);
    panelProperty(t, "TimeLimit", 0x31, A::Long);
    // This sets only a flag, which StartLoading reads. It must be put before loading starts; a
    // later put has no effect until StartLoading runs again.
    boolField(t, "StandAloneGrapher", 0x32, &T::StandAloneMode);
    textField(t, "Cookies", 0x33, &T::Cookies);
    textField(t, "EmailGraphURL", 0x34, &T::EmailGraphURL);
    panelProperty(t, "PrintHeader", 0x35, A::Text);
    // The header callback is installed before the print starts, because the panel turns to it for
    // the header of a question by position. It holds the control by reference, so the panel must
    // not call it after the control is gone.
    t.method(QStringLiteral("PrintFull"), 0x36, A::Void, {A::Text}, [](T &c, const QVariantList &a) -> QVariant {
        TQMXProblemPanel *panel = c.panel();
        panel->GetQuestionHeader = [&c](int position) { return c.ProvideQuestionHeader(position); };
        panel->PrintFull(a[0].toString());
        return {};
    });
    panelProperty(t, "ShowSpreadSheet", 0x38, A::Bool);
    panelProperty(t, "ReviewMode", 0x2F, A::Bool);
    // Unlike ProblemType, this asks for the panel's problem without testing whether it is shown,
    // so the null test is the only guard.
    t.method(QStringLiteral("GetMeta"), 0x37, A::Text, {A::Text}, [](T &c, const QVariantList &a) -> QVariant {
        const TQMXProblem *problem = c.panel()->Problem();
        return problem ? problem->MetaValue(a[0].toString()) : QString();
    });
    // value(0) gives an empty variant when the argument is missing, so the call then prints with
    // empty options, where a[0] would read past the end of the list.
    t.method(QStringLiteral("PrintProblem"), 0x39, A::Void, {A::Text}, [](T &c, const QVariantList &a) -> QVariant {
        if (c.panel()->hasProblem()) // prints only when the panel has a problem
            c.panel()->PrintProblem(a.value(0).toString());
        return {};
    });
}

// The shown problem's state, the current item, the help files and the
// number style.
void addProblemMembers(DispatchTable<T> &t)
{
    using A = AutoType;
    // The flag lives in the problem itself, not in the control. A put before a problem is shown is
    // therefore lost and is not applied to the next one.
    t.property(
        QStringLiteral("HoldStep"), 0x3A, A::Bool, [](T &c) -> QVariant {
            const TQMXProblem *problem = shownProblem(c);
            return fromBool(problem && problem->Modes.HoldStep);
        },
        [](T &c, const QVariant &v) {
            if (TQMXProblem *problem = shownProblem(c)) // ignored without a problem
                problem->Modes.HoldStep = toBool(v);
        });
    action(t, "ClearInputs", 0x3B, [](T &c) {
        if (TQMXProblem *problem = shownProblem(c))
            problem->ClearInputs();
    });
    // Reading this has a side effect, since it grades the problem. That is why invoke treats id
    // 0x3C as a change although it is a property get.
    t.property(QStringLiteral("ReviewData"), 0x3C, A::Text, [](T &c) -> QVariant {
        TQMXProblem *problem = shownProblem(c);
        if (!problem)
            return QString();
        // Grade (the answers are taken from their controls) without asking
        // the completion query, then write the student's state.
        problem->QueryResult(true);
        return problem->SaveReviewDataToString();
    }, {});
    textField(t, "GetPrintQuestionHeaderURL", 0x3D, &T::GetPrintQuestionHeaderURL);
    boolField(t, "UsePlainText", 0x3E, &T::UsePlainText);
    action(t, "StartOver", 0x3F, [](T &c) { c.panel()->StartOver(); });
    panelProperty(t, "AlwaysShowSpreadSheet", 0x40, A::Bool);
    t.property(QStringLiteral("SourceId"), 0x41, A::Text, [](T &c) -> QVariant {
        const TQMXProblem *problem = c.panel()->Problem();
        return problem ? problem->Host.SourceId : QString();
    }, {});
    // The page counts from 1 and the panel from 0. With the first item current the page reads 1,
    // and a put of 3 calls GoToItem(2).
    t.property(
        QStringLiteral("CurQuestion"), 0x11, A::Long,
        [](T &c) -> QVariant { return QVariant::fromValue<qint32>(c.panel()->CurrentIndex() + 1); },
        [](T &c, const QVariant &v) { c.GoToItem(v.toInt() - 1); });
    // Get and put use different values: a get reports the section of the current exercise, or -1
    // when there is none, while a put stores the section that ExerciseIdPut later searches in.
    t.property(
        QStringLiteral("SectionId"), 0x13, A::Long, [](T &c) -> QVariant {
            const TQMXExerciseInfo *info = c.panel()->CurrentExerciseInfo();
            return QVariant::fromValue<qint32>(info ? info->SectionId : -1);
        },
        [](T &c, const QVariant &v) { c.SectionId = v.toInt(); });
    t.property(QStringLiteral("ExerciseDisplayName"), 0x14, A::Text, [](T &c) -> QVariant {
        const TQMXExerciseInfo *info = c.panel()->CurrentExerciseInfo();
        return info ? info->LongTitle() : QString();
    }, {});
    panelProperty(t, "RandomInitialValues", 0x42, A::Bool);
    panelProperty(t, "AggressiveRecording", 0x43, A::Bool);
    panelProperty(t, "HideGuidedSolution", 0x44, A::Bool);
    panelProperty(t, "HideSampleProblem", 0x45, A::Bool);
    panelProperty(t, "HideAskMyInstructor", 0x46, A::Bool);
    // The empty title fills the parameter that only a sample problem uses.
    t.method(QStringLiteral("LoadGuidedSolution"), 0x47, A::Void, {A::Text}, [](T &c, const QVariantList &a) -> QVariant {
        c.LoadHelpFileMember(a[0].toString(), {}, false);
        return {};
    });
    t.method(QStringLiteral("LoadSampleProblem"), 0x48, A::Void, {A::Text, A::Text},
             [](T &c, const QVariantList &a) -> QVariant {
                 c.LoadHelpFileMember(a[0].toString(), a[1].toString(), true);
                 return {};
             });
    // Either value put here also switches DecimalComma off, so a page that wants the decimal comma
    // has to arrange for it after this put.
    t.property(
        QStringLiteral("useSI"), 0x49, A::Bool,
        [](T &c) -> QVariant { return fromBool(c.panel()->setting(QStringLiteral("useSI"), false).toBool()); },
        [](T &c, const QVariant &v) {
            c.panel()->setSetting(QStringLiteral("useSI"), toBool(v));
            c.panel()->setSetting(QStringLiteral("DecimalComma"), false);
        });
}

// Ids must stay unique over all three runs. The ids tested by number in invoke must be kept in
// step with the ones registered here.
DispatchTable<T> buildTable()
{
    DispatchTable<T> t;
    addFirstMembers(t);
    addPanelMembers(t);
    addProblemMembers(t);
    return t;
}

} // namespace

// The table is built on the first call and lives until the program ends. C++ guarantees that this
// initialization happens once even if two threads arrive together, and no control is needed to
// look up a name.
const DispatchTable<TQuillbrightX> &TQuillbrightX::memberTable()
{
    static const DispatchTable<TQuillbrightX> table = buildTable();
    return table;
}

// m_initialized is still false here, so activation or paint events that arrive during construction
// are not passed to the host.
TQuillbrightX::TQuillbrightX(QWidget *parent) : TPlayerActiveForm(parent)
{
    setObjectName(QStringLiteral("QuillbrightX"));
    setWindowTitle(QStringLiteral("QuillbrightX"));
    // The size is set in pixels, so it does not follow the screen's resolution as a point size
    // would.
    QFont f = font();
    f.setFamily(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    // Keys reach the control by Tab or from the page; a press on it that no
    // answer takes moves no focus.
    Ui::takeFocusOnlyWhenGiven(this);
}

// The event must go out before the sink is released, or the host would not hear it. m_closing
// keeps OnDestroy from being raised a second time after OnBeforeClose has raised it.
TQuillbrightX::~TQuillbrightX()
{
    // A host that did not close the control first still sees OnDestroy;
    // nothing is posted from here.
    if (m_initialized && !m_closing)
        fireEvent(OnDestroy);
    EventSink.reset();
}

// OnDestroy comes first, so a handler can still use the control's members and what it changes is
// part of the work recorded afterwards.
void TQuillbrightX::OnBeforeClose()
{
    if (m_initialized)
        fireEvent(OnDestroy);
    // The current work is recorded here, so the form's last flush of kept
    // results carries it.
    RecordBeforeClose();
}

const char *const TQuillbrightX::kBusyPrinting = "The control is building a printout; try again when it is done.";

// The single way into the member table for calls by id, typed calls and property puts, so the
// printing rule has to be kept in this one place. A put of CurQuestion during a printout answers
// DISP_E_EXCEPTION, while GetMeta goes through.
HResult TQuillbrightX::invoke(DispId id, unsigned kind, QVariantList &args, QVariant *result, ExcepInfo *excep)
{
    // While a printout loads the items of a list, the page's calls that
    // would change the panel (every put, every method but the readers, and
    // ReviewData, which grades) are refused; the printout finishes first.
    static const DispId readers[] = {0xF /* GetMediaCount */, 0x10 /* GetMedia */, 0x17 /* GetResultsParam */,
                                     0x37 /* GetMeta */};
    // An unknown id gives no member here. It is not refused as busy but passed on, so the table
    // gives its usual answer for it.
    const auto *member = memberTable().find(id);
    const bool method = member && member->kind == MemberKind::Method;
    const bool reader = std::find(std::begin(readers), std::end(readers), id) != std::end(readers);
    // A new method counts as a change by default. One that only reads must be added to the readers
    // list to work during a printout, and a property whose get alters something must be named here
    // as ReviewData is.
    const bool changes = (kind & InvokePropertyPut) || (method && !reader) || id == 0x3C /* ReviewData */;
    // m_panel is tested directly because the control can be without a panel, and then nothing can
    // be printing.
    if (member && m_panel && m_panel->Printing && changes) {
        // The caller may pass no place for error details; it then learns of the refusal from the
        // return code alone.
        if (excep) {
            excep->scode = E_FAIL;
            excep->source = kSource;
            excep->description = QString::fromLatin1(kBusyPrinting);
        }
        return DISP_E_EXCEPTION;
    }
    return memberTable().invoke(*this, id, kind, args, result, excep, kSource);
}

QStringList TQuillbrightX::persistedProperties() const { return memberTable().persistedProperties(); }

// Writes a property by name, as loading from a property bag needs. It goes through invoke and not
// straight to the table, so the refusal during a printout holds here too; an unknown name returns
// the lookup's own error.
HResult TQuillbrightX::putProperty(const QString &name, const QVariant &value, ExcepInfo *excep)
{
    DispId id = 0;
    const HResult hr = memberTable().idOfName(name, &id);
    if (failed(hr))
        return hr;
    QVariantList args{value};
    return invoke(id, InvokePropertyPut, args, nullptr, excep);
}

void TQuillbrightX::Initialize()
{
    TPlayerActiveForm::Initialize();
    // Set last, so the host gets no widget events from a form that the base class is still
    // preparing.
    m_initialized = true;
}

// A null sink disconnects the host. The base is told only whether a sink is present, and the
// member is tested because the parameter has been moved from.
void TQuillbrightX::setEventSink(ComPtr<IQbDispatch> sink)
{
    EventSink = std::move(sink);
    EventSinkChanged(bool(EventSink));
}

void TQuillbrightX::fireEventRef(DispId id, QVariantList &args)
{
    // The local pointer holds its own reference, so the sink stays alive until Invoke returns even
    // if the handler disconnects and EventSink is cleared.
    ComPtr<IQbDispatch> sink = EventSink; // the sink may disconnect itself
    if (!sink)
        return;
    QVariant result;
    // The result and the return code are dropped: a host that does not handle an event, or fails
    // in it, does not disturb the player. Changes come back only through args.
    sink->Invoke(id, InvokeMethod, args, &result, nullptr);
}

TQMXProblemPanel *TQuillbrightX::CreateProblemPanel() { return MakeProblemPanel(this); }

// The base wiring runs first, so a hook assigned here wins if both set it. The hooks capture this
// without a guard, so the panel must not outlive the control.
void TQuillbrightX::WireProblemPanel()
{
    TPlayerActiveForm::WireProblemPanel();
    m_panel->OnPaletteHelp = [this] { fireEvent(OnPaletteHelp); };
    m_panel->OnGraphHelp = [this] { fireEvent(OnGraphHelp); };
    m_panel->OnNextObjective = [this] { fireEvent(OnNextObjective); };
    // ReviewHandled is what tells the panel that the host took over, and it stays untouched
    // without a sink. The panel is tested again after the event because the handler may have
    // caused it to be dropped.
    m_panel->OnReviewTest = [this] {
        if (!EventSink)
            return; // the panel shows question 1 itself
        fireEvent(OnReviewTest);
        if (m_panel)
            m_panel->ReviewHandled = true;
    };
    m_panel->OnSubmitTest = [this] { fireEvent(OnSubmitTest); };
    // The host hears of the submission only if the completion check answers true; otherwise the
    // homework stays open and no event is raised.
    m_panel->OnSubmitHomework = [this] {
        if (CheckProblemCompleteMember())
            fireEvent(OnSubmitHomework);
    };
    m_panel->OnLearningAide = [this](const QString &name) { fireEvent(OnLearningAide, {name}); };
    m_panel->OnLinkClicked = [this](const QString &name, const QString &text) { fireEvent(OnLinkClicked, {name, text}); };
}

// The event follows the base's work, so a handler that reads members such as ProblemType finds the
// base's handling of the load already done.
void TQuillbrightX::DoProblemLoaded()
{
    TPlayerActiveForm::DoProblemLoaded();
    fireEvent(OnProblemLoaded);
}

void TQuillbrightX::DoNextExercise()
{
    TPlayerActiveForm::DoNextExercise();
    fireEvent(OnNextExercise);
}

void TQuillbrightX::DoResultsPosted(const QString &time, const QString &result) { fireEvent(OnResultsPosted, {time, result}); }

void TQuillbrightX::DoEmailGraph(const QString &name) { fireEvent(OnEmailGraph, {name}); }

// In stand-alone mode the base's loading is skipped completely, so no problem is loaded and Source
// is not used.
void TQuillbrightX::StartLoading()
{
    if (StandAloneMode) {
        StartStandAloneGrapher();
        return;
    }
    TPlayerActiveForm::StartLoading();
}

// Replaces the problem panel by the grapher. A second call does nothing while the grapher exists;
// Grapher is a QPointer, so it turns null if the widget is destroyed and a later call builds a new
// one.
void TQuillbrightX::StartStandAloneGrapher()
{
    if (Grapher)
        return;
    dropPanel();
    // The grapher is the control's whole content: no frame, no Close.
    auto *g = new TfrmSAGrapher(this);
    // Qt::Widget makes the grapher an embedded child; with window flags it would open as a window
    // of its own despite having a parent.
    g->setWindowFlags(Qt::Widget);
    g->HideCloseCommands();
    // The guarded pointer turns null when the control is destroyed, so a help request that arrives
    // late does nothing.
    QPointer<TQuillbrightX> self(this);
    g->OnHelp = [self](TfrmSAGrapher *) {
        if (self)
            self->fireEvent(OnGraphHelp);
    };
    // E-mail posts the picture to EmailGraphURL; with no address set the
    // grapher says the feature is not available.
    if (auto hook = GraphEmailHook())
        g->OnEmail = [hook](TfrmSAGrapher *sender, const QImage &picture) { hook(sender, picture); };
    g->setGeometry(rect());
    // A child created after its parent is already on screen stays hidden until it is shown
    // explicitly.
    g->show();
    Grapher = g;
}

// Asking again while the guided solution is active does nothing, so a repeated call from the page
// does not restart it.
void TQuillbrightX::OpenGuidedSolutionMember()
{
    TQMXProblemPanel *p = panel();
    if (p->GuidedSolutionActive())
        return;
    p->OpenGuidedSolution(false);
}

void TQuillbrightX::LoadProblemMember(const QString &url)
{
    Source = url;
    LoadContent();
}

// A submit address means that answers count, so the variables are shown only when SubmitURL is
// empty. Otherwise the user gets a message and the panel is not touched.
void TQuillbrightX::ShowVarListMember()
{
    if (!SubmitURL.isEmpty()) {
        Ui::service().messageDlg(QStringLiteral("Answers can only be displayed during preview."), MsgKind::Error, mbOK, {},
                                 this);
        return;
    }
    panel()->ShowVariables();
}

// Follows the same rule as ShowVarListMember: with a submit address set, the answers are not
// revealed.
void TQuillbrightX::ForceAnswerMember()
{
    if (!SubmitURL.isEmpty()) {
        Ui::service().messageDlg(QStringLiteral("Answers can only be forced during preview."), MsgKind::Error, mbOK, {},
                                 this);
        return;
    }
    panel()->RevealAnswers();
}

// The one completion check behind both the page's CheckProblemComplete call and the panel's
// homework submission, so both decide alike.
bool TQuillbrightX::CheckProblemCompleteMember() { return panel()->ConfirmIncomplete(true); }

// Fetches a help file into a temporary file and shows it in the panel. One HelpFile serves both
// kinds, so a sample replaces the last guided solution and the reverse. An empty address returns
// before anything is removed, and the title is used only for a sample.
void TQuillbrightX::LoadHelpFileMember(const QString &url, const QString &title, bool sample)
{
    if (url.isEmpty())
        return;
    TQMXProblemPanel *p = panel();
    // The last guided solution or sample goes before the next one downloads,
    // so a failed download leaves no stale file behind.
    RemoveTempFile(HelpFile);
    HelpFile = DownloadToTempFile(url);
    if (sample)
        p->ShowSampleProblemFile(HelpFile, title);
    else
        p->ShowGuidedSolution(HelpFile);
}

// In a test or homework list this is the item's position counted from 1, not an id: with index 4
// current it answers 5. Elsewhere it is the exercise's own id, or -1 when there is no current
// exercise.
int TQuillbrightX::ExerciseIdGet() const
{
    TQMXProblemPanel *p = panel();
    if (TestList || HomeworkList)
        return p->CurrentIndex() + 1;
    const TQMXExerciseInfo *info = p->CurrentExerciseInfo();
    return info ? info->Id : -1;
}

// Before loading is done there is nothing to search, so the wish is kept, and a second put
// replaces the first. HasPendingExerciseId is separate from the value, so no number has to be
// reserved to mean none.
void TQuillbrightX::ExerciseIdPut(int value)
{
    if (!LoadingDone) {
        PendingExerciseId = value;
        HasPendingExerciseId = true;
        return;
    }
    // The search uses the section stored at this moment, so the page must put SectionId before
    // ExerciseId.
    GoToItem(FindExercise(value, -1, SectionId));
}

// Raises the activation events and still hands each event on to the base, so the form's own
// handling is not changed by what the host does.
bool TQuillbrightX::event(QEvent *e)
{
    if (m_initialized) {
        if (e->type() == QEvent::WindowActivate)
            fireEvent(OnActivate);
        else if (e->type() == QEvent::WindowDeactivate)
            fireEvent(OnDeactivate);
    }
    return TPlayerActiveForm::event(e);
}

// Remembers a left press for the release handler. A press with another button clears the mark, so
// the release that follows it is no click.
void TQuillbrightX::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    TPlayerActiveForm::mousePressEvent(e);
}

// A click needs a left press and a left release, with the release inside the control; pressing,
// dragging out and letting go there raises nothing.
void TQuillbrightX::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Cleared before the event is raised, so a handler that runs its own event loop does not leave
    // an old press behind for another release.
    m_pressed = false;
    if (click && m_initialized)
        fireEvent(OnClick);
    TPlayerActiveForm::mouseReleaseEvent(e);
}

void TQuillbrightX::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (m_initialized && e->button() == Qt::LeftButton)
        fireEvent(OnDblClick);
    TPlayerActiveForm::mouseDoubleClickEvent(e);
}

// Dialog keys are taken first and are not offered to the host. Keys with a single character then
// go through OnKeyPress before the base sees them.
void TQuillbrightX::keyPressEvent(QKeyEvent *e)
{
    if (handleDialogKey(e))
        return;
    const QString text = e->text();
    // Keys such as the arrows carry no text, and an input can carry several characters. Neither
    // fits the event's single character, so they go straight to the base.
    if (!m_initialized || !EventSink || text.size() != 1) {
        TPlayerActiveForm::keyPressEvent(e);
        return;
    }
    // The host sees the character and may replace it; 0 swallows the key.
    QVariantList args{QVariant::fromValue<short>(static_cast<short>(text.at(0).unicode()))};
    fireEventRef(OnKeyPress, args);
    // The argument is read back after the call. If the handler sent back an empty list, value(0)
    // converts to 0 and the key is swallowed.
    const int key = args.value(0).toInt();
    if (key == 0) {
        e->accept();
        return;
    }
    // For example, a typed "a" is sent as 97; if the host sets 65, the base gets a new event with
    // the text "A". The key code and modifiers stay those of the real key, so only the text
    // differs.
    if (key != text.at(0).unicode()) {
        QKeyEvent replaced(e->type(), e->key(), e->modifiers(), QString(QChar(static_cast<char16_t>(key))));
        TPlayerActiveForm::keyPressEvent(&replaced);
        return;
    }
    TPlayerActiveForm::keyPressEvent(e);
}

void TQuillbrightX::paintEvent(QPaintEvent *e)
{
    TPlayerActiveForm::paintEvent(e);
    // Raised after the form has drawn itself, and for each repaint, so a handler that causes
    // another repaint would keep the cycle going.
    if (m_initialized)
        fireEvent(OnPaint);
}
