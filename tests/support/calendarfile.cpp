/*
 * Has a Python child parse the calendar with two libraries and print the event summaries that one
 * finds.
 */
#include "support/calendarfile.h"

#include "support/process.h"

#include <gtest/gtest.h>

namespace support {

QStringList calendarSummaries(const QString& file)
{
    // An exception in either parser ends Python with a nonzero exit code before anything is
    // printed.
    const Finished read = runPython(
        u"import sys, icalendar, vobject\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "vobject.readOne(data.decode('utf-8'))\n"
        "calendar = icalendar.Calendar.from_ical(data)\n"
        "print('\\n'.join(sorted(str(e.get('SUMMARY')) for e in calendar.walk('VEVENT'))))\n"_qs,
        {file});
    // A failure here doesn't return early: the caller still gets a list, then empty.
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace support
