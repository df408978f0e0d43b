#pragma once

#include "phone/api/phoneservers.h"
#include "virtualphone/abapi/direct/directcalendar.h"
#include "virtualphone/abapi/direct/directcalendarrecord.h"

namespace virtualphone {

/// An entry as the calendar item server shows it: its place apart from its text, and an alarm
/// that keeps its lead when the start moves.
class DirectCalendarItem : public DirectCalendarRecord<phone::IPhoneCalendarItem>
{
public:
    explicit DirectCalendarItem(CalendarRecord record = {});

    phone::Code text(QString& text) override;
    phone::Code setText(const QString& text) override;
    phone::Code end(QDateTime& end) override;
    phone::Code setEnd(const QDateTime& end) override;
    phone::Code alarmMode(std::int32_t& mode) override;
    phone::Code setAlarmMode(std::int32_t mode) override;
    phone::Code alarmLead(std::int32_t& minutes) override;
    phone::Code setAlarmLead(std::int32_t minutes) override;
    phone::Code repeat(std::int32_t& hours) override;
    phone::Code setRepeat(std::int32_t hours) override;
    phone::Code occurrences(std::int32_t& count) override;
    phone::Code setOccurrences(std::int32_t count) override;
    phone::Code location(QString& location) override;
    phone::Code setLocation(const QString& location) override;
    phone::Code yearOfBirth(std::int32_t& year) override;
    phone::Code setYearOfBirth(std::int32_t year) override;
};

/// Every entry of the calendar but its to-dos, over the same items as every other way to them.
class CalendarItemServer : public platform::Component<phone::IPhoneCalendarItemServer>
{
public:
    phone::Code list(std::int32_t typeMask, std::vector<std::int32_t>& ids) override;
    phone::Code remove(std::int32_t id) override;
    phone::Code fetch(std::int32_t id,
                      platform::ComponentPtr<phone::IPhoneCalendarItem>& item) override;
    phone::Code add(phone::IPhoneCalendarItem* item, std::int32_t& id) override;
    phone::Code store(std::int32_t id, phone::IPhoneCalendarItem* item) override;
    platform::ComponentPtr<phone::IPhoneCalendarItem> newItem() override;

    /// Whether it shows entries of the phone's `type`.
    static bool shows(std::uint32_t type);

private:
    DirectCalendar m_calendar{&CalendarItemServer::shows};
};

} // namespace virtualphone
