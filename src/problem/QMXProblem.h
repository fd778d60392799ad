// The loaded problem: the root element that owns every other part of a
// problem, reads the problem document (root "qmx") and writes it back, keeps
// the meta values, tool buttons, question types, the version gate, the
// settings the player shell and the views read, the load diagnostics
// (`Messages`) and the time-stamped log (`Log`).
#pragma once

#include "problem/AttrParsers.h"
#include "problem/QMXElement.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXProblemHooks.h"
#include "problem/QMXProblemSettings.h"
#include "utils/KXStrUtils.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QWidget;
class TQMXProblem;
class TQMXLayoutManager;
class TQMXObjectManager;
class TQMXProblemContext;
class TQMXStyleSection;
namespace rv {
class RichView;
class StyleSheet;
}
class TQMXSocraticStep;
class TQMXWindowManager;
class TQMXController;
class TQMXStep;
class TQMXNamedObject;
class IQMXFeedback;
class IQMXFrameSink;
class IQMXConditionEvaluator;

enum TQMXProblemType { qmxExercise, qmxGuidedSolution, qmxSampleProblem, qmxSocraticEx };
// TCurrencyType comes from utils/KXStrUtils.h.
enum TQMXProblemState { psNotStarted, psWaitingInput, psPaused, psComplete, psWaitingHint };

enum TQMXUsingInitialValues { qmxRandomValues, qmxDefaultInitialValues, qmxRandomInitialValues, qmxCustomInitialValues };

// Words of the enumerations in documents and review data, index order.
const QStringList &ProblemTypeWords();
const QStringList &CurrencyWords();
const QStringList &UsingInitialValuesWords();
const QStringList &ProblemStateWords();

struct TQMXQuestionInfo {
    const char *Code;
    const char *Label;
};
constexpr int QuestionTypeCount = 17;
extern const TQMXQuestionInfo QuestionTypes[QuestionTypeCount];
// A set over the question types: bit i is member i of the table.
using TQMXQuestionTypes = std::uint32_t;

// Unit constants other parts use.
inline const char *const StepLineModes[] = {"addblank", "nextline", "sameline"};
inline constexpr const char *ScoreMask = "#.--";
inline constexpr int ResultPostTries = 3;

class TQMXProblem : public TQMXElement
{
public:
    TQMXProblem();
    ~TQMXProblem() override;

    // ---- document ----
    void LoadFromFile(const QString &fileName);
    void LoadFromStream(QIODevice &stream);
    void LoadFromBytes(const QByteArray &bytes);
    void ReadXml(const xml::XmlElement &root) override;
    // Expects the caller to have created the root element "qmx".
    void WriteXml(xml::XmlElement &root) override;
    // The whole document written, plain or indented.
    QByteArray SaveToBytes(bool indent = true);

    void Clear() override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void StepDeleted(const QString &name) override;
    void ClearUndo() override;
    void ObjectNameChanged(const QString &oldName, const QString &newName) override;
    void ImportFromExercise(TQMXProblem *exercise) override;

    // ---- element registry ----
    void RenameElement(TQMXElement *element, const QString &newName);
    TQMXElement *FindElement(const QString &name) const;
    TQMXElement *FindStep(const QString &name) const;
    // Drops an element from the registry (an element being freed).
    void UnregisterElement(TQMXElement *element);

    // ---- diagnostics and log ----
    QStringList &Messages();
    bool HasMessages() const { return m_messages != nullptr; }
    const QStringList &Log() const { return m_log; }
    // A window that shows the log as it grows ("Preview Log"): each new
    // line goes to `append` while `window` lives. A null window detaches.
    void SetLogWindow(QObject *window, std::function<void(const QString &line)> append);
    QObject *LogWindow() const { return m_logWindow; }
    // Appends "h:mm:ss AM<tab>text" (an empty line for an empty text),
    // after an empty line when `separator` is set.
    void LogMessage(const QString &text, bool separator = false);
    void ClearLog() { m_log.clear(); }
    // One listener of every problem's log lines (the text, without the
    // time), for a host program that shows them to an author; nullptr:
    // none. Answers the one before.
    using LogListener = void (*)(const QString &text);
    static LogListener SetLogListener(LogListener listener);

    // ---- meta values ----
    const QStringList &Meta() const { return m_meta; }
    QStringList &MetaData() { return m_meta; } // the shell's name for the list
    QString MetaValue(const QString &name) const;
    void SetMetaValue(const QString &name, const QString &value);
    void RemoveMetaValue(const QString &name);

    // ---- question types ----
    void GetQuestionTypes(QList<QPair<QString, int>> &list) const;
    QString GetQuestionTypesText() const;
    void SetQuestionTypesText(const QString &text);

    QStringList GetActionNames() const;
    QString GetThousandsSeparator() const;

