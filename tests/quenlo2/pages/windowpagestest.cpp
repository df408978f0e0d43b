// The calendar and e-mail pages: counts out of range or no number keep the page, and a wider
// window marks its types for the next run as the partnership's protocol needs.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/calendarpage.h"
#include "quenlo2/pages/emailpage.h"

#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;
using syncmodel::CDateTime;

namespace {

// Checks how a typed count and a chosen unit become a stored window, and how a changed window
// marks its type for the next run. A page test fills setups first, then calls show(), which hands
// them to the page and creates the wizard. It enters values with type() and choose() and calls
// OnWizardNext() on the page itself, so one page can be left several times, each time starting
// from what the last call stored. Refusals arrive in shown through the message hook. One test
// without the fixture covers the date arithmetic that monthsAgo() also uses.
constexpr int kCalendar = 0;
// The index is also the bit number in the source words: 1 << 6 is the 0x40 that the mail test
// looks for.
constexpr int kEmail = 6;
// The values name units and are not plain day counts: one unit of 30 before March 31, 2024 is
// February 29, where 30 days would give March 1.
constexpr int kDays = 1, kWeeks = 7, kMonths = 30;

class WindowPages : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                shown.append(text);
                return 1;
            });
    }

    void show(syncdialogs::CKavrelPropertyPage& page)
    {
        page.SetSetupCollection(&setups);
        wizard.SetWizardMode();
        syncdialogs::AddPageToSheet(wizard, &page);
        ASSERT_TRUE(wizard.Create());
    }

    void type(syncdialogs::CKavrelPropertyPage& page, std::uint32_t id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(page.GetDlgItem(id));
        edit->setText(text);
        // setText() does not emit textEdited, which Qt keeps for the user's own typing, so the
        // signal is sent by hand.
        emit edit->textEdited(text);
    }

    void choose(syncdialogs::CKavrelPropertyPage& page, std::uint32_t id, int item)
    {
        auto* box = qobject_cast<QComboBox*>(page.GetDlgItem(id));
        box->setCurrentIndex(item);
        // Likewise activated is emitted for a user's choice and not by setCurrentIndex().
        emit box->activated(item);
    }

    /// A date text `months` calendar months before today.
    static QString monthsAgo(int months)
    {
        CDateTime now;
        syncmodel::GetCurrentDateTime(now, false);
        CDateTime date;
        // Counting from today keeps the starts at a fixed distance from windows that also count
        // back from today, whenever the test runs.
        syncmodel::ComputeWindowBoundary(date, now, months, kMonths, true);
        QString text;
        syncmodel::FormatIsoDateTime(date, text, true);
        return text;
    }

    QStringList shown;
    CKavrelPropertySheet wizard{nullptr, 20001};
};

} // namespace

TEST(WindowBoundary, CountsDaysWeeksMonthsAndYearsFromMidnight)
{
    // A 31st in a leap year with a time of day shows both the cut to shorter months and the drop
    // to midnight.
    const CDateTime reference(2024, 3, 31, 15, 30);
    struct Case
    {
        int count, unit;
        bool before;
        CDateTime expected;
    };
    // Backwards, a day that the month lacks becomes its last: 13 months before March 31, 2024 is
    // February 28, 2023. Forwards, the boundary is the midnight after the last day: a week from
    // March 31 runs through April 7 and gives April 8, and a month runs through April 30 and gives
    // May 1.
    const Case cases[] = {
        {2, 1, true, CDateTime(2024, 3, 29)},   {1, 7, true, CDateTime(2024, 3, 24)},
        {1, 30, true, CDateTime(2024, 2, 29)},  {1, 365, true, CDateTime(2023, 3, 31)},
        {13, 30, true, CDateTime(2023, 2, 28)}, {1, 30, false, CDateTime(2024, 5, 1)},
        {1, 7, false, CDateTime(2024, 4, 8)},
    };
    for (const Case& c : cases) {
        CDateTime out;
        ASSERT_TRUE(syncmodel::ComputeWindowBoundary(out, reference, c.count, c.unit, c.before));
        EXPECT_EQ(out, c.expected) << c.count << ' ' << c.unit << ' ' << c.before;
    }
    // 14 is no known unit, so the call fails and must not write its result; the 15:30 in the
    // reference would reveal even a mere cut to midnight.
    CDateTime untouched = reference;
    EXPECT_FALSE(syncmodel::ComputeWindowBoundary(untouched, reference, 1, 14, true));
    EXPECT_EQ(untouched, reference);
}

