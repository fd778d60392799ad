// The object the class factory hands to a host: it owns one TQuillbrightX
// form and exposes it through the control's interfaces (IQuillbright
// dispatch, property bag, object safety, the event connection point and the
// view object). Every call except reference counting must come from the
// thread that owns the form; others get RPC_E_WRONG_THREAD. While alive it
// holds a lock on the server module, so DllCanUnloadNow answers S_FALSE.
#pragma once

#include "player/QuillbrightTypes.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"

#include <QPointer>
#include <memory>

#include "player/QuillbrightX.h"

// Lives by its reference count: construction and destruction are private, so create is the way in
// and the last Release is the way out. The form is a widget and may be destroyed by Qt before this
// object, so calls that need it must cope with a missing form and answer E_UNEXPECTED.
class TQuillbrightXControl final : public ComObject<TQuillbrightXControl, IQuillbright, IQbPersistPropertyBag,
                                                     IQbObjectSafety, IQbConnectionPointContainer, IQbViewObject>
{
public:
    // Makes the control in the calling thread (which must be the GUI
    // thread) and answers the interface asked for.
    static HResult create(const Guid &iid, void **object);

    // IQbDispatch
    HResult GetIDsOfNames(const QString &name, DispId *id) override;
    // The common path of calls by id. It tests the thread first and the form second, then lets the
    // form decide; args is not const because the member table receives it as a changeable list.
    HResult Invoke(DispId id, unsigned kind, QVariantList &args, QVariant *result, ExcepInfo *excep) override;

    // IQuillbright's typed members: each goes through Invoke with its
    // dispatch id, so a typed call and a call by name run the same member
    // of the control's member table (QuillbrightXTyped.cpp).
    HResult get_Visible(VariantBool *value) override;
    HResult put_Visible(VariantBool value) override;
    // Has no put counterpart, because activation belongs to the window system and the member is
    // registered without a setter.
    HResult get_Active(VariantBool *value) override;
    HResult get_Enabled(VariantBool *value) override;
    HResult put_Enabled(VariantBool value) override;
    HResult get_Source(QString *value) override;
    // Stores the address only. Use LoadProblem to store and load in one call.
    HResult put_Source(const QString &value) override;
    HResult OpenGuidedSolution() override;
    HResult OpenSampleProblem() override;
    HResult OpenExercise() override;
    HResult get_CanOpenSampleProblem(VariantBool *value) override;
    HResult get_CanOpenGuidedSolution(VariantBool *value) override;
    HResult get_SubmitURL(QString *value) override;
    // Put an empty text to return to preview, where ShowVarList and ForceAnswer are allowed.
    HResult put_SubmitURL(const QString &value) override;
    HResult get_ShowSubmitResult(VariantBool *value) override;
    HResult put_ShowSubmitResult(VariantBool value) override;
    HResult get_ServerParams(QString *value) override;
    HResult put_ServerParams(const QString &value) override;
    // The text is empty until a problem is shown, so an empty answer with a success code is normal
    // early on.
    HResult get_ProblemType(QString *value) override;
    HResult get_EnableNextExercise(VariantBool *value) override;
    HResult put_EnableNextExercise(VariantBool value) override;
    HResult get_EnableNextObjective(VariantBool *value) override;
    HResult put_EnableNextObjective(VariantBool value) override;
    HResult LoadProblem(const QString &url) override;
    HResult GetMediaCount(const QString &ContentType, qint32 *result) override;
    // Counts as a reader in the form's invoke, as GetMediaCount does, so both are still answered
    // while a printout is being built.
    HResult GetMedia(const QString &ContentType, qint32 Index, QString *result) override;
    HResult SubmitTest() override;
    HResult get_GetResultsURL(QString *value) override;
    HResult put_GetResultsURL(const QString &value) override;
    HResult GetResultsParam(const QString &ParamName, QString *result) override;
    HResult ShowVarList() override;
    HResult ForceAnswer() override;
    HResult get_WarningLimit(qint32 *value) override;
    // Not a plain setting: it also rearms the warning, even when the same limit is put again.
    HResult put_WarningLimit(qint32 value) override;
    HResult get_TimeSpent(qint32 *value) override;
    // Also clears the mark that time is up, so put it when a test is resumed and not merely to
    // repeat the current value.
    HResult put_TimeSpent(qint32 value) override;
    HResult get_AllowReview(VariantBool *value) override;
    HResult put_AllowReview(VariantBool value) override;
    HResult get_PreviewTestItem(VariantBool *value) override;
    HResult put_PreviewTestItem(VariantBool value) override;
    HResult StoreQuestion() override;
    HResult get_MoreButtons(QString *value) override;
    HResult put_MoreButtons(const QString &value) override;
    HResult get_EnableDiag(VariantBool *value) override;
    HResult put_EnableDiag(VariantBool value) override;
    HResult get_Version(QString *value) override;
    HResult get_ProblemState(QString *value) override;
    HResult get_NotCompleted(VariantBool *value) override;
    HResult get_BannerTitle(QString *value) override;
    HResult put_BannerTitle(const QString &value) override;
    HResult get_GetNavigationListURL(QString *value) override;
    HResult put_GetNavigationListURL(const QString &value) override;
    HResult get_GetExerciseURL(QString *value) override;
    HResult put_GetExerciseURL(const QString &value) override;
    // The number's meaning depends on what is loaded: a position from 1 in a test or homework
    // list, otherwise an exercise id or -1.
    HResult get_ExerciseId(qint32 *value) override;
    // Before loading is done the value is only kept, so a get right after the put need not answer
    // the same number.
    HResult put_ExerciseId(qint32 value) override;
    HResult get_ShowVideo(VariantBool *value) override;
    HResult put_ShowVideo(VariantBool value) override;
    HResult get_ShowTextBook(VariantBool *value) override;
    HResult put_ShowTextBook(VariantBool value) override;
    HResult get_ShowAnimation(VariantBool *value) override;
    HResult put_ShowAnimation(VariantBool value) override;
    HResult get_ShowAskInstructor(VariantBool *value) override;
    HResult put_ShowAskInstructor(VariantBool value) override;
    HResult get_ShowPrint(VariantBool *value) override;
    HResult put_ShowPrint(VariantBool value) override;
    // Although it returns a value, it is a method outside the readers list, so it is refused with
    // DISP_E_EXCEPTION during a printout.
    HResult CheckProblemComplete(VariantBool *result) override;
    HResult get_ShowGrapher(VariantBool *value) override;
    HResult put_ShowGrapher(VariantBool value) override;
    HResult get_ShowTime(VariantBool *value) override;
    HResult put_ShowTime(VariantBool value) override;
    HResult get_TimeLimit(qint32 *value) override;
    HResult put_TimeLimit(qint32 value) override;
    HResult get_StandAloneGrapher(VariantBool *value) override;
    // Put this before loading starts, because the choice between player and grapher is made in the
    // form's StartLoading.
    HResult put_StandAloneGrapher(VariantBool value) override;
    HResult get_Cookies(QString *value) override;
    HResult put_Cookies(const QString &value) override;
    HResult get_EmailGraphURL(QString *value) override;
    HResult put_EmailGraphURL(const QString &value) override;
    HResult get_PrintHeader(QString *value) override;
    HResult put_PrintHeader(const QString &value) override;
    HResult PrintFull(const QString &options) override;
    HResult get_ShowSpreadSheet(VariantBool *value) override;
    HResult put_ShowSpreadSheet(VariantBool value) override;
    HResult get_ReviewMode(VariantBool *value) override;
    HResult put_ReviewMode(VariantBool value) override;
    HResult GetMeta(const QString &name, QString *result) override;
    HResult PrintProblem(const QString &options) override;
    HResult get_HoldStep(VariantBool *value) override;
    // Acts on the problem now shown and is dropped without an error when there is none, so it has
    // to be repeated for each problem.
    HResult put_HoldStep(VariantBool value) override;
    HResult ClearInputs() override;
    // Grades the problem before writing the text. Do not treat it as a cheap read; it is refused
    // like a put during a printout.
    HResult get_ReviewData(QString *value) override;
    HResult get_GetPrintQuestionHeaderURL(QString *value) override;
    HResult put_GetPrintQuestionHeaderURL(const QString &value) override;
    HResult get_UsePlainText(VariantBool *value) override;
    HResult put_UsePlainText(VariantBool value) override;
    HResult StartOver() override;
    HResult get_AlwaysShowSpreadSheet(VariantBool *value) override;
    HResult put_AlwaysShowSpreadSheet(VariantBool value) override;
    HResult get_SourceId(QString *value) override;
    HResult get_CurQuestion(qint32 *value) override;
    // Takes a position counted from 1, so 1 means the item with index 0.
    HResult put_CurQuestion(qint32 value) override;
    HResult get_SectionId(qint32 *value) override;
    // Put before put_ExerciseId, which searches with the section stored at that time. A get
    // answers the current exercise's section and so need not repeat this value.
    HResult put_SectionId(qint32 value) override;
    HResult get_ExerciseDisplayName(QString *value) override;
    HResult get_RandomInitialValues(VariantBool *value) override;
    HResult put_RandomInitialValues(VariantBool value) override;
    HResult get_AggressiveRecording(VariantBool *value) override;
    HResult put_AggressiveRecording(VariantBool value) override;
    HResult get_HideGuidedSolution(VariantBool *value) override;
    HResult put_HideGuidedSolution(VariantBool value) override;
    HResult get_HideSampleProblem(VariantBool *value) override;
    HResult put_HideSampleProblem(VariantBool value) override;
    HResult get_HideAskMyInstructor(VariantBool *value) override;
    HResult put_HideAskMyInstructor(VariantBool value) override;
    HResult LoadGuidedSolution(const QString &url) override;
    // The title goes to the panel with the downloaded file; LoadGuidedSolution has no such
    // parameter.
    HResult LoadSampleProblem(const QString &url, const QString &title) override;
    HResult get_useSI(VariantBool *value) override;
    // Also turns the decimal comma off, whichever value is put.
    HResult put_useSI(VariantBool value) override;

    // The error of the last typed member that answered DISP_E_EXCEPTION.
    const ExcepInfo &lastError() const { return m_lastError; }

    // IQbPersistPropertyBag
    HResult GetClassID(Guid *clsid) override;
    // Sets nothing, because the constructor has already built and initialized the form; it only
    // checks the thread.
    HResult InitNew() override;
    // The form reads the bag. An exception on the way is logged and answered with E_FAIL, so it
    // does not reach the host.
    HResult Load(IQbPropertyBag *bag, IQbErrorLog *log) override;
    HResult Save(IQbPropertyBag *bag, bool clearDirty, bool saveAll) override;

    // IQbObjectSafety
    HResult GetInterfaceSafetyOptions(const Guid &iid, std::uint32_t *supported, std::uint32_t *enabled) override;
    HResult SetInterfaceSafetyOptions(const Guid &iid, std::uint32_t mask, std::uint32_t enabled) override;

    // IQbConnectionPointContainer
    HResult FindConnectionPoint(const Guid &iid, IQbConnectionPoint **point) override;

    // IQbViewObject
    HResult GetWidget(QWidget **widget) override;

    // May be null once Qt has destroyed the form, so test it before use. Ownership stays with this
    // object.
    TQuillbrightX *form() const { return m_form; }

private:
    // Lets the base that counts references reach the private members, among them the destructor
    // and queryOther.
    friend ComObject;
    TQuillbrightXControl();
    ~TQuillbrightXControl() override;
    // True only for an existing form that belongs to another thread.
    bool wrongThread() const;
    // Runs when the connection point's sink changes and copies the new sink, or none, to the form.
    void sinkChanged();
    // Plain dispatch is served by the control's own dispatch interface.
    void *queryOther(const Guid &iid);

    // The three overloads are chosen by the type of the result pointer, so that type must agree
    // with the one the member table declares for the id: VariantBool for Bool, QString for Text
    // and qint32 for Long.
    HResult getTyped(DispId id, VariantBool *value);
    HResult getTyped(DispId id, QString *value);
    HResult getTyped(DispId id, qint32 *value);
    HResult putTyped(DispId id, const QVariant &value);
    // Takes the arguments by value, because Invoke needs a list it may change while typed callers
    // pass temporary ones.
    HResult callTyped(DispId id, QVariantList args);
    // The variant for methods that return something, such as GetMediaCount with a qint32 or
    // GetMeta with a QString.
    template <class R>
    HResult callTyped(DispId id, QVariantList args, R *result);

    // Typed members have no parameter for error details, so the details are kept here for
    // lastError.
    ExcepInfo m_lastError;
    // Declared ahead of the form and the connection point. Members are destroyed in reverse order,
    // so the server module stays locked until both of those are gone.
    ComModuleLock m_moduleLock;
    // A QPointer and not an owning pointer: a parent widget can delete the form first, and this
    // then turns null, which keeps the destructor from deleting it twice.
    QPointer<TQuillbrightX> m_form;
    // Declared after m_form because its callbacks read m_form: the pointer already exists when the
    // connection point is built and still exists while it is destroyed.
    SingleConnectionPoint m_events;
};
