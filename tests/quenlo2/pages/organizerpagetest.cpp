// The Lotus Organizer page and its advanced settings over the Organizer stand-in: the second of
// two address sections chosen from the file's list, sections the file lacks refused with their
// names, a missing, empty or overlong file name refused, and the rows of the data types that
// phone and setup leave out hidden or disabled.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/finalpage.h"
#include "quenlo2/pages/organizer/advorgdialog.h"
#include "quenlo2/pages/organizer/orgpage.h"
#include "quenlo2/pages/organizer/orgsectiondlg.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace quenlo2;
using namespace std::chrono_literals;
using syncdialogs::CKavrelPropertySheet;

namespace {

const QString kOrganizer6Settings = u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs;
// These numbers index both CAdvOrgDialog::kRows and the sections of the setup record, so the tests
// use one constant for a row's controls and for GetSection.
constexpr int kContactsRow = 4;
constexpr int kAnniversariesRow = 2;
constexpr int kToDoRow = 3;

// An id that is missing or belongs to no button is passed over silently; the test then fails at
// its next expectation, not here.
void click(QDialog& dialog, std::uint32_t id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(ostrel::dialogItem(&dialog, id)))
        button->click();
}

// Gives null when the item is no line edit. The tests use the result directly, so the id must be
// one of an edit row.
QLineEdit* edit(QDialog& dialog, std::uint32_t id)
{
    return qobject_cast<QLineEdit*>(ostrel::dialogItem(&dialog, id));
}

// Page, final page and setup collection work together here: both pages share `setups`, and the
// sheet moves from `page` to `final` only when `page` accepts its input. A test changes the record
// or the controls, presses Next and looks at the active page and at `messages`.
class OrganizerPage : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // Message boxes are answered with 1 and their texts collected, so a test can count the
        // refusals and read which names they give.
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                messages << text;
                return 1;
            });
        // Only "Kunden" has a display name that differs from its section name, which lets the
        // tests tell the two apart. There are two sections of type 1024 and none of type 1536, the
        // kind asked for in the test of the empty list.
        file = support::writeFile(u"organizer/home.or6"_qs,
                                  R"({"format": "Organizer file", "file": 7, "sections": [
                {"name": "Termine", "type": 256, "records": []},
                {"name": "Leute", "type": 1024, "records": []},
                {"name": "Kunden", "display": "Customers", "type": 1024, "records": []},
                {"name": "Aufgaben", "type": 768, "records": []},
                {"name": "Planer", "type": 512, "records": []},
                {"name": "Notizen", "type": 1296, "records": []}]})");
        // The last file has to be in the registry before PrepareSetup, which takes the file name
        // and the sections from there.
        ASSERT_TRUE(platform::Registry::user().setString(kOrganizer6Settings, u"File1"_qs, file));
        setups.SetPimApplication(kPimOrganizer).SetDeviceProtocol(kProtocolSyncML);
        setups.m_dwDeviceDataTypes = 0xFF;
        // 0x9F is 0xFF without the bits 0x20 and 0x40, so the PC side offers two types fewer than
        // the phone.
        setups.m_dwPcDataTypes = 0x9F;
        page.SetSetupCollection(&setups);
        final.SetSetupCollection(&setups);
        // The anniversaries are switched off after this call. They would otherwise be checked
        // under a name that the file does not have, and Next would be refused in every test.
        ASSERT_EQ(page.PrepareSetup(6, 0), syncmodel::S_OK);
        // The file has no anniversaries.
        setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kAnniversaries, 0);
        sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, &page);
        syncdialogs::AddPageToSheet(sheet, &final);
        ASSERT_TRUE(sheet.Create());
    }

    // True only when the sheet has arrived at the final page; a refusal leaves `page` active.
    // After a success the sheet stays on the final page, so a test that goes on with `page` has to
    // activate it again.
    bool pressNext()
    {
        sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
        return sheet.GetActivePage() == &final;
    }
    // QLineEdit::setText does not emit textEdited, which Qt keeps for the user's typing. It is
    // emitted by hand so that the page takes the new name as if typed.
    void typeFile(const QString& text)
    {
        auto* box = qobject_cast<QLineEdit*>(page.GetDlgItem(COrgPage::kFileEdit));
        box->setText(text);
        emit box->textEdited(text);
    }
    // A reference into the collection, not a copy: what a test sets here is what the page checks
    // on Next.
    syncmodel::COrgSetup& record() { return *setups.GetOrgSetup(); }

    QString file;
    QStringList messages;
    // The sheet is declared after the pages and so destroyed before them; it never holds a page
    // that is already gone.
    COrgPage page;
    CFinalPage final;
    CKavrelPropertySheet sheet{nullptr, 20001};
};

} // namespace

