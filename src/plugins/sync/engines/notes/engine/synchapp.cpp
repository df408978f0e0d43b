// The engine's lifecycle: Init's changes to the settings, opening the three databases with the
// password exchange, sending the phone's mail (engine/mailsending.cpp) and keeping the read marks
// at Close, and Term.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/addin.h"
#include "sync/engines/notes/engine/enginetexts.h"

#include "syncapi/logtypes.h"

#include "syncmodel/environment/adminsettings.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"

#include "platform/registry.h"
#include "platform/temporaryfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace notesengine {

using namespace syncmodel;

std::array<bool, syncmodel::kPimDataTypeCount> g_firstShadow{};

namespace {

constexpr std::int16_t kDefaultShadowLagMinutes = 90;
constexpr std::uint16_t kShadowTimeTypes = 0x5F;
constexpr std::uint16_t kUndeleteTypes = 0x40;
constexpr std::uint16_t kExpandRepeatBit = 2;
constexpr std::uint16_t kShadowUidTypes = 0x0F;
constexpr std::int16_t kMessageStyle = 48;
constexpr std::int32_t kNoDatabaseFile = 259;
constexpr std::int32_t kChangedSettings = -3;
/// The zone kept after a cancelled run, so that the next Open sees a changed zone again.
constexpr std::int32_t kUnknownZone = 99;
/// The folders of the file through which attachments pass between the engine and Notes.
const QString kAttachmentFolders = u"notes50"_qs;
/// That file when no folder of its own can be made.
const QString kFallbackAttachmentFile = u"attach.tmp"_qs;

struct GroupOfType
{
    Group group;
    std::int16_t dataType;
    std::uint32_t formFlags;
};

constexpr GroupOfType kGroupsInOrder[] = {
    {kCalendarGroup, kAppointments, 15},
    {kContactsGroup, kContacts, 16},
    {kMailGroup, kEmail, 64},
};

constexpr std::int16_t kShadowFlagTypes[] = {kAppointments, kEvents,   kAnniversaries,
                                             kToDos,        kContacts, kEmail};

/// A new file in the new folder; empty, with the folder gone, when either cannot be made.
QString newFileIn(const QString& folder)
{
    if (QDir().mkpath(folder)) {
        QTemporaryFile file(folder + u"/TMPXXXXXX"_qs);
        file.setAutoRemove(false);
        if (file.open())
            return file.fileName();
    }
    QDir(folder).removeRecursively();
    return {};
}

} // namespace

CSynchApp::CSynchApp()
{
    m_notesSettings = static_cast<CNotesSetup*>(&engineSettings());
    g_firstShadow.fill(false);
}

CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

CNotesSetup& CSynchApp::notesSettings()
{
    return *m_notesSettings;
}

int CSynchApp::engineNode(std::int16_t dataType) const
{
    return mainSettings().GetApplicationKey(0, dataType) == kEngineKey ? 0 : 1;
}

bool CSynchApp::partnerRepeatsByPhoneRules(std::int16_t dataType) const
{
    return mainSettings().GetApplicationKey(1 - engineNode(dataType), dataType)
           == syncmodel::kSyncMLPhoneKey;
}

DBHANDLE CSynchApp::databaseOf(std::int16_t dataType) const
{
    if (dataType <= kToDos)
        return m_groups[kCalendarGroup].handle;
    if (dataType == kContacts)
        return m_groups[kContactsGroup].handle;
    return m_groups[kMailGroup].handle;
}

void CSynchApp::ClaimDataTypes(CSynchSetup& setup, int side)
{
    for (const std::int16_t type : kShadowFlagTypes) {
        setup.SetPrefChar(side, type, library().descriptor().characterSet);
        if (setup.GetShadowLagDays(side, type) == 0 && setup.GetShadowLagMinutes(side, type) == 0)
            setup.SetShadowLagMinutes(side, type, kDefaultShadowLagMinutes);
    }
    setup.AddUseShadowTimes(side, kShadowTimeTypes);
    setup.AddUseUndeletes(side, kUndeleteTypes);
    setup.AddExpandRepeatMask(kExpandRepeatBit);
    setup.SetApplicationKeys(side, library().descriptor().claimedTypes, kEngineKey);

    const std::uint32_t preset = CAdminSettings(library().environment()).GetExpandComplexRepeats();
    const std::uint32_t current = setup.GetRunFlags2(side) & kRepeatClasses;
    if (preset != current) {
        setup.ModifyRunFlags2(side, 0, current);
        setup.ModifyRunFlags2(side, preset, 0);
        m_settingsChanged = true;
    }
    if (preset & kRepeatClasses)
        setup.AddUseShadowUIDs(side, kShadowUidTypes);
    else if (current == 0)
        setup.SetUseShadowUIDs(side, setup.GetUseShadowUIDs(side) & 0xFFF0);
    m_notesMajor = setup.GetAppVersion(side, 0);
    m_notesMinor = setup.GetAppVersion(side, 1);
}

