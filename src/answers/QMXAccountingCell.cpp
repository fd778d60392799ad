/*
 * Holds one cell of an accounting table: what the student typed or chose, beside the correct text
 * or list item, and turns both into texts and numbers. Table and problem are reached through the
 * row, and most lookups fall back to defaults when either is absent. Cells point at each other in
 * two ways, as links under one master and as partner pairs. Both relations are kept in both
 * directions with raw pointers, so each change must update the two ends, and the destructor
 * unhooks them all.
 */
#include "answers/QMXAccountingCell.h"

#include "answers/QMXAccountingRow.h"
#include "answers/QMXAccountingTable.h"
#include "expr/QMXExpression.h"
#include "platform/core/Exception.h"
#include "platform/xml/XmlDom.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXNumberReader.h"
#include "utils/KXStrUtils.h"

TQMXAccountingCell::TQMXAccountingCell(TQMXAccountingRow *row) : m_row(row) {}

TQMXAccountingCell::~TQMXAccountingCell()
{
    // Nothing may keep pointing at a freed cell: unhook links, pairing and
    // the table's message cell.
    if (m_linkMaster)
        m_linkMaster->m_links.removeAll(this);
    // Only the back pointers are cleared; the linked cells live on without a master.
    for (TQMXAccountingCell *link : std::as_const(m_links))
        link->m_linkMaster = nullptr;
    ClearPairing();
    if (TQMXAccountingTable *table = Table(); table && table->MessageCell == this)
        table->MessageCell = nullptr;
}

TQMXAccountingTable *TQMXAccountingCell::Table() const { return m_row ? m_row->Table() : nullptr; }

// ---- the student's answer ----

namespace {
void reportChange(TQMXAccountingTable *table)
{
    if (table && table->Problem())
        table->Problem()->AnswerChanged();
}
} // namespace

void TQMXAccountingCell::SetTypedText(const QString &text, bool report)
{
    // Setting the same text again returns before the report, so AnswerChanged follows only a real
    // change.
    if (text == m_typedText)
        return;
    m_typedText = text;
    if (report)
        reportChange(Table());
}

void TQMXAccountingCell::SetChosenItem(int index, bool report)
{
    // Any negative index means no choice and is stored as -1; passing -5 when nothing is chosen is
    // therefore no change.
    index = std::max(-1, index);
    if (index == m_chosenItem)
        return;
    m_chosenItem = index;
    if (report)
        reportChange(Table());
}

void TQMXAccountingCell::ClearAnswer()
{
    // Clears the grading mark along with the answer and, unlike the setters, does not report to
    // the problem.
    Correct = false;
    m_typedText.clear();
    m_chosenItem = -1;
}

// ---- position ----

int TQMXAccountingCell::GetColIndex() const { return m_row ? m_row->IndexOf(this) : -1; }

int TQMXAccountingCell::GetRowIndex() const
{
    TQMXAccountingTable *table = Table();
    return table ? table->IndexOfRow(m_row) : -1;
}

// ---- texts and values ----

QString TQMXAccountingCell::GetFormat() const
{
    // The nearest format wins: cell, then column, then table, then the built-in dollar mask. One
    // made only of spaces counts as unset.
    if (!Format.trimmed().isEmpty())
        return Format;
    TQMXAccountingTable *table = Table();
    if (table) {
        if (TQMXAccountingColumn *column = table->GetColumn(GetColIndex()); column && !column->Format.trimmed().isEmpty())
            return column->Format;
        if (!table->Format.trimmed().isEmpty())
            return table->Format;
    }
    return QStringLiteral("$(#,###.##)");
}

const TQMXAccountingList *TQMXAccountingCell::FindList() const
{
    const QString name = List.trimmed();
    TQMXAccountingTable *table = Table();
    if (name.isEmpty() || !table)
        return nullptr;
    return table->FindList(name);
}

namespace {
QString itemText(const TQMXAccountingTable *table, const TQMXAccountingList *list, int index)
{
    // The table is used only once a list is known to exist, and FindList gives none without a
    // table.
    if (!list || index < 0 || index >= list->Items.size())
        return {};
    return table->ExpandText(list->Items.at(index));
}
} // namespace

QString TQMXAccountingCell::GetListItemText() const
{
    // ListItem is the fixed or correct item; the student's own choice is in m_chosenItem and comes
    // from GetResponseText.
    if (Type != ctLookup && Type != ctInputList)
        return {};
    return itemText(Table(), FindList(), ListItem);
}

QString TQMXAccountingCell::GetDisplayText() const
{
    // An input field shows nothing here, because its Text is the correct answer.
    switch (Type) {
    case ctText:
        return Table() ? Table()->ExpandText(Text) : Text;
    case ctLookup:
    case ctInputList:
        return GetListItemText();
    case ctInputField:
        break;
    }
    return {};
}

QString TQMXAccountingCell::GetResponseText() const
{
    if (Type == ctInputField)
        return m_typedText;
    if (Type == ctInputList)
        return itemText(Table(), FindList(), m_chosenItem);
    return {};
}

