/*
 * Keeps the choices of a drop-down blank in a sentence, reads and writes them as XML, stores the
 * student's answer in the review data and grades it. A choice made in the box arrives through
 * TakePick in Picked; SaveResponse copies it to SelectedIndex, which Judge compares with
 * CorrectIndex and the feedback methods use to find a message. All three are indexes in Choices,
 * while the shuffled display order lives apart in Order, so shuffling never touches grading.
 * ReadXml has to run before LoadState, which checks the saved order and index against the choices
 * present.
 */
#include "answers/QMXFillIn.h"

#include "answers/QMXFillInControl.h"
#include "equation/frmResponseHint.h"
#include "platform/random/Random.h"
#include "utils/KXQuote.h"
#include "problem/AttrParsers.h"
#include "problem/QMXMarkupChecks.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <QSet>

namespace {

const QStringList &alignWords()
{
    // The positions must match the values of TAlign: ReadXml casts the position found to TAlign,
    // and WriteXml uses Align as an index here.
    static const QStringList words{"Left", "Right", "Center"};
    return words;
}

QString exceptionText(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

TQMXFillInChoice::TQMXFillInChoice(TQMXFillIn *owner) : Owner(owner), Message(owner ? owner->Problem() : nullptr) {}

TQMXFillIn::TQMXFillIn(TQMXObjectHolder *holder)
    : TQMXInputObject(holder), m_answeredPopup([this]() -> QWidget * { return MakeRollover(); })
{
    Tag = QStringLiteral("fillin");
}

TQMXFillIn::~TQMXFillIn() = default;

void TQMXFillIn::log(const QString &line)
{
    if (Problem())
        Problem()->LogMessage(line);
}

bool TQMXFillIn::IsSocratic() const { return Problem() && Problem()->ProblemType == qmxSocraticEx; }

// ---- choices ----

TQMXFillInChoice *TQMXFillIn::AddChoice(const QString &value)
{
    auto choice = std::make_unique<TQMXFillInChoice>(this);
    choice->Value = value;
    Choices.push_back(std::move(choice));
    // The first choice added counts as correct until SetCorrect names another, so a filled list
    // has a correct index. The pointer returned stays good while more choices are added, as the
    // vector holds owning pointers, but not after Choices is cleared.
    if (CorrectIndex < 0)
        CorrectIndex = 0;
    return Choices.back().get();
}

void TQMXFillIn::SetCorrect(int index)
{
    if (Choices.empty()) {
        CorrectIndex = -1;
        return;
    }
    CorrectIndex = index < 0 || index >= ChoiceCount() ? 0 : index;
}

QString TQMXFillIn::ChoiceText(int index)
{
    if (index < 0 || index >= ChoiceCount())
        return {};
    const QString &value = Choices[size_t(index)]->Value;
    TQMXProblemContext *context = Problem() ? Problem()->ExprContext() : nullptr;
    if (!context)
        return value;
    try {
        return context->ExpandReferencesEx(value, UseFormulas ? erPlainCNum | erSymbolicEq : erPlainCNum);
    } catch (const std::exception &e) {
        // The log counts choices from 1, whereas the "correct" attribute counts from 0.
        log(QStringLiteral("Error expanding choice %1 of fill-in <%2>: %3")
                .arg(QString::number(index + 1), Name(), exceptionText(e)));
        return value;
    }
}

void TQMXFillIn::MakeOrder()
{
    const int n = ChoiceCount();
    // Calculate comes here each time, so an order that fits, whether made earlier or loaded, must
    // stay; otherwise the list would be reshuffled under the student.
    if (KXOrder::IsPermutation(Order, n))
        return;
    if (Shuffle) {
        Random &random = Problem() ? Problem()->ExprContext()->RandomSource() : Random::global();
        Order = KXOrder::Shuffle(n, random);
        return;
    }
    Order.resize(size_t(n));
    for (int k = 0; k < n; ++k)
        Order[size_t(k)] = k;
}

// ---- XML ----

void TQMXFillIn::readChoice(const xml::XmlElement &element)
{
    TQMXFillInChoice *choice = AddChoice(element.attribute("value"));
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("msg"))
            choice->Message.ReadXml(child);
}

void TQMXFillIn::copyChoicesFrom(const QString &sourceName)
{
    if (sourceName.isEmpty() || !Holder())
        return;
    // Only a fill-in read before this one: a later one has no choices yet.
    auto *source = qobject_cast<TQMXFillIn *>(Holder()->Find(sourceName));
    if (!source || source == this || Holder()->IndexOf(source) > Holder()->IndexOf(this)) {
        log(QStringLiteral("[Warning] Fill-in <%1>: choicesource <%2> is not a fill-in defined before it; no "
                           "choices copied.")
                .arg(Name(), sourceName));
        return;
    }
    // Only the texts are copied; the messages stay with the source. Copied choices stand before
    // the fill-in's own ones, and "correct" counts them too: after two copied choices, the first
    // own choice has index 2.
    for (const auto &choice : source->Choices)
        AddChoice(choice->Value);
}

void TQMXFillIn::ReadXml(const xml::XmlElement &element)
{
    TQMXInputObject::ReadXml(element);
    Choices.clear();
    // CorrectIndex must be -1 here, as AddChoice sets it to 0 only from a negative value.
    CorrectIndex = SelectedIndex = Picked = -1;
    Order.clear();
    Shuffle = AttrToBool(element.attribute("shuffle"), false);
    UseFormulas = AttrToBool(element.attribute("useformulas"), false);
    InterpretFunctions = AttrToBool(element.attribute("interpretfunctions"), false);
    Align = TAlign(AttrToEnum(element.attribute("align"), alignWords(), alLeft));
    copyChoicesFrom(element.attribute("choicesource"));
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("choice"))
            readChoice(child);
    const QString correct = element.attribute("correct").trimmed();
    // This has to follow both the copied and the own choices, because the index is checked against
    // their final count.
    SetCorrect(AttrToInt(correct, -1));
    // At most one of these warnings is given. The last compares the index kept with the text
    // written: with three choices, "5" falls back to index 0, and "0" differs from "5".
    if (Choices.empty())
        Warn(QStringLiteral("Fill-in <%1> has no choices; it shows an empty box and is left out of grading.")
                 .arg(Name()));
    else if (!element.hasAttribute("correct"))
        Warn(QStringLiteral("Fill-in <%1> names no correct choice (no correct=\"...\", counted from 0); the first "
                            "choice is graded correct.")
                 .arg(Name()));
    else if (correct.isEmpty() || QString::number(CorrectIndex) != correct)
        Warn(QStringLiteral("Fill-in <%1>: correct=\"%2\" is not one of its %3 choices (0 to %4); the first choice is "
                            "graded correct.")
                 .arg(Name(), correct, QString::number(ChoiceCount()), QString::number(ChoiceCount() - 1)));
    if (UseFormulas)
        warnChoiceEquations();
}

