// The concrete problem panel: a banner with the page's title, the display
// area where the problem (or the error page) is shown, and a bottom bar
// with the exercise strip (arrows and "Exercise n of m") and a status line.
// The buttons of checking, guided help, printing and the palettes join it
// as those parts are built.
#pragma once

#include "QMXProblemPanelBase.h"

class QLabel;
class QToolButton;

class TQMXProblemPanel : public TQMXProblemPanelBase
{
    Q_OBJECT
public:
    explicit TQMXProblemPanel(QWidget *parent = nullptr);

    QLabel *bannerLabel() const { return m_banner; }
    QLabel *questionInfoLabel() const { return m_questionInfo; }

    void UpdateFrame() override;
    void UpdateNavigator() override;
    void UpdateQuestionInfo() override;

protected:
    TQMXProblem *CreateProblem() override;

private:
    QLabel *m_banner = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_questionInfo = nullptr;
    QToolButton *m_prev = nullptr;
    QToolButton *m_next = nullptr;
};

// Makes a panel and runs its second creation step.
TQMXProblemPanel *MakeProblemPanel(QWidget *parent);

// The name the control used while the panel was a stand-in; kept so that
// code written against it still builds. New code names TQMXProblemPanel.
using TPlaceholderProblemPanel = TQMXProblemPanel;
