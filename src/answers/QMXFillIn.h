// The drop-down fill-in ("fillin"): a blank in problem text that the
// student fills by choosing one of a list of choices, like a combo box in a
// sentence. The object keeps the choices, which one is correct, the
// student's choice and the order the list shows them in (shuffled per
// student when asked, kept in the review data), and grades by index.
//
// Placed controls: "B1" is the drop-down box (TQMXFillInControl, graded);
// "B1.output" and "B1.response" are read-only labels of the correct choice
// and of the student's choice.
#pragma once

#include "answers/QMXAnsweredPopup.h"
#include "problem/QMXInputObject.h"
#include "problem/QMXInputOverrides.h"
#include "utils/KXOrder.h"

#include <memory>
#include <vector>

class QKeyEvent;
class TQMXFillIn;
class TQMXFillInControl;
class TfrmResponseHint;

// One choice of a fill-in: its text as written (references "~name" and,
// with formulas, equation text) and the feedback shown when it is chosen.
class TQMXFillInChoice
{
public:
    explicit TQMXFillInChoice(TQMXFillIn *owner);
    TQMXFillIn *Owner;
    QString Value;
    // Shown when this choice is chosen and wrong, or when it is the correct
    // choice and right.
    TQMXMessage Message;
};

class TQMXFillIn : public TQMXInputObject
{
    Q_OBJECT
public:
    explicit TQMXFillIn(TQMXObjectHolder *holder);
    ~TQMXFillIn() override;

    enum TAlign : std::uint8_t { alLeft = 0, alRight = 1, alCenter = 2 };

    std::vector<std::unique_ptr<TQMXFillInChoice>> Choices;
    int CorrectIndex = -1;
    int SelectedIndex = -1; // the graded (or saved) choice
    // The choice the box shows chosen, as the box pushed it (-1: none);
    // grading takes it as the student's choice.
    int Picked = -1;
    // Entry k: the index in Choices of the choice shown at list position
    // k + 1 (position 0 is the blank row). Empty until made.
    KXOrder::Order Order;
    bool Shuffle = false;            // "shuffle"
    bool StateLoaded = false;        // review data loaded: ResetValue keeps it
    bool UseFormulas = false;        // "useformulas"
    bool InterpretFunctions = false; // "interpretfunctions"
    TAlign Align = alLeft;           // "align"

    int ChoiceCount() const { return int(Choices.size()); }
    TQMXFillInChoice *AddChoice(const QString &value);
    // A negative index with choices gives 0, an index past the last gives
    // 0; without choices the index stays -1.
    void SetCorrect(int index);
    // The choice's value with references expanded; "" out of range. A value
    // that fails to expand is logged and shown as written.
    QString ChoiceText(int index);
    // Makes the display order unless it already has one entry per choice.
    void MakeOrder();
    bool IsSocratic() const;

    // Takes the box's choice as the student's (the box's change hook); a
    // locked box shows answers and pushes nothing.
    void TakePick(int choice);

    // ---- the protocol: what differs from the input-object base ----
    void StepNameChanged(const QString &oldName, const QString &newName) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void Calculate() override { MakeOrder(); }
    void ResetValue() override;
    void Clear() override;
    void Reset() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    int GetMaxTries() override;
    bool IsEmpty(TQMXControlInfo *) override { return Picked < 0; }
    // A list without choices cannot be answered: it takes no part in "all
    // answered", grading or the points.
    bool IsGraded(TQMXControlInfo *info) override { return !Choices.empty() && TQMXInputObject::IsGraded(info); }
    bool CannotBeAnswered(TQMXControlInfo *info) override
    {
        return Choices.empty() && info && info->PropPath.isEmpty();
    }
    TQMXGrade Judge(TQMXControlInfo *info) override;
    QMX_INPUT_OVERRIDES
    bool ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) override;
    bool ShowRightMessage(TQMXControlInfo *info) override;
    TQMXValue GetResponse() override;
    TQMXValue GetOutput() override;
    bool GetBaseline(QWidget *control, int &offset) override;
    bool CanAssignFrom(const TQMXNamedObject &source) const override;

    // ---- the control's side (QMXFillInDisplay.cpp) ----
    // White with a flat frame in the active border colour while open; the
    // answered colour throughout once locked.
    void SetColors(TQMXFillInControl *control);
    // The key handler of the box: swallows every key while the problem
    // checks; Enter submits when every answer is given, else moves on to
    // the next answer. True when the key was used.
    bool ControlKeyPress(TQMXFillInControl *control, QKeyEvent *e);
    // The box committed a choice (its change hook): the choice is pushed to
    // the object, the problem hears of it and the text around the box
    // reflows.
    void ControlChanged(TQMXFillInControl *control);
    // The "You answered" popup, made on the first hover of a locked wrong
    // box; Rollover is nullptr until then.
    TQMXAnsweredPopup &AnsweredPopup() { return m_answeredPopup; }
    TfrmResponseHint *Rollover() const;

private:
    void log(const QString &line);
    void readChoice(const xml::XmlElement &element);
    void copyChoicesFrom(const QString &sourceName);
    void warnChoiceEquations();
    TfrmResponseHint *MakeRollover();

    TQMXAnsweredPopup m_answeredPopup;
};
