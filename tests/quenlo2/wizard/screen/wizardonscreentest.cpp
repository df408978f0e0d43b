// The partnership wizard of the program's own pages on an X screen, clicked with xdotool as a
// user would for each PC application, over that application's stand-in: the application chosen
// from the list, the step caption counting up, down and up again, Finish, and the partnership
// as its records' dump reads it. Cancelling the wizard while its advanced settings are open
// closes both and puts the old settings back byte for byte.

#include "keptsheetpages.h"
#include "wizardclicks.h"

#include "../wizardsurroundings.h"

#include "quenlo2/config/datatypepagekind.h"
#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/config/partnershippages.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/supporteddevices.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/finalpage.h"
#include "quenlo2/pages/pimselectionpage.h"
#include "quenlo2/setup/setupcollection.h"

#include "notes/store/seed.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/setup/synchsetup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;
using namespace wizardscreen;

namespace {

using syncmodel::kPcNode;

/// One PC application as the wizard's first page lists it, the stand-in that it needs and what
/// its partnership holds.
struct Application
{
    // Names the test instance, the screenshots and the dump file. GoogleTest accepts only letters,
    // digits and underscores in an instance name, so a new row must keep to those.
    const char* name;
    // Resource id of the entry's text. The tests load the string and look for it in the combo box,
    // so no caption is spelt out here.
    std::uint32_t listText;
    // Runs before config.Open in each test. It may fail with ASSERT, which leaves the function
    // alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    std::function<void()> prepare;
    // What GetApplicationKey must give for contacts on the PC node once the finished partnership
    // has been read back.
    const char* engineKey;
    std::uint32_t dataTypes;
    // Compared with whether the dump has the ninety-minute ShadowLag entry for contacts, so false
    // demands that the entry is absent rather than leaving it unchecked.
    bool shadowLagOfNinetyMinutes;
    /// The template of the application's page in the settings sheet.
    std::uint32_t pageTemplate;
};

// Makes a default profile called Work by running the vmapi command. A non-zero exit code stops the
// preparation and puts the command's error output in the failure.
void prepareOutlook()
{
    const support::Finished made =
        support::run(u"vmapi"_qs, {u"create"_qs, u"Work"_qs, u"--default"_qs});
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
}

// Creates the data folder for the ini file first and then stores the file's path as NotesIni under
// the program's settings key, so that the value names something that exists.
void prepareNotes()
{
    const QString ini =
        platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
    ASSERT_TRUE(notesstore::createDataFolder(ini, u"CN=Ada Lovelace/O=Kavrel"_qs));
    ASSERT_TRUE(platform::Registry::user().setString(GetEnvironmentControl().GetSettingsKey(),
                                                     u"NotesIni"_qs, ini));
}

// Writes an Organizer file with six sections and no records, then enters the path that writeFile
// returned as File1, which ties the registry value to wherever the file was put.
void prepareOrganizer()
{
    const QString file = support::writeFile(u"organizer/home.or6"_qs,
                                            R"({"format": "Organizer file", "file": 7, "sections": [
        {"name": "Calendar", "type": 256, "records": []},
        {"name": "Planner", "type": 512, "records": []},
        {"name": "Anniversary", "type": 1536, "records": []},
        {"name": "To Do", "type": 768, "records": []},
        {"name": "Address", "type": 1024, "records": []},
        {"name": "Notepad", "type": 1296, "records": []}]})");
    ASSERT_TRUE(platform::Registry::user().setString(
        u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs, u"File1"_qs, file));
}

// Each row runs every TEST_P below once. A row whose application needs no preparation has an empty
// lambda, because the tests call prepare without asking whether it is set.
const Application kApplications[] = {
    {"Outlook", 20096, prepareOutlook, "OUTLOOK2", 0x10, true, 20528},
    {"Notes8", 20160, prepareNotes, "NOTES50", 0x10, true, 20511},
    {"Organizer6", 20011, prepareOrganizer, "ORG50", 0x10, false, 20510},
    {"AddressBook", 20016, [] {}, "WADRB", 0x10, false, 20517},
    {"Windows7", 20162, [] {}, "WINDOWS7PIM", 0x10, false, 20536},
};

// The base brings config, device, support, pages and messages into the tests. The member support
// and the namespace of that name live side by side: before `::` the compiler looks only for
// namespaces and types, so support::whenModal is the namespace's, while &support is the member.
class WizardOnScreen : public testing::TestWithParam<Application>, protected WizardWithPhone
{
protected:
    WizardOnScreen()
        : WizardWithPhone(DataTypePageOfProgram())
    {}

