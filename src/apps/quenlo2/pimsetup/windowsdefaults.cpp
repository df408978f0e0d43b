/*
 * Writes the defaults of the Windows Contacts and Address Book partnerships into the setup
 * collection. Each Prepare function first refuses a partnership of another application, then sets
 * the engine key and data types, resets the application's own record, and fills in text encoding
 * and contact rules. The two Windows versions share one path and differ in key, record and enabled
 * types.
 */
#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/pimdefaults.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/results.h"

namespace quenlo2 {

namespace {

using syncmodel::CSynchSetup;

using syncmodel::kPcNode;
using syncmodel::kPhoneNode;
constexpr std::int32_t kUtf8 = 65001;
constexpr std::uint32_t kCalendarAndContacts = 0x1F;
constexpr std::uint32_t kContactsOnly = 0x10;
constexpr std::uint32_t kVersitUtf8 = 2;
constexpr std::uint16_t kContactsUnsupported = 16;
constexpr std::uint16_t kContactsMask = 0x10;

// Any application but Vista gets the Windows 7 record, so the caller must have ruled out the
// others first.
syncmodel::CPimCalendarSetup* calendarRecord(CSetupCollection& setups)
{
    if (setups.GetPimApplication() == kPimVista)
        return setups.GetVistaPIMSetup();
    return setups.GetWindows7PIMSetup();
}

QString engineKey(std::uint16_t pimApplication)
{
    return pimApplication == kPimVista ? QStringLiteral("VISTAPIM") : QStringLiteral("WINDOWS7PIM");
}

} // namespace

std::uint32_t WindowsContactsDataTypes(std::uint16_t pimApplication)
{
    return pimApplication == kPimVista ? kCalendarAndContacts : kContactsOnly;
}

std::int32_t PrepareWindowsContactsSetup(CSetupCollection& setups)
{
    const std::uint16_t pimApplication = setups.GetPimApplication();
    if (pimApplication != kPimVista && pimApplication != kPimWindows7)
        return syncmodel::E_FAIL;
    CSynchSetup& setup = setups.m_SynchSetup;
    // The key is set for all five types of 0x1F on both systems, while the next call enables just
    // those that the application has, 0x10 on Windows 7.
    setup.SetApplicationNodes(kPcNode, kCalendarAndContacts, engineKey(pimApplication));
    setup.ModifyDataTypes(WindowsContactsDataTypes(pimApplication), 0);
    syncmodel::CPimCalendarSetup* calendar = calendarRecord(setups);
    calendar->Reset();
    for (int type = syncmodel::kAppointments; type <= syncmodel::kContacts; ++type)
        setup.SetPrefChar(kPcNode, type, kUtf8);
    setup.AddVersitFlags(kVersitUtf8);
    AddContactPropertyRules(pimApplication, 0, setups);
    QString path;
    // Comes after the reset, which would otherwise act on the name set here. Finding no default
    // calendar is not a failure: the name is left alone and the setup still succeeds.
    if (syncmodel::CWindowsCalendarFinder().FindDefaultCalendar(path) == syncmodel::S_OK)
        calendar->SetCalendarName(path);
    return syncmodel::S_OK;
}

std::int32_t PrepareAddressBookSetup(CSetupCollection& setups)
{
    if (setups.GetPimApplication() != kPimAddressBook)
        return syncmodel::E_FAIL;
    CSynchSetup& setup = setups.m_SynchSetup;
    setup.SetApplicationNodes(kPcNode, kAddressBookDataTypes, QStringLiteral("WADRB"));
    setup.ModifyDataTypes(kAddressBookDataTypes, 0);
    syncmodel::CWadrbSetup* addressBook = setups.GetWadrbSetup();
    addressBook->Reset();
    addressBook->SetWabIdentity(0);
    setup.AddUnsupFlags(kPhoneNode, kContactsUnsupported);
    setup.SetPrefChar(kPcNode, syncmodel::kContacts, kUtf8);
    // These two settings cover contacts alone, although the data type mask 0x50 also holds the bit
    // 0x40.
    setup.SetUseShadowTimes(kPcNode, kContactsMask);
    setup.SetUseUndeletes(kPcNode, kContactsMask);
    AddContactPropertyRules(kPimAddressBook, 0, setups);
    return syncmodel::S_OK;
}

} // namespace quenlo2
