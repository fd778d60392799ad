/*
 * Stores, replaces and finds the cells of one row by slot index. NewCell goes through SetCell,
 * which binds the cell to this row and frees the one it replaces. InsertSlot shifts the cells
 * behind it, so slot indexes kept elsewhere go stale.
 */
#include "answers/QMXAccountingRow.h"

TQMXAccountingRow::TQMXAccountingRow(TQMXAccountingTable *table, int slotCount) : m_table(table)
{
    // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
    m_slots.resize(size_t(std::max(0, slotCount)));
}

TQMXAccountingRow::~TQMXAccountingRow()
{
    // Cells point at one another (links, partners); each one unhooks itself
    // as it goes, so the order does not matter.
    m_slots.clear();
}

TQMXAccountingCell *TQMXAccountingRow::Cell(int index) const
{
    if (index < 0 || index >= SlotCount())
        return nullptr;
    return m_slots[size_t(index)].get();
}

TQMXAccountingCell *TQMXAccountingRow::SetCell(int index, std::unique_ptr<TQMXAccountingCell> cell)
{
    // The cell is passed by value, so one refused here is freed on return.
    if (index < 0 || index >= SlotCount())
        return nullptr;
    if (cell)
        cell->SetRow(this);
    m_slots[size_t(index)] = std::move(cell);
    return m_slots[size_t(index)].get();
}

TQMXAccountingCell *TQMXAccountingRow::NewCell(int index)
{
    return SetCell(index, std::make_unique<TQMXAccountingCell>(this));
}

void TQMXAccountingRow::InsertSlot(int index)
{
    if (index < 0 || index > SlotCount())
        m_slots.emplace_back();
    else
        m_slots.insert(m_slots.begin() + index, nullptr);
}

int TQMXAccountingRow::IndexOf(const TQMXAccountingCell *cell) const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].get() == cell)
            return int(i);
    return -1;
}
