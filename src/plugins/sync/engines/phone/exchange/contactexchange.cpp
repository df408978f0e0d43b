// The contacts through ReadSource and WriteSource. A contact's location is its position in the
// contact list plus one; its key is its engine id.

#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "engineshell/reply.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/countednames.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/storage/memorystream.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kRefusedString = 12022;
constexpr int kAddDroppedString = 4024;
constexpr int kChangeDroppedString = 4025;
constexpr int kSentContactString = 12013;
constexpr int kFieldsNotHeldString = 12028;
// The one run flag that shownName lets through to ComposeDisplayText; the other bits are masked
// off.
constexpr std::uint16_t kReverseName = 0x200;

void setUid(CEntry& entry, std::uint32_t id)
{
    entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), IdText(id)));
}

/// The list entry of the engine id, with its position; none for id 0 or one not there.
std::optional<std::size_t> positionOf(const ConEntryInfoArray& list, std::uint32_t id)
{
    // Id 0 marks a location without a contact, so a search for 0 would hit the first empty
    // location instead of finding nothing.
    if (id == 0)
        return std::nullopt;
    for (std::size_t at = 0; at < list.size(); ++at) {
        if (list[at]->m_dwID == id)
            return at;
    }
    return std::nullopt;
}

/// The record that names a contact with a field that could not be read, by its id and name.
std::unique_ptr<CEntry> unreadableContact(const ConEntryInfo& info)
{
    // The caller must have checked m_pEntry, which is read here without a test; a contact without
    // an N property is named by its id and an empty name.
    auto record = std::make_unique<CEntry>(0, kVCard);
    const CvProperty* name = info.m_pEntry->GetData()->Find(u"N"_qs);
    MakeUnreadableEntry(*record, IdText(info.m_dwID), name ? name->GetValue() : QString());
    return record;
}

/// The contact's name as the phone shows it, in the run's order of its parts.
QString shownName(const CEntry& record, bool keepEmpty, std::uint16_t runFlags)
{
    const CvProperty* name = record.GetData()->Find(u"N"_qs);
    if (!name)
        return {};
    // Line breaks become spaces before the value is split into its five parts, so a name shown in
    // the log stays on one line.
    const QString value = ReplaceLineBreaks(name->GetValue(), u' ');
    const CvCompoundValue parts(5, keepEmpty, &value);
    QString shown;
    ComposeDisplayText(parts, shown, kDisplayName, runFlags & kReverseName);
    return shown;
}

// Writes the record into a memory stream and reads it back as UTF-8 text for the log.
QString vCardText(const CEntry& record)
{
    const auto memory = platform::createMemoryStream();
    CvStream stream(memory.get());
    stream.WriteEntry(record, true);
    std::uint64_t size = 0;
    memory->size(size);
    // Writing left the position at the end; without the seek the read would get nothing.
    memory->seek(0, platform::SeekOrigin::Start);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint32_t got = 0;
    memory->read(bytes.data(), std::uint32_t(size), &got);
    // The buffer starts uninitialised, so just the bytes that were really read are turned into
    // text.
    return QString::fromUtf8(bytes.left(got));
}

} // namespace

