// The graph's side of an exploration: plot links, the values remembered
// before the first change, the texts that tell the changed values, the
// data graph and the click that opens the matching dialog.
#include "graphing/xy/QMXDataGraph.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYInteraction.h"
#include "expr/QMXExpression.h"
#include "graphing/xy/QMXXYPlot.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"

#include <cmath>

// Reads a link of the form graph:plot.kind, where the graph and the kind may be left out.
// "G1:cost.XY" gives graph name G1, plot name cost and kind 2; plain "cost" means this graph and
// kind XX. The fields of info are filled in even when the answer is false, which means that no
// plot was found.
bool TQMXXYGraph::ParsePlotLink(const QString &text, TQMXPlotLinkInfo &info) const
{
    static const char *const kinds[] = {"XX", "YY", "XY", "YX"};
    QString rest = text;
    info.GraphName.clear();
    if (const int colon = text.indexOf(QLatin1Char(':')); colon >= 0) {
        info.GraphName = text.left(colon);
        rest = text.mid(colon + 1);
    }
    QString kind;
    info.PlotName = rest;
    // The first dot ends the plot name, so in "a.b.YX" the plot is "a" and the kind text "b.YX"
    // matches none of the words.
    if (const int dot = rest.indexOf(QLatin1Char('.')); dot >= 0) {
        info.PlotName = rest.left(dot);
        kind = rest.mid(dot + 1);
    }
    info.Graph = nullptr;
    if (info.GraphName.isEmpty())
        info.Graph = const_cast<TQMXXYGraph *>(this);
    else if (Problem())
        info.Graph = qobject_cast<TQMXXYGraph *>(Problem()->ExprContext()->FindObject(info.GraphName));
    // The position in kinds is stored as the link kind, so the order of that array must agree with
    // the lk constants. A missing or unknown word stays lkXX.
    info.LinkKind = lkXX;
    for (int k = 0; k < 4; ++k)
        if (kind.compare(QLatin1String(kinds[k]), Qt::CaseInsensitive) == 0)
            info.LinkKind = k;
    // An empty name names no plot, not the first plot without a label.
    info.Plot = info.Graph && !info.PlotName.trimmed().isEmpty() ? info.Graph->GetPlotByLabel(info.PlotName) : nullptr;
    return info.Plot != nullptr;
}

bool TQMXXYGraph::HasInteractions() const
{
    for (const auto &plot : m_plots)
        if (plot->Interaction() && !plot->Interaction()->IsEmpty())
            return true;
    return false;
}

void TQMXXYGraph::WarnReversedSlider(const QString &varName, double min, double max, bool atLoad)
{
    const QString warning = QStringLiteral("XY graph <%1>: the slider of <%2> has min %3 above max %4; the ends are "
                                           "swapped.")
                                .arg(Name(), varName, QString::number(min), QString::number(max));
    // The whole text is compared, numbers included: the same reversed ends are told once, but ends
    // that change to other reversed values are told again.
    if (m_sliderWarnings.contains(warning))
        return;
    m_sliderWarnings << warning;
    if (atLoad)
        Warn(warning);
    else
        Log(QStringLiteral("[Warning] ") + warning);
}

// Warns of each slider whose lower end is above its upper end; answers
// whether every end could be worked out.
bool TQMXXYGraph::WarnReversedSliders(bool atLoad)
{
    // Only an end that throws makes this false. A parameter lacking Min or Max has no range to
    // compare and is skipped without counting as unknown.
    bool known = true;
    for (const auto &plot : m_plots) {
        const TQMXXYInteraction *interaction = plot->Interaction();
        for (int i = 0; interaction && i < interaction->GetParamCount(); ++i) {
            const TQMXXYParam *param = interaction->GetParam(i);
            if (!param->Min || !param->Max)
                continue;
            try {
                const double min = param->Min->EvaluateDouble(), max = param->Max->EvaluateDouble();
                if (min > max)
                    WarnReversedSlider(param->VarName, min, max, atLoad);
            } catch (const std::exception &) {
                known = false;
            }
        }
    }
    return known;
}

void TQMXXYGraph::CheckValues()
{
    m_sliderRangesKnown = false;
    // An end that cannot be worked out yet is checked again when the graph
    // is set up.
    m_sliderRangesKnown = WarnReversedSliders(true);
}

// Does nothing once the check at loading has worked out every end. The flag is not changed here,
// so while it is false each call checks again, and m_sliderWarnings keeps a warning from being
// repeated.
void TQMXXYGraph::CheckSliderRanges()
{
    // A limit that cannot be worked out is told when the sliders open.
    if (!m_sliderRangesKnown)
        WarnReversedSliders(false);
}

bool TQMXXYGraph::HasDataGraph() const { return m_dataGraph && !m_dataGraph->IsEmpty(); }

// Creates the data graph on first request. Asking for it does not make HasDataGraph true, because
// that also needs it to be non-empty.
TQMXDataGraph *TQMXXYGraph::DataGraph()
{
    if (!m_dataGraph)
        m_dataGraph = std::make_unique<TQMXDataGraph>(this);
    return m_dataGraph.get();
}

