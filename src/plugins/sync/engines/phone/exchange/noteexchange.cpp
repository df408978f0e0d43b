// The notes through ReadSource and WriteSource.

#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "engineshell/reply.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/componentfactory.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kRefusedString = 12022;
constexpr int kTextCutString = 12018;

// A record without a UID, or with one that is not a number, has no key, and WriteNote treats it as
// a note that is not in the list.
std::optional<std::uint32_t> keyOf(const CEntry& record)
{
    return record.GetUid() ? KeyNumber(record.GetUid()->GetValue()) : std::nullopt;
}

} // namespace

std::int32_t CSynchApp::ReadNotes(CvStream& stream)
{
    ApplyReloadRule(m_noteList, kNotes);
    if (!m_pNoteServer)
        return kSynchAppNotServed;
    if (!m_noteList.loaded) {
        // S_OK with the list still unloaded means that the user cancelled, which is answered with
        // E_ABORT.
        if (const HRESULT read = ReadNoteList(true); read != S_OK || !m_noteList.loaded)
            return read != S_OK ? read : E_ABORT;
    }
    StartListProgress(0, m_pNoteEntries->size());
    engineshell::BeginReply(stream, kNotes, engineshell::DefaultVersionLine(kNotes));
    std::int16_t done = 0;
    for (const auto& info : *m_pNoteEntries) {
        // A cancel here leaves a reply that was begun but not ended; E_ABORT tells the caller not
        // to use it.
        if (Cancelled())
            return E_ABORT;
        stream.WriteEntry(*info->m_pEntry, false);
        if (progress())
            progress()->SetValue(++done);
    }
    engineshell::EndReply(stream, kNotes);
    return kSynchAppDone;
}

// Takes the note from the phone, or a new one for an add, then removes it, or fills, stores and
// fetches it again for the reply. The note list is changed only after the phone has accepted the
// call, so a refused write leaves it as it was.
std::int32_t CSynchApp::WriteNote(CvStream& stream, CEntry& record, std::int16_t action)
{
    if (!m_pNoteServer)
        return EndWithoutRecord(kNoteClass, S_OK);
    if (!m_noteList.loaded) {
        if (ReadNoteList(true) != S_OK || !m_noteList.loaded)
            return EndWithoutRecord(kNoteClass, E_FAIL);
    }
    // NoteFailed comes before EndWithoutRecord, which reads and clears the engine error. Only a
    // failed add call passes true for adding; a failed fetch, removal, conversion or change passes
    // false.
    const auto failedCall = [&](HRESULT code, bool adding) {
        NoteFailed(code, adding);
        LogPhoneMessage(0, EngineErrorText(kRefusedString), kNotes, &record);
        return EndWithoutRecord(kNoteClass, code);
    };

    std::int32_t id = 0;
    std::uint32_t attribute = 0;
    platform::ComponentPtr<phone::IPhoneNote> note;
    if (action == kSynchAppAdd) {
        note = platform::createComponent(phone::kNewNoteClass).as<phone::IPhoneNote>();
    } else {
        const auto key = keyOf(record);
        const NoteEntryInfo* info = key ? FindById(*m_pNoteEntries, *key) : nullptr;
        // A note that the list does not hold is skipped without a call to the phone.
        if (!info)
            return EndWithoutRecord(kNoteClass, S_OK);
        id = std::int32_t(info->m_dwID);
        attribute = info->m_dwAttribute;
        if (const HRESULT fetched = m_pNoteServer->fetch(id, note); fetched < 0)
            return failedCall(fetched, false);
    }

    if (action == kSynchAppDelete) {
        if (const HRESULT removed = m_pNoteServer->remove(id); removed < 0)
            return failedCall(removed, false);
        RemoveById(*m_pNoteEntries, std::uint32_t(id));
        m_lLastEngineError = 0;
        return kSynchAppDone;
    }

    bool cut = false;
    const HRESULT written = WriteNoteRecord(std::int32_t(attribute), &record, note.get(), &cut);
    if (written < 0)
        return failedCall(written, false);
    if (written != S_OK)
        return EndWithoutRecord(kNoteClass, S_OK);
    // For an add, id is 0 up to this call; the fetch, the list entry and the reply below all rely
    // on the id that the phone gave.
    const HRESULT stored = action == kSynchAppAdd ? m_pNoteServer->add(note.get(), id)
                                                  : m_pNoteServer->store(id, note.get());
    if (stored < 0)
        return failedCall(stored, action == kSynchAppAdd);
    // The note is read back so that the reply and the list show what the phone holds, which may be
    // just the start of the text.
    if (const HRESULT fetched = m_pNoteServer->fetch(id, note); fetched < 0)
        return failedCall(fetched, false);
    // The PC keeps the whole note; the run names the one that the phone holds the start of.
    if (cut)
        LogPhoneMessage(0, string(kTextCutString), kNotes, &record);

    auto kept = std::make_unique<CEntry>(0, kVNote);
    ReadNoteRecord(std::int32_t(attribute), note.get(), kept.get(), &id);
    // The reply is written while kept still owns the record; below it moves into the list.
    ReplyWith(stream, kNotes, *kept);
    // A changed note is found and gets the new record, keeping its id and attribute; an added one
    // is not there yet and goes to the end.
    if (NoteEntryInfo* info = FindById(*m_pNoteEntries, std::uint32_t(id)))
        info->m_pEntry = std::move(kept);
    else
        m_pNoteEntries->push_back(
            std::make_unique<NoteEntryInfo>(std::uint32_t(id), attribute, std::move(kept)));
    return kSynchAppDone;
}

} // namespace phoneengine
