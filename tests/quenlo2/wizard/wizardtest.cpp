// The partnership wizard of Quenlo2's own pages, run by the configuration and worked through as a
// user would: the PC application chosen on the first page, its page added and dropped again as
// the user goes on and back, the step caption following, and the partnership written at Finish.

#include "datatypestandin.h"
#include "wizardsurroundings.h"

#include "quenlo2/config/datatypepagekind.h"
#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/config/partnershippages.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/supporteddevices.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/datatype/datatypepage.h"
#include "quenlo2/pages/pimselectionpage.h"
#include "quenlo2/setup/pimapplications.h"
#include "quenlo2/setup/setupcollection.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/setup/synchsetup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

// The number that ReadLastPimApplication gives once the first page has accepted the address book.
// It is not the entry's place in the combo box, which chooseApplication looks up by text.
constexpr int kAddressBookIndex = 11;
// Resource id of the address book's name, which serves both as its text in the list and as the
// caption of its tab in the settings sheet.
constexpr std::uint32_t kAddressBookName = 20016;

/// The control of that id on the sheet or on the page that it shows.
QWidget* item(const QDialog& wizard, std::uint32_t id)
{
    // findChildren goes down through all levels, so it also meets the controls of pages that are
    // not in front.
    for (QWidget* child : wizard.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the wizard did. That rules out
        // controls on hidden pages without needing the wizard itself to be on the screen.
        if (ostrel::controlId(child) == id && child->isVisibleTo(&wizard))
            return child;
    }
    // Null therefore also means "not on the page shown", which several tests use to find out which
    // page they are on.
    return nullptr;
}

QString stepCaption(const QDialog& wizard)
{
    const auto* label =
        qobject_cast<QLabel*>(ostrel::dialogItem(&wizard, CKavrelPropertySheet::kStepCaptionId));
    // Without a label the text is empty; splitting that gives a single word, so shownStep answers
    // 0.
    return label ? label->text() : QString();
}

/// The number of the step that the caption shows.
int shownStep(const QDialog& wizard)
{
    // "Step 2 of 4" splits into four words, and words[1] is the 2. A caption of any other word
    // count gives 0, as does a second word that is no number.
    const QStringList words = stepCaption(wizard).split(u' ');
    return words.size() == 4 ? words[1].toInt() : 0;
}

// Visibility is not looked at here, in contrast to item(); click() waits for the button to be
// shown and enabled.
QAbstractButton* wizardButton(const QDialog& wizard, int id)
{
    return qobject_cast<QAbstractButton*>(ostrel::dialogItem(&wizard, std::uint32_t(id)));
}

/// Clicks the button once the pages' requests have enabled and shown it.
bool click(const QDialog& wizard, int id)
{
    QAbstractButton* button = wizardButton(wizard, id);
    // Gives up with false when the wait runs out or there is no such button, so a caller can
    // reject the wizard instead of leaving RunWizard waiting.
    if (!button || !support::waitUntil([&] { return button->isEnabled() && button->isVisible(); }))
        return false;
    // True means that the button was clicked, not that the page changed: a page may refuse Next.
    // Tests that depend on the new page wait for the caption afterwards.
    button->click();
    return true;
}

bool chooseApplication(const QDialog& wizard, const QString& name)
{
    auto* box = qobject_cast<QComboBox*>(item(wizard, CPimSelectionPage::kApplicationCombo));
    // findText gives -1 for a text that is not listed, the same value as for a missing box, so one
    // test covers both.
    const int item = box ? box->findText(name) : -1;
    if (item < 0)
        return false;
    box->setCurrentIndex(item);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // it is emitted by hand for slots that listen to it.
    emit box->activated(item);
    return true;
}

// The fixture for the wizard with DataTypeStandIn's page in the data type page's place. Derived
// fixtures and single tests put other pages in through SetPartnershipPages.
class Wizard : public testing::Test, protected WizardWithPhone
{
protected:
    Wizard()
        : WizardWithPhone(DataTypeStandIn::Kind())
    {}

    // A failed ASSERT inside enter() would otherwise end enter() alone and let SetUp go on.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(enter()); }
    void TearDown() override { leave(); }

