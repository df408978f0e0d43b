/*
 * Runs a partnership's wizard and settings sheet and turns their results into saved or restored
 * settings. Both load the setups, fill a SheetRequest, let the registered IPartnershipPages make
 * the sheet, run it modally and then read its choices. m_pSheet is set only from making the sheet
 * until its modal run is over, which is the time in which CloseSettingsSheet can reach it. A
 * pending close overrides whatever the user answered. The wizard falls back on a backup unless the
 * finish succeeds, while the settings sheet saves only on confirmation.
 */
#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/config/configstrings.h"
#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/devices/devicedetails.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/setup/setupcollection.h"

#include "bookmarks/browser/bookmarkshelper.h"

#include "syncmodel/environment/environmentcontrol.h"

#include <QFile>

#include <exception>

namespace quenlo2 {

using namespace syncmodel;

namespace {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr std::int16_t kPhoneStream = 0;
constexpr std::int16_t kPimStream = 1;
constexpr std::int16_t kFileFolderStream = -10;
constexpr std::uint32_t kCalendarTypes = 0xF;
constexpr std::int32_t kUtf8 = 65001;

struct PimPage
{
    std::uint16_t pimApplication;
    std::uint32_t pageTemplate;
    std::uint32_t caption;
};

// Also serves as the list of supported applications: without a row here, ShowSettings and
// RestrictDataTypes fail. ShowSettings replaces the Notes and Organizer captions by version; the
// other rows' captions are used as they stand, such as 20096 for Outlook.
constexpr PimPage kPimPages[] = {
    {kPimNotes, 20511, 20511},       {kPimOrganizer, 20510, 20510}, {kPimOutlook, 20528, 20096},
    {kPimAddressBook, 20517, 20016}, {kPimVista, 20532, 20116},     {kPimWindows7, 20536, 20162},
};

// An unlisted version gets the caption of the table's Notes row: 8 gives 20160, but 9 gives 20511.
std::uint32_t notesCaption(int majorVersion)
{
    switch (majorVersion) {
    case 4:
        return 20012;
    case 5:
        return 20013;
    case 6:
        return 20014;
    case 7:
        return 20102;
    case 8:
        return 20160;
    default:
        return 20511;
    }
}

std::uint32_t organizerCaption(int majorVersion)
{
    return majorVersion == 5 ? 20010 : majorVersion == 6 ? 20011 : 20510;
}

const PimPage* pimPageOf(std::uint16_t pimApplication)
{
    for (const PimPage& page : kPimPages) {
        if (page.pimApplication == pimApplication)
            return &page;
    }
    return nullptr;
}

} // namespace

HRESULT CKavrelConfig::RunWizard(QWidget* owner)
{
    try {
        const HRESULT loaded = LoadSetup(false);
        if (failed(loaded))
            return loaded;
        SheetRequest request;
        request.kind = SheetRequest::Kind::Wizard;
        request.owner = owner;
        request.setups = m_pSetups.get();
        request.pimLocked = CAdminSettings().IsPimLocked();
        IPartnershipPages* pages = GetPartnershipPages();
        m_pSheet = pages ? pages->MakeSheet(request) : nullptr;
        // Comes after the sheet is made but before the locked step or DoModal, so the defaults are
        // in place when the user starts.
        ApplyNewPartnershipDefaults();

        int answer = 0;
        if (!m_pSheet) {
            answer = -1;
        } else if (request.pimLocked && m_pSheet->AdvanceLockedSelection() == -1) {
            // The answer stays 0 here, which is neither cancel nor finish, so the last branch
            // below restores the backup and returns E_FAIL.
            GetEnvironmentControl().ShowMessageBox(
                nullptr, LoadConfigString(kStringPimLockedUnavailable),
                LoadConfigString(kStringAppTitle), kIconExclamation);
        } else {
            answer = m_pSheet->DoModal();
        }
        // Moved out so that CloseSettingsSheet finds no sheet any more, while the local keeps the
        // pages alive for finishWizard and RepeatChoice.
        const std::unique_ptr<IPartnershipSheet> sheet = std::move(m_pSheet);

        HRESULT result = 0;
        if (takeClosePending()) {
            // The partnership was closed while the wizard ran.
            restoreBackup();
            return 1;
        }
        if (answer == IDCANCEL) {
            restoreBackup();
            result = 1;
        } else if (answer == kWizardFinish) {
            result = finishWizard(*sheet);
            if (failed(result)) {
                restoreBackup();
            } else {
                // The backup goes only once the records are written; until then it is what a
                // failed finish returns to.
                QFile::remove(backupPath());
                removeWhatTheServerKept();
            }
        } else {
            m_lastError = kWizardNotFinished;
            restoreBackup();
            result = E_FAIL;
        }
        // The repeat box counts only when no synchronisation was chosen for now. It is read after
        // a failed finish too, and without a selection page the old value stays. The sheet is null
        // when none could be made.
        if (sheet && answer != IDCANCEL && !m_bSynchroniseNow)
            m_bConfigureAgain = sheet->RepeatChoice().value_or(m_bConfigureAgain);
        if (answer == kWizardFinish && succeeded(result))
            ScheduleAutomaticSync(false);
        return result;
    } catch (const std::exception&) {
        // An exception from DoModal leaves m_pSheet set, and CloseSettingsSheet would still pass
        // calls to it.
        m_pSheet.reset();
        if (OwnerWidget())
            OwnerWidget()->setEnabled(true);
        m_lastError = kExceptionError;
        return E_FAIL;
    }
}

/// A finish is done only when the records were written; every failure answers last error 84.
HRESULT CKavrelConfig::finishWizard(IPartnershipSheet& sheet)
{
    // RestrictDataTypes answers 1 when the sheet holds no application page, which does not count
    // as a failure here.
    if (failed(RestrictDataTypes(sheet)) || !m_synchroniser) {
        m_lastError = kSetupNotSaved;
        return E_FAIL;
    }
    // Stricter than failed(): a positive result from SaveSetup also counts as not saved.
    if (SaveSetup(true) != 0) {
        m_lastError = kSetupNotSaved;
        return E_FAIL;
    }
    if (synchronisesFavorites())
        bookmarks::CInternetExplorerHelper::CreateFavoritesFolder();
    // Without a final page m_bSynchroniseNow keeps its value.
    if (const std::optional<bool> now = sheet.SynchroniseNowChoice())
        m_bSynchroniseNow = *now;
    m_lastError = kNoError;
    return 0;
}

HRESULT CKavrelConfig::RestrictDataTypes(IPartnershipSheet& sheet)
{
    if (!pimPageOf(m_pSetups->GetPimApplication()))
        return E_FAIL;
    CSynchSetup& setup = m_pSetups->m_SynchSetup;
    HRESULT result = 1;
    if (const std::optional<std::uint32_t> supported = sheet.PimPageDataTypes()) {
        // Switches off the enabled types that the application's page lacks: with a mask of 0xF,
        // type 6 tests 0x40 and goes. Bookmarks are exempt because they do not depend on that
        // page.
        for (int type = syncmodel::kAppointments; type < 16; ++type) {
            if (type != syncmodel::kBookmarks && setup.IsDataTypeEnabled(type)
                && !(*supported & (1u << type)))
                setup.SetDataTypeEnabled(type, 0);
        }
        result = 0;
    }
    // Files are asked for separately, so a partnership of files alone still passes; one with
    // nothing left to synchronise fails.
    if (!setup.IsAnyDataTypeEnabled(0xFFFF) && !setup.IsFilesEnabled())
        return E_FAIL;
    return result;
}

HRESULT CKavrelConfig::ShowSettings(QWidget* owner)
{
    try {
        const HRESULT loaded = LoadSetup(true);
        if (failed(loaded))
            return loaded;
        if (!HasDeviceDetails())
            return E_FAIL;
        CopyDeviceCapabilities();
        const CDeviceDetails* record = FindDeviceDetails();
        if (m_nProtocol == kProtocolSyncML) {
            loadRecord(m_pSetups->GetSyncMLSetup(), kPhoneStream);
            m_pSetups->m_dwEmailFolders = record ? record->folderMask : 0;
            m_pSetups->m_nMaxEmailSize = record ? record->maxEmailSize : 0;
        } else if (m_nProtocol == kProtocolPhoneEngine) {
            loadRecord(m_pSetups->GetKavrelSetup(), kPhoneStream);
        } else {
            m_lastError = kNoDeviceRecord;
            return E_FAIL;
        }

        CSynchSetup& setup = m_pSetups->m_SynchSetup;
        const std::uint16_t pimApplication = GetPimApplicationId(kAnyType);
        const PimPage* page = pimPageOf(pimApplication);
        if (!page) {
            m_lastError = kNeedsConfiguration;
            return E_FAIL;
        }
        // Must precede MakeSheet, which picks the application's page from this value in the
        // setups.
        m_pSetups->SetPimApplication(pimApplication);
        loadRecord(pimRecord(), kPimStream);
        const int majorVersion = setup.GetAppVersion(kPcNode, 0);
        SheetRequest request;
        request.kind = SheetRequest::Kind::Settings;
        request.owner = owner;
        request.setups = m_pSetups.get();
        request.pimPageTemplate = page->pageTemplate;
        request.pimPageCaption = pimApplication == kPimNotes       ? notesCaption(majorVersion)
                                 : pimApplication == kPimOrganizer ? organizerCaption(majorVersion)
                                                                   : page->caption;
        if (pimApplication == kPimAddressBook)
            setup.RestrictFolderMask(8);

        std::uint32_t extraTypes = 0;
        if (GetBookmarkEngine() == 33 || (m_pSetups->m_dwDeviceDataTypes & 0x20)) {
            extraTypes |= 0x20;
            setup.SetApplicationKey(1, syncmodel::kBookmarks, u"PINDLE"_qs);
            setup.SetPrefChar(kPcNode, syncmodel::kBookmarks, kUtf8);
        }
        if (m_pSetups->m_dwDeviceDataTypes & kFilesAndFolders) {
            extraTypes |= kFilesAndFolders;
            loadRecord(m_pSetups->GetFileFolderSetup(), kFileFolderStream);
        }
        // Holds only the bookmark and file types for now. BuildSettings adds the page's mask for
        // its own test, and the stored value gets it once the sheet exists.
        m_pSetups->m_dwPcDataTypes = extraTypes;
        // Device types 0x6F with 0x40 disabled leave 0x2F, so the email page is not shown.
        request.shownDataTypes =
            m_pSetups->m_dwDeviceDataTypes & ~CAdminSettings().GetDisabledDataTypes();

        IPartnershipPages* pages = GetPartnershipPages();
        m_pSheet = pages ? pages->MakeSheet(request) : nullptr;
        if (!m_pSheet) {
            m_lastError = kWizardNotFinished;
            return E_FAIL;
        }
        m_pSetups->m_dwPcDataTypes |= m_pSheet->PimPageDataTypes().value_or(0);
        // Remembered before the pages can change the setups, so that the code after DoModal can
        // tell a new schedule or newly enabled favourites from old ones.
        const std::int16_t autoHow = setup.GetAutoHow();
        const std::int16_t autoEvery = setup.GetAutoEveryInt();
        const bool hadFavorites = synchronisesFavorites();
        const int answer = m_pSheet->DoModal();
        const std::unique_ptr<IPartnershipSheet> sheet = std::move(m_pSheet);
        // A true answer has already destroyed m_pSetups, and setup refers into it, so neither may
        // be used after this.
        if (takeClosePending())
            return E_FAIL;
        HRESULT result = 0;
        // A cancelled sheet skips all of this and still returns 0.
        if (answer == IDOK || answer == 0) {
            result = SaveSetup(true);
            if (setup.GetAutoHow() != autoHow || setup.GetAutoEveryInt() != autoEvery)
                ScheduleAutomaticSync(false);
            // Only a partnership that takes up the favourites now makes them: one that had them
            // must still find a folder that has gone missing as gone.
            if (succeeded(result) && !hadFavorites && synchronisesFavorites())
                bookmarks::CInternetExplorerHelper::CreateFavoritesFolder();
        }
        m_bRestartRequested = sheet->RestartChoice();
        return result;
    } catch (const std::exception&) {
        m_pSheet.reset();
        m_lastError = kExceptionError;
        if (OwnerWidget())
            OwnerWidget()->setEnabled(true);
        return E_FAIL;
    }
}

bool CKavrelConfig::synchronisesFavorites() const
{
    const CSynchSetup& setup = m_pSetups->m_SynchSetup;
    return setup.IsBookmarksEnabled() && setup.GetBookmarkBrowser() == bookmarks::kInternetExplorer;
}

bool CKavrelConfig::takeClosePending()
{
    // Answers true once per request: it clears the flag and drops the setups, so the caller must
    // leave without saving.
    if (!m_bClosePending)
        return false;
    m_bClosePending = false;
    m_pSetups.reset();
    return true;
}

int CKavrelConfig::CloseSettingsSheet(int code)
{
    // Without a running sheet the request is ignored, and the result is 0 either way.
    if (m_pSheet)
        m_pSheet->Close(code);
    return 0;
}

} // namespace quenlo2
