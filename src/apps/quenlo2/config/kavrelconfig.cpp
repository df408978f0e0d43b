/*
 * Finds, loads, checks, upgrades, saves and resets the settings file of the connected phone, and
 * arms the timer for automatic synchronisation. Open builds the record collection and picks the
 * path; LoadSetup then creates the synchroniser and reads the main and map streams into those
 * records, and SaveSetup writes them back through the same synchroniser. A held m_synchroniser
 * means that the file is loaded, so further loads return at once until it is released. From Open
 * and LoadSetup an answer of 1 is no failure but says that no usable partnership is there. Both
 * leave the cause of a failure in m_lastError.
 */
#include "quenlo2/config/kavrelconfig.h"

#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/config/configstrings.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/devices/devicedetails.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/componentfactory.h"
#include "platform/messages/windowmessages.h"
#include "platform/resolver.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/text/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <exception>

namespace quenlo2 {

using namespace syncmodel;

namespace {

constexpr std::int16_t kPhoneStream = 0;
constexpr std::int16_t kPimStream = 1;
constexpr std::int16_t kMainStream = -1;
constexpr std::int16_t kMapStream = -2;
constexpr std::int16_t kFileFolderStream = -10;
constexpr HRESULT CO_E_CLASS_CREATE_FAILED = HRESULT(0x80080001u);
constexpr HRESULT E_ACCESSDENIED = HRESULT(0x80070005u);
constexpr std::int16_t kAutoNever = 0;
constexpr std::int16_t kAutoOnConnection = 1;
constexpr std::int16_t kAutoByInterval = 2;
constexpr int kMillisecondsPerMinute = 60000;
constexpr std::int16_t kMinimumDeleteThreshold = 100;
// Settings with a lower version get their application key spread over the single data types by
// upgradeOlderSettings.
constexpr std::uint32_t kKeysPerTypeVersion = 0x20001;
/// Below it, a partnership's contact maps lack rows that the PC application's page writes, and are
/// written again: without those of the phone engine's car phone and home mobile a PC that takes
/// such a number as its mobile would lose the mobile that it had from the phone, and without those
/// that give a PC store a phone's values beyond the ones that it keeps of a kind the store could
/// not name them. At 685 Lotus Notes, Windows Contacts and the address book gained such rows for
/// further numbers, faxes and addresses.
constexpr std::uint32_t kContactMapsConfigVersion = 685;
// Settings with a lower config version get their one sync mode and one conflict mode copied to all
// data types.
constexpr std::uint32_t kPerTypeModesConfigVersion = 584;
constexpr int kBookmarkEngine = 33;

struct PimKey
{
    const char16_t* key;
    std::uint16_t pimApplication;
};

// Several keys can share one id, as both Notes keys do, so the id alone does not tell which
// program version is meant; pimApplicationBit keeps that difference. A key that is not listed here
// gives kPimNone.
constexpr PimKey kPimKeys[] = {
    {u"NOTES45", kPimNotes},   {u"NOTES50", kPimNotes},        {u"ORG50", kPimOrganizer},
    {u"ORG60", kPimOrganizer}, {u"OUTLOOK2", kPimOutlook},     {u"WADRB", kPimAddressBook},
    {u"VISTAPIM", kPimVista},  {u"WINDOWS7PIM", kPimWindows7},
};

bool isAcceptedVersion(std::uint32_t version)
{
    // Version 0 passes although it lies below the oldest accepted one; upgradeOlderSettings then
    // raises it. Versions newer than this program's are refused, and LoadSetup then answers 1.
    return version == 0
           || (version >= kOldestAcceptedSetupVersion && version <= kCurrentSetupVersion);
}

/// The PC application bit of a partnership's PC key with its major version; 0 for none.
std::uint32_t pimApplicationBit(const QString& key, int majorVersion)
{
    if (key == u"NOTES45")
        return 0x40;
    // This key covers several major versions, each with a bit of its own: version 7 gives 0x4000,
    // while version 9 gives 0, which CheckPartnership treats as in need of configuration.
    if (key == u"NOTES50") {
        switch (majorVersion) {
        case 5:
            return 0x80;
        case 6:
            return 0x100;
        case 7:
            return 0x4000;
        case 8:
            return 0x10000;
        default:
            return 0;
        }
    }
    if (key == u"ORG50")
        return majorVersion == 5 ? 0x10 : majorVersion == 6 ? 0x20 : 0;
    if (key == u"OUTLOOK2")
        return 0x1000;
    if (key == u"WADRB")
        return 0x800;
    if (key == u"VISTAPIM")
        return 0x8000;
    if (key == u"WINDOWS7PIM")
        return 0x400;
    if (key == u"COMMONDS")
        return 0x2000;
    return 0;
}

int listOfProtocol(std::uint16_t protocol)
{
    if (protocol == kProtocolSyncML)
        return kOmaDsList;
    if (protocol == kProtocolPhoneEngine)
        return kProprietaryList;
    return 3;
}

} // namespace

std::uint32_t ProgramConfigVersion()
{
    // A build number of 0 gives 685 and one of 700 gives 700. The result is thus never below a
    // version that upgradeOlderSettings compares with, and settings stamped with it are not
    // upgraded twice.
    return std::max(GetModuleBuildNumber(), kContactMapsConfigVersion);
}

CKavrelConfig::CKavrelConfig()
{
    // The period is a whole number of minutes, so a timer that is accurate only to the second is
    // good enough.
    m_automaticSyncTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_automaticSyncTimer, &QTimer::timeout, this, &CKavrelConfig::postAutomaticSync);
}

