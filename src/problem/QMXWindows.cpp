/*
 * Implements a three-level tree in which the manager owns windows, windows own ordered steps, and
 * steps own their messages and detour. XML reading and writing, renames and deletion notices enter
 * at the top and are passed down level by level. Steps hold their rich text as an XML string,
 * which is parsed when the step is written. Detour handling depends on the problem type, asked
 * through isGuided, so the type has to be set before steps are read. Ordering takes its names from
 * the controller and moves steps within their own windows.
 */
#include "problem/QMXWindows.h"

#include "problem/AttrParsers.h"
#include "problem/QMXController.h"
#include "problem/QMXProblem.h"

#include <QSet>
#include <QRegularExpression>

namespace {

// The position of a word is its TQMXStepLineMode value, for reading and writing alike: nextline is
// at index 1, as slmNextLine. Adding or moving a word means changing the enum with it.
const QStringList &lineModeWords()
{
    static const QStringList words = {QStringLiteral("addblank"), QStringLiteral("nextline"),
                                      QStringLiteral("sameline")};
    return words;
}

// False too for an element without a problem, so detours count for nothing there.
bool isGuided(TQMXElement *e)
{
    TQMXProblem *p = e->GetProblem();
    return p && p->ProblemType == qmxGuidedSolution;
}

} // namespace

// ---- step ----

TQMXStep::TQMXStep(TQMXWindow *window) : TQMXElement(window) {}
TQMXStep::~TQMXStep() = default;

TQMXWindow *TQMXStep::GetWindow() const { return static_cast<TQMXWindow *>(Owner()); }

TQMXMessage *TQMXStep::GetWrongMessage(int index) const
{
    return index >= 0 && index < GetWrongMessageCount() ? m_wrongMessages[size_t(index)].get() : nullptr;
}

TQMXMessage *TQMXStep::AddWrongMessage()
{
    m_wrongMessages.push_back(std::make_unique<TQMXMessage>(GetProblem()));
    return m_wrongMessages.back().get();
}

// Asking creates the message, so code that just tests for one uses FinalMessage(). An unused one
// stays out of the file, as WriteXml skips blank messages.
TQMXMessage *TQMXStep::GetFinalMessage()
{
    if (!m_finalMessage)
        m_finalMessage = std::make_unique<TQMXMessage>(GetProblem());
    return m_finalMessage.get();
}

TQMXMessage *TQMXStep::GetCorrectMessage()
{
    if (!m_correctMessage) {
        m_correctMessage = std::make_unique<TQMXMessage>(GetProblem());
        // Set at creation, so a message about to be read from XML and one made on demand both
        // start with it.
        m_correctMessage->IsCorrectMessage = true;
    }
    return m_correctMessage.get();
}

TQMXDetour *TQMXStep::GetDetour()
{
    if (!m_detour)
        m_detour = std::make_unique<TQMXDetour>(this);
    return m_detour.get();
}

bool TQMXStep::HasDetour()
{
    return m_detour && m_detour->NamesSteps() && isGuided(this);
}

// Meant for a fresh step, as AddStep supplies: a second read would append to the wrong messages
// and, with no rvxml child, leave the old Content in place.
void TQMXStep::ReadXml(const xml::XmlElement &element)
{
    SocraticXml.clear();
    SetNameFromXml(element.attribute("name"));
    Pause = AttrToBool(element.attribute("pause"), false);
    ClearFrame = AttrToBool(element.attribute("clear"), false);
    Import = AttrToBool(element.attribute("import"), false);
    NewLineMode = TQMXStepLineMode(AttrToEnum(element.attribute("newline"), lineModeWords(), slmAddBlank));
    // Children may come in any order. A detour element is passed over unless the problem is
    // already known to be a guided solution.
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("rvxml"))
            Content = child.toString();
        else if (child.hasTag("msgwrong"))
            AddWrongMessage()->ReadXml(child);
        else if (child.hasTag("msgfinal"))
            GetFinalMessage()->ReadXml(child);
        else if (child.hasTag("msgcorrect"))
            GetCorrectMessage()->ReadXml(child);
        else if (child.hasTag("socratic"))
            SocraticXml = child.toString();
        else if (child.hasTag("detour") && isGuided(this))
            GetDetour()->ReadXml(child);
    }
}

