#include "answers/AnswerKinds.h"
#include "answers/DisplayObjectKinds.h"

#include "answers/QMXInputField.h"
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
    RegisterDisplayObjectKinds();
}
