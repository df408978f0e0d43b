#include "quenlo2/pages/organizer/orgpage.h"

#include "quenlo2/pages/organizer/advorgdialog.h"
#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/organizerdefaults.h"
#include "quenlo2/pimsetup/orghelper.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/resources/formatmessage.h"
#include "quenlo2/environment/environment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kTextLabel = 20723;
constexpr std::uint32_t kFileLabel = 20696;
constexpr std::uint32_t kPasswordLabel = 20697;
constexpr std::uint32_t kTitleLabel = 20695;
constexpr int kTextFont = 3;
constexpr int kTitleFont = 5;
constexpr std::uint32_t kStringNoFile = 20094;
constexpr std::uint32_t kStringFileNotFound = 20008;
constexpr std::uint32_t kStringSectionsMissing = 8040;
constexpr std::uint32_t kStringOrganizerTitle = 8000;
constexpr std::uint32_t kStringOrganizer5Files = 20022;
constexpr std::uint32_t kStringOrganizer6Files = 20023;
using syncmodel::kPcNode;

/// The helper of each version, by the version code that it is made with.
int helperVersionOf(int majorVersion)
{
    return majorVersion == 5 ? 4 : majorVersion == 6 ? 5 : 0;
}

} // namespace

COrgPage::COrgPage()
    : CKavrelPropertyPage(kPageId)
{}

COrgPage::~COrgPage() = default;

syncmodel::COrgSetup* COrgPage::record() const
{
    return m_pSetupCollection ? m_pSetupCollection->GetOrgSetup() : nullptr;
}

int COrgPage::majorVersion() const
{
    return m_pSetupCollection ? m_pSetupCollection->m_SynchSetup.GetAppVersion(kPcNode, 0) : 0;
}

void COrgPage::RegisterControls()
{
    AddStaticText(kTextLabel, kTextFont);
    AddStaticText(kFileLabel, kTextFont, true);
    AddStaticText(kPasswordLabel, kTextFont, true);
    AddStaticText(kTitleLabel, kTitleFont);
    AddButton(kBrowseButton, 9012, 9013);
    AddButton(kAdvancedButton, 9008, 9009);
    SkipControl(kFileEdit);
    SkipControl(kPasswordEdit);
}

bool COrgPage::DoDataExchange(bool save)
{
    const auto exchange = [save](QWidget* item, QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(item);
        if (!edit)
            return;
        if (save)
            text = edit->text();
        else
            edit->setText(text);
    };
    exchange(GetDlgItem(kFileEdit), m_strFile);
    exchange(GetDlgItem(kPasswordEdit), m_strPassword);
    return true;
}

void COrgPage::watchEdits()
{
    for (const std::uint32_t id : {kFileEdit, kPasswordEdit}) {
        auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id));
        if (edit && !edit->property("watched").toBool()) {
            edit->setProperty("watched", true);
            QObject::connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(true); });
        }
    }
}

bool COrgPage::OnSetActive()
{
    ExchangeFile(false);
    if (!m_helper) {
        if (const int helperVersion = helperVersionOf(majorVersion()))
            m_helper = std::make_unique<COrgHelper>(helperVersion);
    }
    watchEdits();
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return CKavrelPropertyPage::OnSetActive();
}

bool COrgPage::OnKillActive()
{
    ExchangeFile(true);
    return CKavrelPropertyPage::OnKillActive();
}

bool COrgPage::OnApply()
{
    return Validate() && CKavrelPropertyPage::OnApply();
}

int COrgPage::OnWizardNext()
{
    if (!OnApply())
        return syncdialogs::kWizardStay;
    return CKavrelPropertyPage::OnWizardNext();
}

void COrgPage::ExchangeFile(bool store)
{
    syncmodel::COrgSetup* organizer = record();
    if (!organizer)
        return;
    if (store) {
        UpdateData(true);
        const QString before = organizer->GetFilename();
        organizer->SetFilename(m_strFile);
        organizer->SetFilePass(m_strPassword);
        // The helper keeps the file it opened first: another file is read afresh.
        if (m_helper && organizer->GetFilename() != before)
            m_helper->CloseFile();
        return;
    }
    m_strFile = organizer->GetFilename();
    m_strPassword = organizer->GetFilePass();
    UpdateData(false);
}

