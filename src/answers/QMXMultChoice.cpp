// The multiple choice's content: its element, the choices, the display
// order, labels, the review state and the properties.
#include "answers/QMXMultChoice.h"

#include <algorithm>

#include "platform/random/Random.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXOrder.h"

namespace {

// Keeps a multiple choice's data in step across its XML element, its shuffled display and its
// saved review data. Order maps a display position to an index in m_answers, while Selected,
// Picked and the saved choices count by choice index, so a new shuffle does not change what they
// mean. An empty Order is the request for a new draw, which the next EnsureOrder carries out;
// OrderRestored protects a loaded order from ResetValue but not from Regenerate. LoadState checks
// against the present choices, so ReadXml has to run before it.
const QStringList &distractorWords()
{
    // A word's place in the list is its TQMXDistractor value ("number" at 2 is dsNumber), so the
    // list must keep the order of the enum.
    static const QStringList words{QStringLiteral("none"), QStringLiteral("letter"), QStringLiteral("number")};
    return words;
}


// More choices than this in one saved list cannot be real; the rest of such
// a list is not read.
constexpr int kMaxSavedItems = 10000;

} // namespace

TQMXMultChoice::TQMXMultChoice(TQMXObjectHolder *holder) : TQMXInputObject(holder), m_defaultMessage(nullptr)
{
    Tag = QStringLiteral("multchoice");
    // A new question starts with four empty choices, the first marked correct by AddAnswer.
    // ReadXml discards them before it adds its own.
    for (int i = 0; i < 4; ++i)
        AddAnswer();
}

TQMXMultChoice::~TQMXMultChoice() = default;

void TQMXMultChoice::log(const QString &line)
{
    // A line logged while the object has no problem is dropped.
    if (Problem())
        Problem()->LogMessage(line);
}

bool TQMXMultChoice::IsSocratic() const { return Problem() && Problem()->ProblemType == qmxSocraticEx; }

bool TQMXMultChoice::CanAssignFrom(const TQMXNamedObject &source) const
{
    return qobject_cast<const TQMXMultChoice *>(&source) != nullptr;
}

// ---- choices ----

TQMXMCAnswer *TQMXMultChoice::AddAnswer(int position)
{
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. With
    // four choices, position 1 inserts before the second, while -1, 4 or 9 append.
    auto answer = std::make_unique<TQMXMCAnswer>(this);
    TQMXMCAnswer *raw = answer.get();
    if (position < 0 || position >= GetAnswerCount())
        m_answers.push_back(std::move(answer));
    else
        m_answers.insert(m_answers.begin() + position, std::move(answer));
    // The count already includes the new choice, so this holds for the first one added to an empty
    // list, not for later ones.
    if (GetAnswerCount() == 1)
        raw->Correct = true;
    return raw;
}

TQMXMCAnswer *TQMXMultChoice::GetAnswer(int index) const
{
    // Selected is -1 when nothing is chosen, and callers pass it here unchecked, so an index
    // outside the list has to give nullptr.
    return index >= 0 && index < GetAnswerCount() ? m_answers[size_t(index)].get() : nullptr;
}

int TQMXMultChoice::IndexOf(const TQMXMCAnswer *answer) const
{
    for (int i = 0; i < GetAnswerCount(); ++i)
        if (m_answers[size_t(i)].get() == answer)
            return i;
    return -1;
}

TQMXMessage *TQMXMultChoice::GetRightMessage()
{
    // Made on first request. WriteXml, SetProblem and StepNameChanged test the pointer instead of
    // calling this, so they do not create a message the question never had.
    if (!m_rightMessage) {
        m_rightMessage = std::make_unique<TQMXMessage>(Problem());
        m_rightMessage->IsCorrectMessage = true;
    }
    return m_rightMessage.get();
}

void TQMXMultChoice::SetProblem(TQMXProblem *problem)
{
    TQMXInputObject::SetProblem(problem);
    m_defaultMessage.SetProblem(problem);
    if (m_rightMessage)
        m_rightMessage->SetProblem(problem);
    for (auto &a : m_answers)
        a->Message.SetProblem(problem);
}

void TQMXMultChoice::StepNameChanged(const QString &oldName, const QString &newName)
{
    if (m_rightMessage)
        m_rightMessage->RenameStep(oldName, newName);
    m_defaultMessage.RenameStep(oldName, newName);
    for (auto &a : m_answers)
        a->Message.RenameStep(oldName, newName);
}