    // ---- section managers ----
    TQMXElement *WindowManager() const;
    TQMXWindowManager *GetWindowManager() const { return m_windowManager.get(); }
    TQMXController *GetController() const { return m_controller.get(); }
    TQMXElement *LayoutManager() const;
    TQMXLayoutManager *GetLayoutManager() const { return m_layoutManager.get(); }
    TQMXElement *Controller() const;
    TQMXObjectManager *ObjectManager() const { return m_objectManager.get(); }
    // The problem's own copy of the player's style sheet (null until assigned).
    const std::shared_ptr<rv::StyleSheet> &Styles() const { return m_styleSheet; }
    // Replaces the problem's style sheet by a copy of the given one.
    void AssignStyle(const rv::StyleSheet &sheet);
    // The owner of every named object: the object manager's holder.
    TQMXProblemComponentHolder *ComponentHolder() const;
    // The document of the last load, kept until the next reset; whether a
    // node belongs to it.
    bool OwnsSourceNode(const xml::XmlNode &node) const;

    // ---- document values ----
    QString Version;
    TQMXProblemType ProblemType = qmxExercise;
    TCurrencyType Currency = currDollar;
    bool Unroll = false;
    QStringList ToolButtons;
    bool ShowToolButtons = false;
    TQMXQuestionTypes QuestionTypesSet = 0;
    std::array<int, 4> AuthorVersion{0, 0, 0, 0};
    bool AtLeastVersion4 = true;
    QString DTDPath;
    // The separators of every number the problem shows or reads: `SIComma`
    // (set by the shell; written to the review data as "usesi"),
    // `SICommaChar` (blank again on every load), `SICommaDecimal` (set by
    // the shell).
    TKXNumberStyle Numbers;
    TQMXUsingInitialValues UsingInitialValues = qmxRandomValues;
    int InitialValueIndex = -1;
    int CustomInitialValue = -1;
    bool ReviewDataLoaded = false;

    // ---- settings given from outside (problem/QMXProblemSettings.h) ----
    // How the display looks; answer objects and the layout read it.
    TQMXDisplaySettings DisplaySettings;
    // Modes set by the shell or the printer.
    TQMXProblemModes Modes;
    // What the host tells the problem about itself.
    TQMXHostSettings Host;

    // Handlers the shell sets and the calls that raise them.
    TQMXProblemHooks Hooks{this};
    // The grading records of the checks since the last load.
    TQMXAnswerStats AnswerStats;

    // The number of value passes the last ComputeValues ran.
    int ValuePassCount = 0;

    // The source prefix and ": " (when the prefix is set), then the source id.
    QString GetSourceTag() const;
    // Text in the math server's syntax as equation markup.
    QString ExprToDisplayText(const QString &serverText);
    // The problem as the expression engine sees it (lookup, references,
    // models); made on first use, lives as long as the problem.
    TQMXProblemContext *ExprContext();

    // ---- tool windows of content (the slider and data-plot dialogs) ----
    // A tool window kind binds a new or reused window (`reuse`, of its own
    // kind, or null) to a content object and the control clicked at (x, y)
    // in graph units, and answers it. The folder of the window registers
    // the kind at start-up.
    using ToolWindowBinder = std::function<QObject *(QObject *reuse, TQMXNamedObject *content, QObject *control,
                                                      double x, double y)>;
    static void RegisterToolWindow(const QString &kind, ToolWindowBinder binder);
    // Keeps one modeless tool window per problem: a window of another kind
    // is freed first, one of the same kind is bound again; then it is shown.
    // Answers the window, or null for a kind nobody registered.
    QObject *ShowToolWindow(const QString &kind, TQMXNamedObject *content, QObject *control, double x, double y);
    QObject *ShowInteractions(TQMXNamedObject *graph, QObject *control, double x, double y)
    {
        return ShowToolWindow(QStringLiteral("interactions"), graph, control, x, y);
    }
    QObject *ShowDataGrapher(TQMXNamedObject *graph, QObject *control, double x, double y)
    {
        return ShowToolWindow(QStringLiteral("datagrapher"), graph, control, x, y);
    }
    // The tool window now kept (a widget), or null.
    QObject *ToolWindow() const { return m_toolWindow.data(); }
    // Frees the tool window (the problem is cleared or freed).
    void CloseToolWindow();

