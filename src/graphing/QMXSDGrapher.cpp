/*
 * Keeps a drawing answer's content, its drawn objects and its wrong-answer messages. Content
 * passes through ReadXml into the lists and out again through WriteXml, while the student's
 * drawing travels separately through SaveState and LoadState. Lookups by name search the list
 * m_current points at and then the given plots. SaveResponse rebuilds those plots from the graph,
 * so it has to run before a lookup can find a given curve. The lists own their objects: a pointer
 * from a lookup or from AddRule is good only until its list is cleared.
 */
#include "graphing/QMXSDGrapher.h"

#include "expr/QMXExpression.h"
#include "graphing/GraphingKinds.h"
#include "graphing/QMXXYGraphEditPoint.h"
#include "graphing/QMXXYGraphEditShapes.h"
#include "graphing/QMXXYGraphLink.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXStrUtils.h"

#include <QLabel>
#include <cmath>

namespace {

// The position of a word is its TQMXSnapMode value, cast in ReadXml and used as an index in
// WriteXml, so the two orders must stay the same.
constexpr const char *kSnapWords[] = {"grid", "none", "custom"};

// Digits kept of a given curve's coordinates.
constexpr int kGivenCurveDigits = 4;

// Whether the text is a plain decimal number, which needs no parse.
bool isPlainNumber(const QString &text)
{
    // Empty text and text over 40 characters are left to the expression engine.
    if (text.isEmpty() || text.size() > 40)
        return false;
    bool digit = false;
    // A sign is accepted only at the start or right after an exponent letter, so "-2.5" and "1e-5"
    // pass while "3-2" is left as an expression. The test is loose: "1.2.3" passes too, and
    // EvaluatePointText falls back to the engine when the conversion then fails.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (!(c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E') ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                    (i == 0 || text[i - 1] == QLatin1Char('e') || text[i - 1] == QLatin1Char('E')))))
            return false;
    }
    // Without at least one digit, texts such as "-", "." or "e" would count as numbers.
    return digit;
}

// A negative index or one at or past the end appends. In a list of three, index 1 puts the item
// before the second entry, while -1 and 3 both add it last.
template <class List, class Item> void insertAt(List &list, Item item, int index)
{
    if (index < 0 || index >= int(list.size()))
        list.push_back(std::move(item));
    else
        list.insert(list.begin() + index, std::move(item));
}

} // namespace

TQMXSDGrapher::TQMXSDGrapher(TQMXObjectHolder *holder) : TQMXInputObject(holder)
{
    Tag = QStringLiteral("sdgrapher");
}

TQMXSDGrapher::~TQMXSDGrapher()
{
    // The edit objects ask this object for ranges and names while they go.
    m_current = &m_drawn;
    m_drawn.clear();
    m_samples.clear();
    m_givenPlots.clear();
}

void TQMXSDGrapher::log(const QString &line) const
{
    if (Problem())
        Problem()->LogMessage(line);
}

// ---- lists ----

void TQMXSDGrapher::AddRequiredObject(std::unique_ptr<TQMXSDObject> object, int index)
{
    insertAt(m_required, std::move(object), index);
}

void TQMXSDGrapher::AddRule(std::unique_ptr<TQMXSDRule> rule, int index) { insertAt(m_rules, std::move(rule), index); }

// The list keeps ownership. The returned pointer lets the caller fill in the rest of the rule.
TQMXSDRule *TQMXSDGrapher::AddRule(const QString &condition, const QStringList &steps)
{
    auto rule = std::make_unique<TQMXSDRule>(this);
    rule->Message->Condition = condition;
    rule->Message->Steps = steps;
    m_rules.push_back(std::move(rule));
    return m_rules.back().get();
}

void TQMXSDGrapher::ClearDrawnList()
{
    m_drawn.clear();
    SetEmpty(true);
}

// Takes ownership and makes this grapher the object's owner. A null object is ignored and leaves
// the empty state alone.
void TQMXSDGrapher::AddDrawnObject(std::unique_ptr<TQMXXYGraphEditObject> object)
{
    if (!object)
        return;
    object->Owner = this;
    m_drawn.push_back(std::move(object));
    SetEmpty(false);
}

TQMXXYGraphEditObject *TQMXSDGrapher::AddDrawnObject(const QString &typeWord, const std::vector<TKXGraphPt> &points)
{
    // An unknown type word gives no object, and nothing is added to the drawing.
    std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(typeWord, this);
    if (!object)
        return nullptr;
    for (const TKXGraphPt &p : points)
        object->AddPoint()->SetValue(p);
    // The raw pointer must be taken before the move, which leaves the unique pointer empty.
    TQMXXYGraphEditObject *added = object.get();
    AddDrawnObject(std::move(object));
    return added;
}

// ---- lookup ----

