// One column of an accounting table: its width in "m" units (multiples of
// the width of the letter "m" in the grid's font, so a table keeps its
// proportions under any font) and its number format, which the column's
// cells fall back on.
#pragma once

#include <QString>

class TQMXAccountingTable;

class TQMXAccountingColumn
{
public:
    explicit TQMXAccountingColumn(TQMXAccountingTable *table) : m_table(table) {}
    TQMXAccountingTable *Table() const { return m_table; }

    double WidthM = 15.0;
    QString Format;

private:
    TQMXAccountingTable *m_table;
};
