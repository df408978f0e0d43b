// The Windows Address Book page: the default book or a file, the file's controls following the
// choice and the contacts type, and a missing file or a folder refused.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/addressbook/wabpage.h"

#include "support/files.h"
#include "support/screenshot.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

// Runs the page as the first of two in a wizard and checks when Next lets go of it and what the
// record holds then. SetUp() hooks the message boxes into a list, chooses the address book
// partnership, prepares its setup and adds both pages, but leaves the sheet uncreated. Each test
// can therefore change the record first and calls sheet.Create() itself, after which the page
// shows those values. A refusal is seen in two ways: the active page stays the same and a text is
// added to messages.
class WabPage : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                messages << text;
                return 1;
            });
        setups.SetPimApplication(kPimAddressBook).SetDeviceProtocol(kProtocolSyncML);
        page.SetSetupCollection(&setups);
        ASSERT_EQ(page.PrepareSetup(0, 0), syncmodel::S_OK);
        sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, &page);
        // The second page gives Next somewhere to go; pressNext() tells success by finding it
        // active.
        syncdialogs::AddPageToSheet(sheet, &next);
    }

    QLineEdit* edit() const
    {
        return qobject_cast<QLineEdit*>(page.GetDlgItem(CWabPage::kFileEdit));
    }
    /// Presses Next; whether the wizard left the page.
    bool pressNext()
    {
        sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
        return sheet.GetActivePage() == &next;
    }

    CWabPage page;
    CWabPage next;
    CKavrelPropertySheet sheet{nullptr, 20004};
    QStringList messages;
};

} // namespace

TEST_F(WabPage, TheDefaultBookLeavesTheFileControlsDisabled)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(page.IsDlgButtonChecked(CWabPage::kDefaultBookRadio), 1);
    EXPECT_FALSE(edit()->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(CWabPage::kBrowseButton)->isEnabled());
    EXPECT_TRUE(pressNext());
    // An identity of 0 stands for the default book and 1 for a file, as the tests below store and
    // read it.
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabIdentity(), 0);
}

TEST_F(WabPage, AFileIsStoredAndAMissingOneOrAFolderIsRefused)
{
    const QString book = support::writeFile(u"books/home.wab"_qs, "WAB");
    ASSERT_TRUE(sheet.Create());
    qobject_cast<QAbstractButton*>(page.GetDlgItem(CWabPage::kFileRadio))->click();
    // Lets events that the click may have queued run before the state of the controls is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(edit()->isEnabled());
    support::screenshot(*sheet.window(), u"quenlo2-page-addressbook"_qs);

    // With books/home.wab written, the two cases are the folder books, which exists but is no
    // file, and home.wab.old, which does not exist.
    for (const QString& wrong : {QFileInfo(book).absolutePath(), book + u".old"_qs}) {
        SCOPED_TRACE(wrong.toStdString());
        // Emptied for each case, so that the size checked below counts this refusal alone.
        messages.clear();
        edit()->setText(wrong);
        EXPECT_FALSE(pressNext());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().contains(u"could not be found"_qs));
    }

    edit()->setText(book);
    EXPECT_TRUE(pressNext());
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabIdentity(), 1);
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabfile(), book);
}

TEST_F(WabPage, AnEmptyFilePassesAndTheDefaultBookEmptiesIt)
{
    // The record is filled before the sheet is created, so the page has to open with the file
    // choice and this path.
    setups.GetWadrbSetup()->SetWabIdentity(1);
    setups.GetWadrbSetup()->SetWabfile(u"/home/u/old.wab"_qs);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(page.IsDlgButtonChecked(CWabPage::kFileRadio), 1);
    EXPECT_EQ(edit()->text(), u"/home/u/old.wab"_qs);
    // An empty path is accepted while the file choice stays: the identity remains 1.
    edit()->clear();
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabIdentity(), 1);
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabfile(), QString());

    // The test never writes this file, yet Next passes further down, because with the default book
    // chosen the path is not looked for. It is not kept either: the record ends with identity 0
    // and no path.
    edit()->setText(u"/home/u/old.wab"_qs);
    qobject_cast<QAbstractButton*>(page.GetDlgItem(CWabPage::kDefaultBookRadio))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit()->isEnabled());
    EXPECT_TRUE(pressNext());
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabIdentity(), 0);
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabfile(), QString());
}

TEST_F(WabPage, APathTooLongForTheRecordIsRefusedNotCut)
{
    ASSERT_TRUE(sheet.Create());
    qobject_cast<QAbstractButton*>(page.GetDlgItem(CWabPage::kFileRadio))->click();
    QCoreApplication::processEvents();
    // The slash and 300 letters make 301 characters. A path cut to the record's length would name
    // another file, so the record has to stay empty.
    edit()->setText(u"/"_qs + QString(300, u'a'));
    EXPECT_FALSE(page.OnApply());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(setups.GetWadrbSetup()->GetWabfile(), QString());
}

TEST_F(WabPage, WithoutContactsTheFileControlsStayDisabled)
{
    // The second argument selects the bits and the first gives their new value, so this clears
    // 0x10, the contacts type.
    setups.m_SynchSetup.ModifyDataTypes(0, 0x10);
    setups.GetWadrbSetup()->SetWabIdentity(1);
    ASSERT_TRUE(sheet.Create());
    // The stored choice is still shown as checked; it is the missing contacts type that keeps the
    // edit and the button disabled.
    EXPECT_EQ(page.IsDlgButtonChecked(CWabPage::kFileRadio), 1);
    EXPECT_FALSE(edit()->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(CWabPage::kBrowseButton)->isEnabled());
}
