// The advanced settings and the wizard's final page: directions the phone cannot do, the
// administrator's direction presets, the conflict page that follows the directions, the
// automatic trigger with its login entry, and the final page's way into the advanced sheet.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/advancedsheet.h"
#include "quenlo2/pages/advautopage.h"
#include "quenlo2/pages/advconflictpage.h"
#include "quenlo2/pages/advdirectionpage.h"
#include "quenlo2/pages/finalpage.h"

#include "platform/folders.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

// Drives the advanced pages and the final page through their real controls and compares button
// states with what lands in the setup. The fixture lets both sides handle the same types, the
// calendar in bits 0 to 3 and the contacts in bit 4, and a test narrows the modes or adds a preset
// before it creates the sheet. A click on the direction page reaches the setup at once, whereas
// the automatic page changes the setup on OK but writes the login entry immediately. The direction
// page also switches the conflict page on and off through the link made in makeSheet.
constexpr std::uint32_t kContactsAndCalendar = 0x1F;

class AdvancedPages : public pagestest::PagesTest
{
protected:
    // Starts with a broad set of modes, so that a button found disabled in a test can be traced to
    // the modes or the preset which that test sets.
    void SetUp() override
    {
        PagesTest::SetUp();
        setups.m_dwDeviceDataTypes = kContactsAndCalendar;
        setups.m_dwPcDataTypes = kContactsAndCalendar;
        setups.m_nSynchModes = 0x7F;
        setups.SetPimApplication(kPimOutlook);
        setups.m_SynchSetup.ModifyDataTypes(kContactsAndCalendar, 0);
    }

    /// The settings sheet of the direction and conflict pages, made and showing its first page.
    void makeSheet()
    {
        using Page = syncdialogs::CKavrelPropertyPage;
        // The order fixes the page numbers used with SetActivePage: 0 is the direction page and 1
        // the conflict page. Each page gets its setups before the sheet is created.
        for (Page* page : {static_cast<Page*>(&direction), static_cast<Page*>(&conflict)}) {
            page->Construct(page->GetPageId(), page->GetPageId());
            page->SetSetupCollection(&setups);
            syncdialogs::AddPageToSheet(sheet, page);
        }
        // Through this link a click on the direction page can enable or disable the conflict
        // page's controls, even before that page has been shown.
        direction.SetConflictPage(&conflict);
        // A failed ASSERT returns from this helper and not from the test that called it; the test
        // goes on with its next statement.
        ASSERT_TRUE(sheet.Create());
    }

    // Clicks the real button, so that the page's own handler runs, and then works off pending
    // events so that follow-up changes are in place when the test looks at the controls.
    void click(syncdialogs::CKavrelPropertyPage& page, std::uint32_t id)
    {
        auto* button = qobject_cast<QAbstractButton*>(page.GetDlgItem(id));
        ASSERT_TRUE(button);
        button->click();
        support::processPendingEvents();
    }

    // The page must have been created and must own the control, as the result of the lookup is
    // used directly. In Qt a widget also counts as disabled when one of its parents is.
    bool enabled(syncdialogs::CKavrelPropertyPage& page, std::uint32_t id)
    {
        return page.GetDlgItem(id)->isEnabled();
    }

    CAdvDirectionPage direction;
    CAdvConflictPage conflict{false};
    // Declared after the two pages, so it is destroyed before them and does not outlive the pages
    // that were added to it.
    CKavrelPropertySheet sheet{nullptr, 20004};
};

// Returns the path of the first desktop entry in the autostart folder, or an empty string when
// there is none. It does not look at the entry's name, so the folder has to hold no other entry
// than the one under test.
QString autostartEntry()
{
    const QDir folder(platform::knownFolder(platform::Folder::DesktopConfig) + u"/autostart"_qs);
    const QStringList entries = folder.entryList({u"*.desktop"_qs}, QDir::Files);
    return entries.isEmpty() ? QString() : folder.filePath(entries.first());
}

} // namespace

