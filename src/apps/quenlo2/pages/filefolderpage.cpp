#include "quenlo2/pages/filefolderpage.h"

#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/folders.h"
#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/results.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace quenlo2 {

namespace {

/// The size limits of the box, in kilobytes; others load as the first and save as 100.
constexpr std::int32_t kSizes[] = {100, 512, 1024, 2560, 5120, 10240};
constexpr std::uint32_t kFirstSizeString = 20119;
constexpr std::uint32_t kBrowseTitle = 20118;
constexpr std::uint32_t kMissingFolder = 20234;
constexpr std::uint32_t kMissingFolderPlain = 20230;
constexpr std::uint32_t kIncomplete = 20231;
constexpr std::uint32_t kFallbackMessage = 20094;
/// The folder of the files on either side. Its string would be 20125, which the log viewer's
/// texts in the same module use for the files side.
const QString kFolderName = u"Briefcase"_qs;

int sizeIndexOf(std::int32_t kilobytes)
{
    for (int i = 0; i < int(std::size(kSizes)); ++i) {
        if (kSizes[i] == kilobytes)
            return i;
    }
    return 0;
}

std::int32_t sizeOfIndex(int index)
{
    return index >= 0 && index < int(std::size(kSizes)) ? kSizes[index] : kSizes[0];
}

QString firstNonEmpty(std::initializer_list<std::uint32_t> ids)
{
    for (const std::uint32_t id : ids) {
        const QString text = syncdialogs::LoadResourceString(id);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

QString ExpandFolderPath(const QString& text, const QString& profile)
{
    if (QDir::isAbsolutePath(text))
        return text;
    QString relative = text;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return profile + u'/' + relative;
}

QString MakeProfileRelative(const QString& path, const QString& profile)
{
    // Only the profile folder itself or a folder inside it, never a sibling whose name merely
    // begins with the same text.
    if (profile.isEmpty() || !path.startsWith(profile))
        return path;
    const QString rest = path.mid(profile.size());
    if (!rest.isEmpty() && !rest.startsWith(u'/'))
        return path;
    QString relative = rest;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return relative;
}

CFileFolderPage::CFileFolderPage()
    : CKavrelPropertyPage(kPageId)
{}

syncmodel::CFileFolderSetup* CFileFolderPage::record()
{
    return m_pSetupCollection ? m_pSetupCollection->GetFileFolderSetup() : nullptr;
}

QString CFileFolderPage::profileFolder() const
{
    return platform::knownFolder(platform::Folder::Home);
}

QString CFileFolderPage::folderName() const
{
    return kFolderName;
}

void CFileFolderPage::RegisterControls()
{
    AddButton(kBrowseButton, 9012, 9013);
    AddStaticText(20802, 5);
    AddStaticText(20803, 3);
    AddStaticText(20804, 4, true);
    AddStaticText(20813, 4, true);
    AddStaticText(20822, 4);
    AddStaticText(kPhoneFolderText, 3);
    AddComboBox(kMemoryBox, m_memoryBox);
    AddComboBox(kSizeBox, m_sizeBox);
    AddCheckButton(kFilterBox);
    SkipControl(kFolderEdit);
}

bool CFileFolderPage::DoDataExchange(bool save)
{
    ExchangeCheck(save, kFilterBox, m_bFilterEnabled);
    if (save)
        m_strPcFolderText = GetDlgItemText(kFolderEdit);
    else
        SetDlgItemText(kFolderEdit, m_strPcFolderText);
    return true;
}

bool CFileFolderPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    for (int i = 0; i < int(std::size(kSizes)); ++i)
        m_sizeBox.AddString(syncdialogs::LoadResourceString(kFirstSizeString + std::uint32_t(i)));
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kFolderEdit)))
        QObject::connect(edit, &QLineEdit::textEdited, this, [this] { OnFolderTextChange(); });
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(kMemoryBox)))
        QObject::connect(box, &QComboBox::activated, this, [this] { OnMemoryChange(); });
    return true;
}

