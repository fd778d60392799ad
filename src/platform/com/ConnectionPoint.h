// The connection point of a control's outgoing events. It holds at most one
// sink, as an embedded control has one container: a second Advise is
// refused with CONNECT_E_ADVISELIMIT. The sink is asked for the event
// interface first and for plain dispatch second.
#pragma once

#include "platform/com/ComObject.h"

#include <functional>

class SingleConnectionPoint final : public ComObject<SingleConnectionPoint, IQbConnectionPoint>
{
public:
    // `owner` gives this object its lifetime (AddRef/Release go to it, so
    // the count of ComObject stays unused);
    // `changed` runs after a sink was connected or removed.
    SingleConnectionPoint(IQbUnknown *owner, Guid eventIid, std::function<void()> changed);
    ~SingleConnectionPoint() override = default;

    std::uint32_t AddRef() override { return m_owner->AddRef(); }
    std::uint32_t Release() override { return m_owner->Release(); }
    HResult GetConnectionInterface(Guid *iid) override;
    HResult Advise(IQbUnknown *sink, std::uint32_t *cookie) override;
    HResult Unadvise(std::uint32_t cookie) override;

    bool connected() const { return bool(m_sink); }
    ComPtr<IQbDispatch> sink() const { return m_sink; }
    // Drops the sink without notifying (the owner is going away).
    void clear() { m_sink.reset(); }
    // Checked before Advise and Unadvise; a failure result refuses the call
    // (the owner's thread rule, for example).
    void setCallGuard(std::function<HResult()> guard) { m_guard = std::move(guard); }

private:
    IQbUnknown *m_owner;
    Guid m_eventIid;
    std::function<void()> m_changed;
    std::function<HResult()> m_guard;
    ComPtr<IQbDispatch> m_sink;
    std::uint32_t m_cookie = 0;
    std::uint32_t m_nextCookie = 1;
};
