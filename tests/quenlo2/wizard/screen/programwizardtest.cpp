// Quenlo2's main window with a phone that has no partnership yet, on an X screen with a
// notification area: Synchronise runs the program's own wizard, clicked through with xdotool for
// each PC application over its stand-in, and the run that follows Finish, with the settings that
// the wizard chose, brings the phone's contacts to the PC application and the PC application's
// own contact to the phone; for a new user of Windows Contacts and Windows Calendar, who has no
// calendar yet and names one on its page, the phone's calendar too. Each store is read by its own
// dump tool, the calendar by python3-icalendar and python3-vobject; the settings file's streams
// by python3-olefile.

#include "keptsheetpages.h"
#include "wizardclicks.h"

#include "../wizardsurroundings.h"

#include "quenlo2/config/datatypepagekind.h"
#include "quenlo2/config/partnershippages.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/quenlo2dlg.h"
#include "quenlo2/pages/windowscontacts/windowscontactspage.h"
#include "quenlo2/run/synchhelper.h"

#include "notes/store/seed.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/calendarfile.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

using namespace std::chrono_literals;

/// Lists the streams of a compound file as olefile reads them.
constexpr const char* kStreamListing = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for path in sorted(ole.listdir(streams=True, storages=False)):
    print('/'.join(path))
)";

/// The parsed output of a stand-in's dump tool; null when the tool failed.
QJsonDocument dumped(const QString& tool, const QStringList& arguments)
{
    const support::Finished dump = support::run(tool, arguments);
    EXPECT_EQ(dump.exitCode, 0) << tool.toStdString() << ": " << dump.errors.toStdString();
    return dump.exitCode == 0 ? QJsonDocument::fromJson(dump.output) : QJsonDocument();
}

void runTool(const QString& tool, const QStringList& arguments)
{
    const support::Finished done = support::run(tool, arguments);
    ASSERT_EQ(done.exitCode, 0) << tool.toStdString() << ": " << done.errors.toStdString();
}

// Each PC application's store with one contact of the stand-ins' seed ("Given1 Family1"), and
// the number of contacts that its dump tool reads back.

QString desktopContactsFolder()
{
    return platform::knownFolder(platform::Folder::Contacts);
}

void prepareWindowsContacts()
{
    ASSERT_TRUE(QDir().mkpath(desktopContactsFolder()));
    runTool(u"vcontacts"_qs, {u"seed"_qs, desktopContactsFolder(), u"1"_qs});
}

int windowsContacts()
{
    return dumped(u"vcontacts"_qs, {u"dump"_qs, desktopContactsFolder()}).array().size();
}

// A new user of Windows Vista's contacts and calendar: no calendar yet, nor the settings file of
// Windows Calendar that would list one. The user names a calendar on its page; the run fills it.

const QString kNewCalendar = u"Family"_qs;

void prepareVista()
{
    ASSERT_TRUE(platform::Registry::machine().setString(u"Software\\Kavrel"_qs, u"SystemVersion"_qs,
                                                        u"6.0.6002 Service Pack 2"_qs));
    prepareWindowsContacts();
    ASSERT_FALSE(QFileInfo::exists(syncmodel::WindowsCalendarFolder()));
}

/// Types the name of the new calendar where the Windows Contacts page shows none.
void nameTheCalendar(QDialog& wizard)
{
    auto* box = qobject_cast<QComboBox*>(
        wizardscreen::item(wizard, quenlo2::CWindowsContactsPage::kCalendarCombo));
    if (!box || !box->currentText().isEmpty())
        return;
    ASSERT_TRUE(box->isEditable());
    support::clickLater(box->lineEdit());
    ASSERT_TRUE(support::waitUntil([&] { return box->lineEdit()->hasFocus(); }));
    ASSERT_TRUE(support::typeText(QString::number(wizard.winId()), kNewCalendar));
    ASSERT_TRUE(support::waitUntil([&] { return box->currentText() == kNewCalendar; }));
    support::processPendingEvents();
    support::saveScreen(u"quenlo2-screen-wizard-program-Vista-calendar-named"_qs);
}

/// The summaries of the new calendar's events, read from its file; none before it is made.
QStringList newCalendarSummaries()
{
    const QString file = syncmodel::WindowsCalendarFile(kNewCalendar);
    return QFileInfo::exists(file) ? support::calendarSummaries(file) : QStringList();
}

const QString kProfile = u"Work"_qs;

void prepareOutlook()
{
    runTool(u"vmapi"_qs, {u"create"_qs, kProfile, u"--default"_qs});
    runTool(u"vmapi"_qs, {u"seed"_qs, kProfile, u"--contacts"_qs, u"1"_qs});
}

