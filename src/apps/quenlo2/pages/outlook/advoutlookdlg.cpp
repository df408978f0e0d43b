#include "quenlo2/pages/outlook/advoutlookdlg.h"

#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/pages/outlook/mapibrowsedlg.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "mapi/helper/mapifolder.h"
#include "platform/resources/formatmessage.h"

#include <QLineEdit>

namespace quenlo2 {

namespace {

namespace FolderKind = mapi::FolderKind;

constexpr std::uint32_t kIntroText = 20783;
/// "Choose a folder for %s."
constexpr std::uint32_t kRowEmptyMessage = 20098;
/// The Browse buttons' text, which their own ids' strings do not give.
constexpr std::uint32_t kBrowseText = 20682;
constexpr std::int16_t kLabelColumn = 1;
constexpr std::int16_t kEditColumn = 2;
constexpr std::int16_t kBrowseColumn = 3;
constexpr std::uint32_t kDataTypesOfRows = 0xFF;

} // namespace

const std::array<CAdvOutlookDlg::RowControls, CAdvOutlookDlg::kRowCount> CAdvOutlookDlg::kRows{{
    {FolderKind::Calendar, 20633, 20613, 20618, CMAPIBrowseDlg::kCalendar, FolderKind::Appointments,
     FolderKind::Calendar},
    {FolderKind::Todos, 20686, 20684, 20685, CMAPIBrowseDlg::kTasks, FolderKind::Todos,
     FolderKind::Todos},
    {FolderKind::Contacts, 20634, 20615, 20617, CMAPIBrowseDlg::kContacts, FolderKind::Contacts,
     FolderKind::Contacts},
    {0x80, 20691, 20692, 20693, CMAPIBrowseDlg::kNotes, FolderKind::Notes, FolderKind::Notes},
    {0x40, 20778, 20779, 20780, CMAPIBrowseDlg::kEmail, FolderKind::Inbox, FolderKind::Inbox},
}};

namespace {

/// The row that shows a folder of the record; kRowCount for the mail folders without a row.
CAdvOutlookDlg::Row rowOfFolder(std::uint16_t mask)
{
    for (int row = 0; row < CAdvOutlookDlg::kRowCount; ++row) {
        if (mask & CAdvOutlookDlg::kRows[row].addFlag)
            return CAdvOutlookDlg::Row(row);
    }
    return CAdvOutlookDlg::kRowCount;
}

} // namespace

CAdvOutlookDlg::CAdvOutlookDlg(CSetupCollection* setups, mapi::CMapiHelper* helper, QWidget* parent)
    : CKavrelDialog(kTemplateId, parent)
    , m_pSetups(setups)
    , m_pHelper(helper)
{}

void CAdvOutlookDlg::RegisterControls()
{
    for (const RowControls& row : kRows)
        AddButton(row.browse, 9012, 9013);
    AddButton(kOk, 35006);
    AddButton(kCancel, 34005);
    AddButton(kHelp, 34015);
    AddStaticText(kIntroText, 0, false);
    for (const RowControls& row : kRows) {
        AddStaticText(row.label, 0, true);
        SkipControl(row.edit);
    }
}

std::uint32_t CAdvOutlookDlg::visibleTypes() const
{
    if (!m_pSetups)
        return 0;
    const std::uint32_t supported = m_pSetups->m_dwDeviceDataTypes & m_pSetups->m_dwPcDataTypes;
    return supported & ~CAdminSettings().GetDisabledDataTypes();
}

void CAdvOutlookDlg::arrangeRows()
{
    m_neighbourhood.SetDialog(window());
    m_neighbourhood.RemoveAllControls();
    for (const RowControls& row : kRows) {
        m_neighbourhood.AddControl(row.label, row.types, kLabelColumn);
        m_neighbourhood.AddControl(row.edit, row.types, kEditColumn);
        m_neighbourhood.AddControl(row.browse, row.types, kBrowseColumn);
    }
    const std::uint32_t visible = visibleTypes();
    m_neighbourhood.HideGroup(kDataTypesOfRows & ~visible);
    m_neighbourhood.ShowGroup(visible);
    if (!m_pSetups || m_pSetups->m_dwEmailFolders == 0)
        m_neighbourhood.HideGroup(kRows[kEmailRow].types);
    m_neighbourhood.LayoutAll();
}

bool CAdvOutlookDlg::OnInitDialog()
{
    arrangeRows();
    CKavrelDialog::OnInitDialog();
    for (const RowControls& row : kRows)
        SetButtonText(row.browse, kBrowseText);
    ExchangeFolders(false);
    enableRows();
    return true;
}

bool CAdvOutlookDlg::isRowEnabled(Row row) const
{
    if (!m_pSetups)
        return false;
    const syncmodel::CSynchSetup& setup = m_pSetups->m_SynchSetup;
    switch (row) {
    case kCalendarRow:
        return setup.IsAppointmentsEnabled() || setup.IsEventsEnabled()
               || setup.IsAnniversariesEnabled();
    case kToDoRow:
        return setup.IsToDoEnabled();
    case kContactsRow:
        return setup.IsContactsEnabled();
    case kNotesRow:
        return setup.IsNotesEnabled();
    case kEmailRow:
        return setup.IsEmailEnabled();
    case kRowCount:
        break;
    }
    return false;
}

void CAdvOutlookDlg::enableRows()
{
    for (int row = 0; row < kRowCount; ++row) {
        const bool enabled = isRowEnabled(Row(row));
        for (const std::uint32_t id : {kRows[row].label, kRows[row].edit, kRows[row].browse})
            EnableDlgItem(id, enabled);
    }
}

void CAdvOutlookDlg::showRowTexts()
{
    for (int row = 0; row < kRowCount; ++row) {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kRows[row].edit)))
            edit->setText(m_rowTexts[row]);
    }
}

