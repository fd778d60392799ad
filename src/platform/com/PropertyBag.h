// A property bag held in memory: the PARAM values of a host page, looked up
// by name without regard to case. Header-only so a host program can use it
// without linking the library. Reads are recorded, so a host (or a test) can
// see in which order the control asked for its properties.
#pragma once

#include "platform/com/ComObject.h"

#include <QList>
#include <QPair>
#include <QStringList>

class MemoryPropertyBag final : public ComObject<MemoryPropertyBag, IQbPropertyBag>
{
public:
    static MemoryPropertyBag *create() { return new MemoryPropertyBag; }

    HResult Read(const QString &name, QVariant *value, IQbErrorLog *) override
    {
        if (!value)
            return E_POINTER;
        m_reads << name;
        for (const auto &p : m_values)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                *value = p.second;
                return S_OK;
            }
        return E_INVALIDARG;
    }
    HResult Write(const QString &name, const QVariant &value) override
    {
        for (auto &p : m_values)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                p.second = value;
                return S_OK;
            }
        m_values.append({name, value});
        return S_OK;
    }

    const QStringList &reads() const { return m_reads; }
    const QList<QPair<QString, QVariant>> &values() const { return m_values; }

private:
    friend ComObject;
    MemoryPropertyBag() = default;
    ~MemoryPropertyBag() override = default;
    QList<QPair<QString, QVariant>> m_values;
    QStringList m_reads;
};
