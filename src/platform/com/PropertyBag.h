// A property bag held in memory: the PARAM values of a host page, looked up
// by name without regard to case. Header-only so a host program can use it
// without linking the library. Reads are recorded, so a host (or a test) can
// see in which order the control asked for its properties.
#pragma once

#include "platform/com/ComBase.h"

#include <QList>
#include <QPair>
#include <QStringList>

class MemoryPropertyBag final : public IQbPropertyBag
{
public:
    static MemoryPropertyBag *create() { return new MemoryPropertyBag; }

    HResult QueryInterface(const Guid &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IQbUnknown::iid() || iid == IQbPropertyBag::iid()) {
            *object = static_cast<IQbPropertyBag *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_refs; }
    std::uint32_t Release() override
    {
        const std::uint32_t n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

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
    MemoryPropertyBag() = default;
    ~MemoryPropertyBag() = default;
    std::atomic<std::uint32_t> m_refs{1};
    QList<QPair<QString, QVariant>> m_values;
    QStringList m_reads;
};