// The stream brings the shadow's records in and takes the reply out, so the order is fixed:
// collect the ids, empty the stream, load the list if needed, then write it. A failed or cancelled
// load returns before the reply is begun, so it cannot pass for a phone without contacts.
std::int32_t CSynchApp::ReadContacts(CvStream& stream)
{
    // The records already in the stream are the shadow's: their ids stay taken.
    stream.Rewind();
    for (;;) {
        int result = 0;
        const auto shadow = stream.ReadEntry(0, &result);
        if (result != 0 || !shadow)
            break;
        // This has to come before ReadContactList, which numbers new contacts from the same
        // counter. With the counter at 10, a shadow id of 41 moves it to 42, so no new contact
        // gets an id that the shadow still uses. A record without a readable number is passed
        // over.
        if (const auto id =
                shadow->GetUid() ? KeyNumber(shadow->GetUid()->GetValue()) : std::nullopt)
            RaiseNextContactId(*id);
    }
    stream.Rewind();
    // The shadow's records go, or what is left of them could be taken for part of the reply.
    stream.Truncate();

    ApplyReloadRule(m_contactList, kContacts);
    if (!m_pContactServer)
        return kSynchAppNotServed;
    if (!m_contactList.loaded) {
        if (const HRESULT read = ReadContactList(true); read != S_OK || !m_contactList.loaded)
            return read != S_OK ? read : E_ABORT;
    }
    engineshell::BeginReply(stream, kContacts, engineshell::DefaultVersionLine(kContacts));
    for (const auto& info : *m_pContactEntries) {
        // An entry without a record, such as an empty location, has nothing to write.
        if (!info->m_pEntry)
            continue;
        // A contact read in part is still named by id and name, since leaving it out would make it
        // look deleted.
        if (info->m_bIncomplete) {
            stream.WriteEntry(*unreadableContact(*info), false);
            continue;
        }
        setUid(*info->m_pEntry, info->m_dwID);
        stream.WriteEntry(*info->m_pEntry, false);
    }
    engineshell::EndReply(stream, kContacts);
    return Cancelled() ? E_ABORT : kSynchAppDone;
}

// ContactFailed has to run before EndWithoutRecord, which judges the status it sets. It turns a
// status of 0 into kDirectFailed, so a failure that the phone did not explain still ends the run.
std::int32_t CSynchApp::FailContactWrite(CEntry& record, HRESULT code)
{
    ContactFailed(code);
    LogPhoneMessage(0, PhoneStatusText(kRefusedString), kContacts, &record);
    // The list falls back to the ids and checksums held in the phone limits, without records.
    // Pointers into the old list are dead after this, and a later write can meet an entry whose
    // m_pEntry is null.
    RefillContactsFromMap();
    return EndWithoutRecord(kContactClass, code);
}

