/*
 * Edits the names of the Organizer sections that hold each type of data, one table row per type.
 * Opening the dialog lays out the permitted rows and turns the record's section names into display
 * names; m_strSections holds the texts between the edits and the record. OK turns them back into
 * section names, and writes them only after each enabled row has a name and its section has been
 * looked up. The caller supplies the setup collection and the helper, and either may be null.
 */
#include "quenlo2/pages/organizer/advorgdialog.h"

#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/organizer/orgsectiondlg.h"
#include "quenlo2/pimsetup/orghelper.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/resources/formatmessage.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QLineEdit>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kTextLabel = 20727;
constexpr int kTextFont = 1;
constexpr int kLabelFont = 0;
constexpr std::uint32_t kStringNamesMissing = 8041;
constexpr std::uint32_t kStringSectionsMissing = 8040;
constexpr std::uint32_t kStringOrganizerTitle = 8000;

} // namespace

// Each mask is 1 shifted left by the section index: index 4 gives 0x10 and 7 gives 0x80. The two
// must agree, since arrangeRows tests the mask and isEnabled the index. The row number is not the
// index: the notes are row 5 with index 7.
const std::array<CAdvOrgDialog::Row, CAdvOrgDialog::kRowCount> CAdvOrgDialog::kRows = {{
    {0x1, 20667, 20635, 20637, COrgHelper::kAppointmentSections, 0, 20035},
    {0x2, 20668, 20640, 20643, COrgHelper::kEventSections, 1, 20036},
    {0x4, 20669, 20641, 20644, COrgHelper::kAnniversarySections, 2, 20038},
    {0x8, 20671, 20642, 20645, COrgHelper::kToDoSections, 3, 20037},
    {0x10, 20670, 20636, 20638, COrgHelper::kContactSections, 4, 20034},
    {0x80, 20688, 20689, 20690, COrgHelper::kNoteSections, 7, 20055},
}};

CAdvOrgDialog::CAdvOrgDialog(QWidget* parent)
    : CKavrelDialog(kTemplateId, parent)
{}

void CAdvOrgDialog::RegisterControls()
{
    for (const Row& row : kRows)
        AddButton(row.browseButton, 9012, 9013);
    AddButton(kOk, 35006);
    AddButton(kCancel, 34005);
    AddButton(kHelp, 34015);
    for (const Row& row : kRows)
        AddStaticText(row.label, kLabelFont, true);
    AddStaticText(kTextLabel, kTextFont);
    for (const Row& row : kRows)
        SkipControl(row.edit);
}

bool CAdvOrgDialog::isEnabled(int row) const
{
    return m_pSetups && m_pSetups->m_SynchSetup.IsDataTypeEnabled(kRows[row].sectionIndex);
}

/// Shows the rows of the data types that phone, application and administrator allow, the
/// rows below closing up.
void CAdvOrgDialog::arrangeRows()
{
    if (!m_pSetups)
        return;
    // This decides whether a row appears at all; whether a visible row can be edited depends on
    // isEnabled.
    const std::uint32_t visible = m_pSetups->m_dwDeviceDataTypes & m_pSetups->m_dwPcDataTypes
                                  & ~CAdminSettings().GetDisabledDataTypes();
    m_neighbourhood.SetDialog(window());
    m_neighbourhood.RemoveAllControls();
    for (const Row& row : kRows) {
        m_neighbourhood.AddControl(row.label, row.dataTypes, 1);
        m_neighbourhood.AddControl(row.edit, row.dataTypes, 2);
        m_neighbourhood.AddControl(row.browseButton, row.dataTypes, 3);
    }
    for (const Row& row : kRows) {
        if (visible & row.dataTypes)
            m_neighbourhood.ShowGroup(row.dataTypes);
        else
            m_neighbourhood.HideGroup(row.dataTypes);
    }
    m_neighbourhood.LayoutAll();
}

bool CAdvOrgDialog::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    arrangeRows();
    const syncmodel::COrgSetup* organizer = m_pSetups ? m_pSetups->GetOrgSetup() : nullptr;
    for (int row = 0; row < kRowCount; ++row) {
        const Row& ids = kRows[row];
        for (const std::uint32_t id : {ids.edit, ids.browseButton, ids.label})
            EnableDlgItem(id, isEnabled(row));
        if (!organizer)
            continue;
        const QString name = organizer->GetSection(ids.sectionIndex);
        const QString display = m_pHelper ? m_pHelper->ToDisplayName(organizer->GetFilename(),
                                                                     organizer->GetFilePass(), name)
                                          : QString();
        // When no display name is found, the stored name is shown, so the row does not look unset.
        m_strSections[std::size_t(row)] = display.isEmpty() ? name : display;
    }
    exchangeTexts(false);
    return true;
}

