// Grading of the accounting table: whether it is graded, the pairing of
// grouped drop-down cells, the grade of each cell, the table's code and
// partial score, and the instruction line.
#include "answers/QMXAccountingTable.h"

#include "answers/QMXAccountingGridView.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

#include <cmath>

IQMXAccountingGridView *TQMXAccountingTable::GridView(TQMXControlInfo *info)
{
    return info ? info->ControlAs<IQMXAccountingGridView>() : nullptr;
}

bool TQMXAccountingTable::IsGraded(TQMXControlInfo *info)
{
    // The copies (".output", ".response") only show the table.
    return TQMXInputObject::IsGraded(info) && HasInputCells();
}

bool TQMXAccountingTable::CellsEmpty() const
{
    if (GetRowCount() == 0)
        return false;
    bool anyAnswerDefined = false;
    for (int i = 0; i < GetCellCount(); ++i) {
        const TQMXAccountingCell *cell = GetCellByIndex(i);
        if (!cell || !cell->IsInput())
            continue;
        if (cell->Type == ctInputField ? !cell->TypedText().isEmpty() : cell->ChosenItem() >= 0)
            return false;
        anyAnswerDefined = anyAnswerDefined || !cell->HasNoAnswer();
    }
    // A table that asks for nothing is answered as it stands.
    return anyAnswerDefined;
}

// ---- pairing of grouped cells ----

void TQMXAccountingTable::MatchGroups()
{
    for (int i = 0; i < GetCellCount(); ++i)
        if (TQMXAccountingCell *cell = GetCellByIndex(i))
            cell->ClearPairing();
    // Collected once; each pass takes the group of the first unpaired member.
    std::vector<TQMXAccountingCell *> members;
    for (int i = 0; i < GetCellCount(); ++i) {
        TQMXAccountingCell *cell = GetCellByIndex(i);
        if (cell && cell->Type == ctInputList && !cell->Group.trimmed().isEmpty())
            members.push_back(cell);
    }
    // A member paired already (through the links of another group) sits out.
    std::vector<bool> done(members.size(), false);
    for (size_t first = 0; first < members.size(); ++first) {
        if (done[first] || members[first]->Partner())
            continue;
        const QString name = members[first]->Group.trimmed();
        std::vector<TQMXAccountingCell *> group;
        for (size_t k = first; k < members.size(); ++k)
            if (!done[k] && !members[k]->Partner() &&
                members[k]->Group.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                group.push_back(members[k]);
                done[k] = true;
            }
        std::vector<TQMXAccountingCell *> candidates = group;
        auto pair = [this, &candidates](TQMXAccountingCell *cell, size_t at) {
            cell->SetPartner(candidates[at]);
            PropagateMatch(cell);
            candidates.erase(candidates.begin() + long(at));
        };
        // First the choices that match a defined answer of the group...
        for (TQMXAccountingCell *cell : group)
            for (size_t at = 0; at < candidates.size(); ++at)
                if (candidates[at]->ListItem == cell->ChosenItem()) {
                    pair(cell, at);
                    break;
                }
        // ...then the rest take the defined answers left over, in order.
        for (TQMXAccountingCell *cell : group)
            if (!cell->Partner() && !candidates.empty())
                pair(cell, 0);
    }
}

void TQMXAccountingTable::PropagateMatch(TQMXAccountingCell *cell)
{
    TQMXAccountingCell *partner = cell ? cell->Partner() : nullptr;
    if (!partner)
        return;
    const int n = std::min(cell->GetLinkCount(), partner->GetLinkCount());
    for (int i = 0; i < n; ++i)
        cell->GetLink(i)->SetPartner(partner->GetLink(i));
}

// ---- grading ----

namespace {

// The correct value as the student sees it: formatted by the cell's mask
// with the problem's settings and read back, so 1234.567 under "(#,###)" is
// 1235. A text that does not read back leaves the value as it is.
double displayedValue(TQMXProblem *problem, const QString &mask, double value)
{
    const TNumberMaskInfo info = ParseNumberMask(mask);
    try {
        if (problem) {
            TQMXProblemContext *context = problem->ExprContext();
            return context->ParseNumber(context->FormatNumberInfo(info, value));
        }
        return ParseFormattedNumber(FormatNumberWithMaskInfo(info, currDollar, value), currDollar);
    } catch (const std::exception &) {
        return value;
    }
}

} // namespace

TQMXCellGrade TQMXAccountingTable::GradeCell(TQMXAccountingCell &cell)
{
    TQMXCellGrade grade;
    TQMXAccountingCell *source = cell.AnswerSource();
    if (cell.Type == ctInputList) {
        grade.Code = cell.ChosenItem() == source->ListItem ? gcCorrect : gcIncorrect;
    } else if (cell.Type == ctInputField) {
        const bool typedBlank = cell.TypedText().trimmed().isEmpty();
        if (source->Text.trimmed().isEmpty()) {
            grade.Code = typedBlank ? gcCorrect : gcIncorrect;
        } else {
            double typed = 0, correct = 0;
            bool typedOk = true;
            try {
                typed = cell.GetResponseValue();
            } catch (const std::exception &) {
                typedOk = false;
            }
            if (!typedOk) {
                if (typedBlank) {
                    grade.Code = gcIncorrect;
                } else {
                    grade.Code = gcIncorrectWithMessage;
                    grade.Message = QStringLiteral("The value entered is not a valid number.");
                    grade.AboutCell = true;
                }
            } else {
                bool correctOk = true;
                try {
                    correct = source->GetCorrectValue().toDouble();
                } catch (const std::exception &) {
                    correctOk = false;
                }
                if (!correctOk) {
                    grade.AboutCell = true;
                    grade.Code = gcIncorrect;
                    if (Problem() && Problem()->Modes.PreviewTestItem) {
                        grade.Code = gcIncorrectWithMessage;
                        grade.Message = QStringLiteral("***Defined correct answer is not a valid number");
                    }
                } else {
                    correct = displayedValue(Problem(), cell.GetFormat(), correct);
                    const bool same = SameValueRel(typed, correct, 0) ||
                                      (cell.IgnoresNegative() && SameValueRel(std::fabs(typed), std::fabs(correct), 0));
                    grade.Code = same ? gcCorrect : gcIncorrect;
                }
            }
        }
    }
    if (grade.Code == gcCorrect)
        cell.Correct = true;
    return grade;
}

