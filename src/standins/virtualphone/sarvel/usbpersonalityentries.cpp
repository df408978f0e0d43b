// The USB personality (UPAPI).

#include "phone/api/conversions.h"
#include "phone/api/usbpersonality.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/sarvel/devicerecords.h"

using namespace phone;
using namespace virtualphone;

namespace {

Family& family = *new Family;

class UsbPersonalitySession : public HandleObject
{
};

/// What every phone offers: the default, mass storage, media transfer and the suite's own.
constexpr std::uint8_t kPersonalities[] = {kUsbPersonalityDefault, 2, 3, kUsbPersonalitySuite};

bool isOnUsb(const PhoneState& state)
{
    return state.plugged && std::ranges::count(state.connections, kMediaUsb, &Connection::media);
}

std::vector<PhoneState> phonesOnUsb()
{
    std::vector<PhoneState> phones = loadPhones();
    std::erase_if(phones, [](const PhoneState& state) { return !isOnUsb(state); });
    return phones;
}

std::optional<PhoneState> phoneNamed(const char16_t* identifier)
{
    if (!identifier)
        return std::nullopt;
    for (PhoneState& state : phonesOnUsb()) {
        if (usbIdentifier(state).compare(fromWide(identifier), Qt::CaseInsensitive) == 0)
            return std::move(state);
    }
    return std::nullopt;
}

template<typename Action>
Code withSession(UsbPersonalityHandle handle, Action action)
{
    return family.with<UsbPersonalitySession>(handle,
                                              [&](UsbPersonalitySession&) { return action(); });
}

} // namespace

VIRTUALPHONE_ENTRY(UPAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(UPAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(UPAPI_GetAPIVersion)()
{
    return Code(kUsbPersonalityApiVersion);
}

VIRTUALPHONE_ENTRY(UPAPI_OpenUSBPersonality)(std::uint32_t, UsbPersonalityHandle* handle)
{
    if (!handle)
        return ESARV_INVALID_POINTER;
    *handle = family.open<UsbPersonalityHandle>(std::make_shared<UsbPersonalitySession>());
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(UPAPI_CloseUSBPersonality)(UsbPersonalityHandle handle)
{
    return family.close<UsbPersonalitySession>(handle);
}

VIRTUALPHONE_ENTRY(UPAPI_QueryDeviceCount)(UsbPersonalityHandle handle, std::uint32_t* count)
{
    if (!count)
        return ESARV_INVALID_POINTER;
    return withSession(handle, [&] {
        *count = std::uint32_t(phonesOnUsb().size());
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(UPAPI_QueryDevices)
(UsbPersonalityHandle handle, std::uint32_t* count, UsbDevice* devices)
{
    if (!count || (*count && !devices))
        return ESARV_INVALID_POINTER;
    return withSession(handle, [&] {
        const std::vector<PhoneState> phones = phonesOnUsb();
        const std::size_t filled = std::min<std::size_t>(*count, phones.size());
        for (std::size_t index = 0; index < filled; ++index) {
            devices[index] = {};
            devices[index].identifier = heap::copyText(usbIdentifier(phones[index]));
            devices[index].name = heap::copyText(phones[index].name);
            devices[index].personality = std::uint8_t(phones[index].usbPersonality);
        }
        *count = std::uint32_t(filled);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(UPAPI_FreeDeviceDescriptor)(std::uint32_t count, UsbDevice* devices)
{
    for (UsbDevice& device : std::span(devices, devices ? count : 0)) {
        heap::release(device.identifier);
        heap::release(device.name);
    }
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(UPAPI_GetPersonalityDescriptors)
(UsbPersonalityHandle handle, const char16_t* identifier, UsbPersonalities* personalities)
{
    if (!personalities)
        return ESARV_INVALID_POINTER;
    if (personalities->size != sizeof(UsbPersonalities))
        return ESARV_INVALID_PARAMETER;
    return withSession(handle, [&] {
        const std::optional<PhoneState> state = phoneNamed(identifier);
        if (!state)
            return ESARV_DEVICE_NOT_FOUND;
        auto* entries = heap::newRecords<UsbPersonalityEntry>(std::size(kPersonalities));
        for (std::size_t index = 0; index < std::size(kPersonalities); ++index)
            entries[index] = {std::uint32_t(index), kPersonalities[index]};
        personalities->current = std::uint8_t(state->usbPersonality);
        personalities->count = std::uint8_t(std::size(kPersonalities));
        personalities->entries = entries;
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(UPAPI_FreePersonalityDescriptors)(UsbPersonalities* personalities)
{
    if (personalities) {
        heap::release(personalities->entries);
        personalities->count = 0;
    }
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(UPAPI_SetPersonality)
(UsbPersonalityHandle handle, const char16_t* identifier, std::uint32_t personality)
{
    if (std::ranges::count(kPersonalities, personality) == 0)
        return ESARV_INVALID_PARAMETER;
    return withSession(handle, [&] {
        const std::optional<PhoneState> state = phoneNamed(identifier);
        if (!state)
            return ESARV_DEVICE_NOT_FOUND;
        if (const Code injected = takeCallFault(*state, "UPAPI_SetPersonality");
            injected != SARV_OK)
            return injected;
        if (state->usbPersonality == personality)
            return SARV_OK;
        // The phone leaves the USB and comes back in its new role.
        const bool changed = updatePhone(state->serial, [&](PhoneState& phone) {
            phone.usbPersonality = personality;
            phone.renewPlugId();
        });
        return changed ? SARV_OK : ESARV_UNKNOWN_ERROR_DEVICE;
    });
}
