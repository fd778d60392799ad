#include "player/QMXExerciseInfo.h"

#include <cmath>

namespace {

// Relative comparison as points and scores are compared everywhere: equal
// when the difference is within a tiny fraction of the larger magnitude.
bool sameValueRel(double a, double b)
{
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= 1e-12 * std::max(scale, 1.0);
}

} // namespace

bool TQMXExerciseInfo::IsCorrect() const { return sameValueRel(Points, Score); }

bool TQMXExerciseInfo::IsZero() const { return std::fabs(Score) <= 1e-12; }

QString TQMXExerciseInfo::LongTitle() const
{
    if (!FullTitle.isEmpty())
        return FullTitle;
    return ShortTitle();
}

QString TQMXExerciseInfo::ShortTitle() const
{
    if (!Title.isEmpty())
        return Title;
    if (!IdAlias.isEmpty())
        return IdAlias;
    return QString::number(Id);
}
