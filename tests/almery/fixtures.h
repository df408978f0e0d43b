/*
 * Builds calendar items for tests and prints Qt values readably when a check fails. `series`
 * starts from `entry` and adds the recurrence word, which `rule` packs, and the interval.
 */
#pragma once

#include "almery/model/calendaritem.h"
#include "phone/apiscope.h"
#include "support/pczone.h"

#include <ostream>

// The printers stand in the global namespace, where the Qt types are, because GoogleTest finds
// them by argument-dependent lookup.
inline void PrintTo(const QDateTime& moment, std::ostream* out)
{
    *out << moment.toString(Qt::ISODate).toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << date.toString(Qt::ISODate).toStdString();
}

namespace almerytest {

inline QDateTime at(int year, int month, int day, int hour = 9, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

inline std::uint32_t rule(int type, int step = 1, int weekdays = 0, int week = 0)
{
    // One byte for each part, the type lowest: rule(2, 3, 4, 1) gives 0x01040302. Each part must
    // lie within 0 to 255, or it spills into the next.
    return std::uint32_t(type) | std::uint32_t(step) << 8 | std::uint32_t(weekdays) << 16
           | std::uint32_t(week) << 24;
}

inline CCalendarItem entry(int type, const QDateTime& start, const QDateTime& end,
                           const QString& subject = u"Subject"_qs)
{
    CCalendarItem item;
    item.setType(type);
    item.setStartDateTime(start);
    item.setEndDateTime(end);
    item.setSubject(subject);
    item.setAlarm(CCalendarItem::AlarmNotSet, {});
    return item;
}

inline CCalendarItem series(const QDateTime& start, std::uint32_t word, int interval = 1,
                            qint64 seconds = 3600)
{
    CCalendarItem item = entry(CCalendarItem::Meeting, start, start.addSecs(seconds));
    item.setRecurrence(word);
    item.setInterval(interval);
    return item;
}

/// The string functions and the converter of the connectivity layer, for the records.
struct PhoneLibraries
{
    // Both scopes last as long as this object, so it must outlive the records that need them.
    phone::ApiScope strings{phone::Api::Common};
    phone::ApiScope converter{phone::Api::Versit};
};

} // namespace almerytest
