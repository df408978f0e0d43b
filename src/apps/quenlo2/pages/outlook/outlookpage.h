#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <cstdint>
#include <memory>

namespace mapi {
class CMapiHelper;
}

namespace syncmodel {
class COutlook2Setup;
}

namespace quenlo2 {

/// The page of an Outlook partnership: the messaging profile, checked to hold a folder for
/// every data type that the partnership synchronises.
class COutlookPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20528;
    static constexpr std::uint32_t kProfileCombo = 20621;
    static constexpr std::uint32_t kAdvancedButton = 20786;

    COutlookPage();
    ~COutlookPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    int OnWizardNext() override;

    /// `flags` 1 asks for the defaults' messages (the wizard's choice of Outlook).
    std::int32_t PrepareSetup(int version, int flags) override;
    std::int32_t AddPropertyRules(int version) override;
    std::int32_t GetDataTypeMask() override;

    /// Whether the chosen profile can be used: a new one must have its default folders, and
    /// every enabled data type a folder. Shows why not.
    bool ValidateProfile();

protected:
    void RegisterControls() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    void FillProfileList();
    /// Selects the record's profile in the box (load), or gives the record the box's (store).
    void ExchangeProfile(bool store);
    void OnProfileChanged();
    /// Chooses the folders one by one in the advanced dialog, logged on for as long as it runs.
    void OnAdvanced();
    /// Runs the advanced dialog on the record's profile; why it could not run, or empty.
    QString RunAdvancedDialog(const syncmodel::COutlook2Setup& outlook);

    std::unique_ptr<mapi::CMapiHelper> m_helper;
    syncdialogs::CKavrelComboBoxCtrl m_profiles;
};

} // namespace quenlo2
