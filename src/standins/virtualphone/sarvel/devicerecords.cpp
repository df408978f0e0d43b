#include "virtualphone/sarvel/devicerecords.h"

#include "phone/api/conversions.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/core/phonestore.h"

#include <QFile>

#include <mutex>
#include <set>

namespace virtualphone {
namespace {

using namespace phone;

/// The information records that the layer allocated, and so must free, itself.
class OwnRecords
{
public:
    void add(void* record)
    {
        const std::lock_guard lock(m_mutex);
        m_records.insert(record);
    }

    bool take(void* record)
    {
        const std::lock_guard lock(m_mutex);
        return m_records.erase(record) > 0;
    }

private:
    std::mutex m_mutex;
    std::set<void*> m_records;
};

OwnRecords& ownRecords = *new OwnRecords;

QString addressOf(const PhoneState& state, const Connection& connection)
{
    switch (connection.media) {
    case kMediaUsb:
        return u"USB\\VID_4B56&PID_0001\\"_qs + state.serial;
    case kMediaBluetooth:
        return QString::fromLatin1(
            QByteArray::fromHex(state.serial.right(12).toLatin1()).toHex(':'));
    default:
        return u"PORT%1"_qs.arg(connection.id);
    }
}

const Memory* findMemory(const PhoneState& state, const QString& wanted, QString Memory::*member)
{
    const auto found = std::ranges::find_if(state.memories, [&](const Memory& memory) {
        return wanted.compare(memory.*member, Qt::CaseInsensitive) == 0;
    });
    return found == state.memories.end() ? nullptr : &*found;
}

QString propertyValue(const PhoneState& state, const DeviceProperty& property)
{
    const QString value = state.properties.value(fromWide(property.name));
    if (property.type == kPropertyFolderMemory) {
        const Memory* memory = findMemory(state, value.section(u'\\', 0, 0), &Memory::drive);
        return memory ? memory->type : QString();
    }
    if (property.type == kPropertyFolderPath && value.endsWith(u'\\'))
        return value.chopped(1);
    return value;
}

Code fill(const PhoneState& state, DeviceGeneralRecord& record)
{
    record = {.deviceType = state.model->deviceType, .name = heap::copyText(state.model->name)};
    return SARV_OK;
}

Code fill(const PhoneState& state, DeviceTypeRecord& record)
{
    record = {.deviceType = state.model->deviceType, .detail = state.model->typeDetail};
    return SARV_OK;
}

Code fill(const PhoneState& state, DeviceCapabilityRecord& record)
{
    const auto bitIf = [&](Feature feature, std::uint32_t bit) {
        return state.has(feature) ? bit : 0;
    };
    record = {.contacts = bitIf(Contacts, kSupported),
              .groups = bitIf(Groups, kSupported),
              .sms = bitIf(TextMessages, kSupported),
              .mms = bitIf(MultimediaMessages, kSupported),
              // Every model reports its battery, also by notification.
              .notifications = bitIf(Calls, kNotifiesCalls) | kNotifiesBattery
                               | bitIf(TextMessages, kNotifiesMessages)};
    return SARV_OK;
}

Code fill(const PhoneState& state, DevicePropertyList& list)
{
    if (list.count > 0 && !list.properties)
        return ESARV_INVALID_POINTER;
    for (DeviceProperty& property : std::span(list.properties, list.count)) {
        property.status = SARV_OK;
        property.value = heap::copyText(propertyValue(state, property));
    }
    return SARV_OK;
}

Code fill(const PhoneState& state, PhoneDeviceInfoRecord& record)
{
    const Memory* memory = findMemory(state, fromWide(record.memoryType), &Memory::type);
    if (!memory)
        return ESARV_INVALID_PARAMETER;
    QFile file(iconFile(state.serial, memory->type));
    if (!file.open(QIODevice::ReadOnly))
        return ESARV_NOT_SUPPORTED_DEVICE;
    const QByteArray icon = file.readAll();
    record.dataLength = std::uint32_t(icon.size());
    record.data = heap::copyBytes(icon);
    return SARV_OK;
}

Code fill(const PhoneState& state, SoftwareUpdateRecord& record)
{
    record.available = state.hasNewSoftware;
    return SARV_OK;
}

/// For records that carry a question, which only the caller can make.
template<typename Record>
Code fillGiven(const PhoneState& state, void* record)
{
    return record ? fill(state, *static_cast<Record*>(record)) : ESARV_INVALID_POINTER;
}

template<typename Record>
Code fillGivenOrNew(const PhoneState& state, void*& record)
{
    if (!record) {
        record = heap::newRecords<Record>();
        ownRecords.add(record);
    }
    return fillGiven<Record>(state, record);
}

void freeProperties(DevicePropertyList& list)
{
    for (DeviceProperty& property : std::span(list.properties, list.properties ? list.count : 0))
        heap::release(property.value);
}

/// All that the PC sees of a phone in the wrong USB mode: its model and name on a connection that
/// cannot be used.
PhoneDeviceRecord makeUnusableRecord(const PhoneState& state)
{
    const auto usb = std::ranges::find(state.connections, kMediaUsb, &Connection::media);
    auto* connection = heap::newRecords<PhoneConnectionRecord>(1);
    *connection = {usb->id, kMediaUsb, heap::copyText(state.model->name),
                   heap::copyText(usbIdentifier(state)), kConnectionWrongUsbMode};
    return {heap::copyText(u""),
            heap::copyText(state.name),
            heap::copyText(state.model->name),
            heap::copyText(kManufacturer),
            1,
            connection};
}

} // namespace

QString listedSerial(const PhoneState& state)
{
    return state.isInWrongUsbMode() ? QString() : state.serial;
}

QString usbIdentifier(const PhoneState& state)
{
    const auto usb = std::ranges::find(state.connections, kMediaUsb, &Connection::media);
    const std::uint32_t id = usb == state.connections.end() ? 0 : usb->id;
    return u"USB\\VID_4B56&PID_%1\\%2"_qs.arg(state.usbPersonality, 4, 16, QChar(u'0')).arg(id);
}

PhoneDeviceRecord makeDeviceRecord(const PhoneState& state)
{
    if (state.isInWrongUsbMode())
        return makeUnusableRecord(state);
    auto* connections = heap::newRecords<PhoneConnectionRecord>(state.connections.size());
    std::ranges::transform(state.connections, connections, [&](const Connection& connection) {
        return PhoneConnectionRecord{
            connection.id, connection.media, heap::copyText(state.model->name),
            heap::copyText(addressOf(state, connection)), connection.state};
    });
    return {heap::copyText(state.serial),
            heap::copyText(state.name),
            heap::copyText(state.model->name),
            heap::copyText(kManufacturer),
            std::uint32_t(state.connections.size()),
            connections};
}

void freeDeviceRecord(PhoneDeviceRecord& record)
{
    for (PhoneConnectionRecord& connection :
         std::span(record.connections, record.connectionCount)) {
        heap::release(connection.deviceName);
        heap::release(connection.address);
    }
    record.connectionCount = 0;
    heap::release(record.connections);
    heap::release(record.serialNumber);
    heap::release(record.friendlyName);
    heap::release(record.model);
    heap::release(record.manufacturer);
}

Code fillDeviceInfo(const PhoneState& state, std::uint32_t kind, void*& record)
{
    switch (kind) {
    case kInfoGeneral:
        return fillGivenOrNew<DeviceGeneralRecord>(state, record);
    case kInfoTypeDetail:
        return fillGivenOrNew<DeviceTypeRecord>(state, record);
    case kInfoCapabilities:
        return fillGivenOrNew<DeviceCapabilityRecord>(state, record);
    case kInfoProperties:
        return fillGiven<DevicePropertyList>(state, record);
    case kInfoIcon:
        return fillGiven<PhoneDeviceInfoRecord>(state, record);
    case kInfoSoftwareUpdate:
        return fillGiven<SoftwareUpdateRecord>(state, record);
    default:
        return ESARV_INVALID_PARAMETER;
    }
}

Code freeDeviceInfo(std::uint32_t kind, void* record)
{
    if (!record)
        return SARV_OK;
    if (kind == kInfoGeneral)
        heap::release(static_cast<DeviceGeneralRecord*>(record)->name);
    else if (kind == kInfoIcon)
        heap::release(static_cast<PhoneDeviceInfoRecord*>(record)->data);
    else if (kind == kInfoProperties)
        freeProperties(*static_cast<DevicePropertyList*>(record));
    if (ownRecords.take(record))
        heap::release(record);
    return SARV_OK;
}

void fillServiceList(const PhoneState& state, DeviceServiceList& list)
{
    list.count = std::uint32_t(state.services.size());
    list.services = heap::newRecords<DeviceServiceRecord>(list.count);
    std::ranges::transform(state.services, list.services, [](const Service& service) {
        return DeviceServiceRecord{
            .type = service.type, .status = service.status, .name = heap::copyText(service.name)};
    });
}

void freeServiceList(DeviceServiceList& list)
{
    for (DeviceServiceRecord& service : std::span(list.services, list.count))
        heap::release(service.name);
    list.count = 0;
    heap::release(list.services);
}

} // namespace virtualphone
