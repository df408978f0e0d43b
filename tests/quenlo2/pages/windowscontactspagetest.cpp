// The Windows Contacts page in a wizard: the local calendars listed, the stored one shown, a
// missing choice or file refused with its message, a choice stored on leaving, and contacts alone
// applied with no calendar; on a computer where Windows Calendar keeps no list, the folder's
// calendars listed, a typed name made as a new calendar, a typed path taken, and Browse.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/windowscontacts/vistapage.h"
#include "quenlo2/pages/windowscontacts/windows7page.h"

#include "platform/folders.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/icalendar/icalhelper.h"
#include "syncmodel/results.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

/// The page of a Windows Vista partnership in a wizard, before a second page, with the calendars
/// that `prepareCalendars` leaves on this computer.
class CalendarPageTest : public pagestest::PagesTest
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
        prepareCalendars();
        setups.SetPimApplication(kPimVista).SetDeviceProtocol(kProtocolSyncML);
        page.SetSetupCollection(&setups);
        ASSERT_EQ(page.PrepareSetup(0, 0), syncmodel::S_OK);
        sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, &page);
        syncdialogs::AddPageToSheet(sheet, &next);
        next.SetSetupCollection(&setups);
    }

    virtual void prepareCalendars() {}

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

    /// Types the text into the calendar's box, as the user does over what it showed.
    void type(const QString& text)
    {
        combo()->setCurrentIndex(-1);
        combo()->setEditText(QString());
        QTest::keyClicks(combo()->lineEdit(), text);
    }

    CVistaPage page;
    CWindows7Page next;
    CKavrelPropertySheet sheet{nullptr, 20004};
    QStringList messages;
};

/// Windows Calendar's own list of the calendars, a subscribed one among them, and the files of two.
class WindowsContactsPage : public CalendarPageTest
{
protected:
    void prepareCalendars() override
    {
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
    }
};

/// A computer where Windows Calendar has never run: no settings file, no calendar.
using NewUsersCalendarPage = CalendarPageTest;

/// Whether the file reads as a calendar that holds no entry, as the engine reads it.
bool isEmptyCalendar(const QString& path)
{
    syncmodel::CICalHelper calendar;
    if (calendar.ReadCalendar(path) != syncmodel::S_OK)
        return false;
    for (const short type : {0, 1, 2, 3}) {
        if (!calendar.Collection(type).IsEmpty())
            return false;
    }
    return true;
}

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
    EXPECT_TRUE(messages.first().startsWith(u"Windows Calendar\n\nChoose"_qs))
        << messages.first().toStdString();
}

TEST_F(WindowsContactsPage, AnUnreadableSettingsFileListsTheFolderAndKeepsTheStoredCalendar)
{
    const QString physics = syncmodel::WindowsCalendarFile(u"Physics"_qs);
    setups.GetVistaPIMSetup()->SetCalendarName(physics);
    support::writeFile(syncmodel::WindowsCalendarFolder() + u"/Settings.xml"_qs,
                       "<CalendarSettings><VCalendar><Name>Phys");
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(listed(), (QStringList{u"Home"_qs, u"Physics"_qs}));
    EXPECT_EQ(combo()->currentText(), u"Physics"_qs);

    // A box that the user emptied is refused, and leaving the page another way stores no empty
    // choice over the calendar.
    type(QString());
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Windows Calendar\n\nChoose"_qs));
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(stored(), physics);
}

TEST_F(WindowsContactsPage, ATypedNameMustBeACalendarOfTheListAndATypedPathAFile)
{
    const QString elsewhere = support::scratchPath(u"exported.ics"_qs);
    support::writeFile(elsewhere, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(sheet.Create());
    const QString home = syncmodel::WindowsCalendarFile(u"Home"_qs);
    const struct
    {
        QString typed;
        QString stored;
        bool refused;
    } cases[] = {
        {u"Physics"_qs, syncmodel::WindowsCalendarFile(u"Physics"_qs), false},
        {u"Home.ics"_qs, home, false},
        // Windows Calendar keeps the list here, and makes its calendars itself.
        {u"Nowhere"_qs, home, true},
        {u"../Home"_qs, home, true},
        {elsewhere + u"-gone"_qs, home, true},
        {elsewhere, elsewhere, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        setups.GetVistaPIMSetup()->SetCalendarName(home);
        messages.clear();
        type(c.typed);
        EXPECT_EQ(page.OnApply(), !c.refused);
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(messages.size(), c.refused ? 1 : 0);
    }
    EXPECT_FALSE(QFile::exists(syncmodel::WindowsCalendarFile(u"Nowhere"_qs)));

    // A calendar elsewhere is shown by its whole path when the page is shown again.
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    ASSERT_EQ(sheet.GetActivePage(), &page);
    EXPECT_EQ(combo()->currentText(), elsewhere);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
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

TEST_F(NewUsersCalendarPage, TheFolderCalendarsAreListedAndTheFirstIsTheDefault)
{
    const QString folder = syncmodel::WindowsCalendarFolder();
    for (const char* file : {"Work.ics", "Home.ics", "Home.QuenloBackup", "notes.txt"})
        support::writeFile(folder + u'/' + QString::fromLatin1(file), "BEGIN:VCALENDAR\r\n");
    ASSERT_EQ(page.PrepareSetup(0, 0), syncmodel::S_OK);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(listed(), (QStringList{u"Home"_qs, u"Work"_qs}));
    EXPECT_EQ(combo()->currentText(), u"Home"_qs);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &next);
    EXPECT_EQ(stored(), folder + u"/Home.ics"_qs);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(NewUsersCalendarPage, ATypedNameIsMadeAnEmptyCalendarOfWindowsCalendarsFolder)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(combo()->isEnabled() && combo()->isEditable());
    support::screenshot(*sheet.window(), u"quenlo2-page-windowscontacts-new-user"_qs);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(),
              u"Windows Calendar\n\nChoose one here, or enter it, before you go on."_qs);

    type(u"Family"_qs);
    support::screenshot(*sheet.window(), u"quenlo2-page-windowscontacts-new-user-typed"_qs);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &next);
    const QString family = syncmodel::WindowsCalendarFile(u"Family"_qs);
    EXPECT_EQ(stored(), family);
    EXPECT_TRUE(isEmptyCalendar(family));
    EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();

    // A calendar once chosen that has gone is not made again: the run must find it missing.
    ASSERT_TRUE(QFile::remove(family));
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    EXPECT_TRUE(page.OnApply());
    EXPECT_FALSE(QFile::exists(family));
}

