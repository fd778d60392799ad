// IQuillbright, the control's dual interface: a host reaches every
// property and method by name through dispatch (GetIDsOfNames / Invoke), or
// calls the typed members below directly. The typed members are listed in
// the order of the interface's function table (a property's get right before
// its put). Booleans are automation booleans (-1 true, 0 false; a put takes
// any non-zero value as true); every member answers an HRESULT, and a member
// whose work fails answers DISP_E_EXCEPTION.
#pragma once

#include "platform/com/ComBase.h"
#include "player/QuillbrightTypes.h" // the interface identifier

#include <QString>

// Declares the typed half of a control's dual interface as pure virtual functions, so an
// implementing class must define every one before it can be created. A caller reads a property
// through a pointer it supplies, writes it by value or const reference, and runs actions as plain
// calls; the returned HResult tells whether the call worked, not what the answer is. The
// declarations hold no state and set no order of calls. What binds both sides is the layout: order
// and signatures must stay the same for an implementation and for callers built apart from it.
class IQuillbright : public IQbDispatch
{
public:
    // Static, so it takes no slot in the function table and can be asked for without an object, as
    // a caller needs while it has yet to obtain the interface.
    static Guid iid() { return Quillbright::iidIQuillbright(); }

    // First slot after those inherited from IQbDispatch, so a virtual function added to that base
    // would move every member below.
    virtual HResult get_Visible(VariantBool *value) = 0;
    // A C++ true passed here converts to 1, while a get answers true as -1. Compare what a get
    // delivers with 0, not with 1 or with the value that was put.
    virtual HResult put_Visible(VariantBool value) = 0;
    // Read-only: there is no put. Counting get_Visible as 0, this is slot 2 and get_Enabled is
    // slot 3; a put_Active inserted between them would push get_Enabled to 4 and send callers
    // already built into the wrong function.
    virtual HResult get_Active(VariantBool *value) = 0;
    virtual HResult get_Enabled(VariantBool *value) = 0;
    virtual HResult put_Enabled(VariantBool value) = 0;
    // Text crosses as QString rather than as an automation string, so a direct caller has to share
    // this Qt type and pass the address of an existing QString for the get to fill.
    virtual HResult get_Source(QString *value) = 0;
    virtual HResult put_Source(const QString &value) = 0;
    // Takes no URL. LoadGuidedSolution, near the end of the table, is a separate member that does.
    virtual HResult OpenGuidedSolution() = 0;
    virtual HResult OpenSampleProblem() = 0;
    virtual HResult OpenExercise() = 0;
    virtual HResult get_CanOpenSampleProblem(VariantBool *value) = 0;
    virtual HResult get_CanOpenGuidedSolution(VariantBool *value) = 0;
    virtual HResult get_SubmitURL(QString *value) = 0;
    virtual HResult put_SubmitURL(const QString &value) = 0;
    virtual HResult get_ShowSubmitResult(VariantBool *value) = 0;
    virtual HResult put_ShowSubmitResult(VariantBool value) = 0;
    virtual HResult get_ServerParams(QString *value) = 0;
    virtual HResult put_ServerParams(const QString &value) = 0;
    virtual HResult get_ProblemType(QString *value) = 0;
    virtual HResult get_EnableNextExercise(VariantBool *value) = 0;
    virtual HResult put_EnableNextExercise(VariantBool value) = 0;
    virtual HResult get_EnableNextObjective(VariantBool *value) = 0;
    virtual HResult put_EnableNextObjective(VariantBool value) = 0;
    virtual HResult LoadProblem(const QString &url) = 0;
    virtual HResult GetMediaCount(const QString &ContentType, qint32 *result) = 0;
    // Index is a signed number, so its type does not keep a negative one out; an implementation
    // has to deal with it.
    virtual HResult GetMedia(const QString &ContentType, qint32 Index, QString *result) = 0;
    virtual HResult SubmitTest() = 0;
    // The property itself is named GetResultsURL, hence the doubled get; dispatch callers use the
    // name without the accessor prefix.
    virtual HResult get_GetResultsURL(QString *value) = 0;
    virtual HResult put_GetResultsURL(const QString &value) = 0;
    virtual HResult GetResultsParam(const QString &ParamName, QString *result) = 0;
    virtual HResult ShowVarList() = 0;
    virtual HResult ForceAnswer() = 0;
    virtual HResult get_WarningLimit(qint32 *value) = 0;
    virtual HResult put_WarningLimit(qint32 value) = 0;
    virtual HResult get_TimeSpent(qint32 *value) = 0;
    virtual HResult put_TimeSpent(qint32 value) = 0;
    virtual HResult get_AllowReview(VariantBool *value) = 0;
    virtual HResult put_AllowReview(VariantBool value) = 0;
    virtual HResult get_PreviewTestItem(VariantBool *value) = 0;
    virtual HResult put_PreviewTestItem(VariantBool value) = 0;
    virtual HResult StoreQuestion() = 0;
    virtual HResult get_MoreButtons(QString *value) = 0;
    virtual HResult put_MoreButtons(const QString &value) = 0;
    virtual HResult get_EnableDiag(VariantBool *value) = 0;
    virtual HResult put_EnableDiag(VariantBool value) = 0;
    virtual HResult get_Version(QString *value) = 0;
    virtual HResult get_ProblemState(QString *value) = 0;
    virtual HResult get_NotCompleted(VariantBool *value) = 0;
    virtual HResult get_BannerTitle(QString *value) = 0;
    virtual HResult put_BannerTitle(const QString &value) = 0;
    virtual HResult get_GetNavigationListURL(QString *value) = 0;
    virtual HResult put_GetNavigationListURL(const QString &value) = 0;
    virtual HResult get_GetExerciseURL(QString *value) = 0;
    virtual HResult put_GetExerciseURL(const QString &value) = 0;
    virtual HResult get_ExerciseId(qint32 *value) = 0;
    virtual HResult put_ExerciseId(qint32 value) = 0;
    virtual HResult get_ShowVideo(VariantBool *value) = 0;
    virtual HResult put_ShowVideo(VariantBool value) = 0;
    virtual HResult get_ShowTextBook(VariantBool *value) = 0;
    virtual HResult put_ShowTextBook(VariantBool value) = 0;
    virtual HResult get_ShowAnimation(VariantBool *value) = 0;
    virtual HResult put_ShowAnimation(VariantBool value) = 0;
    virtual HResult get_ShowAskInstructor(VariantBool *value) = 0;
    virtual HResult put_ShowAskInstructor(VariantBool value) = 0;
    virtual HResult get_ShowPrint(VariantBool *value) = 0;
    virtual HResult put_ShowPrint(VariantBool value) = 0;
    // Gives two answers: the HResult says whether the check ran, and result holds its outcome. A
    // caller testing the HResult alone would take a check that ran and answered 0 for a complete
    // problem.
    virtual HResult CheckProblemComplete(VariantBool *result) = 0;
    virtual HResult get_ShowGrapher(VariantBool *value) = 0;
    virtual HResult put_ShowGrapher(VariantBool value) = 0;
    virtual HResult get_ShowTime(VariantBool *value) = 0;
    virtual HResult put_ShowTime(VariantBool value) = 0;
    virtual HResult get_TimeLimit(qint32 *value) = 0;
    virtual HResult put_TimeLimit(qint32 value) = 0;
    virtual HResult get_StandAloneGrapher(VariantBool *value) = 0;
    virtual HResult put_StandAloneGrapher(VariantBool value) = 0;
    virtual HResult get_Cookies(QString *value) = 0;
    virtual HResult put_Cookies(const QString &value) = 0;
    virtual HResult get_EmailGraphURL(QString *value) = 0;
    virtual HResult put_EmailGraphURL(const QString &value) = 0;
    virtual HResult get_PrintHeader(QString *value) = 0;
    virtual HResult put_PrintHeader(const QString &value) = 0;
    // Has the same signature as PrintProblem further down. Swapping the two declarations would
    // still compile, yet callers already built would land in the other one.
    virtual HResult PrintFull(const QString &options) = 0;
    virtual HResult get_ShowSpreadSheet(VariantBool *value) = 0;
    virtual HResult put_ShowSpreadSheet(VariantBool value) = 0;
    virtual HResult get_ReviewMode(VariantBool *value) = 0;
    virtual HResult put_ReviewMode(VariantBool value) = 0;
    virtual HResult GetMeta(const QString &name, QString *result) = 0;
    virtual HResult PrintProblem(const QString &options) = 0;
    virtual HResult get_HoldStep(VariantBool *value) = 0;
    virtual HResult put_HoldStep(VariantBool value) = 0;
    virtual HResult ClearInputs() = 0;
    virtual HResult get_ReviewData(QString *value) = 0;
    virtual HResult get_GetPrintQuestionHeaderURL(QString *value) = 0;
    virtual HResult put_GetPrintQuestionHeaderURL(const QString &value) = 0;
    virtual HResult get_UsePlainText(VariantBool *value) = 0;
    virtual HResult put_UsePlainText(VariantBool value) = 0;
    virtual HResult StartOver() = 0;
    virtual HResult get_AlwaysShowSpreadSheet(VariantBool *value) = 0;
    virtual HResult put_AlwaysShowSpreadSheet(VariantBool value) = 0;
    virtual HResult get_SourceId(QString *value) = 0;
    virtual HResult get_CurQuestion(qint32 *value) = 0;
    virtual HResult put_CurQuestion(qint32 value) = 0;
    virtual HResult get_SectionId(qint32 *value) = 0;
    virtual HResult put_SectionId(qint32 value) = 0;
    virtual HResult get_ExerciseDisplayName(QString *value) = 0;
    virtual HResult get_RandomInitialValues(VariantBool *value) = 0;
    virtual HResult put_RandomInitialValues(VariantBool value) = 0;
    virtual HResult get_AggressiveRecording(VariantBool *value) = 0;
    virtual HResult put_AggressiveRecording(VariantBool value) = 0;
    virtual HResult get_HideGuidedSolution(VariantBool *value) = 0;
    virtual HResult put_HideGuidedSolution(VariantBool value) = 0;
    virtual HResult get_HideSampleProblem(VariantBool *value) = 0;
    virtual HResult put_HideSampleProblem(VariantBool value) = 0;
    virtual HResult get_HideAskMyInstructor(VariantBool *value) = 0;
    virtual HResult put_HideAskMyInstructor(VariantBool value) = 0;
    virtual HResult LoadGuidedSolution(const QString &url) = 0;
    // Both arguments are strings, so the compiler does not notice them swapped: the URL comes
    // first.
    virtual HResult LoadSampleProblem(const QString &url, const QString &title) = 0;
    virtual HResult get_useSI(VariantBool *value) = 0;
    // Last slot of the table. A member added after this one leaves the slots of all the others
    // where they are.
    virtual HResult put_useSI(VariantBool value) = 0;
};
