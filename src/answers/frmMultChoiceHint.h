// The "You answered:" popup of a multiple choice answered wrongly: a pale
// yellow rounded window under the choice control with the caption
// "You answered:" and a table of the choices the student made. It never
// takes the activation and lets clicks through to what lies under it.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class TQMXMultChoice;
class TQMXRichViewPanel;

class TfrmMultChoiceHint : public QWidget
{
    Q_OBJECT
public:
    // maxWidth: the widest the popup's table may grow before it wraps.
    TfrmMultChoiceHint(TQMXMultChoice *multChoice, int maxWidth, QWidget *parent = nullptr);

    static constexpr int CornerSize = 5;
    QLabel *Caption() const { return m_caption; }
    TQMXRichViewPanel *Panel() const { return m_panel; }
    // Fills the table from the multiple choice's state and sizes the window.
    void Refill();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QPointer<TQMXMultChoice> m_multChoice;
    int m_maxWidth;
    QLabel *m_caption;
    TQMXRichViewPanel *m_panel;
};