TEST_F(AdvancedPages, DirectionsThatThePhoneLacksStayDisabled)
{
    // Two-way and replacement only; the replacement bit lies in the second one-way group.
    setups.m_nSynchModes = 0x41;
    makeSheet();
    EXPECT_TRUE(enabled(direction, CAdvDirectionPage::kTwoWayButton));
    EXPECT_FALSE(enabled(direction, CAdvDirectionPage::kFirstOneWayButton));
    EXPECT_TRUE(enabled(direction, CAdvDirectionPage::kSecondOneWayButton));
    // isVisibleTo asks whether the box would be visible if the sheet were, so the answer does not
    // depend on the sheet being on the screen.
    EXPECT_TRUE(direction.GetDlgItem(CAdvDirectionPage::kReplaceBox)->isVisibleTo(sheet.window()));
    support::screenshot(*sheet.window(), u"quenlo2-advanced-directions"_qs);

    // Ticking and unticking Replace enables the directions again, but not the one it lacks.
    click(direction, CAdvDirectionPage::kReplaceBox);
    EXPECT_FALSE(enabled(direction, CAdvDirectionPage::kTwoWayButton));
    // Ticking Replace chooses the second one-way direction by itself: 274 is 0x112, the low bits 2
    // together with 0x100 and 0x10. Unticking goes back to 0, two-way, and not to a plain one-way
    // mode.
    EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(4), 274);
    click(direction, CAdvDirectionPage::kReplaceBox);
    EXPECT_TRUE(enabled(direction, CAdvDirectionPage::kTwoWayButton));
    EXPECT_FALSE(enabled(direction, CAdvDirectionPage::kFirstOneWayButton));
    EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(4), 0);

    // Shown again, the page keeps it disabled as well.
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_FALSE(enabled(direction, CAdvDirectionPage::kFirstOneWayButton));

    // Without the replacement bit the box is hidden.
    setups.m_nSynchModes = 0x03;
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_FALSE(direction.GetDlgItem(CAdvDirectionPage::kReplaceBox)->isVisibleTo(sheet.window()));
}

TEST_F(AdvancedPages, OkWithoutAChoiceKeepsADirectionThatThePageCannotShow)
{
    // A phone without two-way synchronisation: its partnership got the slow one-way mode 18,
    // which none of the page's buttons stands for.
    setups.m_nSynchModes = 0x14;
    setups.m_SynchSetup.SetAllDataSynchModes(18);
    makeSheet();
    EXPECT_FALSE(enabled(direction, CAdvDirectionPage::kTwoWayButton));
    // OK is pressed without touching a direction. If the page stored the state of its buttons
    // regardless, the 18 would be lost, because no button stands for it.
    sheet.PressButton(syncdialogs::CKavrelControlConverter::kOk);
    for (int type : {0, 4, 16})
        EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(type), 18) << type;
}

TEST_F(AdvancedPages, OneWayForAllDisablesTheConflictPage)
{
    makeSheet();
    // Without a direction preset there is no choice box; the directions stand in its place.
    EXPECT_FALSE(direction.GetDlgItem(CAdvDirectionPage::kChoiceBox)->isVisibleTo(sheet.window()));
    // Without a choice box the click applies to every kind at once. The types checked next go
    // beyond the five in kContactsAndCalendar, up to 31, to show that the whole table is written.
    click(direction, CAdvDirectionPage::kFirstOneWayButton);
    for (int type : {0, 3, 4, 7, 16, 31})
        EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(type), 1) << type;
    EXPECT_EQ(setups.m_SynchSetup.GetDataConflictMode(4), 0);
    // The conflict page has not been shown yet, so its state can only have come from the click on
    // the direction page.
    EXPECT_FALSE(conflict.GetChildrenEnabled());
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(enabled(conflict, CAdvConflictPage::kPcWins));
    // No type is two-way: the conflict page shows the second side.
    EXPECT_EQ(conflict.IsDlgButtonChecked(CAdvConflictPage::kPcWins), 1);

    ASSERT_TRUE(sheet.SetActivePage(0));
    click(direction, CAdvDirectionPage::kTwoWayButton);
    EXPECT_TRUE(conflict.GetChildrenEnabled());
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(enabled(conflict, CAdvConflictPage::kPcWins));
    click(conflict, CAdvConflictPage::kPhoneWins);
    // The conflict mode was 0 before the click as well: letting the phone win stores no other
    // value.
    EXPECT_EQ(setups.m_SynchSetup.GetDataConflictMode(4), 0);
    support::screenshot(*sheet.window(), u"quenlo2-advanced-conflicts"_qs);
}

