#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/sheets/spinbuttonctrl.h"

namespace quenlo2 {

/// How far into the past and the future the calendar is synchronised, for the four calendar
/// types together. Widening the window marks them for the next run.
class CCalendarPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20518;
    static constexpr std::uint32_t kPastUnitBox = 20650;
    static constexpr std::uint32_t kFutureUnitBox = 20651;
    static constexpr std::uint32_t kPastCountEdit = 20625;
    static constexpr std::uint32_t kFutureCountEdit = 20626;
    static constexpr std::uint32_t kRestrictBox = 20784;
    static constexpr int kLowestCount = 1;
    static constexpr int kHighestCount = 99;

    CCalendarPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnApply() override;

    int m_nPastCount = 1;
    int m_nFutureCount = 1;
    int m_bRestrict = 0;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;

private:
    void Load();
    bool Validate();
    void Save();

    syncdialogs::CSpinButtonCtrl m_pastSpin;
    syncdialogs::CSpinButtonCtrl m_futureSpin;
    syncdialogs::CKavrelComboBoxCtrl m_pastUnitBox;
    syncdialogs::CKavrelComboBoxCtrl m_futureUnitBox;
};

/// The box item of a stored window unit, and back; shared by the calendar and e-mail pages.
int WindowUnitItem(int unit);
std::int16_t WindowUnitOfItem(int item);
/// The unit box's four items.
void FillWindowUnits(syncdialogs::CKavrelComboBoxCtrl& box);

} // namespace quenlo2
