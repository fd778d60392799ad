// The operations of the problem panel that act on the problem being worked:
// checking and advancing, revealing answers, starting over, the status line
// with its completion texts and result picture, the guided solution shown in
// place of the exercise, the sample window, Similar Exercise and the
// half-points restart. Grading, feedback and steps belong to the problem;
// the panel decides when they run and what the student sees around them.
#include "player/QMXProblemPanelBase.h"

#include "player/PanelWidgets.h"
#include "player/QMXProblemPanel.h"
#include "player/QMXSampleWindow.h"
#include "player/FormVarList.h"
#include "player/TempFile.h"
#include "player/PanelNumbers.h"
#include "platform/ui/UiService.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QFile>
#include <QMetaObject>
#include <QScopedValueRollback>

namespace {

const char *const kEssayNotChecked =
    "Essay questions cannot be checked automatically\r\nClick Show Answer to view a sample answer.";
const char *const kUpdatedHint =
    "This problem has been updated by the Publisher since your\r\nstudent's test was submitted.  The student's answer "
    "is now\r\naccepted as correct.  You may want to change his or her grade.";

// Samples are small documents; a larger file is refused rather than read.
constexpr qint64 kMaxSampleBytes = 32 * 1024 * 1024;

int image(TResultImage i) { return int(i); }

} // namespace

// ---------------------------------------------------------------- checking

bool TQMXProblemPanelBase::IsHomeworkReview() const
{
    return HomeworkMode && m_problem && (m_problem->Modes.ReviewMode || ReviewMode());
}

bool TQMXProblemPanelBase::IsAlgorithmic(TQMXProblem &problem)
{
    // Variables draw their values when the problem is shown, so a problem
    // with variables can be given new values.
    TQMXObjectManager *objects = problem.ObjectManager();
    for (int i = 0; objects && i < objects->GetObjectCount(); ++i)
        if (objects->GetObject(i)->ObjectKind() == TQMXObjectKind::Var)
            return true;
    return false;
}

void TQMXProblemPanelBase::CheckAnswer()
{
    if (!m_problem || m_problem->Checking || IsHomeworkReview())
        return;
    // Test answers are recorded when the student leaves the question.
    if (TestMode)
        return;
    QPointer<TQMXProblemPanelBase> self(this);
    TQMXProblem *problem = m_problem;
    // Feedback may run the event loop: afterwards the panel may be gone or
    // show another problem, and only a problem still on show is touched.
    auto stillShown = [&] { return self && m_problem == problem; };
    auto alive = [&] {
        if (stillShown())
            return true;
        if (self)
            for (const auto &slot : m_itemProblems)
                if (slot.get() == problem)
                    return true;
        return false;
    };
    // The checking flag is the problem's: answer controls discard keys while
    // it is set. It is cleared however the check ends.
    struct Checking {
        TQMXProblem *p;
        std::function<bool()> alive;
        ~Checking()
        {
            if (alive())
                p->Checking = false;
        }
    } checking{problem, alive};
    if (problem->CheckAnswer() && stillShown())
        problem->Advance();
}

void TQMXProblemPanelBase::RevealAnswers()
{
    if (!m_problem)
        return;
    m_problem->IsAnswerCorrect(); // grades every answer; the result is not needed
    m_problem->RevealAnswers();
    m_problem->AnswersShown = true;
    m_problem->Advance();
}

void TQMXProblemPanelBase::StartOver()
{
    if (focusPolicy() != Qt::NoFocus && isVisible())
        setFocus();
    if (!m_problem)
        return;
    TQMXProblem &p = *m_problem;
    p.Clear();
    p.SetState(psNotStarted);
    p.CurrentStep = nullptr;
    p.Tries = 0;
    p.AnswersShown = false;
    p.Creditable = true;
    // Shown again from its first step without drawing values. Saved work is
    // not replayed: the student starts over.
    const bool recording = p.Modes.Recording;
    p.Modes.Recording = false;
    struct Restore {
        TQMXProblem &p;
        bool recording;
        ~Restore() { p.Modes.Recording = recording; }
    } restore{p, recording};
    ClearDisplay();
    if (m_display && m_problemDisplay)
        m_problemDisplay->Redisplay(p, m_display);
    p.Tries = 0;
    RunUpdate();
}

