// Loads arbitrary bytes as a problem document and writes back what loaded.
// Bad input must end in an exception with a message, never in a crash, a
// hang or unbounded memory.
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A document naming a type definition that is missing shows an error box;
    // answer it from a script instead of a window.
    static ScriptedUiService ui;
    static ScopedUiService scope(&ui);
    ui.clear();

    TQMXProblem problem;
    problem.DTDPath = QStringLiteral("/nonexistent/qmx.dtd");
    try {
        problem.LoadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        QByteArray written = problem.SaveToBytes(true);
        TQMXProblem again;
        again.LoadFromBytes(written);
    } catch (const QbException &) {
    }
    return 0;
}
