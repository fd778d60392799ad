// The owner of every named object of one problem. It keeps the objects in
// the order they were created (document order for loaded objects), indexes
// their names by the case-folded name, and watches the controls the objects
// make: when a host frees a control, the manager forgets its records.
#pragma once

#include "platform/core/SmallBlocks.h"

#include <QList>
#include <QObject>
#include <QString>

#include <unordered_map>

class TQMXNamedObject;
class TQMXObjectManager;
class TQMXProblem;

class TQMXObjectHolder : public QObject
{
    Q_OBJECT
public:
    TQMXObjectHolder(TQMXProblem *problem, TQMXObjectManager *manager);
    // Frees every object, last first, in time linear in their number.
    ~TQMXObjectHolder() override;

    TQMXProblem *Problem() const { return m_problem; }
    TQMXObjectManager *Manager() const { return m_manager; }

    int Count() const { return int(m_objects.size()); }
    TQMXNamedObject *Object(int index) const { return m_objects.value(index, nullptr); }
    int IndexOf(const TQMXNamedObject *object) const;
    const QList<TQMXNamedObject *> &Objects() const { return m_objects; }
    // The object of that name without regard to case; none for the empty name.
    TQMXNamedObject *Find(const QString &name) const;
    // Makes room for this many more objects at once (a document's objects).
    void Reserve(int more);
    // Moves an object of this holder to a position of the list.
    void Move(TQMXNamedObject *object, int newIndex);

    // Changes whenever an object comes, goes or is renamed; unique across
    // holders, so a name bound in one holder never passes for another's.
    quint64 Generation() const { return m_generation; }
    // How many objects have left the holder so far.
    quint64 Removals() const { return m_removals; }

    // Reports the freeing of a control to the manager.
    void WatchControl(QObject *control);

private:
    friend class TQMXNamedObject;
    void Insert(TQMXNamedObject *object);
    void Remove(TQMXNamedObject *object);
    // Raises when another object holds the name; updates the index.
    void Rename(TQMXNamedObject *object, const QString &oldName, const QString &newName);

    TQMXProblem *m_problem;
    TQMXObjectManager *m_manager;
    QList<TQMXNamedObject *> m_objects;
    // A seeded FNV-1a over the name's UTF-16 units. Qt's own string hash runs
    // on AES instructions, which measured many times slower than this when
    // a problem loads (hundreds of names registered, looked up and dropped).
    struct NameHash {
        std::size_t operator()(const QString &key) const noexcept;
    };
    std::unordered_map<QString, TQMXNamedObject *, NameHash, std::equal_to<QString>,
                       smallblocks::Allocator<std::pair<const QString, TQMXNamedObject *>>>
        m_byName; // case-folded name -> object
    bool m_freeing = false;
    quint64 m_generation = 0;
    quint64 m_removals = 0;
    void nextGeneration();
};

// The problem's name for its holder.
using TQMXProblemComponentHolder = TQMXObjectHolder;
