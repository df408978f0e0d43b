#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/sheets/spinbuttonctrl.h"

namespace quenlo2 {

/// How e-mail is synchronised: which folders, how far back, with or without attachments, and
/// how large a message may be. Changes that need the mail read afresh mark it for the next run.
class CEmailPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20521;
    static constexpr std::uint32_t kCountEdit = 20763;
    static constexpr std::uint32_t kSizeEdit = 20773;
    static constexpr std::uint32_t kUnitBox = 20765;
    static constexpr std::uint32_t kAttachmentBox = 20772;
    /// The folder boxes and their bits of the folder mask.
    static constexpr std::uint32_t kFolderBoxes[] = {20768, 20769, 20788, 20789};
    static constexpr std::uint32_t kFolderBits[] = {8, 2, 1, 4};

    CEmailPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    int OnWizardNext() override;
    /// The attachment box, the size and its labels follow the page's children.
    void UpdateEmailControls();

    int m_nCount = 1;
    int m_nSize = 20;
    int m_bFolders[4] = {};

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    /// The phone's largest e-mail, in kilobytes, held to 9999.
    int maximumSize() const;
    bool ValidateEmailSettings();
    /// Shows the record's settings (load), or gives the record the page's (save).
    void ExchangeEmailSettings(bool save);
    void loadSettings();
    void saveSettings();
    bool refuse(std::uint32_t focus, const QString& text);

    syncdialogs::CSpinButtonCtrl m_countSpin;
    syncdialogs::CSpinButtonCtrl m_sizeSpin;
    syncdialogs::CKavrelComboBoxCtrl m_unitBox;
    syncdialogs::CKavrelComboBoxCtrl m_attachmentBox;
};

} // namespace quenlo2
