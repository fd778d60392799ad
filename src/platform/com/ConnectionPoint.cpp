/*
 * Connects one event sink and gives out a cookie that Unadvise must present to remove it; both
 * calls consult the guard before touching the sink and notify after the change.
 */
#include "platform/com/ConnectionPoint.h"

SingleConnectionPoint::SingleConnectionPoint(IQbUnknown *owner, Guid eventIid, std::function<void()> changed)
    : m_owner(owner), m_eventIid(eventIid), m_changed(std::move(changed))
{
}

HResult SingleConnectionPoint::GetConnectionInterface(Guid *iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_eventIid;
    return S_OK;
}

HResult SingleConnectionPoint::Advise(IQbUnknown *sink, std::uint32_t *cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    if (m_guard)
        if (const HResult hr = m_guard(); failed(hr))
            return hr;
    if (m_sink)
        return CONNECT_E_ADVISELIMIT;
    void *p = nullptr;
    if (failed(sink->QueryInterface(m_eventIid, &p)) && failed(sink->QueryInterface(IQbDispatch::iid(), &p)))
        return CONNECT_E_CANNOTCONNECT;
    // QueryInterface has already counted this reference, so adopt takes it over without another
    // AddRef.
    m_sink = ComPtr<IQbDispatch>::adopt(static_cast<IQbDispatch *>(p));
    // Cookies rise from 1, so an old one does not remove a newer sink: after 1 is disconnected,
    // the next is 2.
    m_cookie = m_nextCookie++;
    *cookie = m_cookie;
    if (m_changed)
        m_changed();
    return S_OK;
}

HResult SingleConnectionPoint::Unadvise(std::uint32_t cookie)
{
    if (m_guard)
        if (const HResult hr = m_guard(); failed(hr))
            return hr;
    if (!m_sink || cookie != m_cookie)
        return CONNECT_E_NOCONNECTION;
    m_sink.reset();
    m_cookie = 0;
    if (m_changed)
        m_changed();
    return S_OK;
}
