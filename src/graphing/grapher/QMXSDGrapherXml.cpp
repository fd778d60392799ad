// The drawing grapher's element, the "object" elements of its sample answer
// and saved drawing, and its review state.
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "utils/KXStrUtils.h"

#include <cmath>

namespace {

// The order must match TQMXSnapMode's values, because reading casts a word's index to the enum and
// writing uses the enum as an index here. Moving a word would change the meaning of saved files in
// both directions.
constexpr const char *kSnapWords[] = {"grid", "none", "custom"};

} // namespace

// ---- conversions ----

void TQMXSDGrapher::ReadAnswerObjects(const xml::XmlElement &element, TQMXEditObjectList &list)
{
    // Used for the sample answer in ReadXml and for the student's drawing in LoadState. An object
    // of an unknown type is left out without an error; LoadState notices it afterwards by
    // comparing counts.
    for (const xml::XmlElement &child : element.childElements()) {
        if (!child.hasTag("object"))
            continue;
        std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(child.attribute("type"), this);
        if (!object)
            continue;
        // The object joins the list before it reads itself, so if reading raises, it stays there
        // with whatever it had taken in. After the move the local pointer is null, hence the
        // access through the list.
        list.push_back(std::move(object));
        list.back()->ReadXml(child);
    }
}

// ---- XML ----

std::unique_ptr<TQMXMessage> TQMXSDGrapher::CreateMessage() { return std::make_unique<TQMXSDMessage>(Problem(), this); }

void TQMXSDGrapher::ReadXml(const xml::XmlElement &element)
{
    TQMXInputObject::ReadXml(element);
    GraphName = element.attribute("graph");
    ClearGraph = AttrToBool(element.attribute("clear"), false);
    SampleAnswer = AttrToBool(element.attribute("sampleanswer"), false);
    FormulaLabels = AttrToBool(element.attribute("formulalabels"), false);
    HidePointValues = AttrToBool(element.attribute("hidepointvalues"), false);
    // Set first, so that a missing or unknown word leaves the grid mode. A word matches in any
    // case: "Custom" is found at index 2.
    Snap = TQMXSnapMode::Grid;
    const QString snap = element.attribute("snap");
    for (size_t i = 0; i < std::size(kSnapWords); ++i)
        if (snap.compare(QLatin1String(kSnapWords[i]), Qt::CaseInsensitive) == 0)
            Snap = TQMXSnapMode(i);
    SnapX = AttrToFloat(element.attribute("snapx"), 0);
    SnapY = AttrToFloat(element.attribute("snapy"), 0);
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("reqobject")) {
            auto object = std::make_unique<TQMXSDObject>();
            object->ReadXml(child);
            m_required.push_back(std::move(object));
        } else if (child.hasTag("rule")) {
            // The rule needs the grapher as its owner, since its condition may refer to drawn
            // objects. The element is read by the rule's message, which holds both condition and
            // steps.
            auto rule = std::make_unique<TQMXSDRule>(this);
            rule->Message->ReadXml(child);
            m_rules.push_back(std::move(rule));
        } else if (child.hasTag("answer")) {
            ReadAnswerObjects(child, m_samples);
        } else if (child.hasTag("label")) {
            const QString value = child.attribute("value").trimmed();
            if (!value.isEmpty())
                Labels.append(value);
        }
    }
}

// Attributes that equal the defaults assumed by ReadXml are left out, so a change of default must
// be made in both methods.
void TQMXSDGrapher::WriteXml(xml::XmlElement &element)
{
    TQMXInputObject::WriteXml(element);
    if (!GraphName.trimmed().isEmpty())
        element.setAttribute("graph", GraphName);
    if (ClearGraph)
        element.setAttribute("clear", QStringLiteral("1"));
    if (SampleAnswer)
        element.setAttribute("sampleanswer", QStringLiteral("1"));
    if (Snap != TQMXSnapMode::Grid)
        element.setAttribute("snap", QLatin1String(kSnapWords[size_t(Snap)]));
    // Tests the magnitude, so a negative step is written too, while rounding residue around zero
    // counts as unset and reads back as 0.
    if (std::fabs(SnapX) > 1e-12)
        element.setAttribute("snapx", FormatSignificant(6, SnapX));
    if (std::fabs(SnapY) > 1e-12)
        element.setAttribute("snapy", FormatSignificant(6, SnapY));
    if (FormulaLabels)
        element.setAttribute("formulalabels", QStringLiteral("1"));
    if (HidePointValues)
        element.setAttribute("hidepointvalues", QStringLiteral("1"));
    for (const auto &object : m_required) {
        xml::XmlElement child = element.appendElement(QStringLiteral("reqobject"));
        object->WriteXml(child);
    }
    for (const auto &rule : m_rules) {
        // A rule with a blank condition is dropped on saving, together with its steps.
        if (rule->Message->Condition.trimmed().isEmpty())
            continue;
        xml::XmlElement child = element.appendElement(QStringLiteral("rule"));
        rule->Message->WriteXml(child);
    }
    if (!m_samples.empty()) {
        xml::XmlElement answer = element.appendElement(QStringLiteral("answer"));
        for (const auto &object : m_samples) {
            xml::XmlElement child = answer.appendElement(QStringLiteral("object"));
            object->WriteXml(child);
        }
    }
    for (const QString &label : Labels) {
        if (label.trimmed().isEmpty())
            continue;
        element.appendElement(QStringLiteral("label")).setAttribute("value", label);
    }
}

// ---- review state ----

xml::XmlElement TQMXSDGrapher::SaveState(xml::XmlElement &reviewParent)
{
    // The children have the same form as those of "answer", which lets LoadState read them back
    // with ReadAnswerObjects.
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    for (const auto &object : m_drawn) {
        xml::XmlElement child = data.appendElement(QStringLiteral("object"));
        object->WriteXml(child);
    }
    return data;
}

void TQMXSDGrapher::LoadState(const xml::XmlElement &element)
{
    m_current = &m_drawn;
    // Besides removing the old drawing, this makes the list's size a count of what this load
    // restored, which the comparison below depends on.
    m_drawn.clear();
    // What can be read stays; what cannot is reported, since it is the
    // student's work that is missing.
    try {
        ReadAnswerObjects(element, m_drawn);
        // With five saved objects, one of them of an unknown type, four are in the list and the
        // message says "1 of 5".
        const qsizetype saved = element.childElements("object").size();
        if (qsizetype(m_drawn.size()) < saved)
            log(QStringLiteral("[Warning] The saved drawing of <%1> was not restored completely: %2 of %3 objects "
                               "could not be read.")
                    .arg(Name())
                    .arg(saved - qsizetype(m_drawn.size()))
                    .arg(saved));
    } catch (const std::exception &e) {
        // An exception ends the reading, so the objects after the failing one are not tried. Those
        // already in the list remain.
        log(QStringLiteral("[Warning] The saved drawing of <%1> was not restored completely: %2")
                .arg(Name(), QString::fromUtf8(e.what())));
    }
    // Reached after a complete and an incomplete restore alike. The empty flag follows what was
    // actually restored, not what was saved.
    Graded = true;
    SetEmpty(m_drawn.empty());
}

