#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <QString>

#include <cstdint>

namespace quenlo2 {

/// The Notes page's advanced settings: the user's Notes ID file, shown only, and the password
/// of that ID, masked.
class CAdvNotesDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 20513;
    static constexpr std::uint32_t kIdFileEdit = 20629;
    static constexpr std::uint32_t kPasswordEdit = 20753;

    explicit CAdvNotesDlg(QWidget* parent);

    QString m_strIdFile;
    QString m_strPassword;

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    void OnOK() override;
};

} // namespace quenlo2
