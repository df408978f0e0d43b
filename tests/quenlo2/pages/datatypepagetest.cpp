// The data type page: what is offered by phone, PC application and administrator, what is
// stored, the pages that it makes in the wizard and enables in the settings sheet, and the step
// count.

#include "pagesfixture.h"

#include "quenlo2/admin/admindialog.h"
#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/calendarpage.h"
#include "quenlo2/pages/datatype/datatypepage.h"
#include "quenlo2/pages/emailpage.h"
#include "quenlo2/pages/pagecollection.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/resources/dialogtemplate.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>

using namespace quenlo2;
using syncdialogs::CKavrelPropertyPage;
using syncdialogs::CKavrelPropertySheet;

namespace {

// The low byte without 0x20: 0xDF | 0x20 gives 0xFF. SetUp gives the phone the bookmark and file
// bits as well but the PC just this value, so the default state already has bits that the two
// sides do not share.
constexpr std::uint32_t kAllPimTypes = 0xDF;
constexpr std::uint32_t kBookmarksAndFiles = 0x20 | 0x10000;
/// A template of the language library without controls that act.
constexpr std::uint32_t kPlainTemplate = 20527;

/// A PC application's page in its slot.
class EnginePage : public CKavrelPropertyPage
{
public:
    EnginePage()
        : CKavrelPropertyPage(kPlainTemplate)
    {}

protected:
    void RegisterControls() override {}
};

// Clicks as a user would, then delivers the events that the click posted, so that an expectation
// on the next line sees their result. The assertion leaves this helper alone, not the calling
// test, which runs on after the failure.
void click(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    ASSERT_TRUE(button);
    button->click();
    QCoreApplication::sendPostedEvents();
}

class DataTypePage : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // Message boxes are recorded instead of shown, so no test blocks on one. `answer` is read
        // when a box is asked for, so a test can change it between two clicks.
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget* owner, const QString& text, const QString&, int) {
                messages << text;
                owners << owner;
                return answer;
            });
        setups.SetPimApplication(kPimOutlook).SetDeviceProtocol(kProtocolSyncML);
        setups.m_dwDeviceDataTypes = kAllPimTypes | kBookmarksAndFiles;
        setups.m_dwPcDataTypes = kAllPimTypes;
        setups.m_dwEmailFolders = 0xF;
        // The first mask switches bits on and the second switches them off. Starting with
        // everything chosen means that a test's first click on a box unticks it.
        setups.m_SynchSetup.ModifyDataTypes(0xFF, 0);
        setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kFiles, 1);
    }

    /// The page and, in a wizard, the PC application's page after it.
    void open(bool wizard)
    {
        // The collection owns this page; the raw pointer is kept so that tests can compare it with
        // the active page and ask whether it is enabled.
        engine = new EnginePage;
        pages.Set(CPageCollection::kOutlookSlot, std::unique_ptr<CKavrelPropertyPage>(engine));
        page = std::make_unique<CDataTypePage>(&pages, wizard ? CDataTypePage::kWizardTemplate
                                                              : CDataTypePage::kSettingsTemplate);
        // The setups, the wizard mode and the pages are all in place before Create(). In a wizard
        // the engine page is left out here, since the data type page itself adds it from its slot.
        page->SetSetupCollection(&setups);
        if (wizard)
            sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, page.get());
        if (!wizard)
            syncdialogs::AddPageToSheet(sheet, engine);
        ASSERT_TRUE(sheet.Create());
        QCoreApplication::sendPostedEvents();
    }

    QWidget* box(std::uint32_t id) const { return page->GetDlgItem(id); }
    // Asks for the widget's own hidden flag. isVisible() would also be false whenever a parent is
    // not on screen, and so could not tell an offered box from one that is not. The id must exist
    // in the template, as the result is used unchecked.
    bool shown(std::uint32_t id) const { return !box(id)->isHidden(); }
    bool ticked(std::uint32_t id) const { return page->IsDlgButtonChecked(id) != 0; }

    // Lists the ids in sheet order, so comparing the whole vector also checks where a page was
    // inserted.
    std::vector<std::uint32_t> sheetPageIds() const
    {
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            ids.push_back(sheet.GetPage(i)->GetPageId());
        return ids;
    }

    // Members are destroyed in reverse order: the sheet goes first, then the page that holds a
    // pointer to this collection, and last the collection with the pages it owns. Moving a
    // declaration would leave one of them pointing at a destroyed object.
    CPageCollection pages;
    EnginePage* engine = nullptr;
    std::unique_ptr<CDataTypePage> page;
    CKavrelPropertySheet sheet{nullptr, 20001};
    QStringList messages;
    /// The owner of each box, in the order of `messages`.
    QList<QWidget*> owners;
    int answer = 1;
};

} // namespace

