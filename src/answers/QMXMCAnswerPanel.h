// One choice in the choice control of a multiple choice: a side panel with
// the choice's button (left of the text, or above it) and a white client
// panel with the choice's text in a rich-text view. The panel measures the
// height its text needs for a width, so the control can lay out its rows
// before anything is shown.
#pragma once

#include "platform/ui/QMXImageButton.h"

#include <QWidget>

namespace rv {
class RichView;
}

class TQMXMCAnswerPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SideWidth = 30;
    static constexpr int SideHeight = 18;

    explicit TQMXMCAnswerPanel(QWidget *parent);

    TQMXImageButton *Button() const { return m_button; }
    rv::RichView *View() const { return m_view; }
    QWidget *Side() const { return m_side; }
    QWidget *Client() const { return m_client; }
    int Tag = 0;          // the display position
    bool Marked = false;  // the button's state, several answers allowed

    // Side panel above the text (ButtonsOnTop) or left of it; the button
    // centred on its side (CenterButtons) or at its top.
    void SetArrangement(bool buttonsOnTop, bool centerButtons);
    bool ButtonsOnTop() const { return m_onTop; }
    // The height the panel needs at width w: the text's height (plus room
    // for a horizontal scroll bar when the text cannot wrap to fit), plus
    // the side panel above it.
    int HeightForWidth(int w) const;
    // Places the side panel, the button, the client panel and the view for
    // the panel's present size.
    void PlaceChildren();
    // Outlines the button's side while the keyboard is on this choice.
    void SetFocusMark(bool on);
    bool FocusMark() const { return m_focusMark; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int viewWidth(int w) const;
    QWidget *m_side;
    TQMXImageButton *m_button;
    QWidget *m_client;
    rv::RichView *m_view;
    bool m_onTop = false;
    bool m_center = false;
    bool m_focusMark = false;
};
