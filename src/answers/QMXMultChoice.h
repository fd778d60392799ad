// The multiple-choice answer ("multchoice"): a list of choices, each a piece
// of rich text that may be marked correct or fixed in place, shown in a
// shuffled order with a button beside each choice. The student picks one
// choice, or several when "multianswers" is set; a set that is only partly
// right counts as wrong.
//
// The display order is drawn once per problem instance and saved in the
// review data with the student's choices, so a review shows the same order.
// A saved order is used only when it is an order of the choices, and saved
// choices only when they name a choice; anything else is dropped with a
// warning in the problem's log.
//
// Placed controls: "M1" is the choice control (the only graded one);
// "M1.hint" is a rich-text panel that shows what the student chose after
// the answer is locked; "M1.response" and "M1.output" are labels of the
// student's choice and of the correct one.
//
// It keeps its own messages (one per choice) rather than the answer key of
// its base. The choice control pushes the buttons that are down to the
// object (Picked) through its change hook; grading reads only that. The
// controls are in QMXMultChoiceControls.cpp.
#pragma once

#include "answers/QMXMCAnswer.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXInputOverrides.h"
#include "problem/QMXMessage.h"

#include <memory>
#include <vector>

class TQMXMCControl;

enum TQMXDistractor { dsNone = 0, dsLetter = 1, dsNumber = 2 };

class TQMXMultChoice : public TQMXInputObject
{
    Q_OBJECT
public:
    explicit TQMXMultChoice(TQMXObjectHolder *holder);
    ~TQMXMultChoice() override;

    // ---- settings ----
    int Columns = 1;                      // "columns"
    TQMXDistractor Distractor = dsLetter; // "distractor"
    bool ButtonsOnTop = false;            // "distpos" = "top"
    bool CenterButtons = false;           // "distalignment" = "centerleft"
    bool MultiAnswers = false;            // "multianswers"
    // ---- state (Locked, Correct and MaxTries are the base's) ----
    std::vector<int> Order; // display position -> index in the choices
    int Selected = -1;      // single choice: the chosen choice, -1 none
    bool OrderRestored = false;
    // By choice index: whether the choice control shows it chosen, as the
    // control pushed it. Grading takes it as the student's choice.
    std::vector<bool> Picked;

    // ---- choices ----
    // position -1 appends. A list of exactly one choice marks it correct.
    TQMXMCAnswer *AddAnswer(int position = -1);
    int GetAnswerCount() const { return int(m_answers.size()); }
    // nullptr outside 0..count-1.
    TQMXMCAnswer *GetAnswer(int index) const;
    int IndexOf(const TQMXMCAnswer *answer) const;
    TQMXMessage *GetRightMessage();

    // ---- order and labels ----
    // Draws the display order unless it already has one entry per choice.
    void EnsureOrder();
    // The choice shown at a display position; nullptr when there is none.
    TQMXMCAnswer *AnswerAt(int position) const;
    // Index of the last choice marked correct; 0 when none is.
    int LastCorrectIndex() const;
    // Position of a choice in the display order; -1 when absent.
    int DisplayPosition(const TQMXMCAnswer *answer) const;
    // "A" / "1" / "the first choice" by display position.
    QString ChoiceLabel(const TQMXMCAnswer *answer) const;
    static QString LabelOfPosition(TQMXDistractor distractor, int position);
    // The caption of the button at a display position: "A." / "1." / empty.
    QString ButtonCaption(int position) const;
    // Labels of the correct choices in display order, joined by ", ";
    // "<select no choices>" when none is marked correct.
    QString CorrectLabels() const;
    // Labels of the chosen choices in display order; empty when none.
    QString ChosenLabels() const;
    // The "response" value: the chosen labels with several answers; for a
    // single choice its place in the document as a letter or a number.
    QString ResponseValue() const;
    // Whether any choice is chosen (single: Selected is set).
    bool AnyChosen() const;
    // The label of the chosen choice(s), or "empty".
    QString ChosenOrEmpty() const;
    // The label of the correct choice(s) as the output shows it.
    QString OutputLabels() const;
    // Rich-text XML of what the student chose, for the "hint" panel and the
    // "You answered:" popup: "nothing", or a table of the chosen choices.
    QString ResponseTable() const;
    bool IsSocratic() const;

    // Takes the chosen buttons of the control (its change hook).
    void TakePicks(const TQMXMCControl *control);
    // Sets Picked from the graded state (what a filled control shows).
    void PickState();
    bool AnyPicked() const;

    // ---- the protocol: what differs from the input-object base ----
    TQMXValue GetResponse() override { return ResponseValue(); }
    TQMXValue GetOutput() override { return OutputLabels(); }
    bool ShowFinalAnswerMessage() override;
    QString GetValueText() override;
    void SetProblem(TQMXProblem *problem) override;
    QString GetOutputMarkup() override;
    QString GetResponseMarkup() override;
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void Regenerate() override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    int PlaceControlItem(QWidget *view, QWidget *control) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Calculate() override { EnsureOrder(); }
    void ResetValue() override;
    void Clear() override;
    void Reset() override;
    // A multiple choice keeps its lock through a redisplay.
    void ResetDisplayState() override {}
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    int GetMaxTries() override;
    // Only the choice control takes an answer, locked or not; the "hint"
    // panel and the labels only show one. A question without choices can
    // never be answered, so it takes no part in "all answered" or grading.
    bool IsGraded(TQMXControlInfo *info) override { return info && info->PropPath.isEmpty() && !m_answers.empty(); }
    bool CannotBeAnswered(TQMXControlInfo *info) override
    {
        return info && info->PropPath.isEmpty() && m_answers.empty();
    }
    bool IsEmpty(TQMXControlInfo *) override { return !AnyPicked(); }
    TQMXGrade Judge(TQMXControlInfo *info) override;
    // What was picked, as SaveResponse takes it, for the choice control's
    // own record; a single choice past the list (from damaged review data)
    // is no choice.
    void TakeAnswer(TQMXControlInfo *info) override;
    QMX_INPUT_OVERRIDES
    bool ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;
    bool ShowRightMessage(TQMXControlInfo *info) override;
    void ObjectNameChanged(const QString &oldName, const QString &newName) override;
    bool HasProperty(const QString &propName) const override;
    TQMXValue GetPropValue(const QString &propName) override;
    QString GetPropText(const QString &propName) override;
    bool GetBaseline(QWidget *, int &offset) override
    {
        offset = 0;
        return false;
    }
    bool CanAssignFrom(const TQMXNamedObject &source) const override;

    // Fills a choice control from the state (order, texts, captions,
    // pressed buttons); every placement refills it.
    void FillControl(TQMXMCControl *control);
    // Places the "hint" panel and the labels of the object again, so they
    // show the present state.
    void RefreshDisplays();

private:
    // The choice control of a record, or nullptr for any other control.
    static TQMXMCControl *choiceControl(TQMXControlInfo *info);
    // Takes the chosen flags (several answers) or Selected from Picked;
    // answers whether any choice is picked.
    bool takePicked();
    void log(const QString &line);
    QStringList labelsWhere(bool (*test)(const TQMXMCAnswer &)) const;

    std::vector<std::unique_ptr<TQMXMCAnswer>> m_answers;
    TQMXMessage m_defaultMessage;
    std::unique_ptr<TQMXMessage> m_rightMessage;
};