    // enter() reports trouble with ASSERT, which returns from enter() alone; the wrapper carries
    // the fatal failure on, and GoogleTest then skips the test's body.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(enter()); }
    // GoogleTest calls this after a failed SetUp or body too, so the message box hook and the
    // pages pointer are cleared before the fixture's members go.
    void TearDown() override { leave(); }

    /// The pages' messages seen so far, as a text for a failure.
    std::string shownMessages() const { return messages.join(u" | "_qs).toStdString(); }
};

/// The wizard for a Notes partnership alone.
class NotesWizardOnScreen : public WizardOnScreen
{
};

} // namespace

// The handler given to whenModal does the user's part while RunWizard is running. The results are
// judged twice: from the captions collected on the way, and from the partnership after it has been
// closed and opened again.
TEST_P(WizardOnScreen, RunsToFinishAndWritesTheApplicationsPartnership)
{
    const Application& application = GetParam();
    ASSERT_NO_FATAL_FAILURE(application.prepare());
    // Open gives 1 here, where no partnership has been stored yet, and 0 further down, once the
    // wizard has written one.
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    std::vector<int> steps;
    std::vector<int> counts;
    // Has to be registered before RunWizard, which returns only after the wizard has closed; steps
    // and counts are filled by then.
    support::whenModal([&](QDialog& wizard) {
        steps = finishWizard(wizard, QString::fromLatin1(application.name), application.listText,
                             messages, &counts);
    });
    EXPECT_EQ(config.RunWizard(nullptr), 0) << config.LastError() << " " << shownMessages();
    EXPECT_TRUE(messages.isEmpty()) << shownMessages();
    // Four entries come from going on, back and on again, and at least one more Next must follow.
    // Being an ASSERT, it also keeps begin() + 4 below within the vector.
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ((std::vector<int>(steps.begin(), steps.begin() + 4)), (std::vector<int>{1, 2, 1, 2}));
    // After the detour the index runs one ahead of the step: steps[4] must be 3, steps[5] must be
    // 4, and so on to the last page.
    for (std::size_t i = 4; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], int(i) - 1) << "each Next shows the next step";
    // Every page, the first one after Back too, counts the steps that the wizard shows.
    EXPECT_EQ(counts, std::vector<int>(steps.size(), steps.back()));

    // Closing and opening again makes the checks below read what was stored, not what the wizard
    // left in memory.
    config.Close();
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 0) << config.LastError();
    ASSERT_EQ(config.CheckPartnership(true), 0) << config.LastError();
    CSetupCollection& setups = *config.GetSetupCollection();
    const syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    EXPECT_EQ(setup.GetApplicationKey(kPcNode, syncmodel::kContacts),
              QString::fromLatin1(application.engineKey));
    // Node 0 is the phone's side of the partnership, and kPcNode above is the PC's.
    EXPECT_EQ(setup.GetApplicationKey(0, syncmodel::kContacts), u"SYNCML"_qs);
    EXPECT_TRUE(setup.IsContactsEnabled());
    QString dump;
    setups.m_SynchSetup.Dump(&dump, false);
    const QString mapDump = [&] {
        QString text;
        setups.m_MapSetup.Dump(&text, false);
        return text;
    }();
    EXPECT_FALSE(mapDump.isEmpty()) << "the contact maps";
    // `[^\n]*` keeps the match within one line, so a lag of 1 hour 30 minutes that belongs to
    // another data type further down cannot satisfy it.
    const QRegularExpression ninetyMinutes(
        u"ShadowLag\\[CON\\][^\n]*1 hour\\(s\\), 30 minute\\(s\\)"_qs);
    EXPECT_EQ(dump.contains(ninetyMinutes), application.shadowLagOfNinetyMinutes)
        << dump.toStdString();
    // Beside the screenshots, for a reader of the dump.
    const QString shots = qEnvironmentVariable("KAVREL_SCREENSHOTS");
    // The path is put together even when KAVREL_SCREENSHOTS is unset, but the test below for an
    // empty folder name comes before open(), so no file is made in that case.
    QFile saved(shots + u"/quenlo2-screen-wizard-"_qs + QString::fromLatin1(application.name)
                + u"-dump.txt"_qs);
    if (!shots.isEmpty() && saved.open(QIODevice::WriteOnly))
        saved.write((dump + u"\n"_qs + mapDump).toUtf8());
}

