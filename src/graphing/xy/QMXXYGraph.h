// The "xygraph" object of problem text: a two-dimensional graph described
// by its size and style, two axes with ranges, tick spacings and number
// formats, custom ticks, and what is drawn on it (plots, labels, regions,
// shapes and given geometric objects). It only displays; it is never
// graded. Each control it makes (and any other XY graph control on
// request) is filled from the description, every number being evaluated
// afresh from the problem's variables.
#pragma once

#include "graph/KXGraphAxis.h"
#include "graphing/shapes/QMXEditObjectOwner.h"
#include "graphing/xy/QMXPointAnswerGraph.h"
#include "graphing/xy/QMXXYGraphLink.h"
#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYGraphTick.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYInteraction.h"
#include "platform/variant/Variant.h"
#include "utils/KXGraphPt.h"

#include <QImage>
#include <QMenu>

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class TQMXXYGraphComponent;
class TQMXXYPlot;
class TQMXXYLabel;
class TQMXXYRegion;
class TQMXXYShape;
class TQMXXYGraphEditObject;
class TKXGraphTickList;
class TGraphManager;
class TQMXDataGraph;

enum TQMXXYGraphSize { gsSmall, gsMedium, gsLarge, gsXLarge, gsCustom };
enum TQMXXYGraphStyle { gsNormal, gsTI82 };
enum TQMXZoomButtonPos { zbNone, zbNorthEast, zbNorthWest, zbSouthEast, zbSouthWest };

// The settings of one axis.
struct TQMXXYGraphAxisSettings
{
    std::unique_ptr<TQMXExpression> Min, Max, TickSpacing, TickSpacingEnlarged;
    int LabelSpacing = -1;
    int LabelSpacingEnlarged = 2;
    QString Title;
    QString Format = QStringLiteral("#.--");
    QString FormatEnlarged = QStringLiteral("#.--");
    bool AltTitle = false; // "below" of the X axis, "vertical" of the Y axis
    TKXGraphAxisOrigin Location = aoZero;
    TKXGraphAxisOrigin LabelOrigin = aoZero;
    TKXGraphAxisOrigin LabelOriginEnlarged = aoZero;
    bool HideTicksEnlarged = false;
    bool EnlargedTicks = false;
};

