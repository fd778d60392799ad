/*
 * Holds the data behind a drawing question: the drawn objects, the required objects and rules, the
 * sample objects, and copies of the graph's given curves. Names are looked up in the list
 * m_current points to, then among the given curves, so that pointer has to refer to a live list;
 * Clear, Reset and the destructor turn it back to the drawn list. The graph is found through the
 * problem on first use and remembered until Reset. SaveResponse copies the given curves,
 * ShowCorrectAnswer displays the samples, and ShowWrongMessage picks the message.
 */
#include "graphing/grapher/QMXSDGrapher.h"

#include "expr/QMXExpression.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/shapes/QMXXYGraphEditPolyline.h"
#include "graphing/xy/QMXXYGraphLink.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXStrUtils.h"

#include <algorithm>
#include <cmath>

namespace {


// Digits kept of a given curve's coordinates.
constexpr int kGivenCurveDigits = 4;

// Whether the text is a plain decimal number, which needs no parse.
bool isPlainNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 40)
        return false;
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (!(c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E') ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                    (i == 0 || text[i - 1] == QLatin1Char('e') || text[i - 1] == QLatin1Char('E')))))
            return false;
    }
    // At least one digit is needed, or a lone sign, dot or e would count as a number.
    return digit;
}

template <class List, class Item> void insertAt(List &list, Item item, int index)
{
    // With three items, index 1 inserts before the second, while -1 or 3 appends.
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
    // Emptied here, while the other members still exist, rather than by the member destructors;
    // the given plots go last because name lookup falls back on them.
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

TQMXSDRule *TQMXSDGrapher::AddRule(const QString &condition, const QStringList &steps)
{
    auto rule = std::make_unique<TQMXSDRule>(this);
    rule->Message->Condition = condition;
    rule->Message->Steps = steps;
    m_rules.push_back(std::move(rule));
    // The list owns the rule. The pointer stays valid as the list grows, because only the
    // unique_ptr moves, and dies with Clear.
    return m_rules.back().get();
}

void TQMXSDGrapher::ClearDrawnList()
{
    m_drawn.clear();
    SetEmpty(true);
}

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
    std::unique_ptr<TQMXXYGraphEditObject> object = CreateEditObjectOfType(typeWord, this);
    if (!object)
        return nullptr;
    for (const TKXGraphPt &p : points)
        object->AddPoint()->SetValue(p);
    TQMXXYGraphEditObject *added = object.get();
    AddDrawnObject(std::move(object));
    return added;
}

// ---- lookup ----

IQMXXYGraphLink *TQMXSDGrapher::GetXYGraph()
{
    if (m_graph)
        return dynamic_cast<IQMXXYGraphLink *>(m_graph.data());
    if (!Problem() || GraphName.isEmpty())
        return nullptr;
    TQMXNamedObject *object = Problem()->ObjectManager()->FindObject(GraphName.trimmed());
    auto *graph = dynamic_cast<IQMXXYGraphLink *>(object);
    // Only a hit is remembered, so a graph that is not there yet is looked for again on the next
    // call. The cast gives null both for an unknown name and for an object of another kind.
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

TQMXXYGraphEditObject *TQMXSDGrapher::FindEditObjectByName(const QString &name) const
{
    // A match in the current list hides a given plot of the same name; among duplicates the first
    // wins.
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

TQMXXYGraphEditObject *TQMXSDGrapher::FindGrapherEditObject(const QString &grapherName, const QString &name)
{
    if (!Problem())
        return nullptr;
    // qobject_cast passes null through, so an unknown name and an object that is no grapher both
    // give null. The search then uses the other grapher's own current list.
    auto *grapher = qobject_cast<TQMXSDGrapher *>(Problem()->ObjectManager()->FindObject(grapherName));
    return grapher ? grapher->FindEditObjectByName(name) : nullptr;
}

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
        // Text that looks like a number but fails to convert, such as 1.2.3 or the overflowing
        // 1e999, goes on to the expression engine.
        if (ok)
            return value;
    }
    auto expression = TQMXExpression::CreateWithText(Problem() ? Problem()->ExprContext() : nullptr, text);
    return expression->Evaluate().toDouble();
}

