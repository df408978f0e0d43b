#include "virtualphone/vphone/phonesetup.h"

#include "phone/api/devices.h"
#include "platform/registry.h"
#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/core/portabledevice.h"
#include "virtualphone/vphone/command.h"
#include "virtualphone/vphone/configurationfiles.h"
#include "virtualphone/vphone/phoneicons.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <set>

namespace virtualphone {
namespace {

constexpr qint64 kGibibyte = qint64(1) << 30;

const QString kSelectionKey = u"Software\\Kavrel\\Portmoot"_qs;
const QString kSelectionName = u"selectedPhone"_qs;

/// The phone's properties that name a folder, and where each lies on its own memory.
constexpr std::pair<QStringView, QStringView> kStandardFolders[] = {
    {u"Music", u"Data/Music"},
    {u"Videos", u"Data/Videos"},
    {u"Images", u"Data/Images"},
    {u"Installs", u"Data/Installs"},
    {u"Applications", u"Data/Applications"},
    {u"Default", u"Data/Other"},
};

/// The folder of its own memory below which the suite proposes to keep a folder that it
/// synchronises with one of the PC, by the phone's device type. The suite makes only the folder
/// below it.
QString syncFolderParent(const Model& model)
{
    switch (model.deviceType) {
    case phone::kDeviceTypeBasic:
        return u"stockgallery"_qs;
    case phone::kDeviceTypeEarlySmart:
        return u"Kavrel"_qs;
    default:
        return u"Data"_qs;
    }
}

/// The types of a third memory and further ones.
constexpr QStringView kFurtherMemoryTypes[] = {u"DEV2", u"DEV3", u"DEV4"};

std::vector<Service> standardServices()
{
    return {{u"Contacts"_qs, 0x4000, phone::kServiceCurrent},
            {u"Messages"_qs, 0x5000, phone::kServiceCurrent},
            {u"Calendar"_qs, 0x9000, phone::kServiceCurrent},
            {u"Calls"_qs, 0xA000, phone::kServiceCurrent},
            {u"Status"_qs, 0xB000, phone::kServiceCurrent}};
}

QString checkedMemoryFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        throw CommandError(u"%1 is not a folder"_qs.arg(folder));
    // Removing a phone deletes all that lies in its folder.
    const QString phones = QFileInfo(phonesFolder()).canonicalFilePath();
    if (!phones.isEmpty() && (info.canonicalFilePath() + u'/').startsWith(phones + u'/'))
        throw CommandError(u"%1 belongs to the virtual phones themselves"_qs.arg(folder));
    return info.canonicalFilePath();
}

std::vector<Memory> memoriesFor(const PhoneRequest& request)
{
    std::vector<Memory> memories = {
        {u"C:"_qs, u"DEV"_qs, u"Phone memory"_qs, u"memories/C"_qs, 2 * kGibibyte},
        {u"E:"_qs, u"MMC"_qs, u"Memory card"_qs, u"memories/E"_qs, 16 * kGibibyte},
    };
    std::size_t further = 0;
    for (const auto& [letter, folder] : request.memoryFolders.asKeyValueRange()) {
        if (letter < u'C' || letter > u'Z')
            throw CommandError(u"a memory's letter lies between C and Z"_qs);
        const QString drive = QString(letter) + u':';
        auto memory = std::ranges::find(memories, drive, &Memory::drive);
        if (memory == memories.end()) {
            if (further == std::size(kFurtherMemoryTypes))
                throw CommandError(u"a phone has at most five memories"_qs);
            memory = memories.insert(
                memory, {drive, kFurtherMemoryTypes[further++].toString(), u"Mass memory"_qs});
        }
        memory->folder = checkedMemoryFolder(folder);
        memory->capacity = 0;
    }
    return memories;
}

PhoneState describePhone(const PhoneRequest& request)
{
    PhoneState phone;
    phone.serial = request.serial;
    if (!request.model.isEmpty())
        phone.model = &choose(models(), request.model, u"model"_qs);
    phone.name = request.name.trimmed().isEmpty()
                     ? u"%1 %2"_qs.arg(QStringView(kManufacturer), phone.model->name)
                     : request.name;
    phone.features = phone.model->features;
    phone.connections = {newConnection(phone::kMediaUsb)};
    phone.memories = memoriesFor(request);
    phone.services = standardServices();
    for (const auto& [name, path] : kStandardFolders)
        phone.properties.insert(name.toString(), u"C:/%1/"_qs.arg(path).replace(u'/', u'\\'));
    return phone;
}

void furnish(const PhoneState& phone)
{
    for (const Memory& memory : phone.memories) {
        makeFolder(memoryFolder(phone, memory));
        saveFile(iconFile(phone.serial, memory.type), drawIcon(*phone.model, memory));
    }
    const QDir ownMemory(memoryFolder(phone, phone.memories.front()));
    for (const auto& [name, path] : kStandardFolders)
        makeFolder(ownMemory.filePath(path.toString()));
    makeFolder(ownMemory.filePath(syncFolderParent(*phone.model)));
    writeConfigurationFiles(phone);
}

} // namespace

PhoneState createPhone(const PhoneRequest& request)
{
    if (!isValidSerial(request.serial))
        throw CommandError(u"a serial number has 15 digits; \"%1\" is none"_qs.arg(request.serial));
    if (loadPhone(request.serial))
        throw CommandError(u"the phone %1 exists already"_qs.arg(request.serial));
    const PhoneState phone = describePhone(request);
    furnish(phone);
    if (!addPhone(phone) || !ItemStore::make(phone.serial))
        throw CommandError(u"cannot write to %1"_qs.arg(phoneFolder(phone.serial)));
    return phone;
}

void deletePhone(const PhoneState& phone)
{
    hideAsPortableDevice(phone);
    if (!removePhone(phone.serial))
        throw CommandError(u"cannot delete %1"_qs.arg(phoneFolder(phone.serial)));
    removeConfigurationFiles(phone);
    if (selectedPhone() == phone.serial)
        platform::Registry::user().removeValue(kSelectionKey, kSelectionName);
}

void changePhone(const QString& serial, const std::function<void(PhoneState&)>& change)
{
    if (!updatePhone(serial, change))
        throw CommandError(u"cannot write to %1"_qs.arg(phoneFolder(serial)));
}

void plugPhone(const QString& serial)
{
    changePhone(serial, [](PhoneState& phone) {
        if (phone.plugged)
            return;
        writeConfigurationFiles(phone);
        showAsPortableDevice(phone);
        phone.plugged = true;
        // By the clock, so that it differs also from those of a removed phone of the same serial.
        phone.plugId = std::max(phone.plugId + 1, QDateTime::currentMSecsSinceEpoch());
    });
}

void unplugPhone(const QString& serial)
{
    changePhone(serial, [](PhoneState& phone) {
        hideAsPortableDevice(phone);
        phone.plugged = false;
    });
}

void selectPhone(const QString& serial)
{
    if (!platform::Registry::user().setString(kSelectionKey, kSelectionName, serial))
        throw CommandError(u"cannot write to the registry"_qs);
}

QString selectedPhone()
{
    return platform::Registry::user().string(kSelectionKey, kSelectionName).value_or(QString());
}

Connection newConnection(std::uint32_t media)
{
    std::set<std::uint32_t> taken;
    for (const PhoneState& phone : loadPhones()) {
        for (const Connection& connection : phone.connections)
            taken.insert(connection.id);
    }
    std::uint32_t id = 1;
    while (taken.contains(id))
        ++id;
    return {id, media, 0};
}

} // namespace virtualphone
