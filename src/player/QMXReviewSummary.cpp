/*
 * Turns the item records of a test into the totals and texts of its summary. Build makes one pass
 * over the records, settling unanswered essays before it adds up points and sorts each item into a
 * single counter. ScoreText then formats the totals Build left, while FormatDuration depends on no
 * state.
 */
#include "player/QMXReviewSummary.h"

#include "player/PanelNumbers.h"

#include <algorithm>

void TQMXReviewSummary::Build(const std::vector<std::unique_ptr<TQMXExerciseInfo>> &items, bool partialCredit,
                              const QString &date, int seconds)
{
    TotalPoints = 0;
    TotalScore = 0;
    Questions = Correct = Incorrect = Incomplete = PartiallyCorrect = Ungraded = 0;
    HasEssays = false;
    PartialCredit = partialCredit;
    if (!date.isEmpty())
        Date = date;
    if (seconds > 0)
        TimeSpent = seconds;
    for (const auto &item : items) {
        TQMXExerciseInfo &info = *item;
        HasEssays = HasEssays || info.Essay;
        if (info.Essay && info.IsIncomplete()) {
            // Nothing was written: there is nothing left to grade.
            info.Score = 0;
            // Done before the sums and tests below, so that they see the settled record.
            info.Graded = true;
        }
        TotalPoints += info.Points;
        if (info.Score > 0)
            TotalScore += info.Score;
        // The order decides: the first test that holds takes the item, so the six counters add up
        // to Questions. A partly correct item counts as incorrect when partial credit is off.
        if (info.IsUngraded())
            ++Ungraded;
        else if (info.IsIncomplete())
            ++Incomplete;
        else if (info.IsCorrect())
            ++Correct;
        else if (info.IsZero())
            ++Incorrect;
        else if (info.IsPartlyCorrect() && PartialCredit)
            ++PartiallyCorrect;
        else
            ++Incorrect;
        ++Questions;
    }
}

QString TQMXReviewSummary::ScoreText() const
{
    const double percent = TotalScore * 100 / std::max(TotalPoints, 1);
    return QStringLiteral("%1% (%2 of %3 pts)").arg(FormatPercentText(percent), FormatScoreText(TotalScore)).arg(TotalPoints);
}

QString TQMXReviewSummary::FormatDuration(int seconds)
{
    seconds = std::max(seconds, 0);
    // 3725 seconds give 1, 62 % 60 = 2 and 5, so "01:02:05". Hours do not wrap: 360000 seconds
    // give "100:00:00".
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}
