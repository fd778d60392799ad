// The stand-alone grapher: a free drawing window outside any problem. An
// empty graph, the drawing-tool palette (with the polygon and text tools),
// a prompt line and a cursor read-out; File prints the graph or sends it
// away as a picture, Edit changes the graph's title, scaling and axes.
// Nothing drawn here is graded or kept: closing the window discards it.
//
// The player shell shows it as a window of its own or, in stand-alone
// grapher mode, as the control's whole content (HideCloseCommands).
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class TKXEqLabel;
class TGraphManager;
class TQMXXYGraphControl;
class TfrmGraphPalette;

class TfrmSAGrapher : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSAGrapher(QWidget *parent = nullptr);
    ~TfrmSAGrapher() override;

    TQMXXYGraphControl *Graph() const { return m_graph; }
    TGraphManager *GetManager() const;
    TfrmGraphPalette *Palette() const { return m_palette; }
    QLabel *PromptLabel() const { return m_lblPrompt; }
    TKXEqLabel *PositionLabel() const { return m_lblPos; }
    QMenuBar *MenuBar() const { return m_menuBar; }
    QPushButton *CloseButton() const { return m_btnClose; }

    // The grapher is the control's whole content: no Close anywhere.
    void HideCloseCommands();
    void UpdatePrompt();
    void GraphCursorMoved();
    void ObjectsChanged();

    // The graph as a picture on white, at its size on screen.
    QImage GraphPicture();

    // ---- the menu commands ----
    // Prints the picture one inch in from the top-left of the printable
    // area at its size on screen; nothing when the print dialog is
    // cancelled.
    void PrintGraph();
    // Hands the picture to OnEmail, or says e-mail is not available.
    void EmailGraph();
    // The settings dialog on its "Graph Settings" (0), "X-Axis" (1) or
    // "Y-Axis" (2) page.
    void EditSettings(int page);

    // The palette's Help button.
    std::function<void(TfrmSAGrapher *)> OnHelp;
    // Sends the graph picture away; unassigned: e-mail is not available.
    std::function<void(TfrmSAGrapher *, const QImage &picture)> OnEmail;

    static QString NotAvailableMessage() { return QStringLiteral("Sorry, this feature is not available yet."); }

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void placeCloseButton();

    TQMXXYGraphControl *m_graph = nullptr;
    TfrmGraphPalette *m_palette = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QAction *m_mniFileSep = nullptr;
    QAction *m_mniFileClose = nullptr;
    QWidget *m_pnlButtons = nullptr;
    QWidget *m_pnlLeft = nullptr;
    QWidget *m_pnlRight = nullptr;
    QLabel *m_lblPrompt = nullptr;
    TKXEqLabel *m_lblPos = nullptr;
    QPushButton *m_btnClose = nullptr;
};