TEST_F(WindowPages, CalendarCountsOutOfRangeOrNoNumberKeepThePage)
{
    const std::int16_t stored = setups.m_SynchSetup.GetStartCount(kCalendar);
    CCalendarPage page;
    show(page);
    support::screenshot(*wizard.window(), u"quenlo2-wizard-calendar"_qs);
    const QString range = syncdialogs::LoadResourceString(20009);
    // The nearest values outside 1 to 99 on either side. Next and OnApply() both have to refuse
    // them.
    for (const QString& count : {u"0"_qs, u"100"_qs}) {
        type(page, CCalendarPage::kPastCountEdit, count);
        EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardStay) << count.toStdString();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.takeLast(), u"Enter a number from 1 to 99."_qs);
        EXPECT_FALSE(page.OnApply());
        shown.clear();
    }
    // The past count still holds the refused 100, yet the message about the text that is no number
    // has to come first.
    type(page, CCalendarPage::kFutureCountEdit, u"abc"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardStay);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), syncdialogs::LoadResourceString(20092));
    // Nothing was stored of the refused counts.
    EXPECT_EQ(setups.m_SynchSetup.GetStartCount(kCalendar), stored);
}

TEST_F(WindowPages, WiderSyncMLCalendarWindowMarksTheWindowOrTheSource)
{
    setups.SetDeviceProtocol(kProtocolSyncML);
    syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetStartTime(kCalendar, 1, kMonths);
    setup.SetEndTime(kCalendar, 1, kMonths);
    // This start, three months back, is what decides below between marking the window and marking
    // the source.
    ASSERT_TRUE(setup.SetMinStartTime(monthsAgo(3)));
    CCalendarPage page;
    show(page);

    // Narrower: nothing is marked.
    type(page, CCalendarPage::kPastCountEdit, u"2"_qs);
    // Two weeks are less than the stored month. Next stores them, so the following step widens
    // from two weeks and no longer from one month.
    choose(page, CCalendarPage::kPastUnitBox, 1); // weeks
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetResynchFlags()->GetWindowChange(1), 0u);
    EXPECT_EQ(setup.GetNewSource() & 0xF, 0);

    // Two months back still lies after the stored start: only the window word.
    type(page, CCalendarPage::kPastCountEdit, u"2"_qs);
    choose(page, CCalendarPage::kPastUnitBox, 2);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetResynchFlags()->GetWindowChange(1) & 0xF, 0xFu);
    EXPECT_EQ(setup.GetNewSource() & 0xF, 0);
    EXPECT_EQ(setup.GetStartCount(kCalendar), 2);
    EXPECT_EQ(setup.GetStartUnit(kCalendar), kMonths);

    // Six months back reaches before it: the calendar is read afresh.
    type(page, CCalendarPage::kPastCountEdit, u"6"_qs);
    // The unit box still stands on months, and six months back is earlier than the stored start of
    // three.
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetNewSource() & 0xF, 0xF);
}

TEST_F(WindowPages, OtherCalendarsAreReadAfreshOnAnyChangeOnly)
{
    setups.SetDeviceProtocol(kProtocolPhoneEngine);
    syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetStartTime(kCalendar, 1, kMonths);
    setup.SetEndTime(kCalendar, 14, 14); // no unit of the box: shown as days
    CCalendarPage page;
    show(page);
    EXPECT_EQ(
        qobject_cast<QComboBox*>(page.GetDlgItem(CCalendarPage::kFutureUnitBox))->currentIndex(),
        0);
    // The count stays 14, but its unit changes from 14 to days, and that alone has to count as a
    // change.
    type(page, CCalendarPage::kFutureCountEdit, u"14"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetEndUnit(kCalendar), kDays);
    EXPECT_EQ(setup.GetNewSource() & 0xF, 0xF);

    // With the mark cleared, leaving again with the same values must not set it: the window stored
    // by the first Next now equals the one shown.
    setup.GetResynchFlags()->SetNewSource(0);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetNewSource() & 0xF, 0);
}

TEST_F(WindowPages, TheFilterBoxSaysItLeavesOutCompletedToDosAndStoresThatFilter)
{
    // The synchronizer's only use of the filter bit is to leave out completed to-dos; entries
    // outside the window are left out whether it is set or not.
    constexpr std::uint16_t kCompletedToDos = 0x1;
    syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetStartTime(kCalendar, 1, kMonths);
    setup.SetEndTime(kCalendar, 1, kMonths);
    // A new value of 0 under this mask clears the bit, so the box has to start unchecked.
    setup.ModifyFilterFlags(0, kCompletedToDos);
    CCalendarPage page;
    show(page);
    auto* box = qobject_cast<QAbstractButton*>(page.GetDlgItem(CCalendarPage::kRestrictBox));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), u"Leave out completed to-dos"_qs);
    EXPECT_FALSE(box->isChecked());

    // The first click sets the bit and the second clears it, which covers both directions of
    // storing.
    box->click();
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetFilterFlags() & kCompletedToDos, kCompletedToDos);
    box->click();
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetFilterFlags() & kCompletedToDos, 0);
}

