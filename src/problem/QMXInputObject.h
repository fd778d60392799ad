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

namespace rv {
class RichView;
}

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
    // Lays the rich view out again at the next return to the event loop,
    // and the problem's frames after it.
    void Reflow(rv::RichView *view);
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
    // Takes what the student entered as the object's answer (TakeAnswer),
    // judges it (Judge) and takes the verdict: the one place where grading
    // writes the object (graded, correct, score) and the record's message.
    TQMXGradeCode Grade(TQMXControlInfo *info) final;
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

protected:
    // What the student entered becomes the object's answer before it is
    // judged: SaveResponse unless a kind takes it otherwise.
    virtual void TakeAnswer(TQMXControlInfo *info) { SaveResponse(info); }
    // The verdict on the answer the object holds, for one of its records.
    virtual TQMXGrade Judge(TQMXControlInfo *info) = 0;
    // A verdict that earns all the points when correct and none otherwise.
    TQMXGrade AllOrNothing(TQMXGradeCode code, const QString &message = {}) const
    {
        return {code, message, code == gcCorrect ? double(GetMaxPoints()) : 0.0};
    }
};
