// The enlarged XY graph: the graph bigger than the problem text draws it,
// in a framed modal window. With a point answer attached, the answer puts a
// copy of its marker here before the window opens and takes the copy's
// place back only when the student closes it with OK; Cancel or closing the
// window leaves the marker in the text as it was.
//
// A tracking marker follows the pointer until a click or Enter plots it; a
// plotted marker moves with the arrow keys or by dragging, and Enter on it
// closes the window with OK. A status line prompts the student and an
// equation label shows the position.
#pragma once

#include "graph/KXGraphBlob.h"
#include "graphing/xy/QMXXYPointCursor.h"

#include <QDialog>
#include <QPointer>

class QBoxLayout;
class QLabel;
class QPushButton;
class TKXCustomGraph;
class TKXEqLabel;

class TFrmXYGrapher : public QDialog
{
    Q_OBJECT
public:
    // `graph` becomes the window's graph (owned by it); without one the
    // window makes a plain XY graph.
    explicit TFrmXYGrapher(QWidget *parent = nullptr, TKXCustomGraph *graph = nullptr);
    ~TFrmXYGrapher() override;

    // The two looks of the window: the XY graph's cream window with a grey
    // line round the graph, or the number line's blue window whose graph
    // sits in a drawn picture frame, with a grey status line and two
    // buttons of one width.
    enum class TLook { XYGraph, NumberLine };
    TLook Look() const { return m_look; }

    TKXCustomGraph *Graph() const { return m_graph.data(); }
    TQMXXYPointCursor *Marker() const { return m_marker.data(); }
    bool HasMarker() const { return m_marker != nullptr; }
    // Makes (tracking, wired to the window) or frees the marker, and shows
    // the status line and the Cancel button exactly while there is one.
    void SetHasMarker(bool value);
    void SetShowPosition(bool value);
    bool ShowsPosition() const;
    // Number mask of the position label; empty means "##0.##".
    QString Format;

    // ---- what the graph's events and the buttons do ----
    void BlobMouseDown();
    // A press outside every marker (graph units): the marker goes there.
    void GraphClickAt(double x, double y);
    // Enter plots a tracking marker or closes with OK; Delete is swallowed.
    virtual void GraphKeyDown(int &key);
    virtual void MarkerMoved(double x, double y);
    void UpdatePrompt();
    QString FormatCoordinate(double value) const;

    QLabel *PromptLabel() const { return m_lblPrompt; }
    TKXEqLabel *PositionLabel() const { return m_lblPos; }
    QWidget *StatusPanel() const { return m_pnlStatus; }
    QPushButton *OkButton() const { return m_btnOK; }
    QPushButton *CancelButton() const { return m_btnCancel; }

protected:
    TFrmXYGrapher(QWidget *parent, TKXCustomGraph *graph, TLook look);
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // Sizes the status line to the read-out and the wrapped prompt.
    void fitStatus();

private:
    // The graph panel: framed in grey (XY) or set in the picture frame
    // (number line); answers the panel the graph and status go in.
    QWidget *buildGraphPanel(QBoxLayout *outer);
    TLook m_look = TLook::XYGraph;
    QPointer<TKXCustomGraph> m_graph;
    QPointer<TQMXXYPointCursor> m_marker;
    QWidget *m_pnlStatus = nullptr;
    QLabel *m_lblPrompt = nullptr;
    TKXEqLabel *m_lblPos = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
};
