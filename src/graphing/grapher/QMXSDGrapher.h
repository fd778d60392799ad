// The drawing grapher ("sdgrapher"): an answer object whose answer is a
// drawing on an XY graph of the problem. The student's objects become edit
// objects; the content names the objects the answer must consist of (the
// required objects) and states grading rules about them by name. Grading
// looks for a way of giving the drawn objects the required names under
// which every rule holds (QMXSDGrapherGrading.cpp).
//
// Rule and message conditions reach the objects with "@" (or "@@") references: a
// required name (the drawn object that carries it), a curve the graph shows
// ("$" and a data plot's name for its initial curve), or
// "G:A" for object A of the drawing grapher G (QMXSDGrapherHooks.cpp).
//
// The grapher keeps its drawing only as edit objects: the drawn objects (as
// last restored or pushed), the sample answer and the graph's curves. The
// student draws on the XY graph's own control, which the grapher wires to
// itself when its control is prepared (QMXSDGrapherControls.cpp); the
// control pushes the drawing to the grapher on every change, so grading,
// emptiness, the review data and the response read only the grapher's
// lists, never the control. Several graphers may draw on one graph.
#pragma once

#include "graphing/shapes/QMXEditObjectOwner.h"
#include "graphing/grapher/QMXSDObject.h"
#include "graphing/grapher/QMXSDRule.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "graphing/xy/QMXGraphReferences.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXObjectContracts.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TQMXExprObject;
class TQMXExpression;
class IQMXXYGraphLink;
class TGraphManager;
class TQMXXYGraph;
class TQMXXYGraphControl;

using TQMXEditObjectList = std::vector<std::unique_ptr<TQMXXYGraphEditObject>>;
using TQMXEditObjectRefs = std::vector<TQMXXYGraphEditObject *>;

enum class TQMXSnapMode : std::uint8_t { Grid, None, Custom };

