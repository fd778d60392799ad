// A small window that lists the current problem's objects with their values
// (and so the solutions of its answers), for authors previewing a problem.
// The panel refuses to open it while work is graded.
#pragma once

#include <QPointer>
#include <QWidget>

class QTreeWidget;
class TQMXProblem;

class TQMXVarListForm : public QWidget
{
    Q_OBJECT
public:
    explicit TQMXVarListForm(QWidget *owner);
    void SetProblem(TQMXProblem *problem);
    TQMXProblem *Problem() const { return m_problem; }
    // Reads the values again.
    void Refresh();
    QTreeWidget *List() const { return m_list; }

private:
    TQMXProblem *m_problem = nullptr;
    QTreeWidget *m_list = nullptr;
};
