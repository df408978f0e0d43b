/*
 * Fills a partnership's setup records with the Outlook defaults and looks up the default folders
 * of a messaging profile. PrepareOutlookSetup picks a profile, hands it to FindDefaultFolders,
 * decides from the result whether to go on, and last writes the main record's defaults. The folder
 * search and the later check for a missing folder read the same table, so they agree on which
 * folders an enabled data type needs. Both take the enabled types and the e-mail folder mask from
 * the main record, so these must be set before either runs.
 */
#include "quenlo2/pimsetup/outlookdefaults.h"

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/profilerecords.h"
#include "syncmodel/results.h"

#include <QCursor>
#include <QGuiApplication>

namespace quenlo2 {

namespace {

using syncmodel::CSynchSetup;

using syncmodel::kPcNode;
constexpr std::int32_t kUtf8 = 65001;
constexpr std::uint32_t kVersitUtf8 = 2;
constexpr std::uint32_t kAllColours = 31;
constexpr std::int16_t kShadowLagDays = 0;
constexpr std::int16_t kShadowLagMinutes = 90;
constexpr std::uint16_t kPhoneEngineDataOption = 1;

constexpr std::uint32_t kStringSomeFoldersMissing = 20100;
constexpr std::uint32_t kStringNoFolders = 13007;
constexpr std::uint32_t kStringNoProfile = 9002;

/// One kind of default folder, and when the partnership cannot do without it.
struct FolderKind
{
    std::uint16_t flag;
    /// The data types of which one must be enabled.
    std::uint32_t dataTypes;
    /// For e-mail: the bit of the e-mail folder mask that asks for this folder.
    std::uint32_t emailFolder;
};

constexpr std::uint32_t kEmailType = 1u << syncmodel::kEmail;

// A row without data types, like the last, is added when the profile has the folder but never
// counts as missing. The first row's 0x07 covers three types, and one of them is enough to need
// the folder.
constexpr FolderKind kFolderKinds[] = {
    {7, 0x07, 0},         // calendar
    {8, 0x08, 0},         // tasks
    {16, 0x10, 0},        // contacts
    {32, 0x80, 0},        // notes
    {64, kEmailType, 8},  // inbox
    {128, kEmailType, 2}, // outbox
    {256, kEmailType, 1}, // drafts
    {512, kEmailType, 4}, // sent items
    {1024, 0, 0},         // deleted items
};

// The e-mail rows need their type enabled and their own bit in the folder mask: with a mask of 9
// (8 + 1) the inbox and the drafts are needed, the outbox and the sent items are not.
bool isNeeded(const FolderKind& kind, const CSynchSetup& setup)
{
    if (!kind.dataTypes || !setup.IsAnyDataTypeEnabled(kind.dataTypes))
        return false;
    return !kind.emailFolder || (setup.GetFolderMask() & kind.emailFolder);
}

QString textOf(const syncmodel::CByteStream& utf8)
{
    // The length is given, so the bytes need no terminating null.
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.GetData()), utf8.GetLength());
}

/// The wait cursor while the messaging system is asked, when there is a screen.
class WaitCursor
{
public:
    // With a plain QCoreApplication, or none at all, the cast gives null and the cursor calls,
    // which need a GUI application, are skipped.
    WaitCursor()
        : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time for a single override.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

/// Adds the default folders; E_NOINTERFACE or E_POINTER when a needed one is missing.
std::int32_t addDefaultFolders(CSetupCollection& setups, const mapi::CMapiProfileDefaults& defaults)
{
    syncmodel::COutlook2Setup& outlook = *setups.GetOutlook2Setup();
    std::int32_t result = syncmodel::S_OK;
    bool added = false;
    for (const FolderKind& kind : kFolderKinds) {
        if (const mapi::CMapiDefaultFolder* folder =
                defaults.m_DefaultFolders.FindDefaultFolder(kind.flag)) {
            // Each folder found is added, whether an enabled type needs it or not.
            outlook.AddNewFolder(kind.flag, textOf(folder->m_Path), defaults.m_StoreEntryID,
                                 folder->m_EntryID);
            added = true;
        } else if (isNeeded(kind, setups.m_SynchSetup)) {
            // The loop goes on after a miss, so that the folders that do exist still reach the
            // record.
            result = syncmodel::E_NOINTERFACE;
        }
    }
    // If the calendar and the contacts are needed and only the contacts exist, the miss is
    // softened to E_POINTER. A folder that no type needs also counts as found here.
    if (result == syncmodel::E_NOINTERFACE && added)
        result = syncmodel::E_POINTER;
    return result;
}

/// The default profile, the first when none is the default, empty when there are none.
QString defaultProfile(mapi::CMapiHelper& helper)
{
    QStringList profiles;
    int defaultIndex = -1;
    if (helper.GetProfiles(profiles, defaultIndex) < 0 || profiles.isEmpty())
        return {};
    // An index outside the list, such as the initial -1, means that no default was named.
    if (defaultIndex < 0 || defaultIndex >= profiles.size())
        return profiles.first();
    return profiles.at(defaultIndex);
}

void forgetProfile(syncmodel::COutlook2Setup& outlook)
{
    outlook.SetProfile({});
    outlook.SetPassword({});
    outlook.RemoveAllFolders();
}

void reportUnusableProfile(std::int32_t result, QWidget* owner)
{
    QString text;
    if (result == syncmodel::E_NOINTERFACE)
        text = LoadPageString(kStringNoFolders);
    // Serves the other failures, and also the missing folders when their own text could not be
    // loaded.
    if (text.isEmpty())
        text = LoadPageString(kStringNoProfile);
    ShowPageMessage(owner, text);
}

void applyMainDefaults(CSynchSetup& setup)
{
    setup.SetExpandRepeatMask(0);
    setup.SetColourMask(kAllColours);
    setup.SetUseShadowTimes(kPcNode, kOutlookDataTypes);
    setup.SetUseUndeletes(kPcNode, kOutlookDataTypes);
    // Counts through the type numbers, so it relies on their order; bookmarks are skipped because
    // the Outlook data types leave them out.
    for (int type = syncmodel::kAppointments; type <= syncmodel::kNotes; ++type) {
        if (type == syncmodel::kBookmarks)
            continue;
        setup.SetShadowLagMinutes(kPcNode, type, kShadowLagMinutes);
        setup.SetShadowLagDays(kPcNode, type, kShadowLagDays);
        setup.SetPrefChar(kPcNode, type, kUtf8);
    }
    setup.AddVersitFlags(kVersitUtf8);
}

} // namespace

