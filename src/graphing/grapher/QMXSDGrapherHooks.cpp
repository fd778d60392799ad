// The references of rule and message conditions: "@A.Prop(args)" checked when
// the condition is parsed and answered when it is evaluated, and the message
// kind that installs both hooks.
#include "expr/QMXExpression.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/shapes/QMXXYGraphEditPolyline.h"
#include "graphing/xy/QMXXYGraphLink.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXMarkupChecks.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

namespace {

// The name as an integer (a numbered reference of the XY graph), else false.
bool asInteger(const QString &name, int &value)
{
    bool ok = false;
    value = name.toInt(&ok);
    return ok;
}

} // namespace

// ---- the message kind ----

TQMXSDMessage::TQMXSDMessage(TQMXProblem *problem, TQMXSDGrapher *grapher) : TQMXMessage(problem), m_grapher(grapher) {}

TQMXSDMessage::~TQMXSDMessage() = default;

void TQMXSDMessage::ensureParsed()
{
    if (!m_expression) {
        TQMXProblem *problem = Problem();
        m_expression = std::make_unique<TQMXExpression>(problem ? problem->ExprContext() : nullptr);
        m_expression->EmptyAsZero = true;
        TQMXSDGrapher *grapher = m_grapher;
        QStringList *names = &m_names;
        m_expression->SetOnCheckObject(
            [grapher, names](TQMXExprObject *node, const QString &name, int argCount, const QString &property) {
                names->append(grapher->ReferencedName(name));
                grapher->ResolveObjectReference(node, name, argCount, property);
            });
        m_expression->SetOnGetObjectValue([grapher](TQMXExprObject *node, const QString &name, const QString &property,
                                                   const Variant &args, Variant &result) {
            grapher->ResolvePropertyReference(node, name, result, args, property);
        });
    }
    // The same text keeps the parsed tree and the names found in it.
    if (m_parsed && m_parsedText == Condition && m_expression->Tree())
        return;
    m_parsed = false;
    m_names.clear();
    m_expression->SetText(Condition);
    m_expression->Parse();
    m_parsedText = Condition;
    m_parsed = true;
}

