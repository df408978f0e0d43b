#pragma once

#include "quenlo2/pages/phonememorylister.h"

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

namespace syncmodel {
class CFileFolderSetup;
}

namespace quenlo2 {

/// The path that the folder text names: a relative text lies in the profile folder.
QString ExpandFolderPath(const QString& text, const QString& profile);
/// The text that shows a folder: relative to the profile folder when it lies inside it.
QString MakeProfileRelative(const QString& path, const QString& profile);

/// The two ends of a file-and-folder partnership, a PC folder and a folder on one of the phone's
/// memories, and the size limit of the files.
class CFileFolderPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20533;
    static constexpr std::uint32_t kFolderEdit = 20805;
    static constexpr std::uint32_t kBrowseButton = 20806;
    static constexpr std::uint32_t kFilterBox = 20811;
    static constexpr std::uint32_t kSizeBox = 20812;
    static constexpr std::uint32_t kMemoryBox = 20821;
    static constexpr std::uint32_t kPhoneFolderText = 20810;
    static constexpr std::uint32_t kFilesBit = 0x10000;

    CFileFolderPage();

    std::int32_t GetDataTypeMask() override { return kFilesBit; }
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    int OnWizardNext() override;

    /// Fills the partnership's record with a folder in the documents, a 100 KB filter and the
    /// phone's preferred memory. 1, or E_FAIL without the record.
    std::int32_t SetDefaults(const QString& serial);
    /// Whether the partnership's record names its PC folder, its phone folder and its phone.
    bool HasFolderSettings();

    int m_bFilterEnabled = 0;
    QString m_strPcFolder;
    QString m_strPcFolderText;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    syncmodel::CFileFolderSetup* record();
    QString profileFolder() const;
    QString folderName() const;
    void ListMemories();
    /// Shows the record's settings (load), or gives the record the page's (save).
    void ExchangeSettings(bool save);
    void loadSettings();
    void saveSettings();
    void ShowPhoneFolder();
    void OnFilterCheck();
    void OnFolderTextChange();
    void OnBrowse();
    void OnMemoryChange();
    bool ValidateFolders();
    const syncmodel::CMemoryData* selectedMemory();
    void activateHere();

    syncdialogs::CKavrelComboBoxCtrl m_sizeBox;
    syncdialogs::CKavrelComboBoxCtrl m_memoryBox;
    PhoneMemories m_memories;
    bool m_bMemoriesListed = false;
};

} // namespace quenlo2