// With useformulas each choice is an equation: one the equation reader
// cannot read shows as "!!ERROR" in the list, so it is named at load, once
// a text.
void TQMXFillIn::warnChoiceEquations()
{
    QSet<QString> seen;
    const QString head = QStringLiteral("Fill-in <%1>: ").arg(Name());
    for (const auto &choice : Choices)
        WarnEquationText(*this, head, "the choice \"%1\"", choice->Value, "!!ERROR", seen);
}

void TQMXFillIn::WriteXml(xml::XmlElement &element)
{
    TQMXInputObject::WriteXml(element);
    if (CorrectIndex >= 0)
        element.setAttribute("correct", QString::number(CorrectIndex));
    if (Shuffle)
        element.setAttribute("shuffle", QStringLiteral("1"));
    if (UseFormulas)
        element.setAttribute("useformulas", QStringLiteral("1"));
    if (InterpretFunctions)
        element.setAttribute("interpretfunctions", QStringLiteral("1"));
    if (Align != alLeft)
        element.setAttribute("align", alignWords().at(Align));
    // Copied choices are written out like the fill-in's own, and no "choicesource" is written
    // here, so reading the result back does not add them twice.
    for (const auto &choice : Choices) {
        xml::XmlElement e = element.appendElement(QStringLiteral("choice"));
        e.setAttribute("value", choice->Value);
        if (choice->Message.NamesSteps()) {
            xml::XmlElement msg = e.appendElement(QStringLiteral("msg"));
            choice->Message.WriteXml(msg);
        }
    }
}

bool TQMXFillIn::CanAssignFrom(const TQMXNamedObject &source) const
{
    return qobject_cast<const TQMXFillIn *>(&source) != nullptr;
}

// ---- state ----

void TQMXFillIn::ResetValue()
{
    // Leaves before the base class resets as well, so the loaded answer and order both survive.
    if (StateLoaded)
        return;
    TQMXInputObject::ResetValue();
    SelectedIndex = Picked = -1;
    // An empty order makes the next MakeOrder build a new one.
    Order.clear();
}

void TQMXFillIn::Clear()
{
    TQMXInputObject::Clear();
    Choices.clear();
    CorrectIndex = SelectedIndex = Picked = -1;
    Order.clear();
}

void TQMXFillIn::Reset()
{
    TQMXInputObject::Reset();
    // Unlike ResetValue, this keeps Order, so the list shows its choices in the same places
    // afterwards.
    SelectedIndex = Picked = -1;
}

