// The form that drives one problem at a time inside the control: it owns the
// current problem (or, for a test or homework, one problem per list item),
// loads problem documents and packages into it from files the control has
// downloaded, restores saved work, shows the problem through its display
// seam, and shows the error page with "Try Again" when loading fails.
//
// The panel never talks to a server: the control answers its provider
// events (`GetItemFile`, `GetReviewDataFile`) with temporary file names.
// Events are raised only when bound. Creation has two steps so that the
// concrete form's overrides run: construct, then `Init`.
#pragma once

#include "player/QMXExerciseInfo.h"
#include "player/QMXReviewSummary.h"
#include "player/PackageManifest.h"
#include "player/ProblemDisplay.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QLabel;
class TQMXPrinter;
class TQMXProblem;
class TfrmTestSummary;
class TfrmPrintLoadProgress;
class TQMXProblemPrintSource;
class TfrmToolPalette;
class TfrmGraphPalette;
class TQMXXYGraphControl;
class TfrmHintMenu;
class TfrmPointDetails;
class TQMXSocraticHint;
namespace rv {
class StyleSheet;
}

// The package data of one homework item.
struct TQMXProblemInfo {
    ~TQMXProblemInfo();
    QString PackageFile; // deleted with the record
    QString ExerciseMember, GuidedMember, SampleMember;
    bool GuidedActive = false;
    TQMXMediaGroups Media;
    QString BookCorrelation, BookRef;
};

class TQMXProblemPanelBase : public QWidget
{
    Q_OBJECT
public:
    static const char *const kLoadErrorText;
    static const char *const kReviewDataError;
    static const char *const kUpdateError;

    explicit TQMXProblemPanelBase(QWidget *parent = nullptr);
    ~TQMXProblemPanelBase() override;
    // Second creation step: makes the first (empty) problem through the
    // overridable `CreateProblem`, then runs the update step.
    virtual void Init();

    // ---- events ----
    std::function<void()> OnReloadRequest;
    std::function<void()> OnProblemLoaded;
    std::function<void()> OnNextExercise;
    std::function<void()> OnPreviousExercise;
    std::function<void(int position)> OnNavigate;
    std::function<void()> OnPaletteHelp;
    std::function<void()> OnGraphHelp;
    std::function<void()> OnNextObjective;
    std::function<void()> OnReviewTest;
    std::function<void()> OnSubmitTest;
    std::function<void()> OnSubmitHomework;
    std::function<void()> OnDone;
    std::function<void(const QString &)> OnLearningAide;
    std::function<void(const QString &, const QString &)> OnLinkClicked;
    std::function<void(int key, Qt::KeyboardModifiers shift)> OnKeyDown;
    // Providers: answer a temporary file name (the panel deletes it), or an
    // empty text for none.
    std::function<QString(int position)> GetItemFile;
    std::function<QString(int position)> GetReviewDataFile;
    // Posts a test's submission (code 1000, or 1001 when the time ran out)
    // through the control, with or without a problem on show. Without it
    // the current problem's completion query is asked. Answers false when
    // the server did not take the submission (the student was told).
    std::function<bool(int code)> OnSubmitResults;

    // ---- settings the control writes (by name, without regard to case) ----
    QVariant setting(const QString &name, const QVariant &def = {}) const;
    bool boolSetting(const char *name) const { return setting(QString::fromLatin1(name), false).toBool(); }
    // Stores a setting; those every new problem copies (PreviewTestItem,
    // RandomInitialValues, AggressiveRecording, useSI, DecimalComma) also go
    // to the current problem.
    void setSetting(const QString &name, const QVariant &value);
    QString VersionText;
    bool ReviewHandled = false;
    QPointer<QObject> HostControl;
    void SetHostControl(QObject *host);
    virtual void SetDiagnostics(bool on) { m_settings.insert(QStringLiteral("enablediag"), on); }