// ---- conversions ----

void TQMXSDGrapher::CollectGivenPlots()
{
    // Rebuilt from scratch, so repeated calls add no duplicates, and without a graph the list ends
    // up empty.
    m_givenPlots.clear();
    IQMXXYGraphLink *graph = GetXYGraph();
    if (!graph)
        return;
    for (const TQMXGivenCurve &curve : graph->GetGivenCurves()) {
        if (curve.Name.isEmpty())
            continue;
        auto polyline = std::make_unique<TQMXXYGraphEditPolyline>(this);
        polyline->Name = curve.Name;
        polyline->Title = curve.Title;
        for (const TKXGraphPt &p : curve.Points) {
            TKXGraphExprPt *point = polyline->AddPoint();
            point->XExpr = FormatSignificant(kGivenCurveDigits, p.X);
            point->YExpr = FormatSignificant(kGivenCurveDigits, p.Y);
        }
        m_givenPlots.push_back(std::move(polyline));
    }
}

// ---- the protocol ----

void TQMXSDGrapher::Clear()
{
    TQMXInputObject::Clear();
    m_current = &m_drawn;
    // Set to null before the rules are deleted below, so it cannot be left pointing at one of
    // them.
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
    // Only the drawing and the remembered graph are dropped here; required objects, rules and
    // samples stay, unlike in Clear.
    m_graph = nullptr;
    m_current = &m_drawn;
    m_drawn.clear();
}

void TQMXSDGrapher::SaveResponse(TQMXControlInfo *)
{
    // The drawing is here already: the control pushed it as it changed.
    CollectGivenPlots();
}

void TQMXSDGrapher::ShowCorrectAnswer(TQMXControlInfo *info)
{
    TQMXInputObject::ShowCorrectAnswer(info);
    for (const auto &object : m_samples) {
        // Each object has its own try, so one without a value is logged and the rest are still
        // reset. The failed one stays in the list handed to ShowObjects.
        try {
            object->ResetToValues();
        } catch (const std::exception &e) {
            log(QStringLiteral("[Warning] A sample object of <%1> has no value: %2")
                    .arg(Name(), QString::fromUtf8(e.what())));
        }
    }
    ShowObjects(Refs(m_samples));
}

void TQMXSDGrapher::ClearInput(TQMXControlInfo *info)
{
    TQMXInputObject::ClearInput(info);
    ClearDrawnList();
    if (TQMXXYGraphControl *control = GetGraphControl()) {
        // Lives to the end of this block, so it spans both the clearing and the tool selection.
        WritingDrawing writing;
        control->Manager()->ClearDrawnObjects();
        // Clearing put the tool down: the drawing starts again as it did
        // at load, with the first required kind's tool ready.
        if (control->GetEditMode() && !control->DrawingTools.isEmpty())
            control->Manager()->SelectTool(control->DrawingTools.first());
    }
}

bool TQMXSDGrapher::ShowWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    modalResult = 0;
    // The failing rule speaks first if its message names steps, then the first conditional message
    // that holds, and last the key's default.
    if (FailingRule && FailingRule->Message->NamesSteps()) {
        modalResult = FailingRule->Message->Show(modal);
        return true;
    }
    // The conditional wrong messages, with this grapher's references.
    for (int i = 0; i < GetWrongMessageCount(); ++i) {
        // Messages of another type give null from the cast and are skipped.
        auto *message = dynamic_cast<TQMXSDMessage *>(GetWrongMessage(i));
        if (message && message->RuleHolds()) {
            modalResult = message->Show(modal);
            return true;
        }
    }
    return Key().ShowDefaultWrongMessage(modal, modalResult);
}