std::int32_t FindDefaultFolders(CSetupCollection& setups, mapi::CMapiHelper* helper,
                                const QString& profile, const QString& password)
{
    const WaitCursor cursor;
    // The old folders go before anything can fail, so a null helper or a refused logon leaves an
    // empty list, not the folders of an earlier profile.
    setups.GetOutlook2Setup()->RemoveAllFolders();
    if (!helper)
        return syncmodel::E_FAIL;
    std::int32_t result =
        helper->Logon(reinterpret_cast<const char16_t*>(profile.utf16()),
                      reinterpret_cast<const char16_t*>(password.utf16()), false, true);
    if (result < 0)
        return result;
    std::unique_ptr<mapi::CMapiProfileDefaults> defaults;
    const std::int32_t read = helper->GetProfileDefaults(defaults);
    // A read that succeeds without delivering an object is turned into E_FAIL, which keeps the
    // null pointer from being dereferenced below.
    if (read < 0 || !defaults)
        result = read < 0 ? read : syncmodel::E_FAIL;
    else
        result = addDefaultFolders(setups, *defaults);
    // Released here and not at the end of the function, so that the object does not outlive the
    // session it was read in.
    defaults.reset();
    const std::int32_t loggedOff = helper->Logoff(true);
    // An earlier failure outranks the logoff's. A failed logoff is still returned when the search
    // itself went well, and the caller then treats the whole search as failed.
    return result < 0 ? result : loggedOff;
}

bool IsOutlookFolderMissing(CSetupCollection& setups)
{
    const syncmodel::COutlook2Setup& outlook = *setups.GetOutlook2Setup();
    // An empty record counts as lacking a folder even when no enabled type needs one.
    if (outlook.GetFolderCount() == 0)
        return true;
    for (const FolderKind& kind : kFolderKinds) {
        if (isNeeded(kind, setups.m_SynchSetup) && !outlook.FindFolder(kind.flag))
            return true;
    }
    return false;
}

std::int32_t PrepareOutlookSetup(CSetupCollection& setups, mapi::CMapiHelper* helper, int version,
                                 bool interactive, QWidget* owner)
{
    if (!helper || setups.GetPimApplication() != kPimOutlook)
        return syncmodel::E_FAIL;
    CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetApplicationNodes(kPcNode, kOutlookDataTypes, QStringLiteral("OUTLOOK2"));
    // Must come before the folder search, which asks the main record for the enabled types to tell
    // a needed folder from an optional one.
    setup.ModifyDataTypes(kOutlookDataTypes, 0);

    syncmodel::COutlook2Setup& outlook = *setups.GetOutlook2Setup();
    outlook.Reset();
    outlook.SetProfile(defaultProfile(*helper));
    outlook.SetPassword({});
    const std::int32_t found =
        FindDefaultFolders(setups, helper, outlook.GetProfile(), outlook.GetPassword());
    // Tested before the general failure because E_POINTER is negative too. Here the profile and
    // the folders found are kept, and the user at most gets a notice.
    if (found == syncmodel::E_POINTER) {
        if (interactive)
            ShowPageMessage(owner, LoadPageString(kStringSomeFoldersMissing));
    } else if (found < 0) {
        // The profile is dropped in both modes. Without interaction the function then carries on
        // and still returns S_OK, so a caller learns of the missing folders from the record, not
        // from the result.
        forgetProfile(outlook);
        if (interactive) {
            reportUnusableProfile(found, owner);
            // The engine key and the data types are already written at this point; the defaults
            // further down are not.
            return syncmodel::E_ABORT;
        }
    }
    if (outlook.GetFolderCount() == 0)
        outlook.RemoveAllFolders();
    if (setups.GetDeviceProtocol() == kProtocolPhoneEngine)
        setups.GetKavrelSetup()->ModifyDataOptions(kPhoneEngineDataOption, 0);
    applyMainDefaults(setup);
    AddContactPropertyRules(kPimOutlook, version, setups);
    return syncmodel::S_OK;
}

} // namespace quenlo2
