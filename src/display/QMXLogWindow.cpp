#include "display/QMXLogWindow.h"

#include "problem/QMXProblem.h"

TQMXLogWindow::TQMXLogWindow(TQMXProblem *problem, QWidget *parent) : QPlainTextEdit(parent)
{
    setWindowTitle(QStringLiteral("Preview Log"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    if (!problem)
        return;
    for (const QString &line : problem->Log())
        appendPlainText(line);
    // The problem forgets the window when it is freed; the window does not
    // outlive its problem's lines, so it keeps no pointer to the problem.
    problem->SetLogWindow(this, [this](const QString &line) { appendPlainText(line); });
}

TQMXLogWindow::~TQMXLogWindow() = default;
