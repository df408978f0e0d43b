#include "quenlo2/pimsetup/organizerdefaults.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/orghelper.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

namespace quenlo2 {

namespace {

using syncmodel::CSynchSetup;

using syncmodel::kPcNode;
constexpr std::uint16_t kExpandedRepeats = 11;
constexpr std::uint16_t kPhoneEngineDataOption = 1;
constexpr std::uint32_t kStringDefaultFile = 20039;
constexpr qsizetype kLongestLastFile = 511;

/// What each version of Organizer is called and where it keeps its last file.
struct OrganizerVersion
{
    int version;
    int helperVersion;
    const char16_t* settingsKey;
    std::uint32_t nameString;
};

constexpr OrganizerVersion kVersions[] = {
    {5, 4, u"SOFTWARE\\Lotus\\Organizer\\99.0\\Settings", 20040},
    {6, 5, u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings", 20041},
};

/// The section of each data type: its index in the record, its usual name and the type of
/// the file's section that names it better. In the order in which the file is asked.
struct SectionDefault
{
    int index;
    std::uint32_t nameString;
    std::int32_t sectionType;
};

constexpr SectionDefault kSections[] = {
    {0, 20035, COrgHelper::kAppointmentSections}, {4, 20034, COrgHelper::kContactSections},
    {1, 20036, COrgHelper::kEventSections},       {2, 20038, COrgHelper::kAnniversarySections},
    {3, 20037, COrgHelper::kToDoSections},        {7, 20055, COrgHelper::kNoteSections},
};

const OrganizerVersion* versionOf(int version)
{
    for (const OrganizerVersion& entry : kVersions) {
        if (entry.version == version)
            return &entry;
    }
    return nullptr;
}

/// The user's last Organizer file of that version; empty when there is none.
QString lastFile(const OrganizerVersion* entry)
{
    if (!entry)
        return {};
    const std::optional<QString> file =
        platform::Registry::user().string(QString::fromUtf16(entry->settingsKey), u"File1"_qs);
    if (!file || file->size() > kLongestLastFile)
        return {};
    return *file;
}

void applySections(syncmodel::COrgSetup& record, COrgHelper* helper, const QString& file)
{
    for (const SectionDefault& section : kSections) {
        QString name = LoadPageString(section.nameString);
        if (helper && helper->IsLoaded()) {
            const QString found =
                helper->FindFirstSectionOfType(file, QString(), section.sectionType, false);
            if (!found.isEmpty())
                name = found;
        }
        record.SetSection(section.index, name);
    }
}

} // namespace

std::uint32_t OrganizerDataTypes()
{
    constexpr std::uint32_t kWithoutNotes = 0x1F;
    return GetEnvironmentControl().IsJapanese() ? kWithoutNotes : kOrganizerDataTypes;
}

std::int32_t PrepareOrganizerSetup(CSetupCollection& setups, std::unique_ptr<COrgHelper>& helper,
                                   int version)
{
    if (setups.GetPimApplication() != kPimOrganizer)
        return syncmodel::E_FAIL;
    CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetApplicationNodes(kPcNode, kOrganizerDataTypes, QStringLiteral("ORG50"));
    setup.SetUseShadowTimes(kPcNode, 0);
    setup.SetUseUndeletes(kPcNode, 0);
    setup.SetExpandRepeatMask(kExpandedRepeats);
    setup.ModifyDataTypes(OrganizerDataTypes(), 0);
    syncmodel::COrgSetup& record = *setups.GetOrgSetup();
    record.Reset();
    if (setups.GetDeviceProtocol() == kProtocolPhoneEngine)
        setups.GetKavrelSetup()->ModifyDataOptions(kPhoneEngineDataOption, 0);

    const OrganizerVersion* entry = versionOf(version);
    std::int32_t result = syncmodel::S_OK;
    QString applicationName;
    if (entry) {
        setup.SetAppVersion(kPcNode, 0, std::int16_t(version));
        setup.SetAppVersion(kPcNode, 1, 0);
        helper = std::make_unique<COrgHelper>(entry->helperVersion);
        applicationName = LoadPageString(entry->nameString);
    } else {
        result = syncmodel::E_FAIL;
    }
    const QString file = lastFile(entry);
    record.SetFilename(file);
    if (record.GetFilename().isEmpty())
        record.SetFilename(LoadPageString(kStringDefaultFile) + applicationName);
    applySections(record, entry ? helper.get() : nullptr, file);
    AddContactPropertyRules(kPimOrganizer, version, setups);
    return result;
}

} // namespace quenlo2
