// Review data as the course server sends it back, read by the problem's own
// loader and by the player's, into a problem with answer objects; then the
// problem replays to the saved state and writes its review data again.
#include "fuzz/FuzzSupport.h"

#include "player/ReviewData.h"
#include "problem/QMXProblem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const QByteArray problemBytes = fuzz::fixture("answers/two_fields.qmx");
    const QByteArray review = fuzz::bytes(data, size);
    for (int loader = 0; loader < 2; ++loader) {
        TQMXProblem problem;
        if (!fuzz::loadWithReview(problem, problemBytes, review, loader))
            continue;
        try {
            problem.Display();
            (void)problem.SaveReviewDataToBytes();
        } catch (const QbException &) {
        }
    }
    return 0;
}
