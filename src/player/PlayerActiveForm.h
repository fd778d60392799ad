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
#include <QPointer>
#include <QWidget>

class QTimer;
class QIODevice;
class TURL_Loader;
#include "QMXProblemPanel.h"

class TPlayerActiveForm : public QWidget
{
    Q_OBJECT
public:
    static const char *const kPanelNotCreated;
    static const char *const kNoPanel;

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

    // Current 32-bit millisecond tick count.
    static quint32 tickCount();

    // Fields the page sets or the load flow keeps.
    bool HomeworkList = false;
    bool TestList = false;
    bool LoadingDone = false;
    quint32 LastPostTime = 0;
    QString Source, SubmitURL, ServerParams;
    bool ShowSubmitResult = false;
    QString PostBody;
    QString GetResultsURL;
    QString SourceFile;
    QString HelpFile;
    quint32 ClockStart = 0;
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

    // ---- load flow (LoadFlow.cpp) ----
    // The first list position whose Id is `id` (and chapter and section,
    // when 0 or more), or -1.
    int FindExercise(int id, int chapter, int section) const;
    // Downloads into a new temporary "qmx" file the caller owns.
    QString DownloadToTempFile(const QString &url);
    void DownloadURL(const QString &url, QIODevice &stream);
    QString DownloadText(const QString &url);
    QString ProvideItemFile(int position);
    QString ProvideReviewDataFile(int position);

protected:
    virtual void DoResultsLoaded() {}
    virtual void DoProblemLoaded() {}
    virtual void DoNextExercise();
    virtual void DoPreviousExercise();
    virtual void DoResultsPosted(const QString &, const QString &) {}
    virtual TQMXProblemPanel *CreateProblemPanel() { return nullptr; }
    virtual void WireProblemPanel();
    virtual void DoEmailGraph(const QString &) {}
    virtual void TimerTick();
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
};