TQMXGradeCode TQMXAccountingTable::GradeCells(bool empty)
{
    GradeMessage.clear();
    MessageCell = nullptr;
    CountedCells = RightCells = 0;
    TQMXGradeCode code = gcEmpty;
    if (!empty) {
        code = gcCorrect;
        MatchGroups();
        for (int i = 0; i < GetCellCount(); ++i) {
            TQMXAccountingCell *cell = GetCellByIndex(i);
            if (!cell)
                continue;
            cell->Correct = false;
            const TQMXCellGrade grade = GradeCell(*cell);
            // The first failing cell decides the code, and its message and
            // cell go with it, so the student is told about the cell the
            // code is about.
            if (code == gcCorrect && grade.Code != gcCorrect) {
                code = grade.Code;
                GradeMessage = grade.Message;
                MessageCell = grade.AboutCell ? cell : nullptr;
            }
            if (!cell->IsInput())
                continue;
            // Where no answer is defined a blank is expected: only an entry
            // there counts, and it counts as wrong.
            if (cell->HasNoAnswer() && grade.Code == gcCorrect)
                continue;
            ++CountedCells;
            if (grade.Code == gcCorrect)
                ++RightCells;
        }
    }
    return code;
}

void TQMXAccountingTable::UnpairForCorrection()
{
    for (int i = 0; i < GetCellCount(); ++i)
        if (TQMXAccountingCell *cell = GetCellByIndex(i))
            cell->ClearPairing();
    for (int i = 0; i < GetCellCount(); ++i)
        if (TQMXAccountingCell *cell = GetCellByIndex(i)) {
            cell->Correct = false;
            GradeCell(*cell);
        }
}

TQMXGrade TQMXAccountingTable::Judge(TQMXControlInfo *)
{
    // The grid pushes every keystroke and every pick to its cell, so the
    // cells hold what is being typed. Each input cell earns its share.
    const TQMXGradeCode code = GradeCells(CellsEmpty());
    const double score = CountedCells > 0 ? double(GetMaxPoints()) * RightCells / CountedCells : 0.0;
    return {code, GradeMessage, score};
}

void TQMXAccountingTable::ShowGrade(TQMXControlInfo *info, TQMXGradeCode code)
{
    IQMXAccountingGridView *view = GridView(info);
    if (!view)
        return;
    view->HideEditorKeepingText();
    if (code != gcCorrect && MessageCell)
        view->FocusCellForEditing(MessageCell->GetColIndex(), MessageCell->GetRowIndex());
}

// ---- instruction line ----

void TQMXAccountingTable::GetAccountingInstruction(const TQMXAccountingTable *table,
                                                   const QList<TQMXAccountingTable *> *tables, QString &text)
{
    QList<const TQMXAccountingTable *> scanned;
    if (tables)
        for (const TQMXAccountingTable *t : *tables)
            scanned << t;
    else if (table)
        scanned << table;
    bool anyField = false, anyList = false;
    for (const TQMXAccountingTable *t : scanned)
        for (int i = 0; t && i < t->GetCellCount(); ++i)
            if (const TQMXAccountingCell *cell = t->GetCellByIndex(i)) {
                anyField = anyField || cell->Type == ctInputField;
                anyList = anyList || cell->Type == ctInputList;
            }
    const TQMXProblem *problem = table ? table->Problem() : nullptr;
    const bool test = problem && problem->Modes.TestItem;
    const QString ending = test ? QStringLiteral("then click \"Next Question\" or \"Previous Question.\"")
                                : QStringLiteral("then click Check Answer.");
    if (anyList && anyField)
        text = QStringLiteral("Choose from any list or enter any number in the input fields, ") + ending;
    else if (anyList)
        text = QStringLiteral("Choose from any drop-down list, ") + ending;
    else if (anyField)
        text = QStringLiteral("Enter any number in the edit fields, ") + ending;
    else
        text.clear();
}

bool TQMXAccountingTable::GetStatusPrompt(TQMXControlInfo *, QString &text)
{
    text.clear();
    QList<TQMXAccountingTable *> graded;
    if (TQMXObjectManager *manager = GetObjectManager())
        for (const auto &record : manager->Controls())
            if (TQMXObjectManager::IsGradedControl(record.get()))
                if (auto *table = qobject_cast<TQMXAccountingTable *>(record->NamedObject.data());
                    table && !graded.contains(table))
                    graded << table;
    if (graded.size() >= 2) {
        // One line for all of them, given by the first.
        if (graded.first() != this)
            return false;
        GetAccountingInstruction(this, &graded, text);
    } else {
        GetAccountingInstruction(this, nullptr, text);
    }
    return !text.isEmpty();
}
