#include "graphing/GraphingKinds.h"

#include "graphing/QMXXYGraphEditArrow1.h"
#include "graphing/QMXXYGraphEditArrow2.h"
#include "graphing/QMXXYGraphEditCircle.h"
#include "graphing/QMXXYGraphEditLine.h"
#include "graphing/QMXXYGraphEditParabola.h"
#include "graphing/QMXXYGraph.h"
#include "problem/QMXObjectKinds.h"

namespace {

using Creator = std::unique_ptr<TQMXXYGraphEditObject> (*)(IQMXEditObjectOwner *);

template <class T> std::unique_ptr<TQMXXYGraphEditObject> make(IQMXEditObjectOwner *owner)
{
    return std::make_unique<T>(owner);
}

struct EditKind {
    const char *word;
    Creator create;
};

// Compared in this order, without regard to case.
constexpr EditKind kEditKinds[] = {
    {"circle", &make<TQMXXYGraphEditCircle>},   {"line", &make<TQMXXYGraphEditLine>},
    {"parabola", &make<TQMXXYGraphEditParabola>}, {"arrow1", &make<TQMXXYGraphEditArrow1>},
    {"arrow2", &make<TQMXXYGraphEditArrow2>},
};

} // namespace

std::unique_ptr<TQMXXYGraphEditObject> CreateEditObjectOfType(const QString &typeWord, IQMXEditObjectOwner *owner)
{
    for (const EditKind &kind : kEditKinds)
        if (typeWord.compare(QLatin1String(kind.word), Qt::CaseInsensitive) == 0)
            return kind.create(owner);
    return nullptr;
}

namespace {
TQMXNamedObject *createXYGraph(TQMXObjectHolder *holder) { return new TQMXXYGraph(holder); }
} // namespace

void InitGraphingKinds() { RegisterObjectCreator(TQMXObjectKind::XYGraph, &createXYGraph); }
