// What the point answers ("xycursor", "nlcursor") have in common: the
// student plots one point on a graph that the problem defines elsewhere.
// The answer owns the graph's name and number format, the accepted points,
// the marker it puts on the graph (and its print copy), the answer label
// shown once the input is locked, and the "You answered..." popup. Grading
// compares the response with the accepted points; each answer says how.
//
// Each answer keeps what differs: how its graph is found, what its response
// is (a point or one value), how the marker moves, and its enlarged view.
#pragma once

#include "equation/frmResponseHint.h"
#include "graph/KXGraphLabel.h"
#include "graphing/points/QMXPointList.h"
#include "graphing/xy/QMXXYPointCursor.h"
#include "platform/variant/Variant.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXObjectContracts.h"

#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

class IQMXExprContext;
class QWidget;
class TKXCustomGraph;
class TQMXExpression;
class TQMXPointAnswerBox;

// The number a value of a point answer's expression stands for: a number,
// or a text that reads as one (as a field reads its tolerance); none for
// any other value and for a NaN.
std::optional<double> PointAnswerNumber(const Variant &value);

// What a point answer does in place of a value it cannot use, in the words
// of the warnings that name it.
inline constexpr const char *kPointNeverMatched = "the point is never matched";
inline constexpr const char *kPointNoTolerance = "no tolerance is used";
inline constexpr const char *kPointNoIncrement = "the line's tick spacing is the step, as without an increment";

// What the load says of an expression of a point answer whose value it can
// tell already, because the expression names no problem value, object or
// server: "is neither a number nor an expression with a number value" when
// that value is no number (or the text cannot be read), else an empty text.
// Names the problem lacks are the format check's.
QString PointAnswerValueFault(IQMXExprContext *context, const QString &text);

class TQMXPointAnswer : public TQMXInputObject, public IQMXStatusPrompt
{
    Q_OBJECT
public:
    explicit TQMXPointAnswer(TQMXObjectHolder *holder);
    ~TQMXPointAnswer() override;

    // ---- settings ----
    QString GraphName;        // "graph"
    QString Format;           // "format"; empty means "#"
    bool Show = true;         // "show"; false when read without it
    bool ClearLabels = false; // "clear"
    TQMXPointList &Points() { return m_points; }

    // Whether the on-screen marker has pushed where it stands since it was
    // made; false without a marker. Saving the response takes its place.
    bool Placed = false;

    // ---- marker and label ----
    // The print pair while a printout is built, else the on-screen pair.
    TQMXXYPointCursor *GetMarker() const;
    TKXGraphLabel *GetAnswerLabel() const;
    TQMXXYPointCursor *ScreenMarker() const { return m_marker.data(); }
    TKXGraphLabel *ScreenAnswerLabel() const { return m_answerLabel.data(); }
    // The open "You answered..." popup, or null.
    TfrmResponseHint *ResponseHint() const { return m_hint.data(); }

    // ---- texts ----
    QString GetFormat() const { return Format.trimmed(); }
    // The number by the problem's formatting with the format (or "#").
    virtual QString FormatValue(double value);
    // The student's answer as the popup and a missed answer box show it.
    virtual QString ResponseText() = 0;
    // "(x,y)" of accepted point i, from the raw texts or evaluated and formatted.
    QString GetPointText(int index);
    QString GetPointValueText(int index);
    // A coordinate as the answer writes it: formatted, "?" for none.
    QString ValueText(std::optional<double> value);

    // ---- what the box and the graph call ----
    void MarkerFocusChanged(TKXGraphBlob *sender);
    void AnswerLabelEnter(TKXCustomGraph *graph, TKXGraphLabel *label);
    void AnswerLabelLeave();
    void ControlResized(TQMXPointAnswerBox *box);

    // ---- IQMXStatusPrompt ----
    bool GetStatusPrompt(TQMXControlInfo *info, QString &text) override;

