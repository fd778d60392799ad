// One item of a navigation, test or homework list. The control's list
// reader fills it; the problem panel owns it and keeps one per item.
#pragma once

#include <QString>

struct TQMXExerciseInfo {
    int Id = -1;
    // The item's recorded result in points; below 0 means none recorded.
    double Score = 0;
    int ChapterId = -1;
    int SectionId = -1;
    int InProgress = 0;
    int Points = 0;
    // Zero-based place of the item in its list.
    int Position = 0;
    int ObjectiveId = 0;
    bool Essay = false;
    bool Graded = false;
    QString IdAlias;
    QString Title;
    QString FullTitle;
    int ExerciseId = 0;

    bool IsCorrect() const;
    bool IsPartlyCorrect() const { return Score > 0 && !IsCorrect(); }
    bool IsZero() const;
    bool IsIncomplete() const { return Score < 0; }
    bool IsUngraded() const { return Essay && !Graded; }
    // FullTitle, else Title, else IdAlias, else the id.
    QString LongTitle() const;
    // Title, else IdAlias, else the id.
    QString ShortTitle() const;
};
