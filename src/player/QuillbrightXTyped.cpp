// The typed members of IQuillbright. Each one invokes the member of the
// same dispatch id through the control's dispatch, so the thread check, the
// refusal while a printout is built, argument coercion and the turning of
// exceptions into error results are those of a call by name.
#include "player/QuillbrightXControl.h"

namespace {

// The value goes through toInt(), so a nonzero number becomes VARIANT_TRUE and zero becomes
// VARIANT_FALSE: 2 gives VARIANT_TRUE. A string that is not a number converts to 0, so the text
// "true" would come out as VARIANT_FALSE.
HResult fromResult(HResult hr, const QVariant &r, VariantBool *value)
{
    // On failure the caller's variable is left as it was, so the returned code has to be checked
    // before the value is read.
    if (succeeded(hr))
        *value = r.toInt() ? VARIANT_TRUE : VARIANT_FALSE;
    // The code from Invoke is passed on unchanged. A conversion that yields no number or text does
    // not turn success into failure.
    return hr;
}

// An empty QVariant turns into an empty string here, so a successful call that produced no result
// and one that produced "" look alike to the caller.
HResult fromResult(HResult hr, const QVariant &r, QString *value)
{
    if (succeeded(hr))
        *value = r.toString();
    return hr;
}

// Whatever toInt() cannot convert arrives as 0 with a success code: "12" gives 12, "abc" gives 0.
// Callers cannot tell that 0 from a real one.
HResult fromResult(HResult hr, const QVariant &r, qint32 *value)
{
    if (succeeded(hr))
        *value = r.toInt();
    return hr;
}

// Reads one property for each of the supported types. The type of the out pointer selects the
// fromResult overload, and with it the conversion, so a new property type needs its own overload
// before this compiles. The function is not a member, which is why the control and its error
// record are passed in.
template <class V>
HResult getAny(TQuillbrightXControl &c, DispId id, V *value, ExcepInfo *excep)
{
    // The pointer is checked before Invoke, so a null one costs nothing: the property is not read
    // and the error record is not handed out.
    if (!value)
        return E_POINTER;
    // A property read takes no arguments, so this list stays empty.
    QVariantList args;
    QVariant r;
    // fromResult takes r by reference, and that matters. Invoke fills r while the arguments are
    // being evaluated, and the body of fromResult reads it afterwards. Were r taken by value, it
    // could be copied before Invoke had written to it.
    return fromResult(c.Invoke(id, InvokePropertyGet, args, &r, excep), r, value);
}

} // namespace

// The getters below pick one of these three overloads by their pointer type: get_WarningLimit
// passes a qint32 pointer and so ends in the toInt() conversion. They share m_lastError with
// putTyped and callTyped, so error details must be collected before another typed call is made.
HResult TQuillbrightXControl::getTyped(DispId id, VariantBool *value) { return getAny(*this, id, value, &m_lastError); }
HResult TQuillbrightXControl::getTyped(DispId id, QString *value) { return getAny(*this, id, value, &m_lastError); }
HResult TQuillbrightXControl::getTyped(DispId id, qint32 *value) { return getAny(*this, id, value, &m_lastError); }

// Writes one property. The value travels as a QVariant, so a single function serves strings,
// numbers and VariantBool; the latter is handed on as it came, without being reduced to true or
// false here.
HResult TQuillbrightXControl::putTyped(DispId id, const QVariant &value)
{
    // The new value is the one argument of a property put. It remains one argument even if the
    // QVariant itself holds a list.
    QVariantList args{value};
    // A put yields no value, hence the null result pointer; success or failure shows in the
    // returned code.
    return Invoke(id, InvokePropertyPut, args, nullptr, &m_lastError);
}

// Calls a method and drops whatever it might return. The list is taken by value, so the members
// below can write their arguments in braces and Invoke still gets a named list to work on.
HResult TQuillbrightXControl::callTyped(DispId id, QVariantList args)
{
    return Invoke(id, InvokeMethod, args, nullptr, &m_lastError);
}

