#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <cstdint>

namespace quenlo2 {

/// The notice that the main window shows when it is closed: the program goes on in the
/// notification area. Its check box turns the notice off; the caller stores that choice.
class CMinimizeDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplate = 20527;
    static constexpr std::uint32_t kHelpId = 20500;
    enum ControlId : std::uint32_t {
        kNoticeText = 20777,
        kDoNotShowAgain = 20710,
    };

    explicit CMinimizeDlg(QWidget* parent);

    /// The check box as it was when the notice ended; 0 until then.
    int m_bDoNotShowAgain = 0;

protected:
    void RegisterControls() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    void TakeValues();
};

} // namespace quenlo2
