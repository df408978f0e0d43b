#include "virtualphone/abapi/direct/directcalendar.h"

#include "virtualphone/content/editor.h"

namespace virtualphone {

using namespace phone;

bool DirectCalendar::shows(const Content& content) const
{
    const auto* entry = std::get_if<CalendarEntry>(&content);
    return entry && m_shown(entry->type);
}

Code DirectCalendar::ended(Code code, std::int32_t failure)
{
    // A full calendar is short of memory to content access.
    if (code == ESARV_MEMORY_FULL || code == ESARV_NOT_ENOUGH_MEMORY)
        failure = kDirectMemoryFull;
    m_status = phone::failed(code) ? failure : kDirectStatusOk;
    return code;
}

Code DirectCalendar::list(const char* function, const Wanted& wanted,
                          std::vector<std::int32_t>& ids)
{
    const auto listed = [&](const Content& content) {
        const auto* entry = std::get_if<CalendarEntry>(&content);
        return entry && m_shown(entry->type) && wanted(entry->type);
    };
    return ended(m_items.list(function, listed, ids));
}

Result<CalendarRecord> DirectCalendar::fetch(const char* function, std::int32_t id)
{
    const auto content =
        m_items.find(function, id, [this](const Content& content) { return shows(content); });
    if (!content)
        return ended(content.error());
    ended(SARV_OK);
    return CalendarRecord(id, std::get<CalendarEntry>(*content));
}

Code DirectCalendar::add(const char* function, const CalendarRecord& record, std::int32_t& id)
{
    if (!m_shown(record.type()))
        return ended(ESARV_INVALID_PARAMETER, kDirectAddFailed);
    const Code code = m_items.change(function, [&](Editor& editor, const PhoneLink& link) -> Code {
        const auto added = editor.add(record.toStored(CalendarSizes::of(*link.state())));
        if (!added)
            return added.error();
        id = std::int32_t(added->number);
        return SARV_OK;
    });
    return ended(code, kDirectAddFailed);
}

Code DirectCalendar::store(const char* function, std::int32_t id, const CalendarRecord& record)
{
    if (!m_shown(record.type()))
        return ended(ESARV_INVALID_PARAMETER);
    if (const auto present = fetch(function, id); !present)
        return present.error();
    const Code code = m_items.change(function, [&](Editor& editor, const PhoneLink& link) -> Code {
        const auto stored = record.toStored(CalendarSizes::of(*link.state()));
        const auto replaced = editor.replace(id, stored, kFolderRoot);
        return replaced ? SARV_OK : replaced.error();
    });
    return ended(code);
}

Code DirectCalendar::remove(const char* function, std::int32_t id)
{
    if (const auto present = fetch(function, id); !present)
        return present.error();
    const Code code = m_items.change(function, [&](Editor& editor, const PhoneLink&) -> Code {
        const auto removed = editor.remove(id, Kind::CalendarEntry);
        return removed ? SARV_OK : removed.error();
    });
    return ended(code);
}

} // namespace virtualphone
