// Feeds arbitrary text to the equation text reader with the document's
// number options taken from the first byte, then measures, places and paints
// what was read and reads its written text again. Nothing may crash, hang
// or leak; syntax errors are exceptions of ours. Equation text reaches the
// player in review data (a field's saved response) and from the author, the
// figures and the math server; whatever the way in, the reader takes no more
// than its own cap, so the inputs go a little past that (the first byte is
// the options).
#include "equation/KXEqDocument.h"
#include "platform/graphics/RecordingCanvas.h"
#include "player/ReviewData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || qint64(size) > ReviewData::kMaxBytes)
        return 0;
    static FakeTextMetrics fake;
    static ScopedTextMetrics scope{fake};
    const std::uint8_t flags = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    TKXEqDocument doc;
    doc.Authoring = flags & 1;
    doc.AllowDollarNumbers = flags & 2;
    doc.AllowNegParens = flags & 4;
    doc.Editable = flags & 8;
    doc.Numbers.SIComma = flags & 16;
    doc.Numbers.SICommaDecimal = flags & 32;
    doc.SetInterpretFunctions(flags & 64);
    try {
        doc.SetText(text);
    } catch (const EKXEqError &) {
        // Whatever was read before the error stays and must lay out.
    }
    try {
        doc.UpdateLayout();
        RecordingCanvas canvas;
        doc.Paint(canvas);
        const QString written = doc.GetText();
        TKXEqDocument again;
        again.Authoring = doc.Authoring;
        again.SetText(written);
        again.UpdateLayout();
    } catch (const EKXEqError &) {
    }
    return 0;
}