CKavrelConfig::~CKavrelConfig()
{
    // The sheet has to go before the records that its pages use. Left to the implicit destruction
    // it would go after them, because m_pSheet is declared before m_pSetups and members are
    // destroyed in reverse order.
    m_pSheet.reset();
    ReleaseSynchroniser();
}

HRESULT CKavrelConfig::Open(const QString&, CConnectedDeviceObject* device, CDeviceSupport* support,
                            bool reset)
{
    try {
        m_lastError = kNoError;
        if (!device) {
            m_lastError = kNoDeviceRecord;
            return E_FAIL;
        }
        m_pDevice = device;
        m_pDeviceSupport = support;
        m_nProtocol = std::uint16_t(device->kind);
        m_pSetups = std::make_unique<CSetupCollection>(device->serialNumber);
        if (m_nProtocol == kProtocolSyncML || m_nProtocol == kProtocolPhoneEngine)
            m_pSetups->SetDeviceProtocol(m_nProtocol);
        m_strDeviceId = device->serialNumber;

        std::int32_t error = 0;
        const QString folder = DataFolderFor(m_strDeviceId, error);
        if (folder.isEmpty()) {
            m_lastError = error;
            return E_FAIL;
        }
        const QString extension = m_nProtocol == kProtocolSyncML        ? u".SML"_qs
                                  : m_nProtocol == kProtocolPhoneEngine ? u".DRK"_qs
                                                                        : u".UNK"_qs;
        // A SyncML phone gets "Quenlo2.SML" in its data folder. The default path is worked out
        // even when an override is set, because SetSettingsFile with an empty path goes back to
        // it.
        m_strDefaultPath = folder + u"/Quenlo2"_qs + extension;
        m_lastError = kNoError;
        // With an override the file is neither looked for nor loaded here, and `reset` has no
        // effect; the first LoadSetup opens it.
        if (!m_strOverridePath.isEmpty()) {
            m_settingsFilePath = m_strOverridePath;
            return 0;
        }
        m_settingsFilePath = m_strDefaultPath;
        return openDefault(reset);
    } catch (const std::exception&) {
        m_lastError = kExceptionError;
        return E_FAIL;
    }
}

// Answers 1 when there is no partnership to load, either because the file is missing or because it
// has just been moved to the backup, and otherwise what LoadSetup answers.
HRESULT CKavrelConfig::openDefault(bool reset)
{
    // A backup outside a wizard is left by one that never ended (the program was killed, or
    // the backup could not be put back): it holds the partnership, whatever the wizard left.
    if (QFileInfo(backupPath()).isFile()) {
        // QFile::copy does not overwrite, so the file in the way has to go first. The backup is
        // deleted only after a successful copy; if the copy fails it is still there for the next
        // attempt.
        QFile::remove(m_settingsFilePath);
        if (QFile::copy(backupPath(), m_settingsFilePath))
            QFile::remove(backupPath());
    }
    if (!QFileInfo(m_settingsFilePath).isFile()) {
        // What is kept beside a settings file that is gone belonged to that partnership.
        removeWhatTheServerKept();
        return 1;
    }
    if (reset) {
        // The synchroniser was initialised with this very file, so it is let go before the file is
        // copied and removed. The files kept beside the settings stay, because a backup that is
        // put back still needs them.
        ReleaseSynchroniser();
        const HRESULT result = BackUpSettings();
        return failed(result) ? result : 1;
    }
    return LoadSetup(true);
}

