// Reads arbitrary text as rich-text XML into a view, lays it out and writes it
// back. Bad input must end in an exception with a message or in a partial
// document, never in a crash, a hang or unbounded memory.
#include "platform/richview/RVLayout.h"
#include "richtext/RichViewXML.h"

#include <QApplication>
#include <QLabel>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_richtext_xml";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    rv::Document doc;
    TRichViewXML x;
    x.Document = &doc;
    x.OnLoadControl = [](TRichViewXML *, QString &, const QString &s) -> QWidget * { return new QLabel(s.left(20)); };
    try {
        x.LoadFromString(text);
    } catch (const QbException &) {
    }
    rv::Layout::format(doc.data(), doc.styles(), 400);
    TRichViewXML w;
    w.Document = &doc;
    const QString out = w.SaveToString();
    rv::Document again;
    TRichViewXML r;
    r.Document = &again;
    try {
        r.LoadFromString(out);
    } catch (const QbException &) {
    }
    return 0;
}