TEST_F(AdvancedPages, StoredReplacementShowsTheReplaceBoxTicked)
{
    setups.m_SynchSetup.SetAllDataSynchModes(274);
    makeSheet();
    EXPECT_EQ(direction.IsDlgButtonChecked(CAdvDirectionPage::kSecondOneWayButton), 1);
    EXPECT_EQ(direction.IsDlgButtonChecked(CAdvDirectionPage::kReplaceBox), 1);
    // Unticking Replace selects the two-way button, and the stored mode changes from 274 to 0
    // without OK being pressed.
    click(direction, CAdvDirectionPage::kReplaceBox);
    EXPECT_EQ(direction.IsDlgButtonChecked(CAdvDirectionPage::kTwoWayButton), 1);
    EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(0), 0);
}

TEST_F(AdvancedPages, CalendarPresetLocksItsDirectionForTheFourCalendarTypes)
{
    // The preset has to be there before the sheet is made, because it decides whether the choice
    // box appears and which direction starts out locked.
    setAdminValue(u"AptDirection"_qs, u"4"_qs);
    makeSheet();
    auto* box = qobject_cast<QComboBox*>(direction.GetDlgItem(CAdvDirectionPage::kChoiceBox));
    ASSERT_TRUE(box && box->isVisibleTo(sheet.window()));
    ASSERT_EQ(box->count(), 2); // the calendar and the contacts
    EXPECT_EQ(box->currentIndex(), 0);
    // A locked direction disables its own button as well as the others. The preset can still be
    // read from the checked button, and Replace stays usable because it does not turn the
    // direction.
    EXPECT_FALSE(enabled(direction, CAdvDirectionPage::kTwoWayButton));
    EXPECT_FALSE(enabled(direction, CAdvDirectionPage::kSecondOneWayButton));
    EXPECT_EQ(direction.IsDlgButtonChecked(CAdvDirectionPage::kSecondOneWayButton), 1);
    EXPECT_TRUE(enabled(direction, CAdvDirectionPage::kReplaceBox));
    support::screenshot(*sheet.window(), u"quenlo2-advanced-preset"_qs);

    // The contacts are free; a direction chosen for them leaves the calendar's alone.
    box->setCurrentIndex(1);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so the
    // signal is sent by hand to reach the page's handler.
    emit box->activated(1);
    EXPECT_TRUE(enabled(direction, CAdvDirectionPage::kTwoWayButton));
    click(direction, CAdvDirectionPage::kFirstOneWayButton);
    EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(4), 1);
    // The calendar's mode is still 0 although its preset is already displayed: showing the locked
    // direction does not store it.
    EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(0), 0);

    box->setCurrentIndex(0);
    emit box->activated(0);
    // With the calendar chosen again, Replace works on the locked direction: types 0 to 3 become
    // 274, which is the second one-way direction with the replacement bits, while the contacts
    // keep their 1.
    click(direction, CAdvDirectionPage::kReplaceBox);
    for (int type = 0; type <= 3; ++type)
        EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(type), 274) << type;
    EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(4), 1);
}

TEST_F(AdvancedPages, PeriodicTriggerWritesTheLoginEntryAtOnce)
{
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    // Removes the login entry first, so that the box starts unticked and the entry found later
    // must come from the choice of an interval.
    environment.SetRunAtStartup(false, u"Quenlo2"_qs);
    CAdvAutoPage page;
    page.Construct(page.GetPageId(), page.GetPageId());
    page.SetSetupCollection(&setups);
    CKavrelPropertySheet autoSheet(nullptr, 20004);
    syncdialogs::AddPageToSheet(autoSheet, &page);
    ASSERT_TRUE(autoSheet.Create());
    EXPECT_EQ(page.IsDlgButtonChecked(CAdvAutoPage::kStartAtLoginBox), 0);

    // Choosing an interval chooses the periodic trigger, which needs the program running.
    auto* box = qobject_cast<QComboBox*>(page.GetDlgItem(CAdvAutoPage::kIntervalBox));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 5);
    box->setCurrentIndex(3);
    // One choice sets off three things: the third trigger button is checked, the login box is
    // ticked and the login entry is written. Index 3 of the list is the interval stored as 120
    // once OK is pressed.
    emit box->activated(3);
    EXPECT_EQ(page.IsDlgButtonChecked(CAdvAutoPage::kTriggerButtons[2]), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(CAdvAutoPage::kStartAtLoginBox), 1);
    EXPECT_TRUE(environment.IsRunAtStartup());
    const QString entry = autostartEntry();
    ASSERT_FALSE(entry.isEmpty());
    // The external desktop-file-validate must be installed. It exits with 0 for a valid entry, and
    // its output is added to the failure message.
    const support::Finished validation = support::run(u"desktop-file-validate"_qs, {entry});
    EXPECT_EQ(validation.exitCode, 0) << validation.output.constData();
    support::screenshot(*autoSheet.window(), u"quenlo2-advanced-automatic"_qs);

    // The settings change only on OK.
    EXPECT_NE(setups.m_SynchSetup.GetAutoHow(), 2);
    autoSheet.PressButton(syncdialogs::CKavrelControlConverter::kOk);
    EXPECT_EQ(setups.m_SynchSetup.GetAutoHow(), 2);
    EXPECT_EQ(setups.m_SynchSetup.GetAutoEveryInt(), 120);
}