IQMXXYGraphLink *TQMXSDGrapher::GetXYGraph()
{
    // A graph that was found is remembered until Reset. A failed search is not, so a graph that
    // appears later under that name is still found.
    if (m_graph)
        return dynamic_cast<IQMXXYGraphLink *>(m_graph.data());
    if (!Problem() || GraphName.isEmpty())
        return nullptr;
    TQMXNamedObject *object = Problem()->ObjectManager()->FindObject(GraphName.trimmed());
    auto *graph = dynamic_cast<IQMXXYGraphLink *>(object);
    if (graph)
        m_graph = object;
    return graph;
}

TQMXSDObject *TQMXSDGrapher::FindRequiredObject(const QString &name) const
{
    for (const auto &object : m_required)
        if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    return nullptr;
}

// The current list comes first, so a drawn object hides a given curve of the same name. Case is
// ignored, and the first match wins among duplicates.
TQMXXYGraphEditObject *TQMXSDGrapher::FindEditObjectByName(const QString &name) const
{
    for (const auto &object : *m_current)
        if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    return FindGivenPlot(name);
}

TQMXXYGraphEditObject *TQMXSDGrapher::FindGivenPlot(const QString &name) const
{
    for (const auto &object : m_givenPlots)
        if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    return nullptr;
}

// Lets one grapher refer to an object of another. The result is null when the name belongs to no
// grapher or that grapher has no such object.
TQMXXYGraphEditObject *TQMXSDGrapher::FindGrapherEditObject(const QString &grapherName, const QString &name)
{
    if (!Problem())
        return nullptr;
    auto *grapher = qobject_cast<TQMXSDGrapher *>(Problem()->ObjectManager()->FindObject(grapherName));
    return grapher ? grapher->FindEditObjectByName(name) : nullptr;
}

// When there is no graph the result is false and ranges is left untouched, so callers must test
// the result before using it.
bool TQMXSDGrapher::GetAxisRanges(TQMXAxisRanges &ranges)
{
    IQMXXYGraphLink *graph = GetXYGraph();
    if (!graph)
        return false;
    ranges = graph->GetGraphAxisRanges();
    return true;
}

double TQMXSDGrapher::EvaluatePointText(const QString &text)
{
    // Drawn points are stored as plain numbers; only content expressions
    // need the expression engine.
    const QString trimmed = text.trimmed();
    if (isPlainNumber(trimmed)) {
        bool ok = false;
        const double value = trimmed.toDouble(&ok); // QString::toDouble reads the C locale
        if (ok)
            return value;
    }
    auto expression = TQMXExpression::CreateWithText(Problem() ? Problem()->ExprContext() : nullptr, text);
    return expression->Evaluate().toDouble();
}

// ---- conversions ----

void TQMXSDGrapher::ReadAnswerObjects(const xml::XmlElement &element, TQMXEditObjectList &list)
{
    // Elements of an unknown type are passed over without an error. LoadState finds them by
    // comparing the size of the list with the number of saved elements.
    for (const xml::XmlElement &child : element.childElements()) {
        if (!child.hasTag("object"))
            continue;
        std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(child.attribute("type"), this);
        if (!object)
            continue;
        // Points and arrows are red unless the element gives a colour.
        if (dynamic_cast<TQMXXYGraphEditPoint *>(object.get()) || object->TypeName == QLatin1String("arrow1") ||
            object->TypeName == QLatin1String("arrow2"))
            object->Color = RGBColor(255, 0, 0);
        // The object joins the list before it is read. If reading throws, it stays there as far as
        // it got, and the children after it are not read.
        list.push_back(std::move(object));
        list.back()->ReadXml(child);
    }
}

// Turns the graph's curves into polylines so that lookups can treat them like drawn objects. The
// list is emptied first, so without a graph no plots of an earlier one remain.
void TQMXSDGrapher::CollectGivenPlots()
{
    m_givenPlots.clear();
    IQMXXYGraphLink *graph = GetXYGraph();
    if (!graph)
        return;
    for (const TQMXGivenCurve &curve : graph->GetGivenCurves()) {
        // Given plots are looked up by name, so a curve without one could not be referred to.
        if (curve.Name.isEmpty())
            continue;
        auto polyline = std::make_unique<TQMXXYGraphEditPolyline>(this);
        polyline->Name = curve.Name;
        polyline->Title = curve.Title;
        for (const TKXGraphPt &p : curve.Points) {
            TKXGraphExprPt *point = polyline->AddPoint();
            // Four significant digits are kept: 1.23456 is stored as 1.235. Comparisons with a
            // given curve therefore work on rounded coordinates.
            point->XExpr = FormatSignificant(kGivenCurveDigits, p.X);
            point->YExpr = FormatSignificant(kGivenCurveDigits, p.Y);
        }
        m_givenPlots.push_back(std::move(polyline));
    }
}