    // ---- modes and state ----
    // Review: the test was submitted or handed in, or the work is opened to
    // be looked at. Posting, the buttons and every item problem shown read
    // this one state (the "ReviewMode" setting is the same value).
    bool ReviewMode() const { return m_reviewMode; }
    void SetReviewMode(bool on);
    bool TestMode = false;
    bool HomeworkMode = false;
    bool Printing = false;
    QString SourceFile;
    QString ExerciseMember, GuidedMember, SampleMember;
    QString BookCorrelation;
    // The current problem's book reference (bookId.chapter.section[.objective].exercise).
    QString BookRef;
    // Why the last load failed (empty after a good load); shown on the error page.
    // The panel's rich-text styles, made by the player's factory on first
    // use. Every problem gets a copy before it loads; Preferences edit its
    // "Normal" style, and the next load shows the change.
    const std::shared_ptr<rv::StyleSheet> &GetTextStyle();
    QString LastLoadError;

    TQMXProblem *Problem() const { return m_problem; }
    bool hasProblem() const { return m_problem != nullptr; }
    // A problem was loaded and shown (the panel's empty start-up problem
    // does not count).
    bool ProblemShown() const { return m_problem && m_problemShown; }
    bool hasItem() const { return CurrentExerciseInfo() != nullptr; }
    // A test or homework list owns one problem per item.
    bool HasItemProblems() const { return m_hasItemProblems; }
    int CurrentIndex() const { return m_currentIndex; }
    bool GuidedSolutionActive() const { return m_guidedActive; }
    bool HasGuidedSolution() const { return !GuidedMember.isEmpty(); }
    bool HasSampleProblem() const { return !SampleMember.isEmpty(); }
    // Every (any) graded answer on show holds input.
    bool AllAnswered() const;
    bool AnyAnswered() const;
    bool IsShowingLoadError() const;
    QWidget *DisplayPanel() const { return m_display; }
    void setProblemDisplay(std::unique_ptr<TProblemDisplay> display) { m_problemDisplay = std::move(display); }

    // Hooks of the concrete form (banner, buttons, navigator, exercise strip).
    virtual void UpdateFrame() {}
    virtual void UpdateButtons() {}
    virtual void UpdateNavigator() {}
    virtual void UpdateQuestionInfo() {}

    // ---- loading ----
    void LoadProblem(const QString &fileName, bool testMode, bool homeworkMode);
    void LoadProblemFromStream(QIODevice &stream, bool testMode, int initialValuesMode, int initialValueIndex,
                               bool homeworkMode);
    void Reload();
    void OpenExercise();
    int GetMediaCount(const QString &contentType) const;
    QString GetMedia(const QString &contentType, int index) const;
    void ShowLoadError();
    // Raises OnProblemLoaded and runs the update step.
    void AfterDisplay();

    // ---- list records ----
    void AddExerciseInfo(std::unique_ptr<TQMXExerciseInfo> info);
    void ClearExerciseList();
    int ItemCount() const { return int(m_items.size()); }
    TQMXExerciseInfo *ExerciseInfo(int n);
    // Gives the current problem the "chapter.section.exercise" of item n.
    void StampExerciseId(int n);
    TQMXExerciseInfo *CurrentExerciseInfo() const;

    // ---- plain lists, tests, homework ----
    virtual void StartExerciseList(int n);
    void GoToExercise(int n);
    void StartTest(int n);
    void GoToTestQuestion(int n);
    // Loads list item n of a test into its slot when it is not loaded yet
    // (printing and the question on show).
    void LoadTestItem(int n);