std::int32_t CSynchApp::StartEngine()
{
    helper().Initialise(false, platform::Registry::user(), library().environment().GetSettingsKey(),
                        u"NotesIni"_qs, kAddInLibrary, string(kLocalServerText));
    m_writeScratch.clear();
    m_timeZoneKnown = false;
    return kSynchAppDone;
}

void CSynchApp::EndEngine()
{
    CloseStore();
    helper().Terminate();
}

std::int32_t CSynchApp::CheckStore()
{
    return m_settingsChanged ? kChangedSettings : kSynchAppDone;
}

void CSynchApp::RegisterPasswordHook()
{
    helper().RegisterAddIn(true, notesSettings().GetPassword());
}

void CSynchApp::ReleasePasswordHook()
{
    LeaveAddIn();
    helper().UnregisterAddIn();
}

void CSynchApp::ReportNotesError(STATUS status, const QString& context)
{
    if (!progress() || !helper().IsReady())
        return;
    progress()->Report(NotesErrorText(status), context, kMessageStyle, true);
}

QString CSynchApp::NotesErrorText(STATUS status)
{
    if (!helper().IsReady())
        return {};
    char text[256] = {};
    api().OSLoadString(nullptr, STATUS(status & ERR_MASK), text, 255);
    return TranslateToString(text, OS_TRANSLATE_LMBCS_TO_NATIVE);
}

std::int32_t CSynchApp::OpenStore()
{
    if (!m_notesAvailable) {
        const STATUS status = helper().startStatus();
        if (status != NOERROR || !helper().IsReady())
            reportNotStarted(status);
        else
            m_notesAvailable = true;
    }
    std::int32_t result = kSynchAppNotServed;
    if (m_notesAvailable) {
        result = openGroups();
        if (result == E_FAIL)
            return result;
        if (result == kSynchAppDone && m_groups[kCalendarGroup].open)
            finishLeftCalendarWrites();
        if (result == kSynchAppDone && m_groups[kMailGroup].open) {
            fileLeftPending();
            takeLeftMarked();
        }
    }
    for (const std::int16_t type : kShadowFlagTypes)
        g_firstShadow[type] = mainSettings().GetShadowTime(0, type).isEmpty();
    return result;
}

void CSynchApp::reportNotStarted(STATUS status)
{
    if (!progress())
        return;
    // The log has the failure before the box is shown, which a run without a user waits on.
    const QString sentence = string(status == ERR_NO_NOTES_INI ? kNoNotesIniText : kNotStartedText);
    progress()->LogEx(kLogWrn, 0, 0, 0, string(kApplicationText), sentence,
                      failureDetail(helper().errorDetail(), {}));
    progress()->Report(sentence, string(kApplicationText), kMessageStyle, true);
}

std::int32_t CSynchApp::openGroups()
{
    if (mainSettingsStream())
        mainSettings().Load(mainSettingsStream());
    if (engineSettingsStream()) {
        notesSettings().Load(engineSettingsStream());
        std::int32_t daylight = 0;
        api().OSCurrentTimeZone(&m_timeZone, &daylight);
        m_timeZoneChanged = notesSettings().GetPrevTimezone() != m_timeZone;
    }
    const CSynchSetup& settings = mainSettings();
    m_groups[kCalendarGroup].wanted = settings.IsAnyDataTypeEnabled(0x0F);
    m_groups[kContactsGroup].wanted = settings.IsContactsEnabled();
    m_groups[kMailGroup].wanted = settings.IsEmailEnabled();

    const auto differ = [this] {
        return std::any_of(m_groups.begin(), m_groups.end(),
                           [](const DatabaseGroup& group) { return group.open != group.wanted; });
    };
    if (differ()) {
        RegisterPasswordHook();
        for (const GroupOfType& entry : kGroupsInOrder) {
            DatabaseGroup& group = m_groups[entry.group];
            if (!group.wanted || group.open)
                continue;
            const std::int32_t status = openGroup(entry.group, entry.dataType, entry.formFlags);
            if (status == E_FAIL)
                return E_FAIL;
            if (status != 0)
                break;
        }
        if (!m_groups[kMailGroup].wanted)
            ReleasePasswordHook();
    }
    if (differ())
        return kSynchAppNotServed;

    char user[MAXUSERNAME + 1] = {};
    if (api().SECKFMGetUserName(user) == NOERROR && user[0])
        m_userName = LmbcsToString(user);
    makeAttachmentFile();
    return kSynchAppDone;
}

/// The file lies in a folder that carries the process's id, so that what a run killed while it
/// held one left behind goes with the next run.
void CSynchApp::makeAttachmentFile()
{
    removeAttachmentFile();
    platform::removeAbandonedTemporaryFolders(kAttachmentFolders);
    m_attachmentFolder = platform::newTemporaryFolderPath(kAttachmentFolders);
    m_attachmentPath = newFileIn(m_attachmentFolder);
    if (m_attachmentPath.isEmpty()) {
        m_attachmentFolder.clear();
        m_attachmentPath = kFallbackAttachmentFile;
    }
}

