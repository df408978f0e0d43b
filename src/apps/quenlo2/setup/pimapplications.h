#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quenlo2 {

class CSetupCollection;

/// The engine pages that set up a partnership with each kind of PC application.
enum class PimPageKind { Organizer, Notes, AddressBook, Outlook, Vista, Windows7 };

/// A PC application that the wizard's first page offers, by its index: the bit of the setup
/// collection's m_dwPimApplications, the value stored as "LastApp" and the index of the
/// administrator's presets.
struct PimApplicationEntry
{
    int index;
    /// The text that the list shows.
    std::uint32_t listText;
    /// The partnership's PC application id (CSetupCollection::SetPimApplication).
    std::uint16_t applicationId;
    PimPageKind page;
    std::uint32_t pageTemplate;
    /// The version that the engine page is given.
    int version;
    /// The system version code the entry needs (7 Vista, 8 Windows 7); 0 for every system.
    int onlyOnVersionCode;
};

inline constexpr int kPimApplicationIndices = 17;
/// The caption of every engine page of the wizard.
inline constexpr std::uint32_t kEnginePageCaption = 20001;
/// The steps of the wizard before the data types that phone and setup leave out are taken off.
inline constexpr int kWizardSteps = 8;

/// The entry of that index on a system of that version code; none for an index that names no
/// application, or one that the system cannot have.
const PimApplicationEntry* FindPimApplication(int index, int versionCode);

/// The indices that the list offers for a mask of application bits, in the list's order:
/// Outlook, the Windows Address Book, the others by their index with Notes 8 right after Notes
/// 7, and Windows 7 last.
std::vector<int> ListedPimApplications(std::uint32_t applications, int versionCode);

/// The user's last choice, "LastApp" of the settings key; 0, which names no application, when it
/// is missing or outside 0 to 16.
int ReadLastPimApplication();
/// False when the value could not be stored.
bool WriteLastPimApplication(int index);

/// The kinds of data that decide whether a partnership needs its PC application's page.
struct EnginePageData
{
    bool calendar = false;
    bool contacts = false;
    bool notes = false;
    bool email = false;
};

/// Whether a partnership with that PC application id still needs the application's page: not
/// for Windows Contacts without the calendar, the address book without contacts, or a
/// partnership of none of these kinds of data.
bool IsEnginePageNeeded(std::uint16_t pimApplication, const EnginePageData& chosen);

/// The PC application that the wizard's first page has selected, as the step count sees it.
struct SelectedApplication
{
    /// Its PC application id; 0 (kPimNone) while none is selected.
    std::uint16_t id = 0;
    /// The data types that it synchronises; every type while none is selected.
    std::uint32_t dataTypes = 0xFFFFFFFF;
};

/// The wizard's step count: 1 with the repeat box set; otherwise 8, less one for each of the
/// calendar, e-mail, bookmarks and files that the data type page will not offer or the setup
/// leaves out, and one when the application's page is not needed for the rest. That page offers
/// what the phone has and the administrator does not switch off, the calendar, contacts, notes
/// and e-mail only when the application has them too, and e-mail only with e-mail folders.
int WizardStepCount(const CSetupCollection* setups, bool repeat,
                    const SelectedApplication& application, std::uint32_t disabledTypes);

/// Bookmarks of a phone that has them join the partnership through the bookmark engine. Without
/// an administrator's preset they are switched on; a preset of "not selected" switches them off
/// when the administrator also marks them unsupported.
void AddPhoneBookmarks(CSetupCollection& setups, std::optional<bool> presetSelected,
                       std::uint32_t unsupportedTypes);

/// When the setup has no data type switched on, each that both phone and PC application offer:
/// the calendar's four, contacts and notes, and e-mail only with e-mail folders.
void EnableOfferedDataTypes(CSetupCollection& setups);

} // namespace quenlo2