// Runs the wizard twice: first to Finish, which gives settings worth keeping, then over those
// settings until the advanced dialog is open and CloseSettingsSheet cancels both windows from
// outside.
TEST_P(WizardOnScreen, CancelledWithItsAdvancedSettingsOpenItClosesBothAndKeepsTheOldSettings)
{
    const Application& application = GetParam();
    ASSERT_NO_FATAL_FAILURE(application.prepare());
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    support::whenModal([&](QDialog& wizard) {
        finishWizard(wizard, QString::fromLatin1(application.name), application.listText, messages);
    });
    ASSERT_EQ(config.RunWizard(nullptr), 0) << config.LastError() << " " << shownMessages();
    config.Close();
    // Read after Close and before the second Open, so it holds the first partnership's finished
    // file. An empty result would make the comparison at the end meaningless, hence the ASSERT.
    const QByteArray before = support::readFile(config.SettingsFilePath());
    ASSERT_FALSE(before.isEmpty());

    // The partnership is made again, and the phone goes while the advanced settings are open.
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, true), 1);
    // A QPointer turns null when its dialog is destroyed, so the checks after RunWizard can tell a
    // deleted window from a hidden one without touching freed memory.
    QPointer<QDialog> wizardWindow;
    QPointer<QDialog> advancedWindow;
    // Links the two handlers: the one for further modal widgets sets it, and the wizard's own
    // handler waits for it.
    bool advancedShown = false;
    support::whenModal([&](QDialog& wizard) {
        wizardWindow = &wizard;
        const QString name = syncdialogs::LoadResourceString(application.listText);
        auto* list = qobject_cast<QComboBox*>(item(wizard, CPimSelectionPage::kApplicationCombo));
        bool going = waitUntilReady(wizard) && chooseFromList(list, name);
        EXPECT_TRUE(going) << "the application chosen";
        // The number of pages depends on the application, so the loop goes by Finish appearing
        // instead of counting. A failed step clears `going` and ends the loop too.
        while (going && !item(wizard, CKavrelPropertySheet::ID_WIZFINISH)) {
            const int shown = shownStep(wizard);
            // Waiting for the caption to reach shown + 1 keeps the next round from reading the old
            // step and clicking Next twice on one page.
            going = clickButton(wizard, CKavrelPropertySheet::ID_WIZNEXT)
                    && support::waitUntil([&] { return shownStep(wizard) == shown + 1; });
            EXPECT_TRUE(going) << "Next from step " << shown;
            support::processPendingEvents();
        }
        // Stays null when an earlier step failed, which leads straight to the failure branch and
        // the wizard's rejection below.
        QWidget* advanced = going ? item(wizard, CFinalPage::kAdvancedButton) : nullptr;
        if (advanced)
            support::clickLater(advanced);
        // The answer below takes the advanced settings while this waits; without them the wizard
        // ends here rather than waiting for a click that never comes.
        if (!advanced || !support::waitUntil([&] { return advancedShown; })) {
            ADD_FAILURE() << "the advanced settings were not opened";
            wizard.reject();
        }
    });
    support::offerModalWidgets([&](QWidget& widget) {
        auto* advanced = qobject_cast<QDialog*>(&widget);
        // Returning false declines the widget. The wizard is a dialog as well, so it has to be
        // told apart here or it would be taken for the advanced settings.
        if (!advanced || advanced == wizardWindow)
            return false;
        advancedWindow = advanced;
        advancedShown = true;
        EXPECT_TRUE(support::waitUntil([&] { return advanced->isActiveWindow(); }));
        EXPECT_FALSE(support::waitForWindow(advanced->windowTitle()).isEmpty());
        support::saveScreen(u"quenlo2-screen-wizard-advanced-open-"_qs
                            + QString::fromLatin1(application.name));
        // As the task helper does when the phone leaves.
        config.CloseSettingsSheet(kCloseSheetCancel);
        return true;
    });
    // RunWizard gives 1 for a cancelled wizard, against 0 for a finished one.
    EXPECT_EQ(config.RunWizard(nullptr), 1) << config.LastError();
    EXPECT_TRUE(advancedShown);
    // Passes both for a dialog that has been destroyed, where the pointer is null, and for one
    // that still exists but is hidden.
    EXPECT_FALSE(advancedWindow && advancedWindow->isVisible());
    EXPECT_FALSE(wizardWindow && wizardWindow->isVisible());
    EXPECT_EQ(support::readFile(config.SettingsFilePath()), before) << "put back byte for byte";
    EXPECT_TRUE(messages.isEmpty()) << shownMessages();
}

