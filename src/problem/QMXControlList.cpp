/*
 * Owns the records in a vector and points at them from a hash keyed by control. The raw pointers
 * in the hash stay good while the vector grows or is swept, because each record is allocated on
 * its own through a unique_ptr. Removing a control unlinks its records from the hash at once, but
 * their memory is freed only in Records, which the other ordered reads go through.
 */
#include "problem/QMXControlList.h"

#include <algorithm>

TQMXControlInfo *TQMXControlList::Add(Record record)
{
    // Taken before the move below, which leaves the parameter null.
    TQMXControlInfo *info = record.get();
    m_byControl[info->Control.data()].append(info);
    m_records.push_back(std::move(record));
    return info;
}

void TQMXControlList::Clear()
{
    m_records.clear();
    m_byControl.clear();
    m_dropped.clear();
}

TQMXControlInfo *TQMXControlList::At(int index) const
{
    const std::vector<Record> &records = Records();
    return index >= 0 && size_t(index) < records.size() ? records[size_t(index)].get() : nullptr;
}

TQMXControlInfo *TQMXControlList::Find(const QObject *control) const
{
    if (!control)
        return nullptr;
    const auto it = m_byControl.constFind(control);
    if (it == m_byControl.constEnd())
        return nullptr;
    // A record whose control is gone may share the address with a new
    // control until its free notice has dropped it.
    for (TQMXControlInfo *info : *it)
        if (info->Control.data() == control)
            return info;
    return nullptr;
}

void TQMXControlList::drop(const QObject *key, const QObject *control)
{
    const auto it = m_byControl.find(key);
    if (it == m_byControl.end())
        return;
    auto &infos = *it;
    // Walks backwards, so removing entry i does not shift the entries still to be visited.
    for (qsizetype i = infos.size() - 1; i >= 0; --i)
        if (infos[i]->Control.isNull() || infos[i]->Control.data() == control) {
            m_dropped.insert(infos[i]);
            infos.remove(i);
        }
    if (infos.isEmpty())
        m_byControl.erase(it);
}

void TQMXControlList::Remove(const QObject *control)
{
    drop(control, control);
    // Records placed without a control, or cloned after theirs was freed.
    drop(nullptr, control);
}

const std::vector<TQMXControlList::Record> &TQMXControlList::Records() const
{
    if (!m_dropped.isEmpty()) {
        std::erase_if(m_records, [this](const Record &r) { return m_dropped.contains(r.get()); });
        // Must be emptied with the sweep: a later record could be allocated at a freed address and
        // would then count as dropped.
        m_dropped.clear();
    }
    return m_records;
}
