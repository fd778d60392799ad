#include "player/VarListWidgets.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace VarListWidgets {

namespace {

// Compares the sort column's texts without regard to case, as the item
// texts of a list view sort: "10" before "2".
class TextSortedItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

QTreeWidget *NewReportList(QWidget *parent, const QString &name, const QStringList &columns)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(false);
    // Grid lines drawn as item borders; a styled item no longer gets the
    // style's selection background, so the selected row names its own
    // (else its highlighted text would be drawn white on white).
    list->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d4d4d4; "
                                       "border-bottom: 1px solid #d4d4d4; }"
                                       "QTreeView::item:selected { background: palette(highlight); "
                                       "color: palette(highlighted-text); }"));
    list->setSortingEnabled(true);
    list->header()->setSortIndicatorShown(false);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

void FillReportList(QTreeWidget &list, const VarList::Items &items)
{
    list.clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(items.size());
    for (const auto &[first, second] : items)
        rows << new TextSortedItem(QStringList{first, second});
    list.addTopLevelItems(rows);
    for (int c = 0; c < list.columnCount(); ++c)
        list.resizeColumnToContents(c);
}

} // namespace VarListWidgets
