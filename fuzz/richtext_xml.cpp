// Reads arbitrary text as the rich-text XML of a problem step, the way the
// player does: into a view of a problem with answer objects, styles merged,
// background ignored, object controls, symbols and references through the
// problem's handlers, appended by the line mode the first byte picks; then
// lays it out, writes it back and reads the written text again. Bad input
// must end in an exception with a message or in a partial document, never in
// a crash, a hang or unbounded memory.
#include "fuzz/FuzzSupport.h"

#include "platform/richview/RichView.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    static TQMXProblem *problem = [] {
        auto *p = new TQMXProblem;
        p->LoadFromBytes(fuzz::fixture("answers/two_fields.qmx"));
        return p;
    }();
    const int lineMode = data[0] % 3;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    rv::RichView view;
    view.resize(400, 300);
    try {
        TQMXStepContent::AppendStepContent(*problem, &view, text, true, lineMode);
    } catch (const QbException &) {
    }
    QString written;
    try {
        written = TQMXStepContent::SaveRichTextXml(*problem, &view);
    } catch (const QbException &) {
        return 0;
    }
    rv::RichView again;
    try {
        TQMXStepContent::LoadRichTextXml(*problem, &again, written);
    } catch (const QbException &) {
    }
    return 0;
}
