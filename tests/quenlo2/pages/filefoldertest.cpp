// The file-and-folder page against a virtual phone: the default memory and folder, folder texts
// relative to the home folder, the size filter, and a phone that is not there.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/filefolderpage.h"

#include "platform/folders.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

// Catches each message box the page raises in three parallel lists, so entry i of texts, owners
// and captions describes the same box. A test sets up its phone and record first and calls
// makeWizard afterwards, because the page takes its first values from them as the wizard is
// created.
class FileFolderPage : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // The hook answers in place of a box that would wait for a user. It returns 1 for every
        // box, so a test sees only that a message was raised, with no choice of answer.
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget* owner, const QString& text, const QString& caption, int) {
                shown.append(text);
                owners.append(owner);
                captions.append(caption);
                return 1;
            });
    }

    // Gives the page its collection before the sheet creates it, since the tests find the
    // collection's record already filled when this returns. It returns void because ASSERT_TRUE
    // can only be used in a void function.
    void makeWizard()
    {
        page.SetSetupCollection(&setups);
        wizard.SetWizardMode();
        syncdialogs::AddPageToSheet(wizard, &page);
        ASSERT_TRUE(wizard.Create());
    }

    // Looks the control up afresh at each call, so it is meant for use after makeWizard. The cast
    // gives null for a control that is not a line edit.
    QLineEdit* folderEdit()
    {
        return qobject_cast<QLineEdit*>(page.GetDlgItem(CFileFolderPage::kFolderEdit));
    }

    QStringList shown;
    QList<QWidget*> owners;
    QStringList captions;
    // Declared before the wizard on purpose: members are destroyed in reverse order, so the sheet
    // that was handed this page's address goes first.
    CFileFolderPage page;
    CKavrelPropertySheet wizard{nullptr, 20001};
};

} // namespace

// Being inside the home folder is a matter of whole path parts, not of leading characters.
// "/home/u2/Sync" starts with "/home/u" but is another user's folder; cutting the prefix would
// leave "2/Sync". The home folder itself becomes an empty text, and a path that has the home
// folder only in its middle stays whole.
TEST(FolderTexts, OnlyAFolderInsideTheHomeFolderShowsRelative)
{
    const QString home = u"/home/u"_qs;
    struct Case
    {
        QString path;
        QString shown;
    };
    const Case relative[] = {
        {u"/home/u/Documents/Sync"_qs, u"Documents/Sync"_qs},
        {u"/home/u2/Sync"_qs, u"/home/u2/Sync"_qs},
        {u"/home/u"_qs, QString()},
        {u"/data/home/u/Sync"_qs, u"/data/home/u/Sync"_qs},
    };
    // Qt compares a null and an empty QString as equal, so the case of the home folder accepts
    // either.
    for (const Case& c : relative)
        EXPECT_EQ(MakeProfileRelative(c.path, home), c.shown) << c.path.toStdString();
    // Expanding goes the other way: a relative text is put below the home folder, while an
    // absolute one is left alone.
    EXPECT_EQ(ExpandFolderPath(u"Music/Sync"_qs, home), u"/home/u/Music/Sync"_qs);
    EXPECT_EQ(ExpandFolderPath(u"/data/Sync"_qs, home), u"/data/Sync"_qs);
    // The round trip of a folder beside the home folder must give the same path back, or showing a
    // stored folder and saving it again would move it.
    EXPECT_EQ(ExpandFolderPath(MakeProfileRelative(u"/home/u2/Sync"_qs, home), home),
              u"/home/u2/Sync"_qs);
}

