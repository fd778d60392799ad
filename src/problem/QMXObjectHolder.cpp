#include "problem/QMXObjectHolder.h"

#include "expr/QMXNameGeneration.h"
#include "platform/core/Exception.h"
#include "platform/ui/PostedEvents.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectManager.h"

#include <QHashFunctions>

#include <vector>

namespace {
// The name's key in the index: the case-folded name. Names are mostly
// written in lower-case ASCII, which folds to itself; those share the name.
QString foldedName(const QString &name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80 || (c.unicode() >= u'A' && c.unicode() <= u'Z'))
            return name.toCaseFolded();
    return name;
}
} // namespace

TQMXObjectHolder::TQMXObjectHolder(TQMXProblem *problem, TQMXObjectManager *manager)
    : m_problem(problem), m_manager(manager)
{
    nextGeneration();
}

TQMXObjectHolder::~TQMXObjectHolder()
{
    m_freeing = true;
    nextGeneration();
    // Objects are freed last first: a later object may refer to earlier
    // ones. Each would leave this holder's QObject child list by a search
    // from the front, which made the teardown quadratic; so they leave that
    // list first, front to back (each found at once), then are freed.
    // Their controls go before them, in the order their parents list them,
    // for the same reason: an object freeing its own controls, last object
    // first, took each from the back of a view's list of thousands. An
    // object tells a control freed by its host from one it must free.
    std::vector<QWidget *> controls;
    for (TQMXNamedObject *object : std::as_const(m_objects))
        for (const hosted::WidgetRef &control : std::as_const(object->m_controls))
            controls.push_back(control.data());
    Ui::deleteWidgetsInChildOrder(controls);
    for (TQMXNamedObject *object : std::as_const(m_objects))
        object->setParent(nullptr);
    while (!m_objects.isEmpty())
        delete m_objects.constLast(); // its destructor takes it off the list
}

void TQMXObjectHolder::nextGeneration()
{
    m_generation = qmxnames::NewGeneration();
}

int TQMXObjectHolder::IndexOf(const TQMXNamedObject *object) const
{
    return int(m_objects.indexOf(const_cast<TQMXNamedObject *>(object)));
}

std::size_t TQMXObjectHolder::NameHash::operator()(const QString &key) const noexcept
{
    static const quint64 seed = QHashSeed::globalSeed();
    quint64 h = 14695981039346656037ULL ^ seed;
    for (const QChar c : key) {
        h ^= c.unicode();
        h *= 1099511628211ULL;
    }
    return std::size_t(h ^ (h >> 32));
}

TQMXNamedObject *TQMXObjectHolder::Find(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    const auto it = m_byName.find(foldedName(name));
    return it == m_byName.end() ? nullptr : it->second;
}

void TQMXObjectHolder::Move(TQMXNamedObject *object, int newIndex)
{
    const int from = IndexOf(object);
    if (from < 0)
        return;
    newIndex = std::clamp(newIndex, 0, Count() - 1);
    if (from != newIndex)
        m_objects.move(from, newIndex);
}

void TQMXObjectHolder::Reserve(int more)
{
    if (more <= 0)
        return;
    m_objects.reserve(m_objects.size() + more);
    m_byName.reserve(m_byName.size() + size_t(more));
}

void TQMXObjectHolder::WatchControl(QObject *control)
{
    // The pointer is only compared once the control is gone, never used.
    connect(control, &QObject::destroyed, this, [this](QObject *gone) {
        if (m_manager && !m_freeing)
            m_manager->RemoveControl(gone);
    });
}

void TQMXObjectHolder::Insert(TQMXNamedObject *object)
{
    nextGeneration();
    m_objects.append(object);
    if (!object->Name().isEmpty())
        m_byName.insert_or_assign(foldedName(object->Name()), object);
}

void TQMXObjectHolder::Remove(TQMXNamedObject *object)
{
    nextGeneration();
    ++m_removals;
    // Objects leave mostly from the end (the holder frees last first, the
    // factory drops the object it just made).
    for (qsizetype i = m_objects.size() - 1; i >= 0; --i)
        if (m_objects[i] == object) {
            m_objects.removeAt(i);
            break;
        }
    if (!object->Name().isEmpty()) {
        auto it = m_byName.find(foldedName(object->Name()));
        if (it != m_byName.end() && it->second == object)
            m_byName.erase(it);
    }
}

void TQMXObjectHolder::Rename(TQMXNamedObject *object, const QString &oldName, const QString &newName)
{
    nextGeneration();
    const QString newKey = foldedName(newName);
    // A first name (an object just read) is taken in one look-up.
    if (oldName.isEmpty() && !newName.isEmpty()) {
        const auto [held, inserted] = m_byName.try_emplace(newKey, object);
        if (!inserted && held->second != object)
            throw QbException(QStringLiteral("A component named %1 already exists").arg(newName));
        return;
    }
    if (!newName.isEmpty()) {
        const auto held = m_byName.find(newKey);
        TQMXNamedObject *holderOfName = held == m_byName.end() ? nullptr : held->second;
        if (holderOfName && holderOfName != object)
            throw QbException(QStringLiteral("A component named %1 already exists").arg(newName));
    }
    if (!oldName.isEmpty()) {
        auto it = m_byName.find(foldedName(oldName));
        if (it != m_byName.end() && it->second == object)
            m_byName.erase(it);
    }
    if (!newName.isEmpty())
        m_byName.insert_or_assign(newKey, object);
}
