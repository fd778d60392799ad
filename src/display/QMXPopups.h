// The windows that show what grading and guided help select: the message
// popup (a feedback message step by step, with a banner and the buttons
// Continue, Done and Need Help), the small "correct" popup with a word of
// praise, and the hint confirmation (OK or Cancel). Each hosts a frame panel
// attached to the problem, so its text is ordinary problem content with the
// problem's styles and objects. The pictures (banners, praise) are the
// shared ones of QMXResources.
#pragma once

#include "problem/QMXResources.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;
class TQMXFramePanel;
class TQMXMessage;
class TQMXProblem;


class TfrmPopupMsg : public QDialog
{
    Q_OBJECT
public:
    static TfrmPopupMsg *CreateForMessage(QWidget *owner, TQMXMessage *message, bool correct, bool essayBanner,
                                          bool noBanner, bool hideNeedHelp);
    // essayBanner: the neutral "recorded" banner in place of the verdict.
    static TfrmPopupMsg *CreateForText(QWidget *owner, TQMXProblem *problem, const QString &richTextBody, bool correct,
                                       int widthChars, bool essayBanner = false);
    ~TfrmPopupMsg() override;

    TQMXMessage *Message() const { return m_message; }
    TQMXProblem *Problem() const { return m_problem; }
    int WidthChars = 70;
    int StepIndex = -1;
    QString NeedHelpStep;
    bool Correct() const { return m_correct; }
    TQMXBanner Banner() const { return m_banner; }
    bool BannerShown() const;

    QPushButton *ContinueButton() const { return m_continue; }
    QPushButton *DoneButton() const { return m_done; }
    QPushButton *NeedHelpButton() const { return m_needHelp; }
    TQMXFramePanel *FramePanel() const { return m_panel; }

    // Shows the next step of the message (the text, without one).
    void ShowNextStep();
    void FitSize();
    void ArrangeButtons();
    // Centres over the owner inside the screen's work area.
    void PlaceOverOwner();

    // Called when the popup closes (the problem forgets it).
    std::function<void(TfrmPopupMsg *)> OnClosed;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    TfrmPopupMsg(QWidget *owner, TQMXProblem *problem, TQMXMessage *message, const QString &text, bool correct,
                 TQMXBanner banner, bool noBanner, bool hideNeedHelp);
    void appendStep(const QString &xml, int lineMode);
    void needHelp();

    TQMXProblem *m_problem;
    TQMXMessage *m_message;
    QString m_text;
    bool m_correct;
    TQMXBanner m_banner;
    bool m_noBanner;
    QPointer<QWidget> m_owner;
    QWidget *m_top;
    QLabel *m_bannerLabel;
    QWidget *m_bottom;
    QPushButton *m_continue;
    QPushButton *m_done;
    QPushButton *m_needHelp;
    TQMXFramePanel *m_panel;
    int m_charWidth = 10;
    int m_lineHeight = 10;
    int m_contentHeight = 0;
    bool m_closedNotified = false;
};

class TfrmPopupCorrect : public QDialog
{
    Q_OBJECT
public:
    // A random praise entry 0..4.
    explicit TfrmPopupCorrect(QWidget *owner);
    int PictureIndex() const { return m_index; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    int m_index;
};
// Shows the correct popup modally over the control and frees it.
int ShowPopupCorrect(QWidget *control);

class TfrmHintConfirmation : public QDialog
{
    Q_OBJECT
public:
    TfrmHintConfirmation(QWidget *owner, TQMXProblem *problem, const QString &richTextBody, int widthChars);
    TQMXFramePanel *FramePanel() const { return m_panel; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TQMXFramePanel *m_panel;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
