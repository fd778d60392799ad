// Small types of the accounting table: the kinds of cells, their underline
// and alignment with the words content uses for them, the four border widths
// of a cell, the named lists, and the text form of a cell position ("B3": column 1, row 2).
#pragma once

#include <QString>
#include <QStringList>

enum TQMXCellType { ctText = 0, ctLookup = 1, ctInputField = 2, ctInputList = 3 };
enum TQMXCellUnderline { cuNone = 0, cuSingle = 1, cuDouble = 2 };
enum TQMXCellAlign { caLeft = 0, caRight = 1, caCenter = 2 };

// "text", "lookup", "inputfield", "inputlist".
const QStringList &CellTypeWords();
// "none", "single", "double".
const QStringList &CellUnderlineWords();
// "Left", "Right", "Center".
const QStringList &CellAlignWords();

// Widths in pixels of a cell's border lines; a negative width -n draws a
// double line (the outer and the inner of n pixel rows).
struct TQMXCellBorder {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool operator==(const TQMXCellBorder &) const = default;
};

// A named list of item texts: the choices of lookup and inputlist cells.
struct TQMXAccountingList {
    QString Name;
    QStringList Items;
};

// The letter of the column (65 + col) followed by the row counted from 1.
QString CellAddressToText(int col, int row);
// Reads an address such as "b3" into column 1, row 2. A text of fewer than
// two characters is no address: false, and col and row keep what they hold.
// Raises "First character of cell address must be A-Z" or "Invalid cell row
// number" for a text that is malformed.
bool ParseCellAddress(const QString &text, int &col, int &row);
