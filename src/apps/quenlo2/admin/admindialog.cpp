/*
 * Registers two texts and two buttons and fills in the summary at initialisation.
 */
#include "quenlo2/admin/admindialog.h"

namespace quenlo2 {

namespace {

constexpr std::uint32_t kHeadingId = 20902;

} // namespace

CAdminDialog::CAdminDialog(QWidget* parent)
    : CKavrelDialog(kTemplateId, parent)
{}

void CAdminDialog::RegisterControls()
{
    AddStaticText(kHeadingId, 1);
    AddStaticText(kSummaryId, 0);
    AddButton(kHelp, 34015);
    AddButton(kOk, 35006);
}

// m_strSummary must be set before the dialog runs, as it reaches the control only here.
bool CAdminDialog::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    SetControlText(kSummaryId, m_strSummary);
    return false;
}

} // namespace quenlo2
