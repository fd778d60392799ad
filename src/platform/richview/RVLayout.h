// Formatting of rich-text data to a width: lines of boxes placed on baselines,
// paragraph frames, tables with their cells. The result is plain data that
// painting, hit testing, control placement and (later) pagination read; it
// never changes the document, apart from the text measurement cache of text items.
//
// All lengths are device pixels at the layout's resolution: style lengths given
// in screen pixels are scaled by dpi / 96, fonts are sized by points x dpi / 72.
#pragma once

#include "platform/richview/RVDocument.h"
#include "platform/richview/RVTable.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <map>

namespace rv {

enum class BoxKind { Text, Rect, Tab, Marker, Break, Table };

struct Box {
    BoxKind kind = BoxKind::Text;
    int itemNo = -1;
    Item *item = nullptr;
    QRectF rect;          // outer rectangle (rect items: spacing included)
    qreal baseline = 0;   // y of the line's baseline
    int lineNo = -1;
    // Text boxes: the characters shown (trailing spaces excluded) and the style.
    // Where they start is kept as `offset` from the start of the item's text
    // or, where fromEnd, back from its end: a box kept after the place an
    // edit changed a long text keeps its end offset while its characters
    // move, so the edit leaves it alone. start() reads it.
    int offset = 0;
    bool fromEnd = false;
    int length = 0;
    int spaces = 0;       // trailing spaces after the shown characters
    bool lineEnd = false; // last box of its line
    int textStyleNo = 0;
    qreal textY = 0;      // baseline the text is drawn on (vertical shift applied)
    // Markers: the marker text, or the picture index; tabs: the leader.
    QString label;
    int tableIndex = -1;  // Table boxes: index into FormattedData::tables
    qreal spacing = 0;    // Rect items: spacing around the item, device pixels
    // Rect items: the item's own rectangle inside the spacing.
    QRectF inner() const;
    // Text boxes: the first character shown, in the item's text (which is
    // the text laid out, of textLength characters).
    int start() const { return startIn(item->text.size()); }
    int startIn(qsizetype textLength) const { return fromEnd ? int(textLength) - offset : offset; }
};

struct Line {
    qreal top = 0, height = 0, baseline = 0;
    int firstBox = 0, boxCount = 0;
    int firstItem = 0;
};

struct ParaFrame {
    int firstItem = 0, endItem = 0; // items [firstItem, endItem)
    int paraNo = 0;
    QRectF rect;       // the paragraph's area inside its indents, without space before/after
    QRectF textRect;   // the area inside border and background offsets
};

struct FormattedTable;

struct FormattedData {
    std::vector<Box> boxes;
    std::vector<Line> lines;
    std::vector<ParaFrame> paras;
    std::vector<std::unique_ptr<FormattedTable>> tables;
    qreal width = 0;          // width formatted to
    qreal height = 0;         // document height
    qreal contentWidth = 0;   // widest line right edge (may exceed width: unbreakable content)

    // First box of the item, or null.
    const Box *boxOfItem(int itemNo) const;
};

struct FormattedCell {
    TableCell *cell = nullptr;
    int row = 0, col = 0;
    QRectF rect;          // outer cell rectangle, relative to the table
    QPointF contentOrigin; // where the cell's content starts, relative to the table
    FormattedData content;
};

struct FormattedTable {
    TableItem *table = nullptr;
    std::vector<qreal> colX, colW, rowY, rowH; // relative to the table's top-left
    std::vector<FormattedCell> cells;
    qreal width = 0, height = 0;
};

// A hosted control's place in absolute coordinates (relative to the data's origin).
struct PlacedControl {
    ControlItem *item = nullptr;   // valid until the data changes
    QPointer<QWidget> widget;
    QRect rect;   // the control's rectangle (spacing excluded)
};

struct WidthRange {
    qreal min = 0, max = 0;
};

class Layout {
public:
    // Formats data to width (device pixels) at dpi. Document-wide state (list
    // numbering) starts afresh.
    static FormattedData format(RVData &data, const StyleSheet &sheet, qreal width, int dpi = 96);
    // As format, for paper: a hosted control wider than its line is scaled
    // down to the line's width, its height and baseline with it.
    static FormattedData formatForPage(RVData &data, const StyleSheet &sheet, qreal width, int dpi);
    // Height of the document formatted to width, without any widget.
    static qreal heightForWidth(RVData &data, const StyleSheet &sheet, qreal width, int dpi = 96);
    // Narrowest possible and natural (unwrapped) width of the data.
    static WidthRange widths(RVData &data, const StyleSheet &sheet, int dpi = 96);
};

// Every hosted control with its rectangle, tables included, offset by origin.
std::vector<PlacedControl> placedControls(const FormattedData &fd, QPointF origin = {});

// The deepest box under point (coordinates of fd); null when none. The box's
// data origin is returned through origin, the data through data (cells too).
const Box *hitTest(const FormattedData &fd, QPointF point, QPointF *origin = nullptr,
                   const FormattedData **inData = nullptr);

// Top of the item's first line, or -1 when the item is not laid out.
qreal itemTop(const FormattedData &fd, int itemNo);

namespace detail {

// What each line of a paragraph reads besides its atoms: where the text
// starts and how wide it is, the first line's offset, the height of a line
// without text. Lines laid out under equal geometry from equal atoms are
// equal. Internal to the layout.
struct LineGeometry {
    int paraNo = 0;
    qreal textLeft = 0, textWidth = 0, firstOffset = 0;
    qreal defAscent = 0, defDescent = 0;
    bool operator==(const LineGeometry &) const = default;
};

} // namespace detail

} // namespace rv
