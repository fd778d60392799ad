// The answer input field ("field"): the student types an answer into an
// equation editor placed in problem text; the field grades it against its
// solutions under an answer rule through the answer checker, lets the
// problem show its right and wrong messages and, after the last try, shows
// the correct answer with the student's own answer in a hover popup.
//
// The editor pushes the student's text to the field as it changes
// (TakeTyped); grading, emptiness and the review state read that text, never
// the editor, so the field grades the same with its editor gone.
//
// Placed controls: "S1" is the answer editor (graded); "S1.output" and
// "S1.response" are read-only labels of the correct answer and of the
// student's answer (the final-answer message embeds both).
#pragma once

#include "answers/QMXAnsweredPopup.h"
#include "expr/QMXEvaluator.h"
#include "equation/KXEqNumberSettings.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXInputOverrides.h"
#include "problem/QMXObjectContracts.h"

#include <QPointer>
#include <memory>
#include <vector>

class TKXEqEditor;
class TQMXEqEditorField;
class TQMXProblemContext;
class TfrmResponseHint;

class TQMXInputField : public TQMXInputObject,
                       public IQMXMatchingWrongMessage
{
    Q_OBJECT
public:
    explicit TQMXInputField(TQMXObjectHolder *holder);
    ~TQMXInputField() override;

    // ---- state (Locked, Correct and MaxTries are the base's) ----
    bool ResponseSaved = false;
    QString GradeMessage;
    QString Response;        // review state "value": the text last graded or saved
    // What the editor holds of the student's own typing, as the editor
    // pushed it; a restored response starts it.
    QString Typed;
    // ---- settings (attributes) ----
    QString Format;          // "format"
    TQMXAnswerRule Rule = arAnyForm;               // "rule"
    bool AllSolutions = false;                     // "allsolutions"
    TQMXCommaNumberPolicy CommaNumber = cnAllowed; // "commanumber"
    bool OrderedPairs = false;                     // "orderedpairs"
    bool NoFunctions = false;                      // "nofunc"
    bool IgnoreSpaces = true;                      // "ignorespaces"
    bool IgnoreCase = true;                        // "ignorecase"
    QString DisplayAnswer;                         // "dispans"
    QString Tolerance;                             // "tol"
    bool EnforceFormatting = false;                // "enforceformatting"
    int MatchedSolution = -1;
    bool Evaluating = false;

    // ---- solutions and messages ----
    using TQMXInputObject::GetSolutionsText;
    // The solution texts joined by CR LF; `expand`: references expanded
    // (a text that fails to expand stays raw).
    QString GetSolutionsText(bool expand);

    // ---- grading ----
    // `Response`, in "[" "]" when AllSolutions.
    QString GetResponseText() const;
    // -1: the whole correct answer (dispans, all solutions, or solution 0).
    // Raises "There is no solution defined for field <name>." when the field
    // has no solution and no dispans.
    QString GetCorrectAnswerText(int index);
    QString GetSolutionFormat(int index);
    double GetTolerance();
    // Grades Response: first as an equation (empty, incomplete, unmatched),
    // then against the solutions.
    TQMXGradeCode CheckResponse();
    TQMXGradeCode CheckText();
    // Equation markup of a solution as the correct answer shows it.
    QString GetSolutionDisplayText(int index);
    QString GetSolutionMarkup(int index);
    // Whether the editor reads a comma inside a number as thousands separator.
    bool CommasAllowed() const;
    // The problem's currency and decimal comma, as every control of the
    // field shows numbers.
    static TKXEqNumberSettings ProblemNumberSettings(const TQMXProblem *problem);
    // The number settings the answer editor reads with.
    TKXEqNumberSettings EditorNumberSettings();
    bool IsSocratic() const;
    // Takes the editor's text as the student's typing (the editor's change
    // hook); a locked field's editor shows answers, not typing.
    void TakeTyped(const QString &text);

    // ---- the protocol: what differs from the input-object base ----
    bool ShowFinalAnswerMessage() override;
    QString GetValueText() override { return GetResponseText(); }
    TQMXValue GetResponse() override { return GetPropValue(QString()); }
    TQMXValue GetOutput() override { return GetCorrectAnswerText(-1); }
    void ReadXml(const xml::XmlElement &element) override;
    void CheckReferences() override;
    void WriteXml(xml::XmlElement &element) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Reset() override;
    // A field keeps its lock and its answer through a redisplay.
    void ResetDisplayState() override {}
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    // Locked or not: a field is graded wherever its editor is placed.
    bool IsGraded(TQMXControlInfo *info) override { return info && info->PropPath.isEmpty(); }
    bool IsEmpty(TQMXControlInfo *) override { return Typed.isEmpty(); }
    TQMXGrade Judge(TQMXControlInfo *info) override;
    // What was typed, taken for the field's own record (not its labels).
    void TakeAnswer(TQMXControlInfo *info) override;
    QMX_INPUT_OVERRIDES
    bool HasProperty(const QString &propName) const override;
    TQMXValue GetPropValue(const QString &propName) override;
    QString GetPropText(const QString &propName) override;
    TQMXValue GetPropTextValue(const QString &propName) override;
    bool GetBaseline(QWidget *control, int &offset) override;
    bool CanAssignFrom(const TQMXNamedObject &source) const override;

    // IQMXMatchingWrongMessage
    bool ShowMatchingWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;

    // The "You answered" popup, made on the first hover of a locked wrong
    // editor; Rollover is nullptr until then.
    TQMXAnsweredPopup &AnsweredPopup() { return m_answeredPopup; }
    TfrmResponseHint *Rollover() const;

    // ---- look and events of the editor (QMXInputFieldControls.cpp) ----
    void ApplyLockLook(TKXEqEditor *editor);

private:
    // Raises the circular-reference error when an evaluation of this field
    // is already under way.
    void CheckNotEvaluating();
    // The saved response as a value: the text for a text rule, else the
    // response evaluated (asText: as the text-valued evaluation does).
    TQMXValue ResponseValue(bool asText);
    // Why a solution text cannot be read (references standing for numbers),
    // or empty.
    QString solutionSyntaxError(const QString &text) const;
    bool m_toleranceWarned = false; // a tolerance that is not a number is logged once
    QString m_loggedSolutionError;  // a solution that cannot be read is logged once
    TQMXProblemContext *context() const;
    QString numberText(double value);
    QString reducedMarkup(TQMXExpr *node);
    void log(const QString &line);

    TfrmResponseHint *MakeRollover();
    TQMXAnsweredPopup m_answeredPopup;
};