// Attributes at their default are left out, since ReadXml falls back to the same values when they
// are missing.
void TQMXStep::WriteXml(xml::XmlElement &element)
{
    element.setAttribute("name", Name());
    if (Pause)
        element.setAttribute("pause", QStringLiteral("1"));
    if (ClearFrame)
        element.setAttribute("clear", QStringLiteral("1"));
    if (Import)
        element.setAttribute("import", QStringLiteral("1"));
    if (NewLineMode != slmAddBlank)
        element.setAttribute("newline", lineModeWords().value(NewLineMode));
    for (const auto &m : m_wrongMessages)
        if (!m->IsBlank()) {
            xml::XmlElement e = element.appendElement(QStringLiteral("msgwrong"));
            m->WriteXml(e);
        }
    if (m_finalMessage && !m_finalMessage->IsBlank()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("msgfinal"));
        m_finalMessage->WriteXml(e);
    }
    if (m_correctMessage && !m_correctMessage->IsBlank()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("msgcorrect"));
        m_correctMessage->WriteXml(e);
    }
    // The problem type is tested here as well, so a detour held by a step in another type of
    // problem is not written.
    if (isGuided(this) && m_detour && m_detour->NamesSteps()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("detour"));
        m_detour->WriteXml(e);
    }
    TQMXProblem *problem = GetProblem();
    if (problem && problem->ProblemType == qmxSocraticEx) {
        // A Socratic exercise gets one socratic element per step: a copy of the stored one, or an
        // empty one when nothing is stored or the text has no root.
        xml::XmlDocument doc = SocraticXml.isEmpty() ? xml::XmlDocument() : xml::XmlDocument::parse(SocraticXml);
        if (!doc.isNull() && !doc.documentElement().isNull())
            element.appendCopy(doc.documentElement());
        else
            element.appendElement(QStringLiteral("socratic"));
    }
    if (!Content.trimmed().isEmpty()) {
        xml::XmlDocument doc = xml::XmlDocument::parse(Content);
        if (!doc.documentElement().isNull())
            element.appendCopy(doc.documentElement());
    }
}

// Passes the change to the places where a step refers to other steps; the step's own name is not
// touched here.
void TQMXStep::StepNameChanged(const QString &oldName, const QString &newName)
{
    if (m_finalMessage)
        m_finalMessage->RenameStep(oldName, newName);
    if (m_correctMessage)
        m_correctMessage->RenameStep(oldName, newName);
    for (auto &m : m_wrongMessages)
        m->RenameStep(oldName, newName);
    if (m_detour)
        m_detour->RenameStep(oldName, newName);
}

void TQMXStep::StepDeleted(const QString &name)
{
    if (m_detour)
        m_detour->RemoveStep(name);
}

void TQMXStep::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    // Without an editor the step's text is renamed in place, only while the
    // problem text is edited: every control whose data names the object, alone
    // or with a property, names the new one.
    TQMXProblem *problem = GetProblem();
    if (!problem || !problem->TextEditMode || Content.isEmpty())
        return;
    // With old name Box and new name Tank, name='Box.Value' becomes name='Tank.Value': the groups
    // put back the opening quote, the property and the closing quote, plain or escaped. Box2 is
    // left alone, as a dot or a quote must follow the name, and escape() keeps special characters
    // in the old name literal.
    QRegularExpression re(QStringLiteral("name=(&apos;|')") + QRegularExpression::escape(oldName) +
                              QStringLiteral("(\\.[^'&]*)?(&apos;|')"),
                          QRegularExpression::CaseInsensitiveOption);
    Content.replace(re, QStringLiteral("name=\\1") + newName + QStringLiteral("\\2\\3"));
}

// ---- window ----

TQMXWindow::TQMXWindow(TQMXWindowManager *manager) : TQMXElement(manager) {}
TQMXWindow::~TQMXWindow() = default;

TQMXStep *TQMXWindow::GetStep(int index) const
{
    return index >= 0 && index < GetStepCount() ? m_steps[size_t(index)].get() : nullptr;
}

TQMXStep *TQMXWindow::AddStep(const QString &name)
{
    m_steps.push_back(std::make_unique<TQMXStep>(this));
    TQMXStep *step = m_steps.back().get();
    if (!name.isEmpty())
        step->SetName(name);
    return step;
}

