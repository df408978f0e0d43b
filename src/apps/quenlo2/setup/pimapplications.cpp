/*
 * Describes the PC applications that the setup can offer and works out what the setup wizard does
 * with them: which to list and in what order, how many steps to show, and which data types to
 * enable at first. Applications and data types both travel as bit masks, an application's bit
 * number being its index in the table here. The last application chosen is kept in the user's
 * registry between runs.
 */
#include "quenlo2/setup/pimapplications.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/setup/synchsetup.h"

#include <algorithm>
#include <array>

namespace quenlo2 {

namespace {

using syncmodel::CSynchSetup;

constexpr int kVistaCode = 7;
constexpr int kWindows7Code = 8;
constexpr int kOutlook = 12;
constexpr int kAddressBook = 11;
constexpr int kNotes7 = 14;
constexpr int kNotes8 = 16;
constexpr int kWindows7 = 10;

// The indices have gaps, so a row is found by its index and never by its position. The last column
// ties a row to one version code; 0 means that it fits them all.
constexpr std::array<PimApplicationEntry, 11> kApplications = {{
    {4, 20010, kPimOrganizer, PimPageKind::Organizer, 20510, 5, 0},
    {5, 20011, kPimOrganizer, PimPageKind::Organizer, 20510, 6, 0},
    {6, 20012, kPimNotes, PimPageKind::Notes, 20511, 4, 0},
    {7, 20013, kPimNotes, PimPageKind::Notes, 20511, 5, 0},
    {8, 20014, kPimNotes, PimPageKind::Notes, 20511, 6, 0},
    {10, 20162, kPimWindows7, PimPageKind::Windows7, 20536, 0, kWindows7Code},
    {11, 20016, kPimAddressBook, PimPageKind::AddressBook, 20517, 0, 0},
    {12, 20096, kPimOutlook, PimPageKind::Outlook, 20528, 0, 0},
    {14, 20102, kPimNotes, PimPageKind::Notes, 20511, 7, 0},
    {15, 20116, kPimVista, PimPageKind::Vista, 20532, 0, kVistaCode},
    {16, 20160, kPimNotes, PimPageKind::Notes, 20511, 8, 0},
}};

constexpr std::uint32_t kCalendarTypes = 0xF;
constexpr std::uint32_t kContactsType = 0x10;
constexpr std::uint32_t kEmailType = 0x40;
constexpr std::uint32_t kNotesType = 0x80;
constexpr std::uint32_t kBookmarkType = 0x20;
constexpr std::uint32_t kFilesType = 0x10000;
constexpr std::int32_t kUtf8 = 65001;
const QString kLastApp = u"LastApp"_qs;

bool hasBit(std::uint32_t mask, int index)
{
    // The range is tested first because a shift by a negative number or by 32 and more is
    // undefined.
    return index >= 0 && index < 32 && (mask & (1U << index)) != 0;
}

bool anyCalendarTypeEnabled(const CSynchSetup& setup)
{
    for (int type = syncmodel::kAppointments; type <= syncmodel::kToDos; ++type) {
        if (setup.IsDataTypeEnabled(type))
            return true;
    }
    return false;
}

} // namespace

// Gives null for an unknown index and for a row that belongs to another version code: index 15
// with code 8 gives null, index 10 with code 8 its row. The pointer leads into the constant table,
// so the caller must not free it.
const PimApplicationEntry* FindPimApplication(int index, int versionCode)
{
    const auto found = std::find_if(kApplications.begin(), kApplications.end(),
                                    [index](const auto& entry) { return entry.index == index; });
    if (found == kApplications.end())
        return nullptr;
    if (found->onlyOnVersionCode != 0 && found->onlyOnVersionCode != versionCode)
        return nullptr;
    return &*found;
}

// Outlook and the address book lead, the others follow by index, 16 comes directly after 14, and
// 10 is last. With bits 4, 10, 12, 14, 15 and 16 set and version code 8, the list is 12, 4, 14,
// 16, 10; 15 is dropped since it needs code 7.
std::vector<int> ListedPimApplications(std::uint32_t applications, int versionCode)
{
    std::vector<int> listed;
    const auto add = [&](int index) {
        if (FindPimApplication(index, versionCode))
            listed.push_back(index);
    };
    for (const int first : {kOutlook, kAddressBook}) {
        if (hasBit(applications, first))
            add(first);
    }
    for (int index = 0; index < kPimApplicationIndices; ++index) {
        if (index == kOutlook || index == kAddressBook || index == kWindows7 || index == kNotes8
            || !hasBit(applications, index))
            continue;
        add(index);
        if (index == kNotes7 && hasBit(applications, kNotes8))
            add(kNotes8);
    }
    // Without 14 the loop had no place for 16, so it follows the rest.
    if (hasBit(applications, kNotes8) && !hasBit(applications, kNotes7))
        add(kNotes8);
    if (hasBit(applications, kWindows7))
        add(kWindows7);
    return listed;
}

int ReadLastPimApplication()
{
    const std::optional<std::uint32_t> stored =
        platform::Registry::user().number(GetEnvironmentControl().GetSettingsKey(), kLastApp);
    // A missing or too large value reads as 0, which has no row in the table.
    return stored && *stored < std::uint32_t(kPimApplicationIndices) ? int(*stored) : 0;
}

bool WriteLastPimApplication(int index)
{
    return platform::Registry::user().setNumber(GetEnvironmentControl().GetSettingsKey(), kLastApp,
                                                std::uint32_t(index));
}

bool IsEnginePageNeeded(std::uint16_t pimApplication, const EnginePageData& chosen)
{
    // These applications serve no purpose on the page without their one kind of data: with
    // contacts alone chosen, kPimWindows7 needs no page, but kPimOutlook does.
    if (!chosen.calendar && (pimApplication == kPimVista || pimApplication == kPimWindows7))
        return false;
    if (!chosen.contacts && pimApplication == kPimAddressBook)
        return false;
    return chosen.calendar || chosen.contacts || chosen.notes || chosen.email;
}

int WizardStepCount(const CSetupCollection* setups, bool repeat,
                    const SelectedApplication& application, std::uint32_t disabledTypes)
{
    if (repeat)
        return 1;
    if (!setups)
        return kWizardSteps;
    const std::uint32_t allowed = setups->m_dwDeviceDataTypes & ~disabledTypes;
    // Bookmarks and files are tested against `allowed` below, as they do not depend on what the
    // chosen application offers.
    const std::uint32_t available = allowed & application.dataTypes;
    const CSynchSetup& setup = setups->m_SynchSetup;
    const EnginePageData chosen{
        .calendar = (available & kCalendarTypes) && anyCalendarTypeEnabled(setup),
        .contacts = (available & kContactsType) && setup.IsContactsEnabled(),
        .notes = (available & kNotesType) && setup.IsNotesEnabled(),
        .email = (available & kEmailType) && setups->m_dwEmailFolders && setup.IsEmailEnabled(),
    };
    // One entry for each step that may be left out. Contacts and notes have none of their own and
    // count through the engine page. With just calendar and contacts chosen for kPimOutlook, three
    // entries are false and the count is kWizardSteps - 3.
    const bool shown[] = {
        chosen.calendar,
        chosen.email,
        (allowed & kBookmarkType) && setup.IsBookmarksEnabled(),
        (allowed & kFilesType) && setup.IsFilesEnabled(),
        IsEnginePageNeeded(application.id, chosen),
    };
    return kWizardSteps - int(std::count(std::begin(shown), std::end(shown), false));
}

void AddPhoneBookmarks(CSetupCollection& setups, std::optional<bool> presetSelected,
                       std::uint32_t unsupportedTypes)
{
    if (!(setups.m_dwDeviceDataTypes & kBookmarkType))
        return;
    setups.m_dwPcDataTypes |= kBookmarkType;
    CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetApplicationKey(1, syncmodel::kBookmarks, u"PINDLE"_qs);
    setup.SetPrefChar(syncmodel::kPcNode, syncmodel::kBookmarks, kUtf8);
    // Without a preset, bookmarks are switched on. A preset of false switches them off just when
    // the type is also in `unsupportedTypes`; in the other cases the setting stays as it is.
    if (!presetSelected)
        setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
    else if (!*presetSelected && (unsupportedTypes & kBookmarkType))
        setup.SetDataTypeEnabled(syncmodel::kBookmarks, 0);
}

void EnableOfferedDataTypes(CSetupCollection& setups)
{
    CSynchSetup& setup = setups.m_SynchSetup;
    // One enabled type is enough to leave the whole selection alone. Bookmarks and files count
    // here, though they are not switched on below.
    if (anyCalendarTypeEnabled(setup) || setup.IsContactsEnabled() || setup.IsNotesEnabled()
        || setup.IsEmailEnabled() || setup.IsBookmarksEnabled() || setup.IsFilesEnabled())
        return;
    // A type has to be offered by both sides: 0x5F from the phone and 0x91 from the PC leave 0x11,
    // so appointments and contacts are switched on and the other listed types off.
    const std::uint32_t offered = setups.m_dwDeviceDataTypes & setups.m_dwPcDataTypes;
    struct TypeBit
    {
        int type;
        std::uint32_t bit;
    };
    constexpr TypeBit kTypes[] = {
        {syncmodel::kAppointments, 0x1},  {syncmodel::kEvents, 0x2},
        {syncmodel::kAnniversaries, 0x4}, {syncmodel::kToDos, 0x8},
        {syncmodel::kContacts, 0x10},     {syncmodel::kNotes, 0x80},
    };
    for (const TypeBit& entry : kTypes)
        setup.SetDataTypeEnabled(entry.type, (offered & entry.bit) ? 1 : 0);
    // Email also needs at least one folder, as in WizardStepCount.
    setup.SetDataTypeEnabled(syncmodel::kEmail,
                             (offered & kEmailType) && setups.m_dwEmailFolders != 0 ? 1 : 0);
}

} // namespace quenlo2