// Finds and fetches the contact, or makes a new one, then removes it, or converts, stores and
// fetches it again for the reply. A change or delete whose key is not in the list is not sent to
// the phone.
std::int32_t CSynchApp::WriteContact(CvStream& stream, CEntry& record, std::int16_t action)
{
    if (!m_pContactServer)
        return EndWithoutRecord(kContactClass, S_OK);
    if (!m_contactList.loaded || !m_pContactEntries) {
        if (ReadContactList(true) != S_OK)
            return EndWithoutRecord(kContactClass, E_FAIL);
    }
    platform::ComponentPtr<phone::IPhoneContact> contact;
    // An add keeps this value until store, after which the code counts on location being the place
    // that the contact took.
    std::uint32_t location = phone::kFirstFreeLocation;
    std::optional<std::size_t> position;
    if (action == kSynchAppAdd) {
        contact = m_pContactServer->newContact();
    } else {
        const auto key = record.GetUid() ? KeyNumber(record.GetUid()->GetValue()) : std::nullopt;
        position = key ? positionOf(*m_pContactEntries, *key) : std::nullopt;
        if (!position)
            return EndWithoutRecord(kContactClass, S_OK);
        location = std::uint32_t(*position + 1);
        if (const HRESULT fetched =
                m_pContactServer->fetch(phone::ContactFetch::ByLocation, location, contact);
            fetched < 0)
            return FailContactWrite(record, fetched);
    }

    // A delete puts an empty entry in the contact's place rather than erasing it. With three
    // contacts, erasing the second would move the third from index 2 to 1, and its location would
    // be computed as 2 instead of 3.
    if (action == kSynchAppDelete) {
        if (const HRESULT removed = m_pContactServer->remove(location); removed < 0)
            return FailContactWrite(record, removed);
        (*m_pContactEntries)[*position] = std::make_unique<ConEntryInfo>();
        SaveIdentityMap();
        return kSynchAppDone;
    }

    bool modified = false;
    bool dropped = false;
    QStringList droppedFields;
    const bool adding = action == kSynchAppAdd;
    const HRESULT written =
        WriteContactRecord(&record, contact.get(), adding, &modified, &dropped, &droppedFields);
    if (written < 0)
        return FailContactWrite(record, written);
    // A code that is neither a failure nor S_OK means that nothing is stored. If something was
    // dropped, the run's log gets the record as vCard text, so that the user can still see what
    // was sent.
    if (written != S_OK) {
        const int title = adding ? kAddDroppedString : kChangeDroppedString;
        if (dropped && progress() && !string(title).isEmpty())
            progress()->LogEx(kLogWrnUpd, 0, 4, 0, string(title), vCardText(record),
                              string(kSentContactString));
        return EndWithoutRecord(kContactClass, S_OK);
    }

    // Null for an add. For a change it points into the list, so it must not be used after
    // FailContactWrite or after the entry is replaced below.
    ConEntryInfo* info = position ? (*m_pContactEntries)[*position].get() : nullptr;
    // The contact is kept with what the phone holds; the run names what stays on the PC alone,
    // under the name that the phone shows, which an amend that leaves the name alone lacks.
    if (!droppedFields.isEmpty()) {
        const CEntry& named =
            record.GetData()->Find(u"N"_qs) || !info || !info->m_pEntry ? record : *info->m_pEntry;
        LogPhoneMessage(
            0, FormatText(string(kFieldsNotHeldString), {syncmodel::CountedNames(droppedFields)}),
            kContacts, &record,
            shownName(named, mainSettings().GetTrueCompositeFields() != 0,
                      mainSettings().GetRunFlags(0)));
    }

    if (!adding && !modified) {
        // Nothing changed: the phone's contact as it stands, read now if the list has none.
        if (!info->m_pEntry) {
            auto kept = std::make_unique<CEntry>(0, kVCard);
            std::uint32_t checksum = info->m_dwChecksum;
            if (ReadContactRecord(contact.get(), kept.get(), &checksum) < 0)
                return FailContactWrite(record, E_FAIL);
            info->m_pEntry = std::move(kept);
            info->m_dwChecksum = checksum;
        }
        setUid(*info->m_pEntry, info->m_dwID);
        ReplyWith(stream, kContacts, *info->m_pEntry);
        return kSynchAppDone;
    }

    if (const HRESULT stored = m_pContactServer->store(location, contact.get()); stored < 0)
        return FailContactWrite(record, stored);
    // The location becomes an index below, so it is checked first: 0 would wrap around at location
    // - 1, and in a list of 500 a location of 501 would lie past the end.
    if (location < 1 || location > m_pContactEntries->size())
        return FailContactWrite(record, E_FAIL);
    // The contact is read back so that the reply, the list and the checksum hold what the phone
    // kept, not what was sent. The next full read finds the contact's id by that checksum.
    if (const HRESULT fetched =
            m_pContactServer->fetch(phone::ContactFetch::ByLocation, location, contact);
        fetched < 0)
        return FailContactWrite(record, fetched);
    auto kept = std::make_unique<CEntry>(0, kVCard);
    std::uint32_t checksum = 0;
    // A contact stored but not read back whole is not answered as written.
    if (ReadContactRecord(contact.get(), kept.get(), &checksum) < 0)
        return FailContactWrite(record, E_FAIL);
    // A change keeps its id, so the key stays valid; a new id is taken only once the contact is
    // stored and read back, so a failed add uses none up.
    const std::uint32_t id = adding ? NewContactId() : info->m_dwID;
    setUid(*kept, id);
    // The reply has to come before kept is moved into the list.
    ReplyWith(stream, kContacts, *kept);
    (*m_pContactEntries)[location - 1] =
        std::make_unique<ConEntryInfo>(id, checksum, std::move(kept));
    SaveIdentityMap();
    return kSynchAppDone;
}

} // namespace phoneengine