bool CFileFolderPage::HasFolderSettings()
{
    const syncmodel::CFileFolderSetup* folders = record();
    return folders && !folders->GetPCLocation().isEmpty() && !folders->GetPhoneLocation().isEmpty()
           && !folders->GetSerialNumber().isEmpty();
}

std::int32_t CFileFolderPage::SetDefaults(const QString& serial)
{
    syncmodel::CFileFolderSetup* setup = record();
    if (!setup)
        return syncmodel::E_FAIL;
    const QString documents = platform::knownFolder(platform::Folder::Documents);
    if (!documents.isEmpty())
        setup->SetPCLocation(documents + u'/' + folderName());
    setup->SetFilterEnabled(1);
    setup->SetFilterSize(kSizes[0]);
    QString phonePath;
    std::int16_t type = syncmodel::kUnknownMemory;
    CPhoneMemoryLister::ChooseDefaultMemory(serial, folderName(), phonePath, type);
    setup->SetMemoryType(type);
    setup->SetPhoneLocation(phonePath);
    setup->SetSerialNumber(serial);
    return 1;
}

void CFileFolderPage::ListMemories()
{
    m_memories = CPhoneMemoryLister::ListMemories(m_pSetupCollection->m_strDeviceId);
    m_memoryBox.ResetContent();
    for (std::size_t i = 0; i < m_memories.memories.size(); ++i) {
        syncmodel::CMemoryData& memory = *m_memories.memories[i];
        memory.SetPosition(std::int32_t(i));
        const int item = m_memoryBox.AddString(memory.GetName());
        if (item >= 0)
            m_memoryBox.SetItemData(item, int(i));
    }
    m_memoryBox.SetCurSel(0);
    m_bMemoriesListed = true;
}

bool CFileFolderPage::OnSetActive()
{
    const bool result = CKavrelPropertyPage::OnSetActive();
    syncmodel::CFileFolderSetup* setup = record();
    if (setup
        && (setup->GetSerialNumber().isEmpty() || setup->GetPCLocation().isEmpty()
            || setup->GetPhoneLocation().isEmpty())) {
        SetDefaults(m_pSetupCollection->m_strDeviceId);
    }
    if (m_pSetupCollection && m_memories.memories.empty())
        ListMemories();
    ExchangeSettings(false);
    OnFilterCheck();
    ShowPhoneFolder();
    if (m_memoryBox.GetCount() <= 1)
        EnableDlgItem(kMemoryBox, false);
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return result;
}

const syncmodel::CMemoryData* CFileFolderPage::selectedMemory()
{
    const int item = m_memoryBox.GetCurSel();
    if (item < 0)
        return nullptr;
    const int index = m_memoryBox.GetItemData(item).toInt();
    return index >= 0 && index < int(m_memories.memories.size())
               ? m_memories.memories[std::size_t(index)].get()
               : nullptr;
}

void CFileFolderPage::ShowPhoneFolder()
{
    const syncmodel::CMemoryData* memory = selectedMemory();
    SetDlgItemText(kPhoneFolderText,
                   memory ? memory->GetFolderPath(folderName(), m_memories.deviceKind) : QString());
    UpdateData(false);
}

void CFileFolderPage::ExchangeSettings(bool save)
{
    if (save)
        saveSettings();
    else
        loadSettings();
}

void CFileFolderPage::loadSettings()
{
    syncmodel::CFileFolderSetup* setup = record();
    if (!setup)
        return;
    m_strPcFolder = setup->GetPCLocation();
    m_strPcFolderText = MakeProfileRelative(m_strPcFolder, profileFolder());
    int chosen = 0;
    for (const auto& memory : m_memories.memories) {
        if (memory->GetFolderPath(folderName(), m_memories.deviceKind) == setup->GetPhoneLocation()
            && memory->GetMemoryType() == setup->GetMemoryType()) {
            chosen = memory->GetPosition();
            break;
        }
    }
    m_memoryBox.SetCurSel(chosen);
    ShowPhoneFolder();
    m_bFilterEnabled = setup->GetFilterEnabled() ? 1 : 0;
    m_sizeBox.SetCurSel(sizeIndexOf(setup->GetFilterSize()));
    UpdateData(false);
}

