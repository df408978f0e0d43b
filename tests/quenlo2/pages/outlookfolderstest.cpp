// Outlook's folders chosen one by one: the advanced dialog of the Outlook page and its folder
// browser over the messaging stand-in, levels read only when opened, and only folders of the
// row's kind accepted.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/outlook/advoutlookdlg.h"
#include "quenlo2/pages/outlook/mapibrowsedlg.h"
#include "quenlo2/pages/outlook/outlookpage.h"

#include "mapi/helper/mapifolder.h"
#include "platform/resources/dialogtemplate.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include "mapiprofiles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

namespace FolderKind = mapi::FolderKind;

// The contacts' bit in the data type masks, the same value as the 16 in a contacts folder's mask.
constexpr std::uint32_t kContactsBit = 0x10;

// Looks only at direct children and gives null when there is none of that name. A folder that was
// never expanded has just its placeholder child, so it must be opened before its subfolders can be
// found.
QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    return nullptr;
}

// Keeps the order of the tree, so a comparison with a list checks the sorting as well.
QStringList childNames(const QTreeWidgetItem* parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(0);
    return names;
}

/// Clicks and has the posted command handled at once: a dialog that it opens has run when this
/// returns.
void click(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // A failed assertion ends only this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(button);
    button->click();
    QCoreApplication::sendPostedEvents();
}

void click(syncdialogs::CKavrelDialog& dialog, std::uint32_t id)
{
    click(dialog.GetDlgItem(id));
}

// The page runs alone in a wizard sheet over a fresh profile. inAdvancedDialog and browse nest:
// each sets a handler for the next modal dialog and then clicks the button that opens it, so the
// test's lambda runs while the dialog is open, and both helpers return after it has closed.
class OutlookFolders : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        ASSERT_TRUE(pagestest::vmapi({u"create"_qs, u"Work"_qs, u"--default"_qs}));
        // The four extra folders cover the browser's cases: a contacts folder one level down, a
        // mail folder, a folder without a class, and one without a name.
        ASSERT_TRUE(
            pagestest::addFolder(u"Work"_qs, u"Family"_qs, u"IPF.Contact"_qs, u"Contacts"_qs));
        ASSERT_TRUE(pagestest::addFolder(u"Work"_qs, u"Archive"_qs, u"IPF.Note"_qs,
                                         u"Top of Personal Folders"_qs));
        ASSERT_TRUE(pagestest::addFolder(u"Work"_qs, u"Unfiled"_qs, QString(),
                                         u"Top of Personal Folders"_qs));
        ASSERT_TRUE(pagestest::addFolder(u"Work"_qs, QString(), u"IPF.Contact"_qs,
                                         u"Top of Personal Folders"_qs));
        // Boxes are answered with 1 and their texts kept, so refusals show up in `messages`.
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                messages << text;
                return 1;
            });
        setups.SetPimApplication(kPimOutlook).SetDeviceProtocol(kProtocolSyncML);
        setups.m_dwDeviceDataTypes = 0xDF;
        setups.m_dwPcDataTypes = 0xDF;
        setups.m_dwEmailFolders = 0xF;
        page.SetSetupCollection(&setups);
        // Stores the default folders of the profile "Work" in the record; the advanced dialog
        // starts from these.
        ASSERT_EQ(page.PrepareSetup(12, 1), syncmodel::S_OK);
        sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, &page);
        ASSERT_TRUE(sheet.Create());
    }

    /// Opens the advanced dialog from the page, has `answer` work it, and waits until it closed.
    template<typename Answer>
    void inAdvancedDialog(Answer answer)
    {
        // If the dialog never opened, the handler and all its expectations would be skipped
        // without notice. This flag turns that into a failure.
        bool shown = false;
        support::whenModal([&](QDialog&) {
            shown = true;
            // The handler is given a plain QDialog window. The object with the rows and controls
            // comes from the page, which knows the child dialog that is running.
            auto* dialog = dynamic_cast<CAdvOutlookDlg*>(page.GetRunningChildDialog());
            ASSERT_TRUE(dialog);
            answer(*dialog);
        });
        // The click sends the posted command at once, so the whole life of the dialog, with
        // `answer` inside it, falls within this line.
        click(page.GetDlgItem(COutlookPage::kAdvancedButton));
        EXPECT_TRUE(shown) << messages.join(u'\n').toStdString();
    }

    /// Browses with the row's Browse button; `answer` gets the browser and its tree.
    template<typename Answer>
    void browse(CAdvOutlookDlg& dialog, CAdvOutlookDlg::Row row, Answer answer)
    {
        support::whenModal([&](QDialog& window) {
            // The browser is a child of the advanced dialog, not of the page, and so is asked for
            // there.
            auto* browser = dynamic_cast<CMAPIBrowseDlg*>(dialog.GetRunningChildDialog());
            ASSERT_TRUE(browser);
            auto* tree =
                qobject_cast<QTreeWidget*>(browser->GetDlgItem(CMAPIBrowseDlg::kFolderTree));
            ASSERT_TRUE(tree);
            answer(*browser, *tree, window);
        });
        click(dialog, CAdvOutlookDlg::kRows[row].browse);
    }

    QString editText(CAdvOutlookDlg& dialog, CAdvOutlookDlg::Row row) const
    {
        return qobject_cast<QLineEdit*>(dialog.GetDlgItem(CAdvOutlookDlg::kRows[row].edit))->text();
    }

    // Declared before the sheet and so destroyed after it, as the sheet refers to the page until
    // its own end.
    COutlookPage page;
    CKavrelPropertySheet sheet{nullptr, 20004};
    QStringList messages;
};

} // namespace

