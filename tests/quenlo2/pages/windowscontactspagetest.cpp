// The Windows Contacts page in a wizard: the local calendars listed, the stored one shown, a
// missing choice or file refused with its message, a choice stored on leaving, and contacts alone
// applied with no calendar.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/windowscontacts/vistapage.h"
#include "quenlo2/pages/windowscontacts/windows7page.h"

#include "support/files.h"
#include "support/screenshot.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QComboBox>
#include <QFile>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

class WindowsContactsPage : public pagestest::PagesTest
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
        const QString folder = syncmodel::WindowsCalendarFolder();
        support::writeFile(folder + u"/Settings.xml"_qs,
                           "<CalendarSettings>"
                           "<VCalendar><Name>Holidays</Name><SubscribeGUID>{1}</SubscribeGUID>"
                           "<Enabled>TRUE</Enabled></VCalendar>"
                           "<VCalendar><Name>'Home'</Name><Enabled>TRUE</Enabled></VCalendar>"
                           "<VCalendar><Name>Physics</Name><Enabled>TRUE</Enabled></VCalendar>"
                           "<VCalendar><Name>Gone</Name><Enabled>TRUE</Enabled></VCalendar>"
                           "</CalendarSettings>");
        support::writeFile(folder + u"/Home.ics"_qs, "BEGIN:VCALENDAR\r\n");
        support::writeFile(folder + u"/Physics.ics"_qs, "BEGIN:VCALENDAR\r\n");
        setups.SetPimApplication(kPimVista).SetDeviceProtocol(kProtocolSyncML);
        page.SetSetupCollection(&setups);
        ASSERT_EQ(page.PrepareSetup(0, 0), syncmodel::S_OK);
        sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, &page);
        syncdialogs::AddPageToSheet(sheet, &next);
        next.SetSetupCollection(&setups);
    }

    QComboBox* combo() const
    {
        return qobject_cast<QComboBox*>(page.GetDlgItem(CWindowsContactsPage::kCalendarCombo));
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < combo()->count(); ++i)
            names << combo()->itemText(i);
        return names;
    }
    QString stored() { return setups.GetVistaPIMSetup()->GetCalendarName(); }

    CVistaPage page;
    CWindows7Page next;
    CKavrelPropertySheet sheet{nullptr, 20004};
    QStringList messages;
};

} // namespace

TEST_F(WindowsContactsPage, ListsTheLocalCalendarsAndShowsTheStoredOne)
{
    setups.GetVistaPIMSetup()->SetCalendarName(syncmodel::WindowsCalendarFile(u"Physics"_qs));
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(listed(), (QStringList{u"Home"_qs, u"Physics"_qs, u"Gone"_qs}));
    EXPECT_EQ(combo()->currentText(), u"Physics"_qs);
    EXPECT_TRUE(combo()->isEnabled());
    support::screenshot(*sheet.window(), u"quenlo2-page-windowscontacts"_qs);

    combo()->setCurrentIndex(0);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &next);
    EXPECT_EQ(stored(), syncmodel::WindowsCalendarFolder() + u"/Home.ics"_qs);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(WindowsContactsPage, ACalendarWithoutItsFileIsRefusedAndNotStored)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(stored(), syncmodel::WindowsCalendarFolder() + u"/Home.ics"_qs);
    combo()->setCurrentIndex(2);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"could not be found"_qs));
    EXPECT_EQ(stored(), syncmodel::WindowsCalendarFolder() + u"/Home.ics"_qs);

    // Choosing in the list stores a calendar whose file is there, and only that.
    combo()->setCurrentIndex(1);
    emit combo()->activated(1);
    EXPECT_EQ(stored(), syncmodel::WindowsCalendarFolder() + u"/Physics.ics"_qs);
    combo()->setCurrentIndex(2);
    emit combo()->activated(2);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(stored(), syncmodel::WindowsCalendarFolder() + u"/Physics.ics"_qs);
}

TEST_F(WindowsContactsPage, ACalendarWhosePathIsLongerThanTheRecordHoldsIsRefused)
{
    // A calendar whose file is there, but whose path takes more than the record's 259 characters.
    const QString folder = syncmodel::WindowsCalendarFolder();
    const QString name = QString(std::max<qsizetype>(260 - folder.size(), 1), u'L');
    support::writeFile(folder + u"/Settings.xml"_qs,
                       "<CalendarSettings><VCalendar><Name>Home</Name><Enabled>TRUE</Enabled>"
                       "</VCalendar><VCalendar><Name>"
                           + name.toUtf8()
                           + "</Name><Enabled>TRUE</Enabled></VCalendar></CalendarSettings>");
    support::writeFile(syncmodel::WindowsCalendarFile(name), "BEGIN:VCALENDAR\r\n");
    ASSERT_GT(syncmodel::WindowsCalendarFile(name).size(), 259);
    ASSERT_TRUE(sheet.Create());
    ASSERT_EQ(combo()->itemText(1), name);
    combo()->setCurrentIndex(1);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"259"_qs)) << messages.first().toStdString();
    EXPECT_EQ(stored(), folder + u"/Home.ics"_qs);
}

TEST_F(WindowsContactsPage, NoChoiceIsRefusedWithTheLabelAndItsText)
{
    ASSERT_TRUE(sheet.Create());
    combo()->setCurrentIndex(-1);
    combo()->setEditText(QString());
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Calendar\n\nChoose"_qs))
        << messages.first().toStdString();
}

TEST_F(WindowsContactsPage, AnUnreadableSettingsFileKeepsThePageAndTheStoredCalendar)
{
    const QString physics = syncmodel::WindowsCalendarFile(u"Physics"_qs);
    setups.GetVistaPIMSetup()->SetCalendarName(physics);
    support::writeFile(syncmodel::WindowsCalendarFolder() + u"/Settings.xml"_qs,
                       "<CalendarSettings><VCalendar><Name>Phys");
    ASSERT_TRUE(sheet.Create());
    EXPECT_TRUE(combo()->currentText().isEmpty());

    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Calendar\n\nChoose"_qs));
    // Leaving the page another way stores no empty choice over the calendar it could not show.
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(stored(), physics);
}

TEST_F(WindowsContactsPage, TheStoredCalendarNeedsNoFileCheckAndContactsAloneDisableTheList)
{
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(QFile::remove(syncmodel::WindowsCalendarFolder() + u"/Home.ics"_qs));
    EXPECT_TRUE(page.CheckCalendar());
    EXPECT_TRUE(messages.isEmpty());

    setups.m_SynchSetup.ModifyDataTypes(0, 0x0F);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    ASSERT_EQ(sheet.GetActivePage(), &page);
    EXPECT_FALSE(combo()->isEnabled());
}

TEST_F(WindowsContactsPage, APartnershipOfContactsAloneAppliesWithNoCalendarChosen)
{
    // As every Windows 7 partnership: no calendar type, so the list is disabled and stays empty.
    ASSERT_TRUE(sheet.Create());
    setups.m_SynchSetup.ModifyDataTypes(0, 0x0F);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    ASSERT_EQ(sheet.GetActivePage(), &next);
    auto* list = qobject_cast<QComboBox*>(next.GetDlgItem(CWindowsContactsPage::kCalendarCombo));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(list->currentText().isEmpty());

    EXPECT_TRUE(next.OnApply());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(setups.GetWindows7PIMSetup()->GetCalendarName().isEmpty());
}