// Two dialogs run inside each other here. Both handlers are set before OnAdvanced, which returns
// only when the advanced dialog has closed: the first works that dialog and, by its Browse button,
// brings up the list that the second one works.
TEST_F(OrganizerPage, TheSecondOfTwoAddressSectionsIsChosenFromTheFilesList)
{
    support::screenshot(*sheet.window(), u"quenlo2-wizard-organizer"_qs);
    EXPECT_EQ(record().GetSection(kContactsRow), u"Leute"_qs);
    const CAdvOrgDialog::Row& contacts = CAdvOrgDialog::kRows[kContactsRow];
    QStringList listed;
    bool chosen = false;
    QString shownAfterChoice;
    support::whenModal([&](QDialog& advanced) {
        EXPECT_EQ(edit(advanced, contacts.edit)->text(), u"Leute"_qs);
        support::screenshot(advanced, u"quenlo2-organizer-advanced"_qs);
        click(advanced, contacts.browseButton);
        // The row is read only after the second handler has made its choice; before that it would
        // still show "Leute".
        EXPECT_TRUE(support::waitUntil([&] { return chosen; }));
        shownAfterChoice = edit(advanced, contacts.edit)->text();
        click(advanced, syncdialogs::IDOK);
    });
    support::whenModal([&](QDialog& sections) {
        auto* tree = sections.findChild<QTreeWidget*>();
        // A fatal assertion inside a handler leaves only the handler, not the test around it.
        ASSERT_NE(tree, nullptr);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            listed << tree->topLevelItem(i)->text(0);
        support::screenshot(sections, u"quenlo2-organizer-sections"_qs);
        // Item 1 is the section "Kunden", listed under its display name "Customers".
        tree->setCurrentItem(tree->topLevelItem(1));
        chosen = true;
        click(sections, syncdialogs::IDOK);
    });
    page.OnAdvanced();
    // Of the file's six sections only the two of type 1024 are listed, in the file's order.
    // "Leute" has no display name and appears under its section name.
    EXPECT_EQ(listed, (QStringList{u"Leute"_qs, u"Customers"_qs}));
    // The row shows the display name, while the record below holds "Kunden": the name is
    // translated back on its way from the dialog to the record.
    EXPECT_EQ(shownAfterChoice, u"Customers"_qs);
    EXPECT_EQ(record().GetSection(kContactsRow), u"Kunden"_qs) << "stored by its section name";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(pressNext());
}