void TQMXMultChoice::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    // Controls embedded in a choice's text name the object in their data.
    const QString from = QStringLiteral("name='") + oldName;
    // The match must end in a quote or a dot, so that renaming M1 changes name='M1' and
    // name='M1.hint' but leaves name='M10' alone.
    const QString to = QStringLiteral("name='") + newName;
    for (auto &a : m_answers) {
        for (const QChar end : {QLatin1Char('\''), QLatin1Char('.')})
            a->Text.replace(from + end, to + end, Qt::CaseInsensitive);
    }
}

// ---- XML ----

void TQMXMultChoice::ReadXml(const xml::XmlElement &element)
{
    // Its messages are its own elements, not the base's answer key.
    TQMXNamedObject::ReadXml(element);
    // The order goes with the choices, since its entries are indexes into the old list.
    m_answers.clear();
    Order.clear();
    Columns = AttrToInt(element.attribute("columns"), 1);
    Distractor = TQMXDistractor(AttrToEnum(element.attribute("distractor"), distractorWords(), dsLetter));
    MaxTries = AttrToInt(element.attribute("maxtries"), 0);
    ButtonsOnTop = element.attribute("distpos").compare(QLatin1String("top"), Qt::CaseInsensitive) == 0;
    CenterButtons = element.attribute("distalignment").compare(QLatin1String("centerleft"), Qt::CaseInsensitive) == 0;
    MultiAnswers = AttrToBool(element.attribute("multianswers"), false);
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("answer")) {
            TQMXMCAnswer *answer = AddAnswer();
            // AddAnswer marks a lone choice correct; that mark is removed so that the element
            // decides, even for the first choice.
            answer->Correct = false;
            answer->ReadXml(child);
        } else if (child.hasTag("msgright")) {
            GetRightMessage()->ReadXml(child);
        } else if (child.hasTag("defmsg")) {
            m_defaultMessage.SetProblem(Problem());
            m_defaultMessage.ReadXml(child);
        }
    }
    // A question without choices can never be answered: the author hears of
    // it when the problem loads.
    if (m_answers.empty()) {
        const QString text = QStringLiteral("[Warning] Multiple choice <%1> has no choices; it cannot be answered "
                                            "and is left out of grading.")
                                 .arg(Name());
        (Problem() ? Problem()->Messages() : Messages()).append(text);
    } else if (std::none_of(m_answers.begin(), m_answers.end(), [](const auto &a) { return a->Correct; })) {
        // Nothing chosen could be right, and the final message would name
        // the first choice as the answer it grades wrong.
        const QString text = QStringLiteral("[Warning] Multiple choice <%1> marks no choice correct (no <answer "
                                            "correct=\"1\">); every answer is graded wrong.")
                                 .arg(Name());
        (Problem() ? Problem()->Messages() : Messages()).append(text);
    }
}

void TQMXMultChoice::WriteXml(xml::XmlElement &element)
{
    // Its own attribute order and message elements, not the base's.
    TQMXNamedObject::WriteXml(element);
    // Settings at their default are left out, and ReadXml falls back to the same defaults: one
    // column writes nothing and reads back as 1.
    if (Columns != 1)
        element.setAttribute("columns", QString::number(Columns));
    if (Distractor != dsLetter)
        element.setAttribute("distractor", distractorWords().value(Distractor));
    if (MaxTries > 0)
        element.setAttribute("maxtries", QString::number(MaxTries));
    if (ButtonsOnTop)
        element.setAttribute("distpos", QStringLiteral("top"));
    if (CenterButtons)
        element.setAttribute("distalignment", QStringLiteral("centerleft"));
    if (MultiAnswers)
        element.setAttribute("multianswers", QStringLiteral("1"));
    if (m_defaultMessage.NamesSteps()) {
        xml::XmlElement msg = element.appendElement(QStringLiteral("defmsg"));
        m_defaultMessage.WriteXml(msg);
    }
    if (m_rightMessage && m_rightMessage->NamesSteps()) {
        xml::XmlElement msg = element.appendElement(QStringLiteral("msgright"));
        m_rightMessage->WriteXml(msg);
    }
    for (const auto &a : m_answers) {
        xml::XmlElement child = element.appendElement(QStringLiteral("answer"));
        a->WriteXml(child);
    }
}

// ---- order ----

void TQMXMultChoice::EnsureOrder()
{
    // Repeated calls keep the order already drawn, so creating, calculating and filling can each
    // call this without reshuffling. With no choices, the empty order already counts as complete.
    if (int(Order.size()) == GetAnswerCount())
        return;
    std::vector<bool> fixed;
    for (const auto &a : m_answers)
        fixed.push_back(a->Fixed);
    Random &random = Problem() ? Problem()->ExprContext()->RandomSource() : Random::global();
    Order = KXOrder::Shuffle(fixed, random);
}

