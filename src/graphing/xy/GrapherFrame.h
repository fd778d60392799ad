// The frame the drawing windows share: the window's cream colour, a left
// strip, a top strip, a right column for the tool palette, the white graph
// panel with its grey frame holding the graph over a status strip (prompt
// at the left, cursor position at the right), and a button strip at the
// bottom. The graph window and the stand-alone grapher fill in the rest.
#pragma once

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TKXEqLabel;
class TQMXXYGraphControl;

struct TGrapherFrame {
    QBoxLayout *Outer = nullptr;
    TQMXXYGraphControl *Graph = nullptr;
    QWidget *Right = nullptr;
    QWidget *Status = nullptr;
    QLabel *Prompt = nullptr;
    TKXEqLabel *Position = nullptr;
    QWidget *Buttons = nullptr;
};

// Builds the frame in `form` (which must have no layout yet); the status
// strip is `statusHeight` pixels high.
TGrapherFrame BuildGrapherFrame(QWidget *form, int statusHeight);
// The white graph panel with its grey 1-pixel frame and a vertical layout
// without margins for what it holds.
QFrame *MakeGraphPanel(QWidget *parent);
// The pale-yellow face of the windows' buttons.
void StyleGrapherButton(QPushButton *button);
