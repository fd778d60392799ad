// Freeing the graph parts an object owns (a model's, or a graph control's
// own): each is held by a guarded pointer while the others go, because a
// part may free other parts (a drawn object its label).
#pragma once

class QObject;

namespace graph {

void DeleteOwnedParts(QObject *owner);

} // namespace graph
