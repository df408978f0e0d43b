#pragma once

#include "syncdialogs/sheets/kavrelpropertypage.h"

namespace quenlo2 {

/// The credentials of a SyncML partnership, and for testers its server address.
class CAdvSyncMLPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20508;
    static constexpr std::uint32_t kUserEdit = 20606;
    static constexpr std::uint32_t kPasswordEdit = 20754;
    static constexpr std::uint32_t kServerEdit = 20607;
    static constexpr std::uint32_t kServerLabel = 20608;
    /// From this testing level on the server address is shown.
    static constexpr std::uint16_t kTesterLevel = 0x1000;

    CAdvSyncMLPage();

    bool OnInitDialog() override;
    int OnWizardNext() override;
    bool OnApply() override;

    QString m_strUserName;
    QString m_strPassword;
    QString m_strServer;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;

private:
    bool forTesters() const;
    void Load();
    /// False, with the page's message and the focus on the edit, when a text is longer than
    /// the record holds: it is refused rather than cut.
    bool Save();
};

} // namespace quenlo2
