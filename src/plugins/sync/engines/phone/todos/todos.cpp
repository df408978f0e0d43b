// Phone to-dos and VTODO entries: a text, a priority, a done status, a due date and an alarm
// that comes a lead before the due date.

#include "sync/engines/phone/engine/dates.h"
#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"
#include "sync/engines/phone/records/fieldreads.h"
#include "sync/engines/phone/todos/todolosses.h"

#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/todostate.h"

#include <optional>

namespace phoneengine {

using namespace syncmodel;
using namespace todoloss;

namespace {

constexpr std::int32_t kDone = 1;
constexpr int kDueHourOfDate = 9;
constexpr std::int32_t kDefaultPriority = 2;

void addProperty(CEntry& entry, const QString& name, const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
}

/// "1", "2" and "3" as they are, anything else the phone's middle priority.
std::int32_t priorityOf(const QString& value)
{
    if (value == u"1" || value == u"2" || value == u"3")
        return value.toInt();
    return kDefaultPriority;
}

/// The text as the phone holds it: line breaks as blanks, cut to its size. `cut` tells whether
/// the phone holds less than that.
QString phoneText(const QString& value, int textSize, bool& cut)
{
    const QString text = ReplaceLineBreaks(value, u' ');
    QString kept = CutText(text, textSize);
    cut = kept.size() != text.size();
    return kept;
}

bool isDone(phone::IPhoneTodo& todo)
{
    std::int32_t status = 0;
    return phone::succeeded(todo.status(status)) && status == kDone;
}

/// The last property of each name that the phone keeps, and the first repeat rule. Whether the
/// to-do is done, and when, is not among them: the first time of completion or status says that.
struct TodoProperties
{
    const CvProperty* summary = nullptr;
    const CvProperty* due = nullptr;
    const CvProperty* priority = nullptr;
    const CvProperty* alarm = nullptr;
    QString rule;

    explicit TodoProperties(const CEntry& entry)
    {
        const std::pair<const char16_t*, const CvProperty**> names[] = {
            {u"SUMMARY", &summary}, {u"DUE", &due}, {u"PRIORITY", &priority}, {u"AALARM", &alarm}};
        const CvData* data = entry.GetData();
        for (int index = 0; index < data->GetCount(); ++index) {
            const CvProperty* property = data->GetAt(index);
            for (const auto& [name, slot] : names) {
                if (property->GetName() == name)
                    *slot = property;
            }
        }
        if (const CvProperty* first = FindProperty(entry, u"RRULE"_qs))
            rule = first->GetValue();
    }
};

/// The first failure of the calls whose results count, and the last result.
struct Results
{
    phone::Code first = 0;
    phone::Code last = 0;

    void record(phone::Code code)
    {
        last = code;
        if (phone::failed(code) && !phone::failed(first))
            first = code;
    }
};

/// The alarm of a to-do that is not done: never after the due date, whose day it keeps, and at
/// a lead that the phone accepts.
void writeAlarm(phone::IPhoneTodo& todo, const QString& value, const QString& minStart,
                const DateSpan& shift, Results& results, std::uint16_t* adjustment)
{
    if (value.isEmpty()) {
        results.record(todo.setAlarmFlag(phone::kTodoAlarmOff));
        return;
    }
    if (isDone(todo))
        return;
    const CvAAlarm parsed(&value);
    CDateTime ring = ParseDate(parsed.runTime);
    if (parsed.runTime < minStart && shift.valid)
        ring = ring.AddSeconds(shift.seconds);
    QDateTime phoneDue;
    const phone::Code got = todo.dueDate(phoneDue);
    results.record(got);
    if (phone::failed(got))
        return;
    if (!phoneDue.isValid()) {
        // The phone's alarm comes a lead before the due date, which this to-do has not.
        *adjustment |= kAlarmLost;
        return;
    }
    CDateTime due = LocalOf(phoneDue);
    if (ring > due) {
        if (ring.GetDate() > due.GetDate())
            ring = CDateTime(due.GetYear(), due.GetMonth(), due.GetDay(), ring.GetHour(),
                             ring.GetMinute(), ring.GetSecond());
        if (ring > due && !IsTimeOfDay(due, kDueHourOfDate, 0, 0)) {
            ring = due;
            *adjustment |= kAlarmMoved;
        } else if (ring > due) {
            // The phone holds a due day at 09:00, so a due date at that hour moves to the alarm.
            due = ring;
            todo.setDueDate(PhoneDateOf(due));
            *adjustment |= kDueAtNine;
        }
    }
    // The phone counts the lead back from the due date in real minutes.
    std::int32_t lead = std::int32_t(MinutesBetween(ring, due));
    std::int32_t flag = 0;
    const phone::Code flagRead = todo.alarmFlag(flag);
    results.record(flagRead);
    if (phone::succeeded(flagRead) && flag == phone::kTodoAlarmOff)
        results.record(todo.setAlarmFlag(phone::kTodoAlarmOn));
    if (phone::failed(results.last))
        return;
    phone::Code set = todo.setAlarmLead(lead);
    while (phone::failed(set) && lead > 0) {
        *adjustment |= kAlarmMoved;
        set = todo.setAlarmLead(--lead);
    }
    results.record(set);
}

/// The interface of the object that `todo` asks for, or null; it adds no reference.
template<typename Interface>
Interface* asInterface(platform::IComponent* todo)
{
    return static_cast<Interface*>(todo->queryInterface(Interface::kInterfaceId));
}

/// The UID and the text, which both interfaces have.
template<typename Todo>
void readIdAndText(Todo& todo, CEntry& entry, std::int32_t& id, FieldReads& reads)
{
    if (id != -1 || phone::succeeded(todo.recordId(id)))
        entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), IdText(std::uint32_t(id))));
    QString text;
    if (reads.got(todo.text(text)) && !text.isEmpty())
        addProperty(entry, u"SUMMARY"_qs, text);
}