TEST_F(DataTypePage, TheWizardMakesThePagesOfTheChoiceAndDropsThemOnComingBack)
{
    open(true);
    support::screenshot(*sheet.window(), u"quenlo2-page-datatypes-wizard"_qs);
    EXPECT_EQ(sheetPageIds(), (std::vector<std::uint32_t>{20504, kPlainTemplate}));
    // The count is worked out from the ticked boxes, not from the pages present: just two exist
    // here. It is one more than the seven pages that stand in the sheet once Next is pressed with
    // everything chosen.
    EXPECT_EQ(sheet.GetStepCount(), 8);
    EXPECT_EQ(sheet.UpdateStepCaption(), u"Step 1 of 8"_qs);

    // Unticking takes one step off, 8 to 7, and is written to the setup at once, without waiting
    // for Next.
    click(box(CDataTypePage::kBookmarksBox));
    EXPECT_EQ(sheet.GetStepCount(), 7);
    EXPECT_FALSE(setups.m_SynchSetup.IsBookmarksEnabled());

    // Next makes the pages of the choice. Page 20531 is absent because bookmarks are unticked, and
    // its slot stays empty.
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheetPageIds(),
              (std::vector<std::uint32_t>{20504, kPlainTemplate, 20518, 20521, 20533, 20502}));
    EXPECT_EQ(sheet.GetActivePage(), engine);
    EXPECT_TRUE(pages.Get(CPageCollection::kFinalSlot));
    EXPECT_FALSE(pages.Get(CPageCollection::kBookmarksSlot));

    // Going back must clear the slots as well as the sheet; otherwise pages of an earlier choice
    // would survive a change of the boxes.
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), page.get());
    EXPECT_EQ(sheetPageIds(), (std::vector<std::uint32_t>{20504, kPlainTemplate}));
    for (const int slot : {CPageCollection::kCalendarSlot, CPageCollection::kEmailSlot,
                           CPageCollection::kFileFolderSlot, CPageCollection::kFinalSlot})
        EXPECT_FALSE(pages.Get(slot)) << slot;

    // Going on again makes them anew, the bookmarks' page too once they are chosen.
    click(box(CDataTypePage::kBookmarksBox));
    // The bookmarks page 20531 comes in before 20533, at its own place in the order and not at the
    // end.
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheetPageIds(), (std::vector<std::uint32_t>{20504, kPlainTemplate, 20518, 20521,
                                                          20531, 20533, 20502}));
}

