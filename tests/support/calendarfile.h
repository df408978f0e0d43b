#pragma once

#include <QString>
#include <QStringList>

namespace support {

/// The summaries of an iCalendar file's events, as python3-icalendar reads them, sorted;
/// python3-vobject must read the file too. A file that either cannot read fails the test.
QStringList calendarSummaries(const QString& file);

} // namespace support