QString CKavrelConfig::backupPath() const
{
    // Only the last extension is replaced: "Quenlo2.SML" gives "Quenlo2.BAK", and an override
    // named "a.b.SML" gives "a.b.BAK".
    return QFileInfo(m_settingsFilePath).path() + u'/'
           + QFileInfo(m_settingsFilePath).completeBaseName() + u".BAK"_qs;
}

/// The settings file is removed only once its copy has been read back equal: a copy that
/// failed leaves the file as it was and answers the failure.
HRESULT CKavrelConfig::BackUpSettings()
{
    const QString backup = backupPath();
    // The copy is made under a temporary name, such as "Quenlo2.BAK.new", so that an earlier
    // backup is untouched until the new copy has proved equal. A leftover of that name is removed
    // first, since QFile::copy would refuse to write over it.
    const QString partial = backup + u".new"_qs;
    QFile::remove(partial);
    QFile original(m_settingsFilePath);
    bool copied = QFile::copy(m_settingsFilePath, partial);
    if (copied) {
        QFile copy(partial);
        copied = original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly)
                 && original.readAll() == copy.readAll();
        // Windows does not remove a file that is still open, so the original is closed before the
        // removal below. The copy closes itself at the end of this block, before it is renamed.
        original.close();
    }
    if (copied) {
        // QFile::rename does not replace an existing file, so the old backup has to make way
        // first.
        QFile::remove(backup);
        copied = QFile::rename(partial, backup);
    }
    if (!copied) {
        QFile::remove(partial);
        m_lastError = kSetupNotSaved;
        return E_FAIL;
    }
    // When the removal fails, both the settings file and its backup exist, and the caller gets a
    // failure although the copy succeeded.
    if (!QFile::remove(m_settingsFilePath)) {
        m_lastError = kSetupNotSaved;
        return E_FAIL;
    }
    return 0;
}

/// Puts the backup of a reset partnership back over whatever the wizard left; without a backup
/// the wizard's file is removed, and with it what was kept beside it. The backup stays when it
/// could not be put back.
void CKavrelConfig::restoreBackup()
{
    ReleaseSynchroniser();
    const QString backup = backupPath();
    // If the wizard's file cannot be removed, the copy below fails too, because QFile::copy does
    // not overwrite; the backup then stays and m_lastError tells of it.
    if (QFileInfo::exists(m_settingsFilePath) && !QFile::remove(m_settingsFilePath))
        m_lastError = kSetupNotSaved;
    if (!QFileInfo::exists(backup))
        removeWhatTheServerKept();
    else if (QFile::copy(backup, m_settingsFilePath))
        QFile::remove(backup);
}

/// The phone's ids and the earlier anchors that the SyncML server keeps beside the settings file
/// belong to the partnership that wrote them; a partnership made afresh at the same path must not
/// take them.
void CKavrelConfig::removeWhatTheServerKept()
{
    QFile::remove(syncmodel::KeptPairsPathOf(m_settingsFilePath));
    QFile::remove(syncmodel::PreviousAnchorsPathOf(m_settingsFilePath));
}

HRESULT CKavrelConfig::Close()
{
    m_bRestartRequested = false;
    m_bSynchroniseNow = false;
    m_bConfigureAgain = false;
    // The synchroniser goes at once, even while a sheet runs; only the records have to wait for
    // the sheet.
    ReleaseSynchroniser();
    if (m_pSheet) {
        // The running sheet's pages still hold the records: they go once it has ended.
        m_bClosePending = true;
        // The pending flag is set before this call, so that it is already in place when the sheet
        // ends.
        CloseSettingsSheet(kCloseSheetCancel);
    } else {
        m_pSetups.reset();
    }
    return 0;
}