TEST_F(DataTypePage, AdvancedOpensTheAdvancedSettingsOfThePartnership)
{
    open(false);
    QString title;
    bool closed = false;
    // The three handlers are queued before DoModal() because that call blocks. The first clicks
    // the button within the running sheet, the second closes the window this opens, and the third
    // runs once the sheet is on top again and ends it.
    support::whenModal([&](QDialog&) {
        qobject_cast<QAbstractButton*>(box(CDataTypePage::kAdvancedButton))->click();
    });
    support::whenModal([&](QDialog& window) {
        title = window.windowTitle();
        window.reject();
    });
    support::whenModal([&](QDialog&) {
        closed = page->GetRunningChildSheet() == nullptr;
        sheet.PressButton(syncdialogs::CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(sheet.DoModal(), syncdialogs::IDCANCEL);
    EXPECT_EQ(title, u"Advanced Settings"_qs);
    EXPECT_TRUE(closed);
}

TEST_F(DataTypePage, NothingChosenKeepsTheWizardOnThePage)
{
    open(true);
    for (const std::uint32_t id :
         {CDataTypePage::kCalendarBox, CDataTypePage::kContactsBox, CDataTypePage::kNotesBox,
          CDataTypePage::kEmailBox, CDataTypePage::kBookmarksBox, CDataTypePage::kFilesBox})
        click(box(id));
    EXPECT_FALSE(sheet.GetDlgItem(CKavrelPropertySheet::ID_WIZNEXT)->isEnabled());
    // Called directly because the disabled Next button can't lead here. The single message also
    // shows that unticking the last box raised none by itself.
    EXPECT_EQ(page->OnWizardNext(), syncdialogs::kWizardStay);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), u"Choose at least one kind of data to synchronise."_qs);
    EXPECT_EQ(owners, QList<QWidget*>{page->window()});
}

TEST_F(DataTypePage, OnlyWhatPhonePcAndAdministratorAllowIsOffered)
{
    setups.m_dwEmailFolders = 0;
    // The masks share 0x10 and 0x40. The calendar's four bits, 0xF, are on the PC's side alone, so
    // its box goes. Bits 0x20 and 0x10000 are on the phone's side alone, yet bookmarks and files
    // stay.
    setups.m_dwDeviceDataTypes = 0x10 | 0x40 | 0x80 | kBookmarksAndFiles;
    setups.m_dwPcDataTypes = 0x1F | 0x40;
    setAdminValue(u"NoteSupported"_qs, u"0"_qs);
    open(true);
    EXPECT_FALSE(shown(CDataTypePage::kCalendarBox));
    EXPECT_FALSE(shown(CDataTypePage::kEmailBox));
    EXPECT_FALSE(shown(CDataTypePage::kNotesBox));
    // Bookmarks and files whatever the PC application has.
    EXPECT_TRUE(shown(CDataTypePage::kBookmarksBox));
    EXPECT_TRUE(shown(CDataTypePage::kFilesBox));
    // Contacts take the calendar's place.
    EXPECT_EQ(box(CDataTypePage::kContactsBox)->pos(),
              platform::dialogUnitsToPixels(QPoint(52, 46)));
    // What is not offered is stored as not synchronised.
    EXPECT_FALSE(setups.m_SynchSetup.IsEmailEnabled());
    EXPECT_FALSE(setups.m_SynchSetup.IsNotesEnabled());
    // SetUp had switched these bits on, so creating the page has cleared them without any click.
    EXPECT_FALSE(setups.m_SynchSetup.IsAnyDataTypeEnabled(0xF));
    support::screenshot(*sheet.window(), u"quenlo2-page-datatypes-offered"_qs);
}

TEST_F(DataTypePage, AToDoOnlyPhoneStillGetsTheCalendarAndStoresOnlyToDos)
{
    setups.m_dwDeviceDataTypes = 0x8 | 0x10;
    // Clears the calendar's four bits so that the box starts unticked and the click below ticks
    // it.
    setups.m_SynchSetup.ModifyDataTypes(0, 0xF);
    open(true);
    EXPECT_TRUE(shown(CDataTypePage::kCalendarBox));
    EXPECT_FALSE(ticked(CDataTypePage::kCalendarBox));
    click(box(CDataTypePage::kCalendarBox));
    EXPECT_TRUE(setups.m_SynchSetup.IsToDoEnabled());
    // One box stands for the four bits in 0xF, but ticking it stores just those the phone has: 0x8
    // is set and 0x7 stays clear.
    EXPECT_FALSE(setups.m_SynchSetup.IsAnyDataTypeEnabled(0x7));
    // Activation reads the boxes back from the setup, and a single one of the four bits must be
    // enough to tick the calendar.
    page->OnSetActive();
    EXPECT_TRUE(ticked(CDataTypePage::kCalendarBox));
}

TEST_F(DataTypePage, WebFeedsNameTheBookmarksAndMarkTheirValue)
{
    // The bookmark engine's toolbar feeds bit and the browser are not the page's to change.
    constexpr std::uint32_t kToolbarFeeds = 0x20000;
    setups.m_SynchSetup.SetBookmarkBrowser(2);
    setups.m_SynchSetup.SetBookmarkOptions(kToolbarFeeds);
    setups.m_dwDeviceOptions = 0x80000000;
    open(true);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(box(CDataTypePage::kBookmarksBox))->text(),
              u"Bookmarks and web feeds"_qs);
    // Opening the page has already added 0x10000 to the stored 0x20000, giving 0x30000. Unticking
    // bookmarks takes away 0x10000 alone and leaves 0x20000.
    EXPECT_EQ(setups.m_SynchSetup.GetBookmarkOptions(), 0x10000u | kToolbarFeeds);
    click(box(CDataTypePage::kBookmarksBox));
    EXPECT_EQ(setups.m_SynchSetup.GetBookmarkOptions(), kToolbarFeeds);
    EXPECT_EQ(setups.m_SynchSetup.GetBookmarkBrowser(), 2);
}