void CFileFolderPage::saveSettings()
{
    syncmodel::CFileFolderSetup* setup = record();
    if (!setup)
        return;
    UpdateData(true);
    setup->SetPCLocation(m_strPcFolder);
    if (const syncmodel::CMemoryData* memory = selectedMemory()) {
        setup->SetMemoryType(memory->GetMemoryType());
        setup->SetPhoneLocation(memory->GetFolderPath(folderName(), m_memories.deviceKind));
    }
    setup->SetFilterEnabled(m_bFilterEnabled);
    setup->SetFilterSize(sizeOfIndex(m_sizeBox.GetCurSel()));
}

bool CFileFolderPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kFilterBox) {
        OnFilterCheck();
        return true;
    }
    if (id == kBrowseButton) {
        OnBrowse();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

void CFileFolderPage::OnFilterCheck()
{
    UpdateData(true);
    EnableDlgItem(kSizeBox, GetChildrenEnabled() && m_bFilterEnabled);
}

void CFileFolderPage::OnFolderTextChange()
{
    UpdateData(true);
    m_strPcFolder = ExpandFolderPath(m_strPcFolderText, profileFolder());
}

void CFileFolderPage::OnBrowse()
{
    QFileDialog dialog(window(), syncdialogs::LoadResourceString(kBrowseTitle), m_strPcFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A child of the page, so that a sheet closed from outside closes it too.
    if (RunChildFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    if (chosen.isEmpty())
        return;
    m_strPcFolder = QDir::cleanPath(chosen);
    m_strPcFolderText = MakeProfileRelative(m_strPcFolder, profileFolder());
    UpdateData(false);
}

void CFileFolderPage::OnMemoryChange()
{
    UpdateData(true);
    ShowPhoneFolder();
}

void CFileFolderPage::activateHere()
{
    if (m_pSheet && m_pSheet->GetActivePage() != this)
        m_pSheet->SetActivePage(this);
}

bool CFileFolderPage::ValidateFolders()
{
    UpdateData(true);
    if (!GetChildrenEnabled())
        return true;
    while (m_strPcFolder.size() > 1 && m_strPcFolder.endsWith(u'/'))
        m_strPcFolder.chop(1);
    const bool complete = !GetDlgItemText(kPhoneFolderText).isEmpty() && !m_strPcFolder.isEmpty()
                          && !m_strPcFolderText.isEmpty();
    if (complete) {
        if (QFileInfo(m_strPcFolder).isDir())
            return true;
        activateHere();
        if (QWidget* edit = GetDlgItem(kFolderEdit))
            edit->setFocus();
        const QString format = syncdialogs::LoadResourceString(kMissingFolder);
        ShowPageMessage(window(), !format.isEmpty()
                                      ? platform::formatMessage(format, m_strPcFolderText)
                                      : firstNonEmpty({kMissingFolderPlain, kFallbackMessage}));
        return true;
    }
    activateHere();
    const bool pcMissing = m_strPcFolder.isEmpty() || m_strPcFolderText.isEmpty();
    if (QWidget* focus = GetDlgItem(pcMissing ? kFolderEdit : kMemoryBox))
        focus->setFocus();
    ShowPageMessage(window(), firstNonEmpty({kIncomplete, kFallbackMessage}));
    return false;
}

bool CFileFolderPage::OnApply()
{
    if (!ValidateFolders())
        return false;
    ExchangeSettings(true);
    return CKavrelPropertyPage::OnApply();
}

int CFileFolderPage::OnWizardNext()
{
    if (!OnApply())
        return syncdialogs::kWizardStay;
    return CKavrelPropertyPage::OnWizardNext();
}

bool CFileFolderPage::OnKillActive()
{
    ExchangeSettings(true);
    return CKavrelPropertyPage::OnKillActive();
}

} // namespace quenlo2