// Changes the path only. A synchroniser that is already loaded keeps the file that it was
// initialised with, because LoadSetup returns early while one is held.
void CKavrelConfig::SetSettingsFile(const QString& path)
{
    m_strOverridePath = path;
    m_settingsFilePath = path.isEmpty() ? m_strDefaultPath : path;
}

// Answers 0 when the main setup and the maps are loaded, 1 when the main setup has a version that
// this program does not accept, and a failure otherwise. Open has to come first, since it creates
// the records that are filled here.
HRESULT CKavrelConfig::LoadSetup(bool releaseOnFailure)
{
    try {
        if (!m_pSetups) {
            m_lastError = kNoPartnershipOpen;
            return E_FAIL;
        }
        // The records in memory count as current while a synchroniser is held, so changes that are
        // not saved yet survive repeated calls.
        if (m_synchroniser) {
            m_lastError = kNoError;
            return 0;
        }
        const QString progId =
            GetEnvironmentControl().ExpandProgID(QString::fromUtf16(kSynchUProgId));
        m_synchroniser = platform::createComponent(progId).as<ISynchU>();
        if (!m_synchroniser) {
            m_lastError = CO_E_CLASS_CREATE_FAILED;
            return E_FAIL;
        }
        const HRESULT init =
            m_synchroniser->Init(m_settingsFilePath, std::int32_t(m_ownerWindow.value()));
        // A file that is there but holds no partnership (it is empty, or of another kind) is
        // damaged, not missing: a wizard would make a new partnership over it, whose first run
        // would take back all that was deleted since the last one.
        if (failed(init)) {
            ReleaseSynchroniser();
            m_lastError = init;
            return init;
        }
        HRESULT result = 0;
        bool releaseAnyway = false;
        platform::IComponent* mainStream = m_synchroniser->ReadSetup(kMainStream);
        if (!mainStream) {
            m_lastError = kNeedsConfiguration;
            result = E_FAIL;
        } else {
            m_pSetups->m_SynchSetup.Reset();
            m_pSetups->m_SynchSetup.Load(mainStream);
            if (!isAcceptedVersion(m_pSetups->m_SynchSetup.GetVersion())) {
                m_lastError = kNeedsConfiguration;
                result = 1;
                // A file of an unaccepted version is let go even if the caller asked to keep the
                // synchroniser; otherwise the next call would take the early return above and
                // answer 0 for it.
                releaseAnyway = true;
            }
        }
        // The maps are read only after the main setup has been accepted, so a file of another
        // version never reaches m_MapSetup.
        if (result == 0) {
            platform::IComponent* maps = m_synchroniser->ReadSetup(kMapStream);
            if (!maps) {
                m_lastError = kNeedsConfiguration;
                result = E_FAIL;
            } else {
                m_pSetups->m_MapSetup.Load(maps);
            }
        }
        if (result != 0 && (releaseOnFailure || releaseAnyway))
            ReleaseSynchroniser();
        return result;
    } catch (const std::exception&) {
        ReleaseSynchroniser();
        m_lastError = kExceptionError;
        return E_FAIL;
    }
}

// Null for a protocol other than the two, which makes SaveSetup fail before it writes anything.
// Needs m_pSetups; SaveSetup makes sure of it through LoadSetup.
CBaseSetup* CKavrelConfig::phoneRecord()
{
    if (m_nProtocol == kProtocolSyncML)
        return m_pSetups->GetSyncMLSetup();
    if (m_nProtocol == kProtocolPhoneEngine)
        return m_pSetups->GetKavrelSetup();
    return nullptr;
}

CBaseSetup* CKavrelConfig::pimRecord()
{
    switch (m_pSetups->GetPimApplication()) {
    case kPimNotes:
        return m_pSetups->GetNotesSetup();
    case kPimOrganizer:
        return m_pSetups->GetOrgSetup();
    case kPimOutlook:
        return m_pSetups->GetOutlook2Setup();
    case kPimAddressBook:
        return m_pSetups->GetWadrbSetup();
    case kPimVista:
        return m_pSetups->GetVistaPIMSetup();
    case kPimWindows7:
        return m_pSetups->GetWindows7PIMSetup();
    default:
        return nullptr;
    }
}

