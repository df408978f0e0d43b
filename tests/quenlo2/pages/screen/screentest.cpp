// The advanced settings and the wizard's final page on an X screen, clicked with xdotool: the
// periodic trigger writes a login entry that the desktop accepts, and a wizard cancelled while
// its advanced settings are open closes both and keeps the settings as they were.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/addressbook/wabpage.h"
#include "quenlo2/pages/advautopage.h"
#include "quenlo2/pages/finalpage.h"

#include "platform/folders.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDialog>
#include <QDir>
#include <QImage>

using namespace quenlo2;
using support::clickLater;
using syncdialogs::CKavrelPropertySheet;

namespace {

QString autostartEntry()
{
    const QDir folder(platform::knownFolder(platform::Folder::DesktopConfig) + u"/autostart"_qs);
    const QStringList entries = folder.entryList({u"*.desktop"_qs}, QDir::Files);
    return entries.isEmpty() ? QString() : folder.filePath(entries.first());
}

class SheetsOnScreen : public pagestest::PagesTest
{
};

/// The middle of a skinned radio button's mark as it is drawn now: the dot of a chosen one.
QRgb dotOf(QWidget* button)
{
    const int side = button->height();
    return button->grab(QRect(0, 0, side, side)).toImage().pixel(side / 2, side / 2);
}

} // namespace

TEST_F(SheetsOnScreen, ClickingThePeriodicTriggerWritesALoginEntryThatTheDesktopAccepts)
{
    GetEnvironmentControl().SetRunAtStartup(false, u"Quenlo2"_qs);
    CAdvAutoPage page;
    page.SetSetupCollection(&setups);
    CKavrelPropertySheet sheet(nullptr, 20004);
    syncdialogs::AddPageToSheet(sheet, &page);
    bool active = false;
    bool written = false;
    support::whenModal([&](QDialog& window) {
        active = support::waitUntil([&] { return window.isActiveWindow(); });
        clickLater(page.GetDlgItem(CAdvAutoPage::kTriggerButtons[2]));
        written = support::waitUntil([] { return !autostartEntry().isEmpty(); },
                                     std::chrono::seconds(10));
        support::saveScreen(u"quenlo2-screen-automatic"_qs);
        // Cancelled: the page's trigger is not stored, the login entry stays.
        sheet.PressButton(syncdialogs::CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(sheet.DoModal(), syncdialogs::IDCANCEL);
    EXPECT_TRUE(active);
    EXPECT_EQ(page.IsDlgButtonChecked(CAdvAutoPage::kTriggerButtons[2]), 1);
    ASSERT_TRUE(written);
    const support::Finished validation =
        support::run(u"desktop-file-validate"_qs, {autostartEntry()});
    EXPECT_EQ(validation.exitCode, 0) << validation.output.constData();
    EXPECT_NE(setups.m_SynchSetup.GetAutoHow(), CAdvAutoPage::kPeriodicTrigger);
}

TEST_F(SheetsOnScreen, CancellingTheWizardClosesItsOpenAdvancedSettingsToo)
{
    CFinalPage final;
    final.Construct(CFinalPage::kPageId, 20001);
    final.SetSetupCollection(&setups);
    CKavrelPropertySheet wizard(nullptr, 20001);
    wizard.SetWizardMode();
    syncdialogs::AddPageToSheet(wizard, &final);
    const std::int16_t trigger = setups.m_SynchSetup.GetAutoHow();
    QDialog* advanced = nullptr;
    support::whenModal([&](QDialog& window) {
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        clickLater(final.GetDlgItem(CFinalPage::kAdvancedButton));
        // The advanced settings are shown and the wizard cancelled while this waits.
        EXPECT_TRUE(support::waitUntil([&] { return advanced != nullptr; }))
            << "no advanced settings came after the click on Advanced";
    });
    support::whenModal([&](QDialog& window) {
        advanced = &window;
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        support::saveScreen(u"quenlo2-screen-wizard-advanced"_qs);
        // As the configuration does when the phone goes away.
        wizard.PressButton(syncdialogs::CKavrelControlConverter::kCancel);
    });
    EXPECT_EQ(wizard.DoModal(), syncdialogs::IDCANCEL);
    ASSERT_NE(advanced, nullptr);
    EXPECT_FALSE(wizard.window()->isVisible());
    EXPECT_EQ(final.GetRunningChildSheet(), nullptr);
    EXPECT_EQ(setups.m_SynchSetup.GetAutoHow(), trigger);
}

TEST_F(SheetsOnScreen, AClickedRadioButtonTakesTheMarkFromTheOtherOfItsGroup)
{
    setups.SetPimApplication(kPimAddressBook).SetDeviceProtocol(kProtocolSyncML);
    CWabPage page;
    page.SetSetupCollection(&setups);
    ASSERT_EQ(page.PrepareSetup(0, 0), syncmodel::S_OK);
    CKavrelPropertySheet sheet(nullptr, 20004);
    sheet.SetWizardMode();
    syncdialogs::AddPageToSheet(sheet, &page);
    ASSERT_TRUE(sheet.Create());
    sheet.window()->show();
    ASSERT_TRUE(support::waitUntil([&] { return sheet.window()->isActiveWindow(); }));
    QWidget* book = page.GetDlgItem(CWabPage::kDefaultBookRadio);
    QWidget* file = page.GetDlgItem(CWabPage::kFileRadio);
    const QRgb dot = dotOf(book);
    ASSERT_NE(dotOf(file), dot);

    clickLater(file);
    ASSERT_TRUE(support::waitUntil([&] { return page.IsModified(); }));
    EXPECT_EQ(page.IsDlgButtonChecked(CWabPage::kDefaultBookRadio), 0);
    EXPECT_EQ(page.IsDlgButtonChecked(CWabPage::kFileRadio), 1);
    EXPECT_TRUE(page.GetDlgItem(CWabPage::kFileEdit)->isEnabled());
    EXPECT_NE(dotOf(book), dot) << "the old choice keeps its mark";
    EXPECT_EQ(dotOf(file), dot);
    support::saveScreen(u"quenlo2-screen-addressbook"_qs);
    sheet.PressButton(syncdialogs::CKavrelControlConverter::kCancel);
}
