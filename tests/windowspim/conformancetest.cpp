// Both libraries pass the checks of every sync engine, for the calendar and for contacts.

#include "enginesfixture.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/permissions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace support;
using namespace windowspimtest;

namespace {

/// The PC's zone is Berlin's, for calendar times that do not depend on where the tests run.
class WindowsPimConformance : public ::testing::Test
{
    const PcZone m_zone{"Europe/Berlin"};
};

} // namespace

TEST_F(WindowsPimConformance, BothLibrariesRegisterThemselves)
{
    checkRegistration(calendarEngine(kVistaPim));
    checkRegistration(calendarEngine(kWindows7Pim));
}

TEST_F(WindowsPimConformance, CalendarLifecycle)
{
    checkLifecycle(calendarEngine(kVistaPim));
    checkLifecycle(calendarEngine(kWindows7Pim));
}

TEST_F(WindowsPimConformance, ContactsLifecycle)
{
    checkLifecycle(contactsEngine(kVistaPim));
}

TEST_F(WindowsPimConformance, AnUnreadableCalendarFailsTheRun)
{
    checkUnreadableStore(calendarEngine(kVistaPim));
}

TEST_F(WindowsPimConformance, AContactThatDoesNotReadFailsTheRun)
{
    checkUnreadableStore(contactsEngine(kVistaPim));
}

TEST_F(WindowsPimConformance, AContactsFolderThatCannotBeListedFailsTheRunRatherThanLookEmpty)
{
    // Root reads every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    const QString folder = contactsFolder();
    const QString friends = folder + u"/Friends"_qs;
    const QFile::Permissions none{};
    struct Case
    {
        const char* what;
        std::function<void()> breakStore;
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [] {
             // Asking for the folder makes it again.
             const QString folder = contactsFolder();
             QDir(folder).removeRecursively();
             support::writeFile(folder, "not a folder");
         }},
        {"a folder that its owner may not read", [&] { QFile::setPermissions(folder, none); }},
        {"a sub-folder that its owner may not read",
         [&] {
             QDir().mkpath(friends);
             QFile::setPermissions(friends, none);
         }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        support::EngineUnderTest engine = contactsEngine(kVistaPim);
        engine.breakStore = item.breakStore;
        checkUnreadableStore(engine);
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QFile::setPermissions(friends, owner);
        QFile::setPermissions(folder, owner);
        QFile::remove(folder);
    }
}