// Fails before the record is reset when the synchroniser or the stream is missing, so the record
// then keeps its values.
HRESULT CKavrelConfig::loadRecord(CBaseSetup* record, std::int16_t stream)
{
    platform::IComponent* source = m_synchroniser ? m_synchroniser->ReadSetup(stream) : nullptr;
    if (!record || !source)
        return E_FAIL;
    record->Reset();
    return record->Load(source);
}

// The record must not be null: SaveSetup checks the phone's and the PC side's before it passes
// them on. The record goes into the synchroniser's stream; SaveSetup has WriteSetup called once
// all are in.
HRESULT CKavrelConfig::saveRecord(CBaseSetup* record, std::int16_t stream)
{
    platform::IComponent* target = m_synchroniser ? m_synchroniser->ReadSetup(stream) : nullptr;
    if (!target)
        return E_FAIL;
    return record->Save(target);
}

HRESULT CKavrelConfig::SaveSetup(bool withPcSide)
{
    try {
        // Records must be changed only after a successful LoadSetup. If no synchroniser is held,
        // this call reads the file again and replaces what m_SynchSetup and m_MapSetup hold in
        // memory.
        const HRESULT loaded = LoadSetup(false);
        if (failed(loaded))
            return loaded;
        CBaseSetup* phone = phoneRecord();
        CBaseSetup* pim = withPcSide ? pimRecord() : nullptr;
        if (!phone || (withPcSide && !pim)) {
            m_lastError = kSetupNotSaved;
            return E_FAIL;
        }
        // The phone, PC and main records are indispensable: when one fails, WriteSetup is not
        // reached. The maps and the file and folder record below are not: their failure is noted
        // in m_lastError and the rest is still written.
        if (failed(saveRecord(phone, kPhoneStream)) || (pim && failed(saveRecord(pim, kPimStream)))
            || failed(saveRecord(&m_pSetups->m_SynchSetup, kMainStream))) {
            m_lastError = kSetupNotSaved;
            return E_FAIL;
        }
        if (failed(saveRecord(&m_pSetups->m_MapSetup, kMapStream)))
            m_lastError = kNeedsConfiguration;
        if (withPcSide && (m_pSetups->m_dwDeviceDataTypes & kFilesAndFolders)
            && failed(saveRecord(m_pSetups->GetFileFolderSetup(), kFileFolderStream)))
            m_lastError = kFileFolderStreamMissing;
        return m_synchroniser->WriteSetup();
    } catch (const std::exception&) {
        m_lastError = kExceptionError;
        return E_FAIL;
    }
}

// The whole key has to match. Without an open partnership, or with a key outside kPimKeys such as
// "COMMONDS", the answer is kPimNone.
std::uint16_t CKavrelConfig::GetPimApplicationId(int dataType) const
{
    if (!m_pSetups)
        return kPimNone;
    const QString key = m_pSetups->m_SynchSetup.GetApplicationKey(kPcNode, dataType);
    for (const PimKey& entry : kPimKeys) {
        if (key == QStringView(entry.key))
            return entry.pimApplication;
    }
    return kPimNone;
}

int CKavrelConfig::GetBookmarkEngine() const
{
    if (m_pSetups
        && m_pSetups->m_SynchSetup.GetApplicationKey(kPcNode, syncmodel::kBookmarks) == u"PINDLE")
        return kBookmarkEngine;
    return 0;
}

CDeviceDetails* CKavrelConfig::FindDeviceDetails() const
{
    if (!m_pDevice || !m_pDeviceSupport)
        return nullptr;
    return m_pDeviceSupport->FindDevice(m_pDevice->typeDesignator, {}, listOfProtocol(m_nProtocol));
}

int CKavrelConfig::HasDeviceDetails()
{
    // This value remains only if the lookup throws; both normal ways out replace it.
    m_lastError = kLookingUpCapabilities;
    if (FindDeviceDetails()) {
        m_lastError = kNoError;
        return 1;
    }
    m_lastError = kNoDeviceRecord;
    return 0;
}

