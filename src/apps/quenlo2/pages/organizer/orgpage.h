#pragma once

#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {
class COrgSetup;
}

namespace quenlo2 {

class COrgHelper;

/// The page of a Lotus Organizer partnership: the Organizer file and its password, and in its
/// advanced settings the file's section for each data type. A missing file, or sections that
/// the file does not have, keep the page.
class COrgPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20510;
    static constexpr std::uint32_t kFileEdit = 20614;
    static constexpr std::uint32_t kPasswordEdit = 20752;
    static constexpr std::uint32_t kBrowseButton = 20624;
    static constexpr std::uint32_t kAdvancedButton = 20750;

    COrgPage();
    ~COrgPage() override;

    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    int OnWizardNext() override;

    /// The defaults of an Organizer 5 or 6 partnership: the user's last file and its sections.
    std::int32_t PrepareSetup(int version, int flags) override;
    std::int32_t AddPropertyRules(int version) override;
    std::int32_t GetDataTypeMask() override;

    /// The file and password from the controls into the record (`store`), or back.
    void ExchangeFile(bool store);
    /// Whether the file exists and holds the sections of the data types synchronised; shows why
    /// not.
    bool Validate();
    void OnBrowse();
    void OnAdvanced();
    COrgHelper* GetHelper() const { return m_helper.get(); }

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    syncmodel::COrgSetup* record() const;
    int majorVersion() const;
    void watchEdits();
    void focusFile();

    std::unique_ptr<COrgHelper> m_helper;
    QString m_strFile;
    QString m_strPassword;
};

} // namespace quenlo2