// The stored NotesIni points to a file in a folder that was not created, so Next on the first page
// brings up the finder dialog instead of the second step. The phone's leaving then has to close
// the finder and the wizard behind it.
TEST_F(NotesWizardOnScreen, ThePhoneLeavingWhileNotesAsksForItsNotesIniClosesBoth)
{
    ASSERT_NO_FATAL_FAILURE(prepareNotes());
    // Replaces the working path that prepareNotes has just stored.
    ASSERT_TRUE(platform::Registry::user().setString(
        GetEnvironmentControl().GetSettingsKey(), u"NotesIni"_qs,
        platform::knownFolder(platform::Folder::LocalAppData) + u"/gone/notes.ini"_qs));
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    QPointer<QDialog> wizardWindow;
    QPointer<QDialog> finderWindow;
    bool finderShown = false;
    support::whenModal([&](QDialog& wizard) {
        wizardWindow = &wizard;
        auto* list = qobject_cast<QComboBox*>(item(wizard, CPimSelectionPage::kApplicationCombo));
        // The window must be ready before the pointer is used, and each part runs only if the one
        // before it succeeded. No step change is awaited after Next, since the finder comes up
        // over the first page.
        const bool chosen = waitUntilReady(wizard)
                            && chooseFromList(list, syncdialogs::LoadResourceString(20160))
                            && clickButton(wizard, CKavrelPropertySheet::ID_WIZNEXT);
        EXPECT_TRUE(chosen);
        // The answer below takes the finder; without it the wizard ends here.
        if (!chosen || !support::waitUntil([&] { return finderShown; }))
            wizard.reject();
    });
    support::offerModalWidgets([&](QWidget& widget) {
        auto* finder = qobject_cast<QDialog*>(&widget);
        if (!finder || finder == wizardWindow)
            return false;
        finderWindow = finder;
        // Set before the sheet is cancelled: the wizard's handler is waiting for it and would
        // otherwise reject the wizard itself.
        finderShown = true;
        EXPECT_TRUE(support::waitUntil([&] { return finder->isActiveWindow(); }))
            << "the finder is in front of the wizard";
        EXPECT_FALSE(support::waitForWindow(finder->windowTitle()).isEmpty());
        support::saveScreen(u"quenlo2-screen-wizard-notes-ini-finder"_qs);
        // As the task helper does when the phone leaves.
        config.CloseSettingsSheet(kCloseSheetCancel);
        return true;
    });
    EXPECT_EQ(config.RunWizard(nullptr), 1) << config.LastError();
    EXPECT_TRUE(finderShown);
    EXPECT_FALSE(finderWindow && finderWindow->isVisible());
    EXPECT_FALSE(wizardWindow && wizardWindow->isVisible());
    EXPECT_FALSE(QFileInfo::exists(config.SettingsFilePath())) << "no partnership is left";
}

// Finishes a wizard first to have a partnership, then opens the settings sheet on it, walks
// through its tabs and cancels.
TEST_P(WizardOnScreen, TheSettingsSheetShowsTheDataTypesFirstAndTheApplicationsPageLast)
{
    const Application& application = GetParam();
    ASSERT_NO_FATAL_FAILURE(application.prepare());
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    support::whenModal([&](QDialog& wizard) {
        finishWizard(wizard, QString::fromLatin1(application.name), application.listText, messages);
    });
    ASSERT_EQ(config.RunWizard(nullptr), 0) << config.LastError() << " " << shownMessages();
    config.Close();
    const QByteArray before = support::readFile(config.SettingsFilePath());
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 0) << config.LastError();

    // Wraps the fixture's pages and keeps hold of the latest sheet's pages, through which the
    // handler below reaches the CKavrelPropertySheet itself; whenModal hands over just a QDialog.
    KeptSheetPages kept(pages);
    SetPartnershipPages(&kept);
    std::vector<std::uint32_t> shown;
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(waitUntilReady(window));
        CKavrelPropertySheet& sheet = kept.last->Sheet();
        shown = showEveryPage(sheet, u"quenlo2-screen-settings-"_qs
                                         + QString::fromLatin1(application.name));
        sheet.PressButton(syncdialogs::IDCANCEL);
    });
    // The sheet gives 0 although it was cancelled, unlike RunWizard, which gives 1.
    EXPECT_EQ(config.ShowSettings(nullptr), 0) << config.LastError();
    // The fixture's pages go back in before the assertions, because a failing ASSERT leaves the
    // test at once and `kept` ends with the body.
    SetPartnershipPages(&pages);
    // With fewer than two pages, first and last would be the same page or front() would have
    // nothing to refer to.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), 20503u) << "the data type page first";
    EXPECT_EQ(shown.back(), application.pageTemplate) << "the application's page last";
    EXPECT_TRUE(messages.isEmpty()) << shownMessages();
    config.Close();
    EXPECT_EQ(support::readFile(config.SettingsFilePath()), before)
        << "a cancelled sheet writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Applications, WizardOnScreen, testing::ValuesIn(kApplications),
                         [](const testing::TestParamInfo<Application>& info) {
                             // Gives readable names such as
                             // Applications/WizardOnScreen.RunsToFinishAndWritesTheApplicationsPartnership/Outlook
                             // in place of a running number.
                             return std::string(info.param.name);
                         });
