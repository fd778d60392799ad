/*
 * Turns a live problem into content for the print engine's views: frames first, then popup steps
 * and the answers table. Printed copies are recognised by position alone: BeginPrintCopies notes
 * how many controls the object manager holds, and controls registered after that count as copies.
 * FillAnswers walks that range, so the mark has to be set before the copies are placed and the
 * answers filled afterwards. The graded names it returns are what FillAnswerSheetEntry expects
 * when the correct answers go on a separate sheet.
 */
#include "problem/QMXProblemPrintSource.h"

#include "platform/richview/RVColor.h"
#include "platform/richview/RVTable.h"
#include "platform/richview/RichView.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXObjectContracts.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStep.h"
#include "problem/QMXStepContent.h"

#include <QScopedValueRollback>

namespace {

// Appends a paragraph of plain text in text style 0.
void AddParagraph(rv::RVData &data, const QString &text)
{
    data.append(std::make_unique<rv::TextItem>(text, 0));
}

// Makes the control of `target` ("name.output", "name.response") of object
// o for the view and appends it to `into` under the target's name; false
// when the object makes none.
bool AddAnswerControl(TQMXObjectManager &manager, rv::RichView &view, TQMXNamedObject &o, QString target,
                      rv::RVData &into)
{
    QWidget *control = TQMXPlacedControls::CreateControl(manager, &view, target, QString());
    if (!control)
        return false;
    control->hide();
    control->setParent(view.viewport());
    auto item = std::make_unique<rv::ControlItem>(control, 0);
    item->text = target;
    // The raw pointer is taken before the move because the view data owns the item from then on,
    // while its shift can be set only once the control has been prepared.
    rv::ControlItem *placed = item.get();
    into.append(std::move(item));
    try {
        // If this throws, both shift fields keep their defaults and the item stays in place, so
        // the function still reports success.
        placed->vShift = o.PlaceControlItem(&view, control);
        placed->vShiftAbs = true;
    } catch (const std::exception &) {
        // a control that cannot be prepared prints as it is
    }
    return true;
}

} // namespace

QString TQMXProblemPrintSource::CorrelationLine() const
{
    // A correlation of nothing but blanks counts as none, which lets callers test for an empty
    // string to skip the line.
    const QString c = m_problem.Host.Correlation.trimmed();
    return c.isEmpty() ? QString() : QStringLiteral("Correlation: ") + c;
}

bool TQMXProblemPrintSource::AddPopupSteps(rv::RichView &view)
{
    TQMXObjectManager *manager = m_problem.ObjectManager();
    if (!manager)
        return false;
    bool added = false;
    QList<TQMXNamedObject *> seen;
    // The end is fixed before any step is appended. Controls registered by the appended steps lie
    // beyond it, so a popup inside a popup's step is not expanded in turn.
    const int end = manager->GetControlCount();
    for (int i = m_firstCopy; i < end; ++i) {
        TQMXControlInfo *info = manager->GetControlInfo(i);
        TQMXNamedObject *o = info ? info->NamedObject.data() : nullptr;
        auto *popup = dynamic_cast<IQMXPrintedSteps *>(o);
        // An object may have several controls among the copies; remembering it keeps its steps
        // from being printed once for each.
        if (!popup || seen.contains(o) || !popup->PrintsSteps())
            continue;
        seen << o;
        for (const QString &name : popup->PrintedStepNames()) {
            auto *step = dynamic_cast<TQMXStep *>(m_problem.FindStep(name));
            if (!step)
                continue;
            try {
                AddParagraph(view.data(), QStringLiteral(" "));
                AddParagraph(view.data(), popup->GetTitleText());
                auto line = std::make_unique<rv::BreakItem>();
                line->color = rv::Color(0x808080);
                line->width = 1;
                view.data().append(std::move(line));
                TQMXStepContent::AppendStepContent(m_problem, &view, step->Content, false, int(step->NewLineMode));
            } catch (const std::exception &) {
                // a step that cannot be shown is left out
            }
        }
        added = true;
    }
    if (added)
        AddParagraph(view.data(), QStringLiteral(" "));
    return added;
}