TEST_F(OrganizerPage, SectionsThatTheFileLacksAreRefusedWithTheirNames)
{
    // Written straight into the record, past the advanced dialog, so that only the check on Next
    // can notice it.
    record().SetSection(kContactsRow, u"Nirgends"_qs);
    EXPECT_FALSE(pressNext());
    ASSERT_EQ(messages.size(), 1);
    // Each missing name in the message is followed by a line break, as in the list that the
    // helper's SectionExists fills.
    EXPECT_TRUE(messages.first().contains(u"Nirgends\n"_qs)) << messages.first().toStdString();
    // A type that is not synchronised is not checked.
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kContacts, 0);
    EXPECT_TRUE(pressNext());

    // The advanced settings refuse an empty row of a synchronised type, and a name that the
    // file does not have, and stay open.
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kContacts, 1);
    // The handler below waits for a count of 1 and then 2, so the message from the first Next must
    // be gone.
    messages.clear();
    bool stayed = false;
    support::whenModal([&](QDialog& advanced) {
        const CAdvOrgDialog::Row& contacts = CAdvOrgDialog::kRows[kContactsRow];
        edit(advanced, contacts.edit)->setText(QString());
        click(advanced, syncdialogs::IDOK);
        // The first OK is refused for the empty row and the second for the unknown name. Waiting
        // for each message keeps the two refusals apart and their order in `messages` fixed.
        EXPECT_TRUE(support::waitUntil([&] { return messages.size() == 1; }));
        edit(advanced, contacts.edit)->setText(u"Niemand"_qs);
        click(advanced, syncdialogs::IDOK);
        EXPECT_TRUE(support::waitUntil([&] { return messages.size() == 2; }));
        // Read before Cancel, as the dialog is closed afterwards in either case.
        stayed = advanced.isVisible();
        click(advanced, syncdialogs::IDCANCEL);
    });
    // The successful Next above left the sheet on the final page; the advanced settings belong to
    // the first one.
    sheet.SetActivePage(&page);
    page.OnAdvanced();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(syncdialogs::LoadResourceString(20034)));
    EXPECT_TRUE(messages[1].contains(u"Niemand\n"_qs)) << messages[1].toStdString();
    // "Nirgends" is the name set at the start of the test, so neither the emptied row nor
    // "Niemand" reached the record.
    EXPECT_EQ(record().GetSection(kContactsRow), u"Nirgends"_qs) << "Cancel stores nothing";
}

TEST_F(OrganizerPage, WithoutTheOrganizerLibraryEveryNamedSectionCountsAsMissing)
{
    // The program's folder holds no programming library.
    ASSERT_TRUE(platform::Registry::machine().setString(
        u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\org6.exe"_qs, u"Path"_qs,
        QFileInfo(file).absolutePath()));
    // Prepared a second time because SetUp did it with the library still found. This also makes it
    // necessary to switch the anniversaries off again.
    ASSERT_EQ(page.PrepareSetup(6, 0), syncmodel::S_OK);
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kAnniversaries, 0);
    // Without the file's sections the usual names are kept, and the last file still.
    const QString contacts = syncdialogs::LoadResourceString(20034);
    // "Leute", read from the file in SetUp, has given way to the usual name from the string
    // resources.
    EXPECT_EQ(record().GetSection(kContactsRow), contacts);
    EXPECT_EQ(record().GetFilename(), file);

    // Without the library no name can be looked up in the file, so the synchronised types are
    // refused by their usual names, though the file itself exists.
    EXPECT_FALSE(pressNext());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(contacts + u'\n')) << messages.first().toStdString();
    // Only types that are switched on enter the list of missing names.
    EXPECT_FALSE(messages.first().contains(syncdialogs::LoadResourceString(20038)))
        << "anniversaries are not synchronised";
    EXPECT_EQ(record().GetFilename(), file);
}

TEST_F(OrganizerPage, BrowseTakesTheChosenFileAndCancellingThePageClosesIt)
{
    const QString other = QFileInfo(file).absolutePath() + u"/office.or6"_qs;
    ASSERT_TRUE(QFile::copy(file, other));
    support::whenModal<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(other);
        // QFileDialog::accept is protected but public in QDialog. The call through the base class
        // is allowed and, being virtual, still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    page.OnBrowse();
    EXPECT_EQ(record().GetFilename(), other);

    // The partnership is closed while the user browses: the file dialog closes with the page.
    bool leftOpen = false;
    // Cancels the page from inside the running file dialog, so that OnBrowse has to return without
    // a choice.
    support::whenModal([&](QDialog& dialog) {
        page.OnCancel();
        // A way out in case the dialog does not close with the page: after five seconds it is
        // rejected and `leftOpen` reports the failure, instead of the test hanging. The dialog is
        // the timer's context, so once it is destroyed the timer no longer fires.
        QTimer::singleShot(5000, &dialog, [&] {
            leftOpen = true;
            dialog.reject();
        });
    });
    page.OnBrowse();
    EXPECT_FALSE(leftOpen);
    // The name from the first browse is still there; a browse that was broken off changes nothing.
    EXPECT_EQ(record().GetFilename(), other);
}

