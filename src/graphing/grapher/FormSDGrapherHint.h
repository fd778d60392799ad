// The popup that compares a locked drawing answer with the correct one:
// the correct (or a sample correct) graph at the left, the student's at the
// right, in a pale window with rounded corners. It never takes the focus
// and lets the pointer through to what lies below.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class TQMXSDGrapher;
class TQMXXYGraphControl;

class TfrmSDGrapherHint : public QWidget
{
    Q_OBJECT
public:
    TfrmSDGrapherHint(QWidget *owner, TQMXSDGrapher *grapher);
    ~TfrmSDGrapherHint() override;

    TQMXXYGraphControl *CorrectGraph() const { return m_left; }
    TQMXXYGraphControl *StudentGraph() const { return m_right; }
    QLabel *CorrectLabel() const { return m_lblStatic1; }
    QLabel *StudentLabel() const { return m_lblStatic2; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void layoutParts();

    TQMXXYGraphControl *m_left = nullptr;
    TQMXXYGraphControl *m_right = nullptr;
    QLabel *m_lblStatic1 = nullptr;
    QLabel *m_lblStatic2 = nullptr;
};
