// The "Data Grapher" tool window: the student chooses which data arrays of
// an XY graph's data graph to plot and how (one or two time series on the
// two Y axes, several time series, or a scatter diagram of one array
// against another). "Plot" hands the choice to the data graph, which the
// graph then draws on its control in the problem text; "Reset" clears it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TQMXArray;
class TQMXDataGraph;
class TQMXXYGraph;
class TQMXXYGraphControl;

class TfrmDataGrapher : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmDataGrapher(QWidget *parent = nullptr);
    ~TfrmDataGrapher() override;

    // Binds the window to the graph and its control: lists the data sets
    // whose arrays exist, builds the lists of the chosen mode and places
    // the window below the graph. Series choices are kept as far as the
    // new graph has sets; scatter choices start at "None".
    void SetGraph(TQMXXYGraph *graph, TQMXXYGraphControl *control);
    void BuildControls();

    TQMXXYGraph *Graph() const { return m_graph.data(); }
    QRadioButton *TimeSeriesButton() const { return m_radTimeSeries; }
    QRadioButton *ScatterButton() const { return m_radScatter; }
    QPushButton *PlotButton() const { return m_btnPlot; }
    QPushButton *ResetButton() const { return m_btnReset; }
    QCheckBox *PlotLinesBox() const { return m_chbPlotLines; }
    // The lists built for the mode, in order.
    const std::vector<QComboBox *> &Lists() const { return m_lists; }
    // The data set chosen in a list, or -1 for "None".
    static int ChosenSet(const QComboBox *list);

    void Plot();
    void Reset();
    void UpdatePlotButton();

    // Registers the window as the problem's "datagrapher" tool window.
    static void RegisterToolWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Entry {
        QString text;
        int set; // the data set the array belongs to
    };
    void ClearBuilt();
    void BuildSeriesControls(int count, bool axisCaptions);
    void BuildScatterControls();
    QComboBox *AddList(const QString &caption, int tag, int chosenSet, int &y);
    void ListChosen(QComboBox *list);
    bool ScatterMode() const;
    TQMXDataGraph *DataGraph() const;
    void Reconfigure();
    void PlaceBesideGraph();

    QPointer<TQMXXYGraph> m_graph;
    QPointer<TQMXXYGraphControl> m_control;
    std::vector<Entry> m_entries;
    std::vector<int> m_seriesChoices; // data set per list, -1 for none
    int m_scatterX = -1, m_scatterY = -1;
    std::vector<QComboBox *> m_lists;

    QWidget *m_pnlMain = nullptr;
    QRadioButton *m_radTimeSeries2 = nullptr;
    QRadioButton *m_radTimeSeries = nullptr;
    QRadioButton *m_radScatter = nullptr;
    QCheckBox *m_chbPlotLines = nullptr;
    QCheckBox *m_chbAnimate = nullptr;
    QPushButton *m_btnReset = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnPlot = nullptr;
};
