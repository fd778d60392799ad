// The "Preview Log" window: a read-only text window that shows a problem's
// log, the lines so far and each new one as it is written, so an author
// can follow what grading and the value passes did.
#pragma once

#include <QPlainTextEdit>

class TQMXProblem;

class TQMXLogWindow : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TQMXLogWindow(TQMXProblem *problem, QWidget *parent = nullptr);
    ~TQMXLogWindow() override;
};
