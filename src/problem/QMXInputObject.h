// Base of the answer objects that keep their answer state here: solutions,
// the right message, the default and the conditional wrong messages, the
// maximum number of tries, and the locked, empty, correct and graded flags.
// It implements the feedback and state operations of the named-object
// protocol on top of them; each kind adds its control and its grading.
#pragma once

#include "problem/QMXMessage.h"
#include "problem/QMXNamedObject.h"

#include <memory>
#include <vector>

// One "solution" child: its expression text, kept as written.
struct TQMXSolution {
    QString Text;
    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;
};

class TQMXInputObject : public TQMXNamedObject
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

    int GetSolutionCount() const { return int(m_solutions.size()); }
    TQMXSolution *GetSolution(int index) const;
    TQMXSolution *AddSolution(const QString &text);
    TQMXMessage *GetRightMessage();
    TQMXMessage *GetDefaultWrongMessage();
    int GetWrongMessageCount() const { return int(m_wrongMessages.size()); }
    TQMXMessage *GetWrongMessage(int index) const;
    TQMXMessage *AddWrongMessage();
    // Stores a change and tells the problem an answer changed.
    void SetEmpty(bool empty);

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

private:
    std::vector<std::unique_ptr<TQMXSolution>> m_solutions;
    std::vector<std::unique_ptr<TQMXMessage>> m_wrongMessages;
    std::unique_ptr<TQMXMessage> m_rightMessage;
    std::unique_ptr<TQMXMessage> m_defaultWrongMessage;
};
