#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <array>
#include <cstdint>

namespace syncmodel {
class CSynchSetup;
}

namespace quenlo2 {

/// Sets or clears the web feeds bit of the partnership's bookmark options and keeps the other
/// option bits (the bookmark engine's own, such as its toolbar feeds folder) and the browser.
void StoreBookmarkFeeds(syncmodel::CSynchSetup& setup, bool feeds);

/// The web browser whose bookmarks the partnership synchronises. Leaving or applying the page
/// makes sure that the partnership's root folder is in that browser's bookmarks; a running
/// browser whose file cannot take the folder keeps the user on the page.
class CBookmarksPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20531;
    static constexpr std::uint32_t kBrowserBox = 20800;
    static constexpr std::uint32_t kRootFolderText = 20799;

    CBookmarksPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnApply() override;

protected:
    void RegisterControls() override;

private:
    void Load();
    void Save();
    /// False when the user was told that the running browser keeps the folder from being made.
    bool EnsureRootFolder();

    syncdialogs::CKavrelComboBoxCtrl m_browserBox;
    /// The item of each browser code 1, 2 and 3.
    std::array<int, 3> m_items{-1, -1, -1};
    int m_nLoadedSelection = -1;
};

} // namespace quenlo2
