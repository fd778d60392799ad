#include "answers/AnswerKinds.h"
#include "answers/DisplayObjectKinds.h"

#include "answers/QMXAccountingTable.h"
#include "answers/QMXFillIn.h"
#include "answers/QMXInputField.h"
#include "answers/QMXMultChoice.h"
#include "problem/QMXObjectKinds.h"

namespace {

template <class T>
TQMXNamedObject *create(TQMXObjectHolder *holder)
{
    return new T(holder);
}

void registerKind(TQMXObjectKind kind, TQMXObjectCreator creator)
{
    if (!ObjectCreator(kind))
        RegisterObjectCreator(kind, creator);
}

} // namespace

void InitAnswerKinds()
{
    registerKind(TQMXObjectKind::Field, &create<TQMXInputField>);
    registerKind(TQMXObjectKind::MultChoice, &create<TQMXMultChoice>);
    registerKind(TQMXObjectKind::AccTable, &create<TQMXAccountingTable>);
    registerKind(TQMXObjectKind::FillIn, &create<TQMXFillIn>);
    RegisterDisplayObjectKinds();
}
