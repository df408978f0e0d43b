// Device information (DIAPI): the battery, and the notices of its changes.

#include "phone/api/deviceinfo.h"
#include "virtualphone/abapi/statewatch.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/listenerlist.h"

using namespace virtualphone;
using namespace phone;

namespace {

Family& family = *new Family;

class DeviceInfoSession : public HandleObject
{
public:
    // The link is copied, not moved, into m_link because the initialisers after it still read the
    // parameter. The battery at opening becomes the baseline, so listeners hear only of
    // differences from it.
    explicit DeviceInfoSession(std::shared_ptr<PhoneLink> link)
        : m_link(link)
        , m_ticket(link->serial(), "deviceinfo")
        , m_seen(link->state()->battery)
        , m_watch(
              link, [this](const PhoneState& state) { tell(state.battery); },
              [this] {
                  m_listeners.notify([](IDIAPINotify* listener) { listener->OnConnectionLost(); });
              })
    {}

    Code battery(std::uint32_t& level, std::uint32_t& powerStatus) const
    {
        // On failure both outputs keep what the caller had in them.
        if (const Code code = m_link->enter("DIAPI_GetBatteryInfo"); failed(code))
            return code;
        // One copy serves both values, so level and power status belong to the same moment even if
        // the phone changes in between.
        const Battery battery = m_link->state()->battery;
        level = battery.level;
        powerStatus = battery.powerStatus;
        return SARV_OK;
    }

    Code apply(std::uint32_t action, IDIAPINotify* listener)
    {
        const Code code = m_listeners.apply(action, listener);
        // The first listener starts the watch and the removal of the last stops it; a refused
        // action leaves the list, and so the choice here, as it was.
        if (m_listeners.isEmpty())
            m_watch.stop();
        else
            m_watch.start();
        return code;
    }

    void close() override
    {
        // The watch is stopped before the list is emptied, so its source of notices ends first.
        m_watch.stop();
        m_listeners.clear();
    }

private:
    /// On the watch's thread alone.
    void tell(const Battery& battery)
    {
        // A state may arrive because something else changed. With 80 seen last, another 80 at the
        // same power status is silent and 79 is told.
        if (battery == m_seen)
            return;
        m_seen = battery;
        m_listeners.notify([&](IDIAPINotify* listener) {
            listener->OnBatteryNotify(0, battery.level, battery.powerStatus);
        });
    }

    const std::shared_ptr<PhoneLink> m_link;
    const HandleTicket m_ticket;
    Battery m_seen;
    ListenerList<IDIAPINotify*> m_listeners;
    // Declared last and so destroyed first: its callbacks use the listeners and m_seen.
    StateWatch m_watch;
};

} // namespace

VIRTUALPHONE_ENTRY(DIAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(DIAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(DIAPI_GetAPIVersion)(std::uint32_t* version)
{
    if (!version)
        return ESARV_INVALID_POINTER;
    *version = kDeviceInfoApiVersion;
    return SARV_OK;
}

// The handle is null after any failure that follows the pointer check. Unlike opening for calls,
// no feature of the phone is asked for: a link that opens is enough.
VIRTUALPHONE_ENTRY(DIAPI_OpenHandle)
(const char16_t* serial, std::uint32_t* media, std::uint32_t, DIHandle* handle)
{
    if (!handle)
        return ESARV_INVALID_POINTER;
    *handle = nullptr;
    const auto link = PhoneLink::open(serial, media, "DIAPI_OpenHandle");
    if (!link)
        return link.error();
    *handle = family.open<DIHandle>(std::make_shared<DeviceInfoSession>(*link));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(DIAPI_CloseHandle)(DIHandle handle)
{
    return family.close<DeviceInfoSession>(handle);
}

VIRTUALPHONE_ENTRY(DIAPI_GetBatteryInfo)
(DIHandle handle, std::uint32_t, std::uint32_t* level, std::uint32_t* powerStatus)
{
    // Checked ahead of the handle, because the session writes through references made from these
    // pointers.
    if (!level || !powerStatus)
        return ESARV_INVALID_POINTER;
    return family.with<DeviceInfoSession>(
        handle, [&](DeviceInfoSession& session) { return session.battery(*level, *powerStatus); });
}

VIRTUALPHONE_ENTRY(DIAPI_RegisterNotifyIF)
(DIHandle handle, std::uint32_t action, std::uint32_t kind, IDIAPINotify* listener)
{
    // Battery notices are the only kind served; another kind is refused before the handle is
    // looked at, so the listeners stay as they are.
    if (kind != kBatteryNotifications)
        return ESARV_INVALID_PARAMETER;
    return family.with<DeviceInfoSession>(
        handle, [&](DeviceInfoSession& session) { return session.apply(action, listener); });
}