template<typename Todo>
void readPriority(Todo& todo, CEntry& entry, FieldReads& reads)
{
    std::int32_t priority = 0;
    if (reads.got(todo.priority(priority)))
        addProperty(entry, u"PRIORITY"_qs, QString::number(priority));
}

void readFullTodo(phone::IPhoneTodo& todo, CEntry& entry, std::int32_t& id, FieldReads& reads)
{
    readIdAndText(todo, entry, id, reads);
    QDateTime due;
    bool alarmAllowed = false;
    if (reads.got(todo.dueDate(due)) && due.isValid()) {
        std::int32_t status = 0;
        alarmAllowed = !(reads.got(todo.status(status)) && status == kDone);
        addProperty(entry, alarmAllowed ? u"DUE"_qs : u"COMPLETED"_qs, DateText(LocalOf(due)));
    } else if (isDone(todo)) {
        // Done with no date, which would hold the time it was done: its status says it.
        addProperty(entry, u"STATUS"_qs, u"COMPLETED"_qs);
    }
    readPriority(todo, entry, reads);
    std::int32_t flag = 0;
    std::int32_t lead = 0;
    if (alarmAllowed && reads.got(todo.alarmFlag(flag)) && flag != 0
        && reads.got(todo.alarmLead(lead))) {
        CvAAlarm alarm;
        alarm.runTime = DateText(LocalMinutesBefore(due, lead));
        QString value;
        alarm.Format(value);
        addProperty(entry, u"AALARM"_qs, value);
    }
}

/// The basic interface keeps only the text and the priority.
void readBasicTodo(phone::IPhoneTodoBasic& todo, CEntry& entry, std::int32_t& id, FieldReads& reads)
{
    readIdAndText(todo, entry, id, reads);
    readPriority(todo, entry, reads);
}

/// What a phone with the basic interface drops of the entry: its due date, its completion and,
/// while it is not done, its alarm; each only when the entry has one.
std::uint16_t lostByBasicTodo(const CEntry& entry)
{
    const TodoProperties found(entry);
    const auto holds = [](const CvProperty* property) {
        return property && !property->GetValue().isEmpty();
    };
    std::uint16_t losses = 0;
    if (holds(found.due))
        losses |= kDueLost;
    if (DoneStateOf(*entry.GetData()).value_or(false))
        losses |= kDoneLost;
    else if (holds(found.alarm))
        losses |= kAlarmLost;
    return losses;
}

/// The entry's properties in their order, while every call succeeds: the text, cut to the
/// phone's size, and the priority. Nothing else reaches a phone with the basic interface, and
/// `*adjustment` names what the entry loses by that.
HRESULT writeBasicTodo(phone::IPhoneTodoBasic& todo, const CEntry& entry, int textSize,
                       std::uint16_t* adjustment)
{
    const CvData* data = entry.GetData();
    phone::Code result = 0;
    bool textCut = false;
    for (int index = 0; index < data->GetCount() && result == 0; ++index) {
        const CvProperty* property = data->GetAt(index);
        if (property->GetName() == u"SUMMARY")
            result = todo.setText(phoneText(property->GetValue(), textSize, textCut));
        else if (property->GetName() == u"PRIORITY")
            result = todo.setPriority(priorityOf(ReplaceLineBreaks(property->GetValue(), u' ')));
    }
    *adjustment |= lostByBasicTodo(entry);
    if (textCut)
        *adjustment |= kTextCut;
    return result;
}