    // ---- Socratic progress and points (QMXProblemSocratic.cpp) ----
    struct TQMXSocPointInfo {
        QString Name;
        int Points = 0;
    };
    int SolutionPoints = 100;
    double PointMultiplier = 1.0;
    // A replay of the navigation record runs.
    bool SocraticReplaying = false;
    // The printer prints every step of the chain, not only the path taken.
    bool PrintAllPaths = false;
    // An answer of the current step was checked (hints marked "hintinc"
    // are offered from then until the next step is shown).
    bool StepChecked = false;
    // Step names and hint texts replayed, kept with `Modes.RecordHintPlayback`.
    QStringList HintPlaybackLog;
    // Adds an entry to the navigation record; "<restart>" empties it.
    void RecordSocraticNavigation(const QString &text);
    void RecordSocraticPoints(const QString &name, int points);
    int GetSocPointCount() const { return int(m_socPoints.size()); }
    TQMXSocPointInfo GetSocPointInfo(int index) const;
    void ClearSocraticPoints() { m_socPoints.clear(); }
    void ResetSocraticProgress();
    // SolutionPoints x PointMultiplier, halves to even.
    int GetSocraticMaxPoints() const;
    // The maximum less every point taken, not below 0.
    int GetSocraticPointsLeft() const;
    // Named values (names without regard to case); the first value of a
    // name stays; an absent name is 0.
    void SetSocraticValue(const QString &name, int value);
    int GetSocraticValue(const QString &name) const;
    void ClearSocraticValues() { m_socValues.clear(); }
    // Charges a hint on the current solution step; -1 after a move to a
    // step sets the step's maximum afresh when the solution step changed.
    void AdjustSocraticPoints(int points);
    // The current step's Socratic data; none without a current step.
    TQMXSocraticStep *CurrentSocratic() const;
    // Operations the hints call.
    void ShowHintText(const QString &text);
    void ChooseHintText(const QString &text, int points);
    void AppendHintText(rv::RichView *editor, const QString &text, int points);
    void ShowHintChain(rv::RichView *view, const QString &stepName, const QString &prefix, int points);
    void NavigateSocratic(const QString &name, int points, const QString &prefix, bool mayComplete);
    // Asks the student to confirm a hint (rich-text markup); 1 (OK) confirms.
    int ConfirmHint(const QString &markup);
    // Lays the path taken (or, with PrintAllPaths, every step of the chain)
    // into one view per layout frame.
    void FillSocraticPrintViews(const QList<rv::RichView *> &views);

    // Names the player shell uses for some of the settings above.
    bool &TestMode() { return Modes.TestItem; }
    bool &HomeworkMode() { return Modes.Recording; }
    TCurrencyType &CurrencyType() { return Currency; }
    bool &SICommaFormatting() { return Numbers.SIComma; }
    QStringList &ToolButtonList() { return ToolButtons; }

    // Where the document type definition is looked for when `DTDPath` is
    // not set: the folder of the running library or program.
    static QString ModuleFolder();

    // ---- states, steps and tries (QMXProblemFlow.cpp) ----
    TQMXProblemState State = psNotStarted;
    TQMXStep *CurrentStep = nullptr;
    int Tries = 0;
    bool Answered = false;
    bool Attempted = false;
    bool Creditable = true;
    bool Checking = false;
    bool AnswersShown = false;
    bool Displaying = false;
    bool Redisplaying = false;
    int PossiblePoints = 0;
    // Assigns without any notice.
    void SetState(TQMXProblemState state) { State = state; }
    // Shows the problem from the start; replays review data when recording.
    void Display();
    // Lays the problem out again and replays up to the current step.
    void Redisplay();
    void Advance();
    bool ShowStep(const QString &name, const QString &prefix, bool forceNewLine);
    bool CheckAnswer();
    bool StartDetour(const QString &stepName);
    // Whether some variable draws random values (and the initial values are
    // not the content's or the host's own); set by Display.
    bool HasRandomValues = false;
    int QueryResult(bool forced);
    int QueryCompletion(bool flag);
    int CheckComplete();
    void ClearInputs();
    void UnlockAndReset();
    bool IsAnswerCorrect();
    void RevealAnswers();
    void StoreResponses();
    bool AllAnswered();
    bool AnyAnswered();
    QString GetInstructions();
    bool AcceptsInput() const { return !(Modes.ReviewMode || (Redisplaying && Modes.Recording)); }
    void AnswerChanged();
    // Arranges the frames of the display again (a control changed size).
    void UpdateLayout();
    int GetInitialValueIndex(int count);
    void SetCustomInitialValue(int n);
    void AddPossiblePoints(int points) { if (!Modes.Printing) PossiblePoints += points; }
    double GetScore() const;
    // Makes a record for every answer control in a step's rich text and
    // marks the step when one of them is graded. Frame sinks call it as they
    // place the step's content.
    void PlaceStepControls(TQMXStep *step, const QString &content);
    // The label a test item that must not be shown as one gets; empty otherwise.
    QString NotTestItemLabel;
    // Feedback, frames and condition evaluation: the defaults work without a
    // window; the display installs its own (not owned; nullptr restores the
    // default).
    IQMXFeedback &Feedback();
    void SetFeedback(IQMXFeedback *feedback) { m_feedback = feedback; }
    IQMXFrameSink &FrameSink();
    void SetFrameSink(IQMXFrameSink *sink) { m_frameSink = sink; }
    // Installs a display that is a QObject as frame sink and feedback; the
    // problem forgets both by itself once the display is freed.
    void AttachDisplay(QObject *display, IQMXFrameSink *sink, IQMXFeedback *feedback);
    IQMXConditionEvaluator &ConditionEvaluator();
    // Shows a rich-text popup through the feedback.
    int ShowPopupMessage(const QString &markup, int width, bool modal);
    int ShowTryAgain(bool modal);