// Calls a method that returns a value. R is deduced from the result pointer, and a fromResult
// overload must exist for it. As the body stands in this source file, the instantiations come from
// the members below: qint32 for GetMediaCount, VariantBool for CheckProblemComplete and QString
// for the others.
template <class R>
HResult TQuillbrightXControl::callTyped(DispId id, QVariantList args, R *result)
{
    // A null result pointer is refused before the call, so the method does not run, with whatever
    // effects it has, just to have its answer thrown away.
    if (!result)
        return E_POINTER;
    QVariant r;
    // As in getAny, r is bound by reference and read after Invoke has returned.
    return fromResult(Invoke(id, InvokeMethod, args, &r, &m_lastError), r, result);
}

// From here on each member is tied to its dispatch by the id alone. A getter and its setter must
// carry the same number; a mistyped one still compiles and quietly reaches another member.
HResult TQuillbrightXControl::get_Visible(VariantBool *value) { return getTyped(1, value); }
HResult TQuillbrightXControl::put_Visible(VariantBool value) { return putTyped(1, value); }
// There is no setter for this id here, so typed callers can read the property but not change it.
HResult TQuillbrightXControl::get_Active(VariantBool *value) { return getTyped(9, value); }
// DISPID_ENABLED is one of the predefined COM ids for stock properties, not a number from this
// interface's own series, so containers that look for the stock property find it under the id they
// expect.
HResult TQuillbrightXControl::get_Enabled(VariantBool *value) { return getTyped(DISPID_ENABLED, value); }
HResult TQuillbrightXControl::put_Enabled(VariantBool value) { return putTyped(DISPID_ENABLED, value); }
HResult TQuillbrightXControl::get_Source(QString *value) { return getTyped(0x12, value); }
HResult TQuillbrightXControl::put_Source(const QString &value) { return putTyped(0x12, value); }
// Without arguments or a result, the returned code is all a caller learns about the call.
HResult TQuillbrightXControl::OpenGuidedSolution() { return callTyped(2, {}); }
HResult TQuillbrightXControl::OpenSampleProblem() { return callTyped(3, {}); }
HResult TQuillbrightXControl::OpenExercise() { return callTyped(4, {}); }
HResult TQuillbrightXControl::get_CanOpenSampleProblem(VariantBool *value) { return getTyped(5, value); }
HResult TQuillbrightXControl::get_CanOpenGuidedSolution(VariantBool *value) { return getTyped(6, value); }
HResult TQuillbrightXControl::get_SubmitURL(QString *value) { return getTyped(7, value); }
HResult TQuillbrightXControl::put_SubmitURL(const QString &value) { return putTyped(7, value); }
HResult TQuillbrightXControl::get_ShowSubmitResult(VariantBool *value) { return getTyped(8, value); }
HResult TQuillbrightXControl::put_ShowSubmitResult(VariantBool value) { return putTyped(8, value); }
// The ids are written in hexadecimal from here on: 0xA is 10 and follows the 9 of Active.
HResult TQuillbrightXControl::get_ServerParams(QString *value) { return getTyped(0xA, value); }
HResult TQuillbrightXControl::put_ServerParams(const QString &value) { return putTyped(0xA, value); }
HResult TQuillbrightXControl::get_ProblemType(QString *value) { return getTyped(0xB, value); }
HResult TQuillbrightXControl::get_EnableNextExercise(VariantBool *value) { return getTyped(0xC, value); }
HResult TQuillbrightXControl::put_EnableNextExercise(VariantBool value) { return putTyped(0xC, value); }
HResult TQuillbrightXControl::get_EnableNextObjective(VariantBool *value) { return getTyped(0xD, value); }
HResult TQuillbrightXControl::put_EnableNextObjective(VariantBool value) { return putTyped(0xD, value); }
HResult TQuillbrightXControl::LoadProblem(const QString &url) { return callTyped(0xE, {url}); }
HResult TQuillbrightXControl::GetMediaCount(const QString &ContentType, qint32 *result) { return callTyped(0xF, {ContentType}, result); }
// Arguments are listed in the order of the declaration, here the content type and then the index.
// The index is not range-checked at this level.
HResult TQuillbrightXControl::GetMedia(const QString &ContentType, qint32 Index, QString *result) { return callTyped(0x10, {ContentType, Index}, result); }
HResult TQuillbrightXControl::SubmitTest() { return callTyped(0x15, {}); }
HResult TQuillbrightXControl::get_GetResultsURL(QString *value) { return getTyped(0x16, value); }
HResult TQuillbrightXControl::put_GetResultsURL(const QString &value) { return putTyped(0x16, value); }
HResult TQuillbrightXControl::GetResultsParam(const QString &ParamName, QString *result) { return callTyped(0x17, {ParamName}, result); }
HResult TQuillbrightXControl::ShowVarList() { return callTyped(0x18, {}); }
HResult TQuillbrightXControl::ForceAnswer() { return callTyped(0x19, {}); }
HResult TQuillbrightXControl::get_WarningLimit(qint32 *value) { return getTyped(0x1B, value); }
HResult TQuillbrightXControl::put_WarningLimit(qint32 value) { return putTyped(0x1B, value); }
HResult TQuillbrightXControl::get_TimeSpent(qint32 *value) { return getTyped(0x1C, value); }
HResult TQuillbrightXControl::put_TimeSpent(qint32 value) { return putTyped(0x1C, value); }
// The members do not stand in id order: 0x1A comes after 0x1C here, and 0x2F, 0x37, 0x11, 0x13 and
// 0x14 also appear further down. Go by the number, not the position, when looking for an id.
HResult TQuillbrightXControl::get_AllowReview(VariantBool *value) { return getTyped(0x1A, value); }
HResult TQuillbrightXControl::put_AllowReview(VariantBool value) { return putTyped(0x1A, value); }
HResult TQuillbrightXControl::get_PreviewTestItem(VariantBool *value) { return getTyped(0x1D, value); }
HResult TQuillbrightXControl::put_PreviewTestItem(VariantBool value) { return putTyped(0x1D, value); }
HResult TQuillbrightXControl::StoreQuestion() { return callTyped(0x1E, {}); }
HResult TQuillbrightXControl::get_MoreButtons(QString *value) { return getTyped(0x1F, value); }
HResult TQuillbrightXControl::put_MoreButtons(const QString &value) { return putTyped(0x1F, value); }
HResult TQuillbrightXControl::get_EnableDiag(VariantBool *value) { return getTyped(0x20, value); }
HResult TQuillbrightXControl::put_EnableDiag(VariantBool value) { return putTyped(0x20, value); }
HResult TQuillbrightXControl::get_Version(QString *value) { return getTyped(0x21, value); }
HResult TQuillbrightXControl::get_ProblemState(QString *value) { return getTyped(0x22, value); }
HResult TQuillbrightXControl::get_NotCompleted(VariantBool *value) { return getTyped(0x23, value); }
HResult TQuillbrightXControl::get_BannerTitle(QString *value) { return getTyped(0x24, value); }
HResult TQuillbrightXControl::put_BannerTitle(const QString &value) { return putTyped(0x24, value); }
HResult TQuillbrightXControl::get_GetNavigationListURL(QString *value) { return getTyped(0x25, value); }
HResult TQuillbrightXControl::put_GetNavigationListURL(const QString &value) { return putTyped(0x25, value); }
HResult TQuillbrightXControl::get_GetExerciseURL(QString *value) { return getTyped(0x26, value); }
HResult TQuillbrightXControl::put_GetExerciseURL(const QString &value) { return putTyped(0x26, value); }
HResult TQuillbrightXControl::get_ExerciseId(qint32 *value) { return getTyped(0x27, value); }
HResult TQuillbrightXControl::put_ExerciseId(qint32 value) { return putTyped(0x27, value); }
HResult TQuillbrightXControl::get_ShowVideo(VariantBool *value) { return getTyped(0x28, value); }
HResult TQuillbrightXControl::put_ShowVideo(VariantBool value) { return putTyped(0x28, value); }
HResult TQuillbrightXControl::get_ShowTextBook(VariantBool *value) { return getTyped(0x29, value); }
HResult TQuillbrightXControl::put_ShowTextBook(VariantBool value) { return putTyped(0x29, value); }
HResult TQuillbrightXControl::get_ShowAnimation(VariantBool *value) { return getTyped(0x2A, value); }
HResult TQuillbrightXControl::put_ShowAnimation(VariantBool value) { return putTyped(0x2A, value); }
HResult TQuillbrightXControl::get_ShowAskInstructor(VariantBool *value) { return getTyped(0x2B, value); }
HResult TQuillbrightXControl::put_ShowAskInstructor(VariantBool value) { return putTyped(0x2B, value); }
HResult TQuillbrightXControl::get_ShowPrint(VariantBool *value) { return getTyped(0x2C, value); }
HResult TQuillbrightXControl::put_ShowPrint(VariantBool value) { return putTyped(0x2C, value); }
// The answer comes back through the result pointer like a property value, but this is a method
// call, so it goes through callTyped with InvokeMethod rather than getTyped.
HResult TQuillbrightXControl::CheckProblemComplete(VariantBool *result) { return callTyped(0x2D, {}, result); }
HResult TQuillbrightXControl::get_ShowGrapher(VariantBool *value) { return getTyped(0x2E, value); }
HResult TQuillbrightXControl::put_ShowGrapher(VariantBool value) { return putTyped(0x2E, value); }
HResult TQuillbrightXControl::get_ShowTime(VariantBool *value) { return getTyped(0x30, value); }
HResult TQuillbrightXControl::put_ShowTime(VariantBool value) { return putTyped(0x30, value); }
HResult TQuillbrightXControl::get_TimeLimit(qint32 *value) { return getTyped(0x31, value); }
HResult TQuillbrightXControl::put_TimeLimit(qint32 value) { return putTyped(0x31, value); }
HResult TQuillbrightXControl::get_StandAloneGrapher(VariantBool *value) { return getTyped(0x32, value); }
HResult TQuillbrightXControl::put_StandAloneGrapher(VariantBool value) { return putTyped(0x32, value); }
HResult TQuillbrightXControl::get_Cookies(QString *value) { return getTyped(0x33, value); }
HResult TQuillbrightXControl::put_Cookies(const QString &value) { return putTyped(0x33, value); }
HResult TQuillbrightXControl::get_EmailGraphURL(QString *value) { return getTyped(0x34, value); }
HResult TQuillbrightXControl::put_EmailGraphURL(const QString &value) { return putTyped(0x34, value); }
HResult TQuillbrightXControl::get_PrintHeader(QString *value) { return getTyped(0x35, value); }
HResult TQuillbrightXControl::put_PrintHeader(const QString &value) { return putTyped(0x35, value); }
HResult TQuillbrightXControl::PrintFull(const QString &options) { return callTyped(0x36, {options}); }
HResult TQuillbrightXControl::get_ShowSpreadSheet(VariantBool *value) { return getTyped(0x38, value); }
HResult TQuillbrightXControl::put_ShowSpreadSheet(VariantBool value) { return putTyped(0x38, value); }
HResult TQuillbrightXControl::get_ReviewMode(VariantBool *value) { return getTyped(0x2F, value); }
HResult TQuillbrightXControl::put_ReviewMode(VariantBool value) { return putTyped(0x2F, value); }
HResult TQuillbrightXControl::GetMeta(const QString &name, QString *result) { return callTyped(0x37, {name}, result); }
HResult TQuillbrightXControl::PrintProblem(const QString &options) { return callTyped(0x39, {options}); }
HResult TQuillbrightXControl::get_HoldStep(VariantBool *value) { return getTyped(0x3A, value); }
HResult TQuillbrightXControl::put_HoldStep(VariantBool value) { return putTyped(0x3A, value); }
HResult TQuillbrightXControl::ClearInputs() { return callTyped(0x3B, {}); }
HResult TQuillbrightXControl::get_ReviewData(QString *value) { return getTyped(0x3C, value); }
HResult TQuillbrightXControl::get_GetPrintQuestionHeaderURL(QString *value) { return getTyped(0x3D, value); }
HResult TQuillbrightXControl::put_GetPrintQuestionHeaderURL(const QString &value) { return putTyped(0x3D, value); }
HResult TQuillbrightXControl::get_UsePlainText(VariantBool *value) { return getTyped(0x3E, value); }
HResult TQuillbrightXControl::put_UsePlainText(VariantBool value) { return putTyped(0x3E, value); }
HResult TQuillbrightXControl::StartOver() { return callTyped(0x3F, {}); }
HResult TQuillbrightXControl::get_AlwaysShowSpreadSheet(VariantBool *value) { return getTyped(0x40, value); }
HResult TQuillbrightXControl::put_AlwaysShowSpreadSheet(VariantBool value) { return putTyped(0x40, value); }
HResult TQuillbrightXControl::get_SourceId(QString *value) { return getTyped(0x41, value); }
HResult TQuillbrightXControl::get_CurQuestion(qint32 *value) { return getTyped(0x11, value); }
HResult TQuillbrightXControl::put_CurQuestion(qint32 value) { return putTyped(0x11, value); }
HResult TQuillbrightXControl::get_SectionId(qint32 *value) { return getTyped(0x13, value); }
HResult TQuillbrightXControl::put_SectionId(qint32 value) { return putTyped(0x13, value); }
HResult TQuillbrightXControl::get_ExerciseDisplayName(QString *value) { return getTyped(0x14, value); }
HResult TQuillbrightXControl::get_RandomInitialValues(VariantBool *value) { return getTyped(0x42, value); }
HResult TQuillbrightXControl::put_RandomInitialValues(VariantBool value) { return putTyped(0x42, value); }
HResult TQuillbrightXControl::get_AggressiveRecording(VariantBool *value) { return getTyped(0x43, value); }
HResult TQuillbrightXControl::put_AggressiveRecording(VariantBool value) { return putTyped(0x43, value); }
HResult TQuillbrightXControl::get_HideGuidedSolution(VariantBool *value) { return getTyped(0x44, value); }
HResult TQuillbrightXControl::put_HideGuidedSolution(VariantBool value) { return putTyped(0x44, value); }
HResult TQuillbrightXControl::get_HideSampleProblem(VariantBool *value) { return getTyped(0x45, value); }
HResult TQuillbrightXControl::put_HideSampleProblem(VariantBool value) { return putTyped(0x45, value); }
HResult TQuillbrightXControl::get_HideAskMyInstructor(VariantBool *value) { return getTyped(0x46, value); }
HResult TQuillbrightXControl::put_HideAskMyInstructor(VariantBool value) { return putTyped(0x46, value); }
HResult TQuillbrightXControl::LoadGuidedSolution(const QString &url) { return callTyped(0x47, {url}); }
// Two strings in a row are easily swapped: the address comes first and the title second, and both
// would be accepted in either order.
HResult TQuillbrightXControl::LoadSampleProblem(const QString &url, const QString &title) { return callTyped(0x48, {url, title}); }
// With this member the ids from 1 to 0x49 are all taken, with no gap between them, so a new member
// cannot reuse a number from that range.
HResult TQuillbrightXControl::get_useSI(VariantBool *value) { return getTyped(0x49, value); }
HResult TQuillbrightXControl::put_useSI(VariantBool value) { return putTyped(0x49, value); }
