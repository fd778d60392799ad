// The records of the controls placed in problem text, in the order they
// were placed, with an index by control. Placing, finding and dropping a
// control's records costs the same whatever the number of controls: a
// page of thousands of answer controls is shown, refreshed and torn down
// in time linear in their number.
//
// A dropped record stays in the ordered list, marked, until the list is
// next read in order (Count, At, Records); the marked records then leave in
// one pass. Controls freed one after another (a page torn down) therefore
// cost one pass in all, not one pass each.
#pragma once

#include "problem/QMXObjectTypes.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <memory>
#include <vector>

class TQMXControlList
{
public:
    using Record = std::unique_ptr<TQMXControlInfo>;

    // Takes the record; it is indexed by the control it holds now.
    TQMXControlInfo *Add(Record record);
    void Clear();
    bool IsEmpty() const { return m_records.size() == size_t(m_dropped.size()); }
    int Count() const { return int(Records().size()); }
    TQMXControlInfo *At(int index) const;
    // The first record, in placing order, of the live control; null for
    // none or null.
    TQMXControlInfo *Find(const QObject *control) const;
    // Drops every record of the control, and every record whose control is
    // already gone (a free notice arrives after the weak references are
    // emptied) or never was.
    void Remove(const QObject *control);
    // The live records in placing order.
    const std::vector<Record> &Records() const;

private:
    void drop(const QObject *key, const QObject *control);

    mutable std::vector<Record> m_records;
    // Control (as placed) -> its records in placing order.
    QHash<const QObject *, QVarLengthArray<TQMXControlInfo *, 1>> m_byControl;
    mutable QSet<const TQMXControlInfo *> m_dropped;
};
