// The drawing grapher's own control in the problem text. It starts as a
// magnifying glass whose click opens the graph's enlarged view (the graph
// window once the grapher is wired to its graph). While the answer is open
// on a graph it has no size (the student draws on the graph itself); once
// the answer is locked it shows the right or wrong mark, and resting the
// pointer on it shows the comparison popup: the correct graph beside the
// student's.
#pragma once

#include "graphing/grapher/FormSDGrapherHint.h"
#include "platform/hosted/HostedControl.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class TQMXSDGrapher;

class TQMXSDGrapherButton : public QWidget, public hosted::HostedControl
{
    Q_OBJECT
public:
    TQMXSDGrapherButton(QWidget *parent, TQMXSDGrapher *grapher);
    ~TQMXSDGrapherButton() override;

    TQMXSDGrapher *Grapher() const;
    // Shows the right or wrong mark, sized to it; the button no longer
    // opens anything.
    void ShowMark(bool correct);
    // Whether it shows the magnifying glass (and a click opens the view).
    bool ShowsMagnifier() const { return !m_marked; }
    // The comparison popup, once made (made on the first hover over a
    // locked answer).
    TfrmSDGrapherHint *Popup() const { return m_popup.data(); }

    // The baseline lies a quarter of the height up from the bottom.
    bool baselineDescent(int &descent) const override;

    // Where the popup of a button at `buttonRect` (screen) goes on a screen
    // of `screen`: 5 right of the button's left and 5 below its bottom;
    // above the button when it would pass the bottom; flush with the right
    // edge when it would pass it.
    static QPoint PopupPlace(const QRect &buttonRect, QSize popup, const QRect &screen);

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPointer<TQMXSDGrapher> m_grapher;
    QPointer<TfrmSDGrapherHint> m_popup;
    QImage m_picture;
    bool m_marked = false;
    bool m_hot = false;
    bool m_down = false;
};