    // ---- submitting and the summary (QMXProblemPanelBaseSubmit.cpp) ----
    // The Submit Test button: asks about unfinished work, records the
    // current answer, asks when questions are left, then submits.
    void ConfirmSubmitTest();
    // Records the current answer, posts the submission once (never again in
    // review), raises OnSubmitTest and shows the summary page.
    void SubmitTest(bool outOfTime);
    // The results post answered that the test was already handed in.
    void ShowHandedIn();
    // The Review Test button: the page may take over (it sets
    // ReviewHandled); otherwise the first question is shown.
    void ReviewTest();
    // Counts the summary figures afresh (made on first use).
    const TQMXReviewSummary &BuildTestSummary(const QString &date, int seconds);
    const TQMXReviewSummary *ReviewSummary() const { return m_summary.get(); }
    TfrmTestSummary *SummaryPage() const;
    // Items with a recorded result (Score 0 or more).
    int AnsweredCount() const;
    // The test clock: the elapsed seconds, or a negative value to hide it.
    virtual void ShowClock(int) {}
    void StartHomework(int n);
    void GoToHomeworkItem(int n);
    // Loads homework item n into its slot (a new problem, its file through
    // the provider, its package data recorded with it).
    void LoadHomeworkItem(int n);
    bool CheckHomeworkComplete();

    // ---- leaving an unfinished item (QMXProblemPanelBaseLeave.cpp) ----
    // In a test outside review: hands the current grade to the problem's
    // completion query (the control records and posts it); false keeps the
    // student on the question. Otherwise true.
    virtual bool RecordCurrentAnswer();
    // A problem is shown, not complete, something is answered, and it is
    // not a homework item in review.
    bool NeedsCompletionWarning() const;
    // Whether the current work may be left; asks the student when it is
    // unfinished. `recordWhenLeaving`: a homework item left unfinished is
    // recorded first.
    bool ConfirmIncomplete(bool recordWhenLeaving);
    // The current problem's saved work could not be fetched or read and the
    // student has answered nothing yet: leaving records nothing.
    bool KeepsUnreadSavedWork();

    // ---- checking, guided help and samples (QMXProblemPanelBaseCheck.cpp) ----
    // Check Answer, Continue, Enter and the problem's submit request.
    void CheckAnswer();
    // The problem's submit request (Enter in an answer with every answer
    // given); the concrete form checks only while Check Answer is offered.
    virtual void SubmitCheck() { CheckAnswer(); }
    // Show Answer of a test item preview and the control's ForceAnswer.
    void RevealAnswers();
    // Restarts the problem from its first step with the same values.
    void StartOver();
    // Check Answer of a single test item: says right or wrong and the score.
    void CheckTestItemAnswer();
    // Reloads the exercise with new values and records a new attempt.
    void SimilarExercise();
    // Asks, then restarts with new values for at most half the points.
    void RestartForHalfPoints();
    // The status line: text, result picture and the picture's hint.
    struct TStatus {
        QString Text;
        int Image = 0; // TResultImage
        QString ImageHint;
        bool KeepImage = false; // leave the picture as it is
    };
    TStatus ComputeStatus();
    QString CompletionText();
    // A homework item shown for review: checking does nothing.
    bool IsHomeworkReview() const;
    // The problem has random variables, so new values can be drawn.
    static bool IsAlgorithmic(TQMXProblem &problem);
    void OpenGuidedSolution(bool inPlace = true);
    void ShowGuidedSolution(const QString &file);
    void OpenSampleProblem(const QString &title = {});
    void ShowSampleProblemFile(const QString &file, const QString &title);
    QWidget *SampleWindow() const { return m_sampleWindow; }
    void CloseSampleWindow();
    // The variable inspector; refused with a message while answers are
    // posted to a server (graded work), like the control's ShowVarList.
    void ShowVariables();
    // Takes from the inspector a problem that is no longer the current one.
    void DetachInspector();
    QWidget *VariableInspector() const { return m_varList; }
    // Raises OnLearningAide with the command word.
    virtual void LearningAide(const QString &word);
    bool SimilarPending() const { return m_similarPending; }
    // Hint confirmations (rich-text markup); OK (1) confirms. A test may
    // answer through the hook; otherwise the problem's confirmation window.
    std::function<int(const QString &markup)> ConfirmHintHook;
    int ConfirmHint(const QString &markup);
    // Socratic points of the current problem (the control's results post).
    int SocraticPointsLeft() const;