    // ---- review data (QMXProblemReviewData.cpp) ----
    QString SavedStepName;
    TQMXProblemState SavedState = psNotStarted;
    int SavedTries = 0;
    // The steps whose detour the saved work had taken ("detours"); the
    // replay takes each again when it reaches the step, so the student
    // sees, and is graded on, the steps they had.
    QStringList SavedDetours;
    // Socratic navigation record ("socstep" "navto" values): the target of
    // each hint chosen and "<nextstep>" for each move on; unset without one.
    std::optional<QStringList> SocraticSteps;
    // Points still reachable on the current solution step, and that step.
    int SocraticMaxPoints = 0;
    QString SocraticLastSolutionStep;
    void SaveReviewData(QIODevice &stream);
    QString SaveReviewDataToString();
    QByteArray SaveReviewDataToBytes();
    void LoadReviewData(QIODevice &stream);
    void LoadReviewDataFromBytes(const QByteArray &bytes);
    void LoadReviewDataFromFile(const QString &fileName);

protected:
    TQMXProblem *AsProblem() override { return this; }

private:
    void Reset();
    void CreateManagers();
    void FreeManagers();
    std::optional<QByteArray> ResolveDtd(const QString &systemId);
    void ReadMeta(const xml::XmlElement &element);
    void WriteMeta(xml::XmlElement &root);
    void ReadToolButtons(const xml::XmlElement &element);
    void WriteToolButtons(xml::XmlElement &element);
    QList<TQMXElement *> SectionOwners() const; // window, layout, controller, objects

    void ReadReviewRoot(const xml::XmlElement &root);
    // The Socratic branch of Advance: follow the "navto" chain.
    void SocraticAdvance();
    // Shows each step from `name` on (the first with the prefix) along the
    // chain until one waits, a name repeats or none is left.
    void FollowSocraticChain(const QString &name, const QString &prefix);
    // Replays the navigation record after a display while recording.
    void ReplaySocraticRecord();
    void ApplySavedSocraticState();
    // Shows a step into a view for printing and hint chains.
    bool ShowStepInView(rv::RichView *view, const QString &name, const QString &prefix);
    void PrintSocraticChain(const QList<rv::RichView *> &views);
    rv::RichView *ViewOfStep(const QList<rv::RichView *> &views, TQMXStep *step) const;
    void ReplayToSavedStep();
    int ReplayBound() const;
    // While replaying: when the current step is one of `pending`, takes its
    // detour (once: the name leaves the list) where grading and moving on
    // would otherwise pass it by.
    bool RetakeDetour(QStringList &pending);
    void ForgetFreedDisplay();

    std::unique_ptr<TQMXWindowManager> m_windowManager;
    std::unique_ptr<TQMXLayoutManager> m_layoutManager;
    std::unique_ptr<TQMXController> m_controller;
    std::unique_ptr<TQMXObjectManager> m_objectManager;
    std::unique_ptr<TQMXStyleSection> m_styles;
    std::shared_ptr<rv::StyleSheet> m_styleSheet;
    QHash<QString, TQMXElement *> m_registry; // case-folded name -> element
    QStringList m_meta;
    QStringList m_log;
    QPointer<QObject> m_logWindow;
    std::function<void(const QString &)> m_logAppend;
    QStringList *m_messages = nullptr;
    xml::XmlDocument m_source;
    // Set while the elements of a document its parse saw no equation in
    // are read: ReadXml then looks for none.
    bool m_readingWithoutEquations = false;
    IQMXFeedback *m_feedback = nullptr;
    IQMXFrameSink *m_frameSink = nullptr;
    IQMXConditionEvaluator *m_conditionEvaluator = nullptr;
    QPointer<QObject> m_display;
    bool m_displayAttached = false;
    std::unique_ptr<IQMXFeedback> m_defaultFeedback;
    std::unique_ptr<IQMXFrameSink> m_defaultFrameSink;
    std::unique_ptr<IQMXConditionEvaluator> m_defaultConditionEvaluator;
    std::unique_ptr<TQMXProblemContext> m_exprContext;
    std::vector<TQMXSocPointInfo> m_socPoints;
    QHash<QString, int> m_socValues; // case-folded name -> value
    QPointer<QObject> m_toolWindow;
    QString m_toolWindowKind;
};