void TQMXProblemPanelBase::CheckTestItemAnswer()
{
    if (!m_problem)
        return;
    if (m_problem->Modes.PreviewTestItem && m_problem->ObjectManager()->HasEssay()) {
        Ui::service().messageDlg(QString::fromLatin1(kEssayNotChecked), MsgKind::Information, mbOK, {}, this);
        return;
    }
    const bool right = m_problem->IsAnswerCorrect();
    QString text = right ? QStringLiteral("Your input is correct.") : QStringLiteral("Your input is incorrect.");
    if (m_problem->ProblemType != qmxSocraticEx) {
        const int total = m_problem->PossiblePoints;
        const double percent = total == 0 ? 0.0 : m_problem->GetScore() * 100.0 / total;
        text += QStringLiteral("\r\nScore: ") +
                FormatScoreText(percent, int(m_problem->Currency)) + QStringLiteral("%");
    }
    Ui::service().messageDlg(text, right ? MsgKind::Information : MsgKind::Error, mbOK, {}, this);
}

// ---------------------------------------------------------------- status

QString TQMXProblemPanelBase::CompletionText()
{
    if (!m_problem)
        return {};
    TQMXProblem &p = *m_problem;
    TQMXObjectManager *objects = p.ObjectManager();
    if (p.Creditable || !p.AnswersShown)
        return QStringLiteral("The exercise is complete.");
    const bool table = objects->HasAccountingTable();
    if (p.Modes.ReviewMode) {
        if (objects->HasEssay())
            return QStringLiteral("Click Show Sample Answer to view a possible answer for this essay question.");
        if (table)
            return QStringLiteral("Roll your mouse over the cells with red arrows to see incorrect answers.");
        return QStringLiteral("Roll your mouse over any red indicators above to see incorrect answers.");
    }
    if (table)
        return QStringLiteral(
            "This question is complete. Roll your mouse over the cells with red arrows to see incorrect answers.");
    return QStringLiteral("The exercise is complete. Roll your mouse over any red indicators to see incorrect answers.");
}