TEST_F(OrganizerPage, BrowseListsTheVersionsFilesWhateverTheCaseOfTheirNames)
{
    // The folder gets three names ending in .or6 in different cases, with home.or6 from SetUp, and
    // one .or5 file that version 6 must not list.
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_TRUE(QFile::copy(file, folder + u"/OFFICE.OR6"_qs));
    ASSERT_TRUE(QFile::copy(file, folder + u"/Travel.Or6"_qs));
    ASSERT_TRUE(QFile::copy(file, folder + u"/old.or5"_qs));
    QStringList listed;
    support::whenModal<QFileDialog>([&](QFileDialog& dialog) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex shown = model->index(folder);
        // The model lists the folder in the background; a case-sensitive filter stops at one.
        (void)support::waitUntil([&] { return model->rowCount(shown) >= 3; }, 3s);
        for (int row = 0; row < model->rowCount(shown); ++row)
            listed.append(model->index(row, 0, shown).data().toString());
        // The dialog is left without a choice, as only its list matters.
        dialog.reject();
    });
    page.OnBrowse();
    // The default sort compares case-sensitively and puts capitals first, which is why "home.or6"
    // comes last in the expected list.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"OFFICE.OR6"_qs, u"Travel.Or6"_qs, u"home.or6"_qs}));
}

TEST_F(OrganizerPage, AnEmptyMissingOrOverlongFileKeepsThePage)
{
    struct Case
    {
        QString file;
        std::uint32_t message;
    };
    // An empty name has a message of its own. A file that does not exist, a folder in place of a
    // file and a name of 304 characters all share the other one.
    const Case cases[] = {
        {QString(), 20094},
        {QDir(file).absoluteFilePath(u"../gone.or6"_qs), 20008},
        {QFileInfo(file).absolutePath(), 20008},
        {QFileInfo(file).absolutePath() + u'/' + QString(300, u'x') + u".or6"_qs, 20008},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.file.toStdString());
        // The comparison below is with a list of one text, so messages of the case before would
        // break it, and so would a second message for the same case.
        messages.clear();
        typeFile(entry.file);
        EXPECT_FALSE(pressNext());
        EXPECT_EQ(messages, QStringList{syncdialogs::LoadResourceString(entry.message)});
    }
    EXPECT_NE(record().GetFilename().size(), 300) << "an overlong name is not cut";
    // The earlier refusals leave no trace: a good name typed on the same page is accepted.
    typeFile(file);
    EXPECT_TRUE(pressNext());
}

