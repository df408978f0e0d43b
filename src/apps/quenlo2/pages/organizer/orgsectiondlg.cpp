#include "quenlo2/pages/organizer/orgsectiondlg.h"

#include "quenlo2/pimsetup/orghelper.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include <QTreeWidget>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kTextLabel = 20730;
constexpr int kTextFont = 0;
constexpr std::uint32_t kStringNoSection = 20117;
/// The modes with which a browser of the sections opens the file.
constexpr std::int32_t kBrowseModes[] = {5, 2};

} // namespace

COrgSectionDlg::COrgSectionDlg(QWidget* parent)
    : CKavrelDialog(kTemplateId, parent)
{}

void COrgSectionDlg::RegisterControls()
{
    AddStaticText(kTextLabel, kTextFont);
    AddButton(kOk, 35006);
    AddButton(kCancel, 34005);
    AddButton(kHelp, 34015);
}

bool COrgSectionDlg::OpenSectionFile(std::int32_t type)
{
    m_nType = type;
    if (!m_pHelper || !m_pSetups || !m_pHelper->IsLoaded() || !m_pHelper->HasSession()
        || m_pHelper->HasOpenFile())
        return false;
    const syncmodel::COrgSetup& organizer = *m_pSetups->GetOrgSetup();
    m_pHelper->OpenFile(organizer.GetFilename(), organizer.GetFilePass(), kBrowseModes[0],
                        kBrowseModes[1]);
    return m_pHelper->HasOpenFile();
}

QTreeWidget* COrgSectionDlg::tree() const
{
    return qobject_cast<QTreeWidget*>(GetDlgItem(kSectionTree));
}

bool COrgSectionDlg::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    QTreeWidget* sections = tree();
    if (!sections)
        return true;
    sections->setHeaderHidden(true);
    // The tree only lists: nothing opens or closes, and a double click chooses nothing.
    sections->setItemsExpandable(false);
    sections->setExpandsOnDoubleClick(false);
    sections->setRootIsDecorated(false);
    if (m_pHelper && m_pHelper->IsLoaded())
        m_pHelper->FillSectionTree(*sections, m_nType);
    if (sections->topLevelItemCount() == 0) {
        EnableDlgItem(kOk, false);
        new QTreeWidgetItem(sections, {LoadPageString(kStringNoSection)});
        sections->setEnabled(false);
    }
    sections->setCurrentItem(sections->topLevelItem(0));
    return true;
}

void COrgSectionDlg::OnOK()
{
    QTreeWidget* sections = tree();
    if (sections && sections->isEnabled() && sections->topLevelItemCount() > 0) {
        m_strSelected.clear();
        if (const QTreeWidgetItem* caret = sections->currentItem())
            m_strSelected = caret->text(0);
    }
    CKavrelDialog::OnOK();
}

} // namespace quenlo2
