// The to-dos through ReadSource and WriteSource.

#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"
#include "sync/engines/phone/exchange/fieldsnotheld.h"
#include "sync/engines/phone/todos/todolosses.h"

#include "engineshell/reply.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/countednames.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kRefusedString = 12022;
constexpr int kFieldsNotHeldString = 12030;
/// The texts of the write-loss flags of a to-do, in the order in which a warning names them.
constexpr LossText kLossTexts[] = {
    {todoloss::kTextCut, 12018},     {todoloss::kDueLost, 12025},   {todoloss::kDoneLost, 12026},
    {todoloss::kAlarmMoved, 12014},  {todoloss::kAlarmLost, 12017}, {todoloss::kRepeatLost, 12024},
    {todoloss::kAlarmSounds, 12029}, {todoloss::kDueAtNine, 12036},
};

/// What a phone's to-do holds: a text, a priority, whether it is done, a due date and an alarm;
/// a repeat and the days that it leaves out are named through the write's own flags.
const QStringList kCarried = {u"SUMMARY"_qs,   u"PRIORITY"_qs, u"DUE"_qs,
                              u"COMPLETED"_qs, u"STATUS"_qs,   u"AALARM"_qs,
                              u"DALARM"_qs,    u"RRULE"_qs,    u"EXDATE"_qs};

/// Whether the phone keeps the property of the to-do; a start that is only its due time says
/// nothing more.
bool isCarried(const CEntry& record, const QString& name)
{
    if (name != u"DTSTART")
        return kCarried.contains(name);
    const CvProperty* start = FindProperty(record, u"DTSTART"_qs);
    const CvProperty* due = FindProperty(record, u"DUE"_qs);
    return start && due && start->GetValue() == due->GetValue();
}

std::optional<std::uint32_t> keyOf(const CEntry& record)
{
    return record.GetUid() ? KeyNumber(record.GetUid()->GetValue()) : std::nullopt;
}

/// Due not before the window's start, and started before its end.
bool inWindow(const TodoEntryInfo& info, const QString& start, const QString& end)
{
    const bool dueInside = !info.m_pDue || info.m_pDue->GetValue() >= start;
    const bool startInside = !info.m_pStart || info.m_pStart->GetValue() < end;
    return dueInside && startInside;
}

/// The record that names a to-do with a field that could not be read, by its id and text.
std::unique_ptr<CEntry> unreadableToDo(const TodoEntryInfo& info)
{
    auto record = std::make_unique<CEntry>(0, kVTodo);
    const CvProperty* summary = FindProperty(*info.m_pEntry, u"SUMMARY"_qs);
    MakeUnreadableEntry(*record, IdText(info.m_dwID), summary ? summary->GetValue() : QString());
    return record;
}

} // namespace

std::int32_t CSynchApp::ReadToDos(CvStream& stream)
{
    ApplyReloadRule(m_todoList, kToDos);
    if (!m_pTodoServer)
        return kSynchAppNotServed;
    if (!m_todoList.loaded) {
        if (const HRESULT read = ReadToDoList(true); read != S_OK || !m_todoList.loaded)
            return read != S_OK ? read : E_ABORT;
    }
    const QString start = mainSettings().GetStartTimeText(kToDos);
    const QString end = mainSettings().GetEndTimeText(kToDos);
    StartListProgress(0, m_pTodoEntries->size());
    engineshell::BeginReply(stream, kToDos, engineshell::DefaultVersionLine(kToDos));
    std::int16_t done = 0;
    for (const auto& info : *m_pTodoEntries) {
        if (Cancelled())
            return E_ABORT;
        if (inWindow(*info, start, end))
            stream.WriteEntry(info->m_bIncomplete ? *unreadableToDo(*info) : *info->m_pEntry,
                              false);
        if (progress())
            progress()->SetValue(++done);
    }
    engineshell::EndReply(stream, kToDos);
    return kSynchAppDone;
}

std::int32_t CSynchApp::WriteToDo(CvStream& stream, CEntry& record, std::int16_t action)
{
    if (!m_pTodoServer)
        return EndWithoutRecord(kToDoClass, S_OK);
    if (!m_todoList.loaded) {
        if (ReadToDoList(true) != S_OK || !m_todoList.loaded)
            return EndWithoutRecord(kToDoClass, E_FAIL);
    }
    const auto failedCall = [&](HRESULT code, bool adding) {
        TodoFailed(code, adding);
        LogPhoneMessage(0, EngineErrorText(kRefusedString), kToDos, &record);
        return EndWithoutRecord(kToDoClass, code);
    };

    std::int32_t id = 0;
    std::uint32_t attribute = 0;
    platform::ComponentPtr<phone::IPhoneTodo> todo;
    if (action == kSynchAppAdd) {
        todo = m_pTodoServer->newTodo();
    } else {
        const auto key = keyOf(record);
        const TodoEntryInfo* info = key ? FindById(*m_pTodoEntries, *key) : nullptr;
        if (!info)
            return EndWithoutRecord(kToDoClass, S_OK);
        id = std::int32_t(info->m_dwID);
        attribute = info->m_dwAttribute;
        if (const HRESULT fetched = m_pTodoServer->fetch(id, todo); fetched < 0)
            return failedCall(fetched, false);
    }

    if (action == kSynchAppDelete) {
        if (const HRESULT removed = m_pTodoServer->remove(id); removed < 0)
            return failedCall(removed, false);
        RemoveById(*m_pTodoEntries, std::uint32_t(id));
        return kSynchAppDone;
    }

    std::uint16_t adjustment = 0;
    const HRESULT written =
        WriteTodoRecord(std::int32_t(attribute), &record, todo.get(), &adjustment);
    if (written < 0)
        return failedCall(written, false);
    const HRESULT stored = action == kSynchAppAdd ? m_pTodoServer->add(todo.get(), id)
                                                  : m_pTodoServer->store(todo.get(), id);
    if (stored < 0)
        return failedCall(stored, action == kSynchAppAdd);
    if (const HRESULT fetched = m_pTodoServer->fetch(id, todo); fetched < 0)
        return failedCall(fetched, false);

    auto kept = std::make_unique<CEntry>(0, kVTodo);
    bool incomplete = false;
    ReadTodoRecord(std::int32_t(attribute), todo.get(), kept.get(), &id, &incomplete);
    LogWriteLosses(adjustment, kLossTexts, kToDos, *kept);
    // The PC keeps what the phone has no place for; the run names it.
    const QStringList notHeld =
        FieldsNotHeld(record, [&](const QString& name) { return isCarried(record, name); });
    if (!notHeld.isEmpty())
        LogPhoneMessage(
            0, FormatText(string(kFieldsNotHeldString), {syncmodel::CountedNames(notHeld)}), kToDos,
            kept.get());
    ReplyWith(stream, kToDos, *kept);
    auto info = std::make_unique<TodoEntryInfo>(std::uint32_t(id), attribute, std::move(kept));
    info->m_bIncomplete = incomplete;
    RemoveById(*m_pTodoEntries, std::uint32_t(id));
    m_pTodoEntries->push_back(std::move(info));
    return kSynchAppDone;
}

} // namespace phoneengine
