// Course-server replies to a results post: classification and the lines of
// a test submission's reply, on arbitrary bytes.
#include "player/ResultsPoster.h"
#include "platform/text/Cp1252.h"

#include <cstddef>
#include <cstdint>

namespace {

class NullPanel final : public IPostingPanel
{
public:
    bool TestMode() const override { return true; }
    bool HomeworkMode() const override { return false; }
    bool ReviewMode() const override { return false; }
    bool PartialCredit() const override { return false; }
    bool Printing() const override { return false; }
    int CurrentIndex() const override { return -1; }
    IPostingProblem *CurrentProblem() override { return nullptr; }
    std::optional<TPostingItem> CurrentItem() const override { return std::nullopt; }
    void SetCurrentItemScore(double) override {}
    void SetCurrentItemInProgress(int) override {}
    void UpdateQuestionInfo() override {}
    void SetHandedIn(bool) override {}
    void SetAllowReview(bool) override {}
    void SetShowPrint(bool) override {}
    QString SummaryDate() const override { return m_date; }
    void SetSummaryDate(const QString &v) override { m_date = v; }
    int TimeLimit() const override { return 0; }
    int WarningLimit() const override { return 0; }
    int TimeSpent() const override { return m_spent; }
    void SetTimeSpent(int s) override { m_spent = s; }
    void ShowClock(int) override {}
    void ShowHandedIn() override {}
    void SubmitTest(bool) override {}
    void RaiseSubmitTest() override {}

private:
    QString m_date;
    int m_spent = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString reply = Cp1252::toUnicode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    NullPanel panel;
    (void)ResultsPosting::ClassifyReply(reply);
    ResultsPosting::ApplySubmissionReply(reply, panel);
    return 0;
}