// With an untouched record the page fills in the defaults itself: the card rather than the phone's
// own memory, a Briefcase folder on both sides, and the filter on at 100.
TEST_F(FileFolderPage, PhoneWithACardGetsTheCardsBriefcase)
{
    // The directory behind the card is declared before the phone, so it is removed only after the
    // phone has gone.
    QTemporaryDir card;
    // The phone carries the device id of the collection, which ties it to this partnership, and it
    // has to be running before the wizard is created. The argument maps drive E: to the temporary
    // directory.
    const support::VirtualPhone phone(setups.m_strDeviceId,
                                      {u"--memory"_qs, u"E="_qs + card.path()});
    makeWizard();
    // The same record pointer is read again after Next, so the test also relies on the page saving
    // into this record and not into a new one.
    const syncmodel::CFileFolderSetup* record = setups.GetFileFolderSetup();
    EXPECT_EQ(record->GetMemoryType(), syncmodel::kMemoryCard);
    EXPECT_EQ(record->GetPhoneLocation(), u"E:\\Briefcase"_qs);
    EXPECT_EQ(record->GetSerialNumber(), setups.m_strDeviceId);
    EXPECT_EQ(record->GetPCLocation(),
              platform::knownFolder(platform::Folder::Documents) + u"/Briefcase"_qs);
    EXPECT_EQ(record->GetFilterEnabled(), 1);
    EXPECT_EQ(record->GetFilterSize(), 100);
    auto* memories = qobject_cast<QComboBox*>(page.GetDlgItem(CFileFolderPage::kMemoryBox));
    EXPECT_EQ(memories->count(), 2);
    EXPECT_TRUE(memories->isEnabled());
    EXPECT_EQ(page.GetDlgItemText(CFileFolderPage::kPhoneFolderText), u"E:\\Briefcase"_qs);
    support::screenshot(*wizard.window(), u"quenlo2-wizard-files"_qs);

    // A typed folder under the home folder is stored whole; one beside it stays as typed.
    const QString home = platform::knownFolder(platform::Folder::Home);
    // setText does not emit textEdited, which Qt keeps for edits by the user. The signal is
    // therefore emitted by hand, and only then does the page take the text over into
    // m_strPcFolder.
    folderEdit()->setText(u"Music/Sync"_qs);
    emit folderEdit()->textEdited(folderEdit()->text());
    EXPECT_EQ(page.m_strPcFolder, home + u"/Music/Sync"_qs);
    // The folder is made before Next is pressed, because a missing one would raise the warning and
    // the list of messages would not be empty.
    ASSERT_TRUE(QDir().mkpath(home + u"/Music/Sync"_qs));
    wizard.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_EQ(record->GetPCLocation(), home + u"/Music/Sync"_qs);
}

// Covers both ways out of the folder dialog: a chosen folder, held as a full path but shown
// relative to the home folder, and a cancelled page, which must take the open dialog down with it
// and leave the folder as it was.
TEST_F(FileFolderPage, BrowseTakesTheChosenFolderAndCancellingThePageClosesIt)
{
    const support::VirtualPhone phone(setups.m_strDeviceId, {});
    makeWizard();
    const QString home = platform::knownFolder(platform::Folder::Home);
    ASSERT_TRUE(QDir().mkpath(home + u"/Pictures/Phone"_qs));
    auto* browse = qobject_cast<QAbstractButton*>(page.GetDlgItem(CFileFolderPage::kBrowseButton));
    ASSERT_NE(browse, nullptr);
    // The answer has to be arranged before the click, because the click does not return until the
    // modal dialog has closed.
    support::whenModal<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        // The folder typed into the dialog's name field, as a user would.
        auto* name = dialog.findChild<QLineEdit*>(u"fileNameEdit"_qs);
        ASSERT_NE(name, nullptr);
        name->setText(home + u"/Pictures/Phone"_qs);
        // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own handling of the typed name still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    browse->click();
    support::processPendingEvents();
    EXPECT_EQ(page.m_strPcFolder, home + u"/Pictures/Phone"_qs);
    EXPECT_EQ(folderEdit()->text(), u"Pictures/Phone"_qs);

    // The partnership is closed while the user browses: the folder dialog closes with the page.
    bool leftOpen = false;
    support::whenModal([&](QDialog& dialog) {
        page.OnCancel();
        // A way out for a dialog that does not close: after five seconds the flag is set and the
        // dialog rejected, so the test fails instead of hanging. The dialog is the timer's
        // context, so nothing fires once it has been destroyed.
        QTimer::singleShot(5000, &dialog, [&] {
            leftOpen = true;
            dialog.reject();
        });
    });
    browse->click();
    support::processPendingEvents();
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(page.m_strPcFolder, home + u"/Pictures/Phone"_qs);
}