TEST_F(OutlookFolders, AnotherContactsFolderIsChosenLevelByLevelAndTakenOnOk)
{
    syncmodel::COutlook2Setup& outlook = *setups.GetOutlook2Setup();
    // The entry ID from before the change. It serves twice: to show that choosing a folder in the
    // browser alone stores nothing, and that OK does.
    const syncmodel::CByteStream defaultContacts =
        outlook.FindFolder(FolderKind::Contacts)->GetFolderEntryID();
    // Cleared first, because the test later expects the contacts' bit alone; flags left from the
    // preparation would hide which kinds the dialog has marked.
    setups.m_SynchSetup.GetResynchFlags()->SetNewShadow(0);

    inAdvancedDialog([&](CAdvOutlookDlg& dialog) {
        EXPECT_EQ(editText(dialog, CAdvOutlookDlg::kContactsRow), u"Personal Folders\\Contacts"_qs);
        support::screenshot(*dialog.window(), u"quenlo2-outlook-folders"_qs);
        browse(dialog, CAdvOutlookDlg::kContactsRow,
               [&](CMAPIBrowseDlg& browser, QTreeWidget& tree, QDialog& window) {
                   // The browser opens with the profile's single store as its root, already
                   // expanded by one level.
                   ASSERT_EQ(tree.topLevelItemCount(), 1);
                   QTreeWidgetItem* store = tree.topLevelItem(0);
                   EXPECT_EQ(store->text(0), u"Personal Folders"_qs);
                   EXPECT_TRUE(store->isExpanded());
                   // Sorted, the nameless folder left out.
                   EXPECT_EQ(
                       childNames(store),
                       (QStringList{u"Archive"_qs, u"Calendar"_qs, u"Contacts"_qs,
                                    u"Deleted Items"_qs, u"Drafts"_qs, u"Inbox"_qs, u"Notes"_qs,
                                    u"Outbox"_qs, u"Sent Items"_qs, u"Tasks"_qs, u"Unfiled"_qs}));
                   QTreeWidgetItem* contacts = childNamed(store, u"Contacts"_qs);
                   ASSERT_TRUE(contacts);
                   // A folder with subfolders that has not been opened carries one placeholder
                   // child, which makes it expandable. Opening it replaces the placeholder with
                   // the folders really read.
                   EXPECT_EQ(childNames(contacts), QStringList{u"ChildItem"_qs});
                   contacts->setExpanded(true);
                   EXPECT_EQ(childNames(contacts), QStringList{u"Family"_qs});
                   // Closing and opening again must neither read the level a second time into the
                   // tree nor bring the placeholder back.
                   contacts->setExpanded(false);
                   contacts->setExpanded(true);
                   EXPECT_EQ(childNames(contacts), QStringList{u"Family"_qs});
                   // The store itself and a mail folder leave OK disabled; only the folder of
                   // class IPF.Contact enables it for this row.
                   tree.setCurrentItem(store);
                   EXPECT_FALSE(browser.GetDlgItem(syncdialogs::IDOK)->isEnabled());
                   tree.setCurrentItem(childNamed(store, u"Archive"_qs));
                   EXPECT_FALSE(browser.GetDlgItem(syncdialogs::IDOK)->isEnabled());
                   tree.setCurrentItem(contacts->child(0));
                   EXPECT_TRUE(browser.GetDlgItem(syncdialogs::IDOK)->isEnabled());
                   support::screenshot(window, u"quenlo2-outlook-browser"_qs);
                   click(browser, syncdialogs::IDOK);
               });
        EXPECT_EQ(editText(dialog, CAdvOutlookDlg::kContactsRow),
                  u"Personal Folders\\Contacts\\Family"_qs);
        // Nothing is stored before OK.
        EXPECT_TRUE(
            outlook.FindFolder(FolderKind::Contacts)->GetFolderEntryID().IsEqual(defaultContacts));
        click(dialog, syncdialogs::IDOK);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    const syncmodel::COutlookFolder* contacts = outlook.FindFolder(FolderKind::Contacts);
    EXPECT_EQ(contacts->GetFolderName(), u"Personal Folders\\Contacts\\Family"_qs);
    EXPECT_FALSE(contacts->GetFolderEntryID().IsEqual(defaultContacts));
    // The next run reads the contacts afresh; the other kinds kept their folders.
    EXPECT_EQ(setups.m_SynchSetup.GetNewShadow() & 0xDF, kContactsBit);
    // Still nine: the new choice replaced the contacts folder instead of being added to the
    // record.
    EXPECT_EQ(outlook.GetFolderCount(), 9);
}

TEST_F(OutlookFolders, OnlyFoldersOfTheRowsKindCanBeChosen)
{
    inAdvancedDialog([&](CAdvOutlookDlg& dialog) {
        // A mail folder is no calendar.
        browse(dialog, CAdvOutlookDlg::kCalendarRow,
               [&](CMAPIBrowseDlg& browser, QTreeWidget& tree, QDialog&) {
                   QTreeWidgetItem* store = tree.topLevelItem(0);
                   tree.setCurrentItem(childNamed(store, u"Inbox"_qs));
                   EXPECT_FALSE(browser.GetDlgItem(syncdialogs::IDOK)->isEnabled());
                   // The Return key must not get round the disabled OK button: the browser stays
                   // open and has to be cancelled.
                   QTest::keyClick(&tree, Qt::Key_Return);
                   QCoreApplication::sendPostedEvents();
                   EXPECT_TRUE(browser.window()->isVisible());
                   click(browser, syncdialogs::IDCANCEL);
               });
        // Drafts never takes the partnership's mail; the Inbox and a folder of no class do.
        browse(dialog, CAdvOutlookDlg::kEmailRow,
               [&](CMAPIBrowseDlg& browser, QTreeWidget& tree, QDialog&) {
                   QTreeWidgetItem* store = tree.topLevelItem(0);
                   // Selects the folder as a side effect of asking, so the order of the calls
                   // below matters: "Inbox" is asked for last and is therefore what OK takes.
                   const auto okFor = [&](const QString& name) {
                       tree.setCurrentItem(childNamed(store, name));
                       return browser.GetDlgItem(syncdialogs::IDOK)->isEnabled();
                   };
                   // Drafts and Sent Items are refused although they hold mail, so this row does
                   // not go by the folder's class alone.
                   EXPECT_FALSE(okFor(u"Drafts"_qs));
                   EXPECT_FALSE(okFor(u"Sent Items"_qs));
                   EXPECT_TRUE(okFor(u"Unfiled"_qs));
                   EXPECT_TRUE(okFor(u"Archive"_qs));
                   EXPECT_TRUE(okFor(u"Inbox"_qs));
                   click(browser, syncdialogs::IDOK);
               });
        EXPECT_EQ(editText(dialog, CAdvOutlookDlg::kEmailRow), u"Personal Folders\\Inbox"_qs);
        // The chosen Inbox is dropped with the dialog; the test is only about what can be chosen.
        click(dialog, syncdialogs::IDCANCEL);
    });
}

TEST_F(OutlookFolders, AnEnabledRowWithoutAFolderKeepsTheDialogOpen)
{
    inAdvancedDialog([&](CAdvOutlookDlg& dialog) {
        // The to-do type is still switched on, so OK has to refuse the empty row and name its type
        // in the message.
        qobject_cast<QLineEdit*>(
            dialog.GetDlgItem(CAdvOutlookDlg::kRows[CAdvOutlookDlg::kToDoRow].edit))
            ->clear();
        click(dialog, syncdialogs::IDOK);
        EXPECT_TRUE(dialog.window()->isVisible());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first(), u"Choose a folder for To-do items:"_qs);
        // The refused OK left the dialog running; without Cancel the click that opened it would
        // not return.
        click(dialog, syncdialogs::IDCANCEL);
    });
}

TEST_F(OutlookFolders, FoldersChosenForAProfileWithoutAnyAreStored)
{
    // A profile whose default folders were not found leaves the record without folders.
    syncmodel::COutlook2Setup& outlook = *setups.GetOutlook2Setup();
    // Removed after PrepareSetup, so the profile itself still has its folders and can be browsed.
    outlook.RemoveAllFolders();
    // Turns on 0x10 and turns off the types in 0xCF, so contacts stay as the only type. The other
    // rows may then be empty without OK being refused.
    setups.m_SynchSetup.ModifyDataTypes(0x10, 0xCF);
    inAdvancedDialog([&](CAdvOutlookDlg& dialog) {
        EXPECT_TRUE(editText(dialog, CAdvOutlookDlg::kContactsRow).isEmpty());
        browse(dialog, CAdvOutlookDlg::kContactsRow,
               [&](CMAPIBrowseDlg& browser, QTreeWidget& tree, QDialog&) {
                   // Here the default folder itself is taken, a direct child of the store, so no
                   // deeper level has to be opened.
                   tree.setCurrentItem(childNamed(tree.topLevelItem(0), u"Contacts"_qs));
                   click(browser, syncdialogs::IDOK);
               });
        click(dialog, syncdialogs::IDOK);
        EXPECT_FALSE(dialog.window()->isVisible());
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    const syncmodel::COutlookFolder* contacts = outlook.FindFolder(FolderKind::Contacts);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(contacts->GetFolderName(), u"Personal Folders\\Contacts"_qs);
    // The entry ID must be stored along with the name, also where there was no folder record to
    // overwrite.
    EXPECT_FALSE(contacts->GetFolderEntryID().IsEmpty());
    // Every row is written, the ones without a choice as empty folders of their kind.
    EXPECT_EQ(outlook.GetFolderCount(), 5);
}

TEST_F(OutlookFolders, RowsOfDataThePartnershipCannotSynchroniseAreHidden)
{
    // 0x10 | 0x40 leaves the phone without a calendar, and the zero on the next line takes the
    // mail row away. Contacts remain possible, but the call after that switches them off, which
    // separates a hidden row from a disabled one.
    setups.m_dwDeviceDataTypes = 0x10 | 0x40;
    setups.m_dwEmailFolders = 0;
    setups.m_SynchSetup.ModifyDataTypes(0, 0x10);
    inAdvancedDialog([&](CAdvOutlookDlg& dialog) {
        const auto visible = [&](CAdvOutlookDlg::Row row) {
            return dialog.GetDlgItem(CAdvOutlookDlg::kRows[row].edit)->isVisible();
        };
        EXPECT_FALSE(visible(CAdvOutlookDlg::kCalendarRow));
        EXPECT_TRUE(visible(CAdvOutlookDlg::kContactsRow));
        EXPECT_FALSE(visible(CAdvOutlookDlg::kEmailRow));
        // Contacts are not synchronised: the row is shown but cannot be used.
        EXPECT_FALSE(dialog.GetDlgItem(CAdvOutlookDlg::kRows[CAdvOutlookDlg::kContactsRow].browse)
                         ->isEnabled());
        // The row moved up into the calendar's place, the first row of the template.
        const int top = platform::dialogUnitsToPixels(QRect(80, 52, 170, 12)).y();
        // The expected place is converted from the template's 52 dialog units, because the pixel
        // value depends on the dialog font.
        EXPECT_EQ(dialog.GetDlgItem(CAdvOutlookDlg::kRows[CAdvOutlookDlg::kContactsRow].edit)->y(),
                  top);
        support::screenshot(*dialog.window(), u"quenlo2-outlook-folders-contacts-only"_qs);
        click(dialog, syncdialogs::IDCANCEL);
    });
}

// Add returns the index of the new entry, and each entry names its parent by that index. Parents
// therefore have to be added before their children: store 0, folder 1, subfolder 2.
TEST(FolderPaths, JoinTheNamesFromTheStoreDown)
{
    CFolderDataArray folders;
    CFolderData store;
    store.m_strDisplayName = u"Mailbox"_qs;
    CFolderData folder;
    folder.m_strDisplayName = u"Contacts"_qs;
    folder.m_nParentIndex = folders.Add(store);
    CFolderData subfolder;
    subfolder.m_strDisplayName = u"Family"_qs;
    subfolder.m_nParentIndex = folders.Add(folder);
    const int index = folders.Add(subfolder);
    // Follows the parents from 2 to 1 to 0 and joins the names in the opposite order, with a
    // backslash between them.
    EXPECT_EQ(folders.GetFolderPath(index), u"Mailbox\\Contacts\\Family"_qs);
    // The store was given no parent index, so its path is its own name.
    EXPECT_EQ(folders.GetFolderPath(0), u"Mailbox"_qs);
    // Only the indices 0 to 2 exist; one outside the array gives an empty path.
    EXPECT_EQ(folders.GetFolderPath(7), QString());
}
