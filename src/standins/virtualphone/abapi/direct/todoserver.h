#pragma once

#include "phone/api/phoneservers.h"
#include "virtualphone/abapi/direct/directitems.h"

namespace virtualphone {

/// A to-do of the calendar, through the full interface and the basic one; what it does not show
/// of the entry is kept as it is. A phone whose property "TodoContent" is "basic" offers the basic
/// interface alone, as a phone that keeps only a to-do's text and priority does.
class DirectTodo : public platform::Component<phone::IPhoneTodo, phone::IPhoneTodoBasic>
{
public:
    explicit DirectTodo(bool basicOnly);
    DirectTodo(std::int32_t id, CalendarEntry entry, bool basicOnly);

    const CalendarEntry& entry() const { return m_entry; }

    void* queryInterface(const platform::Guid& interfaceId) override;

    phone::Code attribute(std::int32_t& attribute) override;
    phone::Code priority(std::int32_t& priority) override;
    phone::Code setPriority(std::int32_t priority) override;
    phone::Code text(QString& text) override;
    phone::Code setText(const QString& text) override;
    phone::Code recordId(std::int32_t& id) override;
    phone::Code status(std::int32_t& status) override;
    phone::Code setStatus(std::int32_t status) override;
    phone::Code dueDate(QDateTime& due) override;
    phone::Code setDueDate(const QDateTime& due) override;
    phone::Code alarmFlag(std::int32_t& flag) override;
    phone::Code setAlarmFlag(std::int32_t flag) override;
    phone::Code alarmLead(std::int32_t& minutes) override;
    phone::Code setAlarmLead(std::int32_t minutes) override;

private:
    std::uint32_t number(std::uint32_t subType) const;
    void setField(std::uint32_t subType, Field::Value value);
    /// The alarm moves with the due date, keeping its lead.
    void placeAlarm(std::int32_t minutes);

    std::int32_t m_id = 0;
    CalendarEntry m_entry;
    bool m_basicOnly = false;
};

/// The to-dos of the phone's calendar, over the same items as every other way to them.
class TodoServer : public platform::Component<phone::IPhoneToDoServer>
{
public:
    platform::ComponentPtr<phone::IPhoneTodo> newTodo() override;
    phone::Code fetch(std::int32_t id, platform::ComponentPtr<phone::IPhoneTodo>& todo) override;
    phone::Code remove(std::int32_t id) override;
    phone::Code add(phone::IPhoneTodo* todo, std::int32_t& id) override;
    phone::Code store(phone::IPhoneTodo* todo, std::int32_t& id) override;
    phone::Code count(std::int16_t& count) override;
    phone::Code list(std::vector<std::int32_t>& ids) override;
    QString errorText() override { return m_todos.errorText(); }

private:
    DirectItems m_todos{Kind::CalendarEntry};
};

} // namespace virtualphone
