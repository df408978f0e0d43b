#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <QString>

namespace quenlolv {

/// Asks for the text to look for in the log and whether case must match. The caller sets both
/// before running it and reads them after an OK.
class CFindDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplate = 3504;
    enum Control : std::uint32_t {
        kLabel = 3608,
        kText = 6500,
        kMatchCase = 3607,
        kFind = 3610,
        kCancel = 2,
    };

    explicit CFindDlg(QWidget* parent);

    QString m_strText;
    bool m_bMatchCase = false;

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    bool OnHelp() override;

private:
    void exchange(bool save);
};

} // namespace quenlolv
