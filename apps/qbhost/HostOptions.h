// The host program's command line, read before the application object is
// made: help and argument errors need no display, and whether qbhost runs
// offscreen is decided from the options and the environment.
#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

class QTextStream;

struct HostOptions {
    QString libraryPath;
    QString pageFile, scriptFile, screenshot, source;
    QList<QPair<QString, QString>> params;
    QStringList commands;
    QStringList loadAnswers;
    QSize size{1024, 768};
    bool doRegister = false, doUnregister = false;
    bool help = false;
    bool helpFormat = false; // print the element reference of the library's kinds
    // Exit after the script even on a display (the window shown meanwhile);
    // message boxes nobody answered take their default buttons.
    bool exitAfterScript = false;
};

// Writes the usage text.
void printUsage(QTextStream &out);

// Reads the arguments (program name excluded). Options of Qt itself
// ("-platform offscreen", "-style ...") are left for the application object.
// Returns false with a message in error for a bad argument.
bool parseHostOptions(const QStringList &args, HostOptions &options, QString &error);

// Reads "WxH" (both above 0) into size; false when it is not that.
bool parseHostSize(const QString &text, QSize &size);

// The arguments of main() as text.
QStringList hostArguments(int argc, char **argv);

// True when the arguments or the environment name a platform plugin, or a
// display to show windows on; without either, qbhost runs offscreen.
bool hasDisplay(const QStringList &args);
