// TQuillbrightX: the control the library's class factory creates. It adds
// to the player form the automation members of IQuillbright (one member
// table: names, dispatch ids, types, effects) and raises the events of
// IQuillbrightEvents through the host's connected sink.
#pragma once

#include "player/PlayerActiveForm.h"
#include "platform/com/Dispatch.h"

class TQuillbrightX : public TPlayerActiveForm
{
    Q_OBJECT
public:
    explicit TQuillbrightX(QWidget *parent = nullptr);
    ~TQuillbrightX() override;

    static const DispatchTable<TQuillbrightX> &memberTable();

    // The page's calls while a printout is built that would change the panel.
    static const char *const kBusyPrinting;
    HResult invoke(DispId id, unsigned kind, QVariantList &args, QVariant *result, ExcepInfo *excep);
    QStringList persistedProperties() const override;
    HResult putProperty(const QString &name, const QVariant &value, ExcepInfo *excep) override;

    void Initialize() override;
    void StartLoading() override;
    // The host's event sink (none when removed).
    void setEventSink(ComPtr<IQbDispatch> sink);

    bool StandAloneMode = false;
    QWidget *grapher() const { return Grapher; }

    // Raises an event through the sink; nothing without one.
    void fireEvent(DispId id, QVariantList args = {}) { fireEventRef(id, args); }
    // The same; the sink may change by-reference arguments in `args`.
    void fireEventRef(DispId id, QVariantList &args);

    // Member bodies that do more than read or write one value.
    void OpenGuidedSolutionMember();
    void LoadProblemMember(const QString &url);
    void ShowVarListMember();
    void ForceAnswerMember();
    bool CheckProblemCompleteMember();
    void LoadHelpFileMember(const QString &url, const QString &title, bool sample);
    int ExerciseIdGet() const;
    void ExerciseIdPut(int value);

protected:
    void DoProblemLoaded() override;
    void DoNextExercise() override;
    void DoResultsPosted(const QString &time, const QString &result) override;
    TQMXProblemPanel *CreateProblemPanel() override;
    void WireProblemPanel() override;
    void DoEmailGraph(const QString &name) override;
    void OnBeforeClose() override;

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void StartStandAloneGrapher();

    ComPtr<IQbDispatch> EventSink;
    QPointer<QWidget> Grapher;
    bool m_initialized = false;
    bool m_pressed = false;
};
