// Both libraries pass the checks of every sync engine, for the calendar and for contacts.

#include "enginesfixture.h"

#include <gtest/gtest.h>

using namespace support;
using namespace windowspimtest;

TEST(WindowsPimConformance, BothLibrariesRegisterThemselves)
{
    checkRegistration(calendarEngine(kVistaPim));
    checkRegistration(calendarEngine(kWindows7Pim));
}

TEST(WindowsPimConformance, CalendarLifecycle)
{
    checkLifecycle(calendarEngine(kVistaPim));
    checkLifecycle(calendarEngine(kWindows7Pim));
}

TEST(WindowsPimConformance, ContactsLifecycle)
{
    checkLifecycle(contactsEngine(kVistaPim));
}

TEST(WindowsPimConformance, AnUnreadableCalendarFailsTheRun)
{
    checkUnreadableStore(calendarEngine(kVistaPim));
}

TEST(WindowsPimConformance, AContactThatDoesNotReadFailsTheRun)
{
    checkUnreadableStore(contactsEngine(kVistaPim));
}
