// The base of the embeddable control: holds the settings a page gives, owns
// the problem panel and the 200 ms timer, places and wires the panel, loads
// the property bag through the member table, answers object safety, and
// starts loading once the page's properties are set.
//
// Creation has two steps so that overrides run: the constructor sets the
// fields, then `Construct` makes and wires the panel (the descendant's
// `CreateProblemPanel` and `WireProblemPanel`) and `Initialize` binds the
// form events.
#pragma once

#include "platform/com/ComBase.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QTimer;
class QIODevice;
class TURL_Loader;
#include "player/PostingPanel.h"
#include "player/QMXProblemPanel.h"
#include "player/ResultsPoster.h"
#include "player/MonotonicClock.h"

#include <memory>

class TPlayerActiveForm : public QWidget
{
    Q_OBJECT
public:
    static const char *const kPanelNotCreated;
    static const char *const kNoPanel;
    static const char *const kConnectionRetry;
    static const char *const kConnectionFailed;
    static const char *const kGraphPostError;

    explicit TPlayerActiveForm(QWidget *parent = nullptr);
    ~TPlayerActiveForm() override;

    // Makes and wires the panel; throws when no panel was made.
    void Construct();
    virtual void Initialize() {}

    // The panel, or an error when the control has none (stand-alone grapher).
    TQMXProblemPanel *panel() const;
    bool hasPanel() const { return m_panel != nullptr; }

    // Property bag and persistence.
    virtual QStringList persistedProperties() const = 0;
    virtual HResult putProperty(const QString &name, const QVariant &value, ExcepInfo *excep) = 0;
    HResult LoadPropertyBag(IQbPropertyBag *bag, IQbErrorLog *log);
    virtual void GetPersistClassID(Guid *) {}

    // Runs the load flow once (again only through LoadProblem or a reload).
    virtual void StartLoading();
    virtual void EventSinkChanged(bool connected);

    // The monotonic millisecond clock of the tick counts (the steady clock
    // unless a test injects one; not owned).
    qint64 tickCount() const;
    void setMonotonicClock(IMonotonicClock *clock);

    // Results posting (the problem's completion query is bound here):
    // posts the result and raises OnResultsPosted; false when the server
    // refused it as handed in or it could not be delivered (it is kept and
    // sent again later).
    bool RecordResult(IPostingProblem *problem, int code);
    // Binds the panel's current problem's completion query to RecordResult.
    void BindCompletionQuery();
    TPostContext postContext() const;
    TResultsPoster &resultsPoster() const { return *m_poster; }
    // The panel as posting and the clock see it; tests and panels that
    // implement the interface themselves install theirs (not owned).
    IPostingPanel *postingPanel();
    void setPostingPanel(IPostingPanel *panel) { m_postingOverride = panel; }

    // The test clock (200 ms timer, one step a second).
    void RunTestClock();
    void StartTestClock();

    // Runs before the control goes away, outside its destructor: the
    // close-time recording and the last try to deliver kept results.
    // Once only.
    void BeforeClose();

    // Fields the page sets or the load flow keeps.
    bool HomeworkList = false;
    bool TestList = false;
    bool LoadingDone = false;
    QString Source, SubmitURL, ServerParams;
    bool ShowSubmitResult = false;
    QString PostBody;
    QString GetResultsURL;
    QString SourceFile;
    QString HelpFile;
    qint64 ClockStart = 0;
    int TimeSpentBase = 0;
    bool WarningShown = false;
    bool TimeUp = false;
    bool PreviewTestItem = false;
    QString GetNavigationListURL, GetExerciseURL;
    int CurExerciseId = 0;
    int CurChapterId = 0;
    int SectionId = -1;
    // What the page asked to show before loading ran: a list position
    // (CurQuestion, GoToItem) and an exercise id (ExerciseId), kept apart.
    int PendingItem = 0;
    int PendingExerciseId = -1;
    bool HasPendingExerciseId = false;
    int TickCount = 0;
    QString Cookies, EmailGraphURL;
    QString GetPrintQuestionHeaderURL;
    bool UsePlainText = false;
    bool LoadFailed = false;
    bool ClockStarted = false;
    QString VersionInfo;

    // Moves to a list position; before loading has run it is remembered.
    void GoToItem(int position);

