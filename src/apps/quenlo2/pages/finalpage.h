#pragma once

#include "syncdialogs/sheets/kavrelpropertypage.h"

namespace quenlo2 {

/// The wizard's last page: its closing texts, the synchronise-now box that the wizard reads
/// after Finish, and the button to the new partnership's advanced settings.
class CFinalPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20502;
    static constexpr std::uint32_t kSynchroniseNowBox = 20603;
    static constexpr std::uint32_t kAdvancedButton = 20616;

    CFinalPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;

    /// The synchronise-now box; ticked at first.
    int m_bSynchroniseNow = 1;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
};

} // namespace quenlo2