    // ---- Socratic hints (QMXProblemPanelBaseHints.cpp) ----
    // The hints the Choose Hint menu offers now, in menu order.
    QList<TQMXSocraticHint *> OfferedHints() const;
    // The Choose Hint button: the hint menu with its lower right corner at
    // `corner` (global); none when nothing is offered.
    TfrmHintMenu *ChooseHint(QPoint corner);
    // A hint picked from the menu: asks when it costs points, then takes it.
    void HintChosen(TfrmHintMenu *menu, TQMXSocraticHint *hint);
    // Makes the point details popup on first use, else marks it for
    // rebuilding.
    virtual void UpdatePointDetails();
    TfrmPointDetails *PointDetails() const;

    // Prints (or previews) every item of a test or homework, loading those
    // not loaded yet into a hidden display panel first while a progress form
    // counts them; the panel shows what it showed before afterwards.
    // Options: "preview", "answersheet", "scramble", "questionanswers",
    // "questionheader" (comma-separated, any case). Errors are shown in the
    // error box.
    void PrintFull(const QString &options);
    // Answers the question header of an item for "questionheader" (rich-text
    // XML, or empty for none); may raise.
    std::function<QString(int position)> GetQuestionHeader;
    // Prints (or, with "preview" among the comma-separated options,
    // previews) the current problem. Outside a test an "ItemText=..." entry
    // gives the number label. Errors are shown in the error box.
    void PrintProblem(const QString &options);
    // The print engine (made on first use, owned by the panel); the
    // control's PrintHeader goes to it before each print.
    TQMXPrinter &PrintEngine();

    // ---- the symbol palette (QMXProblemPanelBasePalette.cpp) ----
    TfrmToolPalette *ToolPalette() const;
    // After every display: the problem's buttons (the default set when it
    // names none), shown when the problem shows tool buttons; no target.
    void UpdateToolPalette();
    // After every focus change: the target is the focused equation editor
    // of this panel while the problem waits for input; in an essay the
    // palette makes an editor on demand.
    virtual void UpdatePaletteEditor();
    // The host's extra-palette buttons (comma text; empty entries separate
    // groups).
    void SetMoreButtons(const QString &commaText);
    void PaletteHelp();
    // Whether the palette's Help button may be enabled.
    bool PaletteHelpFlag = true;

    // ---- the drawing-tool palette (QMXProblemPanelBaseGraphPalette.cpp) ----
    // The drawing-tool palette; null until a graph first takes drawing.
    TfrmGraphPalette *GraphPalette() const;
    // Points the drawing palette at the tracked graph (else the problem's
    // first graph in drawing mode) and shows it, or hides it without one.
    void UpdateGraphPalette();
    // Follows a graph control in drawing mode (none: stops following).
    void TrackGraphControl(TQMXXYGraphControl *control);
    // The graph in drawing mode that the palette serves when no graph has
    // had the focus: the first drawing answer's graph.
    TQMXXYGraphControl *ActiveGraphControl() const;
    // The drawing palette's Help button: raises OnGraphHelp.
    void GraphHelp();

protected:
    virtual TQMXProblem *CreateProblem();
    // The symbol palette, owned by the panel; the base makes none.
    virtual TfrmToolPalette *CreateToolPalette() { return nullptr; }
    // The drawing-tool palette, owned by the panel, made hidden when a graph
    // first takes drawing; the base makes none.
    virtual TfrmGraphPalette *CreateGraphPalette() { return nullptr; }
    bool event(QEvent *e) override;
    void ActiveControlChanged();
    virtual void SetProblem(TQMXProblem *problem);
    virtual void ClearDisplay();
    virtual void AfterLoad();
    // Where the display panel sits; the concrete form places it.
    void setDisplayPanel(QWidget *display) { m_display = display; }
    void RunUpdate();
    void ChangeHandler();
    // Replaces the current problem by a guided solution: the old one is
    // freed, or handed back by the item list that owned it.
    void ReplaceProblem(TQMXProblem *problem);
    void LinkHandler(const QString &name, const QString &text);

private:
    // ---- the full printout's steps (QMXProblemPanelPrint.cpp) ----
    struct PrintFullRestore;
    // Puts a hidden panel of the display's size in the display's place and
    // sets the current problem aside; answers the hidden panel.
    QWidget *SwapInPrintLoadPanel();
    // Loads each item not loaded yet and makes its print source (none for
    // an item that failed to load); false when the panel went away or the
    // progress form was cancelled or closed.
    bool CollectPrintSources(bool headers, const QPointer<TfrmPrintLoadProgress> &progress,
                             std::vector<std::unique_ptr<TQMXProblemPrintSource>> &sources);
    // Loads one item as a test or homework does; false when the panel went
    // away meanwhile.
    bool LoadItemForPrint(int index);