    // ---- load flow (PlayerActiveFormLoad.cpp) ----
    // The first list position whose Id is `id` (and chapter and section,
    // when 0 or more), or -1.
    int FindExercise(int id, int chapter, int section) const;
    // Downloads into a new temporary "qmx" file the caller owns.
    QString DownloadToTempFile(const QString &url);
    void DownloadURL(const QString &url, QIODevice &stream);
    QString DownloadText(const QString &url);
    QString ProvideItemFile(int position);
    QString ProvideReviewDataFile(int position);
    // The question header of list position `position` for a printout, from
    // GetPrintQuestionHeaderURL: rich-text XML, or empty (no address, or a
    // reply that is not rich-text XML). A failed download raises.
    QString ProvideQuestionHeader(int position);

    // ---- graph upload (PlayerActiveFormGraph.cpp) ----
    // The upload hook the stand-alone grapher's e-mail command calls with
    // a picture of its graph; empty (no upload) when EmailGraphURL is.
    std::function<void(QObject *grapher, const QImage &picture)> GraphEmailHook();
    // Uploads the picture; on success raises OnEmailGraph with the name the
    // server gave it, otherwise shows "Error posting graph image to server"
    // with the reason. Answers whether it was stored.
    bool EmailGraph(QObject *grapher, const QImage &picture);
    // The same for callers that have no grapher (a host driving the
    // control through Qt's meta-object system).
    Q_INVOKABLE bool EmailGraphPicture(const QImage &picture);
    // Posts the picture as a GIF file to EmailGraphURL (at most ServerTries
    // tries, the student asked before each further one); the name the
    // server stored it under, or empty with the reason in GraphUploadError.
    QString UploadGraph(const QImage &picture);
    // The upload request: POST, "Content-Type: application/x-binary" and
    // the GIF file as the body.
    void PrepareGraphRequest(QString &verb, QString &headers, QByteArray &body) const;
    // Empty when the address can take an upload, else why not: only http
    // and https addresses of a host are used.
    static QString CheckGraphUploadAddress(const QString &address);
    // The GIF file being uploaded (empty when no upload runs).
    QByteArray GraphImage;
    // Why the last upload gave no name (empty after a success).
    QString GraphUploadError;

protected:
    virtual void DoProblemLoaded();
    virtual void DoNextExercise();
    virtual void DoPreviousExercise();
    virtual void DoResultsPosted(const QString &, const QString &) {}
    virtual TQMXProblemPanel *CreateProblemPanel() { return nullptr; }
    virtual void WireProblemPanel();
    virtual void DoEmailGraph(const QString &) {}
    virtual void TimerTick();
    // The application's idle step (Qt updates hints and actions itself).
    virtual void ProcessIdle() {}
    // The reply "ERROR:HANDEDIN" to a test post (queued to the control).
    virtual void HandleHandedIn();
    // Hook of BeforeClose for the descendant (raises OnDestroy).
    virtual void OnBeforeClose() {}
    // The load flow: a navigation list (with three tries) or a single
    // problem or package from Source, downloaded into temporary files and
    // handed to the panel.
    virtual void LoadContent();
    void LoadNavigationList();
    void ReloadRequested();
    void NavigateToItem(int position);
    void PostPanelActivate();
    // Records the current item before the form goes away.
    void RecordBeforeClose();

    // Enter reaching the control: when every answer is given, or the panel
    // itself has the focus, the panel's key-down handler gets it (so Enter
    // checks the answer instead of pressing the host's default button).
    // Answers whether the key was handled.
    bool handleDialogKey(QKeyEvent *event);

    // Frees the panel (stand-alone grapher mode).
    void dropPanel();

    void resizeEvent(QResizeEvent *event) override;

    QPointer<TQMXProblemPanel> m_panel;
    TURL_Loader *Loader = nullptr;
    QTimer *m_timer = nullptr;
    bool m_closing = false;

private:
    IMonotonicClock *m_clock = nullptr;
    std::unique_ptr<TResultsPoster> m_poster;
    std::unique_ptr<IPostingPanel> m_panelPosting;
    IPostingPanel *m_postingOverride = nullptr;
    qint64 m_lastResendMs = 0;
};