TEST_F(WindowPages, EmailPageRefusesWhatItCannotStore)
{
    setups.SetPimApplication(kPimOutlook);
    setups.m_dwEmailFolders = 0xF;
    setups.m_nMaxEmailSize = 20000;
    // The limit is stored in bytes and shown in KB: 50 * 1024 appears in the edit as 50.
    setups.m_SynchSetup.SetSizeLimits(0, 0, 50 * 1024);
    CEmailPage page;
    show(page);
    support::screenshot(*wizard.window(), u"quenlo2-wizard-email"_qs);
    EXPECT_EQ(page.GetDlgItemText(CEmailPage::kSizeEdit), u"50"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardStay);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.takeFirst(), syncdialogs::LoadResourceString(20767));

    // Ticking a folder moves the refusals on to the count. Each field is then put right in turn,
    // so that the next message belongs to the next field.
    page.CheckDlgButton(CEmailPage::kFolderBoxes[0], 1);
    type(page, CEmailPage::kCountEdit, u"100"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardStay);
    EXPECT_EQ(shown.takeFirst(), u"Enter a number from 1 to 99."_qs);
    type(page, CEmailPage::kCountEdit, u"abc"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardStay);
    EXPECT_EQ(shown.takeFirst(), syncdialogs::LoadResourceString(20092));
    type(page, CEmailPage::kCountEdit, u"2"_qs);
    // The phone's 20000 KB count as 9999.
    type(page, CEmailPage::kSizeEdit, u"10000"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardStay);
    EXPECT_EQ(shown.takeFirst(), u"Enter a number from 0 to 9999."_qs);
    // The highest size allowed; it is stored in bytes as 9999 * 1024 = 10238976.
    type(page, CEmailPage::kSizeEdit, u"9999"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_TRUE(shown.isEmpty());
    const syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    EXPECT_EQ(setup.GetMemoLimit(), 9999 * 1024);
    EXPECT_EQ(setup.GetExcludeAttachments(), 1);
    EXPECT_EQ(setup.GetAttachLimit(), 0);
    // The first folder box stands for the bit 8, not for the lowest one.
    EXPECT_EQ(setup.GetFolderMask() & 0xF, 8u);
}

TEST_F(WindowPages, WiderSyncMLMailWindowMarksTheSecondWordOrTheSource)
{
    setups.SetDeviceProtocol(kProtocolSyncML);
    setups.SetPimApplication(kPimOutlook);
    setups.m_dwEmailFolders = 0xF;
    setups.m_nMaxEmailSize = 100;
    syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
    // Next is refused without a folder, so one is set, and the size of 20 KB stays below the 100
    // allowed. That leaves the window as the thing that changes.
    setup.SetFolderMask(8);
    setup.SetSizeLimits(0, 0, 20 * 1024);
    setup.SetExcludeAttachments(1);
    setup.SetStartTime(kEmail, 1, kWeeks);
    // The stored window is one week, but this start lies two months back. The steps below can thus
    // widen the window without reaching past the start.
    ASSERT_TRUE(setup.SetStartTimeText(kEmail, monthsAgo(2)));
    CEmailPage page;
    show(page);
    // Drops marks that the preparation may have left, so that those found below come from leaving
    // the page.
    setup.GetResynchFlags()->ClearResynchFlags();

    // Narrower first: nothing.
    type(page, CEmailPage::kCountEdit, u"3"_qs);
    // Three days are less than the stored week; Next stores them, and the month chosen afterwards
    // is wider than that.
    choose(page, CEmailPage::kUnitBox, 0);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetNewSource2(1) & 0x40, 0);
    EXPECT_EQ(setup.GetNewSource() & 0x40, 0);

    // One month back lies after the start two months ago: the second word.
    type(page, CEmailPage::kCountEdit, u"1"_qs);
    choose(page, CEmailPage::kUnitBox, 2);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetNewSource2(1) & 0x40, 0x40);
    EXPECT_EQ(setup.GetNewSource() & 0x40, 0);

    // Three months back lies before it: the mail is read afresh.
    setup.GetResynchFlags()->ClearResynchFlags();
    // The unit is still months, so 3 reaches a month further back than the stored start.
    type(page, CEmailPage::kCountEdit, u"3"_qs);
    EXPECT_EQ(page.OnWizardNext(), syncdialogs::kWizardDefault);
    EXPECT_EQ(setup.GetNewSource() & 0x40, 0x40);
}
