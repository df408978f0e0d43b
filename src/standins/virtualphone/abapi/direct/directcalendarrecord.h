#pragma once

#include "phone/api/calendar.h"
#include "phone/api/phoneservers.h"
#include "virtualphone/abapi/direct/calendarrecord.h"
#include "virtualphone/abapi/direct/entrycodes.h"

namespace virtualphone {

/// What the entries of both calendar servers do alike, over the phone's entry; `codes` are the
/// server's for the phone's entry types.
template<typename Interface>
class DirectCalendarRecord : public platform::Component<Interface>
{
public:
    DirectCalendarRecord(std::span<const EntryCode> codes, CalendarRecord record)
        : m_record(std::move(record))
        , m_codes(codes)
    {}

    const CalendarRecord& record() const { return m_record; }

    phone::Code type(std::int32_t& type) override
    {
        const auto code = codeOf(m_codes, m_record.type());
        type = code.value_or(0);
        return code ? phone::SARV_OK : phone::ESARV_NOT_SUPPORTED_DEVICE;
    }

    phone::Code setType(std::int32_t type) override
    {
        const auto phoneType = typeOf(m_codes, type);
        if (!phoneType)
            return phone::ESARV_INVALID_PARAMETER;
        m_record.setType(*phoneType);
        return phone::SARV_OK;
    }

    phone::Code recordId(std::int32_t& id) override
    {
        id = m_record.id();
        return phone::SARV_OK;
    }

    phone::Code start(QDateTime& start) override
    {
        start = m_record.start();
        return phone::SARV_OK;
    }

    phone::Code setStart(const QDateTime& start) override
    {
        if (!start.isValid())
            return phone::ESARV_INVALID_PARAMETER;
        m_record.setStart(start);
        return phone::SARV_OK;
    }

    phone::Code phoneNumber(QString& number) override
    {
        number = isCall() ? m_record.text(phone::field::kDescription) : QString();
        return phone::SARV_OK;
    }

    phone::Code setPhoneNumber(const QString& number) override
    {
        if (!isCall())
            return phone::ESARV_INVALID_PARAMETER;
        m_record.setText(phone::field::kDescription, number);
        return phone::SARV_OK;
    }

protected:
    bool isCall() const { return m_record.type() == phone::kEntryCall; }
    bool isBirthday() const
    {
        return m_record.type() == phone::kEntryBirthday
               || m_record.type() == phone::kEntryAnniversary;
    }

    CalendarRecord m_record;

private:
    std::span<const EntryCode> m_codes;
};

} // namespace virtualphone