template<typename WindowShift>
HRESULT writeFullTodo(phone::IPhoneTodo& todo, const CEntry& entry, int textSize,
                      const QString& minStart, std::uint16_t* adjustment,
                      const WindowShift& windowShift)
{
    const TodoProperties found(entry);
    Results results;

    if (found.summary) {
        bool textCut = false;
        results.record(todo.setText(phoneText(found.summary->GetValue(), textSize, textCut)));
        if (textCut)
            *adjustment |= kTextCut;
    }
    const std::optional<bool> doneState = DoneStateOf(*entry.GetData());
    if (doneState == false)
        todo.setStatus(0);

    // A to-do that is done holds the time it was done in place of its due date, or where the
    // entry gives no such time, its due date.
    const bool done = doneState.value_or(false);
    DateSpan shift;
    if (found.due && !isDone(todo)) {
        const QString value = found.due->GetValue();
        CDateTime due;
        if (!value.isEmpty()) {
            due = ParseDate(value);
            if (IsTimeOfDay(due, 0, 0, 0)) {
                due = AtTime(due, kDueHourOfDate, 0, 0);
                if (!done)
                    *adjustment |= kDueAtNine;
            }
            if (value < minStart) {
                shift = windowShift(value, minStart, found.rule);
                if (shift.valid)
                    due = due.AddSeconds(shift.seconds);
            }
        }
        todo.setDueDate(value.isEmpty() ? QDateTime() : PhoneDateOf(due));
    }
    if (done) {
        todo.setStatus(kDone);
        // The time it was done is that of the property that says it is done.
        if (const CvProperty* completed = entry.GetData()->Find(u"COMPLETED"_qs))
            todo.setDueDate(PhoneDateOf(ParseDate(completed->GetValue())));
    }
    if (found.priority)
        results.record(todo.setPriority(priorityOf(found.priority->GetValue())));
    if (found.alarm)
        writeAlarm(todo, found.alarm->GetValue(), minStart, shift, results, adjustment);
    if (found.alarm && !found.alarm->GetValue().isEmpty() && IsDisplayAlarm(*entry.GetData()))
        *adjustment |= kAlarmSounds;
    return results.first;
}

} // namespace

HRESULT CSynchApp::ReadTodoRecord(std::int32_t attribute, platform::IComponent* todo, CEntry* entry,
                                  std::int32_t* id, bool* incomplete)
{
    FieldReads reads(incomplete);
    if (todo && attribute == 0) {
        if (auto* full = asInterface<phone::IPhoneTodo>(todo))
            readFullTodo(*full, *entry, *id, reads);
        else if (auto* basic = asInterface<phone::IPhoneTodoBasic>(todo))
            readBasicTodo(*basic, *entry, *id, reads);
    }
    return entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
}

HRESULT CSynchApp::WriteTodoRecord(std::int32_t attribute, CEntry* entry,
                                   platform::IComponent* todo, std::uint16_t* adjustment)
{
    if (!todo)
        return E_FAIL;
    if (attribute != 0)
        return S_OK;
    auto* full = asInterface<phone::IPhoneTodo>(todo);
    auto* basic = full ? nullptr : asInterface<phone::IPhoneTodoBasic>(todo);
    if (!full && !basic)
        return E_FAIL;
    // The phone's to-dos never repeat: it keeps the one that is due next.
    if (const CvProperty* rule = FindProperty(*entry, u"RRULE"_qs);
        rule && !rule->GetValue().isEmpty())
        *adjustment |= kRepeatLost;
    const int textSize = phoneLimits().GetTodoTextSize();
    if (basic)
        return writeBasicTodo(*basic, *entry, textSize, adjustment);
    return writeFullTodo(
        *full, *entry, textSize, mainSettings().GetMinStartTime(), adjustment,
        [this](const QString& value, const QString& minStart, const QString& rule) {
            return GetWindowShift(value, minStart, rule);
        });
}

} // namespace phoneengine