TQMXMCAnswer *TQMXMultChoice::AnswerAt(int position) const
{
    if (position < 0 || position >= int(Order.size()))
        return nullptr;
    // With Order 2, 0, 1, position 0 shows choice 2 and position 1 shows choice 0.
    return GetAnswer(Order[size_t(position)]);
}

void TQMXMultChoice::Regenerate()
{
    // A new instance gives up even an order restored from review data, unlike ResetValue.
    OrderRestored = false;
    Order.clear();
}

void TQMXMultChoice::ResetValue()
{
    // A restored order survives, so a review goes on showing the choices as the student saw them.
    if (!OrderRestored)
        Order.clear();
}

void TQMXMultChoice::Clear()
{
    TQMXInputObject::Clear();
    m_answers.clear();
    Order.clear();
}

void TQMXMultChoice::Reset()
{
    TQMXInputObject::Reset();
    // Only the student's choice is forgotten here; the order is left as it is.
    Selected = -1;
    for (auto &a : m_answers)
        a->Chosen = false;
    Picked.clear();
}

int TQMXMultChoice::GetMaxTries()
{
    if (MaxTries > 0)
        return MaxTries;
    int byType = 3;
    if (Problem() && Problem()->ProblemType == qmxGuidedSolution)
        byType = 2;
    // A limit set by the author is returned uncapped above. Otherwise at least one choice stays
    // untried: four choices give 3 tries (2 in a guided solution), three give 2, and two, one or
    // none give 1.
    return std::max(1, std::min(byType, GetAnswerCount() - 1));
}

// ---- review state ----

xml::XmlElement TQMXMultChoice::SaveState(xml::XmlElement &reviewParent)
{
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    data.setAttribute("order", KXOrder::ToText(Order));
    if (MultiAnswers) {
        QStringList chosen;
        // Choice indexes are saved, not display positions: the first and third choices give "0,2"
        // wherever they were shown. With none chosen the attribute is written empty, which still
        // tells LoadState which form to read.
        for (int i = 0; i < GetAnswerCount(); ++i)
            if (m_answers[size_t(i)]->Chosen)
                chosen << QString::number(i);
        data.setAttribute("multiresponses", chosen.join(QLatin1Char(',')));
    } else {
        data.setAttribute("value", QString::number(Selected));
    }
    return data;
}

void TQMXMultChoice::LoadState(const xml::XmlElement &element)
{
    // A saved order is used only when it is an order of these choices; a
    // damaged one is reported and a new order drawn, so the student's work
    // still loads.
    OrderRestored = false;
    if (const std::optional<QString> saved = element.attributeIfPresent("order")) {
        if (std::optional<KXOrder::Order> order = KXOrder::Parse(*saved, GetAnswerCount())) {
            Order = *order;
            OrderRestored = true;
        } else {
            // A blank order is replaced without a warning; other damaged text is quoted in the
            // log, cut to 60 characters.
            if (!saved->trimmed().isEmpty()) {
                const QString shown = saved->size() > 60 ? saved->left(60) + QStringLiteral("...") : *saved;
                log(QStringLiteral("[Warning] The saved order \"%1\" of <%2> is not an order of %3 choices; a new "
                                   "order is drawn.")
                        .arg(shown, Name(), QString::number(GetAnswerCount())));
            }
            Order.clear();
        }
    } else {
        // Without a saved order the present one stays and counts as restored, so ResetValue does
        // not clear it.
        OrderRestored = true;
    }
    for (auto &a : m_answers)
        a->Chosen = false;
    Selected = -1;
    // The attribute's presence decides the form, not MultiAnswers.
    if (const std::optional<QString> multi = element.attributeIfPresent("multiresponses")) {
        int read = 0;
        for (const QString &item : multi->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (++read > kMaxSavedItems)
                break;
            bool ok = false;
            const int index = item.trimmed().toInt(&ok);
            // Items that are no number or name no choice are skipped: with four choices, "0,x,9"
            // marks only choice 0.
            if (TQMXMCAnswer *a = ok ? GetAnswer(index) : nullptr)
                a->Chosen = true;
        }
    } else {
        // A missing value reads as -1, which means no choice and gives no warning. With four
        // choices, 4 or -2 is logged and becomes -1.
        const int value = AttrToInt(element.attribute("value"), -1);
        if (value < -1 || value >= GetAnswerCount())
            log(QStringLiteral("[Warning] The saved choice %1 of <%2> is not one of its %3 choices; it is dropped.")
                    .arg(QString::number(value), Name(), QString::number(GetAnswerCount())));
        Selected = GetAnswer(value) ? value : -1;
    }
    // Grading reads only Picked, so it has to be brought in line with the loaded choices.
    PickState();
}

