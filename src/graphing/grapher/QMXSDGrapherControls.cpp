// The drawing grapher's controls: its own small control in the text (hidden
// while the student draws, showing right or wrong once the answer is
// locked), the wiring of the XY graph's control and graph manager, putting
// edit objects on graph controls, the answers of several graphers on one
// graph, freezing the drawing, the status prompt, and the graphs a grade
// changes.
#include "graphing/tools/GraphManager.h"
#include "graphing/tools/GraphObjectFactory.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/grapher/QMXSDGrapherButton.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/ViewTextFont.h"

#include <algorithm>

namespace {

// The object kinds of the shapes a required kind stands for, in
// registration order.
std::vector<int> shapeKindsOf(const QString &kind)
{
    std::vector<int> kinds;
    for (const QString &word : SDKindShapeWords(kind))
        for (int k : DrawnShapes::KindsOfWord(word))
            kinds.push_back(k);
    return kinds;
}

// The object kinds (bits) of a required kind.
TGraphManager::TKindSet kindsOf(const QString &kind)
{
    TGraphManager::TKindSet set;
    for (int k : shapeKindsOf(kind))
        set.set(size_t(k));
    return set;
}

// The tools that draw a required kind.
QList<int> toolsOf(const QString &kind)
{
    QList<int> tools;
    for (int k : shapeKindsOf(kind))
        tools << DrawnShapes::ToolOf(k);
    return tools;
}

// The tools of a drawing answer that requires nothing: the first tool of
// every shape an answer could require.
QList<int> defaultTools()
{
    QList<int> tools;
    QStringList seen;
    for (int k = 0; k < DrawnShapes::Count(); ++k) {
        const TDrawnShapeKind *shape = DrawnShapes::OfObjectKind(k);
        const QString word = QString::fromLatin1(shape->word);
        if (shape->requirable && !seen.contains(word)) {
            seen << word;
            tools << DrawnShapes::ToolOf(k);
        }
    }
    return tools;
}

bool isPath(const QString &path, const char *word) { return path.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

} // namespace

// ---- lookup ----

TQMXXYGraph *TQMXSDGrapher::GetXYGraphObject() { return dynamic_cast<TQMXXYGraph *>(GetXYGraph()); }

TQMXXYGraphControl *TQMXSDGrapher::GetGraphControl()
{
    TQMXXYGraph *graph = GetXYGraphObject();
    return graph ? graph->GetGraphControl() : nullptr;
}

bool TQMXSDGrapher::IsGraded(TQMXControlInfo *info)
{
    return TQMXInputObject::IsGraded(info) && GetXYGraphObject() != nullptr;
}

bool TQMXSDGrapher::CannotBeAnswered(TQMXControlInfo *info)
{
    return info && info->PropPath.isEmpty() && !GetXYGraphObject();
}

bool TQMXSDGrapher::IsDrawingMode(TQMXControlInfo *) const
{
    auto *self = const_cast<TQMXSDGrapher *>(this);
    TQMXXYGraphControl *control = self->GetGraphControl();
    return control && control->GetEditMode();
}

int TQMXSDGrapher::AnswerGraphWidth() const
{
    TQMXXYGraphControl *control = const_cast<TQMXSDGrapher *>(this)->GetGraphControl();
    return control ? control->width() : 0;
}

// ---- edit objects and drawn objects ----

TQMXEditObjectRefs TQMXSDGrapher::Refs(const TQMXEditObjectList &list)
{
    TQMXEditObjectRefs refs;
    refs.reserve(list.size());
    for (const auto &object : list)
        refs.push_back(object.get());
    return refs;
}

void TQMXSDGrapher::CollectDrawnObjects(TGraphManager *manager, TQMXEditObjectList &list)
{
    list.clear();
    if (!manager)
        return;
    for (IEditableGraphObject *object : manager->DrawnObjects())
        if (auto model = TQMXXYGraphEditObject::FromDrawnObject(*object, this))
            list.push_back(std::move(model));
}


void TQMXSDGrapher::ShowObjects(const TQMXEditObjectRefs &list)
{
    TQMXXYGraph *graph = GetXYGraphObject();
    if (!graph)
        return;
    for (int i = 0; i < graph->GetControlCount(); ++i)
        if (QPointer<TQMXXYGraphControl> control = graph->GetControl(i))
            PutObjects(control->Manager(), list);
}

void TQMXSDGrapher::PutObjects(TGraphManager *manager, const TQMXEditObjectRefs &list)
{
    if (!manager)
        return;
    // The list may be this grapher's (or another's) drawn objects: no push
    // may replace them while they are drawn.
    WritingDrawing writing;
    manager->ClearDrawnObjects();
    manager->SnapMode = int(Snap);
    manager->SnapX = SnapX;
    manager->SnapY = SnapY;
    manager->ApplySnapMode();
    manager->HidePointValues = HidePointValues;
    ConfigureLabels(manager);
    ConfigureShowPoints(manager);
    for (TQMXXYGraphEditObject *object : list) {
        try {
            object->CreateGraphObject(manager);
        } catch (const std::exception &e) {
            log(QStringLiteral("[Warning] An object of <%1> cannot be drawn: %2")
                    .arg(Name(), QString::fromUtf8(e.what())));
        }
    }
    if (!list.empty() && !(Problem() && Problem()->Modes.ReviewMode))
        manager->SelectTool(tkSelect);
}

void TQMXSDGrapher::showAnswers(TQMXXYGraphControl *control, bool output)
{
    TQMXXYGraph *graph = GetXYGraphObject();
    if (!graph || !control)
        return;
    graph->ConfigureControl(control, false);
    TQMXEditObjectRefs list;
    const auto add = [&list](const TQMXEditObjectList &from) {
        for (const auto &object : from)
            if (std::find(list.begin(), list.end(), object.get()) == list.end())
                list.push_back(object.get());
    };
    for (int i = 0; i < graph->GetGrapherCount(); ++i) {
        if (graph->IsGrapherSeparator(i)) {
            list.clear();
            continue;
        }
        auto *grapher = qobject_cast<TQMXSDGrapher *>(graph->GetGrapher(i));
        if (!grapher)
            continue;
        if (!output && (grapher == this || grapher->Correct))
            add(grapher->m_drawn);
        else
            add(grapher->m_samples);
        if (grapher == this)
            break;
    }
    PutObjects(control->Manager(), list);
}

void TQMXSDGrapher::ShowResponse(TQMXXYGraphControl *control) { showAnswers(control, false); }

void TQMXSDGrapher::ShowOutput(TQMXXYGraphControl *control) { showAnswers(control, true); }

void TQMXSDGrapher::ConfigureLabels(TGraphManager *manager)
{
    QStringList choices = Labels;
    TGraphManager::TKindSet kinds;
    for (const auto &required : m_required) {
        if (!required->RequireLabel)
            continue;
        kinds |= kindsOf(required->Kind);
        if (!required->Label.trimmed().isEmpty())
            choices << required->Label.trimmed();
    }
    choices.sort();
    // A label two required objects share (or the label list names too) is
    // one choice.
    choices.removeDuplicates();
    manager->SetLabelChoices(choices);
    manager->LabelKinds = kinds;
    manager->FormulaLabels = FormulaLabels;
}

void TQMXSDGrapher::ConfigureShowPoints(TGraphManager *manager)
{
    TGraphManager::TKindSet kinds;
    for (const auto &required : m_required)
        if (required->ShowPoints)
            kinds |= kindsOf(required->Kind);
    manager->ShowPointsKinds = kinds;
}

QList<int> TQMXSDGrapher::DrawingTools() const
{
    QList<int> tools;
    for (const auto &required : m_required)
        for (int tool : toolsOf(required->Kind))
            if (!tools.contains(tool))
                tools << tool;
    if (tools.isEmpty())
        tools = defaultTools();
    std::sort(tools.begin(), tools.end());
    return tools;
}

void TQMXSDGrapher::FreezeDrawnObjects()
{
    TQMXXYGraphControl *control = GetGraphControl();
    if (!control)
        return;
    WritingDrawing writing;
    for (int i = 0; i < control->Model()->GetPartCount(); ++i)
        if (TKXGraphPart *part = control->Model()->GetPart(i); part && part->GetTag() == -1)
            part->SetTag(1);
    control->Model()->Changed();
}

void TQMXSDGrapher::RemoveDrawnParts(TQMXXYGraphControl *control)
{
    if (!control)
        return;
    WritingDrawing writing;
    // A label goes with its object: the parts are held by guarded pointers.
    QList<QPointer<TKXGraphPart>> doomed;
    for (int i = 0; i < control->Model()->GetPartCount(); ++i)
        if (TKXGraphPart *part = control->Model()->GetPart(i);
            part && (part->GetTag() == -1 || part->GetTag() == 1) && dynamic_cast<IEditableGraphObject *>(part))
            doomed << part;
    for (const QPointer<TKXGraphPart> &part : doomed)
        delete part.data();
}

// ---- the control in the text ----

QWidget *TQMXSDGrapher::CreateControl(QWidget *view, const QStringList &, const QString &propPath)
{
    if (!propPath.isEmpty()) {
        auto *control = new TQMXXYGraphControl();
        control->PropertyPath = propPath;
        control->Model()->SetColor(Colors::clWhite);
        return control;
    }
    if (Problem() && GetXYGraphObject())
        Problem()->AddPossiblePoints(GetMaxPoints());
    auto *button = new TQMXSDGrapherButton(view, this);
    m_button = button;
    return button;
}

void TQMXSDGrapher::PrepareControl(QWidget *, QWidget *control, int &)
{
    TQMXProblem *problem = Problem();
    const bool printing = problem && problem->Modes.Printing;
    if (auto *graphControl = qobject_cast<TQMXXYGraphControl *>(control)) {
        if (!GetXYGraphObject())
            return;
        if (isPath(graphControl->PropertyPath, "output"))
            ShowOutput(graphControl);
        else if (isPath(graphControl->PropertyPath, "response"))
            ShowResponse(graphControl);
        graphControl->Manager()->SelectTool(tkNone);
        return;
    }
    if (control != m_button.data())
        return;
    TQMXXYGraph *graph = GetXYGraphObject();
    // Set up on the graph once it is drawn: a grapher placed before its
    // graph is prepared again when the step's controls are all placed.
    TQMXXYGraphControl *c = graph ? graph->GetReadyControl() : nullptr;
    if (printing && Locked && c) {
        if (Correct)
            ShowResponse(c);
        else
            ShowOutput(c);
    }
    if (!graph)
        return;
    if (!Locked) {
        control->resize(0, 0);
        control->hide();
        if (c) {
            c->setEnabled(true);
            if (ClearGraph) {
                RemoveDrawnParts(c);
                graph->AddGrapher(nullptr);
            }
        }
        if (!printing) {
            graph->InputAttached = true;
            QPointer<TQMXSDGrapher> self(this);
            graph->OnOpenGrapher = [self](TQMXXYGraph *) {
                if (self)
                    self->OpenGraphWindow();
            };
        }
        if (c) {
            QPointer<TQMXSDGrapher> self(this);
            TGraphManager *manager = c->Manager();
            c->OnEnterKey = [self](TQMXXYGraphControl *sender) {
                if (self)
                    self->HandleEnter(sender);
            };
            manager->SnapMode = int(Snap);
            manager->SnapX = SnapX;
            manager->SnapY = SnapY;
            manager->HidePointValues = HidePointValues;
            c->DrawingTools = DrawingTools();
            c->SetEditMode(true);
            manager->ApplySnapMode();
            // Drawn objects are chosen and moved with the keys too: the
            // graph is a stop of the Tab order, not only reached by a click.
            if (!printing)
                c->setFocusPolicy(Qt::StrongFocus);
            c->OnObjectsChanged = [self](TQMXXYGraphControl *, TGraphManager *changed) {
                if (self)
                    self->DrawingChanged(changed);
            };
            manager->OnObjectMoved = [self](TGraphManager *moved) {
                if (self)
                    self->DrawingChanged(moved);
            };
            manager->HostHandlesEnter = true;
            manager->OnChange = [self](TGraphManager *) {
                if (self)
                    self->PromptChanged();
            };
            ConfigureLabels(manager);
            ConfigureShowPoints(manager);
            graph->AddGrapher(this);
        }
    }
    if (!m_drawn.empty()) {
        if (!printing || !c)
            ShowObjects(Refs(m_drawn));
        else if (!Locked)
            PutObjects(c->Manager(), Refs(m_drawn));
    } else if (c && !Locked && !printing && !c->DrawingTools.isEmpty() && !c->Manager()->HasDrawnObjects()) {
        // The tool of the first required kind is ready, so the student can
        // draw at once; the palette shows it pressed.
        c->Manager()->SelectTool(c->DrawingTools.first());
    }
    if (!printing)
        SetEmpty(m_drawn.empty());
    if (Locked)
        LockInput(nullptr);
}

QWidget *TQMXSDGrapher::GetFocusControl(TQMXControlInfo *) { return GetGraphControl(); }

void TQMXSDGrapher::LockInput(TQMXControlInfo *info)
{
    TQMXInputObject::LockInput(info);
    if (Problem() && Problem()->Modes.ReviewMode && Correct)
        ShowObjects(Refs(m_drawn));
    if (TQMXXYGraph *graph = GetXYGraphObject()) {
        graph->InputAttached = false;
        graph->OnOpenGrapher = nullptr;
        if (TQMXXYGraphControl *c = graph->GetGraphControl()) {
            c->OnEnterKey = nullptr;
            c->SetEditMode(false);
            c->Manager()->SelectTool(tkNone);
            c->Manager()->HostHandlesEnter = false;
            c->Manager()->OnChange = nullptr;
            c->Manager()->OnObjectMoved = nullptr;
        }
    }
    if (auto *button = dynamic_cast<TQMXSDGrapherButton *>(m_button.data())) {
        button->ShowMark(Correct);
        UpdateControlSize(button);
    }
    FreezeDrawnObjects();
}

// ---- events of the graph ----

void TQMXSDGrapher::HandleEnter(TQMXXYGraphControl *)
{
    QPointer<TQMXSDGrapher> self(this);
    TQMXProblem *problem = Problem();
    if (!problem || problem->Checking)
        return;
    // Enter submits only when every answer, drawings included, is given: on
    // an empty drawing it opens the graph window to draw in.
    if (problem->ObjectManager()->AllAnswered(true)) {
        if (problem->Hooks.OnSubmit)
            problem->Hooks.OnSubmit(problem);
    } else {
        OpenGraphWindow();
    }
    // Submitting may show messages and even reset the problem: nothing of
    // this grapher or its graph is used after it.
    Q_UNUSED(self);
}

void TQMXSDGrapher::DrawingChanged(TGraphManager *manager)
{
    if (!manager || WritingDrawing::active() || Locked)
        return;
    if (TQMXProblem *problem = Problem(); problem && (problem->Modes.Printing || !problem->AcceptsInput()))
        return;
    m_current = &m_drawn;
    CollectDrawnObjects(manager, m_drawn);
    SetEmpty(m_drawn.empty());
    if (TQMXProblem *problem = Problem())
        problem->Hooks.DoGraphNotify(TQMXProblemHooks::gnDrawingChanged);
}

void TQMXSDGrapher::PromptChanged()
{
    if (Problem()) {
        Problem()->AnswerChanged();
        Problem()->Hooks.DoGraphNotify(TQMXProblemHooks::gnPromptChanged);
    }
}

bool TQMXSDGrapher::GetStatusPrompt(TQMXControlInfo *, QString &text)
{
    text.clear();
    // Without its graph there is nothing to click or draw on: the step says
    // that it cannot be answered.
    if (WindowOpen || !GetXYGraphObject())
        return false;
    TQMXXYGraphControl *control = GetGraphControl();
    text = control ? control->Manager()->GetPrompt()
                   : QStringLiteral("Click the magnifying glass to graph your answer.");
    return !text.isEmpty();
}

// ---- after grading ----

void TQMXSDGrapher::ShowGrade(TQMXControlInfo *info, TQMXGradeCode code)
{
    TQMXInputObject::ShowGrade(info, code);
    TQMXProblem *problem = Problem();
    if (!problem || Name().isEmpty())
        return;
    TQMXObjectManager *objects = problem->ObjectManager();
    QList<QPointer<TQMXXYGraph>> graphs;
    for (int i = 0; i < objects->GetObjectCount(); ++i)
        if (auto *graph = qobject_cast<TQMXXYGraph *>(objects->GetObject(i)); graph && graph->RefersToGrapher(Name()))
            graphs << graph;
    for (const QPointer<TQMXXYGraph> &graph : graphs)
        if (graph)
            graph->RemakeLabelsAndShapes();
}
