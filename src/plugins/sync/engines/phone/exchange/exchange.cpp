// ReadSource and WriteSource: which class serves a data type, the reply of a write, and the rule
// that decides whether a failed write ends the run.

#include "sync/engines/phone/engine/synchapp.h"

#include "engineshell/reply.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

// The firstType of a list that no read has asked for yet, as ApplyReloadRule takes it.
constexpr std::int16_t kNoTypeRead = 8;

} // namespace

// Makes a list fresh once per round of reads. The first type to ask is remembered and uses the
// list as it stands; when that type asks again, the list is marked for reloading. If kAppointments
// came first on a shared list, kEvents reuses it and the next kAppointments reloads it. A list
// with a single type is reloaded from its second read on.
void CSynchApp::ApplyReloadRule(ListState& list, std::int16_t dataType)
{
    if (list.firstType == kNoTypeRead)
        list.firstType = dataType;
    else if (list.firstType == dataType)
        list.loaded = false;
}

std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t mode, const QString&)
{
    if (mode != 0)
        return kSynchAppNotServed;
    CvStream records(stream);
    switch (dataType) {
    case kToDos:
        return ReadToDos(records);
    case kNotes:
        return ReadNotes(records);
    case kContacts:
        return ReadContacts(records);
    case kAppointments:
    case kEvents:
    case kAnniversaries:
        return ReadCalendar(records, dataType);
    default:
        return kSynchAppNotServed;
    }
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    CvStream records(stream);
    std::unique_ptr<CEntry> record;
    const bool calendar =
        dataType == kAppointments || dataType == kEvents || dataType == kAnniversaries;
    const bool served =
        calendar || dataType == kToDos || dataType == kNotes || dataType == kContacts;
    // An unserved type also falls through to kNoteClass, but the check below returns before the
    // class is used.
    const DataClass dataClass = calendar                ? kCalendarClass
                                : dataType == kToDos    ? kToDoClass
                                : dataType == kContacts ? kContactClass
                                                        : kNoteClass;
    if (!served)
        return kSynchAppNotServed;
    if (engineshell::TakeRequestEntry(records, action, record) != 0)
        return EndWithoutRecord(dataClass, S_OK);
    if (action < kSynchAppAdd || action > kSynchAppDelete)
        return EndWithoutRecord(dataClass, S_OK);
    // An exception in a class's writer is turned into an ordinary failed write here, so it does
    // not reach the caller of WriteStore.
    try {
        if (calendar)
            return WriteCalendar(records, *record, dataType, action);
        if (dataType == kContacts)
            return WriteContact(records, *record, action);
        return dataType == kToDos ? WriteToDo(records, *record, action)
                                  : WriteNote(records, *record, action);
    } catch (const std::exception&) {
        if (progress() && (library().environment().GetLoggingLevel() & kLogForwardedFailures))
            progress()->Report(u"Exception condition in WriteSource()"_qs, u"Kavrel Debug"_qs, 0x30,
                               true);
        // The writer may have stopped halfway, so the contact list is put back to the identity
        // map, as after a refused contact write.
        if (dataClass == kContactClass)
            RefillContactsFromMap();
        // The exception sets no status of its own: the run goes on unless a status that stops it
        // was already noted.
        return EndWithoutRecord(dataClass, S_OK);
    }
}

void CSynchApp::ReplyWith(CvStream& stream, std::int16_t dataType, const CEntry& record)
{
    engineshell::BeginReply(stream, dataType, engineshell::DefaultVersionLine(dataType));
    stream.WriteEntry(record, false);
    engineshell::EndReply(stream, dataType);
}

// Each element says whether a class after the one at that index is enabled, so the order must
// match DataClass. With contacts enabled and notes not, the to-do element is true and the contact
// element false: contacts are last.
bool CSynchApp::IsLastClass(DataClass dataClass) const
{
    const bool laterEnabled[] = {
        m_bTodoEnabled || m_bContactsEnabled || m_bNotesEnabled,
        m_bContactsEnabled || m_bNotesEnabled,
        m_bNotesEnabled,
        false,
    };
    return !laterEnabled[dataClass];
}

// Decides between skipping one record, answered with kSynchAppNotServed, and ending the run with a
// failure code. A refused add ends the run only in the last enabled class: kDirectAddFailed on a
// contact is skipped while notes are still to come, whereas kDirectMemoryFull stops at once.
std::int32_t CSynchApp::EndWithoutRecord(DataClass dataClass, HRESULT failure)
{
    const bool last = IsLastClass(dataClass);
    bool stops = false;
    // Calendar and contact failures are judged by the phone's status, to-dos and notes by the
    // engine error.
    if (dataClass == kCalendarClass || dataClass == kContactClass) {
        const std::int32_t status = m_lLastPhoneStatus;
        stops = status == phone::kDirectFailed || status == phone::kDirectMemoryFull
                || status == phone::kDirectLocationEmpty
                || (status == phone::kDirectAddFailed && last);
    } else {
        stops = m_lLastEngineError == kEngineCallFailed
                || (m_lLastEngineError == kEngineAddFailed && last);
    }
    // Both are cleared whatever the outcome, so one failure is not counted again at the next
    // record.
    m_lLastPhoneStatus = 0;
    m_lLastEngineError = 0;
    if (!stops)
        return kSynchAppNotServed;
    // Callers may pass S_OK, which must not be returned for a run that stops, so E_FAIL takes its
    // place.
    return failure < 0 ? failure : E_FAIL;
}

} // namespace phoneengine
