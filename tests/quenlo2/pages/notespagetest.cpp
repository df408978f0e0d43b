// The Lotus Notes page over the notes runtime stand-in: servers and their databases listed from
// the user's client, a database without the forms of its data refused, a server's list read
// again only after the server changed, the notes.ini finder when the runtime misses its ini, and
// the password of the advanced settings masked.

#include "pagesfixture.h"

#include "quenlo2/dialogs/findnotesinidlg.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/finalpage.h"
#include "quenlo2/pages/notes/advnotesdlg.h"
#include "quenlo2/pages/notes/notespage.h"

#include "notes/store/seed.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

const QString kIniValue = u"NotesIni"_qs;

// Looks OK up by its id, so it works on any dialog of this kind; a dialog without that button is
// left as it is.
void clickOk(QDialog& dialog)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(ostrel::dialogItem(&dialog, syncdialogs::IDOK)))
        ok->click();
}

// Puts the Notes page in a wizard with the final page behind it, so that a successful Next shows
// as a change of the active page. Tests arrange folders, registry values and answers to dialogs
// first and then call show, because preparing the page already starts Notes.
class NotesPage : public pagestest::PagesTest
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
        iniPath =
            platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
        ASSERT_TRUE(notesstore::createDataFolder(iniPath, u"CN=Ada Lovelace/O=Kavrel"_qs));
        // Points the settings at the ini just created. Tests of a missing ini overwrite this value
        // before they call show.
        ASSERT_TRUE(platform::Registry::user().setString(GetEnvironmentControl().GetSettingsKey(),
                                                         kIniValue, iniPath));
        setups.SetPimApplication(kPimNotes).SetDeviceProtocol(kProtocolSyncML);
        // Both sides offer all the data types and mail folders the page's groups need, so every
        // group starts out visible; single tests take bits away.
        setups.m_dwDeviceDataTypes = 0xFF;
        setups.m_dwPcDataTypes = 0x5F;
        setups.m_dwEmailFolders = 0xF;
        page = std::make_unique<CNotesPage>();
        page->SetSetupCollection(&setups);
        final.SetSetupCollection(&setups);
    }

    // The sheet goes first because it refers to the page, and both go before the base class tears
    // down what they were built on.
    void TearDown() override
    {
        sheet.reset();
        page.reset();
        PagesTest::TearDown();
    }

    /// The page, set up for Notes 8, in a wizard before the final page.
    void show()
    {
        // Comes before the sheet exists: the defaults must be in the record when the page loads
        // it. If Notes lacks its ini, the finder opens inside this function, so a test has to
        // arrange its answer beforehand.
        ASSERT_EQ(page->PrepareSetup(8, 0), syncmodel::S_OK);
        sheet = std::make_unique<CKavrelPropertySheet>(nullptr, 20001);
        sheet->SetWizardMode();
        syncdialogs::AddPageToSheet(*sheet, page.get());
        syncdialogs::AddPageToSheet(*sheet, &final);
        ASSERT_TRUE(sheet->Create());
    }

    QComboBox* combo(std::uint32_t id) const
    {
        return qobject_cast<QComboBox*>(page->GetDlgItem(id));
    }
    static QStringList entries(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    /// Chooses an entry as the user would.
    static void choose(QComboBox* box, const QString& text)
    {
        const int item = box->findText(text);
        ASSERT_GE(item, 0) << text.toStdString();
        box->setCurrentIndex(item);
        emit box->activated(item);
    }
    // The page fills a database list when its box receives the focus. The event is sent directly,
    // so the test does not depend on the window being active on the desktop.
    static void focus(QComboBox* box)
    {
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(box, &event);
    }
    // True only if the wizard really moved on; a refused Next leaves the Notes page active.
    bool pressNext()
    {
        sheet->PressButton(CKavrelPropertySheet::ID_WIZNEXT);
        return sheet->GetActivePage() == &final;
    }
    QString dataFolder() const { return QFileInfo(iniPath).absolutePath(); }

    const CNotesPage::Group& calendar = CNotesPage::kGroups[CNotesPage::kCalendarGroup];
    const CNotesPage::Group& contacts = CNotesPage::kGroups[CNotesPage::kContactsGroup];
    const CNotesPage::Group& email = CNotesPage::kGroups[CNotesPage::kEmailGroup];
    QString iniPath;
    QStringList messages;
    CFinalPage final;
    std::unique_ptr<CNotesPage> page;
    std::unique_ptr<CKavrelPropertySheet> sheet;
};

} // namespace

