// The Outlook folders and the data type page on an X screen, clicked with xdotool: a contacts
// folder one level down is opened and chosen in the folder browser, and unticking a kind of
// data on the data type page counts the wizard's steps down.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/datatype/datatypepage.h"
#include "quenlo2/pages/outlook/advoutlookdlg.h"
#include "quenlo2/pages/outlook/mapibrowsedlg.h"
#include "quenlo2/pages/outlook/outlookpage.h"
#include "quenlo2/pages/pagecollection.h"

#include "mapi/helper/mapifolder.h"
#include "support/modal.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include "mapiprofiles.h"

#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

using namespace quenlo2;
using support::clickLater;
using syncdialogs::CKavrelPropertySheet;

namespace {

/// Clicks the tree item's text.
void clickItem(QTreeWidget& tree, QTreeWidgetItem* item, int clicks = 1)
{
    const QRect area = tree.visualItemRect(item);
    clickLater(tree.viewport(), QPoint(area.left() + 30, area.center().y()), clicks);
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    return nullptr;
}

class PagesOnScreen : public pagestest::PagesTest
{
};

} // namespace

TEST_F(PagesOnScreen, AContactsFolderOneLevelDownIsOpenedAndChosen)
{
    ASSERT_TRUE(pagestest::vmapi({u"create"_qs, u"Work"_qs, u"--default"_qs}));
    ASSERT_TRUE(pagestest::addFolder(u"Work"_qs, u"Family"_qs, u"IPF.Contact"_qs, u"Contacts"_qs));
    setups.SetPimApplication(kPimOutlook).SetDeviceProtocol(kProtocolSyncML);
    setups.m_dwDeviceDataTypes = setups.m_dwPcDataTypes = 0xDF;
    setups.m_dwEmailFolders = 0xF;
    COutlookPage page;
    page.SetSetupCollection(&setups);
    ASSERT_EQ(page.PrepareSetup(12, 1), syncmodel::S_OK);
    CKavrelPropertySheet sheet(nullptr, 20001);
    sheet.SetWizardMode();
    syncdialogs::AddPageToSheet(sheet, &page);

    QString chosenPath;
    bool folderTaken = false;
    // The wizard's answer lasts until the folders dialog has closed again.
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        clickLater(page.GetDlgItem(COutlookPage::kAdvancedButton));
        EXPECT_TRUE(support::waitUntil([&] { return folderTaken && !page.GetRunningChildDialog(); },
                                       std::chrono::seconds(30)));
        sheet.PressButton(syncdialogs::CKavrelControlConverter::kCancel);
    });
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        auto* folders = dynamic_cast<CAdvOutlookDlg*>(page.GetRunningChildDialog());
        ASSERT_TRUE(folders);
        clickLater(folders->GetDlgItem(CAdvOutlookDlg::kRows[CAdvOutlookDlg::kContactsRow].browse));
        auto* edit = qobject_cast<QLineEdit*>(
            folders->GetDlgItem(CAdvOutlookDlg::kRows[CAdvOutlookDlg::kContactsRow].edit));
        EXPECT_TRUE(support::waitUntil([&] { return edit->text().endsWith(u"Family"_qs); },
                                       std::chrono::seconds(10)));
        chosenPath = edit->text();
        support::saveScreen(u"quenlo2-screen-outlook-folders"_qs);
        folderTaken = true;
        clickLater(folders->GetDlgItem(syncdialogs::IDOK));
        EXPECT_TRUE(support::waitUntilClosed(window))
            << "the folders dialog stayed open after the click on OK";
    });
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        auto* tree = window.findChild<QTreeWidget*>();
        ASSERT_TRUE(tree);
        QTreeWidgetItem* contacts = childNamed(tree->topLevelItem(0), u"Contacts"_qs);
        ASSERT_TRUE(contacts);
        // A double click opens the level, which is read only then.
        clickItem(*tree, contacts, 2);
        ASSERT_TRUE(support::waitUntil([&] { return childNamed(contacts, u"Family"_qs); },
                                       std::chrono::seconds(10)));
        QTreeWidgetItem* family = childNamed(contacts, u"Family"_qs);
        clickItem(*tree, family);
        EXPECT_TRUE(support::waitUntil([&] { return tree->currentItem() == family; }));
        support::saveScreen(u"quenlo2-screen-outlook-browser"_qs);
        auto* browser = dynamic_cast<CMAPIBrowseDlg*>(
            dynamic_cast<CAdvOutlookDlg*>(page.GetRunningChildDialog())->GetRunningChildDialog());
        ASSERT_TRUE(browser);
        EXPECT_TRUE(browser->GetDlgItem(syncdialogs::IDOK)->isEnabled());
        clickLater(browser->GetDlgItem(syncdialogs::IDOK));
        EXPECT_TRUE(support::waitUntilClosed(window))
            << "the folder browser stayed open after the click on OK";
    });
    EXPECT_EQ(sheet.DoModal(), syncdialogs::IDCANCEL);
    EXPECT_EQ(chosenPath, u"Personal Folders\\Contacts\\Family"_qs);
    EXPECT_EQ(setups.GetOutlook2Setup()->FindFolder(mapi::FolderKind::Contacts)->GetFolderName(),
              u"Personal Folders\\Contacts\\Family"_qs);
}

TEST_F(PagesOnScreen, UntickingAKindOfDataCountsTheWizardsStepsDown)
{
    setups.SetPimApplication(kPimOutlook).SetDeviceProtocol(kProtocolSyncML);
    setups.m_dwDeviceDataTypes = 0xDF | 0x20 | 0x10000;
    setups.m_dwPcDataTypes = 0xDF;
    setups.m_dwEmailFolders = 0xF;
    setups.m_SynchSetup.ModifyDataTypes(0xFF, 0);
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kFiles, 1);
    CPageCollection pages;
    CDataTypePage page(&pages, CDataTypePage::kWizardTemplate);
    page.Construct(CDataTypePage::kWizardTemplate, 20001);
    page.SetSetupCollection(&setups);
    CKavrelPropertySheet sheet(nullptr, 20001);
    sheet.SetWizardMode();
    syncdialogs::AddPageToSheet(sheet, &page);
    QString caption;
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        clickLater(page.GetDlgItem(CDataTypePage::kEmailBox));
        EXPECT_TRUE(support::waitUntil([&] { return !setups.m_SynchSetup.IsEmailEnabled(); },
                                       std::chrono::seconds(10)));
        caption = sheet.UpdateStepCaption();
        support::saveScreen(u"quenlo2-screen-datatypes"_qs);
        sheet.PressButton(syncdialogs::CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(sheet.DoModal(), syncdialogs::IDCANCEL);
    EXPECT_EQ(caption, u"Step 1 of 7"_qs);
}
