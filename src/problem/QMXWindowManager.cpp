/*
 * Owns the windows and runs the work that spans all their steps: lookup by name, XML, notices,
 * detour flags, import and ordering. Import fills the steps flagged Import from the exercise's
 * steps of the same name, passing the text through a hidden view so that styles and objects come
 * along. Ordering first has the controller drop the actions of detour steps, then hands its
 * remaining step names to each window. Both work through the problem, which leads to the object
 * manager and the controller.
 */
#include "problem/QMXWindowManager.h"
#include "problem/QMXStep.h"
#include "problem/QMXWindow.h"
#include "problem/AttrParsers.h"
#include "problem/QMXController.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"
#include "platform/richview/RVStyle.h"
#include "platform/richview/RichView.h"
#include <algorithm>
#include <QSet>
#include <QRegularExpression>

TQMXWindowManager::TQMXWindowManager(TQMXElement *owner) : TQMXElement(owner) {}
TQMXWindowManager::~TQMXWindowManager() = default;

TQMXWindow *TQMXWindowManager::AddWindow()
{
    m_windows.push_back(std::make_unique<TQMXWindow>(this));
    return m_windows.back().get();
}

TQMXWindow *TQMXWindowManager::GetWindow(int index) const
{
    return index >= 0 && index < GetWindowCount() ? m_windows[size_t(index)].get() : nullptr;
}

TQMXStep *TQMXWindowManager::FindStep(const QString &name) const
{
    // When two windows hold a step of the same name, the one in the later window is returned.
    for (int w = GetWindowCount() - 1; w >= 0; --w) {
        TQMXWindow *window = m_windows[size_t(w)].get();
        int i = window->IndexOfStep(name);
        if (i >= 0)
            return window->GetStep(i);
    }
    return nullptr;
}

QStringList TQMXWindowManager::TakenDetours() const
{
    QStringList names;
    for (const auto &window : m_windows)
        for (int i = 0; i < window->GetStepCount(); ++i)
            if (TQMXStep *step = window->GetStep(i); step->DetourTaken)
                names << step->Name();
    return names;
}

void TQMXWindowManager::ForgetTakenDetours()
{
    for (const auto &window : m_windows)
        for (int i = 0; i < window->GetStepCount(); ++i)
            window->GetStep(i)->DetourTaken = false;
}

void TQMXWindowManager::DeleteStep(TQMXStep *step)
{
    // The step's own window does the removal, since it owns the step; null is ignored.
    if (step)
        step->GetWindow()->DeleteStep(step);
}

void TQMXWindowManager::ReadXml(const xml::XmlElement &element)
{
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("window"))
            AddWindow()->ReadXml(child);
}

void TQMXWindowManager::WriteXml(xml::XmlElement &element)
{
    for (const auto &w : m_windows) {
        xml::XmlElement e = element.appendElement(QStringLiteral("window"));
        w->WriteXml(e);
    }
}

void TQMXWindowManager::StepNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &w : m_windows)
        w->StepNameChanged(oldName, newName);
}

void TQMXWindowManager::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &w : m_windows)
        w->ObjectNameChanged(oldName, newName);
}

void TQMXWindowManager::StepDeleted(const QString &name)
{
    for (const auto &w : m_windows)
        w->StepDeleted(name);
}

