// One row of an accounting table: one slot per column, each holding a cell
// or nothing (an empty slot shows as blank space). The row owns its cells.
#pragma once

#include "answers/QMXAccountingCell.h"

#include <memory>
#include <vector>

class TQMXAccountingTable;

class TQMXAccountingRow
{
public:
    // A new row has `slotCount` empty slots.
    TQMXAccountingRow(TQMXAccountingTable *table, int slotCount);
    ~TQMXAccountingRow();
    TQMXAccountingRow(const TQMXAccountingRow &) = delete;
    TQMXAccountingRow &operator=(const TQMXAccountingRow &) = delete;

    TQMXAccountingTable *Table() const { return m_table; }
    int SlotCount() const { return int(m_slots.size()); }
    // The cell in the slot, or nullptr (also for an index outside the row).
    TQMXAccountingCell *Cell(int index) const;
    // Puts the cell into the slot and answers it; the slot's previous cell is
    // freed. nullptr empties the slot.
    TQMXAccountingCell *SetCell(int index, std::unique_ptr<TQMXAccountingCell> cell);
    // A new default cell in the slot.
    TQMXAccountingCell *NewCell(int index);
    // Inserts an empty slot (index -1: at the end).
    void InsertSlot(int index);
    // The slot index of the cell, or -1.
    int IndexOf(const TQMXAccountingCell *cell) const;

private:
    TQMXAccountingTable *m_table;
    std::vector<std::unique_ptr<TQMXAccountingCell>> m_slots;
};
