// Tests: loading a question into its slot, the one review state, submitting
// (from the Submit Test button, the page and the clock), the handed-in
// notice, Review Test, and the summary page with its figures.
#include "player/QMXProblemPanelBase.h"

#include "player/TempFile.h"
#include "player/frmTestSummary.h"
#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

const char *const kIncompleteQuestions =
    "You still have %1 incomplete question%2.  Are you sure you want to submit your test?";

} // namespace

void TQMXProblemPanelBase::SetReviewMode(bool on)
{
    m_reviewMode = on;
    // The question on show follows at once; others take it when shown.
    if (m_problem && TestMode && m_hasItemProblems && !OwnsProblem())
        m_problem->Modes.ReviewMode = on;
    if (!m_creating && !m_loading && !Printing)
        UpdateButtons();
}

int TQMXProblemPanelBase::AnsweredCount() const
{
    int n = 0;
    for (const auto &info : m_items)
        n += info->Score >= 0;
    return n;
}

void TQMXProblemPanelBase::LoadTestItem(int n)
{
    if (n < 0 || size_t(n) >= m_itemProblems.size())
        return;
    if (TQMXProblem *loaded = m_itemProblems[size_t(n)].get()) {
        SetProblem(loaded);
        return;
    }
    FreeOwnProblem();
    SetProblem(CreateProblem());
    m_problem->Modes.ReviewMode = ReviewMode();
    StampExerciseId(n);
    QString file;
    if (!FetchItemFile(n, file))
        return; // asked for again on the next visit
    if (!file.isEmpty()) {
        LoadProblem(file, true, false);
        RemoveTempFile(file);
    }
    // A question that holds an essay waits for the instructor's grade, also
    // when the list did not flag it as an essay: the summary then counts it
    // as ungraded rather than as a wrong answer worth nothing.
    if (m_problem && n < int(m_items.size()) && m_problem->ObjectManager()->HasEssay())
        m_items[size_t(n)]->Essay = true;
    // A failed load leaves no problem and the slot empty.
    if (n < int(m_itemProblems.size()) && m_problem && OwnsProblem())
        m_itemProblems[size_t(n)].reset(m_problem);
}

void TQMXProblemPanelBase::ConfirmSubmitTest()
{
    if (TestMode && !ConfirmIncomplete(true))
        return;
    // Boxes and posts run events; the panel may go meanwhile.
    QPointer<TQMXProblemPanelBase> self(this);
    RecordCurrentAnswer();
    if (!self)
        return;
    const int total = int(m_itemProblems.size());
    const int left = total - AnsweredCount();
    if (left > 0) {
        const QString text = QString::fromLatin1(kIncompleteQuestions)
                                 .arg(left)
                                 .arg(left >= 2 ? QStringLiteral("s") : QString());
        const int answer = Ui::service().messageDlg(text, MsgKind::Confirmation, mbYes | mbNo, {}, this);
        if (!self || answer != mrYes)
            return;
    }
    SubmitTest(false);
}

void TQMXProblemPanelBase::SubmitTest(bool outOfTime)
{
    QPointer<TQMXProblemPanelBase> self(this);
    if (m_problem) {
        RecordCurrentAnswer();
        if (!self)
            return;
    }
    outOfTime = outOfTime || m_submitOutOfTime;
    // No item is current from here on, so the submission changes no record.
    const int shownIndex = m_currentIndex;
    m_currentIndex = -1;
    if (!ReviewMode()) {
        const int code = outOfTime ? 1001 : 1000;
        // The submission is posted whether or not a problem is on show.
        bool taken = true;
        if (OnSubmitResults)
            taken = OnSubmitResults(code);
        else if (m_problem && m_problem->Hooks.OnQueryCompletion)
            taken = m_problem->Hooks.OnQueryCompletion(m_problem, code) != 0;
        if (!self)
            return;
        if (!taken) {
            // The server did not take it (the student has been told, and
            // the control keeps it to send again): the test stays open on
            // the same question, so nothing is lost and the student can
            // submit again. A handed-in reply shows its own page.
            m_submitOutOfTime = outOfTime;
            m_currentIndex = shownIndex;
            return;
        }
        if (OnSubmitTest)
            OnSubmitTest();
        if (!self)
            return;
        SetReviewMode(true);
    }
    ShowSummaryPage();
}

void TQMXProblemPanelBase::ShowHandedIn()
{
    SetReviewMode(true);
    m_currentIndex = -1;
    ShowSummaryPage();
}

void TQMXProblemPanelBase::ReviewTest()
{
    ReviewHandled = false;
    QPointer<TQMXProblemPanelBase> self(this);
    if (OnReviewTest)
        OnReviewTest();
    if (!self || ReviewHandled)
        return;
    RecordCurrentAnswer();
    if (!self)
        return;
    m_currentIndex = 0;
    UpdateNavigator();
    UpdateQuestionInfo();
    ShowTestItem();
}

const TQMXReviewSummary &TQMXProblemPanelBase::BuildTestSummary(const QString &date, int seconds)
{
    if (!m_summary)
        m_summary = std::make_unique<TQMXReviewSummary>();
    m_summary->Build(m_items, boolSetting("PartialCredit"), date, seconds);
    return *m_summary;
}

void TQMXProblemPanelBase::ShowSummaryPage()
{
    // A problem of the item list stays in its slot; any other is done with.
    FreeOwnProblem();
    SetProblem(nullptr);
    ClearDisplay();
    const TQMXReviewSummary &summary =
        BuildTestSummary(setting(QStringLiteral("SummaryDate")).toString(), setting(QStringLiteral("TimeSpent"), 0).toInt());
    if (m_display) {
        auto *page = new TfrmTestSummary(m_display);
        if (boolSetting("HandedIn"))
            page->ShowHandedIn();
        else
            page->ShowFigures(summary);
        if (!m_display->layout()) {
            auto *layout = new QVBoxLayout(m_display);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        m_display->layout()->addWidget(page);
        page->resize(m_display->size());
        page->show();
        m_summaryPage = page;
    }
    RunUpdate();
    UpdateToolPalette();
    ShowClock(-1);
}

TfrmTestSummary *TQMXProblemPanelBase::SummaryPage() const { return m_summaryPage; }
