#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <QString>

#include <cstdint>

class QTreeWidget;

namespace quenlo2 {

class COrgHelper;
class CSetupCollection;

/// Lists the Organizer file's sections of one kind for the advanced Organizer settings; OK
/// answers the one chosen.
class COrgSectionDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 20514;
    static constexpr std::uint32_t kSectionTree = 20639;

    explicit COrgSectionDlg(QWidget* parent);

    void SetSetupCollection(CSetupCollection* setups) { m_pSetups = setups; }
    void SetHelper(COrgHelper* helper) { m_pHelper = helper; }
    /// Opens the partnership's Organizer file for the sections of that type, unless the helper
    /// has a file open already, which is then used; true when this call opened it.
    bool OpenSectionFile(std::int32_t type);
    QString GetSelectedSection() const { return m_strSelected; }

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QTreeWidget* tree() const;

    CSetupCollection* m_pSetups = nullptr;
    COrgHelper* m_pHelper = nullptr;
    std::int32_t m_nType = 0;
    QString m_strSelected;
};

} // namespace quenlo2
