#include "quenlo2/pages/outlook/outlookpage.h"

#include "quenlo2/pages/outlook/advoutlookdlg.h"

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/outlookdefaults.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "mapi/helper/mapihelper.h"
#include "syncmodel/results.h"

#include <QApplication>
#include <QComboBox>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kTitleLabel = 20785;
constexpr std::uint32_t kTextLabel = 20781;
constexpr std::uint32_t kProfileLabel = 20787;
constexpr std::uint32_t kStringNoFolders = 13007;
constexpr std::uint32_t kStringNoProfile = 9002;
constexpr std::uint32_t kStringProfileUnusable = 20099;
constexpr std::uint32_t kStringFolderMissing = 20100;
constexpr std::uint32_t kStringNoMapi = 13014;
constexpr int kTitleFont = 5;
constexpr int kTextFont = 3;
constexpr int kInteractive = 1;

} // namespace

COutlookPage::COutlookPage()
    : CKavrelPropertyPage(kPageId)
    , m_helper(std::make_unique<mapi::CMapiHelper>())
{
    m_helper->Initialise();
}

COutlookPage::~COutlookPage()
{
    m_helper->UnInitialise();
}

bool COutlookPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    FillProfileList();
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kProfileCombo)))
        QObject::connect(combo, &QComboBox::activated, this, [this](int) { OnProfileChanged(); });
    return true;
}

void COutlookPage::FillProfileList()
{
    QStringList profiles;
    int defaultIndex = -1;
    if (m_helper->GetProfiles(profiles, defaultIndex) < 0) {
        m_profiles.SetCurSel(0);
        return;
    }
    for (const QString& profile : profiles)
        m_profiles.AddString(profile);
    m_profiles.SetCurSel(defaultIndex >= 0 ? defaultIndex : 0);
}

bool COutlookPage::OnSetActive()
{
    const bool shown = CKavrelPropertyPage::OnSetActive();
    ExchangeProfile(false);
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return shown;
}

bool COutlookPage::OnApply()
{
    if (!ValidateProfile())
        return false;
    ExchangeProfile(true);
    return true;
}

int COutlookPage::OnWizardNext()
{
    if (!ValidateProfile())
        return syncdialogs::kWizardStay;
    ExchangeProfile(true);
    return CKavrelPropertyPage::OnWizardNext();
}

std::int32_t COutlookPage::PrepareSetup(int version, int flags)
{
    if (!m_pSetupCollection)
        return syncmodel::E_FAIL;
    // The defaults are prepared before the page has a window: their boxes then stand over the
    // window the user works in.
    QWidget* owner = window() ? window() : QApplication::activeWindow();
    return PrepareOutlookSetup(*m_pSetupCollection, m_helper.get(), version, flags & kInteractive,
                               owner);
}

std::int32_t COutlookPage::AddPropertyRules(int version)
{
    if (!m_pSetupCollection)
        return syncmodel::E_FAIL;
    return AddContactPropertyRules(kPimOutlook, version, *m_pSetupCollection);
}

std::int32_t COutlookPage::GetDataTypeMask()
{
    return std::int32_t(kOutlookDataTypes);
}

void COutlookPage::RegisterControls()
{
    AddStaticText(kTitleLabel, kTitleFont, false);
    AddStaticText(kTextLabel, kTextFont, true);
    AddStaticText(kProfileLabel, kTextFont, false);
    AddComboBox(kProfileCombo, m_profiles);
    AddButton(kAdvancedButton, 9012, 9013);
}

bool COutlookPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kAdvancedButton) {
        OnAdvanced();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

void COutlookPage::OnAdvanced()
{
    if (!m_pSetupCollection)
        return;
    syncmodel::COutlook2Setup& outlook = *m_pSetupCollection->GetOutlook2Setup();
    const QString chosen = m_profiles.GetSelectedText();
    if (chosen != outlook.GetProfile())
        outlook.SetProfile(chosen);
    ShowPageMessage(window(), RunAdvancedDialog(outlook), kPageTaskModalMessageType);
}

QString COutlookPage::RunAdvancedDialog(const syncmodel::COutlook2Setup& outlook)
{
    if (!m_helper || !m_helper->IsInitialised())
        return LoadPageString(kStringNoMapi);
    const QString profile = outlook.GetProfile();
    if (profile.isEmpty())
        return LoadPageString(kStringNoProfile);
    const QString password = outlook.GetPassword();
    if (m_helper->Logon(reinterpret_cast<const char16_t*>(profile.utf16()),
                        reinterpret_cast<const char16_t*>(password.utf16()), false, true)
        < 0)
        return LoadPageString(kStringNoFolders);
    CAdvOutlookDlg dialog(m_pSetupCollection, m_helper.get(), window());
    RunChildDialog(&dialog);
    m_helper->Logoff(true);
    return {};
}

void COutlookPage::ExchangeProfile(bool store)
{
    if (!m_pSetupCollection)
        return;
    syncmodel::COutlook2Setup& outlook = *m_pSetupCollection->GetOutlook2Setup();
    if (store) {
        UpdateData(true);
        outlook.SetProfile(m_profiles.GetSelectedText());
    } else {
        m_profiles.SelectExact(0, outlook.GetProfile());
        UpdateData(false);
    }
}

bool COutlookPage::ValidateProfile()
{
    if (!m_pSetupCollection)
        return false;
    UpdateData(true);
    const QString profile = m_profiles.GetSelectedText();
    // A computer without a profile has no folders to choose either: the user is told to set
    // Outlook up, not sent to the folders.
    if (profile.isEmpty()) {
        ShowPageMessage(window(), LoadPageString(kStringNoProfile));
        return false;
    }
    syncmodel::COutlook2Setup& outlook = *m_pSetupCollection->GetOutlook2Setup();
    if (profile != outlook.GetProfile()) {
        const std::int32_t found =
            FindDefaultFolders(*m_pSetupCollection, m_helper.get(), profile, QString());
        if (found < 0) {
            QString text;
            if (found == syncmodel::E_NOINTERFACE) {
                text = LoadPageString(kStringNoFolders);
                if (text.isEmpty())
                    text = LoadPageString(kStringNoProfile);
            } else {
                text = LoadPageString(kStringProfileUnusable);
            }
            ShowPageMessage(window(), text);
            outlook.RemoveAllFolders();
            return false;
        }
    }
    if (IsOutlookFolderMissing(*m_pSetupCollection)) {
        ShowPageMessage(window(), LoadPageString(kStringFolderMissing));
        return false;
    }
    return true;
}

void COutlookPage::OnProfileChanged()
{
    if (ValidateProfile())
        ExchangeProfile(true);
}

} // namespace quenlo2