    void InitToolPalette();

    std::shared_ptr<rv::StyleSheet> m_textStyle;
    TQMXPrinter *m_printer = nullptr; // child object
    QPointer<TfrmToolPalette> m_toolPalette;
    QPointer<TfrmGraphPalette> m_graphPalette;
    QPointer<TQMXXYGraphControl> m_trackedGraph;
    bool m_updatingGraphPalette = false;
    // Passes the load diagnostics of the current problem to the host.
    void warnOfAnEmptyPage();
    void reportLoad(const QString &fileName);
    // Loads a package when the file is one; false to read it as a document.
    // A package whose manifest names no exercise raises with that message.
    bool OpenPackage(const QString &fileName);
    void ClearPackageData();
    void FreeOwnProblem();
    // Asks the item-file provider for the file of a list position; false when
    // it failed (the error page is shown) or the panel went away meanwhile.
    bool FetchItemFile(int index, QString &file);
    void DropItemLists();
    // The one start of a test or a homework (see StartTest, StartHomework).
    void StartItemRun(int n, bool homework);
    void ShowTestItem();
    void ShowSummaryPage();
    void ShowHomeworkItem();
    void LoadCurrentItem();
    void RedisplayCurrent();
    bool OwnsProblem() const;

    QHash<QString, QVariant> m_settings;
    QWidget *m_display = nullptr;
    std::unique_ptr<TProblemDisplay> m_problemDisplay;
    TQMXProblem *m_problem = nullptr;
    TQMXMediaGroups m_media;
    bool m_guidedActive = false;
    bool m_creating = true;
    bool m_loading = false;
    bool m_updating = false;
    bool m_similarPending = false;
    QPointer<QWidget> m_sampleWindow;
    QPointer<TfrmHintMenu> m_hintMenu;
    QPointer<TfrmPointDetails> m_pointDetails;
    QPointer<QWidget> m_varList;

    std::vector<std::unique_ptr<TQMXExerciseInfo>> m_items;
    TQMXExerciseInfo m_spare;
    // A single problem outside any list is item 0 (its saved work and its
    // results are "item=1"); a test's summary page is -1.
    int m_currentIndex = 0;
    QString m_listItemFile; // the plain-list item file last loaded
    bool m_problemShown = false;
    bool m_hasItemProblems = false;
    bool m_reviewMode = false;
    // A submission made when the time ran out that the server did not take:
    // the next one is still posted as out of time.
    bool m_submitOutOfTime = false;
    std::unique_ptr<TQMXReviewSummary> m_summary;
    QPointer<TfrmTestSummary> m_summaryPage;
    std::vector<std::unique_ptr<TQMXProblem>> m_itemProblems;
    std::vector<std::unique_ptr<TQMXProblemInfo>> m_itemPackages;
};
