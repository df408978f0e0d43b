#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <QString>

namespace quenlo2 {

/// The summary of what the administrator locked, shown when a user asks why some settings
/// cannot be changed.
class CAdminDialog : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 20534;
    static constexpr std::uint32_t kSummaryId = 20901;

    explicit CAdminDialog(QWidget* parent);

    QString m_strSummary;

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
};

} // namespace quenlo2