namespace {

// Moves the exercise's own styles that the imported text uses into the
// guided solution's style sheet: each style of the hidden view that is not a
// standard one is renamed "EX_" + its name and marked standard (so the
// solution never writes it into its own styles section); the solution's
// sheet gains it unless it has a style of that name already.
template <class Style>
void adoptExerciseStyles(std::vector<Style> &viewStyles, std::vector<Style> &problemStyles)
{
    // Each imported step starts from a new copy of the exercise's sheet, so Note becomes EX_Note
    // again for a second step; the name test then finds it and adds no duplicate.
    for (Style &style : viewStyles) {
        if (style.standard)
            continue;
        style.styleName = QStringLiteral("EX_") + style.styleName;
        style.standard = true;
        const bool known = std::any_of(problemStyles.begin(), problemStyles.end(), [&](const Style &s) {
            return s.styleName.compare(style.styleName, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            problemStyles.push_back(style);
    }
}

} // namespace

void TQMXWindowManager::ImportFromExercise(TQMXProblem *exercise)
{
    TQMXProblem *problem = GetProblem();
    TQMXObjectManager *objects = problem ? problem->ObjectManager() : nullptr;
    if (!problem || !exercise || !objects)
        return;
    // While the steps are read, objects their text names that this problem
    // lacks are copied from the exercise (the placed-control lookup); the
    // copies then take the exercise's values. Both end whatever happens.
    struct Importing {
        TQMXObjectManager *Manager;
        ~Importing() { Manager->ExerciseProblem = nullptr; }
    } importing{objects};
    objects->ExerciseProblem = exercise;
    // Counted before any text is read, so that the final call can tell copies made by this import
    // from objects the problem already had.
    const int firstCopy = objects->GetObjectCount();
    for (const auto &w : m_windows)
        for (int i = 0; i < w->GetStepCount(); ++i) {
            TQMXStep *step = w->GetStep(i);
            if (!step->Import)
                continue;
            // Null when the name is missing or belongs to something other than a step; the step
            // then keeps its content and the import goes on.
            auto *source = dynamic_cast<TQMXStep *>(exercise->FindStep(step->Name()));
            if (!source) {
                problem->LogMessage(QStringLiteral("Could not find step <") + step->Name() +
                                    QStringLiteral("> in exercise to import into GS"));
                continue;
            }
            step->Content = source->Content;
            // A hidden view: reading the text makes its controls (and so
            // copies the objects); they go with the view.
            auto view = std::make_unique<rv::RichView>();
            const std::shared_ptr<rv::StyleSheet> &exerciseSheet = exercise->Styles() ? exercise->Styles() : problem->Styles();
            // A private copy, because the styles are renamed in place below and the exercise's own
            // sheet must stay as it is.
            view->setStyles(std::make_shared<rv::StyleSheet>(exerciseSheet ? *exerciseSheet : rv::StyleSheet()));
            TQMXStepContent::LoadRichTextXml(*problem, view.get(), step->Content);
            if (!problem->Styles())
                problem->AssignStyle(rv::StyleSheet());
            adoptExerciseStyles(view->styles().textStyles, problem->Styles()->textStyles);
            adoptExerciseStyles(view->styles().paraStyles, problem->Styles()->paraStyles);
            // Saved after the renaming, so the stored text is made from a view whose styles
            // already carry the EX_ names.
            step->Content = TQMXStepContent::SaveRichTextXml(*problem, view.get());
        }
    // Runs before importing is destroyed, so ExerciseProblem is still set during this call.
    objects->ImportValuesFromExercise(exercise, firstCopy);
}

void TQMXWindowManager::RemoveDetourActions()
{
    TQMXController *controller = GetProblem() ? GetProblem()->GetController() : nullptr;
    if (!controller)
        return;
    for (const auto &w : m_windows)
        for (int i = 0; i < w->GetStepCount(); ++i) {
            TQMXStep *step = w->GetStep(i);
            if (!step->HasDetour())
                continue;
            for (int d = 0; d < step->Detour()->GetStepCount(); ++d)
                controller->DeleteStepAction(step->Detour()->GetDetourStep(d)->StepName);
        }
}

void TQMXWindowManager::ReorderSteps()
{
    // A call that comes back here while an ordering is under way returns at once.
    if (m_reordering)
        return;
    m_reordering = true;
    try {
        // Detour actions go first: a detour step still in the names could be placed at level 0
        // ahead of its parent, and placeStep would not move it again.
        RemoveDetourActions();
        QStringList names;
        // Without a controller the list stays empty and the windows keep their order.
        if (TQMXController *controller = GetProblem() ? GetProblem()->GetController() : nullptr)
            controller->GetStepNames(names);
        for (const auto &w : m_windows)
            w->ReorderSteps(names);
    } catch (...) {
        // Cleared on failure too, or every later call would return at the guard.
        m_reordering = false;
        throw;
    }
    m_reordering = false;
}
