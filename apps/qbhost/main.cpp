// qbhost: plays the part of the course web page. It loads the in-process
// server library, creates the control, sets its properties from PARAM
// values, calls its methods and logs its events.
#include <QCoreApplication>
#include <QLibrary>
#include <QTextStream>

namespace {

void printUsage(QTextStream &out)
{
    out << "Usage: qbhost [--library PATH] [--param NAME=VALUE]... [--page FILE] [SOURCE]\n"
           "\n"
           "  SOURCE            problem document, package or navigation list (file path or URL)\n"
           "  --param NAME=VALUE  set a control property as a host page's PARAM would\n"
           "  --page FILE       read PARAM values from a host-page file\n"
           "  --library PATH    the server library to load (default: the one built beside qbhost)\n"
           "  --help            show this text\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        printUsage(out);
        return 0;
    }

    QString libraryPath = QStringLiteral(QB_DEFAULT_LIBRARY);
    const int li = args.indexOf(QStringLiteral("--library"));
    if (li >= 0 && li + 1 < args.size())
        libraryPath = args[li + 1];

    QLibrary library(libraryPath);
    if (!library.load()) {
        QTextStream(stderr) << "qbhost: cannot load " << libraryPath << ": " << library.errorString() << "\n";
        return 1;
    }
    using VersionFn = const char *(*)();
    auto version = reinterpret_cast<VersionFn>(library.resolve("QbxLibraryVersion"));
    out << "qbhost: loaded " << libraryPath << " version " << (version ? version() : "?") << "\n";
    out << "qbhost: the control is not built yet; nothing to play.\n";
    printUsage(out);
    return 0;
}
