#pragma once

#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <QString>

#include <cstdint>

namespace syncmodel {
class CWadrbSetup;
}

namespace quenlo2 {

/// The page of a Windows Address Book partnership: the default address book of the current
/// identity, or an address book file.
class CWabPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20517;
    static constexpr std::uint32_t kDefaultBookRadio = 20679;
    static constexpr std::uint32_t kFileRadio = 20680;
    static constexpr std::uint32_t kFileEdit = 20681;
    static constexpr std::uint32_t kBrowseButton = 20682;

    CWabPage();

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    int OnWizardNext() override;

    std::int32_t PrepareSetup(int version, int flags) override;
    std::int32_t AddPropertyRules(int version) override;
    std::int32_t GetDataTypeMask() override;

    /// Whether the chosen file can be synchronised; shows why not.
    bool CheckFile();
    /// Asks for the address book file.
    void OnBrowse();

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    syncmodel::CWadrbSetup* record() const;
    void updateControls();
    void loadChoice();
    /// False when the path does not fit the record.
    bool storeChoice();

    std::int16_t m_nUseFile = 0;
    QString m_strFile;
    int m_nChoice = 0;
};

} // namespace quenlo2
