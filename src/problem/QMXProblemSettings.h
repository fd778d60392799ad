// The settings a problem is given from outside, each group one value: the
// modes the player shell or the printer switches, how the problem's display
// looks, and what the host tells it about itself. The problem and the parts
// that read these settings copy or pass them whole.
#pragma once

#include "problem/AttrParsers.h"

#include <QObject>
#include <QPointer>
#include <QString>

struct TQMXProblemModes
{
    // Authoring modes: public settings that nothing in the player switches
    // on. `EditMode`: the authoring edit mode (answer objects also show
    // object names with `ShowObjectNames`); `TextEditMode`: problem text is
    // edited in place; `AllowAsTestItem`: a problem marked "notest" may still
    // be shown as a test item; `KeepStepContent`: shown steps keep their
    // content.
    bool EditMode = false;
    bool TextEditMode = false;
    bool ShowObjectNames = false;
    bool AllowAsTestItem = false;
    bool KeepStepContent = false;

    // The problem is shown as an item of a test (the shell gives it with
    // each load); the shell previews test items.
    bool TestItem = false;
    bool PreviewTestItem = false;
    // The student's progress is recorded and replayed; completion is asked
    // after every step while recording.
    bool Recording = false;
    bool AggressiveRecording = false;
    // A Socratic problem without review data draws random initial values.
    bool RandomInitialValues = true;
    // The student reviews finished work: no input.
    bool ReviewMode = false;
    // Set by the printer while it prints the problem.
    bool Printing = false;
    // Enter in an answer field does nothing.
    bool EnterDisabled = false;
    // Replayed step names and hint texts are kept in the hint playback log.
    bool RecordHintPlayback = false;
    // A check counts no try and never passes: the student stays on the step.
    bool HoldStep = false;
    // The review data is written indented.
    bool IndentReviewData = false;
};

// How the problem's display looks; answer objects and the layout read it.
// Colours are 0x00BBGGRR values.
struct TQMXDisplaySettings
{
    // Border of answer fields and bevel of the frame holding the focused
    // answer control.
    QMXColor InputBorderColor = RGBColor(51, 102, 204);
    // Bevel of frames and, with `SeparatedFrames`, the bars between them.
    QMXColor FrameBevelColor = clSilver;
    // Background of locked answer fields and of fields in text editing mode.
    QMXColor LockedInputColor = RGBColor(217, 226, 241);
    // Backgrounds of output labels and of variable values in edit mode.
    QMXColor EditOutputColor = RGBColor(210, 230, 255);
    QMXColor EditVariableColor = RGBColor(250, 210, 250);
    // Pixels from the arrow marker to the left edge of the active frame.
    int MarkerOffset = 6;
    // Frames are drawn without bevel and separated by bars.
    bool SeparatedFrames = false;
    // Frames without the focused control show their bevel.
    bool ShowFrameBorders = true;
    int PanelSeparatorWidth = 1;
    bool ArrowMarker = false;
    // Variables in the equations of answer fields and formulas are drawn italic.
    bool ItalicVariables = false;
    // Frame of the accounting table's cell editor.
    QMXColor ActiveAccountingColor = clBlack;
};

// What the host tells the problem about itself.
struct TQMXHostSettings
{
    // Texts the math server is given with each request.
    QString SourcePrefix;
    QString SourceId;
    // "chapter.section.exercise" of a test or homework item; empty otherwise.
    QString ExerciseId;
    // The textbook correlation of the package the problem came from
    // (printed under the problem in a list, or on the answer sheet).
    QString Correlation;
    // The math server's address when the host gives one.
    QString MathServerURL;
    // Written to the review data.
    QString PlayerKind;
    // The host's control through which requests reach the host's networking.
    QPointer<QObject> HostControl;
    // The student's saved work for this problem could not be fetched or
    // read: it may still be on the server, so the untouched problem is not
    // posted over it.
    bool SavedWorkUnread = false;
};
