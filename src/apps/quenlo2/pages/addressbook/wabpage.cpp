/*
 * Runs a setup page that chooses between the default address book and a book file, and keeps the
 * choice in the setup collection's record. Activating the page loads the record into the members
 * and controls; applying, going on or leaving writes it back. m_nChoice mirrors the radio buttons,
 * while storeChoice goes by m_nUseFile, which updateControls derives from it, so updateControls
 * has to run after a change of the choice.
 */
#include "quenlo2/pages/addressbook/wabpage.h"

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/pimsetup/pimdefaults.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncmodel/results.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kTextLabel = 20728;
constexpr std::uint32_t kTitleLabel = 20729;
constexpr std::uint32_t kStringNoSuchFile = 20008;
constexpr std::uint32_t kStringFileFilter = 20057;
constexpr std::uint32_t kImageBrowse = 9012;
constexpr std::uint32_t kImageBrowseDimmed = 9013;
constexpr int kTextFont = 3;
constexpr int kTitleFont = 5;
// These are the values of m_nChoice, and DoDataExchange has to list the radio buttons in this
// order.
constexpr int kDefaultBook = 0;
constexpr int kBookFile = 1;

} // namespace

CWabPage::CWabPage()
    : CKavrelPropertyPage(kPageId)
{}

// Null without a collection, so callers check before use.
syncmodel::CWadrbSetup* CWabPage::record() const
{
    return m_pSetupCollection ? m_pSetupCollection->GetWadrbSetup() : nullptr;
}

bool CWabPage::OnSetActive()
{
    const bool shown = CKavrelPropertyPage::OnSetActive();
    loadChoice();
    if (m_pSetupCollection)
        ApplyToChildren(m_pSetupCollection->m_SynchSetup.IsContactsEnabled());
    // Runs after the other two, as it needs the loaded choice and its enabling of the file
    // controls has to follow ApplyToChildren.
    updateControls();
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return shown;
}

bool CWabPage::OnKillActive()
{
    // The result isn't used here, so a refused path doesn't keep the user on the page; OnApply is
    // where it is reported.
    storeChoice();
    return CKavrelPropertyPage::OnKillActive();
}

bool CWabPage::OnApply()
{
    // This fails only when the record refuses the path. CheckFile then looks at the disk and shows
    // its own message.
    if (!storeChoice()) {
        ShowPageMessage(window(), LoadPageString(kStringNoSuchFile));
        return false;
    }
    if (!CheckFile())
        return false;
    return CKavrelPropertyPage::OnApply();
}

int CWabPage::OnWizardNext()
{
    if (!OnApply())
        return syncdialogs::kWizardStay;
    return CKavrelPropertyPage::OnWizardNext();
}

std::int32_t CWabPage::PrepareSetup(int, int)
{
    if (!m_pSetupCollection)
        return syncmodel::E_FAIL;
    return PrepareAddressBookSetup(*m_pSetupCollection);
}

std::int32_t CWabPage::AddPropertyRules(int version)
{
    if (!m_pSetupCollection)
        return syncmodel::E_FAIL;
    return AddContactPropertyRules(kPimAddressBook, version, *m_pSetupCollection);
}

std::int32_t CWabPage::GetDataTypeMask()
{
    return std::int32_t(kAddressBookDataTypes);
}

void CWabPage::RegisterControls()
{
    AddStaticText(kTextLabel, kTextFont, false);
    AddStaticText(kTitleLabel, kTitleFont, false);
    AddButton(kBrowseButton, kImageBrowse, kImageBrowseDimmed);
    AddRadioButton(kDefaultBookRadio);
    AddRadioButton(kFileRadio);
    SkipControl(kFileEdit);
}

bool CWabPage::DoDataExchange(bool save)
{
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kFileEdit))) {
        if (save)
            m_strFile = edit->text();
        else
            edit->setText(m_strFile);
    }
    ExchangeRadio(save, {kDefaultBookRadio, kFileRadio}, m_nChoice);
    return true;
}

bool CWabPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kBrowseButton) {
        OnBrowse();
        return true;
    }
    if (id == kDefaultBookRadio || id == kFileRadio) {
        SetModified(true);
        // Brings the clicked choice into m_nChoice, which updateControls reads.
        UpdateData(true);
        updateControls();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

void CWabPage::updateControls()
{
    if (m_nChoice == kBookFile) {
        m_nUseFile = 1;
        EnableDlgItem(kFileEdit, GetChildrenEnabled());
        EnableDlgItem(kBrowseButton, GetChildrenEnabled());
    } else if (m_nChoice == kDefaultBook) {
        m_nUseFile = 0;
        EnableDlgItem(kFileEdit, false);
        EnableDlgItem(kBrowseButton, false);
    }
}

void CWabPage::loadChoice()
{
    syncmodel::CWadrbSetup* book = record();
    if (!book)
        return;
    m_strFile = book->GetWabfile();
    m_nUseFile = book->GetWabIdentity();
    // An identity other than 1 counts as the default book.
    m_nChoice = m_nUseFile == 1 ? kBookFile : kDefaultBook;
    UpdateData(false);
}

bool CWabPage::storeChoice()
{
    syncmodel::CWadrbSetup* book = record();
    // No record means nothing to store, which counts as success.
    if (!book)
        return true;
    UpdateData(true);
    if (!m_nUseFile) {
        // The path isn't written in this case, only the identity.
        book->SetWabIdentity(0);
        return true;
    }
    book->SetWabIdentity(1);
    return book->SetWabfile(m_strFile);
}

bool CWabPage::CheckFile()
{
    if (m_nChoice != kBookFile || m_strFile.isEmpty())
        return true;
    // A folder of that name isn't enough, as isFile is false for it.
    if (QFileInfo(m_strFile).isFile())
        return true;
    ShowPageMessage(window(), LoadPageString(kStringNoSuchFile));
    return false;
}

void CWabPage::OnBrowse()
{
    QFileDialog dialog(window());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(LoadPageString(kStringFileFilter));
    if (RunChildFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_strFile = dialog.selectedFiles().first();
    // Writes the new path into the edit. Reading the controls first would replace it with the old
    // text.
    UpdateData(false);
    updateControls();
    SetModified(true);
}

} // namespace quenlo2