void TQMXProblemPrintSource::FillAnswerSheetEntry(rv::RichView &view, const QStringList &gradedNames)
{
    TQMXObjectManager *manager = m_problem.ObjectManager();
    // A "notest" mark has no effect on a Socratic problem. For other types it puts N/A in place of
    // the answers, while the correlation is still printed below.
    const bool notTest = m_problem.ProblemType != qmxSocraticEx
        && m_problem.MetaValue(QStringLiteral("notest")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    if (notTest || !manager) {
        AddParagraph(view.data(), QStringLiteral("N/A"));
    } else {
        // One correct answer a line.
        for (const QString &name : gradedNames) {
            TQMXNamedObject *o = manager->FindObject(name);
            if (!o)
                continue;
            // Asks for the correct answer rather than the student's: a graded name "a1" becomes
            // the target "a1.output".
            AddAnswerControl(*manager, view, *o, name + QStringLiteral(".output"), view.data());
        }
    }
    if (const QString c = CorrelationLine(); !c.isEmpty())
        AddParagraph(view.data(), c);
}

TQMXPrintLayout TQMXProblemPrintSource::LayoutType() const
{
    // The cast goes through int, so the layout manager's enum and TQMXPrintLayout must keep the
    // same numbering.
    const TQMXLayoutManager *layout = m_problem.GetLayoutManager();
    return layout ? TQMXPrintLayout(int(layout->LayoutType)) : TQMXPrintLayout::TopBottom;
}

int TQMXProblemPrintSource::FrameCount(bool listMode) const
{
    const TQMXLayoutManager *layout = m_problem.GetLayoutManager();
    if (!layout)
        return 0;
    // In a list, a problem marked "notest" reports no frames at all, unless it is Socratic.
    if (listMode && m_problem.ProblemType != qmxSocraticEx
        && m_problem.MetaValue(QStringLiteral("notest")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return 0;
    // At most three frames are reported: a layout showing five gives 3, one showing two gives 2.
    return std::min(layout->GetShownFrameCount(), 3);
}

int TQMXProblemPrintSource::FrameWidth(int frame, bool listMode) const
{
    // Widths are tried from the most to the least specific. Outside a list the on-screen width
    // wins; next comes the window's preferred text width, and last a fixed value set by the
    // layout. A list frame whose window prefers 500 gets 500; with no preference it gets 745 under
    // Full or TopBottom and 367 under other layouts.
    const TQMXLayoutManager *layout = m_problem.GetLayoutManager();
    if (!layout)
        return DefaultFrameWidth;
    if (!listMode)
        if (const int onScreen = layout->FrameViewWidth(frame); onScreen > 0)
            return onScreen;
    // Not on screen: the width the layout prefers for the frame's window.
    const TQMXFrame *f = layout->GetFrame(frame);
    const int preferred = f ? layout->GetWindowTextWidth(f->WindowName) : 0;
    if (preferred > 0)
        return preferred;
    return LayoutType() == TQMXPrintLayout::Full || LayoutType() == TQMXPrintLayout::TopBottom ? DefaultFrameWidth
                                                                                              : 367;
}

std::shared_ptr<rv::StyleSheet> TQMXProblemPrintSource::Styles() const { return m_problem.Styles(); }

QColor TQMXProblemPrintSource::BorderColor() const
{
    const QColor c = rv::toQColor(rv::Color(m_problem.DisplaySettings.FrameBevelColor));
    return c.isValid() ? c : QColor(192, 192, 192);
}

void TQMXProblemPrintSource::SetPrinting(bool on) { m_problem.Modes.Printing = on; }

void TQMXProblemPrintSource::StoreResponses() { m_problem.StoreResponses(); }

void TQMXProblemPrintSource::FillFrames(const QList<rv::RichView *> &views, bool listMode)
{
    // A homework item in a list prints every step (and every path of a
    // Socratic problem), not only those the student has reached: with no
    // step current nothing stops the walk. Both are put back afterwards.
    if (listMode && m_problem.HomeworkMode() && !m_problem.Modes.ReviewMode) {
        // The guards put both values back on return and also when filling the views throws, so the
        // student's position survives a failed print.
        const QScopedValueRollback<TQMXStep *> current(m_problem.CurrentStep, nullptr);
        const QScopedValueRollback<bool> all(m_problem.PrintAllPaths, true);
        TQMXStepContent::FillPrintViews(m_problem, views);
        return;
    }
    TQMXStepContent::FillPrintViews(m_problem, views);
}

void TQMXProblemPrintSource::BeginPrintCopies()
{
    // With 12 controls registered now, the copies are those from index 12 on. Called after the
    // copies are placed, this would leave them out of the answers; without it, controls already on
    // screen could be taken for copies.
    m_firstCopy = m_problem.ObjectManager() ? m_problem.ObjectManager()->GetControlCount() : 0;
}

TQMXAnswerBlock TQMXProblemPrintSource::FillAnswers(rv::RichView &view, const TQMXAnswerBlockOptions &options)
{
    TQMXAnswerBlock block;
    TQMXObjectManager *manager = m_problem.ObjectManager();
    if (!manager)
        return block;
    // Runs before the control count below is read, so answers inside the printed popup steps are
    // listed too. It also puts those steps above the table.
    block.HasPopupSteps = AddPopupSteps(view);
    // A Socratic problem printed alone has no answers table.
    if (!options.ListMode && m_problem.ProblemType == qmxSocraticEx)
        return block;

    // The objects of the printed copies, each once, in placing order.
    const int end = manager->GetControlCount();
    QList<TQMXNamedObject *> listed;
    QList<TQMXNamedObject *> seen;
    for (int i = m_firstCopy; i < end; ++i) {
        TQMXControlInfo *info = manager->GetControlInfo(i);
        TQMXNamedObject *o = info ? info->NamedObject.data() : nullptr;
        if (!o || seen.contains(o))
            continue;
        seen << o;
        // Grading is asked of the first copy met; later copies of the same object are skipped. The
        // name is recorded whether or not the object gets a table row, since the answer sheet
        // needs it.
        const bool graded = o->IsGraded(info);
        if (graded)
            block.GradedNames << o->Name();
        // Without the correct answers an essay is never listed. Other objects need not be graded
        // to appear there, only incorrect and final.
        const bool essay = o->ObjectKind() == TQMXObjectKind::Essay;
        // With the correct answers: every graded object. Otherwise the wrong
        // answers that are final (locked, or everything in review).
        if ((graded && options.QuestionAnswers)
            || (!essay && !o->IsCorrect() && (o->IsLocked() || m_problem.Modes.ReviewMode)))
            listed << o;
    }

    // At least one row is made even when nothing is listed, because the label code below uses cell
    // (0, 0) unconditionally.
    auto table = std::make_unique<rv::TableItem>(std::max<int>(1, int(listed.size())), 2);
    table->bestWidth = -80;
    table->text = QStringLiteral("answertbl");
    table->color = rv::clNone;
    for (int row = 0; row < int(listed.size()); ++row) {
        TQMXNamedObject *o = listed[row];
        const QString target =
            o->Name() + (options.QuestionAnswers ? QStringLiteral(".output") : QStringLiteral(".response"));
        // HasAnswers is set only when a control was really made, so a listed object that yields
        // none does not count.
        if (AddAnswerControl(*manager, view, *o, target, table->cell(row, 1)->data))
            block.HasAnswers = true;
    }
    // Fills the answer cells left without a control, including the one in the single row of an
    // empty table.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->cell(row, 1)->data.isEmpty())
            AddParagraph(table->cell(row, 1)->data, QStringLiteral(" "));
    rv::TableCell *label = table->cell(0, 0);
    if (options.QuestionAnswers) {
        // Three listed objects give three rows, with "Answers: " in the first at width 70; one or
        // none gives "Answer: " at width 60.
        AddParagraph(label->data, listed.size() < 2 ? QStringLiteral("Answer: ") : QStringLiteral("Answers: "));
        label->bestWidth = listed.size() < 2 ? 60 : 70;
    } else if (!listed.isEmpty()) {
        AddParagraph(label->data, QStringLiteral("YOU ANSWERED: "));
        label->bestWidth = 130;
    }
    // Starts at 1 because row 0 holds the label; the rows below get an empty paragraph in its
    // place.
    for (int row = 1; row < table->rowCount(); ++row)
        AddParagraph(table->cell(row, 0)->data, QString());
    // The table is handed over last, since the label and cells are reached through it until here.
    // It is added even without answers; HasAnswers tells the caller which case it was.
    view.data().append(std::move(table));
    // In a list the correlation goes under the problem, unless the answer
    // sheet takes it.
    if (options.ListMode && !options.AnswerSheet)
        if (const QString c = CorrelationLine(); !c.isEmpty())
            AddParagraph(view.data(), c);
    return block;
}
