// Base of every answer object (input field, multiple choice, fill-in,
// accounting table, point answers, drawing grapher): it keeps the answer
// state common to them (solutions, the right message, the default and the
// conditional wrong messages, the maximum number of tries, and the locked,
// empty, correct and graded flags) and implements the feedback and state
// operations of the named-object protocol on top of it; each kind overrides
// only what it does differently, and adds its control and its grading.
//
// The answer lives here, not in the control: a kind's control pushes what
// the student entered to its object through its change hook, and grading,
// emptiness, the review state and the response read only the object, so an
// object grades the same whether its control is alive or gone.
#pragma once

#include "problem/QMXAnswerKeyHolder.h"
#include "problem/QMXMessage.h"
#include "problem/QMXNamedObject.h"

#include <memory>

class TQMXInputObject : public TQMXNamedObject, public TQMXAnswerKeyHolder
{
    Q_OBJECT
public:
    explicit TQMXInputObject(TQMXObjectHolder *holder);
    ~TQMXInputObject() override;

    std::int32_t MaxTries = 0;
    bool Locked = false;
    bool Empty = true;
    bool Correct = false;
    bool Graded = false;

    // ---- added operations ----
    virtual TQMXValue GetResponse() = 0;
    virtual TQMXValue GetOutput() = 0;
    virtual std::unique_ptr<TQMXMessage> CreateMessage();
    virtual void GetSolutionsText(QString &text);
    virtual void GetSolutionValuesText(QString &text);

    // The solutions and messages: Key() and its accessors, from
    // TQMXAnswerKeyHolder (shared with the input field).
    // Makes the control's minimum size its current size (unless the problem
    // is being edited), then lays the hosting rich view out again and the
    // problem's frames with it, so a control that changed size reflows.
    void UpdateControlSize(QWidget *control);
    // Stores a change and tells the problem an answer changed.
    void SetEmpty(bool empty);
    // Whether what the student enters now counts: not while a review is
    // shown or a recorded problem is replayed. True without a problem.
    bool AcceptsInput() const;

    // ---- the protocol ----
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void Clear() override;
    void Reset() override;
    void ResetDisplayState() override;
    int GetMaxTries() override;
    bool IsGraded(TQMXControlInfo *info) override;
    bool IsEmpty(TQMXControlInfo *) override { return Empty; }
    bool IsCorrect() override { return Correct; }
    bool IsLocked() override { return Locked; }
    TQMXGradeCode Grade(TQMXControlInfo *info) override;
    void ShowCorrectAnswer(TQMXControlInfo *info) override;
    void ClearInput(TQMXControlInfo *info) override;
    void UnlockInput(TQMXControlInfo *info) override;
    void LockInput(TQMXControlInfo *) override { Locked = true; }
    bool ShowRightMessage(TQMXControlInfo *info) override;
    bool ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;
    bool ShowDefaultWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;
    QString GetOutputMarkup() override;
    QString GetResponseMarkup() override;
    bool HasProperty(const QString &propName) const override;
    TQMXValue GetPropValue(const QString &propName) override;
    QString GetPropText(const QString &propName) override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
};
