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

#include "graphing/points/QMXPointAnswer.h"

#include <QPointer>

class IQMXPointAnswerGraph;
class QWidget;
class TFrmXYGrapher;
class TKXCustomGraph;
class TQMXExpression;
class TQMXXYEdit;

class TQMXXYCursor : public TQMXPointAnswer
{
    Q_OBJECT
public:
    explicit TQMXXYCursor(TQMXObjectHolder *holder);

    // ---- settings ----
    bool CustomCorrectAnswer = false; // "customcorrectanswer"
    QString CustomAnswerX;            // "customanswerx"
    QString CustomAnswerY;            // "customanswery"
    TQMXExpression &StartX() { return *m_startX; }
    TQMXExpression &StartY() { return *m_startY; }

    // ---- state ----
    double ResponseX = 0;
    double ResponseY = 0;
    // Where the on-screen marker stands, as it pushed it on each move
    // (see Placed).
    double PlacedX = 0;
    double PlacedY = 0;

    // ---- graph ----
    // The graph content named GraphName, looked up on first use; null when
    // there is none or it cannot carry a point answer.
    IQMXPointAnswerGraph *GetGraphObject();

    // ---- texts ----
    // The point evaluated from the start expressions (errors propagate).
    void EvaluateStart(double &x, double &y);
    // Whether the response equals an accepted point in both coordinates
    // (relative tolerance 1e-8); a point that cannot be evaluated is never
    // matched.
    bool IsCorrectPoint();
    // "(" x "," y ")" of the response, formatted.
    QString ResponseText() override;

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

    // ---- the protocol ----
    QString GetValueText() override { return QStringLiteral("(?,?)"); }
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    TQMXValue GetResponse() override;
    TQMXValue GetOutput() override;

protected:
    bool HasGraph() override { return GetGraphObject() != nullptr; }
    bool IsCorrectResponse() override { return IsCorrectPoint(); }
    void EvaluateStartPoint(double &x, double &y) override { EvaluateStart(x, y); }
    void ResponseFromStart() override { EvaluateStart(ResponseX, ResponseY); }
    void ResponseFromPlaced() override
    {
        ResponseX = PlacedX;
        ResponseY = PlacedY;
    }
    QString MoveAdvice() const override;
    void ReadOwnSettings(const xml::XmlElement &element) override;
    void WriteStartSettings(xml::XmlElement &element) override;
    void WriteAnswerSettings(xml::XmlElement &element) override;
    // "valuex" and "valuey"; a good "valuex" is kept even when "valuey"
    // then fails, but the point is not restored.
    void WriteResponseState(xml::XmlElement &data) override;
    bool ReadResponseState(const xml::XmlElement &data) override;
    void PrepareBox(TQMXPointAnswerBox *box) override;
    void ShowCorrectValue(TQMXPointAnswerBox *box) override;
    void ShowLockedAnswer(TQMXPointAnswerBox *box) override;
    void ReleaseGraph() override;
    void ForgetGraph() override;

private:
    TQMXValue pairValue(double x, double y);
    void makeMarker(TKXCustomGraph *graph, TQMXXYEdit *box);

    TQMXExpression *m_startX;
    TQMXExpression *m_startY;
    QPointer<QObject> m_graphObject;
    // A wrong answer also leaves a ring where the student put the point.
    QPointer<TKXGraphLabel> m_responseLabel;
    QPointer<TKXGraphLabel> m_printResponseLabel;
};
