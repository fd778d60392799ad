// A stand-alone object's XML (an answer field, a variable, a math image,
// ...): read into an object of the kind the first byte picks, written, and
// the written text read into a fresh object.
#include "fuzz/FuzzSupport.h"

#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    const auto kind = TQMXObjectKind(data[0] % ObjectKindCount);
    const QByteArray xml = fuzz::bytes(data + 1, size - 1);
    TQMXProblem problem;
    TQMXObjectManager *manager = problem.ObjectManager();
    try {
        TQMXNamedObject *object = manager->AddObject(kind);
        if (!object)
            return 0;
        object->LoadFromBytes(xml);
        const QByteArray written = object->SaveToBytes();
        TQMXNamedObject *copy = manager->AddObject(kind);
        copy->LoadFromBytes(written);
    } catch (const QbException &) {
    }
    return 0;
}
