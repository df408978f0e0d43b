// Reading a data class of the phone into its record list. A list is marked loaded only when the
// whole walk succeeded and was not cancelled: a failed read never reads as an empty phone.

#include "sync/engines/phone/engine/synchapp.h"

#include "syncmodel/vobject/objectcodes.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kReadingToDosString = 12008;
constexpr int kReadingNotesString = 12015;
constexpr int kRefusedString = 12022;

// Progress values are 16-bit and signed: 40000 would turn negative, so it is held at 32767.
std::int16_t progressValue(std::size_t value)
{
    return std::int16_t(std::min<std::size_t>(value, 0x7FFF));
}

} // namespace

// A string id of 0 leaves the text on show as it is, which ReadNotes uses when it writes out a
// list already read. The count is capped in the same way as the values, so the bar can still reach
// its end.
void CSynchApp::StartListProgress(int stringId, std::size_t count)
{
    if (!progress())
        return;
    if (stringId != 0)
        progress()->SetSynchText(string(stringId));
    progress()->SetRange(0, progressValue(count));
    progress()->SetValue(0);
}

// Without a progress object there is no way to cancel, and the answer is false.
bool CSynchApp::Cancelled()
{
    return progress() && progress()->Aborted();
}

// Fetches the notes one by one by id. The loaded mark is cleared first, so each early return
// leaves the list unloaded. A cancelled walk still returns S_OK, so callers have to test the
// loaded mark as well as the result.
HRESULT CSynchApp::ReadNoteList(bool withProgress)
{
    m_noteList.loaded = false;
    m_pNoteEntries = std::make_unique<NoteEntryInfoArray>();
    std::vector<std::int32_t> ids;
    HRESULT status = m_pNoteServer->list(ids);
    if (withProgress)
        StartListProgress(kReadingNotesString, ids.size());
    if (phone::failed(status)) {
        NoteFailed(status, false);
        ReportReadFailure(EngineErrorText(kRefusedString));
        return status;
    }
    for (std::size_t at = 0; at < ids.size() && !Cancelled(); ++at) {
        platform::ComponentPtr<phone::IPhoneNote> note;
        status = m_pNoteServer->fetch(ids[at], note);
        if (phone::failed(status)) {
            NoteFailed(status, false);
            ReportReadFailure(EngineErrorText(kRefusedString));
            return status;
        }
        std::int32_t attribute = 0;
        // An attribute that cannot be read does not fail the note; it is taken as 0.
        if (phone::failed(note->attribute(attribute)))
            attribute = 0;
        auto entry = std::make_unique<CEntry>(0, kVNote);
        const HRESULT converted = ReadNoteRecord(attribute, note.get(), entry.get(), &ids[at]);
        // A failed conversion ends the whole read, because a list that lacks this note would make
        // it look deleted.
        if (converted < 0) {
            NoteFailed(converted, false);
            ReportReadFailure(EngineErrorText(kRefusedString));
            return converted;
        }
        // Any other code that is not a failure leaves the note out and the walk goes on.
        if (converted == S_OK)
            m_pNoteEntries->push_back(std::make_unique<NoteEntryInfo>(
                std::uint32_t(ids[at]), std::uint32_t(attribute), std::move(entry)));
        if (progress())
            progress()->SetValue(progressValue(at + 1));
    }
    // The loop also ends on a cancel, so the mark depends on asking once more.
    m_noteList.loaded = !Cancelled();
    return S_OK;
}

// Works as ReadNoteList does, with the same S_OK for a cancelled walk, but asks for the number of
// to-dos first.
HRESULT CSynchApp::ReadToDoList(bool withProgress)
{
    m_todoList.loaded = false;
    m_pTodoEntries = std::make_unique<TodoEntryInfoArray>();
    std::int16_t count = 0;
    std::vector<std::int32_t> ids;
    HRESULT status = m_pTodoServer->count(count);
    // With a count of 0 the ids are not asked for: the walk has nothing to do, and the list is
    // loaded as truly empty.
    if (phone::succeeded(status) && count > 0)
        status = m_pTodoServer->list(ids);
    if (withProgress)
        StartListProgress(kReadingToDosString, ids.size());
    if (phone::failed(status)) {
        TodoFailed(status, false);
        ReportReadFailure(EngineErrorText(kRefusedString));
        return status;
    }
    for (std::size_t at = 0; at < ids.size() && !Cancelled(); ++at) {
        platform::ComponentPtr<phone::IPhoneTodo> todo;
        status = m_pTodoServer->fetch(ids[at], todo);
        if (phone::failed(status)) {
            TodoFailed(status, false);
            ReportReadFailure(EngineErrorText(kRefusedString));
            return status;
        }
        std::int32_t attribute = 0;
        if (phone::failed(todo->attribute(attribute)))
            attribute = 0;
        auto entry = std::make_unique<CEntry>(0, kVTodo);
        // The reader gets a copy, so the entry below is filed under the id that the phone listed,
        // whatever happens to this one.
        std::int32_t id = ids[at];
        bool incomplete = false;
        // Left out, a to-do that the phone failed to give whole would read as deleted.
        if (ReadTodoRecord(attribute, todo.get(), entry.get(), &id, &incomplete) == S_OK
            || incomplete) {
            m_pTodoEntries->push_back(std::make_unique<TodoEntryInfo>(
                std::uint32_t(ids[at]), std::uint32_t(attribute), std::move(entry)));
            // The mark stays with the entry, so a to-do read in part can be told from a whole one
            // later.
            m_pTodoEntries->back()->m_bIncomplete = incomplete;
        }
        if (progress())
            progress()->SetValue(progressValue(at + 1));
    }
    m_todoList.loaded = !Cancelled();
    return S_OK;
}

} // namespace phoneengine