TQMXXYGraph *TQMXXYGraph::GetLinkedGraph(int index) const
{
    if (!Problem() || index < 0 || index >= GraphLinks.size())
        return nullptr;
    // ReadXml splits the links at commas without trimming, so "G1, G2" leaves " G2" in the list
    // and the blank has to go before the lookup.
    return qobject_cast<TQMXXYGraph *>(Problem()->ExprContext()->FindObject(GraphLinks[index].trimmed()));
}

void TQMXXYGraph::StartInteraction()
{
    m_interactionStarted = true;
    for (const auto &plot : m_plots)
        plot->SaveInitialCurve();
}

// Keeps the value a variable had before its first change: a later call for the same name, in any
// letter case, returns without touching the stored one. Call it before setting the variable, or
// the changed value is what gets remembered.
void TQMXXYGraph::SaveVariableValue(const QString &name)
{
    if (!m_savedValues)
        m_savedValues.emplace();
    for (const auto &saved : *m_savedValues)
        if (saved.first.compare(name, Qt::CaseInsensitive) == 0)
            return;
    Variant value;
    if (Problem())
        value = Problem()->ExprContext()->GetValue(name, false);
    m_savedValues->emplace_back(name, value);
}

// An empty Variant means that nothing was saved under the name, or that the saved value was itself
// empty; UpdateInteractionTexts skips both.
Variant TQMXXYGraph::GetSavedValue(const QString &name) const
{
    if (m_savedValues)
        for (const auto &saved : *m_savedValues)
            if (saved.first.compare(name, Qt::CaseInsensitive) == 0)
                return saved.second;
    return Variant();
}

// Puts the saved values back first and only then resets the arrays and this graph's value, so that
// both resets happen with the old values in place. Dropping the list at the end lets the next
// exploration save afresh.
void TQMXXYGraph::RestoreVariableValues()
{
    if (!m_savedValues)
        return;
    if (TQMXProblem *problem = Problem()) {
        for (const auto &saved : *m_savedValues)
            if (auto *variable = qobject_cast<TQMXVariable *>(problem->ExprContext()->FindObject(saved.first)))
                variable->SetValue(saved.second);
        problem->ObjectManager()->ResetArrays();
    }
    ResetValue();
    m_savedValues.reset();
}

namespace {

// Equal as single-precision reals within a relative 1e-4.
bool nearlyEqual(const Variant &a, const Variant &b)
{
    const double x = float(a.toDouble()), y = float(b.toDouble());
    // The tolerance follows the smaller magnitude: 1000 and 1000.05 are equal (0.05 against 0.1),
    // 1000 and 1000.2 are not. If one value is 0 the tolerance is 0, so only another 0 equals it.
    return std::fabs(x - y) <= std::min(std::fabs(x), std::fabs(y)) * 1e-4;
}

void appendLine(QString &text, const QString &line)
{
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += line;
}

} // namespace

// Rebuilds both texts of each interaction from scratch, with one line per variable that now
// differs from its saved value. Clearing comes before the check for a problem, so no old text
// remains when there is none.
void TQMXXYGraph::UpdateInteractionTexts()
{
    TQMXProblem *problem = Problem();
    for (const auto &plot : m_plots) {
        TQMXXYInteraction *interaction = plot->Interaction();
        if (!interaction)
            continue;
        interaction->CurrentText.clear();
        interaction->InitialText.clear();
        if (!problem)
            continue;
        TQMXProblemContext *context = problem->ExprContext();
        for (int i = 0; i < interaction->GetParamCount(); ++i) {
            TQMXXYParam *param = interaction->GetParam(i);
            TQMXVariable *variable = param->Variable;
            if (!variable)
                continue;
            try {
                const QString format = variable->GetFormat();
                const Variant current = variable->GetValue();
                const Variant saved = GetSavedValue(param->VarName);
                // A variable needs a saved value to compare with and a comment to serve as its
                // caption; a value moved back to where it started drops out of the texts.
                if (saved.isEmpty() || variable->Comments.isEmpty() || nearlyEqual(current, saved))
                    continue;
                const QString caption = Expand(variable->Comments) + QStringLiteral(" = ");
                // Both texts get their line in the same pass, so line n of one belongs to the same
                // variable as line n of the other.
                appendLine(interaction->CurrentText, caption + context->FormatNumber(current.toDouble(), format).trimmed());
                appendLine(interaction->InitialText, caption + context->FormatNumber(saved.toDouble(), format).trimmed());
            } catch (const std::exception &) {
                // A value that is no number tells nothing here.
            }
        }
    }
}

void TQMXXYGraph::ClearInteractionTexts()
{
    for (const auto &plot : m_plots)
        if (TQMXXYInteraction *interaction = plot->Interaction()) {
            interaction->CurrentText.clear();
            interaction->InitialText.clear();
        }
}

void TQMXXYGraph::ContentClick(TQMXXYGraphControl *control, double x, double y)
{
    TQMXProblem *problem = Problem();
    if (!problem)
        return;
    // The data graph comes first: when a graph has both, the click does not open the interactions.
    if (HasDataGraph())
        problem->ShowDataGrapher(this, control, x, y);
    else if (HasInteractions())
        problem->ShowInteractions(this, control, x, y);
}
