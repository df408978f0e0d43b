// The defaults of a Windows Contacts or Windows Address Book partnership, written before its
// page has a window.

#include "quenlo2/pimsetup/pimdefaults.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/results.h"

#include "support/files.h"

#include <gtest/gtest.h>

using namespace quenlo2;
using syncmodel::CSynchSetup;

namespace {

using syncmodel::kPcNode;
using syncmodel::kPhoneNode;

// The collection gets nothing but the application and the protocol here, so a setting that a test
// neither sets itself nor expects untouched must come from the Prepare call under test.
std::unique_ptr<CSetupCollection> setupsFor(std::uint16_t pim)
{
    auto setups = std::make_unique<CSetupCollection>(u"IMEI:351234567890123"_qs);
    setups->SetPimApplication(pim).SetDeviceProtocol(kProtocolSyncML);
    return setups;
}

// Both calendars are enabled and both files exist, so the SubscribeGUID is what sets Holidays
// apart from Home. Holidays is listed first on purpose: a search that took the first entry
// whatever its kind would end at Holidays.ics, and the test expects Home.ics.
void writeCalendars()
{
    const QString folder = syncmodel::WindowsCalendarFolder();
    support::writeFile(folder + u"/Settings.xml"_qs,
                       "<CalendarSettings>"
                       "<VCalendar><Name>Holidays</Name><SubscribeGUID>{1}</SubscribeGUID>"
                       "<Enabled>TRUE</Enabled></VCalendar>"
                       "<VCalendar><Name>Home</Name><Enabled>TRUE</Enabled></VCalendar>"
                       "</CalendarSettings>");
    support::writeFile(folder + u"/Holidays.ics"_qs, "BEGIN:VCALENDAR\r\n");
    support::writeFile(folder + u"/Home.ics"_qs, "BEGIN:VCALENDAR\r\n");
}

// Folds the enabled state of types 0 to 7 into one number, bit n for type n, so that a single
// comparison also catches a type enabled by mistake. Types 4 and 6 alone give 0x10 + 0x40 = 0x50.
std::uint32_t enabledTypes(const CSynchSetup& setup)
{
    std::uint32_t mask = 0;
    for (int type = 0; type < 8; ++type)
        mask |= setup.IsDataTypeEnabled(type) ? 1u << type : 0u;
    return mask;
}

} // namespace

TEST(WindowsDefaults, CalendarAndContactsGetTheEngineUtf8TheMapsAndTheFirstLocalCalendar)
{
    writeCalendars();
    const struct
    {
        std::uint16_t pim;
        const char* key;
        // 0x1F stands for types 0 to 4 enabled, 0x10 for type 4 alone.
        std::uint32_t types;
    } cases[] = {{kPimVista, "VISTAPIM", 0x1F}, {kPimWindows7, "WINDOWS7PIM", 0x10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto setups = setupsFor(c.pim);
        ASSERT_EQ(PrepareWindowsContactsSetup(*setups), syncmodel::S_OK);
        const CSynchSetup& setup = setups->m_SynchSetup;
        EXPECT_EQ(enabledTypes(setup), c.types);
        // The key and the character set are expected for the whole range in both rows, also for
        // types that the row's mask leaves disabled. 65001 is the Windows code page number of
        // UTF-8.
        for (int type = syncmodel::kAppointments; type <= syncmodel::kContacts; ++type) {
            EXPECT_EQ(setup.GetApplicationKey(kPcNode, type), QString::fromLatin1(c.key));
            EXPECT_EQ(setup.GetPrefChar(kPcNode, type), 65001);
        }
        EXPECT_TRUE(setup.GetVersitFlags() & 2u);
        const QString calendar = c.pim == kPimVista
                                     ? setups->GetVistaPIMSetup()->GetCalendarName()
                                     : setups->GetWindows7PIMSetup()->GetCalendarName();
        EXPECT_EQ(calendar, syncmodel::WindowsCalendarFolder() + u"/Home.ics"_qs);
        // Must stay an ASSERT: the next check dereferences the same pointer, and an EXPECT would
        // let a null through to it.
        ASSERT_NE(setups->m_MapSetup.GetMapEntriesIn(kPhoneNode, syncmodel::kContacts), nullptr);
        EXPECT_GT(setups->m_MapSetup.GetMapEntriesIn(kPhoneNode, syncmodel::kContacts)
                      ->GetData()
                      ->GetCount(),
                  0);
    }
}

TEST(WindowsDefaults, WithoutACalendarTheNameStaysEmpty)
{
    auto setups = setupsFor(kPimVista);
    // A name is planted first, so that the empty one below shows that the call cleared it. Finding
    // no calendar is no failure: the result is still S_OK.
    setups->GetVistaPIMSetup()->SetCalendarName(u"/elsewhere/Old.ics"_qs);
    ASSERT_EQ(PrepareWindowsContactsSetup(*setups), syncmodel::S_OK);
    EXPECT_EQ(setups->GetVistaPIMSetup()->GetCalendarName(), QString());
}

TEST(WindowsDefaults, AddressBookStartsOnTheDefaultBookWithContactsAndMail)
{
    auto setups = setupsFor(kPimAddressBook);
    // Identity and file get values other than the expected 0 and empty text, for otherwise the
    // checks below would pass even if the call left both alone.
    setups->GetWadrbSetup()->SetWabIdentity(1);
    setups->GetWadrbSetup()->SetWabfile(u"/home/u/book.wab"_qs);
    ASSERT_EQ(PrepareAddressBookSetup(*setups), syncmodel::S_OK);
    const CSynchSetup& setup = setups->m_SynchSetup;
    EXPECT_EQ(enabledTypes(setup), 0x50u);
    EXPECT_EQ(setup.GetApplicationKey(kPcNode, syncmodel::kContacts), u"WADRB"_qs);
    EXPECT_EQ(setup.GetApplicationKey(kPcNode, syncmodel::kEmail), u"WADRB"_qs);
    EXPECT_EQ(setups->GetWadrbSetup()->GetWabIdentity(), 0);
    EXPECT_EQ(setups->GetWadrbSetup()->GetWabfile(), QString());
    EXPECT_TRUE(setup.GetUnsupFlags(kPhoneNode) & 16u);
    EXPECT_EQ(setup.GetPrefChar(kPcNode, syncmodel::kContacts), 65001);
    EXPECT_EQ(setup.GetUseShadowTimes(kPcNode), 0x10);
    EXPECT_EQ(setup.GetUseUndeletes(kPcNode), 0x10);
}

TEST(WindowsDefaults, AnotherApplicationsPartnershipIsLeftAlone)
{
    // Each function refuses an application that is not its own, and does so before it enables a
    // type or fills the contacts map.
    auto setups = setupsFor(kPimOutlook);
    EXPECT_EQ(PrepareWindowsContactsSetup(*setups), syncmodel::E_FAIL);
    EXPECT_EQ(PrepareAddressBookSetup(*setups), syncmodel::E_FAIL);
    EXPECT_EQ(enabledTypes(setups->m_SynchSetup), 0u);
    EXPECT_EQ(setups->m_MapSetup.GetMapEntriesIn(kPhoneNode, syncmodel::kContacts), nullptr);
}
