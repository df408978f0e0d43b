#pragma once

#include "virtualphone/content/calendarsizes.h"
#include "virtualphone/content/items.h"

#include <QDateTime>

#include <optional>

namespace virtualphone {

class PhoneState;

/// A calendar entry as the direct calendar servers show it: local times, a rule that the entry's
/// start places, and the stored fields that neither server shows kept as they are.
class CalendarRecord
{
public:
    CalendarRecord() = default;
    CalendarRecord(std::int32_t id, CalendarEntry entry);

    std::int32_t id() const { return m_id; }
    std::uint32_t type() const { return m_entry.type; }
    /// Keeps the local times as they are.
    void setType(std::uint32_t type);

    QDateTime start() const;
    /// The end and the alarm move with the start; an entry without an end gets the usual one.
    void setStart(const QDateTime& start);
    QDateTime end() const;
    void setEnd(const QDateTime& end);
    /// Not valid without one.
    QDateTime alarm() const;
    std::uint32_t alarmState() const { return m_entry.alarmState; }
    /// An alarm that is not valid turns it off; else `state` counts, or the present one if any.
    void setAlarm(const QDateTime& alarm, std::uint32_t state);

    QString text(std::uint32_t subType) const;
    void setText(std::uint32_t subType, const QString& text);
    std::optional<std::uint32_t> number(std::uint32_t subType) const;
    void setNumber(std::uint32_t subType, std::optional<std::uint32_t> number);

    /// A weekly rule without weekdays falls on the start's.
    phone::CA_RECURRENCE_RECORD rule() const { return m_entry.rule(); }
    /// Keeps the number of occurrences.
    void setRule(const phone::CA_RECURRENCE_RECORD& rule);
    /// 0 without an end.
    std::int32_t occurrences() const { return m_occurrences; }
    void setOccurrences(std::int32_t count) { m_occurrences = std::max(count, 0); }

    /// What the phone keeps of it, with long texts cut.
    CalendarEntry toStored(const CalendarSizes& sizes) const;

private:
    QDateTime localTime(const Date& date) const;
    Date storedTime(const QDateTime& local) const;
    QDateTime usualEnd(const QDateTime& start) const;
    QDateTime occurrence(qint64 index) const;
    std::int32_t countOccurrences() const;

    std::int32_t m_id = 0;
    CalendarEntry m_entry;
    std::int32_t m_occurrences = 0;
};

} // namespace virtualphone
