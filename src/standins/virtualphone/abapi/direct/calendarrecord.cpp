/*
 * Holds one stored calendar entry and lets its owner read and change it in local time. Reading
 * goes through localTime() and writing through storedTime(), which agree on whether the entry is
 * kept in local time or in UTC. The number of occurrences lives beside the entry: the constructor
 * derives it from the stored end of the recurrence, and toStored() works out a new end only when
 * the count no longer fits. A changed record therefore has to pass through toStored() before it is
 * kept.
 */
#include "virtualphone/abapi/direct/calendarrecord.h"

#include "phone/api/conversions.h"
#include "virtualphone/core/phonestate.h"

namespace virtualphone {
namespace {

using namespace phone;

/// More occurrences than any phone shows, so that counting them ends.
constexpr qint64 kMostOccurrences = 100'000;
constexpr int kDaysInWeek = 7;

// Monday is bit 0: a Wednesday is day 3 to Qt and gives 1 << 2 = 4. The date has to be valid,
// since Qt numbers an invalid one 0 and the shift would be by -1; the callers check that first.
std::uint32_t weekdayBit(const QDateTime& moment)
{
    return 1u << (moment.date().dayOfWeek() - 1);
}

} // namespace

CalendarRecord::CalendarRecord(std::int32_t id, CalendarEntry entry)
    : m_id(id)
    , m_entry(std::move(entry))
{
    CA_RECURRENCE_RECORD rule = m_entry.rule();
    const QDateTime first = start();
    // A weekly rule that names just the start's own weekday drops it, so that the rule follows
    // when the start moves to another day. toStored() puts the weekday back.
    if (rule.type == kRepeatWeekly && first.isValid() && rule.weekdays == weekdayBit(first)) {
        rule.weekdays = 0;
        m_entry.setRule(rule);
    }
    m_occurrences = countOccurrences();
}

QDateTime CalendarRecord::localTime(const Date& date) const
{
    if (m_entry.lastsWholeDays())
        return fromDateRecord(date, Qt::LocalTime);
    return fromDateRecord(date).toLocalTime();
}

Date CalendarRecord::storedTime(const QDateTime& local) const
{
    if (!local.isValid())
        return {};
    return toDateRecord(m_entry.lastsWholeDays() ? local.toLocalTime() : local.toUTC());
}

void CalendarRecord::setType(std::uint32_t type)
{
    // Both times are read under the old type and written under the new one, because the type may
    // change whether they are kept in local time or UTC.
    const QDateTime first = start();
    const QDateTime last = end();
    m_entry.type = type;
    m_entry.start = storedTime(first);
    m_entry.end = storedTime(last);
}

QDateTime CalendarRecord::start() const
{
    return localTime(m_entry.start);
}

QDateTime CalendarRecord::usualEnd(const QDateTime& start) const
{
    constexpr int kMeetingMinutes = 30;
    switch (m_entry.type) {
    case kEntryMeeting:
        return start.addSecs(kMeetingMinutes * 60);
    case kEntryMemo:
    case kEntryBirthday:
    case kEntryAnniversary:
        // A memo that starts on 3 May at 15:00 ends at the midnight that begins 4 May.
        return start.date().addDays(1).startOfDay();
    default:
        return start;
    }
}

void CalendarRecord::setStart(const QDateTime& start)
{
    const QDateTime old = this->start();
    m_entry.start = storedTime(start);
    if (start.isValid() && !end().isValid())
        m_entry.end = storedTime(usualEnd(start));
    if (!old.isValid() || !start.isValid())
        return;
    // An entry from 09:00 to 10:00 that moves to 11:00 is shifted by 7200 seconds and ends at
    // 12:00; an alarm at 08:45 then rings at 10:45.
    const qint64 moved = old.secsTo(start);
    if (const QDateTime last = end(); last.isValid())
        m_entry.end = storedTime(last.addSecs(moved));
    if (const QDateTime ring = alarm(); ring.isValid())
        m_entry.alarm = toDateRecord(ring.addSecs(moved).toUTC());
}

QDateTime CalendarRecord::end() const
{
    return localTime(m_entry.end);
}

void CalendarRecord::setEnd(const QDateTime& end)
{
    m_entry.end = storedTime(end);
}

QDateTime CalendarRecord::alarm() const
{
    if (m_entry.alarmState == kAlarmNotSet)
        return {};
    return fromDateRecord(m_entry.alarm).toLocalTime();
}

void CalendarRecord::setAlarm(const QDateTime& alarm, std::uint32_t state)
{
    if (!alarm.isValid()) {
        m_entry.alarmState = kAlarmNotSet;
        m_entry.alarm = {};
        return;
    }
    m_entry.alarmState = state;
    m_entry.alarm = toDateRecord(alarm.toUTC());
}

QString CalendarRecord::text(std::uint32_t subType) const
{
    return textOf(m_entry.fields, subType);
}

void CalendarRecord::setText(std::uint32_t subType, const QString& text)
{
    // Every field of this kind goes first, so that setting a text twice leaves one field and an
    // empty text leaves none.
    std::erase_if(m_entry.fields, [&](const Field& field) { return field.subType == subType; });
    if (!text.isEmpty())
        m_entry.add(subType, text);
}

std::optional<std::uint32_t> CalendarRecord::number(std::uint32_t subType) const
{
    const auto found = std::ranges::find(m_entry.fields, subType, &Field::subType);
    if (found == m_entry.fields.end())
        return std::nullopt;
    // A field that holds something other than a number counts as missing.
    const auto* value = std::get_if<std::uint32_t>(&found->value);
    return value ? std::optional(*value) : std::nullopt;
}

void CalendarRecord::setNumber(std::uint32_t subType, std::optional<std::uint32_t> number)
{
    std::erase_if(m_entry.fields, [&](const Field& field) { return field.subType == subType; });
    if (number)
        m_entry.add(subType, *number);
}

void CalendarRecord::setRule(const CA_RECURRENCE_RECORD& rule)
{
    m_entry.setRule(rule);
    if (rule.type == kRepeatNone)
        m_occurrences = 0;
}

QDateTime CalendarRecord::occurrence(qint64 index) const
{
    const CA_RECURRENCE_RECORD rule = m_entry.rule();
    // Counts from the start and not from the occurrence before. Monthly from 31 January, index 1
    // falls on the last day of February and index 2 on 31 March again, where stepping on from
    // February would lose the 31st.
    const qint64 steps = index * rule.interval;
    const QDateTime first = start();
    switch (rule.type) {
    case kRepeatDaily:
        return first.addDays(steps);
    case kRepeatWeekly:
        return first.addDays(steps * kDaysInWeek);
    case kRepeatMonthly:
        return first.addMonths(int(steps));
    case kRepeatYearly:
        return first.addYears(int(steps));
    default:
        return first;
    }
}

std::int32_t CalendarRecord::countOccurrences() const
{
    if (m_entry.rule().type == kRepeatNone || m_entry.recurrenceEnd.isEmpty() || !start().isValid())
        return 0;
    const QDateTime last = fromDateRecord(m_entry.recurrenceEnd).toLocalTime();
    // The occurrences only grow later, so the last one before the end is found by halving.
    qint64 below = 0;
    // The start counts even if it lies after the end, so the result runs from 1 to
    // kMostOccurrences. Daily from 1 March with an end on 5 March at the same time, `below` stops
    // at index 4, which makes 5 occurrences.
    qint64 above = kMostOccurrences;
    while (above - below > 1) {
        const qint64 middle = (below + above) / 2;
        (occurrence(middle) <= last ? below : above) = middle;
    }
    return std::int32_t(below + 1);
}

CalendarEntry CalendarRecord::toStored(const CalendarSizes& sizes) const
{
    CalendarEntry stored = m_entry;
    CA_RECURRENCE_RECORD rule = stored.rule();
    if (rule.type == kRepeatWeekly && rule.weekdays == 0 && start().isValid()) {
        rule.weekdays = weekdayBit(start());
        stored.setRule(rule);
    }
    // An end that still gives the count stays as it is, which keeps one that a rule of several
    // weekdays placed.
    if (m_occurrences != countOccurrences()) {
        // Index 0 is the start itself, so the last of 5 occurrences has index 4.
        stored.recurrenceEnd = rule.type != kRepeatNone && m_occurrences > 0
                                   ? toDateRecord(occurrence(m_occurrences - 1).toUTC())
                                   : Date();
    }
    fitToSizes(stored, sizes);
    return stored;
}

} // namespace virtualphone