// Walks through the normal use: servers listed on show, databases on focus, a refusal for a
// database of the wrong kind, then a valid choice that is stored.
TEST_F(NotesPage, ListsServersAndDatabasesAndRefusesADatabaseWithoutTheForms)
{
    // A directory below the data folder is listed as a server, so it must exist before the page
    // reads the servers.
    ASSERT_TRUE(QDir().mkpath(dataFolder() + u"/Mail01"_qs));
    show();
    const QString local = syncdialogs::LoadResourceString(20031);
    EXPECT_EQ(entries(combo(calendar.serverCombo)), (QStringList{local, u"Mail01"_qs}));
    EXPECT_EQ(entries(combo(email.serverCombo)), entries(combo(calendar.serverCombo)));
    EXPECT_EQ(combo(calendar.serverCombo)->currentText(), local);
    EXPECT_EQ(combo(calendar.databaseCombo)->currentText(), u"mail.nsf"_qs);

    focus(combo(calendar.databaseCombo));
    const QStringList databases = entries(combo(calendar.databaseCombo));
    EXPECT_TRUE(databases.contains(u"mail.nsf"_qs) && databases.contains(u"names.nsf"_qs))
        << databases.join(u", "_qs).toStdString();
    support::screenshot(*sheet->window(), u"quenlo2-wizard-notes"_qs);

    // The address book exists but lacks the forms of a calendar, so Next is refused with a message
    // that names both the database and its server.
    choose(combo(calendar.databaseCombo), u"names.nsf"_qs);
    EXPECT_FALSE(pressNext());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"names.nsf"_qs)) << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(local));

    choose(combo(calendar.databaseCombo), u"mail.nsf"_qs);
    EXPECT_TRUE(pressNext());
    const syncmodel::CNotesSetup& record = *setups.GetNotesSetup();
    // The entry for the local machine is only a display text; the record stands for it with an
    // empty server name.
    EXPECT_EQ(record.GetServer(syncmodel::kAppointments), QString()) << "the local entry";
    EXPECT_EQ(record.GetFile(syncmodel::kAppointments), u"mail.nsf"_qs);
    EXPECT_EQ(record.GetFile(syncmodel::kContacts), u"names.nsf"_qs);
}

// The page has to stay usable when Notes cannot be loaded. The lists are empty even after a focus,
// but typed names are accepted without any message and stored as they are.
TEST_F(NotesPage, WithoutTheNotesLibraryTypedNamesAreStoredUnchecked)
{
    // The installation names a folder that holds no Notes library.
    ASSERT_TRUE(platform::Registry::machine().setString(u"Software\\Lotus\\Notes\\8.0"_qs,
                                                        u"Path"_qs, dataFolder()));
    show();
    EXPECT_TRUE(entries(combo(calendar.serverCombo)).isEmpty());
    focus(combo(calendar.databaseCombo));
    EXPECT_TRUE(entries(combo(calendar.databaseCombo)).isEmpty());
    // Without Notes a database cannot be checked for its forms: the address book is taken for
    // the calendar too.
    combo(calendar.databaseCombo)->setEditText(u"names.nsf"_qs);
    // These names are typed into the edit field instead of chosen, since there are no entries to
    // choose from.
    combo(email.databaseCombo)->setEditText(u"mail/ada.nsf"_qs);
    combo(contacts.serverCombo)->setEditText(u"Mail01"_qs);
    combo(contacts.databaseCombo)->setEditText(u"names.nsf"_qs);
    support::screenshot(*sheet->window(), u"quenlo2-wizard-notes-without-library"_qs);
    EXPECT_TRUE(pressNext());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    const syncmodel::CNotesSetup& record = *setups.GetNotesSetup();
    EXPECT_EQ(record.GetFile(syncmodel::kAppointments), u"names.nsf"_qs);
    EXPECT_EQ(record.GetFile(syncmodel::kEmail), u"mail/ada.nsf"_qs);
    EXPECT_EQ(record.GetServer(syncmodel::kContacts), u"Mail01"_qs);
    EXPECT_EQ(record.GetFile(syncmodel::kContacts), u"names.nsf"_qs);
}