TEST_F(OrganizerPage, RowsOfTypesThatThePhoneLacksAreHiddenAndThoseNotSynchronisedDisabled)
{
    // Clears one bit of the phone's types, which gives 0xFB. This hides the row, while the to-do
    // type below is only switched off and its row stays in sight, disabled.
    setups.m_dwDeviceDataTypes = 0xFF & ~0x4u; // no anniversaries on the phone
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kToDos, 0);
    const CAdvOrgDialog::Row& anniversaries = CAdvOrgDialog::kRows[kAnniversariesRow];
    const CAdvOrgDialog::Row& todo = CAdvOrgDialog::kRows[kToDoRow];
    // The starting values are the opposite of what is expected, so a handler that never ran would
    // fail the test: -1 is not greater than 0.
    int anniversaryTop = 0;
    int todoTop = -1;
    bool anniversaryHidden = false;
    bool todoEnabled = true;
    support::whenModal([&](QDialog& advanced) {
        // Position and state are copied out while the dialog is open; the expectations follow once
        // it has closed.
        anniversaryHidden = edit(advanced, anniversaries.edit)->isHidden();
        todoTop = edit(advanced, todo.edit)->y();
        todoEnabled = edit(advanced, todo.edit)->isEnabled();
        // Hidden, it waits at the last row's place; the to-do row has taken its own.
        anniversaryTop = ostrel::dialogItem(&advanced, CAdvOrgDialog::kRows[1].edit)->y();
        edit(advanced, todo.edit)->setText(u"Aufgaben"_qs);
        click(advanced, syncdialogs::IDOK);
    });
    page.OnAdvanced();
    EXPECT_TRUE(anniversaryHidden);
    EXPECT_FALSE(todoEnabled);
    // The value compared with is the top of row 1, so the to-do row has to stand below that row.
    EXPECT_GT(todoTop, anniversaryTop);
    EXPECT_EQ(record().GetSection(kToDoRow), u"Aufgaben"_qs) << "written although disabled";
}

TEST_F(OrganizerPage, AKindWithoutSectionsListsOnlyItsNotice)
{
    // The dialog is run without the advanced settings around it. It gets the page's helper and the
    // setup first, since OpenSectionFile needs a file to read, and the list is ready before
    // DoModal.
    COrgSectionDlg dialog(nullptr);
    dialog.SetHelper(page.GetHelper());
    dialog.SetSetupCollection(&setups);
    dialog.OpenSectionFile(0x600); // the file has no anniversaries
    QString only;
    bool okEnabled = true;
    support::whenModal([&](QDialog& sections) {
        auto* tree = sections.findChild<QTreeWidget*>();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        only = tree->topLevelItem(0)->text(0);
        // The notice is an item of the tree like a section, so OK has to be disabled to keep it
        // from being taken as a section name.
        okEnabled = ostrel::dialogItem(&sections, syncdialogs::IDOK)->isEnabled();
        support::screenshot(sections, u"quenlo2-organizer-no-sections"_qs);
        click(sections, syncdialogs::IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(only, syncdialogs::LoadResourceString(20117));
    EXPECT_FALSE(okEnabled);
}

TEST_F(OrganizerPage, AWrongPasswordKeepsThePageAndTheRightOneIsTaken)
{
    const QString locked = QFileInfo(file).absolutePath() + u"/locked.or6"_qs;
    const support::Finished made =
        support::run(u"vorganizer"_qs, {u"create"_qs, locked, u"--password"_qs, u"geheim"_qs});
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
    // The new file has its sections under the usual names. The German names that SetUp left in the
    // record would be refused even with the right password.
    for (int row = 0; row < CAdvOrgDialog::kRowCount; ++row)
        record().SetSection(CAdvOrgDialog::kRows[row].sectionIndex,
                            syncdialogs::LoadResourceString(CAdvOrgDialog::kRows[row].typeName));
    typeFile(locked);
    EXPECT_FALSE(pressNext());
    ASSERT_EQ(messages.size(), 1);
    // Without the password the sections cannot be read, so the refusal takes the form of missing
    // section names.
    EXPECT_TRUE(messages.first().contains(syncdialogs::LoadResourceString(20034) + u'\n'))
        << messages.first().toStdString();

    auto* password = qobject_cast<QLineEdit*>(page.GetDlgItem(COrgPage::kPasswordEdit));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setText(u"geheim"_qs);
    // Emitted by hand for the same reason as in typeFile: setText alone does not count as typing.
    emit password->textEdited(password->text());
    EXPECT_TRUE(pressNext()) << messages.join(u" | "_qs).toStdString();
    EXPECT_EQ(record().GetFilePass(), u"geheim"_qs);
}
