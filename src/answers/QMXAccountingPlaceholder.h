// Placeholder control of the accounting table until the accounting grid
// lands: a read-only label that shows the table's texts in its rows and
// columns. It takes no answers and is never graded. The "output" copy shows
// the correct answers, the "response" copy the student's; the main control
// shows the student's entries, blank where there are none.
#pragma once

#include <QLabel>
#include <QPointer>

class TQMXAccountingTable;

class TQMXAccountingPlaceholder : public QLabel
{
    Q_OBJECT
public:
    TQMXAccountingPlaceholder(TQMXAccountingTable *table, QWidget *parent);

    // Takes the texts from the table again and fits the label to them.
    void Rebuild();

private:
    QString cellText(int col, int row) const;

    QPointer<TQMXAccountingTable> m_table;
};
