#pragma once

#include "quenlo2/admin/adminsettings.h"

#include "syncdialogs/sheets/kavrelpropertypage.h"

namespace quenlo2 {

class CAdvConflictPage;

/// In which direction the data types are synchronised: both ways, one way either way, or one
/// way replacing the target's content; per data type when the administrator preset a
/// direction. Directions that the phone cannot do stay disabled.
class CAdvDirectionPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20525;
    static constexpr std::uint32_t kTwoWayButton = 20756;
    static constexpr std::uint32_t kFirstOneWayButton = 20758;
    static constexpr std::uint32_t kSecondOneWayButton = 20757;
    static constexpr std::uint32_t kReplaceBox = 20760;
    static constexpr std::uint32_t kChoiceBox = 20900;

    CAdvDirectionPage();

    void SetConflictPage(CAdvConflictPage* page) { m_pConflictPage = page; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    bool OnApply() override;

    /// 0, 1 or 2: the direction code of the buttons 20756, 20758, 20757.
    int m_nDirection = 0;
    int m_bReplace = 0;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    void Load();
    void Save();
    void saveChoice();
    void UpdateTexts();
    void OnDirectionClicked();
    void OnReplaceClicked();
    void OnChoiceChanged();
    /// Enables the three direction buttons, each only when the phone can do its direction.
    void EnableDirectionButtons(bool enable);
    QString targetName();

    CAdminSettings m_admin;
    CAdvConflictPage* m_pConflictPage = nullptr;
    /// The partnership's allowed-direction word as the last activation read it; all directions
    /// until then.
    std::uint16_t m_nAllowed = 0xFFFF;
};

} // namespace quenlo2