// Case does not count, and the first match wins when names repeat; -1 means not found.
int TQMXWindow::IndexOfStep(const QString &name) const
{
    for (int i = 0; i < GetStepCount(); ++i)
        if (m_steps[size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TQMXWindow::IndexOf(const TQMXStep *step) const
{
    for (int i = 0; i < GetStepCount(); ++i)
        if (m_steps[size_t(i)].get() == step)
            return i;
    return -1;
}

// The step is taken out before it is put back, so the target counts in the shortened list: moving
// 2 to 0 in A B C gives C A B.
void TQMXWindow::MoveStep(int from, int to)
{
    if (from < 0 || from >= GetStepCount() || to < 0 || to >= GetStepCount() || from == to)
        return;
    auto step = std::move(m_steps[size_t(from)]);
    m_steps.erase(m_steps.begin() + from);
    m_steps.insert(m_steps.begin() + to, std::move(step));
}

// Order matters: the step is unregistered and forgotten while it still exists, then freed, and the
// name is announced last, when m_steps no longer holds it. A step of another window is ignored.
void TQMXWindow::DeleteStep(TQMXStep *step)
{
    int i = IndexOf(step);
    if (i < 0)
        return;
    const QString name = step->Name();
    TQMXProblem *problem = GetProblem();
    if (problem) {
        problem->UnregisterElement(step);
        // Nothing keeps pointing at the freed step.
        if (problem->CurrentStep == step)
            problem->CurrentStep = nullptr;
        if (TQMXController *controller = problem->GetController())
            controller->ForgetDetour(step);
    }
    m_steps.erase(m_steps.begin() + i);
    if (problem && !name.isEmpty())
        problem->StepDeleted(name);
}

TQMXStep *TQMXWindow::FindDetourParent(const QString &name) const
{
    for (const auto &s : m_steps)
        if (isGuided(s.get()) && s->Detour() && s->Detour()->IndexOfStep(name) >= 0)
            return s.get();
    return nullptr;
}

// Works depth first, with position and placed shared by the whole run. If A's detour names B and
// B's names C, they land at 0, 1 and 2 with levels 0, 1 and 2.
void TQMXWindow::placeStep(TQMXStep *step, int &position, int depth, QSet<TQMXStep *> &placed)
{
    // A step is placed once: a detour that names its own step, or two detours
    // naming each other, cannot make the ordering recurse without end.
    if (placed.contains(step))
        return;
    placed.insert(step);
    step->DetourLevel = depth;
    // Steps not yet placed lie at or beyond position, so the move goes toward the front and leaves
    // the placed ones alone.
    MoveStep(IndexOf(step), position);
    ++position;
    if (step->HasDetour()) {
        TQMXDetour *detour = step->Detour();
        for (int i = 0; i < detour->GetStepCount(); ++i) {
            int j = IndexOfStep(detour->GetDetourStep(i)->StepName);
            if (j >= 0)
                placeStep(GetStep(j), position, depth + 1, placed);
        }
    }
}

// Names held by other windows are skipped, as the manager passes one list to all windows. Steps
// not reached end up behind the placed ones in their former order.
void TQMXWindow::ReorderSteps(const QStringList &names)
{
    int position = 0;
    QSet<TQMXStep *> placed;
    for (const QString &name : names) {
        int j = IndexOfStep(name);
        if (j >= 0)
            placeStep(GetStep(j), position, 0, placed);
    }
}

void TQMXWindow::ReadXml(const xml::XmlElement &element)
{
    SetNameFromXml(element.attribute("name"));
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("step"))
            AddStep()->ReadXml(child);
}

void TQMXWindow::WriteXml(xml::XmlElement &element)
{
    element.setAttribute("name", Name());
    for (const auto &s : m_steps) {
        xml::XmlElement e = element.appendElement(QStringLiteral("step"));
        s->WriteXml(e);
    }
}

void TQMXWindow::StepNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &s : m_steps)
        s->StepNameChanged(oldName, newName);
}

void TQMXWindow::StepDeleted(const QString &name)
{
    for (const auto &s : m_steps)
        s->StepDeleted(name);
}

void TQMXWindow::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    for (const auto &s : m_steps)
        s->ObjectNameChanged(oldName, newName);
}

// ---- window manager ----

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
    // The last window is tried first, so its step hides one of the same name in an earlier window.
    for (int w = GetWindowCount() - 1; w >= 0; --w) {
        TQMXWindow *window = m_windows[size_t(w)].get();
        int i = window->IndexOfStep(name);
        if (i >= 0)
            return window->GetStep(i);
    }
    return nullptr;
}

void TQMXWindowManager::DeleteStep(TQMXStep *step)
{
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

void TQMXWindowManager::ImportFromExercise(TQMXProblem *exercise)
{
    TQMXProblem *problem = GetProblem();
    if (!problem || !exercise)
        return;
    for (const auto &w : m_windows)
        for (int i = 0; i < w->GetStepCount(); ++i) {
            TQMXStep *step = w->GetStep(i);
            if (!step->Import)
                continue;
            // The text is copied as it stands. A missing step, or an element of that name that is
            // not a step, is logged and the present content stays.
            if (auto *source = dynamic_cast<TQMXStep *>(exercise->FindStep(step->Name())))
                step->Content = source->Content;
            else
                problem->LogMessage(QStringLiteral("Could not find step <") + step->Name() +
                                    QStringLiteral("> in exercise to import into GS"));
        }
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
    if (m_reordering)
        return;
    m_reordering = true;
    // The flag must be cleared on both ways out; left set after an exception, it would turn later
    // calls into no-ops.
    try {
        RemoveDetourActions();
        // Filled after the removal, so detour steps are not placed by name at level 0 before their
        // parent is reached.
        QStringList names;
        if (TQMXController *controller = GetProblem() ? GetProblem()->GetController() : nullptr)
            controller->GetStepNames(names);
        for (const auto &w : m_windows)
            w->ReorderSteps(names);
    } catch (...) {
        m_reordering = false;
        throw;
    }
    m_reordering = false;
}
