// Device management (DMAPI).

#include "phone/api/conversions.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/core/portabledevice.h"
#include "virtualphone/sarvel/devicerecords.h"
#include "virtualphone/sarvel/devicesession.h"

using namespace phone;
using namespace virtualphone;

namespace {

// Holds the sessions behind the handles that SARVOpenDM gives out. As it is not deleted, it
// outlasts static objects that are destroyed at exit.
Family& family = *new Family;

constexpr std::uint32_t kInstallSteps = 4;

/// For the functions that ask the phone itself, rather than the list.
template<typename Action>
Code withPhone(DMHandle handle, const char16_t* serial, const char* function, Action action)
{
    // The phone is opened within the session's call, by its serial and not through the session's
    // list. The link lives only as long as `action` runs, so an action must not keep a reference
    // to it. When the phone cannot be opened, the link's error is the answer and `action` does not
    // run.
    return family.with<DeviceSession>(handle, [&](DeviceSession&) -> Code {
        const auto link = PhoneLink::open(serial, nullptr, function);
        return link ? action(**link) : link.error();
    });
}

/// For the calls of the list itself, which no one phone answers: a fault injected into any
/// listed phone strikes them.
Code listedPhonesFault(const DeviceSession& session, const char* function)
{
    for (const PhoneState& state : session.listedPhones()) {
        // The first phone with a fault decides the answer, and the phones after it are not asked,
        // so their faults are not taken by this call.
        if (const Code code = takeCallFault(state, function); failed(code))
            return code;
    }
    return SARV_OK;
}

Code changeState(const PhoneLink& link, const std::function<void(PhoneState&)>& change)
{
    // The change is made to the stored phone, found by its serial, and not to the state that the
    // link shows.
    return updatePhone(link.serial(), change) ? SARV_OK : ESARV_UNKNOWN_ERROR_DEVICE;
}

/// Whether the installation may go on.
bool reportInstallation(std::uint32_t options, void* receiver, std::uint32_t status,
                        std::uint32_t step)
{
    // `receiver` has no type of its own; the option bit alone says whether it is a function or a
    // listener object, so a wrong bit would call the wrong thing. With both bits set it is taken
    // for a function. Without a receiver or a bit, the installation goes on unreported.
    if (receiver && options & kInstallWithCallback)
        return reinterpret_cast<DeviceServiceCallback>(receiver)(status, step, kInstallSteps)
               == SARV_OK;
    if (receiver && options & kInstallWithListener) {
        auto* listener = static_cast<IDMAPIDeviceServiceNotify*>(receiver);
        return listener->OnServiceNotify(status, step, kInstallSteps) == SARV_OK;
    }
    return true;
}

Code installService(const PhoneLink& link, const QString& name, std::uint32_t options,
                    void* receiver)
{
    // `service` points into this state's list, so the state has to be kept for as long as the
    // iterator is used.
    const PhoneLink::State state = link.state();
    const auto service = std::ranges::find(state->services, name, &Service::name);
    if (service == state->services.end())
        return ESARV_ITEM_NOT_FOUND;
    if (service->status == kServiceUnavailable)
        return ESARV_NOT_SUPPORTED_DEVICE;

    // With 4 steps this makes five reports: step 0 asks for consent on the phone, and steps 1 to 4
    // tell the progress. Any answer but SARV_OK cancels, even at the last step.
    for (std::uint32_t step = 0; step <= kInstallSteps; ++step) {
        if (!reportInstallation(options, receiver,
                                step == 0 ? kInstallAcceptOnPhone : kInstallProgress, step))
            return ESARV_CANCELLED;
        if (const Code code = link.proceed("SARVInstallDeviceService"); failed(code))
            return code;
    }
    // Stored only after the last step, so an installation that is cancelled or fails midway leaves
    // the service's status as it was. The service is looked up by name again, because `service`
    // belongs to the state read earlier and not to the stored one.
    return changeState(link, [&](PhoneState& stored) {
        for (Service& installed : stored.services) {
            if (installed.name == name)
                installed.status = kServiceCurrent;
        }
    });
}

} // namespace

