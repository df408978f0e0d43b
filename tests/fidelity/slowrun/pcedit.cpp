/*
 * Runs edit.py on a store's files and holds the table of PC calendars that parameterised tests run
 * through.
 */
#include "pcedit.h"

#include "support/files.h"
#include "support/process.h"

#include "platform/resolver.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace slowrun {
namespace {

/// The stores' tools lie beside the suite's programs.
void putTheStoresToolsOnThePath()
{
    const QByteArray folder =
        QFile::encodeName(QFileInfo(platform::findProgram(u"vmapi"_qs)).absolutePath());
    const QByteArray path = qgetenv("PATH");
    // Whole PATH entries are compared, so repeated edits in one process add the folder only once.
    if (!path.split(':').contains(folder))
        qputenv("PATH", folder + ':' + path);
}

const PcCalendar kCalendars[] = {{roundtrip::Store::WindowsCalendar, "WindowsCalendar", "ics"},
                                 {roundtrip::Store::Outlook, "Outlook", "outlook"},
                                 {roundtrip::Store::Notes, "Notes", "notes"},
                                 {roundtrip::Store::Organizer, "Organizer", "organizer"}};

} // namespace

// The table and this view of it are constant-initialised, so other source files can use them in
// their own static initialisation.
const std::span<const PcCalendar> kPcCalendars = kCalendars;

std::string nameOf(const testing::TestParamInfo<PcCalendar>& info)
{
    return info.param.name;
}

void editAsThePcsUser(const QStringList& arguments)
{
    putTheStoresToolsOnThePath();
    const support::Finished edited = support::runPython(
        QString::fromUtf8(support::readFile(QStringLiteral(SLOWRUN_SOURCE) + u"/edit.py"_qs)),
        arguments);
    // A failure is recorded without ending the test, so the caller goes on after it.
    EXPECT_EQ(edited.exitCode, 0) << edited.errors.constData();
}

} // namespace slowrun
