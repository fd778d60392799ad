// The choice control of a multiple choice: one answer panel per display
// position, laid out in rows of `Columns` panels that share the width of
// the line. A button click records the choice (one at a time, or several)
// and reports a change; Enter submits when every answer is given. The
// control is one stop of the Tab order: the arrow keys move among the
// choices (choosing, with one answer allowed) and Space chooses or toggles
// the choice the keyboard is on, which is outlined while the control has
// the focus. A locked control shows the outcome with the result pictures;
// when the answer was wrong, hovering it opens the "You answered:" popup
// with the choices made.
#pragma once

#include "answers/QMXAnsweredPopup.h"
#include "platform/hosted/HostedControl.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class TQMXMCAnswerPanel;
class TQMXMultChoice;

class TQMXMCControl : public QWidget, public hosted::HostedControl
{
    Q_OBJECT
public:
    explicit TQMXMCControl(TQMXMultChoice *multChoice, QWidget *parent = nullptr);
    ~TQMXMCControl() override;

    QPointer<TQMXMultChoice> MultChoice;
    int Columns = 1;
    int ChosenPosition = -1; // single choice: the display position chosen
    std::function<void()> OnChange;
    // What a locked control says the student answered ("You answered A.").
    QString Hint;

    // Layout and fill are skipped while set (FillControl sets it).
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();
    bool Updating() const { return m_updating > 0; }

    int PanelCount() const { return int(m_panels.size()); }
    TQMXMCAnswerPanel *Panel(int index) const;
    // Adds or frees panels at the end until there are n; every panel's tag
    // is its position and its view is emptied.
    void SetPanelCount(int n);
    // Lays the panels out for the width and answers the control's height.
    int LayoutPanels(int width);
    // Lays out for the present width and takes the resulting height; the
    // hosting view re-formats when the size changed.
    void UpdateSize();

    // The input pictures (round buttons, or boxes with several answers).
    void SetInputPictures();
    void ButtonClick(int tag);
    // The outcome on a locked control: every button disabled, the correct
    // and the chosen choices marked.
    void ShowResult();
    void EnableInput();
    void ClearSelection();
    // Whether any button is down.
    bool AnyDown() const;
    bool ButtonDown(int position) const;

    // The "You answered:" popup; nullptr until first shown.
    QWidget *HintPopup() const { return m_popup.Popup(); }
    void ShowHintPopup();
    void HideHintPopup();

    // Printing: a picture of the control; asked to print itself, it
    // outlines the item's rectangle in red.
    bool canPrintSelf() const override { return false; }
    void printSelf(const hosted::PrintSelfParams &params) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void watch(QWidget *w);
    void pointerEntered();
    void pointerLeft();
    void clickFromText(TQMXMCAnswerPanel *panel, QPoint viewportPos);
    // Moves the keyboard's position by step (wrapping); with one answer
    // allowed the choice there is made.
    void moveKeyPosition(int step);
    // Chooses (one answer) or toggles (several) the choice at the position.
    void pressAt(int position);
    // Outlines the keyboard's choice while the control has the focus.
    void showKeyPosition();

    std::vector<TQMXMCAnswerPanel *> m_panels;
    int m_updating = 0;
    int m_lastLayoutWidth = -1;
    int m_keyPosition = -1;
    bool m_pointerInside = false;
    TQMXAnsweredPopup m_popup;
};