void CSynchApp::removeAttachmentFile()
{
    if (!m_attachmentFolder.isEmpty())
        QDir(m_attachmentFolder).removeRecursively();
    m_attachmentFolder.clear();
    m_attachmentPath.clear();
}

std::int32_t CSynchApp::openGroup(Group group, std::int16_t dataType, std::uint32_t formFlags)
{
    const QString file = notesSettings().GetFile(dataType);
    if (file.isEmpty()) {
        if (progress())
            progress()->Report(string(kNoDatabaseText), string(kApplicationText), kMessageStyle,
                               true);
        return kNoDatabaseFile;
    }
    const QString server = notesSettings().GetServer(dataType);
    char serverText[kNameSize] = {};
    char fileText[kNameSize] = {};
    char path[MAXPATH + 1] = {};
    StringToLmbcsBuffer(server, server.size(), serverText, sizeof serverText);
    StringToLmbcsBuffer(file, file.size(), fileText, sizeof fileText);
    api().OSPathNetConstruct(nullptr, serverText, fileText, path);
    if (!string(kNoFormsText).isEmpty()) {
        const std::int32_t check =
            helper().CheckDatabase(server, file, notesSettings().GetPassword(), formFlags);
        if (check != 0 && check != 1) {
            if (progress()) {
                // As for a database that does not open: the entry that the window shows first
                // names the database by its name.
                progress()->LogEx(
                    kLogWrn, 0, 0, 0, string(kApplicationText),
                    FormatText(string(kNoFormsText), {server, QFileInfo(file).fileName()}),
                    failureDetail({}, file));
                progress()->Report(FormatText(string(kNoFormsText), {server, file}),
                                   string(kApplicationText), kMessageStyle, true);
            }
            return E_FAIL;
        }
    }
    const STATUS status = api().NSFDbOpen(path, &m_groups[group].handle);
    if (status != NOERROR) {
        m_groups[group].handle = NULLHANDLE;
        const QString where = TranslateToString(path, OS_TRANSLATE_LMBCS_TO_NATIVE);
        // The window after the run shows the first failure: this entry, which names the database
        // by its name and why, and keeps where it lies for the log.
        if (progress())
            progress()->LogEx(kLogWrn, 0, 0, 0, string(kApplicationText),
                              FormatText(string(kDatabaseNotOpenedText),
                                         {QFileInfo(where).fileName(), NotesErrorText(status)}),
                              failureDetail(openFailureAdvice(status), where));
        ReportNotesError(status, where);
        return status;
    }
    m_groups[group].open = true;
    return 0;
}

/// What the user can do about a database that does not open: put back one that is gone, repair
/// or restore one that is damaged.
QString CSynchApp::openFailureAdvice(STATUS status)
{
    switch (status & ERR_MASK) {
    case ERR_NOEXIST:
        return string(kDatabaseMissingAdviceText);
    case ERR_DAMAGED:
        return string(kDatabaseDamagedAdviceText);
    default:
        return {};
    }
}

std::int32_t CSynchApp::CloseStore()
{
    if (!helper().IsReady()) {
        m_notesAvailable = false;
        m_groups = {};
        return kSynchAppDone;
    }
    joinLeftMarked();
    const std::int32_t sent = m_mailToSend ? sendMail() : kSynchAppDone;
    ReleasePasswordHook();
    keepTimeZone();
    destroyTables();
    DatabaseGroup& mail = m_groups[kMailGroup];
    if (mail.open) {
        if (m_firstUnread && m_currentUnread && m_unreadChanged)
            writeUnreadTable(mail.handle, m_firstUnread, m_currentUnread);
        api().NSFDbClose(mail.handle);
        mail = {};
    }
    for (DHANDLE* table : {&m_firstUnread, &m_currentUnread}) {
        if (*table)
            api().OSMemFree(*table);
        *table = NULLHANDLE;
    }
    m_unreadChanged = false;
    m_folders.clear();
    m_attachments.clear();
    for (DHANDLE* table : {&m_drafts, &m_sent}) {
        if (*table)
            api().IDDestroyTable(*table);
        *table = NULLHANDLE;
    }
    for (const Group group : {kContactsGroup, kCalendarGroup}) {
        if (m_groups[group].open)
            api().NSFDbClose(m_groups[group].handle);
        m_groups[group] = {};
    }
    removeAttachmentFile();
    m_notesAvailable = false;
    return sent;
}

void CSynchApp::keepTimeZone()
{
    if (!m_notesAvailable || !engineSettingsStream() || !m_timeZoneChanged)
        return;
    const bool cancelled = progress() && progress()->Aborted(false);
    notesSettings().SetPrevTimezone(cancelled ? kUnknownZone : m_timeZone);
    notesSettings().Save(engineSettingsStream());
}

void CSynchApp::destroyTables()
{
    for (auto* tables : {&m_tables.matching, &m_tables.other}) {
        for (DHANDLE& table : *tables) {
            if (table)
                api().IDDestroyTable(table);
            table = NULLHANDLE;
        }
    }
    for (int type = 0; type < 4; ++type) {
        m_delivered[type].clear();
        m_knownInstances[type].clear();
    }
}

} // namespace notesengine
