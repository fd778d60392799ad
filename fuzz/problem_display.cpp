// The display-time path of a problem, as the player shows it: the document
// loads, its variables get values under their constraints, references in
// the step text expand, and each shown step's rich text loads into the
// frames with the player's own handlers and settings (the rich display the
// panel uses); the queued work then runs and the frames paint. What the
// display left for deletion is deleted before the next input, as the
// player's event loop does.
#include "fuzz/FuzzSupport.h"

#include "player/ProblemDisplay.h"
#include "problem/QMXProblem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TQMXProblem problem;
    problem.DTDPath = QStringLiteral("/nonexistent/qmx.dtd");
    try {
        problem.LoadFromBytes(fuzz::bytes(data, size));
    } catch (const QbException &) {
        return 0;
    }
    QWidget host;
    host.resize(800, 600);
    host.show();
    try {
        const std::unique_ptr<TProblemDisplay> display = CreateDefaultProblemDisplay();
        display->Display(problem, &host);
        display->Redisplay(problem, &host);
        QCoreApplication::processEvents();
    } catch (const QbException &) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
