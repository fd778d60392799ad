// What a list marker shows: the text of its numbering (counted through the
// pass's list counters) or its picture, and the list level it takes its
// indents and font from. Internal to the layout.
#pragma once

#include "platform/richview/RVLayoutEnv.h"

#include <QImage>

namespace rv::detail {

struct ListMarker {
    QString text;
    QImage image;
    const ListLevel *level = nullptr; // null: the marker's list does not exist

    // Counts the marker in env's list counters (markers are resolved in
    // document order) and returns what it shows.
    static ListMarker resolve(const MarkerItem &m, LayoutEnv &env);
    // The font a level's marker text is drawn in, at dpi.
    static QFont font(const ListLevel &lv, int dpi);
};

} // namespace rv::detail