QString TQMXSDMessage::ParseError()
{
    try {
        ensureParsed();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

Variant TQMXSDMessage::EvaluateCondition()
{
    ensureParsed();
    return m_expression->Evaluate();
}

bool TQMXSDMessage::DependsOnlyOnReferences()
{
    try {
        ensureParsed();
    } catch (...) {
        return false;
    }
    for (QChar c : Condition)
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('~') || c == QLatin1Char('$'))
            return false;
    for (const QString &name : m_names)
        if (name.contains(QLatin1Char(':')))
            return false;
    return true;
}

bool TQMXSDMessage::RuleHolds()
{
    return HoldsWith([this] { return EvaluateCondition().toBool(); });
}

TQMXSDRule::TQMXSDRule(TQMXSDGrapher *owner)
    : Owner(owner), Message(std::make_unique<TQMXSDMessage>(owner ? owner->Problem() : nullptr, owner))
{
}

// ---- the hidden grapher ----

namespace {

// A hidden grapher as the references of an XY graph's labels and shapes.
class GrapherReferences final : public IQMXGraphReferences
{
public:
    explicit GrapherReferences(std::unique_ptr<TQMXSDGrapher> grapher) : m_grapher(std::move(grapher)) {}
    void Rebind(QObject *graph, TQMXProblem *problem, const QString &graphName) override
    {
        m_grapher->BindHidden(graph, problem, graphName);
    }
    void CollectCurves() override { m_grapher->CollectGivenPlots(); }
    void InstallHooks(TQMXExpression &expression) override { m_grapher->InstallHooks(expression); }
    void RemoveHooks(TQMXExpression &expression) override { TQMXSDGrapher::RemoveHooks(expression); }
    void SetOuterResolver(TQMXOuterResolver resolver) override { m_grapher->OuterResolver = std::move(resolver); }

private:
    std::unique_ptr<TQMXSDGrapher> m_grapher;
};

std::unique_ptr<IQMXGraphReferences> makeReferences(QObject *graph, TQMXProblem *problem, const QString &graphName)
{
    return std::make_unique<GrapherReferences>(TQMXSDGrapher::CreateHidden(graph, problem, graphName));
}

} // namespace

void TQMXSDGrapher::RegisterGraphReferences() { RegisterGraphReferencesMaker(&makeReferences); }

std::unique_ptr<TQMXSDGrapher> TQMXSDGrapher::CreateHidden(QObject *graph, TQMXProblem *problem,
                                                           const QString &graphName)
{
    auto grapher = std::make_unique<TQMXSDGrapher>(nullptr);
    grapher->BindHidden(graph, problem, graphName);
    return grapher;
}

void TQMXSDGrapher::BindHidden(QObject *graph, TQMXProblem *problem, const QString &graphName)
{
    if (Problem() != problem)
        SetProblem(problem);
    // Named after its graph, so that an author's message says where the
    // reference was made. Only once: a renaming would be announced to the
    // problem as if a real object had changed its name.
    if (Name().isEmpty() && !graphName.isEmpty() && TQMXNamedObject::IsValidName(graphName))
        SetName(graphName);
    BindGraph(graph);
}

void TQMXSDGrapher::InstallHooks(TQMXExpression &expression)
{
    expression.SetOnCheckObject(
        [this](TQMXExprObject *node, const QString &name, int argCount, const QString &property) {
            ResolveObjectReference(node, name, argCount, property);
        });
    expression.SetOnGetObjectValue([this](TQMXExprObject *node, const QString &name, const QString &property,
                                          const Variant &args, Variant &result) {
        ResolvePropertyReference(node, name, result, args, property);
    });
}

void TQMXSDGrapher::RemoveHooks(TQMXExpression &expression)
{
    expression.SetOnCheckObject(nullptr);
    expression.SetOnGetObjectValue(nullptr);
}

// ---- the hooks ----

QString TQMXSDGrapher::ReferencedName(const QString &name) const
{
    // The expression scanner spells "@@D" as "$D". In a drawing rule the
    // doubled at sign is the plain reference to D; only when D names
    // nothing here while "$D" names a data plot's initial curve does the
    // "$" stay.
    if (!name.startsWith(QLatin1Char('$')))
        return name;
    const QString plain = name.mid(1);
    if (plain.contains(QLatin1Char(':')) || FindRequiredObject(plain) || HasGivenCurve(plain) || !HasGivenCurve(name))
        return plain;
    return name;
}

bool TQMXSDGrapher::HasGivenCurve(const QString &name) const
{
    if (FindGivenPlot(name))
        return true;
    auto *self = const_cast<TQMXSDGrapher *>(this);
    IQMXXYGraphLink *graph = self->GetXYGraph();
    return graph && graph->GetGivenCurveNames().contains(name, Qt::CaseInsensitive);
}

void TQMXSDGrapher::CheckReferences()
{
    TQMXInputObject::CheckReferences();
    // With nothing required, an empty graph is already a right answer.
    if (m_required.empty())
        Warn(QStringLiteral("Drawing grapher <%1> requires no object (it has no <reqobject>); an empty graph is "
                            "graded correct.")
                 .arg(Name()));
    for (const auto &rule : m_rules) {
        if (rule->Message->Condition.trimmed().isEmpty())
            continue;
        const QString error = rule->Message->ParseError();
        if (!error.isEmpty())
            Warn(QStringLiteral("Drawing grapher <%1>: the rule \"%2\" can never hold: %3")
                     .arg(Name(), rule->Message->Condition.trimmed(), error));
    }
    checkLabelEquations();
}

// With formulalabels every label is an equation: the labels the student
// may choose from (the list's and the required objects') and those of the
// sample answer. One the equation reader cannot read shows "!ERROR".
void TQMXSDGrapher::checkLabelEquations()
{
    if (!FormulaLabels)
        return;
    QSet<QString> seen;
    const QString head = ObjectWarningHead(*this);
    const auto check = [&](const QString &label) {
        if (!label.trimmed().isEmpty())
            WarnEquationText(*this, head, "the label \"%1\"", label.trimmed(), "!ERROR", seen);
    };
    for (const QString &label : Labels)
        check(label);
    for (const auto &required : m_required)
        if (required->RequireLabel)
            check(required->Label);
    for (const auto &sample : m_samples)
        check(sample->Label);
}

void TQMXSDGrapher::ResolveObjectReference(TQMXExprObject *node, const QString &writtenName, int argCount,
                                           const QString &property)
{
    const QString name = ReferencedName(writtenName);
    int index = 0;
    if (OuterResolver && asInteger(name, index)) {
        try {
            Variant scratch;
            if (OuterResolver(node, index, scratch, property))
                return;
        } catch (const std::exception &) {
            if (index > 0)
                return;
        }
    }
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const QString grapherName = name.left(colon);
        TQMXSDGrapher *other = nullptr;
        if (Problem())
            other = qobject_cast<TQMXSDGrapher *>(Problem()->ObjectManager()->FindObject(grapherName));
        if (!other)
            throw EQMXEditObjectError(QStringLiteral("Reference to SDGrapher <%1> not found.").arg(grapherName));
        other->ResolveObjectReference(node, name.mid(colon + 1), argCount, property);
        return;
    }
    std::unique_ptr<TQMXXYGraphEditObject> standIn;
    TQMXXYGraphEditObject *object = nullptr;
    if (TQMXSDObject *required = FindRequiredObject(name)) {
        standIn = required->CreateStandIn(this);
        object = standIn.get();
    } else {
        object = FindGivenPlot(name);
        // Before the graph has values (a check at load) a curve is known by
        // its name only.
        if (!object && HasGivenCurve(name)) {
            standIn = std::make_unique<TQMXXYGraphEditPolyline>(this);
            standIn->Name = name;
            object = standIn.get();
        }
    }
    if (!object)
        throw EQMXEditObjectError(QStringLiteral("Object <%1> not found in list of available objects.").arg(name));
    if (!property.trimmed().isEmpty())
        object->CheckProperty(property, argCount);
}

void TQMXSDGrapher::ResolvePropertyReference(TQMXExprObject *node, const QString &writtenName, Variant &result,
                                             const Variant &args, const QString &property)
{
    const QString name = ReferencedName(writtenName);
    // A numbered reference goes to the outer resolver first, also without
    // a property: "@2" is then the second vertex itself, as a point.
    int index = 0;
    if (OuterResolver && asInteger(name, index)) {
        try {
            if (OuterResolver(node, index, result, property))
                return;
        } catch (const std::exception &) {
        }
    }
    if (property.isEmpty()) {
        result = Variant(QLatin1Char('@') + name);
        return;
    }
    TQMXXYGraphEditObject *object = nullptr;
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        object = FindGrapherEditObject(name.left(colon), name.mid(colon + 1));
    else
        object = FindEditObjectByName(name);
    if (!object)
        throw EQMXEditObjectError(QStringLiteral("Object <%1> not found in SDGrapher <%2>.").arg(name, Name()));
    result = Variant();
    object->EvaluateProperty(property, args, result);
    if (result.isEmpty())
        throw EQMXEditObjectError(QStringLiteral("Error get result of <%1>.  Property does not exist")
                                      .arg(node ? node->GetDebugText() : name));
}
