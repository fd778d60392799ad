// Layout of a table item: columns sized from the cells' content and their
// given widths, each cell's data formatted to its column, rows sized to their
// cells, cells placed with their vertical alignment. Internal to the layout.
#pragma once

#include "platform/richview/RVLayoutEnv.h"

namespace rv::detail {

class TableLayout {
public:
    // Lays the table out in avail device pixels (the width percentages are
    // taken against it).
    static void layout(TableItem &t, LayoutEnv &env, qreal avail, FormattedTable &ft);
    // Narrowest and natural width of the table.
    static WidthRange widths(TableItem &t, LayoutEnv &env);
};

} // namespace rv::detail