class TQMXXYGraph : public TQMXXYGraphBase,
                    public IQMXEditObjectOwner,
                    public IQMXPointAnswerGraph,
                    public IQMXXYGraphLink
{
    Q_OBJECT
public:
    explicit TQMXXYGraph(TQMXObjectHolder *holder = nullptr);
    ~TQMXXYGraph() override;

    bool ShowGrid = true;
    TQMXXYGraphSize SizeKind = gsSmall;
    int CustomWidth = 230;
    int CustomHeight = 230;
    TQMXXYGraphStyle Style = gsNormal;
    TQMXXYGraphAxisSettings XAxis, YAxis;
    // The axis ranges by their usual names (the axis settings' own).
    std::unique_ptr<TQMXExpression> &XMin = XAxis.Min;
    std::unique_ptr<TQMXExpression> &XMax = XAxis.Max;
    std::unique_ptr<TQMXExpression> &YMin = YAxis.Min;
    std::unique_ptr<TQMXExpression> &YMax = YAxis.Max;
    QString Title;
    bool Anisotropic = false;
    bool SquareGraph = false;
    bool InputAttached = false;
    TQMXZoomButtonPos ZoomButton = zbNorthEast;
    bool TitleAtTop = false;
    QStringList GraphLinks;
    bool XMinArrow = false, XMaxArrow = false, YMinArrow = false, YMaxArrow = false;
    bool HideXAxis = false, HideYAxis = false, HideXTicks = false, HideYTicks = false;

    // Set by answer objects that draw on the graph.
    std::function<void(QObject *sender)> OnBeforeEnlarge;
    std::function<void(QObject *sender)> OnAfterEnlarge;
    std::function<void(TQMXXYGraph *)> OnOpenGrapher;

    // ---- lists ----
    int GetPlotCount() const { return int(m_plots.size()); }
    TQMXXYPlot *GetPlot(int i) const { return m_plots.at(size_t(i)).get(); }
    int GetLabelCount() const override { return int(m_labels.size()); }
    TQMXXYLabel *GetLabel(int i) const override { return m_labels.at(size_t(i)).get(); }
    int GetRegionCount() const { return int(m_regions.size()); }
    TQMXXYRegion *GetRegion(int i) const { return m_regions.at(size_t(i)).get(); }
    int GetShapeCount() const { return int(m_shapes.size()); }
    TQMXXYShape *GetShape(int i) const { return m_shapes.at(size_t(i)).get(); }
    void AddPlot(std::unique_ptr<TQMXXYPlot> plot);
    void AddLabel(std::unique_ptr<TQMXXYLabel> label);
    void AddRegion(std::unique_ptr<TQMXXYRegion> region);
    void AddShape(std::unique_ptr<TQMXXYShape> shape);
    int GetXTickCount() const { return int(m_xTicks.size()); }
    TQMXXYGraphTick *GetXTick(int i) const { return m_xTicks.at(size_t(i)).get(); }
    TQMXXYGraphTick *AddXTick(int index = -1);
    int GetYTickCount() const { return int(m_yTicks.size()); }
    TQMXXYGraphTick *GetYTick(int i) const { return m_yTicks.at(size_t(i)).get(); }
    TQMXXYGraphTick *AddYTick(int index = -1);
    // The given geometric objects that could be made (kinds not known here
    // are kept as written).
    int GetDrawObjectCount() const;
    TQMXXYGraphEditObject *GetDrawObject(int i) const;
    int GetControlCount() const { return int(m_controls.size()); }
    TQMXXYGraphControl *GetControl(int i) const { return m_controls.value(i); }
    // The first plot whose label equals the name (any case), or null.
    TQMXXYPlot *GetPlotByLabel(const QString &name) const;
    // The print control while printing, else the display control.
    TQMXXYGraphControl *GetGraphControl() const;
    // GetGraphControl once this graph is drawn on it (its own preparation
    // ran), else null: the control answers set themselves up on. An answer
    // placed before its graph in a step finds none and is set up again once
    // the step's controls are all placed.
    TQMXXYGraphControl *GetReadyControl() const;

    // Makes the parts of the labels and shapes again on every control:
    // what their expressions name (a drawing grapher's objects) changed.
    void RemakeLabelsAndShapes();
    // Whether a label's or shape's expression names an object of the
    // drawing grapher ("@G1:S2...").
    bool RefersToGrapher(const QString &grapherName) const;

    // ---- drawing graphers that draw on this graph ----
    // Registers a grapher (once) in the order their controls are prepared;
    // null adds a separator: what came before is not shown with what
    // follows. Objects that are not QObjects are ignored.
    void AddGrapher(QObject *grapher);
    int GetGrapherCount() const { return int(m_graphers.size()); }
    // The grapher at the index; null for a separator or a freed grapher.
    QObject *GetGrapher(int index) const { return m_graphers.value(index).data(); }
    bool IsGrapherSeparator(int index) const { return m_separators.value(index, false); }

    // The "type" words of a given object (<drawobjects>): the drawn shapes'
    // words, then the kinds kept as written until they can be made.
    static QStringList DrawObjectTypeWords();

    // ---- sizes ----
    // The pixel size of a size kind in a style.
    static QSize SizeOf(TQMXXYGraphSize size, TQMXXYGraphStyle style, int customWidth, int customHeight);
    QSize GraphSize() const { return SizeOf(SizeKind, Style, CustomWidth, CustomHeight); }

    // ---- filling controls ----
    // Fills the control from the description, freeing the parts it made
    // before (parts tagged -1 stay).
    void ConfigureControl(TQMXXYGraphControl *control, bool withZoomButton);
    // The crossing of the data plots labelled name1 and name2, or NaN.
    void FindPlotIntersection(const QString &name1, const QString &name2, TKXGraphPt &pt) const;
    // The given objects made on the control's manager (tag 0).
    void DrawGivenObjects(TGraphManager *manager);

    // ---- interactions and the data graph (QMXXYGraphInteraction.cpp) ----
    // Takes "graph:plot.kind" apart (graph and kind may be left out; an
    // unknown kind is "XX"); true when it names a plot.
    bool ParsePlotLink(const QString &text, TQMXPlotLinkInfo &info) const;
    // Some plot has an interaction that is not empty.
    bool HasInteractions() const;
    // Tells the author, once per range, of a slider whose min is above its
    // max (the slider swaps the ends). The ends are checked once the
    // variables have their values after the load; only when the load could
    // not work them all out are they checked again when the graph is set up.
    // At the load the warning joins the load's messages, later the log.
    void WarnReversedSlider(const QString &varName, double min, double max, bool atLoad = false);
    bool WarnReversedSliders(bool atLoad);
    void CheckSliderRanges();
    void CheckValues() override;
    // The data graph exists and is not empty.
    bool HasDataGraph() const;
    // The data graph, made on first use.
    TQMXDataGraph *DataGraph();
    int GetGraphLinkCount() const { return int(GraphLinks.size()); }
    // The problem's XY graph that graph link `index` names, or null.
    TQMXXYGraph *GetLinkedGraph(int index) const;
    // An exploration keeps every plot's curve as it was when it starts.
    bool InteractionStarted() const { return m_interactionStarted; }
    void StartInteraction();
    void EndInteraction() { m_interactionStarted = false; }
    // Remembers the problem's value of the variable unless one is
    // remembered for that name (any case) already: the first wins.
    void SaveVariableValue(const QString &name);
    // The remembered value, or an unassigned value.
    Variant GetSavedValue(const QString &name) const;
    bool HasSavedValues() const { return m_savedValues.has_value(); }
    // Gives every remembered variable its value back, resets the problem's
    // arrays and this graph's computed values, and forgets the values.
    void RestoreVariableValues();
    // The interactions' texts of the parameters whose values changed since
    // they were remembered.
    void UpdateInteractionTexts();
    void ClearInteractionTexts();
    // The content click: the data-plot dialog for a data graph, else the
    // slider dialog for interactions.
    void ContentClick(TQMXXYGraphControl *control, double x, double y);

    // ---- zoom, enlarged view, menu ----
    void AddZoomButton(TQMXXYGraphControl *control);
    // The face of the zoom button (and of a drawing grapher's button): a
    // magnifying glass, 18 pixels square.
    static QImage ZoomPicture(bool hot, bool down);
    void OpenEnlargedView();
    void ShowEnlargedView(QObject *source);
    void ShowGraphMenu(TQMXXYGraphControl *control, int x, int y);
    void CopyGraphToClipboard();
    // Asks for a file name and saves the menu's graph there as GIF.
    void SaveGraphAsGif();
    // Writes the control's picture as a GIF file; false on failure (logged).
    bool SaveControlAsGif(TQMXXYGraphControl *control, const QString &fileName);
    // Chooses the file of "Save GIF Image..."; empty cancels. Replaced by
    // tests and hosts without dialogs.
    static std::function<QString(QWidget *parent)> ChooseGifFile;
    // The default of ChooseGifFile: the host's save-file dialog.
    static QString AskGifFileName(QWidget *parent);
    QMenu *GraphMenu() const { return m_graphMenu; }

    // ---- the named-object protocol ----
    TColor MapColor(TColor color) const override { return Style == gsTI82 ? 0 : color; }
    void SetProblem(TQMXProblem *problem) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void ResetValue() override;
    void Clear() override;
    void Reset() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    bool IsGraded(TQMXControlInfo *) override { return false; }
    bool IsDisplayObject() const override { return true; }

    // ---- IQMXEditObjectOwner ----
    bool GetAxisRanges(TQMXAxisRanges &ranges) override;
    double EvaluatePointText(const QString &text) override;
    TQMXXYGraphEditObject *FindEditObject(const QString &name) override;
    TQMXXYGraphEditObject *FindGrapherEditObject(const QString &, const QString &) override { return nullptr; }

    // ---- IQMXXYGraphLink (QMXXYGraphCurves.cpp) ----
    TQMXAxisRanges GetGraphAxisRanges() override;
    std::vector<TQMXGivenCurve> GetGivenCurves() override;
    QStringList GetGivenCurveNames() override;

    // ---- IQMXPointAnswerGraph (QMXXYGraphPointAnswer.cpp) ----
    TKXCustomGraph *GetPointGraphControl() override;
    bool GetTickSpacingX(double &value) override;
    bool GetTickSpacingY(double &value) override;
    void AttachPointAnswer(std::function<void(QObject *)> before, std::function<void(QObject *)> after) override;
    void DetachPointAnswer() override;

private:
    void InitAxis(TQMXXYGraphAxisSettings &axis);
    void ReadAxis(const xml::XmlElement &element, TQMXXYGraphAxisSettings &axis, const char *altName);
    void WriteAxis(xml::XmlElement &element, const TQMXXYGraphAxisSettings &axis, const char *altName, bool y) const;
    void ReadDrawObjects(const xml::XmlElement &element);
    void BuildTickList(TKXGraphAxis *axis, TKXGraphTickList &list, bool &processDefault, bool isX);
    void ConfigureStyle(TQMXXYGraphControl *control, bool enlargedX, bool enlargedY);
    void ConfigureAxes(TQMXXYGraphControl *control, bool enlargedX, bool enlargedY);
    void CheckAxisRange(const TKXGraphAxis &axis, const QString &axisName);
    void CheckIsotropicRoom(const TQMXXYGraphControl &control);
    void ForgetControl(QObject *control);
    void GraphDblClick(TQMXXYGraphControl *control);

    std::vector<std::unique_ptr<TQMXXYPlot>> m_plots;
    std::vector<std::unique_ptr<TQMXXYLabel>> m_labels;
    std::vector<std::unique_ptr<TQMXXYRegion>> m_regions;
    std::vector<std::unique_ptr<TQMXXYShape>> m_shapes;
    std::vector<std::unique_ptr<TQMXXYGraphTick>> m_xTicks, m_yTicks;
    // Each given object: made, or its element kept for a kind not made here.
    std::vector<std::variant<std::unique_ptr<TQMXXYGraphEditObject>, std::unique_ptr<xml::XmlDocument>>> m_drawObjects;
    std::unique_ptr<TQMXDataGraph> m_dataGraph;
    bool m_interactionStarted = false;
    QStringList m_sliderWarnings;
    // Every slider's ends were worked out after the load.
    bool m_sliderRangesKnown = false;
    std::optional<std::vector<std::pair<QString, Variant>>> m_savedValues;
    QPointer<TQMXXYGraphControl> m_displayControl;
    QPointer<TQMXXYGraphControl> m_printControl;
    QList<QPointer<TQMXXYGraphControl>> m_controls;
    // The controls ConfigureControl has drawn this graph on.
    QList<QPointer<TQMXXYGraphControl>> m_configured;
    QList<QPointer<QObject>> m_graphers;
    QList<bool> m_separators;
    QPointer<QMenu> m_graphMenu;
    QPointer<TQMXXYGraphControl> m_menuControl;
};