TQMXProblemPanelBase::TStatus TQMXProblemPanelBase::ComputeStatus()
{
    TStatus s;
    const bool partial = boolSetting("PartialCredit");
    if (ItemCount() > 0 && m_hasItemProblems && m_currentIndex < 0)
        return s; // the summary page
    TQMXExerciseInfo *item = CurrentExerciseInfo();
    if (!m_problem || m_problem->Modes.ReviewMode) {
        s.Text = CompletionText();
        if (m_problem) {
            TQMXProblem &p = *m_problem;
            if (p.ProblemType == qmxSocraticEx) {
                s.Image = image(TResultImage::None);
            } else if (TestMode && item && item->Essay) {
                if (item->Graded)
                    s.Image = image(item->Score <= 0 ? TResultImage::Wrong
                                    : item->Score != item->Points ? TResultImage::PartlyRight
                                                                  : TResultImage::Right);
                return s;
            } else {
                const double score = p.GetScore();
                if (HomeworkMode && p.State != psComplete)
                    s.Image = image(TResultImage::InProgress);
                else if (p.Creditable)
                    s.Image = image(TResultImage::Right);
                else if (score == 0 || !partial)
                    s.Image = image(TResultImage::Wrong);
                else if (score > 0)
                    s.Image = image(TResultImage::PartlyRight);
                else
                    s.Image = image(TResultImage::Wrong);
                if (TestMode && item && item->IsCorrect() != p.Creditable) {
                    if (item->IsCorrect()) {
                        s.Image = image(TResultImage::Right);
                    } else if (boolSetting("ProfView")) {
                        s.Image = image(TResultImage::Updated);
                        s.ImageHint = QString::fromLatin1(kUpdatedHint);
                    } else if (item->IsPartlyCorrect() && partial) {
                        s.Image = image(TResultImage::PartlyRight);
                    } else {
                        s.Image = image(TResultImage::Wrong);
                    }
                }
            }
        }
    } else {
        TQMXProblem &p = *m_problem;
        if (IsHomeworkReview() && p.State != psComplete) {
            s.Text = QStringLiteral("This exercise has not been completed.");
        } else {
            switch (p.State) {
            case psNotStarted: break;
            case psWaitingInput: s.Text = p.GetInstructions(); break;
            case psPaused: s.Text = QStringLiteral("Click Continue to see more."); break;
            case psComplete: s.Text = CompletionText(); break;
            case psWaitingHint: s.Text = QStringLiteral("Please select a hint to continue."); break;
            }
        }
    }
    // A homework item reviewed without a submit address shows its record.
    if (HomeworkMode && item && m_problem && m_problem->Modes.ReviewMode && !boolSetting("HasSubmitURL") &&
        m_problem->ProblemType != qmxSocraticEx) {
        if (item->IsCorrect())
            s.Image = image(TResultImage::Right);
        else if (item->IsPartlyCorrect() && partial)
            s.Image = image(TResultImage::PartlyRight);
        else if (item->IsZero())
            s.Image = image(TResultImage::Wrong);
        else if (item->InProgress)
            s.Image = image(TResultImage::InProgress);
        else
            s.Image = image(TResultImage::None);
    }
    return s;
}

// ---------------------------------------------------------------- new values

void TQMXProblemPanelBase::SimilarExercise()
{
    const QScopedValueRollback<bool> similar(m_similarPending, true);
    if (m_problem) {
        m_problem->Modes.ReviewMode = false;
        m_problem->UsingInitialValues = qmxRandomValues;
    }
    Reload();
    if (!m_problem)
        return;
    m_problem->Attempted = true;
    if (HomeworkMode) {
        // The new attempt is recorded: the completion query posts it.
        m_problem->Creditable = false;
        m_problem->CheckComplete();
        if (m_problem)
            m_problem->Creditable = true;
    }
}

// ---------------------------------------------------------------- guided solutions

void TQMXProblemPanelBase::OpenGuidedSolution(bool)
{
    if (GuidedMember.isEmpty() || m_guidedActive)
        return;
    TProblemPackage package;
    if (!package.Open(SourceFile))
        throw QbException(QStringLiteral("The package \"%1\" cannot be opened.").arg(SourceFile));
    QString temp = package.ExtractToTempFile(GuidedMember);
    try {
        ShowGuidedSolution(temp);
    } catch (...) {
        RemoveTempFile(temp);
        throw;
    }
    RemoveTempFile(temp);
}

void TQMXProblemPanelBase::ShowGuidedSolution(const QString &file)
{
    TQMXProblem *exercise = m_problem;
    if (HomeworkMode && exercise && IsHomeworkReview())
        exercise->ObjectManager()->RegenerateValues();
    std::unique_ptr<TQMXProblem> guided(CreateProblem());
    if (exercise && exercise->Styles())
        guided->AssignStyle(*exercise->Styles());
    guided->HomeworkMode() = HomeworkMode;
    guided->Host.SourceId = GuidedMember;
    guided->LoadFromFile(file); // a failure leaves the exercise as it was
    guided->ProblemType = qmxGuidedSolution;
    if (exercise)
        guided->ImportFromExercise(exercise);
    // In homework the exercise gets new values at once and counts as a new
    // attempt; the guided solution keeps the numbers the student had.
    if (HomeworkMode && exercise)
        SimilarExercise();
    ReplaceProblem(guided.release());
    ClearDisplay();
    m_guidedActive = true;
    if (m_hasItemProblems && m_currentIndex >= 0 && m_currentIndex < int(m_itemPackages.size()) &&
        m_itemPackages[size_t(m_currentIndex)])
        m_itemPackages[size_t(m_currentIndex)]->GuidedActive = true;
    AfterLoad();
}

