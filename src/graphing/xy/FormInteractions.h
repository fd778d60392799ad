// The "Graph Interactions" tool window: explores an XY graph whose curves
// declare interactions. For the chosen curve it shows a slider per
// parameter (a problem variable between a minimum and a maximum in steps of
// an increment) and, where offered, a choice of the curve's X or Y values to
// highlight. Releasing a slider changes the variable and redraws the graph
// and its linked graphs in a short animation driven by a timer; "Reset
// Graph" puts the variables back and removes the highlights. The window
// works on the graph control in the problem text and hides when that
// control goes away.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class TQMXXYGraph;
class TQMXXYGraphControl;
class TQMXXYInteraction;
class TQMXXYParam;
class TQMXXYPlot;

class TfrmInteractions : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool animating READ IsAnimating)
    Q_PROPERTY(int framesRun READ FramesRun)
public:
    explicit TfrmInteractions(QWidget *parent = nullptr);
    ~TfrmInteractions() override;

    // Frames of one change (the start value, nine steps between, the end
    // value) and the least time between two of them.
    static constexpr int kFrames = 11;
    static constexpr int kFrameMs = 200;

    // Binds the window to the graph and its control: lists the curves with
    // interactions, selects the clicked one, builds the controls and places
    // the window below the graph.
    void SetGraph(TQMXXYGraph *graph, TQMXXYGraphControl *control);
    void BuildControls();

    TQMXXYGraph *Graph() const { return m_graph.data(); }
    TQMXXYGraphControl *GraphControl() const { return m_control.data(); }
    // The curve now chosen, or null.
    TQMXXYPlot *SelectedPlot() const;
    QListWidget *PlotList() const { return m_lbxPlots; }
    QLabel *SelectLabel() const { return m_lblSelect; }
    QPushButton *ResetButton() const { return m_btnReset; }
    QPushButton *CloseButton() const { return m_btnClose; }
    int SliderCount() const { return int(m_rows.size()); }
    QSlider *Slider(int index) const { return m_rows.at(size_t(index)).slider; }
    QLabel *ValueLabel(int index) const { return m_rows.at(size_t(index)).value; }
    QComboBox *XValues() const { return m_cbxX; }
    QComboBox *YValues() const { return m_cbxY; }

    // ---- what the controls do ----
    // A slider moved: its value label shows the value at the position.
    void SliderChange(int row);
    // A slider released: the graph follows when some value changed.
    void SliderReleased(int row);
    // Some parameter's new value differs from its old one.
    bool HasChangedValues() const;
    // Starts the animation towards the parameters' new values (a running
    // one is finished first).
    void AnimateChange();
    // An entry of the X (Y) value list was chosen: that value is
    // highlighted on the curve and the linked curves.
    void XValueChange(int entry);
    void YValueChange(int entry);
    void ResetGraph();

    // ---- the animation ----
    bool IsAnimating() const { return m_frame >= 0; }
    // The frames the latest animation has drawn.
    int FramesRun() const { return m_framesRun; }
    // Runs the next frame now (the timer's work).
    void StepAnimation();
    // The value of a slider's parameter at a position: the minimum plus the
    // position's share of the range (the minimum when the range has no
    // steps).
    static double ValueAt(double min, double max, int position, int maxPosition);
    // The slider position nearest to a value (0 when the range is empty).
    static int PositionOf(double min, double max, double value, int maxPosition);
    // Steps of a slider: the range over the increment, rounded; 0 for a
    // reversed range, and capped so a tiny increment cannot make millions.
    static int StepCount(double min, double max, double increment);

    // Registers the window as the problem's "interactions" tool window.
    static void RegisterToolWindow();

signals:
    void animationFinished();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    struct Row {
        TQMXXYParam *param = nullptr;
        QSlider *slider = nullptr;
        QLabel *value = nullptr;
        int maxPosition = 0;
        bool active = true; // its expressions evaluate
    };

    void ClearBuilt();
    void AddAxisChoice(QGridLayout *grid, int row, bool xAxis, int labelWidth);
    void FillAxisValues(QComboBox *box, bool xAxis);
    void AxisValueChange(int entry, bool xAxis);
    void PropagateMarker(TQMXXYPlot *plot, int axis, double value);
    void AddRow(QGridLayout *grid, int &gridRow, TQMXXYParam *param, int index, int labelWidth);
    bool EvaluateLimits(TQMXXYParam *param, double &min, double &max, double &inc, bool report);
    QString FormatValue(double value, const QString &format) const;
    QString VariableCaption(TQMXXYParam *param) const;
    void StoreCurrentValues();
    // Fills a control of a graph again and repaints it now.
    static void Refresh(TQMXXYGraph *graph, TQMXXYGraphControl *control);
    void RefreshLinkedGraphs();
    void RunFrame(int frame);
    void StopAnimation();
    void GraphGone();
    void PlaceBesideGraph();

    QPointer<TQMXXYGraph> m_graph;
    QPointer<TQMXXYGraphControl> m_control;
    std::vector<TQMXXYPlot *> m_plots;
    std::vector<Row> m_rows;
    bool m_building = false;
    int m_frame = -1;
    int m_framesRun = 0;
    bool m_waitCursor = false;
    QTimer m_timer;

    QWidget *m_pnlTop = nullptr;
    QWidget *m_pnlMain = nullptr;
    QWidget *m_pnlBottom = nullptr;
    QLabel *m_lblSelect = nullptr;
    QListWidget *m_lbxPlots = nullptr;
    QPushButton *m_btnReset = nullptr;
    QPushButton *m_btnClose = nullptr;
    QComboBox *m_cbxX = nullptr;
    QComboBox *m_cbxY = nullptr;
};