Variant TQMXAccountingCell::GetCorrectValue()
{
    TQMXAccountingTable *table = Table();
    // A kept expression is tied to one context, so a cell whose problem context has changed gets a
    // new one.
    IQMXExprContext *context = table && table->Problem() ? table->Problem()->ExprContext() : nullptr;
    // Kept between calls: the holder parses again only when the text, or a
    // value its references expand to, changes.
    if (!m_correctExpr || m_correctExpr->Problem != context)
        m_correctExpr = TQMXExpression::CreateExpanding(context);
    m_correctExpr->SetText(Text);
    return m_correctExpr->Evaluate();
}

QString TQMXAccountingCell::GetCorrectText()
{
    // A field without a correct answer gives an empty text instead of a formatted number.
    if (Type == ctInputField && Text.trimmed().isEmpty())
        return {};
    const double value = GetCorrectValue().toDouble();
    TQMXAccountingTable *table = Table();
    if (table && table->Problem())
        return table->Problem()->ExprContext()->FormatNumber(value, GetFormat());
    return FormatNumberByMask(GetFormat(), currDollar, value);
}

double TQMXAccountingCell::GetResponseValue() const
{
    const TQMXAccountingTable *table = Table();
    const TQMXProblem *problem = table ? table->Problem() : nullptr;
    // Thousands separators and a leading minus are accepted in every table. Dollar signs and
    // negative parentheses depend on the table's settings and are allowed without a table; the SI
    // forms need a problem that turns them on.
    unsigned options = kxnThousands | kxnLeadingMinus;
    if (!table || table->AllowDollar)
        options |= kxnCurrency;
    if (!table || table->AllowNegParen)
        options |= kxnNegParens;
    if (problem && problem->Numbers.SIComma)
        options |= kxnSIComma;
    if (problem && problem->Numbers.SICommaDecimal)
        options |= kxnDecimalComma;
    // A format without integer places is written ".25": let the student too.
    if (ParseNumberMask(GetFormat()).IntDigits == 0)
        options |= kxnLeadingPoint;
    const auto currency = TKXCurrency(problem ? int(problem->Currency) : 0);
    double value = 0;
    // Text that does not parse throws, so a caller can tell a bad entry from a real 0.
    if (!TryParseNumber(m_typedText.trimmed(), value, currency, options))
        throw QbException(QStringLiteral("Invalid number"));
    return value;
}

// ---- grading ----

bool TQMXAccountingCell::HasNoAnswer() const
{
    // This asks whether a correct answer exists, in the cell AnswerSource() names; IsBlank asks
    // about the student's entry in this cell.
    const TQMXAccountingCell *source = AnswerSource();
    if (Type == ctInputField)
        return source->Text.trimmed().isEmpty();
    if (Type == ctInputList)
        return source->ListItem < 0;
    return false;
}

bool TQMXAccountingCell::IsBlank() const
{
    if (Type == ctInputField)
        return m_typedText.trimmed().isEmpty();
    if (Type == ctInputList)
        return m_chosenItem < 0;
    return false;
}

void TQMXAccountingCell::SetPartner(TQMXAccountingCell *partner)
{
    if (m_partner == partner)
        return;
    // The old partner's back pointer is cleared only if it still names this cell.
    if (m_partner && m_partner->m_reversePartner == this)
        m_partner->m_reversePartner = nullptr;
    m_partner = partner;
    if (partner) {
        // A cell has at most one reverse partner. If A is paired with B and C then takes B, A
        // loses its partner and B points back to C.
        if (partner->m_reversePartner && partner->m_reversePartner != this)
            partner->m_reversePartner->m_partner = nullptr;
        partner->m_reversePartner = this;
    }
}

void TQMXAccountingCell::ClearPairing()
{
    // Drops the pair this cell points to, then the one pointing at it; the second call also resets
    // m_reversePartner here.
    SetPartner(nullptr);
    if (m_reversePartner)
        m_reversePartner->SetPartner(nullptr);
}

// ---- links ----

void TQMXAccountingCell::AddLink(TQMXAccountingCell *cell)
{
    if (!cell || cell == this)
        return;
    // A cell has one master at a time. Leaving the old one first also prevents a double entry when
    // the cell is added again to the same master.
    if (cell->m_linkMaster)
        cell->m_linkMaster->m_links.removeAll(cell);
    m_links.append(cell);
    cell->m_linkMaster = this;
}

void TQMXAccountingCell::RemoveLink(TQMXAccountingCell *cell)
{
    // Nothing removed means the cell is not linked here, so a link it has to another master stays
    // untouched.
    if (!cell || !m_links.removeAll(cell))
        return;
    cell->m_linkMaster = nullptr;
}

void TQMXAccountingCell::ClearLinks()
{
    // The back pointers go first, while the list still tells which cells hold them.
    for (TQMXAccountingCell *link : std::as_const(m_links))
        link->m_linkMaster = nullptr;
    m_links.clear();
}
