#include "quenlo2/pages/pcsidename.h"

#include "quenlo2/setup/setupcollection.h"

#include "syncdialogs/base/dialogenvironment.h"

namespace quenlo2 {

namespace {

struct VersionName
{
    int version;
    std::uint32_t stringId;
};
constexpr VersionName kNotesNames[] = {{4, 20012}, {5, 20013}, {6, 20014}, {7, 20102}, {8, 20160}};
constexpr VersionName kOrganizerNames[] = {{5, 20010}, {6, 20011}};

struct KindName
{
    std::uint16_t kind;
    std::uint32_t stringId;
};
constexpr KindName kKindNames[] = {
    {kPimOutlook, 20015}, {kPimAddressBook, 20016}, {kPimVista, 20116}, {kPimWindows7, 20162}};

constexpr std::uint32_t kThePc = 20221;
constexpr std::uint32_t kCalendarTypes = 0xF;

template<std::size_t N>
QString byVersion(const VersionName (&names)[N], int version)
{
    for (const VersionName& name : names) {
        if (name.version == version)
            return syncdialogs::LoadResourceString(name.stringId);
    }
    return {};
}

} // namespace

QString PcApplicationName(CSetupCollection& setups)
{
    const int version = setups.m_SynchSetup.GetAppVersion(syncmodel::kPcNode, 0);
    switch (setups.GetPimApplication()) {
    case kPimNotes:
        return byVersion(kNotesNames, version);
    case kPimOrganizer:
        return byVersion(kOrganizerNames, version);
    default:
        break;
    }
    for (const KindName& name : kKindNames) {
        if (name.kind == setups.GetPimApplication())
            return syncdialogs::LoadResourceString(name.stringId);
    }
    return {};
}

QString BookmarkBrowserName(CSetupCollection& setups)
{
    const std::uint16_t browser = setups.m_SynchSetup.GetBookmarkBrowser();
    return syncdialogs::LoadResourceString(browser == 1 ? 1990 : browser == 2 ? 1989 : kThePc);
}

QString PcSideLabel(CSetupCollection& setups)
{
    const syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    const bool bookmarks = setup.IsBookmarksEnabled();
    const bool files = setup.IsFilesEnabled() != 0;
    const bool application = setup.IsAnyDataTypeEnabled(kCalendarTypes) || setup.IsContactsEnabled()
                             || setup.IsNotesEnabled() || setup.IsEmailEnabled();
    if (application && !bookmarks && !files)
        return PcApplicationName(setups);
    if (bookmarks && !files && !application)
        return BookmarkBrowserName(setups);
    return syncdialogs::LoadResourceString(kThePc);
}

} // namespace quenlo2
