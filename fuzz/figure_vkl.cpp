// Feeds arbitrary text to the VKL figure reader, in a figure whose height
// comes from the first byte, then draws whatever was read before any error
// on a small bitmap. Nothing may crash, hang or leak; bad content raises
// exceptions of ours, and an unsupported fill only asks the ui service.
#include "figure/FigureControl.h"
#include "figure/QMXFigure.h"
#include "platform/core/Exception.h"
#include "platform/ui/UiService.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>

namespace {
// Answers every message box with OK and keeps nothing.
class QuietUi : public UiService
{
public:
    int messageDlg(const QString &, MsgKind, MsgButtons, const QString &, QWidget *) override { return mrOk; }
    int choiceDlg(const QString &, const QString &, const QStringList &, int, QWidget *) override { return 0; }
    int execModal(QDialog *) override { return mrCancel; }
};

QApplication &app()
{
    static int argc = 1;
    static char name[] = "fuzz_figure_vkl";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *a;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 16384)
        return 0;
    app();
    static QuietUi ui;
    static ScopedUiService scope(&ui);
    TQMXFigure figure;
    figure.Width = 64;
    figure.Height = data[0];
    try {
        figure.LoadFromText(QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    } catch (const QbException &) {
        // The elements read before the error stay and must draw.
    }
    TFigureControl control;
    figure.DrawInto(control);
    return 0;
}