    // ---- the protocol ----
    void SetProblem(TQMXProblem *problem) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    // A graded or restored response survives a new computation of values;
    // any other goes back to the start point.
    void Calculate() override;
    // While the problem takes input, the place the marker was pushed to.
    void SaveResponse(TQMXControlInfo *info) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Clear() override;
    void Reset() override;
    // An answer whose graph the problem lacks can neither be shown nor given:
    // it takes no part in "all answered", grading or the points.
    bool IsGraded(TQMXControlInfo *info) override;
    bool CannotBeAnswered(TQMXControlInfo *info) override { return info && info->PropPath.isEmpty() && !HasGraph(); }
    TQMXGrade Judge(TQMXControlInfo *info) override;
    // A wrong point is selected, so the arrow keys move it at once.
    void ShowGrade(TQMXControlInfo *info, TQMXGradeCode code) override;
    void ShowCorrectAnswer(TQMXControlInfo *info) override;
    void ClearInput(TQMXControlInfo *info) override;
    void LockInput(TQMXControlInfo *info) override;
    QWidget *GetFocusControl(TQMXControlInfo *info) override;
    void GetSolutionsText(QString &text) override;
    void GetSolutionValuesText(QString &text) override;
    // The response in a "data" element of the review data; a response read
    // back survives the next computation of values.
    xml::XmlElement SaveState(xml::XmlElement &reviewParent) override;
    void LoadState(const xml::XmlElement &element) override;

protected:
    // ---- what each answer adds ----
    // Whether the graph the answer is plotted on exists.
    virtual bool HasGraph() = 0;
    // Whether the response matches an accepted point; one that cannot be
    // evaluated matches nothing.
    virtual bool IsCorrectResponse() = 0;
    // The start point the marker goes back to when the input is cleared.
    virtual void EvaluateStartPoint(double &x, double &y) = 0;
    // The response becomes the start point (Calculate), or the marker's
    // pushed place (SaveResponse).
    virtual void ResponseFromStart() = 0;
    virtual void ResponseFromPlaced() = 0;
    // The status line's advice while the plotted marker has the focus.
    virtual QString MoveAdvice() const = 0;
    // The answer's own attributes, read after the shared ones
    // (`ReadOwnSettings`), written after "graph" and "format"
    // (`WriteStartSettings`) and after "clear" and "show" (`WriteAnswerSettings`).
    virtual void ReadOwnSettings(const xml::XmlElement &element) = 0;
    virtual void WriteStartSettings(xml::XmlElement &element) = 0;
    virtual void WriteAnswerSettings(xml::XmlElement &) {}
    // The response as attributes of the review data's element, and back;
    // reading answers whether the whole response was restored (what does
    // not convert is ignored).
    virtual void WriteResponseState(xml::XmlElement &data) = 0;
    virtual bool ReadResponseState(const xml::XmlElement &data) = 0;
    // PrepareControl outside edit mode, before the box is sized.
    virtual void PrepareBox(TQMXPointAnswerBox *box) = 0;
    // The correct answer in the box (ShowCorrectAnswer).
    virtual void ShowCorrectValue(TQMXPointAnswerBox *box) = 0;
    // What the graph shows once the input is locked, before the marker goes.
    virtual void ShowLockedAnswer(TQMXPointAnswerBox *box) = 0;
    // The marker is gone; hooks on the graph are let go.
    virtual void ReleaseGraph() {}
    // Forget what Reset clears besides the marker and the labels.
    virtual void ForgetGraph() {}

    // ---- values the author wrote ----
    // The value of one of the answer's expressions, or none when it cannot
    // be evaluated or is no number. The load named what it could tell (a
    // text that names nothing and has no number value, a name the problem
    // lacks); any other such failure is logged the first time, naming the
    // attribute, where it stands (" of <pt> in <points>") and what is done
    // instead ("the point is never matched").
    std::optional<double> ValueOf(TQMXExpression &expression, const char *attribute, const char *otherwise,
                                  const char *of = "");
    // The coordinates of accepted point i; none for one that cannot be
    // evaluated, which no response matches.
    std::optional<double> PointX(int index);
    std::optional<double> PointY(int index);

    // ---- shared steps ----
    bool printing() const;
    // A new expression setting of the answer, owned by it: no reference
    // expansion, an empty text is 0; SetProblem binds it to the problem.
    TQMXExpression *AddSetting();
    // An attribute written only when its text is not blank.
    static void WriteText(xml::XmlElement &element, const char *name, const QString &text);
    // The answer box's colour, font, first size and the possible points;
    // the caller then shows its value.
    void SetUpBox(QWidget *view, TQMXPointAnswerBox *box, const QString &propPath);
    // The message when a second answer box of this answer finds the marker
    // already on its graph.
    void WarnSecondMarker(bool hasGraph, const QString &propPath, const QString &message);
    void ShowLockedColor(TQMXPointAnswerBox *box);
    // A plotted marker on the graph, kept as the screen or the print marker;
    // its focus changes reach MarkerFocusChanged. The caller sets its move
    // hook, snap and place.
    TQMXXYPointCursor *NewMarker(TKXCustomGraph *graph, bool numberLine);
    // The answer label on the graph (made on first use, with its popup hooks).
    TKXGraphLabel *AnswerLabelOn(TKXCustomGraph *graph);

    TQMXPointList m_points;
    std::vector<std::unique_ptr<TQMXExpression>> m_settings;
    QPointer<TKXGraphLabel> m_answerLabel;
    QPointer<TQMXXYPointCursor> m_marker;
    QPointer<TKXGraphLabel> m_printAnswerLabel;
    QPointer<TQMXXYPointCursor> m_printMarker;
    QPointer<TfrmResponseHint> m_hint;

private:
    QSet<QString> m_valueWarnings; // logged by ValueOf
};