void TQMXSDGrapher::CollectDrawnObjects()
{
    // The drawn objects live on the graph's drawing controls, which this
    // grapher does not make yet; the list keeps what was restored or handed
    // in.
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
    // Set before the search, so a missing or unknown snap word means the grid.
    Snap = TQMXSnapMode::Grid;
    const QString snap = element.attribute("snap");
    for (size_t i = 0; i < std::size(kSnapWords); ++i)
        if (snap.compare(QLatin1String(kSnapWords[i]), Qt::CaseInsensitive) == 0)
            Snap = TQMXSnapMode(i);
    SnapX = AttrToFloat(element.attribute("snapx"), 0);
    SnapY = AttrToFloat(element.attribute("snapy"), 0);
    // Children are appended in document order, which is also the order WriteXml puts them back in
    // within each kind.
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("reqobject")) {
            auto object = std::make_unique<TQMXSDObject>();
            object->ReadXml(child);
            m_required.push_back(std::move(object));
        } else if (child.hasTag("rule")) {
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

// Values equal to the defaults of ReadXml are left out, so a new default there needs the matching
// test changed here.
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
    // Anything within 1e-12 of zero counts as unset. Other values keep six significant digits, so
    // 0.12345678 is written as 0.123457.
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
        // A rule with a blank condition is not saved, so it is gone after writing and reading
        // back.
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
    // The children have the same "object" form as a sample answer, which lets LoadState read them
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
    m_drawn.clear();
    // What can be read stays; what cannot is reported, since it is the
    // student's work that is missing.
    try {
        ReadAnswerObjects(element, m_drawn);
        const qsizetype saved = element.childElements("object").size();
        // With five saved objects of which two have an unknown type, the list holds three and the
        // message says "2 of 5". An object that throws while being read is reported by the handler
        // below instead.
        if (qsizetype(m_drawn.size()) < saved)
            log(QStringLiteral("[Warning] The saved drawing of <%1> was not restored completely: %2 of %3 objects "
                               "could not be read.")
                    .arg(Name())
                    .arg(saved - qsizetype(m_drawn.size()))
                    .arg(saved));
    } catch (const std::exception &e) {
        log(QStringLiteral("[Warning] The saved drawing of <%1> was not restored completely: %2")
                .arg(Name(), QString::fromUtf8(e.what())));
    }
    Graded = true;
    // Graded is set even after an incomplete restore, while the empty state depends on what
    // actually arrived.
    SetEmpty(m_drawn.empty());
}

// ---- the protocol ----

QWidget *TQMXSDGrapher::CreateControl(QWidget *view, const QStringList &, const QString &)
{
    // Placeholder until the drawing controls exist: a label that says what
    // the object is, so a problem with a drawing answer still lays out.
    auto *label = new QLabel(QStringLiteral("[Drawing answer %1]").arg(Name()), view);
    label->setObjectName(QStringLiteral("SDGrapherPlaceholder"));
    label->adjustSize();
    return label;
}

void TQMXSDGrapher::Clear()
{
    TQMXInputObject::Clear();
    m_current = &m_drawn;
    // FailingRule refers to a rule and would dangle once m_rules is cleared, so it is dropped
    // first.
    FailingRule = nullptr;
    m_drawn.clear();
    m_required.clear();
    m_rules.clear();
    m_samples.clear();
    Labels.clear();
    m_givenPlots.clear();
}

void TQMXSDGrapher::Reset()
{
    TQMXInputObject::Reset();
    // Forgets the found graph, so the next use searches by name again. Required objects, rules and
    // samples are content and stay, unlike in Clear.
    m_graph = nullptr;
    m_current = &m_drawn;
    m_drawn.clear();
}

void TQMXSDGrapher::SaveResponse(TQMXControlInfo *)
{
    // The given plots are refreshed even when input is closed, because lookups depend on them; the
    // drawing is collected only while the problem accepts input.
    CollectGivenPlots();
    if (!Problem() || Problem()->AcceptsInput())
        CollectDrawnObjects();
}

void TQMXSDGrapher::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    for (const auto &object : m_samples) {
        // The handler sits inside the loop, so one sample without a value is logged and the
        // remaining ones are still evaluated.
        try {
            object->ResetToValues();
        } catch (const std::exception &e) {
            log(QStringLiteral("[Warning] A sample object of <%1> has no value: %2")
                    .arg(Name(), QString::fromUtf8(e.what())));
        }
    }
}

void TQMXSDGrapher::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    // The base class knows nothing of the drawn list, so it is emptied here, and the answer counts
    // as empty again.
    ClearDrawnList();
}

bool TQMXSDGrapher::ShowWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    modalResult = 0;
    // The choice runs from specific to general: the failing rule if its message names steps, then
    // the first conditional message whose rule holds, then the default. With two matching messages
    // the earlier one is shown, so their order matters.
    if (FailingRule && FailingRule->Message->NamesSteps()) {
        modalResult = FailingRule->Message->Show(modal);
        return true;
    }
    // The conditional wrong messages, with this grapher's references.
    for (int i = 0; i < GetWrongMessageCount(); ++i) {
        // Messages of another type have no rule to test and are skipped.
        auto *message = dynamic_cast<TQMXSDMessage *>(GetWrongMessage(i));
        if (message && message->RuleHolds()) {
            modalResult = message->Show(modal);
            return true;
        }
    }
    return Key().ShowDefaultWrongMessage(modal, modalResult);
}