TEST_F(AdvancedPages, LoginEntryRemovedFromOutsideClearsTheBox)
{
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    environment.SetRunAtStartup(true, u"Quenlo2"_qs);
    // 45 is not among the five intervals of the box, which is why the box falls back to its first
    // item.
    setups.m_SynchSetup.SetAutoSchedule(2, 45, 0);
    CAdvAutoPage page;
    page.SetSetupCollection(&setups);
    CKavrelPropertySheet autoSheet(nullptr, 20004);
    syncdialogs::AddPageToSheet(autoSheet, &page);
    ASSERT_TRUE(autoSheet.Create());
    EXPECT_EQ(page.IsDlgButtonChecked(CAdvAutoPage::kStartAtLoginBox), 1);
    // An interval that the box does not list shows its first item.
    EXPECT_EQ(qobject_cast<QComboBox*>(page.GetDlgItem(CAdvAutoPage::kIntervalBox))->currentIndex(),
              0);

    ASSERT_TRUE(QFile::remove(autostartEntry()));
    // Nothing tells the page directly that the file is gone, so the test waits up to a second for
    // the page to notice the removal and untick the box.
    EXPECT_TRUE(support::waitUntil(
        [&] { return page.IsDlgButtonChecked(CAdvAutoPage::kStartAtLoginBox) == 0; },
        std::chrono::seconds(1)));
}

TEST_F(AdvancedPages, FinalPageOffersBackAndFinishAndOpensTheAdvancedSettings)
{
    CFinalPage final;
    final.Construct(CFinalPage::kPageId, 20001);
    final.SetSetupCollection(&setups);
    CKavrelPropertySheet wizard(nullptr, 20001);
    wizard.SetWizardMode();
    syncdialogs::AddPageToSheet(wizard, &final);

    // Filled in by the handlers and checked after DoModal has returned. If a handler did not run,
    // the starting values false and 0 make the test fail.
    bool backAndFinish = false;
    int advanced = 0;
    // Both handlers are registered before DoModal, which does not return until the wizard closes.
    // The first runs inside the wizard, and its click on the advanced button opens the second
    // dialog, where the other handler takes over.
    support::whenModal([&](QDialog& window) {
        support::processPendingEvents();
        // A button counts as shown when it exists, is visible and is enabled. The negated check
        // for Next is therefore met by a button that is missing, hidden or disabled.
        const auto shown = [&](int id) {
            QWidget* button = wizard.GetDlgItem(std::uint32_t(id));
            return button && button->isVisibleTo(&window) && button->isEnabled();
        };
        backAndFinish = shown(CKavrelPropertySheet::ID_WIZBACK)
                        && shown(CKavrelPropertySheet::ID_WIZFINISH)
                        && !shown(CKavrelPropertySheet::ID_WIZNEXT);
        EXPECT_EQ(final.IsDlgButtonChecked(CFinalPage::kSynchroniseNowBox), 1);
        support::screenshot(window, u"quenlo2-wizard-final"_qs);
        auto* button =
            qobject_cast<QAbstractButton*>(final.GetDlgItem(CFinalPage::kAdvancedButton));
        button->click();
    });
    support::whenModal([&](QDialog& window) {
        advanced = window.findChildren<QWidget*>().size();
        support::screenshot(window, u"quenlo2-advanced-sheet"_qs);
        // Cancelling the wizard closes the advanced settings first.
        wizard.PressButton(syncdialogs::CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(wizard.DoModal(), syncdialogs::IDCANCEL);
    EXPECT_TRUE(backAndFinish);
    EXPECT_GT(advanced, 0);
    // Once the wizard is closed, the final page must no longer refer to the advanced sheet that it
    // opened.
    EXPECT_EQ(final.GetRunningChildSheet(), nullptr);
}
