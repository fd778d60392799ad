/*
 * Supplies creators for three display classes, each built by its own instance of one template.
 */
#include "answers/DisplayObjectKinds.h"

#include "answers/QMXCollection.h"
#include "answers/QMXFormula.h"
#include "answers/QMXTimeline.h"
#include "problem/QMXObjectKinds.h"

namespace {

template <class T>
TQMXNamedObject *create(TQMXObjectHolder *holder)
{
    return new T(holder);
}

// Looks the kind up first, so a creator registered earlier stays and a repeated call changes
// nothing.
void registerKind(TQMXObjectKind kind, TQMXObjectCreator creator)
{
    if (!ObjectCreator(kind))
        RegisterObjectCreator(kind, creator);
}

} // namespace

void RegisterDisplayObjectKinds()
{
    registerKind(TQMXObjectKind::Formula, &create<TQMXFormula>);
    registerKind(TQMXObjectKind::Timeline, &create<TQMXTimeline>);
    registerKind(TQMXObjectKind::Collection, &create<TQMXCollection>);
}