void TQMXProblemPanelBase::ReplaceProblem(TQMXProblem *problem)
{
    TQMXProblem *old = m_problem;
    bool listed = false;
    for (auto &slot : m_itemProblems)
        if (slot.get() == old) {
            slot.reset(problem); // the list frees the exercise
            listed = true;
            break;
        }
    m_problem = nullptr;
    if (!listed)
        delete old;
    SetProblem(problem);
}

// ---------------------------------------------------------------- samples

void TQMXProblemPanelBase::OpenSampleProblem(const QString &title)
{
    if (SampleMember.isEmpty())
        return;
    TProblemPackage package;
    if (!package.Open(SourceFile))
        throw QbException(QStringLiteral("The package \"%1\" cannot be opened.").arg(SourceFile));
    QString temp = package.ExtractToTempFile(SampleMember);
    try {
        ShowSampleProblemFile(temp, title);
    } catch (...) {
        RemoveTempFile(temp);
        throw;
    }
    RemoveTempFile(temp);
}

void TQMXProblemPanelBase::ShowSampleProblemFile(const QString &file, const QString &title)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw QbException(QStringLiteral("Cannot open file \"%1\".").arg(file));
    if (f.size() > kMaxSampleBytes)
        throw QbException(QStringLiteral("The sample problem is too large."));
    const QByteArray bytes = f.readAll();
    f.close();
    auto *window = qobject_cast<TQMXSampleWindow *>(m_sampleWindow.data());
    if (!window) {
        window = new TQMXSampleWindow(this);
        m_sampleWindow = window;
        QPointer<TQMXProblemPanelBase> self(this);
        window->OnClosed = [self] {
            if (self && self->isVisible())
                self->setFocus();
        };
    }
    TQMXProblemPanelBase *panel = window->Panel();
    panel->setSetting(QStringLiteral("useSI"), setting(QStringLiteral("useSI"), false));
    panel->setSetting(QStringLiteral("DecimalComma"), setting(QStringLiteral("DecimalComma"), false));
    panel->setSetting(QStringLiteral("EnableDiag"), setting(QStringLiteral("EnableDiag"), false));
    window->SetTitle(title);
    window->LoadDocument(bytes, SampleMember);
    window->show();
    window->raise();
    window->activateWindow();
}

void TQMXProblemPanelBase::CloseSampleWindow()
{
    if (m_sampleWindow) {
        QWidget *w = m_sampleWindow;
        m_sampleWindow = nullptr;
        w->hide();
        w->deleteLater();
    }
}

// ---------------------------------------------------------------- inspector, aides

void TQMXProblemPanelBase::ShowVariables()
{
    // The inspector shows the solutions: never while work is graded.
    if (boolSetting("HasSubmitURL")) {
        Ui::service().messageDlg(QStringLiteral("Answers can only be displayed during preview."), MsgKind::Error, mbOK,
                                 {}, this);
        return;
    }
    auto *inspector = qobject_cast<TFrmVarList *>(m_varList.data());
    if (!inspector) {
        inspector = new TFrmVarList(this);
        // An overridden value shows at once: the problem is laid out again
        // and handed back to the inspector by the after-display step.
        inspector->OnOverride = [this](TFrmVarList *) { RedisplayCurrent(); };
        m_varList = inspector;
    }
    inspector->SetProblem(m_problem);
    inspector->show();
    inspector->raise();
}

void TQMXProblemPanelBase::LearningAide(const QString &word)
{
    if (OnLearningAide)
        OnLearningAide(word);
}
