// The control of a popup step in problem text: a white panel holding either
// the icon button or the text link, which opens the popup step's message
// popup on a click, or, for a rollover popup step, its steps rollover while
// the mouse rests on it. The panel owns nothing it opened: both windows
// belong to the page and are freed later when they close, the panel only
// forgets them.
#pragma once

#include "display/FormStepsRollover.h"
#include "display/QMXPopups.h"
#include "platform/hosted/HostedControl.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPointer>

class QTimer;
class TQMXPopupStep;

// The icon of a popup step: one picture of the shared icon strip, no
// button face.
class TQMXPopupStepButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TQMXPopupStepButton(QWidget *parent);
    int IconIndex() const { return m_index; }
    void SetIconIndex(int index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_index = 0;
};

// The text link of a popup step: blue and underlined while it can be
// clicked, plain text otherwise.
class TQMXVarLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TQMXVarLabel(QWidget *parent);
    void SetLinkLook(bool link);
    bool LinkLook() const { return m_link; }

private:
    bool m_link = false;
};

class TQMXPopupStepPanel : public QFrame, public hosted::HostedControl
{
    Q_OBJECT
public:
    TQMXPopupStepPanel(TQMXPopupStep *step, QWidget *parent = nullptr);
    ~TQMXPopupStepPanel() override;

    TQMXPopupStep *PopupStep() const { return m_step; }
    TQMXPopupStepButton *Button() const { return m_button; }
    TQMXVarLabel *Label() const { return m_label; }
    TfrmPopupMsg *MessagePopup() const { return m_popup; }
    TfrmStepsRollover *RolloverWindow() const { return m_rollover; }

    // Makes the button or the label the popup step asks for and gives the
    // panel its state for the current display (enabled, text, icon,
    // tooltip, cursor, hidden with zero size when inactive).
    void Refresh();
    // A click: a web link hands its address to the problem, any other popup
    // step shows its steps. Nothing while the popup step is inactive.
    void Click();
    // Opens the message popup or the rollover.
    void Show();
    // Closes whatever the panel opened.
    void Hide();

    bool baselineDescent(int &descent) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void makeChild();
    void showRollover();
    void showMessagePopup();
    void checkMouse();
    QWidget *page() const;

    QPointer<TQMXPopupStep> m_step;
    TQMXPopupStepButton *m_button = nullptr;
    TQMXVarLabel *m_label = nullptr;
    QPointer<TfrmPopupMsg> m_popup;
    QPointer<TfrmStepsRollover> m_rollover;
    QTimer *m_timer = nullptr;
    bool m_mouseInside = false;
};