void CKavrelConfig::CopyDeviceCapabilities()
{
    if (!m_pSetups)
        return;
    // Without a capability record all four values become 0, so that nothing of an earlier phone
    // stays behind. CheckPartnership then finds no permitted PC application and asks for
    // configuration.
    const CDeviceDetails* record = FindDeviceDetails();
    m_pSetups->m_dwDeviceDataTypes =
        record ? record->supportedDataTypes | record->extendedDataTypes : 0;
    m_pSetups->m_nSynchModes = record ? std::int16_t(record->supportedSyncModes) : 0;
    // 0x2000 is the bit that pimApplicationBit gives for "COMMONDS", so that application is
    // permitted for every phone that has a record.
    m_pSetups->m_dwPimApplications = record ? record->supportedPCApplications | 0x2000 : 0;
    m_pSetups->m_dwDeviceOptions = record ? record->customClientOptions : 0;
}

// Answers 1 also when LoadSetup refuses the file's version. A failed load answers 0 like a
// partnership in order, and m_lastError holds its cause.
int CKavrelConfig::CheckPartnership(bool showMessage)
{
    const HRESULT loaded = LoadSetup(true);
    if (loaded == 1)
        return 1;
    if (failed(loaded))
        return 0;
    // Has to come before the test below, which reads m_dwPimApplications.
    CopyDeviceCapabilities();
    CSynchSetup& setup = m_pSetups->m_SynchSetup;
    const QString pcKey = setup.GetApplicationKey(kPcNode, kAnyType);
    const std::uint32_t bit = pimApplicationBit(pcKey, setup.GetAppVersion(kPcNode, 0));
    const CAdminSettings admin;
    const int presetApplication = admin.GetPimApplication();
    // The preset is a bit number: 12 gives 0x1000 and so agrees with "OUTLOOK2". A locked choice
    // without a valid number, below 0, agrees with no partnership.
    const bool lockedElsewhere =
        admin.IsPimLocked()
        && (presetApplication < 0 || (std::uint32_t(1) << presetApplication) != bit);
    const bool needsConfiguration =
        lockedElsewhere || !(m_pSetups->m_dwPimApplications & bit) || bit == 0;
    if (needsConfiguration) {
        m_lastError = kNeedsConfiguration;
        // A settings file that no wizard has filled yet names no application: nothing is "no
        // longer" allowed there.
        if (showMessage && !pcKey.isEmpty()) {
            const QString text = LoadConfigString(kStringPartnershipNotAllowed);
            if (!text.isEmpty())
                GetEnvironmentControl().ShowMessageBox(
                    OwnerWidget(), text, LoadConfigString(kStringAppTitle), kIconExclamation);
        }
    }
    // Upgrades and presets are applied even to a partnership that needs configuration.
    upgradeOlderSettings();
    if (admin.ApplyPresetsToSetup(setup, false) == 0)
        SaveSetup(false);
    // Set once more, because SaveSetup goes through LoadSetup, which clears m_lastError while a
    // synchroniser is held.
    if (needsConfiguration)
        m_lastError = kNeedsConfiguration;
    return needsConfiguration ? 1 : 0;
}

/// Brings the settings of an older program up to date, saving after each step. Answers whether
/// anything changed.
bool CKavrelConfig::upgradeOlderSettings()
{
    CSynchSetup& setup = m_pSetups->m_SynchSetup;
    bool changed = false;
    // A threshold of 40 becomes 100, while one of 250 stays.
    if (setup.GetDeleteThreshold() < kMinimumDeleteThreshold) {
        setup.SetDeleteThreshold(kMinimumDeleteThreshold);
        SaveSetup(false);
        changed = true;
    }
    if (setup.GetVersion() < kKeysPerTypeVersion) {
        for (int node = 0; node <= 1; ++node) {
            // The key is read before the inner loop begins to write keys for the same node. A node
            // without one is left alone.
            const QString key = setup.GetApplicationKey(node, kAnyType);
            if (key.isEmpty())
                continue;
            // With "OUTLOOK2" as the node's key, each enabled type from appointments to notes gets
            // "OUTLOOK2" and each disabled one an empty key.
            for (int type = syncmodel::kAppointments; type <= syncmodel::kNotes; ++type)
                setup.SetApplicationKey(node, type,
                                        setup.IsDataTypeEnabled(type) ? key : QString());
        }
        setup.SetVersion(kCurrentSetupVersion);
        SaveSetup(false);
        changed = true;
    }
    // Read once, before the new version is stored, so that both steps below judge by the old one:
    // settings at 600 get new contact maps only, those at 500 get the modes per type as well.
    const std::uint32_t configVersion = setup.GetLastKnownConfigVersion();
    bool configUpgraded = false;
    if (configVersion < kContactMapsConfigVersion) {
        if (IPartnershipPages* pages = GetPartnershipPages())
            pages->SetupPropertyMaps(GetPimApplicationId(syncmodel::kContacts),
                                     setup.GetAppVersion(kPcNode, 0), *m_pSetups);
        configUpgraded = true;
    }
    if (configVersion < kPerTypeModesConfigVersion) {
        setup.SetAllDataSynchModes(std::uint16_t(setup.GetSynchMode()));
        setup.SetAllDataConflictModes(std::uint16_t(setup.GetConflictMode()));
        configUpgraded = true;
    }
    if (configUpgraded) {
        setup.SetLastKnownConfigVersion(ProgramConfigVersion());
        SaveSetup(false);
        changed = true;
    }
    return changed;
}

