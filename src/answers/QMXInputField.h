// The answer input field ("field"): the student types an answer into an
// equation editor placed in problem text; the field grades it against its
// solutions under an answer rule through the answer checker, lets the
// problem show its right and wrong messages and, after the last try, shows
// the correct answer with the student's own answer in a hover popup.
//
// It derives from the named object, not from the input-object base, but
// keeps its solutions and messages in the same shared answer key.
//
// Placed controls: "S1" is the answer editor (graded); "S1.output" and
// "S1.response" are read-only labels of the correct answer and of the
// student's answer (the final-answer message embeds both).
#pragma once

#include "answers/QMXAnsweredPopup.h"
#include "expr/QMXEvaluator.h"
#include "problem/QMXAnswerKeyHolder.h"
#include "problem/QMXMessage.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectContracts.h"

#include <QPointer>
#include <memory>
#include <vector>

class TKXEqEditor;
class TQMXEqEditorField;
class TQMXProblemContext;
class TfrmResponseHint;

class TQMXInputField : public TQMXNamedObject,
                       public TQMXAnswerKeyHolder,
                       public IQMXMatchingWrongMessage,
                       public IQMXTextAnswer
{
    Q_OBJECT
public:
    explicit TQMXInputField(TQMXObjectHolder *holder);
    ~TQMXInputField() override;

    // ---- state ----
    bool Locked = false;
    bool ResponseSaved = false;
    bool Correct = false;
    QString GradeMessage;
    QString Response;        // review state "value"
    // ---- settings (attributes) ----
    QString Format;          // "format"
    std::int32_t MaxTries = 0; // "maxtries"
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
    // Key() and its accessors come from TQMXAnswerKeyHolder, as in the
    // input-object base.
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
    TQMXGradeCode CheckResponse(TKXEqEditor *editor);
    TQMXGradeCode CheckText();
    // Equation markup of a solution as the correct answer shows it.
    QString GetSolutionDisplayText(int index);
    QString GetSolutionMarkup(int index);
    // Whether the editor reads a comma inside a number as thousands separator.
    bool CommasAllowed() const;
    bool IsSocratic() const;

    // ---- the protocol ----
    bool ShowFinalAnswerMessage() override;
    QString GetValueText() override { return GetResponseText(); }
    QString GetOutputMarkup() override;
    QString GetResponseMarkup() override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    bool IsCorrect() override { return Correct; }
    bool IsLocked() override { return Locked; }
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Reset() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    int GetMaxTries() override { return MaxTries > 0 ? MaxTries : TQMXNamedObject::GetMaxTries(); }
    bool IsGraded(TQMXControlInfo *info) override;
    bool IsEmpty(TQMXControlInfo *info) override;
    TQMXGradeCode Grade(TQMXControlInfo *info) override;
    void SaveResponse(TQMXControlInfo *info) override;
    void ShowCorrectAnswer(TQMXControlInfo *info) override;
    void ClearInput(TQMXControlInfo *info) override;
    void UnlockInput(TQMXControlInfo *info) override;
    bool ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;
    bool ShowRightMessage(TQMXControlInfo *info) override;
    void LockInput(TQMXControlInfo *info) override;
    xml::XmlElement SaveState(xml::XmlElement &reviewParent) override;
    void LoadState(const xml::XmlElement &element) override;
    bool HasProperty(const QString &propName) const override;
    TQMXValue GetPropValue(const QString &propName) override;
    QString GetPropText(const QString &propName) override;
    TQMXValue GetPropTextValue(const QString &propName) override;
    bool GetBaseline(QWidget *control, int &offset) override;
    bool CanAssignFrom(const TQMXNamedObject &source) const override;

    // IQMXMatchingWrongMessage
    bool ShowMatchingWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;
    // IQMXTextAnswer
    bool ComparesAsText() const override { return Rule == arText; }

    // The "You answered" popup, made on the first hover of a locked wrong
    // editor; Rollover is nullptr until then.
    TQMXAnsweredPopup &AnsweredPopup() { return m_answeredPopup; }
    TfrmResponseHint *Rollover() const;

    // ---- look and events of the editor (QMXInputFieldControls.cpp) ----
    void ApplyLockLook(TKXEqEditor *editor);

private:
    void wireEditor(TQMXEqEditorField *editor);
    TQMXProblemContext *context() const;
    QString numberText(double value);
    QString reducedMarkup(TQMXExpr *node);
    void log(const QString &line);

    TfrmResponseHint *MakeRollover();
    TQMXAnsweredPopup m_answeredPopup;
};
