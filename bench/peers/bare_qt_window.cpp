// The peer of qbhost's start-up: a bare Qt Widgets program that opens a
// window of the control's size with one label, paints it once to a PNG file
// (as `qbhost --screenshot` does) and exits. Run offscreen by
// bench_host_process.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_bare_qt_window OUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Introduction to Finance: present value of $1,000 in 5 years at 6%")));
    window.resize(1024, 768);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QCoreApplication::processEvents();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    window.render(&image);
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
