// Open and Close: the logon to the profile, the check that each folder's store is still in the
// profile, and the opening of the folders that the enabled data types use.

#include "sync/engines/outlook/engine/synchapp.h"

#include "sync/engines/outlook/engine/enginetexts.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/formattext.h"

namespace outlookengine {

using namespace syncmodel;

namespace {

/// Progress reporting without windows: the logon shows no dialog.
constexpr std::uint16_t kSilentReporting = 2;
/// The provider library's name in a store's identifier starts here and ends at a zero byte.
constexpr int kProviderNameOffset = 22;

/// The mail folders of the engine settings and the bits of FolderMask that make them used.
struct MailFolderUse
{
    std::uint16_t folderBit;
    std::uint32_t folderMask;
};

constexpr MailFolderUse kMailFolderUses[] = {
    {mapi::FolderKind::Inbox, 8},
    {mapi::FolderKind::Outbox, 2},
    {mapi::FolderKind::Drafts, 1},
    // Sent Items is also opened for the Outbox, where sent mail goes.
    {mapi::FolderKind::SentItems, 2 | 4},
};

/// The identifier without the provider's library name, which may differ between installations.
CByteStream withoutProviderName(const CByteStream& id)
{
    if (id.GetLength() <= kProviderNameOffset)
        return id;
    const QByteArray& bytes = id.bytes();
    const qsizetype zero = bytes.indexOf('\0', kProviderNameOffset);
    if (zero < 0)
        return id;
    QByteArray normal = bytes;
    normal.remove(kProviderNameOffset, zero - kProviderNameOffset);
    return CByteStream(normal);
}

} // namespace

bool CSynchApp::folderUsed(const COutlookFolder& folder) const
{
    const CSynchSetup& settings = mainSettings();
    const std::uint16_t mask = folder.GetDatatypeMask();
    static constexpr std::pair<std::uint16_t, std::int16_t> kTypeFolders[] = {
        {mapi::FolderKind::Appointments, kAppointments},   {mapi::FolderKind::Events, kEvents},
        {mapi::FolderKind::Anniversaries, kAnniversaries}, {mapi::FolderKind::Todos, kToDos},
        {mapi::FolderKind::Contacts, kContacts},           {mapi::FolderKind::Notes, kNotes},
    };
    for (const auto& [bit, type] : kTypeFolders) {
        if ((mask & bit) && settings.IsDataTypeEnabled(type))
            return true;
    }
    if (!settings.IsEmailEnabled())
        return false;
    for (const MailFolderUse& use : kMailFolderUses) {
        if ((mask & use.folderBit) && (settings.GetFolderMask() & use.folderMask))
            return true;
    }
    return false;
}

std::int32_t CSynchApp::OpenStore()
{
    if (!m_helper)
        return E_FAIL;
    if (!m_helper->IsInitialised()) {
        reportError(string(kGeneralErrorText), QString());
        return E_FAIL;
    }
    const bool interactive = (mainSettings().GetProgressReporting() & kSilentReporting) == 0;
    const bool withMail = mainSettings().IsEmailEnabled();
    const QString profile = outlookSettings().GetProfile();
    const QString password = outlookSettings().GetPassword();
    HRESULT result =
        m_helper->Logon(reinterpret_cast<const char16_t*>(profile.utf16()),
                        reinterpret_cast<const char16_t*>(password.utf16()), withMail, interactive);
    bool reported = false;
    if (result >= 0 && outlookSettings().GetFolderCount() > 0) {
        result = openFolders();
        reported = result < 0;
    }
    if (result < 0 && !reported)
        reportOpenFailure(result);
    return result < 0 ? result : kSynchAppDone;
}

HRESULT CSynchApp::openFolders()
{
    std::unique_ptr<CByteStreamPtrArray> stores;
    m_helper->GetMessageStoreEntryIDs(stores);
    HRESULT result = kSynchAppDone;
    COutlook2Setup& settings = outlookSettings();
    bool reported = false;
    for (int index = 0; index < settings.GetFolderCount() && result >= 0; ++index) {
        const COutlookFolder& folder = *settings.GetFolder(index);
        if (!folderUsed(folder))
            continue;
        result = checkStore(folder.GetMsgStoreEntryID(), stores.get());
        if (result < 0) {
            const QString text = string(kStoreMissingText);
            if (!text.isEmpty())
                reportError(text, string(kStoreAdviceText));
            reported = true;
            break;
        }
        result = m_helper->OpenFolder(folder.GetMsgStoreEntryID(), folder.GetFolderEntryID(),
                                      folder.GetDatatypeMask());
        if (result < 0)
            reportFolderFailure(result, folder, reported);
    }
    if (result < 0 && !reported)
        reportOpenFailure(result);
    // Reported here: OpenStore must not report it again.
    return result;
}

void CSynchApp::reportOpenFailure(HRESULT result)
{
    struct Words
    {
        HRESULT result;
        int text;
        int advice;
    };
    static constexpr Words kWords[] = {
        {mapi::MAPI_E_NOT_FOUND, kLogonFailedText, 0},
        {mapi::MAPI_E_BUSY, kProfileHeldText, kProfileHeldAdviceText},
        {mapi::MAPI_E_CORRUPT_DATA, kProfileDamagedText, kProfileDamagedAdviceText},
    };
    // A profile that is not there: a password not accepted gives the same answer.
    if (result == mapi::MAPI_E_LOGON_FAILED) {
        reportError(FormatText(string(kProfileMissingText), {outlookSettings().GetProfile()}),
                    string(kProfileMissingAdviceText));
        return;
    }
    for (const Words& words : kWords) {
        const QString text = words.result == result ? string(words.text) : QString();
        if (!text.isEmpty()) {
            reportError(FormatText(text, {outlookSettings().GetProfile()}),
                        words.advice ? string(words.advice) : QString());
            return;
        }
    }
    reportError(string(kGeneralErrorText), QString());
}

void CSynchApp::reportFolderFailure(HRESULT result, const COutlookFolder& folder, bool& reported)
{
    int text = 0;
    int detail = 0;
    if (result == mapi::MAPI_E_NOT_FOUND) {
        text = kFolderMissingText;
        detail = kCheckSettingsText;
    } else if (result == mapi::MAPI_E_UNCONFIGURED || result == mapi::MAPI_E_FAILONEPROVIDER) {
        text = kStoreMissingText;
        detail = kStoreAdviceText;
    }
    const QString format = text ? string(text) : QString();
    if (format.isEmpty())
        return;
    reportError(FormatText(format, {folder.GetFolderName()}), string(detail));
    reported = true;
}

HRESULT CSynchApp::checkStore(const CByteStream& saved, const CByteStreamPtrArray* stores)
{
    if (saved.IsEmpty() || !stores || stores->IsEmpty())
        return E_POINTER;
    for (const auto& store : *stores) {
        if (store->Left(saved.GetLength()) == saved)
            return kSynchAppDone;
    }
    const CByteStream savedNormal = withoutProviderName(saved);
    for (const auto& store : *stores) {
        if (withoutProviderName(*store) != savedNormal)
            continue;
        COutlook2Setup& settings = outlookSettings();
        const CByteStream old = saved;
        for (int index = 0; index < settings.GetFolderCount(); ++index) {
            COutlookFolder* folder = settings.GetFolder(index);
            if (folder->GetMsgStoreEntryID() == old)
                folder->SetMsgStoreEntryID(*store, true);
        }
        if (engineSettingsStream())
            settings.Save(engineSettingsStream());
        return kSynchAppDone;
    }
    return mapi::MAPI_E_NOT_FOUND;
}

std::int32_t CSynchApp::CloseStore()
{
    if (!loggedOn())
        return kSynchAppNotServed;
    m_helper->CloseMessageStores();
    const HRESULT result = m_helper->Logoff(true);
    forgetPropertyNames();
    return result;
}

} // namespace outlookengine