VIRTUALPHONE_ENTRY(DMAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(DMAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(DMAPI_GetAPIVersion)()
{
    return kDeviceApiVersion;
}

VIRTUALPHONE_ENTRY(SARVOpenDM)(DMHandle* handle)
{
    // The caller's handle is written only on success, and is to be closed with SARVCloseDM.
    if (!handle)
        return ESARV_INVALID_POINTER;
    *handle = family.open<DMHandle>(std::make_shared<DeviceSession>());
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVCloseDM)(DMHandle handle)
{
    return family.close<DeviceSession>(handle);
}

VIRTUALPHONE_ENTRY(SARVSetDeviceListOption)
(DMHandle handle, std::uint32_t option, const char16_t* value)
{
    return family.with<DeviceSession>(handle, [&](DeviceSession& session) {
        if (option != kListManufacturer || !value)
            return ESARV_INVALID_PARAMETER;
        session.addManufacturer(fromWide(value));
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVRefreshDeviceList)(DMHandle handle, std::uint32_t)
{
    return family.with<DeviceSession>(handle, [](DeviceSession& session) {
        session.refresh();
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVGetDeviceCount)(DMHandle handle, std::uint32_t* count)
{
    if (!count)
        return ESARV_INVALID_POINTER;
    return family.with<DeviceSession>(handle, [&](DeviceSession& session) {
        *count = std::uint32_t(session.listedPhones().size());
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVGetDevices)
(DMHandle handle, std::uint32_t* count, PhoneDeviceRecord* devices)
{
    // `count` is the room in `devices` on entry and the number of records filled on return. With
    // room for 5 and 2 phones listed it becomes 2; with room for 1 it stays 1, and the call still
    // succeeds. Null `devices` will do when the room is 0.
    if (!count || (*count > 0 && !devices))
        return ESARV_INVALID_POINTER;
    return family.with<DeviceSession>(handle, [&](DeviceSession& session) {
        const std::vector<PhoneState> phones = session.listedPhones();
        *count = std::min(*count, std::uint32_t(phones.size()));
        // `count` is by now no more than either the room or the phones, so neither side is
        // overrun. The records go back through SARVFreeDeviceStructure.
        std::ranges::transform(std::span(phones).first(*count), devices, makeDeviceRecord);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVGetDevice)
(DMHandle handle, const char16_t* serial, PhoneDeviceRecord* device)
{
    if (!device)
        return ESARV_INVALID_POINTER;
    return family.with<DeviceSession>(handle, [&](DeviceSession& session) {
        const std::vector<PhoneState> phones = session.listedPhones();
        // A missing or empty serial counts as a phone that is not there, not as a bad parameter.
        if (!serial || !*serial)
            return ESARV_DEVICE_NOT_FOUND;
        const auto found = std::ranges::find(phones, fromWide(serial), listedSerial);
        if (found == phones.end())
            return ESARV_DEVICE_NOT_FOUND;
        *device = makeDeviceRecord(*found);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVFreeDeviceStructure)(std::uint32_t count, PhoneDeviceRecord* devices)
{
    // Null `devices` makes an empty span whatever `count` says. Only what the records hold is
    // released; the array stays the caller's.
    std::ranges::for_each(std::span(devices, devices ? count : 0), freeDeviceRecord);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVRenameFriendlyName)
(DMHandle handle, const char16_t* serial, const char16_t* name)
{
    const QString newName = fromWide(name);
    // Trimming serves this test only: a name with spaces around it is stored with them.
    if (newName.trimmed().isEmpty())
        return ESARV_INVALID_PARAMETER;
    return withPhone(handle, serial, __func__, [&](const PhoneLink& link) {
        // The phone itself is left out by its serial, so giving it the name it already has
        // succeeds.
        for (const PhoneState& other : loadPhones()) {
            if (other.name == newName && other.serial != link.serial())
                return ESARV_NAME_ALREADY_EXISTS;
        }
        // The desktop shows a plugged phone's memory under the phone's name.
        return changeState(link, [&](PhoneState& stored) {
            // It is hidden while `stored` still has the old name, and shown once it has the new
            // one. Renaming first would leave hideAsPortableDevice looking at a name under which
            // nothing was shown.
            if (stored.plugged)
                hideAsPortableDevice(stored);
            stored.name = newName;
            if (stored.plugged)
                showAsPortableDevice(stored);
        });
    });
}

VIRTUALPHONE_ENTRY(SARVRegisterNotifyCallback)
(DMHandle handle, std::uint32_t action, DeviceCallback callback)
{
    // Taken outside the lambda, since within it __func__ would name the lambda's own call
    // operator.
    const char* function = __func__;
    return family.with<DeviceSession>(handle, [&](DeviceSession& session) {
        // An injected fault comes before apply, so the failed call leaves the registrations
        // unchanged.
        if (const Code injected = listedPhonesFault(session, function); failed(injected))
            return injected;
        return session.apply(action, callback);
    });
}

VIRTUALPHONE_ENTRY(SARVRegisterDMNotifyIF)
(DMHandle handle, std::uint32_t action, IDMAPIDeviceNotify* listener)
{
    return family.with<DeviceSession>(
        handle, [&](DeviceSession& session) { return session.apply(action, listener); });
}

VIRTUALPHONE_ENTRY(SARVGetDeviceInfo)
(DMHandle handle, const char16_t* serial, std::uint32_t kind, void** record)
{
    if (!record)
        return ESARV_INVALID_POINTER;
    return withPhone(handle, serial, __func__, [&](const PhoneLink& link) {
        // `kind` decides which record is made, and SARVFreeDeviceInfoStructure needs the same
        // `kind` again, as a void pointer does not tell its type.
        return fillDeviceInfo(*link.state(), kind, *record);
    });
}

VIRTUALPHONE_ENTRY(SARVFreeDeviceInfoStructure)(std::uint32_t kind, void* record)
{
    return freeDeviceInfo(kind, record);
}

VIRTUALPHONE_ENTRY(SARVGetDeviceServiceInfo)
(DMHandle handle, const char16_t* serial, std::uint32_t, DeviceServiceList* list)
{
    if (!list)
        return ESARV_INVALID_POINTER;
    return withPhone(handle, serial, __func__, [&](const PhoneLink& link) {
        // What is filled in here is released by SARVFreeDeviceServiceInfoStructure.
        fillServiceList(*link.state(), *list);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVFreeDeviceServiceInfoStructure)(DeviceServiceList* list)
{
    if (list)
        freeServiceList(*list);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVInstallDeviceService)
(DMHandle handle, const char16_t* serial, std::uint32_t options, const char16_t* name,
 void* receiver)
{
    return withPhone(handle, serial, __func__, [&](const PhoneLink& link) {
        // The whole installation runs within this call, so `receiver` is called before it returns
        // and need not outlive it.
        return installService(link, fromWide(name), options, receiver);
    });
}