TEST_F(NewUsersCalendarPage, TheEmptyCalendarsMadeForNamesLeftOrACancelledWizardGoAgain)
{
    const QString folder = syncmodel::WindowsCalendarFolder();
    support::writeFile(folder + u"/Work.ics"_qs, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(sheet.Create());
    const auto files = [&] { return QDir(folder).entryList(QDir::Files, QDir::Name); };

    // A mistyped name, put right on coming back: only the calendar of the name kept stays.
    for (const QString& name : {u"Famly"_qs, u"Family"_qs}) {
        type(name);
        sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &next);
        sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    }
    EXPECT_EQ(files(), (QStringList{u"Family.ics"_qs, u"Work.ics"_qs}));

    // Cancelled, the wizard takes its new calendar away; one that was there before stays.
    sheet.PressButton(syncdialogs::IDCANCEL);
    EXPECT_EQ(files(), QStringList{u"Work.ics"_qs});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(NewUsersCalendarPage, ANameThatWouldLeadOutOfTheFolderIsRefusedAndMakesNothing)
{
    const QString folder = syncmodel::WindowsCalendarFolder();
    ASSERT_TRUE(sheet.Create());
    for (const QString& name :
         {u".."_qs, u"../Elsewhere"_qs, u"Trips/Family"_qs, u"."_qs, u"...ics"_qs}) {
        SCOPED_TRACE(name.toStdString());
        messages.clear();
        type(name);
        sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActivePage(), &page);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().contains(u"could not be found"_qs));
        EXPECT_TRUE(stored().isEmpty());
    }
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + u"/../Elsewhere.ics"_qs));
}

TEST_F(NewUsersCalendarPage, BrowseOpensInTheCalendarsFolderAndTakesTheFileChosen)
{
    const QString folder = syncmodel::WindowsCalendarFolder();
    const QString elsewhere = support::scratchPath(u"Exported/Trips.ics"_qs);
    support::writeFile(elsewhere, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(sheet.Create());
    auto* browse =
        qobject_cast<QAbstractButton*>(page.GetDlgItem(CWindowsContactsPage::kCalendarButton));
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->isEnabled());

    // Without Windows Calendar's folder the chooser opens in the home folder.
    QString opened;
    QStringList filters;
    support::whenModal<QFileDialog>([&](QFileDialog& dialog) {
        opened = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        support::screenshotAsItStands(dialog, u"quenlo2-page-windowscontacts-browse"_qs);
        dialog.selectFile(elsewhere);
        static_cast<QDialog&>(dialog).accept();
    });
    browse->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, platform::knownFolder(platform::Folder::Home));
    EXPECT_EQ(filters, (QStringList{u"Calendars (*.ics)"_qs, u"All files (*)"_qs}));
    EXPECT_EQ(stored(), elsewhere);
    EXPECT_EQ(combo()->currentText(), elsewhere);

    // A calendar of Windows Calendar's folder is chosen there, and shown by its name.
    support::writeFile(folder + u"/Home.ics"_qs, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    type(QString());
    support::whenModal<QFileDialog>([&](QFileDialog& dialog) {
        opened = dialog.directory().absolutePath();
        dialog.selectFile(folder + u"/Home.ics"_qs);
        static_cast<QDialog&>(dialog).accept();
    });
    browse->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, folder);
    EXPECT_EQ(combo()->currentText(), u"Home"_qs);
    EXPECT_EQ(stored(), folder + u"/Home.ics"_qs);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}
