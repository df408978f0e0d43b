#include "quenlo2/pages/phonememorylister.h"

#include "phone/devicemanager.h"
#include "phone/filesession.h"
#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"

namespace quenlo2 {

namespace {

using syncmodel::CMemoryData;

struct MemoryFormat
{
    std::int16_t first;
    std::int16_t last;
    std::uint32_t stringId;
};
constexpr MemoryFormat kMemoryFormats[] = {
    {syncmodel::kMemoryCard, syncmodel::kMemoryCard, 20223},
    {syncmodel::kPhoneMemory, syncmodel::kPhoneMemory, 20225},
    {syncmodel::kMassMemory1, syncmodel::kMassMemory3, 20224},
    {syncmodel::kHardDrive, syncmodel::kHardDrive, 20226},
};

/// The kinds in the order in which they are preferred for the files.
struct Preference
{
    std::int16_t first;
    std::int16_t last;
};
constexpr Preference kPreferences[] = {
    {syncmodel::kHardDrive, syncmodel::kHardDrive},
    {syncmodel::kMassMemory1, syncmodel::kMassMemory3},
    {syncmodel::kMemoryCard, syncmodel::kMemoryCard},
    {syncmodel::kPhoneMemory, syncmodel::kPhoneMemory},
};

const QString kDefaultFolder = u"Briefcase"_qs;

QString trimmedBackslashes(QString name)
{
    while (name.startsWith(u'\\'))
        name.remove(0, 1);
    while (name.endsWith(u'\\'))
        name.chop(1);
    return name;
}

} // namespace

QString CPhoneMemoryLister::MemoryName(const CMemoryData& memory)
{
    for (const MemoryFormat& format : kMemoryFormats) {
        const std::int16_t type = memory.GetMemoryType();
        if (type < format.first || type > format.last)
            continue;
        const QString name = platform::formatMessage(
            syncdialogs::LoadResourceString(format.stringId), memory.GetRoot());
        return name.isEmpty() ? memory.GetRoot() : name;
    }
    return {};
}

PhoneMemories CPhoneMemoryLister::ListMemories(const QString& serial)
{
    PhoneMemories result;
    phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    if (!manager)
        return result;
    if (const auto type = manager->type(serial))
        result.deviceKind = type->deviceType;
    const phone::Result<phone::FileSession> session = phone::FileSession::open(serial);
    if (!session)
        return result;
    const auto entries = session->list(phone::PhonePath());
    if (!entries)
        return result;
    for (const phone::FileEntry& entry : *entries) {
        auto memory =
            std::make_unique<CMemoryData>(trimmedBackslashes(entry.name), entry.memoryType);
        if (memory->GetMemoryType() == syncmodel::kUnknownMemory)
            continue;
        memory->SetName(MemoryName(*memory));
        result.memories.push_back(std::move(memory));
    }
    return result;
}

bool CPhoneMemoryLister::ChooseDefaultMemory(const QString& serial, QString folderName,
                                             QString& phonePath, std::int16_t& memoryType)
{
    if (folderName.isEmpty())
        folderName = kDefaultFolder;
    const PhoneMemories listed = ListMemories(serial);
    for (const Preference& preference : kPreferences) {
        const CMemoryData* chosen = nullptr;
        for (const auto& memory : listed.memories) {
            const std::int16_t type = memory->GetMemoryType();
            if (type < preference.first || type > preference.last)
                continue;
            if (!chosen || memory->GetRoot() < chosen->GetRoot())
                chosen = memory.get();
        }
        if (chosen) {
            memoryType = chosen->GetMemoryType();
            phonePath = chosen->GetFolderPath(folderName, listed.deviceKind);
            return true;
        }
    }
    memoryType = syncmodel::kUnknownMemory;
    phonePath.clear();
    return false;
}

} // namespace quenlo2
