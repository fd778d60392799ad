// Saved work for every kind of answer: review data replayed into a problem
// that holds a variable, an answer field, multiple choice, a fill-in, an
// accounting table, an XY graph with a point answer, a drawing grapher, a
// number line with its cursor and an essay, each placed in the step text,
// so that every kind's state loader runs. The problem is shown in the
// player's frames after the load and the queued work runs, painting every
// answer in its loaded state (as a page reopening saved work shows it), and
// its review data is written again. What the display left for deletion is
// deleted before the next input, as the player's event loop does; left
// over, it would pile up and slow every later input down.
#include "fuzz/FuzzSupport.h"

#include "player/ProblemDisplay.h"
#include "player/ReviewData.h"
#include "problem/QMXProblem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (qint64(size) > ReviewData::kMaxBytes)
        return 0;
    static const QByteArray problemBytes = fuzz::fixture("fuzz/every_kind.qmx");
    const QByteArray review = fuzz::bytes(data, size);
    for (int loader = 0; loader < 2; ++loader) {
        TQMXProblem problem;
        if (!fuzz::loadWithReview(problem, problemBytes, review, loader))
            continue;
        QWidget host;
        host.resize(900, 700);
        host.show();
        try {
            const std::unique_ptr<TProblemDisplay> display = CreateDefaultProblemDisplay();
            display->Display(problem, &host);
            // The layout and the painting a shown window gets.
            QCoreApplication::processEvents();
            (void)problem.SaveReviewDataToBytes();
        } catch (const QbException &) {
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
