// The read-only report lists of the variable inspector and its array
// windows: whole rows selected, grid lines, items kept sorted by their
// first column's text without regard to case, columns sized to their texts.
#pragma once

#include "player/VarListContent.h"

class QTreeWidget;
class QWidget;

namespace VarListWidgets {

QTreeWidget *NewReportList(QWidget *parent, const QString &name, const QStringList &columns);
// Empties the list, then adds one item per pair and sizes the columns.
void FillReportList(QTreeWidget &list, const VarList::Items &items);

} // namespace VarListWidgets
