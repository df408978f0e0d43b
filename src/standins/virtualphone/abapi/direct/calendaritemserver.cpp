/*
 * Presents the phone's calendar records as items with simpler values: entry codes, a repeat period
 * in hours, an alarm mode and a lead in minutes. Each item works on a record it holds, and its
 * setters change that record alone. The server lists, fetches and removes through m_calendar, and
 * an item's changes reach the calendar when it is passed to add or store. Values that have no
 * counterpart on the other side are refused, or read as none where a getter has a neutral value.
 */
#include "virtualphone/abapi/direct/calendaritemserver.h"

#include "phone/api/calendar.h"
#include "virtualphone/abapi/direct/entrycodes.h"

#include <bit>

namespace virtualphone {
namespace {

using namespace phone;

// Two of the phone's types share the birthday code, so anniversaries are listed as birthdays and a
// mask for birthdays selects both.
constexpr EntryCode kEntryCodes[] = {
    {itementry::kMeeting, kEntryMeeting},   {itementry::kCall, kEntryCall},
    {itementry::kBirthday, kEntryBirthday}, {itementry::kMemo, kEntryMemo},
    {itementry::kReminder, kEntryReminder}, {itementry::kBirthday, kEntryAnniversary},
};

constexpr std::int32_t kHoursInDay = 24;
constexpr std::int32_t kHoursInWeek = 168;
constexpr std::int32_t kSecondsInMinute = 60;
/// The phone rings at most this long before an entry starts.
constexpr std::int32_t kLongestAlarmLead = 31 * 24 * 60;
constexpr std::int32_t kEarliestYear = 1;
constexpr std::int32_t kLatestYear = 9999;

/// ESARV_NOT_SUPPORTED_DEVICE for a rule that no value describes.
Code repeatValueOf(const CA_RECURRENCE_RECORD& rule, std::int32_t& hours)
{
    hours = kItemRepeatNone;
    // The cap keeps the products below within 32 bits: 65535 weeks are 11009880 hours. Uncapped, a
    // large interval could turn negative in the cast.
    const auto interval = std::int32_t(std::min(rule.interval, 0xFFFFu));
    switch (rule.type) {
    case kRepeatNone:
        return SARV_OK;
    case kRepeatDaily:
        // Every second day gives 48. Every seventh gives 168, which ruleOf reads back as weekly.
        hours = interval * kHoursInDay;
        break;
    case kRepeatWeekly:
        // One period cannot say which of several weekdays are meant, so a rule for Monday and
        // Thursday is refused. One weekday, or none named, passes.
        if (std::popcount(rule.weekdays) > 1)
            return ESARV_NOT_SUPPORTED_DEVICE;
        hours = interval * kHoursInWeek;
        break;
    case kRepeatMonthly:
        // The monthly value carries no count and no week, so every second month or the second
        // Tuesday of a month cannot be told.
        if (rule.interval != 1 || rule.weekOfMonth != 0)
            return ESARV_NOT_SUPPORTED_DEVICE;
        hours = kItemRepeatMonthly;
        return SARV_OK;
    case kRepeatYearly:
        if (rule.interval != 1)
            return ESARV_NOT_SUPPORTED_DEVICE;
        hours = kItemRepeatYearly;
        return SARV_OK;
    default:
        return ESARV_NOT_SUPPORTED_DEVICE;
    }
    // A period of days or weeks as long as the special values has no value of its own.
    return hours < kItemRepeatMonthly ? SARV_OK : ESARV_NOT_SUPPORTED_DEVICE;
}

// The reverse of repeatValueOf. The special values are matched first, since they are markers and
// not lengths in hours; what is left must be a whole number of days or weeks.
std::optional<CA_RECURRENCE_RECORD> ruleOf(std::int32_t hours)
{
    if (hours == kItemRepeatNone)
        return CA_RECURRENCE_RECORD{};
    if (hours == kItemRepeatMonthly)
        return CA_RECURRENCE_RECORD{.type = kRepeatMonthly, .interval = 1};
    if (hours == kItemRepeatYearly)
        return CA_RECURRENCE_RECORD{.type = kRepeatYearly, .interval = 1};
    if (hours <= 0 || hours > kItemRepeatMonthly)
        return std::nullopt;
    // Weeks go before days because a multiple of 168 is also one of 24. So 168 is weekly with
    // interval 1, 72 is daily with interval 3, and 36 fits neither.
    if (hours % kHoursInWeek == 0)
        return CA_RECURRENCE_RECORD{.type = kRepeatWeekly,
                                    .interval = std::uint32_t(hours / kHoursInWeek)};
    if (hours % kHoursInDay == 0)
        return CA_RECURRENCE_RECORD{.type = kRepeatDaily,
                                    .interval = std::uint32_t(hours / kHoursInDay)};
    return std::nullopt;
}

// The item's mode comes first and the phone's alarm state second; the getter searches by the
// second, the setter by the first.
constexpr std::pair<std::int32_t, std::uint32_t> kAlarmModes[] = {
    {kItemAlarmNone, kAlarmNotSet},
    {kItemAlarmOnDay, kAlarmSilent},
    {kItemAlarmAtTime, kAlarmWithTone},
};

} // namespace

DirectCalendarItem::DirectCalendarItem(CalendarRecord record)
    : DirectCalendarRecord(kEntryCodes, std::move(record))
{}

Code DirectCalendarItem::text(QString& text)
{
    text = m_record.text(field::kSubject);
    return SARV_OK;
}

Code DirectCalendarItem::setText(const QString& text)
{
    m_record.setText(field::kSubject, text);
    return SARV_OK;
}

// A memo's end is its last day here, where the phone's record holds the day after it, as every
// other way to the entry reads it.

Code DirectCalendarItem::end(QDateTime& end)
{
    end = m_record.end();
    // A memo that starts on the 4th and is recorded to end on the 5th reads as ending on the 4th.
    // The maximum covers a record whose end equals its start, which would otherwise read as ending
    // a day early.
    if (m_record.type() == kEntryMemo && end.isValid())
        end = std::max(end.addDays(-1), m_record.start());
    return SARV_OK;
}

Code DirectCalendarItem::setEnd(const QDateTime& end)
{
    const QDateTime start = m_record.start();
    // An end equal to the start is accepted. Without a valid start there is nothing to compare
    // with, so the order is checked only when the start was set before.
    if (!end.isValid() || (start.isValid() && end < start))
        return ESARV_INVALID_PARAMETER;
    m_record.setEnd(m_record.type() == kEntryMemo ? end.addDays(1) : end);
    return SARV_OK;
}

Code DirectCalendarItem::alarmMode(std::int32_t& mode)
{
    const auto found = std::ranges::find(kAlarmModes, m_record.alarmState(),
                                         &std::pair<std::int32_t, std::uint32_t>::second);
    // An alarm state that the table lacks reads as no alarm, not as an error.
    mode = found == std::end(kAlarmModes) ? kItemAlarmNone : found->first;
    return SARV_OK;
}

Code DirectCalendarItem::setAlarmMode(std::int32_t mode)
{
    const auto found =
        std::ranges::find(kAlarmModes, mode, &std::pair<std::int32_t, std::uint32_t>::first);
    if (found == std::end(kAlarmModes))
        return ESARV_INVALID_PARAMETER;
    // Changing between silent and tone keeps this time, so a lead that was set survives; turning
    // the alarm off drops it.
    const QDateTime alarm = m_record.alarm();
    // An alarm that is turned on rings at the start until it is given a lead.
    m_record.setAlarm(mode == kItemAlarmNone ? QDateTime()
                      : alarm.isValid()      ? alarm
                                             : m_record.start(),
                      found->second);
    return SARV_OK;
}

Code DirectCalendarItem::alarmLead(std::int32_t& minutes)
{
    const QDateTime alarm = m_record.alarm();
    const QDateTime start = m_record.start();
    // Whole minutes, rounded down: an alarm 90 seconds ahead gives 1. An alarm after the start
    // would be negative and reads as 0.
    minutes = alarm.isValid() && start.isValid()
                  ? std::int32_t(std::max<qint64>(alarm.secsTo(start) / kSecondsInMinute, 0))
                  : kNoAlarmLead;
    return SARV_OK;
}

Code DirectCalendarItem::setAlarmLead(std::int32_t minutes)
{
    // Handled before the range check, so an alarm can be turned off even for an entry that has no
    // start yet.
    if (minutes == kNoAlarmLead)
        return setAlarmMode(kItemAlarmNone);
    const QDateTime start = m_record.start();
    if (minutes < 0 || minutes > kLongestAlarmLead || !start.isValid())
        return ESARV_INVALID_PARAMETER;
    // Giving a lead turns on an alarm that was off, with a tone, but leaves a silent one silent.
    const std::uint32_t state =
        m_record.alarmState() == kAlarmNotSet ? kAlarmWithTone : m_record.alarmState();
    // The lead is kept as a point in time: 15 minutes for a start at 10:00 sets the alarm to
    // 09:45.
    m_record.setAlarm(start.addSecs(-qint64(minutes) * kSecondsInMinute), state);
    return SARV_OK;
}

Code DirectCalendarItem::repeat(std::int32_t& hours)
{
    // The phone repeats every birthday yearly.
    if (isBirthday()) {
        hours = kItemRepeatYearly;
        return SARV_OK;
    }
    return repeatValueOf(m_record.rule(), hours);
}

Code DirectCalendarItem::setRepeat(std::int32_t hours)
{
    // Converted before the type is looked at, so an impossible period is refused for a birthday
    // too. A possible one is accepted there without being stored, as repeat() answers yearly
    // regardless.
    const auto rule = ruleOf(hours);
    if (!rule)
        return ESARV_INVALID_PARAMETER;
    if (!isBirthday())
        m_record.setRule(*rule);
    return SARV_OK;
}

Code DirectCalendarItem::occurrences(std::int32_t& count)
{
    count = m_record.occurrences();
    return SARV_OK;
}

Code DirectCalendarItem::setOccurrences(std::int32_t count)
{
    if (count < 0)
        return ESARV_INVALID_PARAMETER;
    m_record.setOccurrences(count);
    return SARV_OK;
}

Code DirectCalendarItem::location(QString& location)
{
    location = m_record.text(field::kLocation);
    return SARV_OK;
}

Code DirectCalendarItem::setLocation(const QString& location)
{
    m_record.setText(field::kLocation, location);
    return SARV_OK;
}

Code DirectCalendarItem::yearOfBirth(std::int32_t& year)
{
    if (!isBirthday())
        return ESARV_INVALID_PARAMETER;
    // The year is kept as a number in the description field. A birthday without one reads as the
    // unknown year.
    year = std::int32_t(m_record.number(field::kDescription).value_or(kUnknownBirthYear));
    return SARV_OK;
}

Code DirectCalendarItem::setYearOfBirth(std::int32_t year)
{
    const bool isYear = year >= kEarliestYear && year <= kLatestYear;
    // The unknown year is let through beside 1 to 9999, because it is how a caller clears the
    // year; it is stored as no number at all.
    if (!isBirthday() || (!isYear && year != kUnknownBirthYear))
        return ESARV_INVALID_PARAMETER;
    m_record.setNumber(field::kDescription,
                       isYear ? std::optional(std::uint32_t(year)) : std::nullopt);
    return SARV_OK;
}

bool CalendarItemServer::shows(std::uint32_t type)
{
    return codeOf(kEntryCodes, type).has_value();
}

Code CalendarItemServer::list(std::int32_t typeMask, std::vector<std::int32_t>& ids)
{
    const auto wanted = [typeMask](std::uint32_t type) {
        // A type without a code counts as 0, which shares no bit with any mask, so it stays out of
        // the list even when every bit is asked for.
        return (codeOf(kEntryCodes, type).value_or(0) & typeMask) != 0;
    };
    return m_calendar.list("PhoneCalendarItemServer::list", wanted, ids);
}

Code CalendarItemServer::remove(std::int32_t id)
{
    return m_calendar.remove("PhoneCalendarItemServer::remove", id);
}

Code CalendarItemServer::fetch(std::int32_t id, platform::ComponentPtr<IPhoneCalendarItem>& item)
{
    auto record = m_calendar.fetch("PhoneCalendarItemServer::fetch", id);
    if (!record)
        return record.error();
    // Reached only with a record in hand, so a failed fetch leaves the caller's item as it was.
    item = platform::ComponentPtr<IPhoneCalendarItem>(new DirectCalendarItem(std::move(*record)));
    return SARV_OK;
}

Code CalendarItemServer::add(IPhoneCalendarItem* item, std::int32_t& id)
{
    // The interface gives no way to the record behind it, so only items of this class are taken.
    // The cast gives null for any other implementation and for a null item alike.
    const auto* direct = dynamic_cast<DirectCalendarItem*>(item);
    if (!direct)
        return ESARV_INVALID_POINTER;
    return m_calendar.add("PhoneCalendarItemServer::add", direct->record(), id);
}

Code CalendarItemServer::store(std::int32_t id, IPhoneCalendarItem* item)
{
    const auto* direct = dynamic_cast<DirectCalendarItem*>(item);
    if (!direct)
        return ESARV_INVALID_POINTER;
    return m_calendar.store("PhoneCalendarItemServer::store", id, direct->record());
}

platform::ComponentPtr<IPhoneCalendarItem> CalendarItemServer::newItem()
{
    // The new item belongs to no entry yet; the calendar learns of it when it is passed to add.
    return platform::ComponentPtr<IPhoneCalendarItem>(new DirectCalendarItem);
}

} // namespace virtualphone
