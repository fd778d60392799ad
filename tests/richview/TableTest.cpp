// Table geometry: column widths from pixels and percent, spans, spacing,
// padding, vertical alignment, controls inside cells.
#include "richview/RichTestSupport.h"
#include "platform/richview/RVLayout.h"

#include <gtest/gtest.h>

using namespace rv;

namespace {

// Table with no borders, spacing 2 between cells and around them, padding 1.
std::unique_ptr<TableItem> makeTable(int rows, int cols)
{
    auto t = std::make_unique<TableItem>(rows, cols);
    t->borderWidth = 0;
    t->cellBorderWidth = 0;
    for (auto &row : t->rows)
        for (auto &cell : row.cells)
            cell->bestHeight = 20;
    return t;
}

const FormattedTable &tableOf(const FormattedData &fd)
{
    return *fd.tables.at(0);
}

QRectF cellRect(const FormattedTable &ft, int r, int c)
{
    for (const FormattedCell &fc : ft.cells)
        if (fc.row == r && fc.col == c)
            return fc.rect;
    return {};
}

} // namespace

TEST(Table, PercentPixelAndFreeColumnsWithSpans)
{
    StyleSheet sheet;
    RVData d;
    auto t = makeTable(3, 3);
    t->bestWidth = 400;
    t->cell(0, 0)->bestWidth = -50; // half of the room inside the table
    t->mergeCells(0, 1, 2, 1);
    t->cell(1, 1)->bestWidth = 60;
    t->mergeCells(1, 0, 1, 2);
    t->cell(1, 0)->bestHeight = 60;
    TableItem *table = t.get();
    d.append(std::move(t));
    EXPECT_EQ(table->cell(0, 2), nullptr) << "covered by the span";
    EXPECT_EQ(table->cell(2, 0), nullptr);

    FormattedData fd = Layout::format(d, sheet, 600);
    const FormattedTable &ft = tableOf(fd);
    // Room for columns: 400 - 2*2 (outer spacing) - 2*2 (between cells) = 392.
    EXPECT_EQ(ft.colW, (std::vector<qreal>{196, 60, 136}));
    EXPECT_EQ(ft.colX, (std::vector<qreal>{2, 200, 262}));
    EXPECT_DOUBLE_EQ(ft.width, 400);
    // Rows 1 and 2 must hold the 60 px spanning cell: the last row grows.
    EXPECT_EQ(ft.rowH, (std::vector<qreal>{20, 20, 38}));
    EXPECT_EQ(ft.rowY, (std::vector<qreal>{2, 24, 46}));
    EXPECT_DOUBLE_EQ(ft.height, 86);
    EXPECT_EQ(cellRect(ft, 0, 1), QRectF(200, 2, 198, 20));
    EXPECT_EQ(cellRect(ft, 1, 0), QRectF(2, 24, 196, 60));
    EXPECT_EQ(cellRect(ft, 2, 2), QRectF(262, 46, 136, 38));
    EXPECT_EQ(ft.cells.size(), 7u);
}

TEST(Table, PercentTableWidthPaddingAndCellContent)
{
    StyleSheet sheet;
    ParaStyle centre;
    centre.alignment = Alignment::Center; // tables follow their paragraph's alignment
    sheet.paraStyles.push_back(centre);
    RVData d;
    auto t = makeTable(1, 2);
    t->paraNo = 1;
    t->bestWidth = -50;
    t->cellPadding = 5;
    t->cellHSpacing = 0;
    t->borderHSpacing = 0;
    t->borderVSpacing = 0;
    t->cell(0, 0)->bestWidth = 16;
    auto *w = new rvtest::FakeControl(30, 10);
    rvtest::addControl(t->cell(0, 1)->data, w, true, 0);
    t->cell(0, 1)->vAlign = CellVAlign::Bottom;
    d.append(std::move(t));

    FormattedData fd = Layout::format(d, sheet, 600);
    const Box *b = fd.boxOfItem(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, QRectF(150, 0, 300, 20));
    const FormattedTable &ft = tableOf(fd);
    EXPECT_EQ(ft.colW, (std::vector<qreal>{16, 284}));
    // The control sits inside the padding, at the bottom of the cell.
    const auto placed = placedControls(fd);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].rect, QRect(150 + 16 + 5, 5, 30, 10));
}

TEST(Table, AutoWidthFollowsContentAndBorders)
{
    StyleSheet sheet;
    RVData d;
    auto t = std::make_unique<TableItem>(1, 2);
    t->borderWidth = 1;
    t->cellBorderWidth = 1;
    rvtest::addControl(t->cell(0, 0)->data, new rvtest::FakeControl(40, 10), true, 0);
    rvtest::addControl(t->cell(0, 1)->data, new rvtest::FakeControl(70, 30), true, 0);
    d.append(std::move(t));
    FormattedData fd = Layout::format(d, sheet, 600);
    const FormattedTable &ft = tableOf(fd);
    // Column: content + 2 * (cell border 1 + padding 1).
    EXPECT_EQ(ft.colW, (std::vector<qreal>{44, 74}));
    EXPECT_DOUBLE_EQ(ft.width, 1 + 2 + 44 + 2 + 74 + 2 + 1);
    EXPECT_DOUBLE_EQ(ft.rowH[0], 34);
    // Too narrow a page squeezes the table no further than its content allows.
    FormattedData narrow = Layout::format(d, sheet, 50);
    EXPECT_EQ(tableOf(narrow).colW, (std::vector<qreal>{44, 74}));
}

TEST(Table, MergeIsClampedToTheTable)
{
    TableItem t(2, 2);
    EXPECT_TRUE(t.mergeCells(1, 1, 5, 5));
    EXPECT_EQ(t.cell(1, 1)->colSpan, 1);
    EXPECT_EQ(t.cell(1, 1)->rowSpan, 1);
    EXPECT_TRUE(t.mergeCells(0, 0, 2, 2));
    EXPECT_EQ(t.cell(1, 1), nullptr);
    int r = -1, c = -1;
    EXPECT_EQ(t.coveringCell(1, 1, &r, &c), t.cell(0, 0));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(t.mergeCells(1, 0, 1, 1)) << "a covered position holds no cell";
    TableItem empty(0, 3);
    EXPECT_EQ(empty.colCount(), 0);
}