TEST_F(DataTypePage, StepCountsFollowTheChoiceTheApplicationAndTheLock)
{
    struct Case
    {
        std::uint16_t application;
        bool contactsOnly;
        bool locked;
        int steps;
    };
    // The lock, once set, stays for the cases after it.
    const Case cases[] = {{kPimOutlook, false, false, 8},
                          {kPimAddressBook, true, false, 4},
                          {kPimVista, true, false, 3},
                          {kPimAddressBook, true, true, 3}};
    for (const Case& entry : cases) {
        if (entry.locked)
            setAdminValue(u"PIMLocked"_qs, u"1"_qs);
        setups.SetPimApplication(entry.application);
        // The page gets no collection, so the count must come out right without one. It is
        // declared before the wizard so that it outlives the sheet it is added to.
        CDataTypePage counted(nullptr, CDataTypePage::kWizardTemplate);
        counted.SetSetupCollection(&setups);
        CKavrelPropertySheet wizard(nullptr, 20001);
        wizard.SetWizardMode();
        syncdialogs::AddPageToSheet(wizard, &counted);
        ASSERT_TRUE(wizard.Create());
        if (entry.contactsOnly) {
            // Writing the members directly bypasses the click handling, so the count has to be
            // refreshed by hand afterwards.
            counted.m_bCalendar = counted.m_bEmail = counted.m_bNotes = counted.m_bBookmarks =
                counted.m_bFiles = 0;
            counted.UpdateStepCount();
        }
        EXPECT_EQ(wizard.GetStepCount(), entry.steps) << entry.application;
    }
}

TEST_F(DataTypePage, AdministratorPresetsLockTheBoxesAndAreSummarised)
{
    setAdminValue(u"ConSelection"_qs, u"2"_qs);
    setAdminValue(u"AptDirection"_qs, u"4"_qs);
    // Contacts are switched off in the setup first, so the tick and the stored value below can
    // come from the preset alone. The calendar's preset sets a direction, which leaves its box
    // free.
    setups.m_SynchSetup.ModifyDataTypes(0, 0x10);
    open(true);
    EXPECT_TRUE(shown(CDataTypePage::kPresetsButton));
    EXPECT_TRUE(ticked(CDataTypePage::kContactsBox));
    EXPECT_FALSE(box(CDataTypePage::kContactsBox)->isEnabled());
    EXPECT_TRUE(box(CDataTypePage::kCalendarBox)->isEnabled());
    EXPECT_TRUE(setups.m_SynchSetup.IsContactsEnabled());

    QString summary;
    // Registered before the click, which blocks while the summary dialog is open. The label is
    // found by its control id, and done() lets the click return.
    support::whenModal([&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (ostrel::controlId(label) == CAdminDialog::kSummaryId)
                summary = label->text();
        }
        support::screenshot(dialog, u"quenlo2-datatypes-presets"_qs);
        dialog.done(1);
    });
    click(box(CDataTypePage::kPresetsButton));
    EXPECT_TRUE(summary.contains(u"Calendar: Synchronised from the PC to the phone only"_qs))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"Contacts: Always synchronised."_qs)) << summary.toStdString();

    // A new partnership takes the calendar's direction from the presets.
    EXPECT_EQ(CAdminSettings().ApplyPresetsToSetup(setups.m_SynchSetup, true), 0);
    EXPECT_NE(setups.m_SynchSetup.GetDataSynchMode(syncmodel::kAppointments), 0);
}

