#pragma once

#include "phone/api/phoneservers.h"
#include "virtualphone/abapi/direct/directcalendar.h"
#include "virtualphone/abapi/direct/directcalendarrecord.h"

namespace virtualphone {

/// An entry as the calendar server shows it: a meeting's place in brackets after its text, and
/// an alarm at a moment of its own.
class DirectCalendarEntry : public DirectCalendarRecord<phone::IPhoneCalendarEntry>
{
public:
    explicit DirectCalendarEntry(CalendarRecord record = {});

    phone::Code text(QString& text) override;
    phone::Code setText(const QString& text) override;
    phone::Code alarm(QDateTime& alarm) override;
    phone::Code setAlarm(const QDateTime& alarm) override;
    phone::Code alarmHasTime(bool& hasTime) override;
    phone::Code setAlarmHasTime(bool hasTime) override;
    phone::Code repeat(std::int32_t& code) override;
    phone::Code setRepeat(std::int32_t code) override;

private:
    std::uint32_t alarmState() const;

    bool m_alarmHasTime = true;
};

/// Meetings, calls, memos and birthdays, over the same items as every other way to them.
class CalendarServer : public platform::Component<phone::IPhoneCalendarServer>
{
public:
    phone::Code newEntry(platform::ComponentPtr<phone::IPhoneCalendarEntry>& entry) override;
    phone::Code fetch(std::int32_t id,
                      platform::ComponentPtr<phone::IPhoneCalendarEntry>& entry) override;
    phone::Code remove(std::int32_t id) override;
    phone::Code add(phone::IPhoneCalendarEntry* entry, std::int32_t& id) override;
    phone::Code store(phone::IPhoneCalendarEntry* entry, std::int32_t id) override;
    phone::Code list(std::vector<std::int32_t>& ids) override;
    phone::Code count(std::int16_t& count) override;
    std::int32_t status() override { return m_calendar.status(); }

    /// Whether it shows entries of the phone's `type`.
    static bool shows(std::uint32_t type);

private:
    DirectCalendar m_calendar{&CalendarServer::shows};
};

} // namespace virtualphone
