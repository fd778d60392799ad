/*
 * Copies the child list before deleting, because each deletion edits the owner's live list, and
 * leaves children of other types alone.
 */
#include "graph/OwnedParts.h"

#include "graph/KXGraphPart.h"

#include <QList>
#include <QPointer>

namespace graph {

void DeleteOwnedParts(QObject *owner)
{
    QList<QPointer<QObject>> owned;
    for (QObject *child : owner->children())
        owned << child;
    for (const QPointer<QObject> &child : owned)
        if (child && qobject_cast<TKXGraphPart *>(child.data()))
            delete child.data();
}

} // namespace graph