QString CKavrelConfig::GetLastSynchronisedDate()
{
    if (!m_pSetups || failed(LoadSetup(false)))
        return {};
    return m_pSetups->m_SynchSetup.GetLastSynchronisedDate();
}

// Answers 0 once the mode has been dealt with, and 1 when automatic synchronisation is off or
// LoadSetup answered 1. Needs m_bEnabled, otherwise access is denied before anything is read.
HRESULT CKavrelConfig::ScheduleAutomaticSync(bool onConnection)
{
    try {
        if (!m_bEnabled)
            return E_ACCESSDENIED;
        const HRESULT loaded = LoadSetup(true);
        if (loaded != 0)
            return loaded;
        // A timer from an earlier setting must not go on beside the new one; the interval case
        // alone starts it again.
        m_automaticSyncTimer.stop();
        const CSynchSetup& setup = m_pSetups->m_SynchSetup;
        // The mode is in the low 16 bits of the value; the rest is ignored.
        switch (std::int16_t(setup.GetAutoHow() & 0xFFFF)) {
        case kAutoNever:
            return 1;
        case kAutoOnConnection:
            if (onConnection)
                postAutomaticSync();
            break;
        case kAutoByInterval:
            // An interval of 15 minutes gives 900000 ms. The product fits a 32-bit int up to 35791
            // minutes.
            m_automaticSyncTimer.start(setup.GetAutoEveryInt() * kMillisecondsPerMinute);
            break;
        default:
            break;
        }
        return 0;
    } catch (const std::exception&) {
        m_lastError = kExceptionError;
        return E_FAIL;
    }
}

HRESULT CKavrelConfig::StopAutomaticSync()
{
    m_automaticSyncTimer.stop();
    return 0;
}

int CKavrelConfig::AutomaticSyncPeriod() const
{
    return m_automaticSyncTimer.isActive() ? m_automaticSyncTimer.interval() : 0;
}

void CKavrelConfig::postAutomaticSync()
{
    // The command is posted, not run here, so the caller returns before the synchronisation
    // starts. Without an owner window the request is dropped. The timer repeats, so a command
    // follows at each period until it is stopped.
    if (m_ownerWindow)
        platform::postMessage(m_ownerWindow, WM_COMMAND, kCommandAutomaticSync, 0);
}

HRESULT CKavrelConfig::ShowLog()
{
    try {
        const QString viewer = platform::findProgram(u"QuenloLV"_qs);
        // Without a settings file there is no log path to derive, and the viewer is started with
        // "/Last" instead.
        const QStringList arguments =
            m_settingsFilePath.isEmpty() ? QStringList{u"/Last"_qs} : QStringList{LogFilePath()};
        if (!viewer.isEmpty() && QProcess::startDetached(viewer, arguments)) {
            m_lastError = kNoError;
            return 0;
        }
        // Reached when the viewer is not found or does not start; the base class then shows the
        // log.
        return CConfiguration::ShowLog();
    } catch (const std::exception&) {
        m_lastError = kExceptionError;
        return E_FAIL;
    }
}

} // namespace quenlo2
