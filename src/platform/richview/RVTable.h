// A table item: rows of cells, each cell holding rich-text data of its own.
// Merged cells: the top-left cell carries the spans, covered positions hold no cell.
#pragma once

#include "platform/richview/RVData.h"
#include "platform/richview/RVStyle.h"

namespace rv {

enum class TableBorderStyle { Raised, Lowered, Color, RaisedColor, LoweredColor };
enum class CellVAlign { Top, Middle, Bottom, Default };
enum class BackgroundStyle { Color, Stretched, Tiled, Centered };

struct TableCell {
    RVData data;
    int rowSpan = 1, colSpan = 1;
    int bestWidth = 0;    // pixels; negative: percent of the table width; 0: from content
    int bestHeight = 0;   // pixels
    Color color = clNone;
    Color borderColor = clNone;
    Color borderLightColor = clNone;
    CellVAlign vAlign = CellVAlign::Default;
    BackgroundStyle backgroundStyle = BackgroundStyle::Color;
    Picture backgroundImage;
    QString backgroundImageFileName;
    VisibleSides visibleBorders;
    TableCell() { data.cell = this; }
};

struct TableRow {
    CellVAlign vAlign = CellVAlign::Top;
    std::vector<std::unique_ptr<TableCell>> cells; // null where a merged cell covers the position
};

// Members of the table's option sets.
enum TableOption : unsigned {
    toEditing = 1u << 0, toRowSizing = 1u << 1, toColSizing = 1u << 2, toRowSelect = 1u << 3, toColSelect = 1u << 4,
    toRTFSaveCellPixelBestWidth = 1u << 5, toRTFAllowAutofit = 1u << 6, toHideGridLines = 1u << 7,
    toOverlappingCorners = 1u << 8, toCellBelowBorders = 1u << 9, toIgnoreContentWidth = 1u << 10,
    toIgnoreContentHeight = 1u << 11,
};
enum TablePrintOption : unsigned { tpoHalftoneBorders = 1u << 0, tpoRowsSplit = 1u << 1, tpoWhiteBackground = 1u << 2 };

class TableItem : public Item {
public:
    TableItem(int rows = 0, int cols = 0);
    bool isFullWidth() const override { return true; }

    int rowCount() const { return int(rows.size()); }
    int colCount() const { return rows.empty() ? 0 : int(rows.front().cells.size()); }
    TableCell *cell(int r, int c) const;
    // Resets the table to rows x cols empty cells.
    void resize(int rowCount, int colCount);
    // Merges the cell at (r, c) with the cells it spans; spans are clamped to the
    // table and to cells not already covered. Returns false when (r, c) holds no cell.
    bool mergeCells(int r, int c, int colSpan, int rowSpan);
    // The cell covering position (r, c) and its top-left position.
    TableCell *coveringCell(int r, int c, int *topRow = nullptr, int *leftCol = nullptr) const;
    // Tells the items of every cell that loading ended.
    void afterLoading() override;

    std::vector<TableRow> rows;
    // When the table was last reshaped (see RVData::changeStamp).
    std::uint64_t changedAt = 0;

    int bestWidth = 0;              // pixels; negative: percent of the available width; 0: from content
    Color color = clWindow;
    Color borderColor = clWindowText;
    Color borderLightColor = clBtnHighlight;
    TableBorderStyle borderStyle = TableBorderStyle::Raised;
    int borderHSpacing = 2, borderVSpacing = 2;  // between the table border and the cells
    int borderWidth = 0;
    Color cellBorderColor = clWindowText;
    Color cellBorderLightColor = clBtnHighlight;
    TableBorderStyle cellBorderStyle = TableBorderStyle::Lowered;
    int cellBorderWidth = 0;
    int cellHSpacing = 2, cellVSpacing = 2;      // between cells
    int cellPadding = 1;                         // inside a cell, around its content
    bool hOutermostRule = false, vOutermostRule = false;
    Color hRuleColor = clWindowText, vRuleColor = clWindowText;
    int hRuleWidth = 0, vRuleWidth = 0;
    int headingRowCount = 0;                     // rows repeated on each printed page
    QString textColSeparator = QStringLiteral("\r\n");
    QString textRowSeparator = QStringLiteral("\r\n");
    QString backgroundImageFileName;
    BackgroundStyle backgroundStyle = BackgroundStyle::Color;
    Picture backgroundImage;
    unsigned options = toEditing | toRowSizing | toColSizing | toRowSelect | toColSelect;
    unsigned printOptions = tpoHalftoneBorders | tpoRowsSplit;
};

} // namespace rv
