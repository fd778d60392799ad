// Stands in for the problem panel until the real one is built: the control
// creates, places and wires it exactly as it will the real panel. It keeps
// the panel's plain settings (flags, texts, limits) so the control's
// properties round-trip, answers "no problem, no list item" to questions
// about the current problem, and refuses every operation that needs a real
// problem player with `kPanelUnavailable`.
#pragma once

#include <QHash>
#include <QVariant>
#include <QWidget>
#include <functional>

class TPlaceholderProblemPanel : public QWidget
{
    Q_OBJECT
public:
    static const char *const kPanelUnavailable;

    explicit TPlaceholderProblemPanel(QWidget *parent = nullptr);

    // Events the control binds when it wires the panel; each is raised only
    // when bound.
    std::function<void()> OnReloadRequest;
    std::function<void()> OnProblemLoaded;
    std::function<void()> OnNextExercise;
    std::function<void()> OnPreviousExercise;
    std::function<void(int)> OnNavigate;
    std::function<void()> OnPaletteHelp;
    std::function<void()> OnGraphHelp;
    std::function<void()> OnNextObjective;
    std::function<void()> OnReviewTest;
    std::function<void()> OnSubmitTest;
    std::function<void()> OnSubmitHomework;
    std::function<void(const QString &)> OnLearningAide;
    std::function<void(const QString &, const QString &)> OnLinkClicked;
    // The panel's own key-down handler (Enter checks the answer).
    std::function<void(int key, Qt::KeyboardModifiers shift)> OnKeyDown;

    // Plain settings by name ("EnableNextExercise", "TimeLimit", ...);
    // unset ones read as `def`.
    QVariant setting(const QString &name, const QVariant &def = {}) const;
    void setSetting(const QString &name, const QVariant &value);

    QString VersionText;
    bool ReviewHandled = false;
    QObject *HostControl = nullptr;
    // A line that tells what the control was asked to load.
    void setStatusText(const QString &text);
    QString statusText() const { return m_status; }

    // Questions about the current problem and item: there are none.
    bool hasProblem() const { return false; }
    bool hasItem() const { return false; }
    int CurrentIndex() const { return -1; }
    bool GuidedSolutionActive() const { return false; }
    bool AllAnswered() const { return false; }
    bool HasSampleProblem() const { return false; }
    bool HasGuidedSolution() const { return false; }
    void SetHostControl(QObject *host) { HostControl = host; }
    void AfterDisplay() {} // raises OnProblemLoaded when a problem is shown

    // Operations of the problem player.
    [[noreturn]] void OpenGuidedSolution(bool inPlace);
    [[noreturn]] void OpenSampleProblem();
    [[noreturn]] void OpenExercise();
    [[noreturn]] int GetMediaCount(const QString &contentType);
    [[noreturn]] QString GetMedia(const QString &contentType, int index);
    [[noreturn]] void SubmitTest(bool outOfTime);
    [[noreturn]] void ShowVariables();
    [[noreturn]] void RevealAnswers();
    [[noreturn]] void RecordCurrentAnswer();
    [[noreturn]] bool NeedsCompletionWarning();
    [[noreturn]] bool ConfirmIncomplete(bool recordWhenLeaving);
    [[noreturn]] void PrintFull(int options);
    [[noreturn]] void StartOver();
    [[noreturn]] void GoToItem(int position);
    [[noreturn]] void ShowGuidedSolution(const QString &file);
    [[noreturn]] void ShowSampleProblemFile(const QString &file, const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[noreturn]] static void unavailable();
    QHash<QString, QVariant> m_settings;
    QString m_status;
};
