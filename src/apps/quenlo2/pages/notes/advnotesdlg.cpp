/*
 * Shows an ID file name and lets the user change its password, using two public strings that the
 * caller fills before the dialog runs. OnInitDialog copies both into the edits; OnOK takes back
 * the password alone.
 */
#include "quenlo2/pages/notes/advnotesdlg.h"

#include "quenlo2/pimsetup/pagemessages.h"

#include <QLineEdit>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kIdFileLabel = 20726;
constexpr std::uint32_t kPasswordLabel = 20697;
constexpr int kLabelFont = 0;
/// The characters that the partnership's record holds of the password.
constexpr int kLongestPassword = 255;

} // namespace

CAdvNotesDlg::CAdvNotesDlg(QWidget* parent)
    : CKavrelDialog(kTemplateId, parent)
{}

void CAdvNotesDlg::RegisterControls()
{
    AddStaticText(kIdFileLabel, kLabelFont);
    AddStaticText(kPasswordLabel, kLabelFont);
    AddButton(kOk, 35006);
    AddButton(kCancel, 34005);
    AddButton(kHelp, 34015);
    SkipControl(kIdFileEdit);
    SkipControl(kPasswordEdit);
}

bool CAdvNotesDlg::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    if (auto* file = qobject_cast<QLineEdit*>(GetDlgItem(kIdFileEdit)))
        file->setText(m_strIdFile);
    if (auto* password = qobject_cast<QLineEdit*>(GetDlgItem(kPasswordEdit))) {
        password->setEchoMode(QLineEdit::Password);
        password->setText(m_strPassword);
        password->setFocus();
    }
    // False, by the Windows dialog convention, because the focus has already been placed on the
    // password.
    return false;
}

void CAdvNotesDlg::OnOK()
{
    auto* password = qobject_cast<QLineEdit*>(GetDlgItem(kPasswordEdit));
    // Lengths count UTF-16 units: 255 pass, while 256 keep the dialog open and leave m_strPassword
    // as it was.
    if (password && password->text().size() > kLongestPassword) {
        ShowTooLongMessage(window(), kLongestPassword);
        password->setFocus();
        return;
    }
    if (password)
        m_strPassword = password->text();
    CKavrelDialog::OnOK();
}

} // namespace quenlo2
