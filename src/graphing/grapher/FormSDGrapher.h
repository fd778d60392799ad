// The graph window of the drawing grapher: a large graph in a modal window
// with the tool palette at its right, a status strip (prompt and cursor
// position) under the graph, and OK and Cancel. The grapher fills the
// window's graph from the problem's graph and its drawing, shows the window
// modally and takes the drawing back only on OK; Cancel leaves its drawing
// as it was.
//
// Enter, with the selection tool active and nothing selected, closes the
// window with OK.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TKXEqLabel;
class TGraphManager;
class TQMXXYGraphControl;
class TfrmGraphPalette;

class TfrmSDGrapher : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSDGrapher(QWidget *parent = nullptr);
    ~TfrmSDGrapher() override;

    TQMXXYGraphControl *Graph() const { return m_graph; }
    TGraphManager *Manager() const;
    TfrmGraphPalette *Palette() const { return m_palette; }
    QLabel *PromptLabel() const { return m_lblPrompt; }
    TKXEqLabel *PositionLabel() const { return m_lblPos; }
    QPushButton *OkButton() const { return m_btnOK; }
    QPushButton *CancelButton() const { return m_btnCancel; }

    // Makes the OK and Cancel strip visible.
    void ShowButtons();

    void UpdatePrompt();
    void UpdatePosition();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void layoutButtons();
    bool enterPressed();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TQMXXYGraphControl *m_graph = nullptr;
    TfrmGraphPalette *m_palette = nullptr;
    QWidget *m_pnlButtons = nullptr;
    QLabel *m_lblPrompt = nullptr;
    TKXEqLabel *m_lblPos = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