xml::XmlElement TQMXFillIn::SaveState(xml::XmlElement &reviewParent)
{
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    // The value is an index in Choices, not a list position: with the order 2, 0, 1, a saved 2 is
    // the first row below the blank one. A pick that SaveResponse has not yet taken is not saved.
    data.setAttribute("value", QString::number(SelectedIndex));
    data.setAttribute("order", KXOrder::ToText(Order));
    return data;
}

void TQMXFillIn::LoadState(const xml::XmlElement &element)
{
    StateLoaded = true;
    const QString order = element.attribute("order");
    if (order.trimmed().isEmpty()) {
        // Saved before orders were kept: the content order.
        Shuffle = false;
        Order.clear();
    } else if (auto parsed = KXOrder::Parse(order, ChoiceCount())) {
        Order = *parsed;
    } else {
        // A damaged order never becomes an index: a new one is made.
        log(QStringLiteral("[Warning] Fill-in <%1>: the saved order \"%2\" is not an order of its %3 choices; "
                           "a new order is used.")
                .arg(Name(), order.left(80), QString::number(ChoiceCount())));
        Order.clear();
    }
    const int value = AttrToInt(element.attribute("value"), -1);
    // -1 is valid and means no answer; with three choices, -1 to 2 are accepted.
    if (value < -1 || value >= ChoiceCount()) {
        log(QStringLiteral("[Warning] Fill-in <%1>: the saved choice %2 does not exist; the answer is empty.")
                .arg(Name(), QString::number(value)));
        SelectedIndex = -1;
    } else {
        SelectedIndex = value;
    }
    // The box's choice must follow the loaded answer, or the next SaveResponse would replace it
    // with none.
    Picked = SelectedIndex;
}

// ---- grading ----

int TQMXFillIn::GetMaxTries()
{
    if (MaxTries > 0)
        return MaxTries;
    // After all wrong choices but the correct one are used up, a further try tells nothing. A
    // default of 5 gives 2 tries for three choices and 1 for two; the outer limit keeps 1 for a
    // list of one or none.
    return std::max(1, std::min(GetDefaultMaxTries(), ChoiceCount() - 1));
}

void TQMXFillIn::TakePick(int choice)
{
    if (!Locked)
        Picked = choice;
}

void TQMXFillIn::SaveResponse(TQMXControlInfo *)
{
    // While input is not accepted, the earlier answer stays as it is.
    if (AcceptsInput())
        SelectedIndex = Picked >= 0 && Picked < ChoiceCount() ? Picked : -1;
}

TQMXGrade TQMXFillIn::Judge(TQMXControlInfo *)
{
    // Indexes are compared, not texts, so a second choice with the same text as the correct one is
    // graded incorrect. Without choices both indexes are -1 and would match; IsGraded keeps such a
    // list out of grading.
    TQMXGradeCode result;
    if (SelectedIndex == CorrectIndex)
        result = gcCorrect;
    else if (SelectedIndex == -1)
        result = gcEmpty;
    else
        result = gcIncorrect;
    return AllOrNothing(result);
}

// ---- feedback ----

bool TQMXFillIn::ShowWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    // Set first, so the caller has a defined result. A choice's own message goes before the
    // default one, which also serves when nothing is selected.
    modalResult = 0;
    if (SelectedIndex >= 0 && SelectedIndex < ChoiceCount()) {
        TQMXMessage &message = Choices[size_t(SelectedIndex)]->Message;
        if (message.NamesSteps()) {
            modalResult = message.Show(modal);
            return true;
        }
    }
    return Key().ShowDefaultWrongMessage(modal, modalResult);
}

bool TQMXFillIn::ShowRightMessage(TQMXControlInfo *info)
{
    if (CorrectIndex >= 0 && CorrectIndex < ChoiceCount()) {
        TQMXMessage &message = Choices[size_t(CorrectIndex)]->Message;
        if (message.NamesSteps()) {
            // The same message object serves right and wrong answers, so it is marked before it is
            // shown.
            message.IsCorrectMessage = true;
            message.Show(true);
            return true;
        }
    }
    return TQMXInputObject::ShowRightMessage(info);
}

void TQMXFillIn::StepNameChanged(const QString &oldName, const QString &newName)
{
    TQMXInputObject::StepNameChanged(oldName, newName);
    // Every choice is renamed, not just the chosen one, since WriteXml writes all their messages.
    for (auto &choice : Choices)
        choice->Message.RenameStep(oldName, newName);
}

// ---- properties ----

TQMXValue TQMXFillIn::GetResponse() { return ChoiceText(SelectedIndex); }

// Without choices the index is -1, and ChoiceText answers an empty text.
TQMXValue TQMXFillIn::GetOutput() { return ChoiceText(CorrectIndex); }
