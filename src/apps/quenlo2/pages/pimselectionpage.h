#pragma once

#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/setup/pimapplications.h"

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <array>
#include <cstdint>

namespace quenlo2 {

class CPageCollection;

/// The wizard's first page: the PC applications that phone and computer allow, the user's last
/// choice selected. Going on makes the page of the chosen application, adds it to the wizard and
/// records the application in the partnership; coming back discards that page again.
class CPimSelectionPage : public syncdialogs::CKavrelPropertyPage, public IPimApplicationChoice
{
public:
    static constexpr std::uint32_t kPageId = 20501;
    static constexpr std::uint32_t kApplicationCombo = 20600;
    static constexpr std::uint32_t kRepeatBox = 20658;
    /// An application index that the list does not show.
    static constexpr int kNotListed = -2;

    /// The pages of the PC applications go into `pages`, which the page does not own.
    explicit CPimSelectionPage(CPageCollection* pages);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;

    /// The step count and the wizard's buttons for the repeat box and the data types.
    virtual void UpdateWizardSteps();
    /// Lists the application of that index, when this system has it.
    void AddApplication(int index);

    void SelectApplication(int application) override;
    void EnableApplicationBox(bool enable) override;

    /// The list position of each application index; kNotListed for those not shown.
    std::array<int, kPimApplicationIndices> m_nComboIndex;
    /// The repeat box: set up the same application again without asking for the rest.
    int m_bRepeat = 0;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    /// The index of the chosen application: the administrator's without a window or when the
    /// choice is locked, else the list's; 0 for none.
    int chosenIndex();
    /// The list's selected entry; none selected without a selection.
    SelectedApplication selectedApplication();
    /// Makes, prepares and adds the page of the application; negative when it cannot be used.
    std::int32_t takeApplication(int index);
    /// Selects the application chosen last, when the list holds it.
    void selectLastApplication();
    /// Deletes the pages made for an earlier choice.
    void discardEnginePages();
    void addPhoneBookmarks();

    CPageCollection* m_pPages;
    CAdminSettings m_admin;
    syncdialogs::CKavrelComboBoxCtrl m_applications;
};

} // namespace quenlo2