    // Stores an administrator's setting for the whole machine. The name gets a prefix, so
    // "PIMLocked" is written as Harvane_PIMLocked. Call it before RunWizard, as the tests below
    // do.
    static void setAdminValue(const QString& name, const QString& text)
    {
        // The key is spelt with placeholders that the environment control fills in, so it follows
        // the product's own names.
        const QString key = GetEnvironmentControl().ExpandCompanyProduct(
            u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\Admin"_qs);
        ASSERT_TRUE(platform::Registry::machine().setString(key, u"Harvane_"_qs + name, text));
    }

    /// The partnership as the next Open reads it back from the settings file.
    const syncmodel::CSynchSetup* reopened()
    {
        // Without closing first, the check would be of the setup still in memory and not of the
        // stored one.
        config.Close();
        // Any result but 0 means that no stored partnership was opened; the caller gets null and
        // can report LastError.
        if (config.Open(u"test"_qs, &device, &support, false) != 0)
            return nullptr;
        // The object belongs to config's setup collection, so use it before config is closed or
        // opened again.
        return &config.GetSetupCollection()->m_SynchSetup;
    }
};

} // namespace

// Walks forward, back and forward again with the address book chosen and records the step at five
// points; the partnership is then read back from the settings file.
TEST_F(Wizard, GoesFromTheFirstPageToFinishCountingItsStepsUpAndDown)
{
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    const QString addressBook = syncdialogs::LoadResourceString(kAddressBookName);
    std::vector<int> steps;
    bool chosen = false;
    bool finished = false;
    support::whenModal([&](QDialog& wizard) {
        // Succeeds only when the caption has moved on by exactly one, so a click on a page that
        // stays put counts as a failure once the wait runs out.
        const auto next = [&] {
            const int before = shownStep(wizard);
            return click(wizard, CKavrelPropertySheet::ID_WIZNEXT)
                   && support::waitUntil([&] { return shownStep(wizard) == before + 1; });
        };
        steps.push_back(shownStep(wizard));
        chosen = chooseApplication(wizard, addressBook);
        support::screenshot(wizard, u"quenlo2-wizard-application"_qs);
        // The result is not looked at, because a step that did not happen shows up in the recorded
        // numbers.
        next();
        steps.push_back(shownStep(wizard));
        click(wizard, CKavrelPropertySheet::ID_WIZBACK);
        EXPECT_TRUE(support::waitUntil([&] { return shownStep(wizard) == 1; }));
        steps.push_back(shownStep(wizard));
        // Two steps in a row with nothing recorded between them: the caption goes from 1 over 2 to
        // 3, and the next number stored is 3.
        next();
        next();
        support::screenshot(wizard, u"quenlo2-wizard-address-book"_qs);
        steps.push_back(shownStep(wizard));
        next();
        steps.push_back(shownStep(wizard));
        support::screenshot(wizard, u"quenlo2-wizard-final"_qs);
        finished = click(wizard, CKavrelPropertySheet::ID_WIZFINISH);
        // If Finish could not be clicked, the wizard has to be closed here, or RunWizard would not
        // return and the test would hang.
        if (!finished)
            wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(finished);
    // First page, second page, back on the first, then the third and the fourth, which has Finish.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 1, 3, 4}));
    EXPECT_EQ(ReadLastPimApplication(), kAddressBookIndex);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    const syncmodel::CSynchSetup* setup = reopened();
    ASSERT_NE(setup, nullptr) << config.LastError();
    // Node 1 is the PC's side; its key for contacts shows which application the partnership was
    // made for.
    EXPECT_EQ(setup->GetApplicationKey(1, syncmodel::kContacts), u"WADRB"_qs);
    EXPECT_TRUE(setup->IsContactsEnabled());
    EXPECT_EQ(config.CheckPartnership(true), 0) << config.LastError();
}

// Ticking the box cuts the wizard down to its first page, so Finish is clicked there and the
// partnership is written without the other pages having been seen.
TEST_F(Wizard, TheRepeatBoxFinishesOnTheFirstPageAndAsksForAnotherPartnership)
{
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    const QString addressBook = syncdialogs::LoadResourceString(kAddressBookName);
    QString caption;
    support::whenModal([&](QDialog& wizard) {
        chooseApplication(wizard, addressBook);
        auto* repeat = qobject_cast<QAbstractButton*>(item(wizard, CPimSelectionPage::kRepeatBox));
        ASSERT_NE(repeat, nullptr);
        repeat->click();
        // The step count follows the tick through the sheet, so the test waits for "of 1" before
        // it copies the caption and looks for Finish.
        EXPECT_TRUE(support::waitUntil([&] { return stepCaption(wizard).endsWith(u" of 1"_qs); }));
        caption = stepCaption(wizard);
        if (!click(wizard, CKavrelPropertySheet::ID_WIZFINISH))
            wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
    EXPECT_TRUE(caption.endsWith(u" of 1"_qs)) << caption.toStdString();
    // The request outlives the wizard: it is read from config after RunWizard has returned.
    EXPECT_TRUE(config.ConfigureAgainRequested());
    const syncmodel::CSynchSetup* setup = reopened();
    ASSERT_NE(setup, nullptr) << config.LastError();
    EXPECT_EQ(setup->GetApplicationKey(1, syncmodel::kContacts), u"WADRB"_qs);
}

// Covers the stored choice in three situations: a number that fits no entry, a Next refused
// because nothing is selected, and a choice taken before the wizard is cancelled. A second wizard
// then has to open on that last choice.
TEST_F(Wizard, TheFirstPageOffersTheFirstApplicationUntilOneIsChosenAndThenTheLastChoice)
{
    // A choice that names no application of the list leaves the list's first one chosen.
    constexpr int kUnlistedIndex = 13;
    ASSERT_TRUE(WriteLastPimApplication(kUnlistedIndex));
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    const QString addressBook = syncdialogs::LoadResourceString(kAddressBookName);
    QString selectedAtFirst;
    // Starts with a text unlike the empty selectedAtFirst, so the comparison below cannot succeed
    // merely because the handler did not run.
    QString firstListed = u"unread"_qs;
    QString captionAfterNext;
    // Differs from kUnlistedIndex for the same reason: the check passes only if the value was
    // really read.
    int storedAfterRefusal = -1;
    support::whenModal([&](QDialog& wizard) {
        auto* box = qobject_cast<QComboBox*>(item(wizard, CPimSelectionPage::kApplicationCombo));
        ASSERT_NE(box, nullptr);
        selectedAtFirst = box->currentText();
        firstListed = box->itemText(0);
        support::screenshot(wizard, u"quenlo2-wizard-first-page"_qs);
        // With nothing chosen, Next is refused: the first page stays and the stored choice too.
        box->setCurrentIndex(-1);
        // The click itself succeeds, as the button is enabled; the refusal shows in what stays the
        // same. There is no change to wait for, so pending events are processed and the caption is
        // read after that.
        click(wizard, CKavrelPropertySheet::ID_WIZNEXT);
        support::processPendingEvents();
        captionAfterNext = stepCaption(wizard);
        // The application box is on the first page, so finding it confirms that this page is still
        // the one shown.
        EXPECT_NE(item(wizard, CPimSelectionPage::kApplicationCombo), nullptr);
        storedAfterRefusal = ReadLastPimApplication();
        if (!chooseApplication(wizard, addressBook)
            || !click(wizard, CKavrelPropertySheet::ID_WIZNEXT)
            || !support::waitUntil([&] { return shownStep(wizard) == 2; }))
            ADD_FAILURE() << "the address book's page did not follow";
        // Cancelled after Next was accepted. The partnership is dropped, but the last application
        // has already been stored, which the checks below rely on.
        if (!click(wizard, syncdialogs::IDCANCEL))
            wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), 1) << config.LastError();
    EXPECT_FALSE(selectedAtFirst.isEmpty());
    EXPECT_EQ(selectedAtFirst, firstListed);
    EXPECT_TRUE(captionAfterNext.startsWith(u"Step 1 "_qs)) << captionAfterNext.toStdString();
    // Still 13: the refused Next did not overwrite the stored number.
    EXPECT_EQ(storedAfterRefusal, kUnlistedIndex);
    EXPECT_EQ(ReadLastPimApplication(), kAddressBookIndex) << "kept once the page took it";

    // The next wizard opens on the application chosen last.
    QString selectedAgain;
    // The same open configuration runs the wizard again, so the box's first selection comes from
    // the number stored a moment ago.
    support::whenModal([&](QDialog& wizard) {
        if (auto* box =
                qobject_cast<QComboBox*>(item(wizard, CPimSelectionPage::kApplicationCombo)))
            selectedAgain = box->currentText();
        if (!click(wizard, syncdialogs::IDCANCEL))
            wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), 1) << config.LastError();
    EXPECT_EQ(selectedAgain, addressBook);
}

// With an application set and locked for the machine, the wizard opens on the page after the
// choice, and the partnership is still made for the locked application.
TEST_F(Wizard, AnApplicationLockedByTheAdministratorSkipsTheFirstPage)
{
    setAdminValue(u"PIMApplication"_qs, u"MOE"_qs);
    setAdminValue(u"PIMLocked"_qs, u"1"_qs);
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    // Starts as true, so the test fails if the handler did not run at all.
    bool firstPageShown = true;
    support::whenModal([&](QDialog& wizard) {
        firstPageShown = item(wizard, CPimSelectionPage::kApplicationCombo) != nullptr;
        // Three pages are left: Next on two of them and Finish on the third. Each click waits for
        // its button, and && stops at the first one that does not come.
        const bool moved = click(wizard, CKavrelPropertySheet::ID_WIZNEXT)
                           && click(wizard, CKavrelPropertySheet::ID_WIZNEXT)
                           && click(wizard, CKavrelPropertySheet::ID_WIZFINISH);
        if (!moved)
            wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
    EXPECT_FALSE(firstPageShown);
    const syncmodel::CSynchSetup* setup = reopened();
    ASSERT_NE(setup, nullptr) << config.LastError();
    // The administrator's value and the stored key are different names for one application:
    // PIMApplication says MOE, the partnership says WADRB.
    EXPECT_EQ(setup->GetApplicationKey(1, syncmodel::kContacts), u"WADRB"_qs);
}

// A locked application that is not available leaves nothing to configure, so RunWizard reports
// E_FAIL with a message and opens no window.
TEST_F(Wizard, ALockedApplicationThatThisSystemLacksShowsNoWizard)
{
    // Windows Contacts on neither of the two systems that have it.
    ASSERT_TRUE(platform::Registry::machine().setString(u"Software\\Kavrel"_qs, u"SystemVersion"_qs,
                                                        u"10.0.19041"_qs));
    setAdminValue(u"PIMApplication"_qs, u"MSV"_qs);
    setAdminValue(u"PIMLocked"_qs, u"1"_qs);
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    bool wizardShown = false;
    // Here to catch a wizard that should not come: it notes the fact and closes the window so that
    // the test ends. When none opens, the waiting handler is dropped by leave() in TearDown.
    support::whenModal([&](QDialog& wizard) {
        wizardShown = true;
        wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), syncmodel::E_FAIL);
    EXPECT_FALSE(wizardShown);
    // Comparing the whole list also checks that the message came once and that no other box
    // appeared.
    EXPECT_EQ(messages, QStringList{syncdialogs::LoadResourceString(20093)});
    EXPECT_FALSE(QFileInfo::exists(config.SettingsFilePath()));
}

namespace {

/// The wizard with the program's own data type page.
class WizardWithDataTypes : public Wizard
{
protected:
    // The base class must come first: its enter() installs the fixture's own pages, which would
    // replace programPages if the order were reversed.
    void SetUp() override
    {
        Wizard::SetUp();
        SetPartnershipPages(&programPages);
    }

    // A member rather than a local of SetUp, because SetPartnershipPages is given its address. It
    // lasts until the fixture is destroyed, after TearDown has cleared that pointer.
    CPartnershipPages programPages{DataTypePageOfProgram()};
};

bool ticked(const QDialog& wizard, std::uint32_t id)
{
    // A box that is not on the page shown counts as not ticked, so callers need not ask first
    // whether this page offers it.
    const auto* box = qobject_cast<QAbstractButton*>(item(wizard, id));
    return box && box->isChecked();
}

} // namespace

// Unticks every kind of data but contacts on the second page and checks that the pages for the
// others drop out of the count, and that the stored partnership has the same kinds switched off.
TEST_F(WizardWithDataTypes, TheChosenKindsOfDataMakeTheFollowingStepsAndAreStored)
{
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    const QString addressBook = syncdialogs::LoadResourceString(kAddressBookName);
    std::vector<int> steps;
    QStringList captions;
    bool finished = false;
    support::whenModal([&](QDialog& wizard) {
        const auto next = [&] {
            const int before = shownStep(wizard);
            return click(wizard, CKavrelPropertySheet::ID_WIZNEXT)
                   && support::waitUntil([&] { return shownStep(wizard) == before + 1; });
        };
        chooseApplication(wizard, addressBook);
        next();
        EXPECT_NE(item(wizard, CDataTypePage::kContactsBox), nullptr);
        captions << stepCaption(wizard);
        // The address book has no calendar: what is left of the phone's data is offered.
        EXPECT_EQ(item(wizard, CDataTypePage::kCalendarBox), nullptr);
        support::screenshot(wizard, u"quenlo2-wizard-data-types"_qs);
        for (const std::uint32_t id : {CDataTypePage::kEmailBox, CDataTypePage::kBookmarksBox,
                                       CDataTypePage::kFilesBox, CDataTypePage::kNotesBox}) {
            // Skips boxes that are absent or already clear. It also means that item() finds a
            // button in the next line, and that the click unticks the box rather than ticking it.
            if (ticked(wizard, id)) {
                qobject_cast<QAbstractButton*>(item(wizard, id))->click();
                EXPECT_TRUE(support::waitUntil([&] { return !ticked(wizard, id); }));
            }
        }
        // The caption catches up after the clicks. Four steps remain: the application, the data
        // types, the address book's page and the final page.
        EXPECT_TRUE(support::waitUntil([&] { return stepCaption(wizard) == u"Step 2 of 4"_qs; }))
            << stepCaption(wizard).toStdString();
        captions << stepCaption(wizard);
        steps.push_back(shownStep(wizard));
        next();
        steps.push_back(shownStep(wizard));
        next();
        steps.push_back(shownStep(wizard));
        support::screenshot(wizard, u"quenlo2-wizard-data-types-final"_qs);
        finished = click(wizard, CKavrelPropertySheet::ID_WIZFINISH);
        if (!finished)
            wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
    EXPECT_TRUE(finished);
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4}));
    // value(1) gives an empty string if the handler stopped early, where an index past the end
    // would not be allowed.
    EXPECT_EQ(captions.value(1), u"Step 2 of 4"_qs);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    const syncmodel::CSynchSetup* setup = reopened();
    ASSERT_NE(setup, nullptr) << config.LastError();
    // Contacts were left ticked, so their being enabled shows that unticking the others did not
    // clear everything.
    EXPECT_TRUE(setup->IsContactsEnabled());
    EXPECT_FALSE(setup->IsEmailEnabled());
    EXPECT_FALSE(setup->IsBookmarksEnabled());
    EXPECT_FALSE(setup->IsFilesEnabled());
}

// Leaves every offered box as it is and checks what a new partnership stores by default, including
// settings for types that none of the pages was used to change.
TEST_F(WizardWithDataTypes, BookmarksAndTheDefaultWindowsOfEachTypeAreStored)
{
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    const QString addressBook = syncdialogs::LoadResourceString(kAddressBookName);
    bool finished = false;
    support::whenModal([&](QDialog& wizard) {
        const auto next = [&] {
            const int before = shownStep(wizard);
            return click(wizard, CKavrelPropertySheet::ID_WIZNEXT)
                   && support::waitUntil([&] { return shownStep(wizard) == before + 1; });
        };
        // Bookmarks add a page of their own, so this run has five steps and needs four Nexts
        // before Finish, one more than with bookmarks unticked.
        chooseApplication(wizard, addressBook);
        // The data type page with bookmarks ticked, the address book's, the bookmarks' and the
        // final page.
        finished = next() && ticked(wizard, CDataTypePage::kBookmarksBox) && next() && next()
                   && next() && click(wizard, CKavrelPropertySheet::ID_WIZFINISH);
        if (!finished)
            wizard.reject();
    });
    EXPECT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
    EXPECT_TRUE(finished);
    const syncmodel::CSynchSetup* setup = reopened();
    ASSERT_NE(setup, nullptr) << config.LastError();
    // Bookmarks go to their own engine, whatever the PC application's page synchronises.
    EXPECT_TRUE(setup->IsBookmarksEnabled());
    EXPECT_EQ(setup->GetApplicationKey(1, syncmodel::kBookmarks), u"PINDLE"_qs);
    // The e-mail window and the clean-up times of e-mail and notes are the new partnership's.
    EXPECT_EQ(setup->GetStartCount(syncmodel::kEmail), 1);
    EXPECT_EQ(setup->GetCleanTimeCount(syncmodel::kEmail), 1);
    EXPECT_EQ(setup->GetCleanTimeCount(syncmodel::kNotes), 1);
    EXPECT_EQ(setup->GetCleanTimeCount(syncmodel::kAppointments), 3);
}

// Making a partnership with the favourites creates their folder, private to its owner; confirming
// the settings later must not bring a deleted one back.
TEST_F(WizardWithDataTypes, BookmarksSetUpWithTheFavoritesMakeTheFolderAndOnlyThen)
{
    // A new account has no favourites folder yet.
    const QString favorites = platform::knownFolderPath(platform::Folder::Favorites);
    // Without this the check for the folder further down would not show that the wizard made it.
    ASSERT_FALSE(QFileInfo::exists(favorites));
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    const QString addressBook = syncdialogs::LoadResourceString(kAddressBookName);
    support::whenModal([&](QDialog& wizard) {
        chooseApplication(wizard, addressBook);
        // The repeat box allows Finish on the first page, so bookmarks come from the defaults
        // without the data type page being opened.
        qobject_cast<QAbstractButton*>(item(wizard, CPimSelectionPage::kRepeatBox))->click();
        if (!click(wizard, CKavrelPropertySheet::ID_WIZFINISH))
            wizard.reject();
    });
    ASSERT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
    const syncmodel::CSynchSetup* setup = reopened();
    ASSERT_NE(setup, nullptr) << config.LastError();
    // These two are preconditions for the folder checks: the folder matters only when bookmarks
    // are synchronised with the favourites.
    ASSERT_TRUE(setup->IsBookmarksEnabled());
    ASSERT_EQ(setup->GetBookmarkBrowser(), 1) << "the favourites";
    EXPECT_TRUE(QFileInfo(favorites).isDir());
    // All the bits for group and others. Masked with them, a folder of mode 0700 leaves nothing,
    // while 0750 would leave ReadGroup and ExeGroup and fail.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                            | QFile::ReadOther | QFile::WriteOther
                                            | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(favorites) & others, QFileDevice::Permissions())
        << "open to its owner only";

    // One that has gone since is gone: confirming the settings does not make it again.
    ASSERT_TRUE(QDir(favorites).removeRecursively());
    // config is still open from reopened(), so the sheet shows the stored partnership. OK is
    // clicked rather than Cancel, because the point is that saving does not create the folder.
    support::whenModal([&](QDialog& sheet) {
        if (!click(sheet, syncdialogs::IDOK))
            sheet.reject();
    });
    EXPECT_EQ(config.ShowSettings(nullptr), 0) << config.LastError();
    EXPECT_FALSE(QFileInfo::exists(favorites));
}

// Makes a partnership by the short way over the repeat box, then opens the settings sheet with the
// program's own data type page and compares the order of the tabs.
TEST_F(Wizard, TheSettingsSheetShowsTheDataTypesFirstAndTheApplicationsPageLast)
{
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
    const QString addressBook = syncdialogs::LoadResourceString(kAddressBookName);
    support::whenModal([&](QDialog& wizard) {
        chooseApplication(wizard, addressBook);
        qobject_cast<QAbstractButton*>(item(wizard, CPimSelectionPage::kRepeatBox))->click();
        if (!click(wizard, CKavrelPropertySheet::ID_WIZFINISH))
            wizard.reject();
    });
    ASSERT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
    config.Close();
    // 0 shows that the wizard's partnership was found; the sheet below is opened on it.
    ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 0) << config.LastError();

    CPartnershipPages programPages{DataTypePageOfProgram()};
    SetPartnershipPages(&programPages);
    QStringList tabs;
    support::whenModal([&](QDialog& sheet) {
        // Without a tab row the list stays empty, and the size check after the sheet has closed
        // reports it before first() and last() are used.
        if (const auto* row = sheet.findChild<QTabWidget*>()) {
            for (int i = 0; i < row->count(); ++i)
                tabs << row->tabText(i);
        }
        support::screenshot(sheet, u"quenlo2-settings-address-book"_qs);
        // The sheet is modal like the wizard, so it is rejected if OK cannot be clicked;
        // ShowSettings would not return otherwise.
        if (!click(sheet, syncdialogs::IDOK))
            sheet.reject();
    });
    EXPECT_EQ(config.ShowSettings(nullptr), 0) << config.LastError();
    ASSERT_GE(tabs.size(), 2) << tabs.join(u", "_qs).toStdString();
    // Captions are compared through the resources, so the test checks the order of the pages and
    // not a wording.
    EXPECT_EQ(tabs.first(), syncdialogs::LoadResourceString(20503));
    EXPECT_EQ(tabs.last(), addressBook);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}
