// The number-line answer ("nlcursor"): the student plots one value on a
// number line that the problem defines elsewhere ("NumberLine"). Like the
// XY point answer it draws no graph of its own: its answer box puts a point
// marker on the number line's view and follows it. The value may be minus
// or plus infinity - the student drags the point past an end of the axis,
// where it rests ten pixels beyond that end; the marker steps by the
// answer's increment or the line's tick spacing; checking compares the
// value with the x of every accepted point within a tolerance, given or
// derived from the number format. A double click on the line opens the
// enlarged number line; its OK copies the point back, Cancel does not.
//
// Placed controls: "NC1" is the answer box, showing the value when "show"
// is set ("-&inf;" and "&inf;" for the infinities); "NC1.output" and
// "NC1.response" show the correct value and the student's.
#pragma once

#include "equation/frmResponseHint.h"
#include "graph/KXGraphBlob.h"
#include "graph/KXGraphLabel.h"
#include "graphing/QMXPointAnswerBox.h"
#include "graphing/QMXPointList.h"
#include "graphing/QMXXYPointCursor.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXObjectContracts.h"

#include <QPointer>
#include <memory>

class TFrmNumberLineGrapher;
class TKXNumberLine;
class TQMXExpression;
class TQMXNumberLine;
class TQMXNumberLineCursor;

class TQMXNumberLineEdit : public TQMXPointAnswerBox
{
    Q_OBJECT
public:
    TQMXNumberLineEdit(TQMXNumberLineCursor *owner, const QString &propPath);

    TQMXNumberLineCursor *Owner() const { return m_owner.data(); }
    // "&inf;", "-&inf;" or the number in the owner's format.
    void ShowValue(double value);
    // The marker's move handler: a move past an end becomes that end's
    // infinity; the value is the response while the problem accepts input
    // and is always shown.
    void MarkerMoved(TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state);

protected:
    void BoxResized() override;

private:
    QPointer<TQMXNumberLineCursor> m_owner;
};

class TQMXNumberLineCursor : public TQMXInputObject, public IQMXStatusPrompt
{
    Q_OBJECT
public:
    explicit TQMXNumberLineCursor(TQMXObjectHolder *holder);
    ~TQMXNumberLineCursor() override;

    // ---- settings ----
    QString GraphName;         // "graph"
    QString Format;            // "format"; empty means "#"
    bool Show = true;          // "show"; false when read without it
    bool ClearLabels = false;  // "clear"
    TQMXExpression &Start() { return *m_start; }         // "start"
    TQMXExpression &Increment() { return *m_increment; } // "increment"
    TQMXExpression &Tolerance() { return *m_tolerance; } // "tolerance"
    TQMXPointList &Points() { return m_points; }

    // ---- state ----
    // The student's value; may be plus or minus infinity.
    double Response = 0;
    // Where the on-screen marker stands (an infinity past an end), as it
    // pushed it on each move; Placed is false without a marker.
    double PlacedValue = 0;
    bool Placed = false;

    // ---- number line, marker and label ----
    // The "NumberLine" object named GraphName, looked up on first use.
    TQMXNumberLine *GetNumberLine();
    // The number line's current view, or null.
    TKXNumberLine *GetView();
    // The print pair while a printout is built, else the on-screen pair.
    TQMXXYPointCursor *GetMarker() const;
    TKXGraphLabel *GetAnswerLabel() const;
    TQMXXYPointCursor *ScreenMarker() const { return m_marker.data(); }
    TKXGraphLabel *ScreenAnswerLabel() const { return m_answerLabel.data(); }
    TfrmResponseHint *ResponseHint() const { return m_hint.data(); }

    // ---- values ----
    QString GetFormat() const { return Format.trimmed(); }
    // "&inf;", "-&inf;", or the number by the problem's formatting with the
    // format (or "#").
    QString FormatValue(double value);
    double EvaluateStart();
    // The marker's step: "increment" when given, else the line's tick spacing.
    double GetIncrement();
    // "tolerance" when given, else 10^-d for a format of d > 0 decimal
    // places, else 0 (the default relative tolerance).
    double GetTolerance();
    // The response equals the x of an accepted point within the tolerance.
    bool IsCorrectValue();
    // A value on the view's axis, or the infinity of the end it passed.
    static double ValueOnAxis(const TKXGraphAxis &axis, double x);
    // "(x,y)" of accepted point i, from the raw texts or evaluated.
    QString GetPointText(int index);
    QString GetPointValueText(int index);

    // ---- what the box, the view and the dialog call ----
    void ShowAnswerLabel();
    void GraphKeyDown(int &key);
    void MarkerFocusChanged(TKXGraphBlob *sender);
    void AnswerLabelEnter(TKXCustomGraph *graph, TKXGraphLabel *label);
    void AnswerLabelLeave();
    void ControlResized(TQMXNumberLineEdit *box);
    // Opens the enlarged number line with the marker; OK copies it back.
    void ShowEnlargedView();

    // ---- IQMXStatusPrompt ----
    bool GetStatusPrompt(TQMXControlInfo *info, QString &text) override;

    // ---- the protocol ----
    QString GetValueText() override { return QStringLiteral("?"); }
    void SetProblem(TQMXProblem *problem) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Calculate() override;
    void Clear() override;
    void Reset() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    TQMXGradeCode Grade(TQMXControlInfo *info) override;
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
    double firstPointX();
    void makeMarker(TKXNumberLine *view, TQMXNumberLineEdit *box);
    void copyMarker(const TQMXXYPointCursor &from, TQMXXYPointCursor &to) const;
    bool printing() const;

    std::unique_ptr<TQMXExpression> m_start;
    std::unique_ptr<TQMXExpression> m_increment;
    std::unique_ptr<TQMXExpression> m_tolerance;
    TQMXPointList m_points;
    QPointer<TQMXNumberLine> m_numberLine;
    QPointer<TKXGraphLabel> m_answerLabel;
    QPointer<TQMXXYPointCursor> m_marker;
    QPointer<TKXGraphLabel> m_printAnswerLabel;
    QPointer<TQMXXYPointCursor> m_printMarker;
    QPointer<TfrmResponseHint> m_hint;
};