class TQMXSDGrapher : public TQMXInputObject,
                      public IQMXEditObjectOwner,
                      public IQMXDrawingAnswer,
                      public IQMXStatusPrompt
{
    Q_OBJECT
public:
    explicit TQMXSDGrapher(TQMXObjectHolder *holder);
    ~TQMXSDGrapher() override;

    // ---- settings ----
    QString GraphName;          // "graph"
    bool ClearGraph = false;    // "clear"
    bool SampleAnswer = false;  // "sampleanswer"
    TQMXSnapMode Snap = TQMXSnapMode::Grid; // "snap"
    double SnapX = 0;           // "snapx"
    double SnapY = 0;           // "snapy"
    QStringList Labels;         // "label" children
    bool FormulaLabels = false; // "formulalabels"
    bool HidePointValues = false; // "hidepointvalues"
    bool WindowOpen = false;
    TQMXOuterResolver OuterResolver;
    // The rule the last grading chose for the wrong message, or nullptr.
    TQMXSDRule *FailingRule = nullptr;

    // ---- lists ----
    int GetRequiredObjectCount() const { return int(m_required.size()); }
    TQMXSDObject *GetRequiredObject(int index) const { return m_required.at(size_t(index)).get(); }
    // Appends when index < 0, else inserts at index.
    void AddRequiredObject(std::unique_ptr<TQMXSDObject> object, int index = -1);
    int GetRuleCount() const { return int(m_rules.size()); }
    TQMXSDRule *GetRule(int index) const { return m_rules.at(size_t(index)).get(); }
    void AddRule(std::unique_ptr<TQMXSDRule> rule, int index = -1);
    // A new rule with that condition and those steps, appended.
    TQMXSDRule *AddRule(const QString &condition, const QStringList &steps = {});
    int GetDrawnObjectCount() const { return int(m_drawn.size()); }
    TQMXXYGraphEditObject *GetDrawnObject(int index) const { return m_drawn.at(size_t(index)).get(); }
    void ClearDrawnList();
    // Hands a drawn object to the grapher (the drawing collection's way in).
    void AddDrawnObject(std::unique_ptr<TQMXXYGraphEditObject> object);
    // A new drawn object of the type word with plain-number points.
    TQMXXYGraphEditObject *AddDrawnObject(const QString &typeWord, const std::vector<TKXGraphPt> &points);
    int GetSampleObjectCount() const { return int(m_samples.size()); }
    TQMXXYGraphEditObject *GetSampleObject(int index) const { return m_samples.at(size_t(index)).get(); }
    int GetGivenPlotCount() const { return int(m_givenPlots.size()); }

    // ---- lookup ----
    // The XY graph named GraphName, when that object is one.
    IQMXXYGraphLink *GetXYGraph();
    // The XY graph content object drawn on, or null.
    TQMXXYGraph *GetXYGraphObject();
    // Binds the grapher to a graph object directly (the hidden grapher of
    // a label or shape, which has no graph name).
    void BindGraph(QObject *graph) { m_graph = graph; }
    // The XY graph's current control, or null.
    TQMXXYGraphControl *GetGraphControl();
    TQMXSDObject *FindRequiredObject(const QString &name) const;
    // The drawn (or, while grading, current) object of that name, else the
    // given curve of that name.
    TQMXXYGraphEditObject *FindEditObjectByName(const QString &name) const;
    TQMXXYGraphEditObject *FindGivenPlot(const QString &name) const;
    // The name a reference of a condition stands for ("$D", as the
    // expression scanner spells "@@D", is D here).
    QString ReferencedName(const QString &name) const;
    // Whether a curve of the graph has that name (known before the graph
    // has values).
    bool HasGivenCurve(const QString &name) const;

    // ---- conversions ----
    // Every "object" child (any case) whose type names an edit kind becomes
    // an edit object of this grapher appended to `list`; other types are
    // skipped. Points and arrows are red unless the element says otherwise.
    void ReadAnswerObjects(const xml::XmlElement &element, TQMXEditObjectList &list);
    // Rebuilds the given curves from the XY graph's plots; none without one.
    void CollectGivenPlots();

    // ---- the hidden grapher of graph components ----
    // A grapher of no holder that resolves the references of a label's or
    // shape's expressions on `graph`: its given curves, other graphers'
    // objects ("G:A") and, through OuterResolver, numbered references.
    static std::unique_ptr<TQMXSDGrapher> CreateHidden(QObject *graph, TQMXProblem *problem,
                                                       const QString &graphName);
    // Binds it again (the graph's problem or name may have changed).
    void BindHidden(QObject *graph, TQMXProblem *problem, const QString &graphName);
    // Puts both hooks of this grapher on the expression, or takes them off.
    void InstallHooks(TQMXExpression &expression);
    static void RemoveHooks(TQMXExpression &expression);
    // Makes hidden graphers the references of XY graph components
    // (CreateGraphReferences); run by the folder's start-up.
    static void RegisterGraphReferences();

    // ---- the expression hooks ----
    // Parse-time check of a reference; raises when it names nothing.
    void ResolveObjectReference(TQMXExprObject *node, const QString &name, int argCount, const QString &property);
    // The value of a reference at evaluation.
    void ResolvePropertyReference(TQMXExprObject *node, const QString &name, Variant &result, const Variant &args,
                                  const QString &property);

    // ---- grading (QMXSDGrapherGrading.cpp) ----
    // When List holds exactly as many objects as the assignment has names,
    // object i takes the name of required object P(i); otherwise every
    // object of List loses its name.
    void AssignRequiredNames(const std::vector<std::uint8_t> &assignment, TQMXEditObjectList &list);
    bool MatchRequiredKinds(const std::vector<std::uint8_t> &assignment, TQMXEditObjectList &list);
    // The number of rules that hold with the references resolved against
    // `list`; `failing`: the first rule that does not hold and names a step.
    int EvaluateRules(TQMXEditObjectList &list, TQMXSDRule *&failing);
    // Bounds of the name search: complete assignments graded, conditions
    // evaluated (a remembered rule value costs none), placements tried. At
    // a bound the search stops, logs a warning and grades with the best
    // assignment found.
    static constexpr long MaxSearchAssignments = 362880;
    static constexpr long MaxRuleEvaluations = 5000;
    static constexpr long MaxSearchSteps = 1000000;
    // What the last search did, for the log and the benchmarks.
    long LastSearchAssignments = 0;
    long LastSearchEvaluations = 0;
    bool LastSearchCapped = false;

    // ---- IQMXEditObjectOwner ----
    bool GetAxisRanges(TQMXAxisRanges &ranges) override;
    double EvaluatePointText(const QString &text) override;
    TQMXXYGraphEditObject *FindEditObject(const QString &name) override { return FindEditObjectByName(name); }
    TQMXXYGraphEditObject *FindGrapherEditObject(const QString &grapherName, const QString &name) override;

    // ---- IQMXDrawingAnswer ----
    bool IsSampleAnswer() const override { return SampleAnswer; }
    bool IsDrawingMode(TQMXControlInfo *) const override;
    int AnswerGraphWidth() const override;

    // ---- drawing on the graph (QMXSDGrapherControls.cpp) ----
    // Replaces the edit list by models of the student-drawn objects of the
    // manager.
    void CollectDrawnObjects(TGraphManager *manager, TQMXEditObjectList &list);
    // Puts the list on every control of the XY graph as the student's.
    void ShowObjects(const TQMXEditObjectRefs &list);
    // Clears the manager's drawn objects and draws the list there.
    void PutObjects(TGraphManager *manager, const TQMXEditObjectRefs &list);
    static TQMXEditObjectRefs Refs(const TQMXEditObjectList &list);
    // The answers of the graphers registered on the graph up to this one
    // (from the last separator): the drawing of this grapher and of those
    // answered correctly, else their samples (ShowOutput: every sample).
    void ShowResponse(TQMXXYGraphControl *control);
    void ShowOutput(TQMXXYGraphControl *control);
    void ConfigureLabels(TGraphManager *manager);
    void ConfigureShowPoints(TGraphManager *manager);
    // The tool kinds for the required objects (every drawing tool without).
    QList<int> DrawingTools() const;
    // Student objects of the current control become frozen (tag 1).
    void FreezeDrawnObjects();
    // Frees the control's student and frozen objects.
    static void RemoveDrawnParts(TQMXXYGraphControl *control);
    // Enter on the graph: submit when every answer is given.
    void HandleEnter(TQMXXYGraphControl *control);
    // The student changed the drawing of the manager (drew, moved, labelled
    // or deleted an object): it becomes the drawn objects, while the answer
    // is open. Changes the grapher makes itself are not pushed back.
    void DrawingChanged(TGraphManager *manager);
    void PromptChanged();
    // Shows the graph window, in which the student draws on a large graph,
    // modally; OK takes its drawing back, Cancel leaves the drawing as it
    // was (QMXSDGrapherWindow.cpp).
    void OpenGraphWindow();
    bool GetStatusPrompt(TQMXControlInfo *info, QString &text) override;

    // ---- the protocol ----
    TQMXValue GetResponse() override { return {}; }
    TQMXValue GetOutput() override { return {}; }
    std::unique_ptr<TQMXMessage> CreateMessage() override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    // Warns of a rule whose condition does not parse or names no object.
    void CheckReferences() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void LockInput(TQMXControlInfo *info) override;
    QWidget *GetFocusControl(TQMXControlInfo *info) override;
    void Clear() override;
    void Reset() override;
    // A drawing whose graph the problem lacks can be neither drawn nor
    // graded: it takes no part in "all answered", grading or the points.
    bool IsGraded(TQMXControlInfo *info) override;
    bool CannotBeAnswered(TQMXControlInfo *info) override;
    TQMXGrade Judge(TQMXControlInfo *info) override;
    // Labels and shapes that name this grapher's objects follow the graded
    // drawing (its objects carry the required names now).
    void ShowGrade(TQMXControlInfo *info, TQMXGradeCode code) override;
    void SaveResponse(TQMXControlInfo *info) override;
    void ShowCorrectAnswer(TQMXControlInfo *info) override;
    void ClearInput(TQMXControlInfo *info) override;
    bool ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;
    xml::XmlElement SaveState(xml::XmlElement &reviewParent) override;
    void LoadState(const xml::XmlElement &element) override;

private:
    class NameSearch;
    // Held while a grapher writes a drawing to a manager itself (shows,
    // removes or freezes objects): those changes are not the student's, and
    // a push then could free the very objects being drawn.
    class WritingDrawing
    {
    public:
        WritingDrawing() { ++s_depth; }
        ~WritingDrawing() { --s_depth; }
        WritingDrawing(const WritingDrawing &) = delete;
        WritingDrawing &operator=(const WritingDrawing &) = delete;
        static bool active() { return s_depth > 0; }

    private:
        static inline int s_depth = 0;
    };
    void log(const QString &line) const;
    // The answers of the graphers registered up to this one (see
    // ShowResponse), drawn on the control.
    void showAnswers(TQMXXYGraphControl *control, bool output);
    // Names, at load, the labels shown as equations that the equation
    // reader cannot read.
    void checkLabelEquations();

    std::vector<std::unique_ptr<TQMXSDObject>> m_required;
    std::vector<std::unique_ptr<TQMXSDRule>> m_rules;
    TQMXEditObjectList m_drawn;
    TQMXEditObjectList m_samples;
    TQMXEditObjectList m_givenPlots;
    // The list the hooks search first: the drawn objects, or the list being
    // graded.
    TQMXEditObjectList *m_current = &m_drawn;
    QPointer<QObject> m_graph;
    // The grapher's own control in the text (shown once the answer is
    // locked).
    QPointer<QWidget> m_button;
};
