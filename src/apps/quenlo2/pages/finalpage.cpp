/*
 * Runs the wizard's closing page: its check box is exchanged with m_bSynchroniseNow, and its
 * button opens the advanced settings sheet over the page.
 */
#include "quenlo2/pages/finalpage.h"

#include "quenlo2/pages/advancedsheet.h"

namespace quenlo2 {

CFinalPage::CFinalPage()
    : CKavrelPropertyPage(kPageId)
{}

void CFinalPage::RegisterControls()
{
    AddStaticText(20735, 5);
    AddStaticText(20718, 3);
    AddStaticText(20719, 3);
    AddCheckButton(kSynchroniseNowBox);
    AddButton(kAdvancedButton, 9008, 9009);
}

bool CFinalPage::DoDataExchange(bool save)
{
    ExchangeCheck(save, kSynchroniseNowBox, m_bSynchroniseNow);
    return true;
}

bool CFinalPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    UpdateData(false);
    return true;
}

bool CFinalPage::OnSetActive()
{
    const bool result = CKavrelPropertyPage::OnSetActive();
    // Raised each time the page is shown, so that no overlapping sibling covers the button.
    if (QWidget* button = GetDlgItem(kAdvancedButton))
        button->raise();
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_FINISH);
    return result;
}

bool CFinalPage::OnWizardFinish()
{
    // Reads the box before the base class handles Finish; otherwise the member could still hold
    // its starting 1 after the user cleared the tick.
    UpdateData(true);
    return CKavrelPropertyPage::OnWizardFinish();
}

bool CFinalPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kAdvancedButton) {
        ShowAdvancedSettingsSheet(this);
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

} // namespace quenlo2