TEST_F(DataTypePage, WithoutPresetsTheirButtonIsHidden)
{
    open(true);
    EXPECT_FALSE(shown(CDataTypePage::kPresetsButton));
}

TEST_F(DataTypePage, TheSettingsSheetNamesTheApplicationAndDisablesThePagesNotChosen)
{
    setups.SetPimApplication(kPimVista);
    open(false);
    // These pages join a sheet that already exists, so the clicks below must reach pages added
    // after Create().
    auto* calendar = new CCalendarPage;
    pages.Set(CPageCollection::kCalendarSlot, std::unique_ptr<CKavrelPropertyPage>(calendar));
    calendar->SetSetupCollection(&setups);
    syncdialogs::AddPageToSheet(sheet, calendar);
    auto* email = new CEmailPage;
    pages.Set(CPageCollection::kEmailSlot, std::unique_ptr<CKavrelPropertyPage>(email));
    email->SetSetupCollection(&setups);
    syncdialogs::AddPageToSheet(sheet, email);
    support::screenshot(*sheet.window(), u"quenlo2-page-datatypes-settings"_qs);
    click(box(CDataTypePage::kEmailBox));
    EXPECT_FALSE(email->GetChildrenEnabled());
    EXPECT_TRUE(calendar->GetChildrenEnabled());
    EXPECT_EQ(qobject_cast<QLabel*>(box(CDataTypePage::kApplicationHeading))->text(),
              u"The phone is synchronised with Windows Vista Contacts and Calendar."_qs);
    EXPECT_TRUE(engine->GetChildrenEnabled());
    // With Vista, the application's page follows the calendar: it stayed enabled without email,
    // but is disabled here although contacts are still ticked.
    click(box(CDataTypePage::kCalendarBox));
    EXPECT_FALSE(engine->GetChildrenEnabled());
    EXPECT_FALSE(calendar->GetChildrenEnabled());
    click(box(CDataTypePage::kCalendarBox));
    EXPECT_TRUE(engine->GetChildrenEnabled());
    EXPECT_TRUE(calendar->GetChildrenEnabled());
}

TEST_F(DataTypePage, ReachedByItsTabTheSettingsPageStaysUnderTheFirstTab)
{
    engine = new EnginePage;
    pages.Set(CPageCollection::kOutlookSlot, std::unique_ptr<CKavrelPropertyPage>(engine));
    page = std::make_unique<CDataTypePage>(&pages);
    page->SetSetupCollection(&setups);
    syncdialogs::AddPageToSheet(sheet, page.get());
    syncdialogs::AddPageToSheet(sheet, engine);
    // open() is not used because it would make the data type page first. Starting on the second
    // page leaves the first one unmade, as its null window confirms, until its tab is chosen.
    sheet.SetActivePage(1);
    ASSERT_TRUE(sheet.Create());
    ASSERT_EQ(sheet.GetActivePage(), engine);
    ASSERT_EQ(page->window(), nullptr);
    auto* tabs = sheet.window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The page chooses the first tab while it is made, which must not switch pages again.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(sheet.GetActivePage(), page.get());
    EXPECT_EQ(sheet.GetSelectedTab(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(sheet.GetActivePage(), engine);
}

TEST_F(DataTypePage, ResetEndsTheSheetOnlyWhenConfirmed)
{
    open(false);
    answer = syncdialogs::IDNO;
    // Answering no must leave the sheet and the flag alone. This click needs no modal loop, as
    // nothing is to be ended.
    click(box(CDataTypePage::kResetButton));
    EXPECT_FALSE(page->IsResetConfirmed());
    answer = syncdialogs::IDYES;
    int result = 0;
    // The confirmed click has to come from inside DoModal(), since it is what ends that call. The
    // result is the same IDCANCEL as for a plain cancel, so IsResetConfirmed() is what tells the
    // two apart.
    support::whenModal([&](QDialog&) { click(box(CDataTypePage::kResetButton)); });
    result = sheet.DoModal();
    EXPECT_TRUE(page->IsResetConfirmed());
    EXPECT_EQ(result, syncdialogs::IDCANCEL);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(owners, (QList<QWidget*>{page->window(), page->window()}));
}
