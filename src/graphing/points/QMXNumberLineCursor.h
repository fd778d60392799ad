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

#include "graph/KXGraphBlob.h"
#include "graphing/points/QMXPointAnswer.h"
#include "graphing/points/QMXPointAnswerBox.h"

#include <QPointer>
#include <optional>
#include <utility>

class TFrmNumberLineGrapher;
class TKXCustomGraph;
class TQMXExpression;
class TQMXNumberLine;
class TQMXNumberLineCursor;

class TQMXNumberLineEdit : public TQMXPointAnswerBox
{
    Q_OBJECT
public:
    TQMXNumberLineEdit(TQMXNumberLineCursor *owner, const QString &propPath);

    TQMXNumberLineCursor *Owner() const { return m_owner.data(); }
    // "&inf;", "-&inf;" or the number in the owner's format; "?" for none.
    void ShowValue(std::optional<double> value);
    // The marker's move handler: a move past an end becomes that end's
    // infinity; the value is the response while the problem accepts input
    // and is always shown.
    void MarkerMoved(TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state);

protected:
    void BoxResized() override;

private:
    QPointer<TQMXNumberLineCursor> m_owner;
};

class TQMXNumberLineCursor : public TQMXPointAnswer
{
    Q_OBJECT
public:
    explicit TQMXNumberLineCursor(TQMXObjectHolder *holder);

    // ---- settings ----
    TQMXExpression &Start() { return *m_start; }         // "start"
    TQMXExpression &Increment() { return *m_increment; } // "increment"
    TQMXExpression &Tolerance() { return *m_tolerance; } // "tolerance"

    // ---- state ----
    // The student's value; may be plus or minus infinity.
    double Response = 0;
    // Where the on-screen marker stands (an infinity past an end), as it
    // pushed it on each move (see Placed).
    double PlacedValue = 0;

    // ---- number line ----
    // The "NumberLine" object named GraphName, looked up on first use.
    TQMXNumberLine *GetNumberLine();
    // The number line's current view, or null.
    TKXCustomGraph *GetView();

    // ---- values ----
    // "&inf;", "-&inf;", or the number by the problem's formatting with the
    // format (or "#").
    QString FormatValue(double value) override;
    QString ResponseText() override { return FormatValue(Response); }
    double EvaluateStart();
    // The marker's step: "increment" when given, above 0 and no wider than
    // the line, else the line's tick spacing.
    double GetIncrement();
    // "tolerance" when given (0 when it has no number value), else 10^-d
    // for a format of d > 0 decimal places, else 0 (the default relative
    // tolerance).
    double GetTolerance();
    // The response equals the x of an accepted point within the tolerance.
    bool IsCorrectValue();
    // A value on the view's axis, or the infinity of the end it passed.
    static double ValueOnAxis(const TKXGraphAxis &axis, double x);

    // ---- what the box, the view and the dialog call ----
    void ShowAnswerLabel();
    void GraphKeyDown(int &key);
    // Opens the enlarged number line with the marker; OK copies it back.
    void ShowEnlargedView();

    // ---- the protocol ----
    QString GetValueText() override { return QStringLiteral("?"); }
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    TQMXValue GetResponse() override;
    TQMXValue GetOutput() override;

protected:
    bool HasGraph() override { return GetNumberLine() != nullptr; }
    bool IsCorrectResponse() override { return IsCorrectValue(); }
    void EvaluateStartPoint(double &x, double &y) override;
    void ResponseFromStart() override { Response = EvaluateStart(); }
    void ResponseFromPlaced() override { Response = PlacedValue; }
    QString MoveAdvice() const override;
    void ReadOwnSettings(const xml::XmlElement &element) override;
    void WriteStartSettings(xml::XmlElement &element) override;
    // "value": the number, or "INF" / "-INF" past an end of the line.
    void WriteResponseState(xml::XmlElement &data) override;
    bool ReadResponseState(const xml::XmlElement &data) override;
    void PrepareBox(TQMXPointAnswerBox *box) override;
    void ShowCorrectValue(TQMXPointAnswerBox *box) override;
    void ShowLockedAnswer(TQMXPointAnswerBox *) override { ShowAnswerLabel(); }
    void ForgetGraph() override { m_numberLine.clear(); }

private:
    // The x of the first accepted point (0 without one); none when it
    // cannot be evaluated.
    std::optional<double> firstPointX();
    // The ends of the line as its settings give them, and the length
    // between them (infinite when they are not known).
    std::optional<std::pair<double, double>> lineEnds();
    double lineWidth();
    void makeMarker(TKXCustomGraph *view, TQMXNumberLineEdit *box);
    void copyMarker(const TQMXXYPointCursor &from, TQMXXYPointCursor &to) const;
    // Logs, once a value, an increment that cannot be the step: not above
    // 0 (a number written so was named at load) or wider than the line.
    void warnIncrement(double increment, double width);
    // Logs, once a value, a tolerance whose value is below 0 or too wide
    // (a text the load could read was named then).
    void warnTolerance(const QString &fault);

    TQMXExpression *m_start;
    TQMXExpression *m_increment;
    TQMXExpression *m_tolerance;
    QPointer<TQMXNumberLine> m_numberLine;
    QString m_incrementWarning; // the last logged by warnIncrement
    QString m_toleranceWarning; // the last logged by warnTolerance
};