int outlookContacts()
{
    const QJsonDocument dump = dumped(u"vmapi"_qs, {u"dump"_qs, kProfile, u"Contacts"_qs});
    return dump.object().value(u"messages"_qs).toArray().size();
}

QString notesIni()
{
    return platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
}

void prepareNotes()
{
    ASSERT_TRUE(notesstore::createDataFolder(notesIni(), u"CN=Ada Lovelace/O=Kavrel"_qs));
    ASSERT_TRUE(platform::Registry::user().setString(GetEnvironmentControl().GetSettingsKey(),
                                                     u"NotesIni"_qs, notesIni()));
    runTool(u"vnotes"_qs, {u"seed"_qs, u"--persons"_qs, u"1"_qs, u"--ini"_qs, notesIni()});
}

int notesContacts()
{
    const QJsonDocument dump =
        dumped(u"vnotes"_qs, {u"dump"_qs, u"names.nsf"_qs, u"--ini"_qs, notesIni()});
    int persons = 0;
    for (const QJsonValue note : dump.object().value(u"notes"_qs).toArray()) {
        for (const QJsonValue item : note.toObject().value(u"items"_qs).toArray()) {
            const QJsonObject field = item.toObject();
            if (field.value(u"name"_qs) == u"Form"_qs && field.value(u"value"_qs) == u"Person"_qs)
                ++persons;
        }
    }
    return persons;
}

QString organizerFile()
{
    return support::scratchPath(u"home.or6"_qs);
}

void prepareOrganizer()
{
    runTool(u"vorganizer"_qs, {u"create"_qs, organizerFile()});
    runTool(u"vorganizer"_qs, {u"seed"_qs, organizerFile(), u"--addresses"_qs, u"1"_qs});
    ASSERT_TRUE(platform::Registry::user().setString(
        u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs, u"File1"_qs, organizerFile()));
}

int organizerContacts()
{
    constexpr int kAddressSection = 1024;
    const QJsonDocument dump = dumped(u"vorganizer"_qs, {u"dump"_qs, organizerFile()});
    for (const QJsonValue section : dump.object().value(u"sections"_qs).toArray()) {
        if (section.toObject().value(u"type"_qs).toInt() == kAddressSection)
            return section.toObject().value(u"records"_qs).toArray().size();
    }
    return 0;
}

// A new partnership uses the user's default address book, which is the one of the user's
// identity.
void prepareAddressBook()
{
    runTool(u"vwab"_qs, {u"seed"_qs, u"1"_qs, u"--identity"_qs});
}

int addressBookContacts()
{
    return dumped(u"vwab"_qs, {u"dump"_qs, u"--identity"_qs}).array().size();
}

struct PcStore
{
    const char* name;
    /// The application's entry in the wizard's list.
    std::uint32_t listText;
    std::function<void()> prepare;
    std::function<int()> contacts;
    /// The tabs of the partnership's settings: the data types, a page for each that the phone
    /// and the application share and need one, and the application's own.
    int settingsTabs;
    /// Fills in a page of the wizard, as the user does; none where the defaults do.
    std::function<void(QDialog&)> fill = {};
    /// The summaries of the application's calendar entries; none where only contacts are checked.
    std::function<QStringList()> calendar = {};
};

const PcStore kStores[] = {
    {"Windows7", 20162, prepareWindowsContacts, windowsContacts, 4},
    {"Vista", 20116, prepareVista, windowsContacts, 5, nameTheCalendar, newCalendarSummaries},
    {"Outlook", 20096, prepareOutlook, outlookContacts, 6},
    {"Notes8", 20160, prepareNotes, notesContacts, 6},
    {"Organizer6", 20011, prepareOrganizer, organizerContacts, 5},
    {"AddressBook", 20016, prepareAddressBook, addressBookContacts, 5},
};

/// Whether a contact of the phone's dump holds `text` in one of its fields.
bool phoneHasContactWith(const QJsonArray& contacts, const QString& text)
{
    for (const QJsonValue& contact : contacts) {
        for (const QJsonValue& field : contact.toObject().value(u"fields"_qs).toArray()) {
            if (field.toObject().value(u"value"_qs).toString() == text)
                return true;
        }
    }
    return false;
}

