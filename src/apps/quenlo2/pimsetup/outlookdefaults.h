#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace mapi {
class CMapiHelper;
}

namespace quenlo2 {

class CSetupCollection;

/// Every type but bookmarks.
inline constexpr std::uint32_t kOutlookDataTypes = 0xDF;

/// Replaces the Outlook record's folders with the default folders of the profile's default
/// store. E_NOINTERFACE when a folder that an enabled data type needs is missing and none was
/// found, E_POINTER when some were found; a logon or messaging failure as it came.
std::int32_t FindDefaultFolders(CSetupCollection& setups, mapi::CMapiHelper* helper,
                                const QString& profile, const QString& password);

/// Whether the record lacks a folder: it has none at all, or an enabled data type has none
/// (for e-mail, each folder that the e-mail folder mask asks for).
bool IsOutlookFolderMissing(CSetupCollection& setups);

/// The defaults of an Outlook partnership: the engine key and data types, the default profile
/// and its default folders, the main record's Outlook defaults and the contact maps. When
/// `interactive`, a profile without its folders is reported in a box over `owner`, and E_ABORT
/// answers one that could not be used; otherwise the defaults go on without folders. E_FAIL
/// without a helper or for another application's partnership.
std::int32_t PrepareOutlookSetup(CSetupCollection& setups, mapi::CMapiHelper* helper, int version,
                                 bool interactive, QWidget* owner);

} // namespace quenlo2
