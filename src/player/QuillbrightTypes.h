// Identifiers and tables of the QuillbrightX control that a host needs:
// the class and interface identifiers, the event dispatch ids with their
// names, and the interface names. Header-only, shared by the library and by
// host programs.
#pragma once

#include "platform/com/ComBase.h"
#include "player/LoadReport.h"

#include <array>
#include <string_view>

namespace Quillbright {

inline Guid clsidQuillbrightX() { return Guid(QStringLiteral("{9D997529-4782-4B80-8F5B-D726E6EA311A}")); }
inline Guid iidIQuillbright() { return Guid(QStringLiteral("{0EE30252-CC5E-46A2-A3E4-6FB7DE7BA13D}")); }
inline Guid iidIQuillbrightEvents() { return Guid(QStringLiteral("{14B52678-7175-4D70-AD19-589B7C5C510F}")); }
inline Guid libidQuillbright() { return Guid(QStringLiteral("{3D6EE515-7093-4DC3-923C-72EEE2C91BC8}")); }

inline constexpr const char *kClassName = "QuillbrightX";
inline constexpr const char *kProgId = "Quillbright.QuillbrightX";
inline constexpr const char *kControlDescription = "Ostravel Quillbright Control";
inline constexpr const char *kTypeLibVersion = "1.0";
// OLEMISC_SIMPLEFRAME | OLEMISC_ACTSLIKELABEL
inline constexpr quint32 kMiscStatus = 0x12000;
inline constexpr int kToolboxBitmap = 1;
// The library's file version; the control's Version property answers it.
inline constexpr const char *kFileVersion = "4.6.2.0";

// Dispatch ids of IQuillbrightEvents.
enum EventId : DispId {
    OnActivate = 1,
    OnClick = 2,
    OnCreate = 3,
    OnProblemLoaded = 4,
    OnDblClick = 5,
    OnDestroy = 6,
    OnDeactivate = 7,
    OnNextExercise = 8,
    OnResultsPosted = 9,
    OnNextObjective = 0xA,
    OnKeyPress = 0xB,
    OnReviewTest = 0xC,
    OnSubmitTest = 0xD,
    OnResultsLoaded = 0xE,
    OnPaletteHelp = 0xF,
    OnPaint = 0x10,
    OnLearningAide = 0x11,
    OnSubmitHomework = 0x12,
    OnGraphHelp = 0x13,
    OnEmailGraph = 0x14,
    OnLinkClicked = 0x15,
};

struct EventInfo {
    DispId id;
    std::string_view name;
    std::string_view params; // parameter names, comma-separated
};

inline constexpr std::array<EventInfo, 21> kEvents{{
    {OnActivate, "OnActivate", ""},
    {OnClick, "OnClick", ""},
    {OnCreate, "OnCreate", ""},
    {OnProblemLoaded, "OnProblemLoaded", ""},
    {OnDblClick, "OnDblClick", ""},
    {OnDestroy, "OnDestroy", ""},
    {OnDeactivate, "OnDeactivate", ""},
    {OnNextExercise, "OnNextExercise", ""},
    {OnResultsPosted, "OnResultsPosted", "time,result"},
    {OnNextObjective, "OnNextObjective", ""},
    {OnKeyPress, "OnKeyPress", "Key"},
    {OnReviewTest, "OnReviewTest", ""},
    {OnSubmitTest, "OnSubmitTest", ""},
    {OnResultsLoaded, "OnResultsLoaded", ""},
    {OnPaletteHelp, "OnPaletteHelp", ""},
    {OnPaint, "OnPaint", ""},
    {OnLearningAide, "OnLearningAide", "name"},
    {OnSubmitHomework, "OnSubmitHomework", ""},
    {OnGraphHelp, "OnGraphHelp", ""},
    {OnEmailGraph, "OnEmailGraph", "gname"},
    {OnLinkClicked, "OnLinkClicked", "linkname,linktext"},
}};

inline QString eventName(DispId id)
{
    for (const EventInfo &e : kEvents)
        if (e.id == id)
            return QString::fromLatin1(e.name.data(), qsizetype(e.name.size()));
    return QString();
}

inline DispId eventId(const QString &name)
{
    for (const EventInfo &e : kEvents)
        if (name.compare(QLatin1String(e.name.data(), qsizetype(e.name.size())), Qt::CaseInsensitive) == 0)
            return e.id;
    return DISPID_UNKNOWN;
}

} // namespace Quillbright

#include "player/IQuillbright.h"

// Extra entry points of the library for host programs: the host installs
// its own dialog service so it can answer the control's message boxes.
class UiService;
extern "C" {
using QbxSetUiServiceFn = UiService *(*)(UiService *service);
// The host's reporter of each load's diagnostics (see player/LoadReport.h).
using QbxSetLoadReporterFn = QbxLoadReportFn (*)(QbxLoadReportFn reporter);
// The host's listener of problem log lines: errors found while a problem
// runs, after its load (a graph plot that cannot be drawn, ...).
using QbxLogReportFn = void (*)(const QString &text);
using QbxSetLogReporterFn = QbxLogReportFn (*)(QbxLogReportFn reporter);
}