/// The partnership's settings file in the test's root; empty while there is none.
QString settingsFile()
{
    QDirIterator found(support::root(), {u"Quenlo2.SML"_qs}, QDir::Files,
                       QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

class ProgramWizard : public testing::TestWithParam<PcStore>, protected WizardSurroundings
{
protected:
    ProgramWizard()
        : WizardSurroundings(DataTypePageOfProgram())
    {}

    void SetUp() override
    {
        ASSERT_TRUE(m_tray.isRunning());
        ASSERT_NO_FATAL_FAILURE(enter());
    }

    void TearDown() override { leave(); }

    support::TrayBar m_tray;
};

} // namespace

TEST_P(ProgramWizard, SynchroniseWithoutAPartnershipRunsTheWizardAndThenMovesContactsBothWays)
{
    const PcStore& store = GetParam();
    // Bookmarks are left out by the administrator: this run is about the contacts.
    const QString admin = GetEnvironmentControl().ExpandCompanyProduct(
        u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\Admin"_qs);
    ASSERT_TRUE(
        platform::Registry::machine().setString(admin, u"Harvane_BkmkSupported"_qs, u"0"_qs));
    support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.select();
    // One appointment of today where the calendar is checked, which the partnership's window holds.
    phone.seed(3, 0, store.calendar ? 1 : 0);
    ASSERT_NO_FATAL_FAILURE(store.prepare());
    ASSERT_EQ(store.contacts(), 1);
    CQuenlo2Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    ostrel::postSkinMessage(dialog.window(), CQuenlo2Dlg::WM_CREATE_HELPERS);
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper() != nullptr; }));
    ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper()->IsConnected(); }));
    QWidget* synchronise = dialog.GetDlgItem(CQuenlo2Dlg::kSynchroniseButton);
    ASSERT_TRUE(support::waitUntil([&] { return synchronise->isEnabled(); }));

    const QString name = QString::fromLatin1(store.name);
    std::vector<int> steps;
    support::whenModal([&](QDialog& wizard) {
        steps = wizardscreen::finishWizard(wizard, u"program-"_qs + name, store.listText, messages,
                                           nullptr, store.fill);
    });
    support::clickLater(synchronise);
    const bool arrived = support::waitUntil([&] { return store.contacts() == 4; }, 120s);
    support::saveScreen(u"quenlo2-screen-program-after-run-"_qs + name);
    ASSERT_TRUE(arrived) << "the phone's contacts did not arrive: "
                         << messages.join(u" | "_qs).toStdString();
    EXPECT_GE(steps.size(), 5u);
    ASSERT_TRUE(support::waitUntil([&] { return phone.dump(u"contacts"_qs).size() == 4; }));
    const QJsonArray onThePhone = phone.dump(u"contacts"_qs);
    EXPECT_TRUE(phoneHasContactWith(onThePhone, u"Given1"_qs))
        << "the PC application's contact did not reach the phone";
    EXPECT_TRUE(phoneHasContactWith(onThePhone, u"Family1"_qs));
    if (store.calendar) {
        EXPECT_TRUE(support::waitUntil([&] { return !store.calendar().isEmpty(); }));
        EXPECT_EQ(store.calendar(), QStringList{u"Project review"_qs});
    }

    const QString settings = settingsFile();
    ASSERT_FALSE(settings.isEmpty());
    const support::Finished listing =
        support::runPython(QString::fromLatin1(kStreamListing), {settings});
    ASSERT_EQ(listing.exitCode, 0) << listing.errors.toStdString();
    EXPECT_GE(QString::fromUtf8(listing.output).split(u'\n', Qt::SkipEmptyParts).size(), 4)
        << listing.output.toStdString();

    // Configure then opens the partnership's settings: each of its pages on the screen. With
    // bookmarks allowed again the sheet of an application that keeps every data type holds every
    // page there is, and its six tabs take two rows.
    ASSERT_TRUE(platform::Registry::machine().removeValue(admin, u"Harvane_BkmkSupported"_qs));
    wizardscreen::KeptSheetPages kept(pages);
    SetPartnershipPages(&kept);
    std::vector<std::uint32_t> shown;
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(wizardscreen::waitUntilReady(window));
        syncdialogs::CKavrelPropertySheet& sheet = kept.last->Sheet();
        EXPECT_EQ(sheet.GetTabControl().GetItemCount(), store.settingsTabs);
        shown = wizardscreen::showEveryPage(sheet, u"quenlo2-screen-program-settings-"_qs + name);
        sheet.PressButton(syncdialogs::IDCANCEL);
    });
    QWidget* configure = dialog.GetDlgItem(CQuenlo2Dlg::kConfigureButton);
    ASSERT_TRUE(support::waitUntil([&] { return configure->isEnabled(); }));
    support::clickLater(configure);
    ASSERT_TRUE(support::waitUntil([&] { return !shown.empty(); }, 60s));
    EXPECT_EQ(shown.front(), 20503u) << "the data type page first";
    SetPartnershipPages(&pages);
}

INSTANTIATE_TEST_SUITE_P(Stores, ProgramWizard, testing::ValuesIn(kStores),
                         [](const testing::TestParamInfo<PcStore>& info) {
                             return std::string(info.param.name);
                         });
