#pragma once

#include "quenlo2/triggers/eventtrigger.h"

#include "phone/api/deskstand.h"

namespace quenlo2 {

/// Fires when the phone is pressed into its desk stand. Without a desk stand it never fires.
class CDeskStandEventTrigger : public CEventTrigger
{
public:
    CDeskStandEventTrigger(platform::WindowHandle window, std::uint32_t message);
    ~CDeskStandEventTrigger() override;

    /// 0 without a desk stand; 1 when started already; else the result of advising it.
    std::int32_t Start() override;
    std::int32_t Stop() override;

private:
    /// The desk stand's listener; it lives as long as the trigger.
    class XDeskStandObj : public phone::IGarbageNotify
    {
    public:
        explicit XDeskStandObj(CDeskStandEventTrigger& trigger)
            : m_trigger(trigger)
        {}
        void addRef() override {}
        void release() override {}
        void* queryInterface(const platform::Guid& interfaceId) override;
        std::int32_t notify() override;

    private:
        CDeskStandEventTrigger& m_trigger;
    };

    platform::ComponentPtr<phone::IDeskStand> m_server;
    std::uint32_t m_cookie = 0;
    platform::ComponentPtr<phone::IDeskStandEvents> m_connectionPoint;
    XDeskStandObj m_sink{*this};
};

} // namespace quenlo2
