// The XY point answer ("xycursor"): the student plots one point on an XY
// graph that the problem defines elsewhere. The object draws no graph of
// its own: when its answer box is placed, it puts a point marker on the
// named graph's control and follows it. The marker moves with the mouse or
// the arrow keys and snaps to the graph's tick spacing; Enter plots a
// tracking marker and submits a plotted one. Checking compares the point
// with every accepted point; after the last try the graph shows a label at
// the student's point (correct) or at the correct point (wrong), and the
// pointer over a wrong answer's label shows what the student answered.
//
// Placed controls: "XC1" is the answer box, a read-only equation editor
// that shows the coordinates when "show" is set and is otherwise a
// zero-size anchor; "XC1.output" and "XC1.response" show the correct point
// and the student's point.
#pragma once

#include "equation/frmResponseHint.h"
#include "graph/KXGraphLabel.h"
#include "graphing/QMXPointList.h"
#include "graphing/QMXXYPointCursor.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXObjectContracts.h"

#include <QPointer>
#include <memory>

class IQMXPointAnswerGraph;
class QWidget;
class TFrmXYGrapher;
class TKXCustomGraph;
class TQMXExpression;
class TQMXXYEdit;

class TQMXXYCursor : public TQMXInputObject, public IQMXStatusPrompt
{
    Q_OBJECT
public:
    explicit TQMXXYCursor(TQMXObjectHolder *holder);
    ~TQMXXYCursor() override;

    // ---- settings ----
    QString GraphName;               // "graph"
    QString Format;                  // "format"; empty means "#"
    bool Show = true;                // "show"; false when read without it
    bool ClearLabels = false;        // "clear"
    bool CustomCorrectAnswer = false; // "customcorrectanswer"
    QString CustomAnswerX;           // "customanswerx"
    QString CustomAnswerY;           // "customanswery"
    TQMXExpression &StartX() { return *m_startX; }
    TQMXExpression &StartY() { return *m_startY; }
    TQMXPointList &Points() { return m_points; }

    // ---- state ----
    double ResponseX = 0;
    double ResponseY = 0;
    // Where the on-screen marker stands, as it pushed it on each move;
    // Placed is false without a marker. Saving the response takes it.
    double PlacedX = 0;
    double PlacedY = 0;
    bool Placed = false;

    // ---- graph, marker and label ----
    // The graph content named GraphName, looked up on first use; null when
    // there is none or it cannot carry a point answer.
    IQMXPointAnswerGraph *GetGraphObject();
    // The print pair while a printout is built, else the on-screen pair.
    TQMXXYPointCursor *GetMarker() const;
    TKXGraphLabel *GetAnswerLabel() const;
    TQMXXYPointCursor *ScreenMarker() const { return m_marker.data(); }
    TKXGraphLabel *ScreenAnswerLabel() const { return m_answerLabel.data(); }
    // The open "You answered..." popup, or null.
    TfrmResponseHint *ResponseHint() const { return m_hint.data(); }

    // ---- texts ----
    QString GetFormat() const { return Format.trimmed(); }
    QString FormatValue(double value);
    // The point evaluated from the start expressions (errors propagate).
    void EvaluateStart(double &x, double &y);
    // Whether the response equals an accepted point in both coordinates
    // (relative tolerance 1e-8); evaluation errors propagate.
    bool IsCorrectPoint();
    // "(x,y)" of accepted point i, from the raw texts or evaluated and formatted.
    QString GetPointText(int index);
    QString GetPointValueText(int index);
    // "(" x "," y ")" of the response, formatted.
    QString ResponseText();

    // ---- what the box, the graph and the dialog call ----
    void ShowAnswerLabel(TQMXXYEdit *box);
    void ShowCorrectAnswerText(TQMXXYEdit *box);
    // Frees every label of the graph tagged -1 (earlier answer labels).
    void ClearAnswerLabels(TKXCustomGraph *graph);
    void BeforeEnlarge(QObject *dialog);
    void AfterEnlarge(QObject *dialog);
    // The graph control's key handler: Enter plots or submits, Delete is
    // swallowed; both are consumed.
    void GraphKeyDown(TKXCustomGraph *graph, int &key);
    void MarkerFocusChanged(TKXGraphBlob *sender);
    void AnswerLabelEnter(TKXCustomGraph *graph, TKXGraphLabel *label);
    void AnswerLabelLeave();
    void ControlResized(TQMXXYEdit *box);

    // ---- IQMXStatusPrompt ----
    bool GetStatusPrompt(TQMXControlInfo *info, QString &text) override;

    // ---- the protocol ----
    QString GetValueText() override { return QStringLiteral("(?,?)"); }
    void SetProblem(TQMXProblem *problem) override;
    void ReadXml(const xml::XmlElement &element) override;
    void CheckReferences() override;
    void WriteXml(xml::XmlElement &element) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Calculate() override;
    void Clear() override;
    void Reset() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    TQMXGradeCode Grade(TQMXControlInfo *info) override;
    // A wrong point is selected, so the arrow keys move it at once.
    void ShowGrade(TQMXControlInfo *info, TQMXGradeCode code) override;
    void SaveResponse(TQMXControlInfo *info) override;
    void ShowCorrectAnswer(TQMXControlInfo *info) override;
    void ClearInput(TQMXControlInfo *info) override;
    void LockInput(TQMXControlInfo *info) override;
    xml::XmlElement SaveState(xml::XmlElement &reviewParent) override;
    void LoadState(const xml::XmlElement &element) override;
    QWidget *GetFocusControl(TQMXControlInfo *info) override;
    TQMXValue GetResponse() override;
    TQMXValue GetOutput() override;
    void GetSolutionsText(QString &text) override;
    void GetSolutionValuesText(QString &text) override;

private:
    TQMXValue pairValue(double x, double y);
    void makeMarker(TKXCustomGraph *graph, TQMXXYEdit *box);
    void detachFromGraph();
    bool printing() const;

    std::unique_ptr<TQMXExpression> m_startX;
    std::unique_ptr<TQMXExpression> m_startY;
    TQMXPointList m_points;
    QPointer<QObject> m_graphObject;
    QPointer<TKXGraphLabel> m_answerLabel;
    QPointer<TQMXXYPointCursor> m_marker;
    QPointer<TKXGraphLabel> m_printAnswerLabel;
    // A wrong answer also leaves a ring where the student put the point.
    QPointer<TKXGraphLabel> m_responseLabel;
    QPointer<TKXGraphLabel> m_printResponseLabel;
    QPointer<TQMXXYPointCursor> m_printMarker;
    QPointer<TfrmResponseHint> m_hint;
};
