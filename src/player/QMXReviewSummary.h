// The figures of a test's summary page: points, score and how many items
// are correct, wrong, incomplete, partly correct or not yet graded.
#pragma once

#include "player/QMXExerciseInfo.h"

#include <QString>
#include <memory>
#include <vector>

struct TQMXReviewSummary {
    int TotalPoints = 0;
    double TotalScore = 0;
    int Questions = 0;
    int Correct = 0;
    int Incorrect = 0;
    int Incomplete = 0;
    int PartiallyCorrect = 0;
    int Ungraded = 0;
    QString Date;
    int TimeSpent = 0; // seconds
    bool HasEssays = false;
    bool PartialCredit = false;

    // Counts the items afresh. An essay left unanswered counts as a graded
    // answer worth 0 (its record is changed so). `date` and `seconds`
    // replace the earlier values only when given (not empty, above 0).
    void Build(const std::vector<std::unique_ptr<TQMXExerciseInfo>> &items, bool partialCredit, const QString &date,
               int seconds);

    // "33.3% (1 of 3 pts)": the percentage of the points (at least 1
    // point is assumed) and the score.
    QString ScoreText() const;
    // Hours, minutes and seconds, two digits at least each: "00:02:05".
    static QString FormatDuration(int seconds);
};
