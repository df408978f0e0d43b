#pragma once

#include "phone/api/phoneservers.h"
#include "virtualphone/abapi/direct/calendarrecord.h"
#include "virtualphone/abapi/direct/directitems.h"

namespace virtualphone {

/// What the calendar server and the calendar item server share: the connected phone's calendar
/// entries of the types that a server shows, and the status of the last call.
class DirectCalendar
{
public:
    using Shown = bool (*)(std::uint32_t type);

    explicit DirectCalendar(Shown shown)
        : m_shown(shown)
    {}

    using Wanted = std::function<bool(std::uint32_t type)>;

    phone::Code list(const char* function, const Wanted& wanted, std::vector<std::int32_t>& ids);
    Result<CalendarRecord> fetch(const char* function, std::int32_t id);
    phone::Code add(const char* function, const CalendarRecord& record, std::int32_t& id);
    phone::Code store(const char* function, std::int32_t id, const CalendarRecord& record);
    phone::Code remove(const char* function, std::int32_t id);

    std::int32_t status() const { return m_status; }

private:
    bool shows(const Content& content) const;
    /// Sets the status that the call leaves.
    phone::Code ended(phone::Code code, std::int32_t failure = phone::kDirectFailed);

    const Shown m_shown;
    DirectItems m_items{Kind::CalendarEntry};
    std::int32_t m_status = phone::kDirectStatusOk;
};

} // namespace virtualphone
