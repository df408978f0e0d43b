#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <QString>

#include <cstdint>

namespace fenlow {

/// The buttons of `CMessageBoxOptions`.
inline constexpr int kStyleOk = 0;
inline constexpr int kStyleOkCancel = 1;
inline constexpr int kStyleYesNo = 4;

/// The skinned message box with a check box ("do not ask again"): dialog 21000 of the sync
/// application's language library. Its result is the button's (`IDOK`, `IDCANCEL`, `IDYES`,
/// `IDNO`); the check box's state is read after it closed.
class CMessageBoxOptions : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 21000;
    static constexpr std::uint32_t kTextId = 20814;
    static constexpr std::uint32_t kFirstButtonId = 20815;
    static constexpr std::uint32_t kSecondButtonId = 20816;
    static constexpr std::uint32_t kCheckBoxId = 20817;

    /// `helpTopic` -1 hides the Help button; an empty `checkText` the check box.
    CMessageBoxOptions(QWidget* parent, const QString& caption, const QString& text,
                       const QString& checkText, int style, int helpTopic);

    bool IsChecked() const { return m_checked; }

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    bool OnHelp() override;

private:
    void SetUpButtons();
    void ReadCheckBox();

    QString m_caption;
    QString m_text;
    QString m_checkText;
    int m_style;
    int m_helpTopic;
    bool m_checked = false;
};

/// Shows the box over the window `parentWindow` (0 for none) and answers its button; `checked`
/// receives the check box's state when given. On a GUI thread.
int ShowMessageBoxOptions(std::int32_t parentWindow, const QString& caption, const QString& text,
                          const QString& checkText, int style, bool* checked, int helpTopic);

} // namespace fenlow