// Only a group whose data type is synchronised needs a database. The same empty field first blocks
// Next with one message and then, with contacts switched off, lets it through.
TEST_F(NotesPage, AGroupInUseWithoutADatabaseKeepsThePage)
{
    show();
    combo(contacts.databaseCombo)->setEditText(QString());
    EXPECT_FALSE(pressNext());
    EXPECT_EQ(messages, QStringList{syncdialogs::LoadResourceString(20094)});
    // Contacts not synchronised: its database is not asked for, and its controls are disabled.
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kContacts, 0);
    // Showing the page again is what makes it take notice of the changed data types.
    page->OnSetActive();
    EXPECT_FALSE(combo(contacts.databaseCombo)->isEnabled());
    EXPECT_TRUE(combo(calendar.databaseCombo)->isEnabled());
    // Emptied once more after the page was shown again, so that Next is certain to meet an empty
    // field.
    combo(contacts.databaseCombo)->setEditText(QString());
    EXPECT_TRUE(pressNext());
}

// Each database list is read once for its server and then kept. A new choice of server makes that
// one group's list stale, and the next focus reads it again; the other groups keep theirs.
TEST_F(NotesPage, AChangedServerListsItsOwnDatabasesOnceAndKeepsTheChoiceMadeBefore)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder() + u"/Mail01"_qs));
    show();
    // Both lists are read before the server changes, so the comparison below can show that the
    // calendar's list was left alone.
    focus(combo(calendar.databaseCombo));
    focus(combo(contacts.databaseCombo));
    const QStringList calendarList = entries(combo(calendar.databaseCombo));

    choose(combo(contacts.serverCombo), u"Mail01"_qs);
    focus(combo(contacts.databaseCombo));
    // The server has no databases; the one chosen before stays, as an entry of its own.
    EXPECT_EQ(entries(combo(contacts.databaseCombo)), QStringList{u"names.nsf"_qs});
    EXPECT_EQ(combo(contacts.databaseCombo)->currentText(), u"names.nsf"_qs);
    EXPECT_EQ(entries(combo(calendar.databaseCombo)), calendarList);

    // Until the server changes again, the list is not read again.
    ASSERT_TRUE(QDir(dataFolder()).rename(u"names.nsf"_qs, u"Mail01/people.nsf"_qs));
    focus(combo(contacts.databaseCombo));
    EXPECT_EQ(entries(combo(contacts.databaseCombo)), QStringList{u"names.nsf"_qs});
    // The same server once more: the index does not change, but the choice itself counts as a
    // change and the next focus reads the list again.
    choose(combo(contacts.serverCombo), u"Mail01"_qs);
    focus(combo(contacts.databaseCombo));
    EXPECT_TRUE(entries(combo(contacts.databaseCombo)).contains(u"people.nsf"_qs))
        << entries(combo(contacts.databaseCombo)).join(u", "_qs).toStdString();
}

// Visibility follows the masks of the collection, first as the page is created and then each time
// it is shown again. isHidden is used because it tells whether the control itself was hidden,
// whatever the state of its parents.
TEST_F(NotesPage, TheMailGroupIsHiddenWithoutMailFoldersAndTheGroupsBelowMoveUp)
{
    setups.m_dwEmailFolders = 0;
    show();
    EXPECT_TRUE(combo(email.serverCombo)->isHidden());
    EXPECT_FALSE(combo(contacts.serverCombo)->isHidden());
    setups.m_dwEmailFolders = 0xF;
    // 0xEF is 0xFF without bit 0x10, the bit of the contacts.
    setups.m_dwDeviceDataTypes = 0xEF; // no contacts on the phone
    page->OnSetActive();
    EXPECT_TRUE(combo(contacts.serverCombo)->isHidden());
    EXPECT_FALSE(combo(email.serverCombo)->isHidden());
    // The hidden contacts keep their old position, so the mail group lying above them shows that
    // it moved up into the gap.
    EXPECT_LT(combo(email.serverCombo)->y(), combo(contacts.serverCombo)->y());
}

// The whole recovery happens inside show: the page finds no ini, opens the finder with the failed
// path, and starts Notes again with the path that was chosen. The result is the same as if the ini
// had been right from the start.
TEST_F(NotesPage, AMissingNotesIniOpensTheFinderAndTheRetryStartsNotes)
{
    const platform::Registry user = platform::Registry::user();
    const QString key = GetEnvironmentControl().GetSettingsKey();
    ASSERT_TRUE(user.setString(key, kIniValue, dataFolder() + u"/gone/notes.ini"_qs));
    QString offered;
    // Arranged before show, since the finder is modal and show does not return until it has
    // closed.
    support::whenModal([&](QDialog& finder) {
        auto* edit = finder.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        offered = edit->text();
        support::screenshot(finder, u"quenlo2-find-notes-ini-from-page"_qs);
        edit->setText(iniPath);
        clickOk(finder);
    });
    show();
    EXPECT_EQ(offered, dataFolder() + u"/gone/notes.ini"_qs);
    EXPECT_EQ(user.string(key, kIniValue), iniPath);
    EXPECT_GE(combo(calendar.serverCombo)->count(), 1);
    EXPECT_EQ(setups.GetNotesSetup()->GetFile(syncmodel::kAppointments), u"mail.nsf"_qs);
}

