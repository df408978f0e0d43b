#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <QTimer>

namespace quenlo2 {

/// When the partnership is synchronised by itself (its trigger, with an interval for the
/// periodic one), and whether the program starts at login, which that needs. The login entry is
/// written at once and followed while the page is shown, since other windows change it too.
class CAdvAutoPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20505;
    static constexpr std::uint32_t kIntervalBox = 20748;
    static constexpr std::uint32_t kStartAtLoginBox = 20737;
    static constexpr std::uint32_t kTriggerButtons[] = {20660, 20661, 20662};
    /// The trigger that uses the interval.
    static constexpr int kPeriodicTrigger = 2;
    static constexpr int kRefreshMs = 500;

    CAdvAutoPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    /// The trigger code, 0 to 2.
    int m_nTrigger = 0;
    int m_bStartAtLogin = 0;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    void FillIntervals();
    void Load();
    void Save();
    void OnTriggerChosen(int trigger);
    void OnStartAtLoginClicked();
    void Refresh();
    bool exchange(bool save);

    syncdialogs::CKavrelComboBoxCtrl m_intervalBox;
    QTimer m_refreshTimer;
    bool m_bExchanging = false;
};

} // namespace quenlo2