void CAdvOutlookDlg::takeRowTexts()
{
    for (int row = 0; row < kRowCount; ++row) {
        if (const auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kRows[row].edit)))
            m_rowTexts[row] = edit->text();
    }
}

void CAdvOutlookDlg::ExchangeFolders(bool store)
{
    if (store)
        storeFolders();
    else
        loadFolders();
}

void CAdvOutlookDlg::loadFolders()
{
    if (!m_pSetups)
        return;
    const syncmodel::COutlook2Setup& outlook = *m_pSetups->GetOutlook2Setup();
    // A later folder of a row takes the place of an earlier one.
    for (int index = 0; index < outlook.GetFolderCount(); ++index) {
        const syncmodel::COutlookFolder& folder = *outlook.GetFolder(index);
        const Row row = rowOfFolder(folder.GetDatatypeMask());
        if (row == kRowCount)
            continue;
        m_rowTexts[row] = folder.GetFolderName();
        m_rowFolders[row].m_strPath = folder.GetFolderName();
        m_rowFolders[row].m_FolderEntryID = folder.GetFolderEntryID();
        m_rowFolders[row].m_StoreEntryID = folder.GetMsgStoreEntryID();
    }
    showRowTexts();
}

void CAdvOutlookDlg::storeFolders()
{
    takeRowTexts();
    syncmodel::COutlook2Setup& outlook = *m_pSetups->GetOutlook2Setup();
    // Every row is written, hidden and disabled ones too. A record without any folder (its
    // profile's defaults were not found) gets the rows as new folders, so that what the user
    // chose here is kept.
    for (int row = 0; row < kRowCount; ++row) {
        const CFolderData& chosen = m_rowFolders[row];
        if (syncmodel::COutlookFolder* folder = outlook.FindFolder(kRows[row].findFlag)) {
            folder->SetFolderName(chosen.m_strPath);
            folder->SetMsgStoreEntryID(chosen.m_StoreEntryID, false);
            folder->SetFolderEntryID(chosen.m_FolderEntryID);
        } else {
            outlook.AddNewFolder(kRows[row].addFlag, chosen.m_strPath, chosen.m_StoreEntryID,
                                 chosen.m_FolderEntryID);
        }
    }
}

bool CAdvOutlookDlg::ValidateFolders()
{
    takeRowTexts();
    for (int row = 0; row < kRowCount; ++row) {
        if (!isRowEnabled(Row(row)) || !m_rowTexts[row].isEmpty())
            continue;
        const QString format = LoadPageString(kRowEmptyMessage);
        if (!format.isEmpty())
            ShowPageMessage(window(),
                            platform::formatMessage(format, LoadPageString(kRows[row].label)));
        return false;
    }
    return true;
}

void CAdvOutlookDlg::OnOK()
{
    if (!m_pSetups || !ValidateFolders())
        return;
    ExchangeFolders(true);
    CKavrelDialog::OnOK();
}

bool CAdvOutlookDlg::OnCommand(std::uint32_t id, std::uint16_t code)
{
    using Handler = void (CAdvOutlookDlg::*)();
    // In the order of the rows.
    static constexpr std::array<Handler, kRowCount> kBrowseHandlers{
        &CAdvOutlookDlg::OnBrowseCalendar, &CAdvOutlookDlg::OnBrowseToDo,
        &CAdvOutlookDlg::OnBrowseContacts, &CAdvOutlookDlg::OnBrowseNotes,
        &CAdvOutlookDlg::OnBrowseEmail};
    for (int row = 0; row < kRowCount; ++row) {
        if (id == kRows[row].browse) {
            (this->*kBrowseHandlers[row])();
            return true;
        }
    }
    return CKavrelDialog::OnCommand(id, code);
}

void CAdvOutlookDlg::OnBrowseCalendar()
{
    browseRow(kCalendarRow);
}

void CAdvOutlookDlg::OnBrowseToDo()
{
    browseRow(kToDoRow);
}

void CAdvOutlookDlg::OnBrowseContacts()
{
    browseRow(kContactsRow);
}

void CAdvOutlookDlg::OnBrowseNotes()
{
    browseRow(kNotesRow);
}

void CAdvOutlookDlg::OnBrowseEmail()
{
    browseRow(kEmailRow);
}

void CAdvOutlookDlg::browseRow(Row row)
{
    takeRowTexts();
    CMAPIBrowseDlg browser(m_browsedFolders, m_pHelper, kRows[row].browseKind, window());
    if (RunChildDialog(&browser) != syncdialogs::IDOK)
        return;
    const int index = browser.GetSelectedIndex();
    if (index < 0)
        return;
    m_rowFolders[row] = m_browsedFolders.GetAt(index);
    m_rowFolders[row].m_strPath = m_browsedFolders.GetFolderPath(index);
    m_rowTexts[row] = m_rowFolders[row].m_strPath;
    showRowTexts();
}

} // namespace quenlo2