// The password field is recognised by its echo mode, which is the very property under test; the
// other line edit is taken as the ID file.
TEST_F(NotesPage, TheAdvancedSettingsShowTheIdFileAndKeepThePasswordMasked)
{
    show();
    bool masked = false;
    QString idFile;
    support::whenModal([&](QDialog& dialog) {
        const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
        for (QLineEdit* edit : edits) {
            if (edit->echoMode() == QLineEdit::Password) {
                masked = true;
                edit->setText(u"secret"_qs);
            } else {
                idFile = edit->text();
            }
        }
        support::screenshot(dialog, u"quenlo2-notes-advanced"_qs);
        clickOk(dialog);
    });
    // Returns only after the dialog has closed, so everything checked below is the result of OK. A
    // changed password must also mark the page as modified.
    page->OnAdvanced();
    EXPECT_TRUE(masked);
    EXPECT_FALSE(idFile.isEmpty());
    EXPECT_EQ(setups.GetNotesSetup()->GetPassword(), u"secret"_qs);
    EXPECT_TRUE(page->IsModified());
}

// The limit is 255 characters: 256 give one message and an open dialog, 255 are accepted and
// replace the old password.
TEST_F(NotesPage, APasswordLongerThanTheRecordHoldsKeepsTheAdvancedSettingsOpen)
{
    show();
    ASSERT_TRUE(setups.GetNotesSetup()->SetPassword(u"secret"_qs));
    // Starts at -1, which no count can be, so a handler that never ran cannot pass for a dialog
    // without messages.
    int refusals = -1;
    support::whenModal([&](QDialog& dialog) {
        QLineEdit* password = nullptr;
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            if (edit->echoMode() == QLineEdit::Password)
                password = edit;
        }
        ASSERT_NE(password, nullptr);
        password->setText(QString(256, u'x'));
        clickOk(dialog);
        support::processPendingEvents();
        // Counted while the dialog is still open, so a message raised by the second OK would not
        // be mixed in.
        refusals = int(messages.size());
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for a shorter password";
        password->setText(QString(255, u'y'));
        clickOk(dialog);
    });
    page->OnAdvanced();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(setups.GetNotesSetup()->GetPassword(), QString(255, u'y'));
}

// Three levels are open when the page is cancelled: the wizard being created, the finder, and the
// file browser on top. The cancel has to close the upper two, after which show goes on, meets the
// missing ini again and gets a rejected finder.
TEST_F(NotesPage, CancellingThePageClosesTheNotesIniFinderAndItsFileBrowser)
{
    const platform::Registry user = platform::Registry::user();
    const QString key = GetEnvironmentControl().GetSettingsKey();
    ASSERT_TRUE(user.setString(key, kIniValue, dataFolder() + u"/gone/notes.ini"_qs));
    // The partnership is closed while the user browses for the file.
    bool leftOpen = false;
    // Becomes null by itself if the finder is destroyed, so the check after show is valid whether
    // the window was deleted or only closed.
    QPointer<QDialog> finderWindow;
    support::whenModal([&](QDialog& finder) {
        finderWindow = &finder;
        // The inner answer is arranged from within the outer one and before the click, because the
        // browser only opens then and the click waits for it.
        support::whenModal<QFileDialog>([&](QFileDialog& browser) {
            page->OnCancel();
            // Lets the test end if the browser ignores the cancel: after five seconds it is marked
            // as left open and rejected.
            QTimer::singleShot(5000, &browser, [&] {
                leftOpen = true;
                static_cast<QDialog&>(browser).reject();
            });
            // Notes still lacks its notes.ini when the page is shown: it asks again.
            support::whenModal([](QDialog& again) { again.reject(); });
        });
        auto* browse = qobject_cast<QAbstractButton*>(
            ostrel::dialogItem(&finder, CFindNotesIniDlg::kBrowseButton));
        ASSERT_NE(browse, nullptr);
        browse->click();
    });
    show();
    EXPECT_FALSE(leftOpen) << "the file browser stayed open";
    EXPECT_FALSE(finderWindow && finderWindow->isVisible());
    // No path was confirmed in either finder, so the registry must still hold the one that failed.
    EXPECT_EQ(user.string(key, kIniValue), dataFolder() + u"/gone/notes.ini"_qs);
}