void CAdvOrgDialog::exchangeTexts(bool save)
{
    for (int row = 0; row < kRowCount; ++row) {
        auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kRows[row].edit));
        if (!edit)
            continue;
        if (save)
            m_strSections[std::size_t(row)] = edit->text();
        else
            edit->setText(m_strSections[std::size_t(row)]);
    }
}

bool CAdvOrgDialog::OnCommand(std::uint32_t id, std::uint16_t code)
{
    for (int row = 0; row < kRowCount; ++row) {
        if (kRows[row].browseButton == id) {
            OnBrowseSection(row);
            return true;
        }
    }
    return CKavrelDialog::OnCommand(id, code);
}

void CAdvOrgDialog::OnBrowseSection(int row)
{
    if (!m_pHelper || !m_pSetups || row < 0 || row >= kRowCount)
        return;
    COrgSectionDlg dialog(window());
    dialog.SetHelper(m_pHelper);
    dialog.SetSetupCollection(m_pSetups);
    dialog.OpenSectionFile(kRows[row].sectionType);
    if (RunChildDialog(&dialog) != syncdialogs::IDOK)
        return;
    // The last call rewrites every edit from m_strSections, so the texts typed in other rows are
    // fetched first; otherwise choosing one section would undo them.
    exchangeTexts(true);
    m_strSections[std::size_t(row)] = dialog.GetSelectedSection();
    exchangeTexts(false);
}

QString CAdvOrgDialog::sectionNameOf(const QString& text) const
{
    // Needs m_pSetups, which OnOK has tested before it comes here.
    const syncmodel::COrgSetup* organizer = m_pSetups->GetOrgSetup();
    if (!m_pHelper)
        return text;
    return m_pHelper->ToSectionName(organizer->GetFilename(), organizer->GetFilePass(), text);
}

void CAdvOrgDialog::OnOK()
{
    // Without a setup collection there is nothing to check or store, so OK just closes the dialog.
    if (!m_pSetups) {
        CKavrelDialog::OnOK();
        return;
    }
    exchangeTexts(true);
    QString unnamed;
    for (int row = 0; row < kRowCount; ++row) {
        // All unnamed rows are gathered, one per line, so that a single message lists them. A
        // disabled row may stay empty.
        if (isEnabled(row) && m_strSections[std::size_t(row)].isEmpty())
            unnamed += LoadPageString(kRows[row].typeName) + u'\n';
    }
    const auto refuse = [this](std::uint32_t message, const QString& list) {
        GetEnvironmentControl().ShowMessageBox(
            window(), platform::formatMessage(LoadPageString(message), list),
            LoadPageString(kStringOrganizerTitle), kPageMessageType);
    };
    if (!unnamed.isEmpty()) {
        refuse(kStringNamesMissing, unnamed);
        return;
    }
    syncmodel::COrgSetup& organizer = *m_pSetups->GetOrgSetup();
    QString notFound;
    for (int row = 0; row < kRowCount; ++row) {
        if (!isEnabled(row))
            continue;
        const QString name = sectionNameOf(m_strSections[std::size_t(row)]);
        // Without a helper no section can be looked up, so the name of each enabled row joins the
        // list and OK is refused.
        if (m_pHelper)
            m_pHelper->SectionExists(organizer.GetFilename(), organizer.GetFilePass(), name,
                                     notFound, row == 0);
        else if (!name.isEmpty())
            notFound += name + u'\n';
    }
    if (!notFound.isEmpty()) {
        refuse(kStringSectionsMissing, notFound);
        return;
    }
    // Written only after both checks, so a refusal leaves the record unchanged. Disabled rows are
    // stored too, which keeps their names for later.
    for (int row = 0; row < kRowCount; ++row)
        organizer.SetSection(kRows[row].sectionIndex,
                             sectionNameOf(m_strSections[std::size_t(row)]));
    CKavrelDialog::OnOK();
}

} // namespace quenlo2
