#include "virtualphone/abapi/direct/todoserver.h"

#include "phone/api/calendar.h"
#include "phone/api/conversions.h"
#include "virtualphone/abapi/direct/contactserver.h"
#include "virtualphone/content/editor.h"

namespace virtualphone {
namespace {

using namespace phone;

bool isTodo(const Content& content)
{
    const auto* entry = std::get_if<CalendarEntry>(&content);
    return entry && entry->type == kEntryTodo;
}

QDateTime dateOf(const Date& date)
{
    return fromDateRecord(date);
}

/// Whether the connected phone's to-dos offer the basic interface alone.
bool offersBasicTodosOnly()
{
    const std::optional<PhoneState> phone = directPhone();
    return phone && phone->properties.value(u"TodoContent"_qs) == u"basic";
}

} // namespace

DirectTodo::DirectTodo(bool basicOnly)
    : m_basicOnly(basicOnly)
{
    m_entry.type = kEntryTodo;
}

DirectTodo::DirectTodo(std::int32_t id, CalendarEntry entry, bool basicOnly)
    : m_id(id)
    , m_entry(std::move(entry))
    , m_basicOnly(basicOnly)
{}

void* DirectTodo::queryInterface(const platform::Guid& interfaceId)
{
    if (m_basicOnly && interfaceId == IPhoneTodo::kInterfaceId)
        return nullptr;
    return Component::queryInterface(interfaceId);
}

std::uint32_t DirectTodo::number(std::uint32_t subType) const
{
    const auto found = std::ranges::find(m_entry.fields, subType, &Field::subType);
    const auto* value =
        found == m_entry.fields.end() ? nullptr : std::get_if<std::uint32_t>(&found->value);
    return value ? *value : 0;
}

void DirectTodo::setField(std::uint32_t subType, Field::Value value)
{
    const auto found = std::ranges::find(m_entry.fields, subType, &Field::subType);
    if (found != m_entry.fields.end())
        found->value = std::move(value);
    else
        m_entry.add(subType, std::move(value));
}

Code DirectTodo::attribute(std::int32_t& attribute)
{
    attribute = 0;
    return SARV_OK;
}

Code DirectTodo::priority(std::int32_t& priority)
{
    priority = std::int32_t(number(field::kPriority));
    return SARV_OK;
}

Code DirectTodo::setPriority(std::int32_t priority)
{
    if (priority < 0)
        return ESARV_INVALID_PARAMETER;
    setField(field::kPriority, std::uint32_t(priority));
    return SARV_OK;
}

Code DirectTodo::text(QString& text)
{
    text = textOf(m_entry.fields, field::kSubject);
    return SARV_OK;
}

Code DirectTodo::setText(const QString& text)
{
    setField(field::kSubject, text);
    return SARV_OK;
}

Code DirectTodo::recordId(std::int32_t& id)
{
    id = m_id;
    return SARV_OK;
}

Code DirectTodo::status(std::int32_t& status)
{
    status = number(field::kTodoStatus) != 0 ? 1 : 0;
    return SARV_OK;
}

Code DirectTodo::setStatus(std::int32_t status)
{
    if (status != 0 && status != 1)
        return ESARV_INVALID_PARAMETER;
    setField(field::kTodoStatus, std::uint32_t(status));
    return SARV_OK;
}

Code DirectTodo::dueDate(QDateTime& due)
{
    due = dateOf(m_entry.end);
    return SARV_OK;
}

Code DirectTodo::setDueDate(const QDateTime& due)
{
    std::int32_t lead = 0;
    alarmLead(lead);
    m_entry.end = due.isValid() ? toDateRecord(due.toUTC()) : Date();
    placeAlarm(lead);
    return SARV_OK;
}

Code DirectTodo::alarmFlag(std::int32_t& flag)
{
    flag = m_entry.alarmState == kAlarmNotSet ? kTodoAlarmOff : kTodoAlarmOn;
    return SARV_OK;
}

Code DirectTodo::setAlarmFlag(std::int32_t flag)
{
    if (flag != kTodoAlarmOff && flag != kTodoAlarmOn)
        return ESARV_INVALID_PARAMETER;
    if (flag == kTodoAlarmOff) {
        m_entry.alarmState = kAlarmNotSet;
        m_entry.alarm = Date();
    } else if (m_entry.alarmState == kAlarmNotSet) {
        m_entry.alarmState = kAlarmWithTone;
        placeAlarm(0);
    }
    return SARV_OK;
}

Code DirectTodo::alarmLead(std::int32_t& minutes)
{
    const QDateTime due = dateOf(m_entry.end);
    const QDateTime alarm = dateOf(m_entry.alarm);
    minutes = due.isValid() && alarm.isValid() && m_entry.alarmState != kAlarmNotSet
                  ? std::int32_t(alarm.secsTo(due) / 60)
                  : 0;
    return SARV_OK;
}

Code DirectTodo::setAlarmLead(std::int32_t minutes)
{
    if (minutes < 0)
        return ESARV_INVALID_PARAMETER;
    placeAlarm(minutes);
    return SARV_OK;
}

void DirectTodo::placeAlarm(std::int32_t minutes)
{
    const QDateTime due = dateOf(m_entry.end);
    if (m_entry.alarmState != kAlarmNotSet && due.isValid())
        m_entry.alarm = toDateRecord(due.addSecs(-60 * qint64(minutes)));
}

platform::ComponentPtr<IPhoneTodo> TodoServer::newTodo()
{
    return platform::ComponentPtr<IPhoneTodo>(new DirectTodo(offersBasicTodosOnly()));
}

Code TodoServer::fetch(std::int32_t id, platform::ComponentPtr<IPhoneTodo>& todo)
{
    const auto content = m_todos.find("PhoneToDoServer::fetch", id, isTodo);
    if (!content)
        return content.error();
    todo = platform::ComponentPtr<IPhoneTodo>(
        new DirectTodo(id, std::get<CalendarEntry>(*content), offersBasicTodosOnly()));
    return SARV_OK;
}

Code TodoServer::remove(std::int32_t id)
{
    // The to-dos share their ids with the calendar's other entries, which are not this server's.
    if (const auto present = m_todos.find("PhoneToDoServer::remove", id, isTodo); !present)
        return present.error();
    return m_todos.change("PhoneToDoServer::remove", [&](Editor& editor, const PhoneLink&) -> Code {
        const auto removed = editor.remove(id, Kind::CalendarEntry);
        return removed ? SARV_OK : removed.error();
    });
}

Code TodoServer::add(IPhoneTodo* todo, std::int32_t& id)
{
    const auto* direct = dynamic_cast<DirectTodo*>(todo);
    if (!direct)
        return ESARV_INVALID_POINTER;
    return m_todos.change("PhoneToDoServer::add", [&](Editor& editor, const PhoneLink&) -> Code {
        const auto added = editor.add(direct->entry());
        if (!added)
            return added.error();
        id = std::int32_t(added->number);
        return SARV_OK;
    });
}

Code TodoServer::store(IPhoneTodo* todo, std::int32_t& id)
{
    const auto* direct = dynamic_cast<DirectTodo*>(todo);
    if (!direct)
        return ESARV_INVALID_POINTER;
    if (const auto present = m_todos.find("PhoneToDoServer::store", id, isTodo); !present)
        return present.error();
    return m_todos.change("PhoneToDoServer::store", [&](Editor& editor, const PhoneLink&) -> Code {
        const auto replaced = editor.replace(id, direct->entry(), kFolderRoot);
        return replaced ? SARV_OK : replaced.error();
    });
}

Code TodoServer::count(std::int16_t& count)
{
    std::vector<std::int32_t> ids;
    const Code code = list(ids);
    count =
        std::int16_t(std::min<std::size_t>(ids.size(), std::numeric_limits<std::int16_t>::max()));
    return code;
}

Code TodoServer::list(std::vector<std::int32_t>& ids)
{
    return m_todos.list("PhoneToDoServer::list", isTodo, ids);
}

} // namespace virtualphone
