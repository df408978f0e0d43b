#include "quenlo2/pages/advsyncmlpage.h"

#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QLineEdit>

namespace quenlo2 {

namespace {

/// The characters that each of the record's texts holds.
constexpr int kLongestText = 255;

} // namespace

CAdvSyncMLPage::CAdvSyncMLPage()
    : CKavrelPropertyPage(kPageId)
{}

bool CAdvSyncMLPage::forTesters() const
{
    syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment();
    return environment && environment->GetTestingLevel() >= kTesterLevel;
}

void CAdvSyncMLPage::RegisterControls()
{
    AddStaticText(20716, 3);
    for (const std::uint32_t id : {20717u, 20697u, kServerLabel})
        AddStaticText(id, 3, true);
    for (const std::uint32_t id : {kUserEdit, kPasswordEdit, kServerEdit})
        SkipControl(id);
}

bool CAdvSyncMLPage::DoDataExchange(bool save)
{
    const std::pair<std::uint32_t, QString*> fields[] = {
        {kUserEdit, &m_strUserName}, {kPasswordEdit, &m_strPassword}, {kServerEdit, &m_strServer}};
    for (const auto& [id, text] : fields) {
        if (save)
            *text = GetDlgItemText(id);
        else
            SetDlgItemText(id, *text);
    }
    return true;
}

bool CAdvSyncMLPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    // The password is masked and kept out of the clipboard and of screen readers' echo.
    if (auto* password = qobject_cast<QLineEdit*>(GetDlgItem(kPasswordEdit)))
        password->setEchoMode(QLineEdit::Password);
    if (!forTesters()) {
        ShowDlgItem(kServerLabel, false);
        ShowDlgItem(kServerEdit, false);
    } else {
        SetControlText(kServerLabel, u"Server URI"_qs);
    }
    for (const std::uint32_t id : {kUserEdit, kPasswordEdit, kServerEdit}) {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            QObject::connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    }
    Load();
    return true;
}

void CAdvSyncMLPage::Load()
{
    if (!m_pSetupCollection)
        return;
    const syncmodel::CSyncMLSetup* record = m_pSetupCollection->GetSyncMLSetup();
    m_strUserName = record->GetAuthUserName();
    m_strPassword = record->GetAuthPassword();
    if (forTesters())
        m_strServer = record->GetServerLocURI();
    UpdateData(false);
}

bool CAdvSyncMLPage::Save()
{
    if (!m_pSetupCollection)
        return true;
    UpdateData(true);
    syncmodel::CSyncMLSetup* record = m_pSetupCollection->GetSyncMLSetup();
    std::uint32_t refused = 0;
    if (!record->SetAuthUserName(m_strUserName))
        refused = kUserEdit;
    else if (!record->SetAuthPassword(m_strPassword))
        refused = kPasswordEdit;
    else if (forTesters() && !record->SetServerLocURI(m_strServer))
        refused = kServerEdit;
    if (refused == 0)
        return true;
    if (m_pSheet && m_pSheet->GetActivePage() != this)
        m_pSheet->SetActivePage(this);
    ShowTooLongMessage(window(), kLongestText);
    if (QWidget* edit = GetDlgItem(refused))
        edit->setFocus();
    return false;
}

int CAdvSyncMLPage::OnWizardNext()
{
    if (!Save())
        return syncdialogs::kWizardStay;
    return CKavrelPropertyPage::OnWizardNext();
}

bool CAdvSyncMLPage::OnApply()
{
    return Save() && CKavrelPropertyPage::OnApply();
}

} // namespace quenlo2
