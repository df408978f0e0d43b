#include "quenlo2/dialogs/minimizedlg.h"

#include <QAbstractButton>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kOkImage = 35006;
constexpr std::uint32_t kHelpImage = 34015;

} // namespace

CMinimizeDlg::CMinimizeDlg(QWidget* parent)
    : CKavrelDialog(kTemplate, parent)
{}

void CMinimizeDlg::RegisterControls()
{
    AddStaticText(kNoticeText, 0);
    AddCheckButton(kDoNotShowAgain);
    AddButton(kOk, kOkImage);
    AddButton(kHelp, kHelpImage);
    SetHelpId(kHelpId);
}

void CMinimizeDlg::TakeValues()
{
    const auto* box = qobject_cast<const QAbstractButton*>(GetDlgItem(kDoNotShowAgain));
    m_bDoNotShowAgain = box && box->isChecked() ? 1 : 0;
}

void CMinimizeDlg::OnOK()
{
    TakeValues();
    CKavrelDialog::OnOK();
}

void CMinimizeDlg::OnCancel()
{
    TakeValues();
    CKavrelDialog::OnCancel();
}

void CMinimizeDlg::OnClose()
{
    TakeValues();
    CKavrelDialog::OnClose();
}

} // namespace quenlo2