// A computer folder that does not exist is no reason to stop: the user gets one warning that names
// it, the wizard may go on, and the typed path is stored unchanged.
TEST_F(FileFolderPage, AMissingFolderIsWarnedOfButAccepted)
{
    const support::VirtualPhone phone(setups.m_strDeviceId, {});
    makeWizard();
    folderEdit()->setText(u"/nowhere/at/all"_qs);
    emit folderEdit()->textEdited(folderEdit()->text());
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    // An assertion and not an expectation, since first() on an empty list is invalid.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(u"/nowhere/at/all"_qs));
    // The warning stands over the page, under the program's title.
    EXPECT_EQ(owners, QList<QWidget*>{page.window()});
    EXPECT_EQ(captions, QStringList{syncdialogs::LoadResourceString(20000)});
    EXPECT_EQ(setups.GetFileFolderSetup()->GetPCLocation(), u"/nowhere/at/all"_qs);
}

// Contrast with the missing folder: without a phone there is no memory to choose, so Next gives a
// message and holds the wizard on this page.
TEST_F(FileFolderPage, AnUnpluggedPhoneKeepsThePage)
{
    const support::VirtualPhone phone(setups.m_strDeviceId, {});
    // Unplugged before the wizard is created, so the page already finds no phone when it first
    // loads.
    phone.unplug();
    makeWizard();
    EXPECT_EQ(setups.GetFileFolderSetup()->GetMemoryType(), syncmodel::kUnknownMemory);
    // Nothing to choose from.
    EXPECT_FALSE(page.GetDlgItem(CFileFolderPage::kMemoryBox)->isEnabled());
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardStay);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), syncdialogs::LoadResourceString(20231));
    support::screenshot(*wizard.window(), u"quenlo2-wizard-files-unplugged"_qs);
}

// The stored size 700 is not among the choices, so the box falls back to its first entry. Leaving
// the page then saves that entry, and the 700 in the record becomes 100.
TEST_F(FileFolderPage, AnUnlistedSizeLoadsAsTheFirstAndTheFilterLocksTheSizes)
{
    const support::VirtualPhone phone(setups.m_strDeviceId, {});
    syncmodel::CFileFolderSetup* record = setups.GetFileFolderSetup();
    // The record is filled, with the serial number of this phone, before the wizard exists, so
    // that the page loads these values.
    record->SetSerialNumber(setups.m_strDeviceId);
    record->SetPCLocation(u"/tmp"_qs);
    record->SetPhoneLocation(u"C:\\Data\\Briefcase"_qs);
    record->SetFilterSize(700);
    record->SetFilterEnabled(0);
    makeWizard();
    auto* sizes = qobject_cast<QComboBox*>(page.GetDlgItem(CFileFolderPage::kSizeBox));
    EXPECT_EQ(sizes->currentIndex(), 0);
    EXPECT_FALSE(sizes->isEnabled());
    // The box is loaded unchecked, set to 1 by code, then clicked twice: 1 becomes 0, then 1
    // again. The check after the first click proves that a click toggles the state, and the one
    // after the second that the sizes are unlocked with it.
    page.CheckDlgButton(CFileFolderPage::kFilterBox, 1);
    qobject_cast<QAbstractButton*>(page.GetDlgItem(CFileFolderPage::kFilterBox))->click();
    support::processPendingEvents();
    EXPECT_EQ(page.IsDlgButtonChecked(CFileFolderPage::kFilterBox), 0);
    qobject_cast<QAbstractButton*>(page.GetDlgItem(CFileFolderPage::kFilterBox))->click();
    support::processPendingEvents();
    EXPECT_TRUE(sizes->isEnabled());
    // Leaving the page is what writes its controls to the record; both values below come from this
    // call.
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(record->GetFilterSize(), 100);
    EXPECT_EQ(record->GetFilterEnabled(), 1);
}
