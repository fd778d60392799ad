/*
 * Evaluates the condition of a table's wrong message and resolves the cell references in it.
 * EvaluateCondition gives a temporary expression two callbacks: one checks the property written
 * after a cell name, the other asks the table for the cell's value. The table's half turns the
 * address into a column and a row, chooses between the cell and its paired partner, and answers a
 * value that depends on the cell's type. A bad property or address is raised as an exception.
 */
#include "answers/QMXAccountingMessage.h"

#include "answers/QMXAccountingTable.h"
#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"
#include "platform/core/Exception.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

namespace {
bool sameName(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
} // namespace

bool TQMXAccountingMessage::ConditionHolds() const
{
    return HoldsWith([this] { return EvaluateCondition().toBool(); });
}

Variant TQMXAccountingMessage::EvaluateCondition() const
{
    TQMXExpression condition(Problem() ? Problem()->ExprContext() : nullptr);
    condition.EmptyAsZero = true;
    // A copy of the pointer goes into the callback, which is needed only while the local
    // expression lives.
    TQMXAccountingTable *table = m_table;
    condition.SetOnGetObjectValue([table](TQMXExprObject *, const QString &name, const QString &property,
                                          const Variant &, Variant &result) {
        result = table->GetCellValue(name, property);
    });
    condition.SetOnCheckObject([](TQMXExprObject *, const QString &name, int, const QString &property) {
        TQMXAccountingTable::CheckCellProperty(name, property);
    });
    condition.SetText(Condition);
    return condition.Evaluate();
}

// ---- the table's side ----

void TQMXAccountingTable::CheckCellProperty(const QString &reference, const QString &property)
{
    if (property.isEmpty() || sameName(property, "abs") || sameName(property, "iswrong") ||
        sameName(property, "iscorrect"))
        return;
    throw QbException(QStringLiteral("Invalid property <%1> for <%2>.").arg(property, reference));
}

Variant TQMXAccountingTable::GetCellValue(const QString &reference, const QString &property)
{
    QString address = reference;
    // "@B3" and "B3" name the same cell; one leading "@" is dropped.
    if (address.startsWith(QLatin1Char('@')))
        address.remove(0, 1);
    int col = -1, row = -1;
    // An address outside the table is an error, while an empty slot inside it answers an empty
    // string further down, so the bounds are tested before the cell is fetched.
    if (!ParseCellAddress(address, col, row) || col >= GetColCount() || !GetRow(row))
        throw QbException(QStringLiteral("Cell <%1> is not in table <%2>.").arg(address, Name()));
    TQMXAccountingCell *cell = GetCell(col, row);
    if (!cell)
        return Variant(QString());
    // Without "abs" a grouped cell answers for the student's cell that was
    // paired with its defined answer.
    TQMXAccountingCell *source = cell;
    if (cell->ReversePartner() && !sameName(property, "abs"))
        source = cell->ReversePartner();
    if (sameName(property, "iscorrect"))
        return Variant(source->IsCorrect());
    if (sameName(property, "iswrong"))
        return Variant(!source->IsCorrect());
    // The type is that of the cell named in the condition, but the content comes from source,
    // which may be its partner.
    switch (cell->Type) {
    case ctText:
    case ctLookup:
        return Variant(source->GetDisplayText());
    case ctInputField:
        // A blank field answers an empty text with the number 0, and its response value is not
        // asked for.
        if (source->IsBlank())
            return VarQMXDataCreate(QString(), 0);
        return VarQMXDataCreate(source->TypedText(), source->GetResponseValue());
    case ctInputList:
        return Variant(source->GetResponseText());
    }
    return Variant(QString());
}
