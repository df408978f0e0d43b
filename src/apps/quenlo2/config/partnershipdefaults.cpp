/*
 * Fills the records of a new partnership in memory; nothing is saved here.
 * ApplyNewPartnershipDefaults works in layers, where a later one may replace what an earlier one
 * set: general values, bookmark values, those of the phone's protocol, those of its capability
 * record, those for Japanese systems and last the administrator's presets. The order of the calls
 * therefore decides which value wins. A phone without a capability record keeps the values of its
 * protocol.
 */
#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/config/configstrings.h"
#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/devices/devicedetails.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/text/datewindow.h"

#include <array>
#include <cstring>
#include <exception>

namespace quenlo2 {

using namespace syncmodel;

namespace {

constexpr std::uint16_t kAllTypes = 0xFFFF;
// All of the low eight bits except kEmailType: 0xFF without 0x40.
constexpr std::uint32_t kAllButEmail = 0xBF;
constexpr std::uint32_t kEmailType = 0x40;
constexpr std::int32_t kUtf8 = 65001;
constexpr std::uint16_t kFilterFlagBit1 = 0x2;
constexpr std::uint32_t kOptionBrowserBookmarks = 0x80000000u;
constexpr std::uint16_t kInternetExplorer = 1;
constexpr std::uint32_t kBookmarkFeeds = 0x10000;
constexpr std::uint16_t kShadowCutoffTypes = 0xCF;
// Marks a capability record that gives no nesting level for bookmarks; the default of 1 then
// stays.
constexpr std::int16_t kNoNestingLevel = -1;
constexpr std::uint32_t kOptionEmailOn = 0x8000000;
constexpr std::uint32_t kOptionReadGenerationJapanese = 0x10;
constexpr std::uint16_t kRunFlagJapanese = 0x200;

/// The phone side's preferred character sets, in the order the defaults give them.
constexpr int kPhoneCharsetTypes[] = {0, 1, 2, 3, 4, 7, 6, 5};

struct ServerStore
{
    int index;
    const char16_t* name;
    std::uint16_t dataType;
};

constexpr ServerStore kServerStores[] = {
    {kCalendarStore, u"Calendar", 17},  {kContactStore, u"Contacts", 2},
    {kNotesStore, u"Notes", 8},         {kEmailStore, u"Email", 4},
    {kBookmarkStore, u"Bookmarks", 32},
};

/// The SyncML record's sync modes for the phone's supported modes.
constexpr std::pair<std::uint16_t, std::uint16_t> kSyncMLModes[] = {
    {0x1, 0x43}, {0x2, 0x4}, {0x10, 0x10}, {0x20, 0x8}, {0x40, 0x20},
};

// One supported mode of the phone with the value to store for it, which differs between the two
// protocols for some modes, such as 274 and 258 for 0x40.
struct ModeChoice
{
    std::uint16_t supported;
    std::uint16_t syncMLMode;
    std::uint16_t phoneEngineMode;
};

/// The data sync mode of a new partnership: the first of these that the phone supports.
constexpr ModeChoice kModeChoices[] = {
    {0x1, 0, 0}, {0x10, 18, 18}, {0x4, 2, 2},      {0x40, 274, 258},
    {0x2, 1, 1}, {0x8, 17, 17},  {0x20, 273, 257},
};

void applyGeneralDefaults(CSynchSetup& setup, const QString& logFile)
{
    CResynchFlags& flags = *setup.GetResynchFlags();
    flags.SetNewSynch(1);
    flags.SetNewSource(kAllTypes);
    flags.SetNewShadow(kAllTypes);
    // With both versions current from the start, CheckPartnership does not take the new
    // partnership for one of an older program and rewrite its contact maps and modes.
    setup.SetVersion(kCurrentSetupVersion);
    setup.SetLastKnownConfigVersion(ProgramConfigVersion());
    setup.SetAllDataConflictModes(1);
    setup.SetStoreDeletes(0);
    setup.SetSynchronisationName(LoadConfigString(kStringAppTitle));
    setup.SetPcLogFile(logFile);
    setup.SetStartTime(syncmodel::kAppointments, 1, kWindowWeeks);
    setup.SetEndTime(syncmodel::kAppointments, 1, kWindowMonths);
    setup.SetStartTime(syncmodel::kEmail, 1, kWindowWeeks);
    // 20480 is 20 times 1024. For a SyncML phone with a capability record the third limit is
    // replaced by the phone's own default size.
    setup.SetSizeLimits(20480, 0, 20480);
    setup.SetExcludeAttachments(1);
    setup.SetFolderMask(8);
    // The lowest threshold that upgradeOlderSettings leaves as it is; a smaller one would be
    // raised and saved at the next check.
    setup.SetDeleteThreshold(100);
    setup.SetProgressReporting(0);
    // Email starts switched off. For a SyncML phone, applySyncMLRecord switches it on when the
    // record has kOptionEmailOn; for the phone engine it stays off.
    setup.ModifyDataTypes(kAllButEmail, kEmailType);
    setup.SetExpandRepeatMask(0);
    setup.SetAutoSchedule(0, 15, 0);
    for (int type : kPhoneCharsetTypes)
        setup.SetPrefChar(kPhoneNode, type, kUtf8);
    setup.ModifyFilterFlags(kFilterFlagBit1, 0);
}

void applyBookmarkDefaults(CSynchSetup& setup, std::uint32_t deviceOptions)
{
    setup.SetBookmarkBrowser(kInternetExplorer);
    // Feeds are included only when the phone's options have the highest bit set.
    setup.SetBookmarkOptions((deviceOptions & kOptionBrowserBookmarks) ? kBookmarkFeeds : 0);
    setup.SetBookmarkRoot(LoadConfigString(kStringBookmarkRoot));
    setup.SetBookmarkMaxNestLevel(1);
}

void applySyncMLDefaults(CSetupCollection& setups)
{
    CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetApplicationNodes(kPhoneNode, 0xFF, syncmodel::kSyncMLPhoneKey);
    CSyncMLSetup& syncml = *setups.GetSyncMLSetup();
    syncml.SetServerLocURI(u"Harvane"_qs);
    for (const ServerStore& store : kServerStores)
        syncml.GetServerStores()->SetServerDataStore(store.index, QString::fromUtf16(store.name),
                                                     store.dataType);
    setup.SetUseShadowCutoff(kShadowCutoffTypes);
    // Counts through the types from appointments to to-dos, which get three months each; email and
    // notes are set on their own below.
    for (int type = syncmodel::kAppointments; type <= syncmodel::kToDos; ++type)
        setup.SetCleanTime(type, 3, kWindowMonths);
    setup.SetCleanTime(syncmodel::kEmail, 1, kWindowMonths);
    setup.SetCleanTime(syncmodel::kNotes, 1, kWindowYears);
}

/// The partnership names its phone from the start: the phone's data servers work on the phone
/// that is selected, which need not be the one that this partnership was made for, and the phone
/// engine takes the first phone that it meets for a partnership that names none.
void applyPhoneEngineDefaults(CSetupCollection& setups, const QString& serial)
{
    CSynchSetup& setup = setups.m_SynchSetup;
    setups.GetKavrelSetup()->SetPhoneIMEI(serial);
    setup.SetApplicationNodes(kPhoneNode, 0x9F, u"DRAVEK"_qs);
    // Adds to the flags that are already there, whereas applySyncMLRecord replaces them all.
    setup.SetUnsupFlags(kPhoneNode, setup.GetUnsupFlags(kPhoneNode) | 0x18);
    for (int node = 0; node <= 1; ++node)
        setup.ModifyRunFlags(node, 0xB, 0x10);
    // Holds only for a phone without a capability record, since applyPhoneEngineRecord sets the
    // record's own start time over it.
    setup.SetMinStartTime(u"19910101T000000"_qs);
}

void applySyncMLRecord(CSetupCollection& setups, const CDeviceDetails& record)
{
    CSynchSetup& setup = setups.m_SynchSetup;
    setups.m_dwDeviceDataTypes = record.supportedDataTypes | record.extendedDataTypes;
    setups.m_dwPimApplications = record.supportedPCApplications;
    setup.SetMinStartTime(record.minimumStartTime);
    // Replaces all flags of the phone node, so bits that are to be added, like the one for
    // Japanese systems, have to come after this.
    setup.SetUnsupFlags(kPhoneNode, record.secondValue);
    for (int node = 0; node <= 1; ++node)
        setup.ModifyRunFlags(node, record.runFlags, 0);
    setups.m_nSynchModes = std::int16_t(record.supportedSyncModes);
    setups.m_dwEmailFolders = record.folderMask;
    setups.m_dwDeviceOptions = record.customClientOptions;
    // The phone's folders join the default mask: 8 with a record's 3 gives 11.
    setup.SetFolderMask(setup.GetFolderMask() | record.folderMask);
    setups.m_nMaxEmailSize = record.maxEmailSize;
    setups.m_nDefEmailSize = record.defaultEmailSize;
    // The body and attachment limits are passed back unchanged, because the three can only be set
    // together here. The record counts in units of 1024, so a default of 5 gives 5120.
    setup.SetSizeLimits(setup.GetBodyLimit(), setup.GetAttachLimit(),
                        std::int32_t(record.defaultEmailSize) * 1024);
    if (record.customClientOptions & kOptionEmailOn)
        setup.ModifyDataTypes(kEmailType, 0);
    if (record.bookmarkNestingLevel != kNoNestingLevel)
        setup.SetBookmarkMaxNestLevel(record.bookmarkNestingLevel);
    // Unlike the choice of one sync mode, this gathers all that the phone can do: supported modes
    // 0x11 give 0x43 | 0x10, which is 0x53. Modes without a row in the table, such as 0x4, add
    // nothing.
    std::uint16_t modes = 0;
    for (const auto& [supported, mode] : kSyncMLModes) {
        if (setups.m_nSynchModes & supported)
            modes |= mode;
    }
    setups.GetSyncMLSetup()->SetSupportedSyncModes(modes);
}

void applyPhoneEngineRecord(CSetupCollection& setups, const CDeviceDetails& record)
{
    CSynchSetup& setup = setups.m_SynchSetup;
    CKavrelSetup& phone = *setups.GetKavrelSetup();
    // The record's bytes: the data options, then the twelve limits.
    std::array<char, kPhoneLimitsSize> bytes{};
    // The two parts lie directly behind each other, and together they must not exceed
    // kPhoneLimitsSize. The array starts zeroed, so a remainder would be 0.
    std::memcpy(bytes.data(), &record.dataOptions, sizeof(record.dataOptions));
    std::memcpy(bytes.data() + sizeof(record.dataOptions), record.limits.data(),
                sizeof(record.limits));
    phone.SetPhoneLimits(bytes.data());
    // Email is taken out of what the phone offers, whatever its record says: 0x4F becomes 0x0F.
    // The setup's own data types lose it further down.
    setups.m_dwDeviceDataTypes =
        (record.supportedDataTypes | record.extendedDataTypes) & ~std::uint32_t(kEmailType);
    setups.m_dwPimApplications = record.supportedPCApplications;
    setup.SetMinStartTime(record.minimumStartTime);
    for (int node = 0; node <= 1; ++node)
        setup.ModifyRunFlags(node, record.runFlags, 0);
    setup.ModifyDataTypes(0, kEmailType);
    setups.m_nSynchModes = std::int16_t(record.supportedSyncModes);
}

void applyFirstSupportedMode(CSetupCollection& setups, std::uint16_t protocol)
{
    // The table's order is the order of preference, not of the numbers: a phone with 0x42 gets the
    // row of 0x40, not that of 0x2, and so 274 for SyncML or 258 for the phone engine. If no row
    // fits, the modes stay as they are.
    for (const ModeChoice& choice : kModeChoices) {
        if (!(setups.m_nSynchModes & choice.supported))
            continue;
        setups.m_SynchSetup.SetAllDataSynchModes(
            protocol == kProtocolSyncML ? choice.syncMLMode : choice.phoneEngineMode);
        return;
    }
}

} // namespace

void CKavrelConfig::applyCapabilityRecord(const CDeviceDetails& record)
{
    CSetupCollection& setups = *m_pSetups;
    if (m_nProtocol == kProtocolSyncML)
        applySyncMLRecord(setups, record);
    else if (m_nProtocol == kProtocolPhoneEngine)
        applyPhoneEngineRecord(setups, record);
    else {
        setups.m_SynchSetup.SetMinStartTime(record.minimumStartTime);
        setups.m_nSynchModes = std::int16_t(record.supportedSyncModes);
        // For any other protocol no sync mode is chosen, since the table has values for the two
        // known ones only.
        return;
    }
    // Has to follow the protocol's record, which fills the m_nSynchModes that is read here.
    applyFirstSupportedMode(setups, m_nProtocol);
}

void CKavrelConfig::applyJapaneseDefaults(const CDeviceDetails* record)
{
    if (!GetEnvironmentControl().IsJapanese())
        return;
    CSynchSetup& setup = m_pSetups->m_SynchSetup;
    for (int node = 0; node <= 1; ++node)
        setup.ModifyRunFlags(node, kRunFlagJapanese, 0);
    // The record may be null, as the caller passes on whatever the lookup gave; the run flags
    // above are set either way.
    if (record && (record->customClientOptions & kOptionReadGenerationJapanese))
        setup.SetUnsupFlags(kPhoneNode, setup.GetUnsupFlags(kPhoneNode) | 0x4);
}

// Needs the records that Open creates and fails without them, leaving m_lastError as it was.
HRESULT CKavrelConfig::ApplyNewPartnershipDefaults()
{
    try {
        if (!m_pSetups)
            return E_FAIL;
        CSynchSetup& setup = m_pSetups->m_SynchSetup;
        setup.Reset();
        // The maps are a record of their own that resetting the main setup does not reach; of them
        // only those for contacts are cleared.
        m_pSetups->m_MapSetup.ResetDataType(syncmodel::kContacts);
        applyGeneralDefaults(setup, LogFilePath());
        // Reads the device options before the capability record is applied below, so
        // CopyDeviceCapabilities has to have run for the phone's browser option to count.
        applyBookmarkDefaults(setup, m_pSetups->m_dwDeviceOptions);
        ScheduleAutomaticSync(false);
        if (m_nProtocol == kProtocolSyncML)
            applySyncMLDefaults(*m_pSetups);
        else if (m_nProtocol == kProtocolPhoneEngine)
            applyPhoneEngineDefaults(*m_pSetups, m_strDeviceId);
        const CDeviceDetails* record = FindDeviceDetails();
        if (record)
            applyCapabilityRecord(*record);
        // Comes after the capability record, because applySyncMLRecord sets the phone's
        // unsupported flags as a whole and would wipe out the bit added here.
        applyJapaneseDefaults(record);
        // Last, so that the administrator's presets win over all the defaults before them.
        CAdminSettings().ApplyPresetsToSetup(setup, true);
        return 0;
    } catch (const std::exception&) {
        m_lastError = kExceptionError;
        return E_FAIL;
    }
}

} // namespace quenlo2