void COrgPage::focusFile()
{
    if (QWidget* edit = GetDlgItem(kFileEdit))
        edit->setFocus();
}

bool COrgPage::Validate()
{
    syncmodel::COrgSetup* organizer = record();
    if (!organizer)
        return false;
    ExchangeFile(true);
    const QString file = organizer->GetFilename();
    // A text longer than the record holds is refused, never cut into another file's name.
    const bool stored = file == m_strFile && organizer->GetFilePass() == m_strPassword;
    if (file.isEmpty()) {
        if (syncdialogs::CKavrelPropertySheet* sheet = GetSheet();
            sheet && sheet->GetActivePage() != this)
            sheet->SetActivePage(this);
        ShowPageMessage(window(), LoadPageString(kStringNoFile));
        focusFile();
        return false;
    }
    const QFileInfo found(file);
    if (!stored || !found.isFile() || found.fileName() == u"." || found.fileName() == u"..") {
        ShowPageMessage(window(), LoadPageString(kStringFileNotFound));
        return false;
    }
    QString missing;
    const syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    for (const CAdvOrgDialog::Row& row : CAdvOrgDialog::kRows) {
        if (!setup.IsDataTypeEnabled(row.sectionIndex))
            continue;
        const QString name = organizer->GetSection(row.sectionIndex);
        if (name.isEmpty())
            continue;
        if (m_helper)
            m_helper->SectionExists(file, organizer->GetFilePass(), name, missing, false);
        else
            missing += name + u'\n';
    }
    if (missing.isEmpty())
        return true;
    GetEnvironmentControl().ShowMessageBox(
        window(), platform::formatMessage(LoadPageString(kStringSectionsMissing), missing),
        LoadPageString(kStringOrganizerTitle), kPageMessageType);
    return false;
}

void COrgPage::OnBrowse()
{
    syncmodel::COrgSetup* organizer = record();
    if (!organizer)
        return;
    const int version = majorVersion();
    const QString filter = version == 5   ? LoadPageString(kStringOrganizer5Files)
                           : version == 6 ? LoadPageString(kStringOrganizer6Files)
                                          : QString();
    QFileDialog dialog(window());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    const QFileInfo current(organizer->GetFilename());
    if (current.dir().exists())
        dialog.setDirectory(current.dir());
    dialog.selectFile(current.fileName());
    if (RunChildFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_strFile = dialog.selectedFiles().first();
    UpdateData(false);
    ExchangeFile(true);
    SetModified(true);
}

void COrgPage::OnAdvanced()
{
    UpdateData(true);
    if (!QFileInfo(m_strFile).isFile()) {
        ShowPageMessage(window(), LoadPageString(kStringFileNotFound));
        focusFile();
        return;
    }
    // The dialog reads the sections of the file that the page shows.
    ExchangeFile(true);
    CAdvOrgDialog dialog(window());
    dialog.SetSetupCollection(m_pSetupCollection);
    dialog.SetHelper(m_helper.get());
    RunChildDialog(&dialog);
}

bool COrgPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kBrowseButton) {
        OnBrowse();
        return true;
    }
    if (id == kAdvancedButton) {
        OnAdvanced();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

std::int32_t COrgPage::PrepareSetup(int version, int)
{
    if (!m_pSetupCollection)
        return syncmodel::E_FAIL;
    return PrepareOrganizerSetup(*m_pSetupCollection, m_helper, version);
}

std::int32_t COrgPage::AddPropertyRules(int version)
{
    if (!m_pSetupCollection)
        return syncmodel::E_FAIL;
    return AddContactPropertyRules(kPimOrganizer, version, *m_pSetupCollection);
}

std::int32_t COrgPage::GetDataTypeMask()
{
    return std::int32_t(OrganizerDataTypes());
}

} // namespace quenlo2
