/*
 * Holds a message in memory as MessageData, where callers read and change it until SaveChanges
 * passes it on. A message of a folder is written to its file, under a WriteHold and after
 * faultAnswer; an embedded one goes to its attachment through m_save. Attachments come back to
 * their message through keepAttachment, so a change deep inside climbs one level with each save.
 * Tables and opened attachments work on copies. SubmitMessage builds on SaveChanges, whereas
 * SetReadFlag writes to the stored file directly.
 */
#include "message.h"

#include "attach.h"
#include "entries.h"
#include "faultanswers.h"
#include "table.h"

#include "faults/store/storefaults.h"

#include <algorithm>

namespace mapistandin {

using namespace mapi;

namespace {

const std::vector<ULONG> kRecipientColumns{PR_ROWID,    PR_DISPLAY_NAME,   PR_EMAIL_ADDRESS,
                                           PR_ADDRTYPE, PR_RECIPIENT_TYPE, PR_ENTRYID};
const std::vector<ULONG> kAttachmentColumns{PR_ATTACH_NUM, PR_ATTACH_METHOD,
                                            PR_ATTACH_LONG_FILENAME, PR_ATTACH_SIZE};

// PR_ROWID stays out of the bag because the row number lives in the recipient's rowId, from which
// GetRecipientTable sets it. Values that propertyOf can't turn into a property are passed over.
PropertyBag bagOfEntry(const ADRENTRY& entry)
{
    PropertyBag bag;
    for (ULONG index = 0; index < entry.cValues; ++index) {
        const SPropValue& value = entry.rgPropVals[index];
        HRESULT problem = S_OK;
        std::optional<Property> property = propertyOf(value, problem);
        if (property && PROP_ID(value.ulPropTag) != PROP_ID(PR_ROWID))
            bag.set(PROP_ID(value.ulPropTag), std::move(*property));
    }
    return bag;
}

std::optional<ULONG> rowIdOf(const ADRENTRY& entry)
{
    for (ULONG index = 0; index < entry.cValues; ++index) {
        if (entry.rgPropVals[index].ulPropTag == PR_ROWID)
            return ULONG(entry.rgPropVals[index].Value.l);
    }
    return std::nullopt;
}

} // namespace

// The attachment counter is read from m_data, not from `data`, which has been moved from by then.
CMessage::CMessage(std::shared_ptr<mapistore::ProfileStore> store, std::uint64_t folder,
                   std::uint64_t number, mapistore::MessageData data, bool isNew, bool writable)
    : m_store(std::move(store))
    , m_folder(folder)
    , m_number(number)
    , m_data(std::move(data))
    , m_isNew(isNew)
    , m_writable(writable)
    , m_nextAttachment(m_data.nextAttachmentNumber())
{}

// A non-null attachment is what marks the message as embedded, see isStored; folder and number
// stay 0 and mean nothing here.
CMessage::CMessage(std::shared_ptr<mapistore::ProfileStore> store, platform::IComponent* attachment,
                   mapistore::MessageData data, bool writable, SaveFunction save)
    : m_store(std::move(store))
    , m_data(std::move(data))
    , m_writable(writable)
    , m_attachment(attachment)
    , m_save(std::move(save))
    , m_nextAttachment(m_data.nextAttachmentNumber())
{
    // The reference keeps the attachment alive for as long as this message may hand itself to it;
    // the destructor gives it back.
    m_attachment->addRef();
}

CMessage::~CMessage()
{
    if (m_attachment)
        m_attachment->release();
}

// A new message has no file to look for, so its folder comes from m_folder. For any other the file
// is read just to learn where it lies, and its contents are dropped. A file that is no longer
// found means that the message was deleted after it was opened, hence MAPI_E_OBJECT_DELETED; other
// failures pass through unchanged.
HRESULT CMessage::currentFolder(const mapistore::FolderInfo*& folder) const
{
    if (m_isNew) {
        folder = m_store->folder(m_folder);
        return folder ? S_OK : MAPI_E_NOT_FOUND;
    }
    mapistore::MessageData stored;
    const HRESULT found = m_store->readMessage(m_number, stored, &folder);
    return found == MAPI_E_NOT_FOUND ? MAPI_E_OBJECT_DELETED : found;
}

HRESULT CMessage::SaveChanges(ULONG)
{
    if (!m_writable)
        return MAPI_E_NO_ACCESS;
    // An embedded message leaves before the hold, the fault check and the time stamps: its data
    // only moves to the attachment here, and reaches a file when the outer message is saved.
    if (!isStored()) {
        m_save(m_data);
        return S_OK;
    }
    const standinfaults::WriteHold hold(m_store->path());
    if (const HRESULT refused = faultAnswer(m_store->path(), StoreAccess::Write); refused != S_OK)
        return refused;
    const mapistore::FolderInfo* folder = nullptr;
    const HRESULT located = currentFolder(folder);
    if (located != S_OK)
        return located;
    const mapistore::FileTime now = mapistore::currentFileTime();
    // Set when missing only, so later saves keep the time of the first one.
    if (!m_data.properties.contains(PROP_ID(PR_CREATION_TIME)))
        m_data.properties.setTime(PR_CREATION_TIME, now);
    // A message without flags is saved as a read draft. Flags already present are kept, which
    // SubmitMessage needs: it clears MSGFLAG_UNSENT before it calls this method.
    if (!m_data.properties.contains(PROP_ID(PR_MESSAGE_FLAGS)))
        m_data.properties.setLong(PR_MESSAGE_FLAGS, std::int32_t(MSGFLAG_READ | MSGFLAG_UNSENT));
    m_data.properties.setTime(PR_LAST_MODIFICATION_TIME, now);
    mapistore::keepDerivedProperties(m_data);
    const HRESULT written = m_store->writeMessage(*folder, m_number, m_data);
    // Changed only after a successful write, so a failed first save leaves the message new and the
    // next try looks to m_folder again. If the file was moved from folder 3 to folder 7 meanwhile,
    // it is written in 7 and m_folder becomes 7.
    if (written == S_OK) {
        m_isNew = false;
        m_folder = folder->number;
    }
    return written;
}

// Works on a copy, so that derived values are up to date for the reader without entering m_data.
// An embedded message has no place in the store to present, and gets its plain properties, as does
// one whose folder is gone.
PropertyBag CMessage::shownProperties()
{
    mapistore::MessageData shown = m_data;
    mapistore::keepDerivedProperties(shown);
    if (!isStored())
        return shown.properties;
    const mapistore::FolderInfo* folder = m_store->folder(m_folder);
    return folder ? mapistore::presentedProperties(*m_store, *folder, m_number, shown)
                  : shown.properties;
}

// Compares identifiers without their types, so that the 8-bit and the Unicode form of a text
// property both match: 0x0E04001E and 0x0E04001F both give 0x0E04.
bool CMessage::isComputed(ULONG id) const
{
    static const ULONG kComputed[] = {
        PR_ENTRYID,     PR_PARENT_ENTRYID, PR_STORE_ENTRYID,
        PR_OBJECT_TYPE, PR_HASATTACH,      PR_DISPLAY_TO,
        PR_DISPLAY_CC,  PR_DISPLAY_BCC,    PR_LONGTERM_ENTRYID_FROM_TABLE};
    return std::any_of(std::begin(kComputed), std::end(kComputed),
                       [id](ULONG tag) { return PROP_ID(tag) == id; });
}

HRESULT CMessage::GetAttachmentTable(ULONG flags, IMAPITable** table)
{
    if (!table)
        return E_INVALIDARG;
    std::vector<PropertyBag> rows;
    for (const mapistore::Attachment& attachment : m_data.attachments) {
        PropertyBag row = attachment.properties;
        // The row is a copy, so the contents disappear from the table alone; the size is still
        // worked out from the attachment itself.
        row.remove(PROP_ID(PR_ATTACH_DATA_BIN));
        row.setLong(PR_ATTACH_NUM, std::int32_t(attachment.number));
        row.setLong(PR_ATTACH_SIZE, attachmentSize(attachment));
        row.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_ATTACH));
        rows.push_back(std::move(row));
    }
    *table = handOut<IMAPITable>(
        new CTable(std::move(rows), kAttachmentColumns, (flags & MAPI_UNICODE) != 0));
    return S_OK;
}

HRESULT CMessage::OpenAttach(ULONG number, const platform::Guid*, ULONG flags, IAttach** attachment)
{
    if (!attachment)
        return E_INVALIDARG;
    mapistore::Attachment* found = m_data.findAttachment(number);
    if (!found)
        return MAPI_E_NOT_FOUND;
    // Asking for write access to an attachment of a read-only message doesn't fail; the attachment
    // is just opened read-only.
    const bool writable = m_writable && (flags & (MAPI_MODIFY | MAPI_BEST_ACCESS));
    mapistore::Attachment copy = *found;
    // Copying an attachment copies only the pointer to its embedded message. Without the deep
    // copy, edits in the opened attachment would show in this message before they are saved.
    if (copy.embedded)
        copy.embedded = std::make_shared<mapistore::MessageData>(copy.embedded->deepCopy());
    *attachment = handOut<IAttach>(
        new CAttach(static_cast<IMessage*>(this), m_store, std::move(copy), writable,
                    [this](const mapistore::Attachment& saved) { keepAttachment(saved); }));
    return S_OK;
}

HRESULT CMessage::CreateAttach(const platform::Guid*, ULONG, ULONG* number, IAttach** attachment)
{
    if (!attachment || !number)
        return E_INVALIDARG;
    if (!m_writable)
        return MAPI_E_NO_ACCESS;
    mapistore::Attachment created;
    // Counted here and not asked of m_data, which doesn't know the attachment until keepAttachment
    // adds it. With the counter at 2, two calls give 2 and 3, even if neither has been saved.
    created.number = m_nextAttachment++;
    *number = created.number;
    *attachment = handOut<IAttach>(
        new CAttach(static_cast<IMessage*>(this), m_store, std::move(created), true,
                    [this](const mapistore::Attachment& saved) { keepAttachment(saved); }));
    return S_OK;
}

// Replaces the attachment of the same number or adds a new one. The deep copy parts the two again,
// so edits made after this save stay with the attachment until its next one.
void CMessage::keepAttachment(const mapistore::Attachment& attachment)
{
    mapistore::Attachment copy = attachment;
    if (copy.embedded)
        copy.embedded = std::make_shared<mapistore::MessageData>(copy.embedded->deepCopy());
    if (mapistore::Attachment* found = m_data.findAttachment(attachment.number))
        *found = std::move(copy);
    else
        m_data.attachments.push_back(std::move(copy));
}

HRESULT CMessage::DeleteAttach(ULONG number, ULONG, void*, ULONG)
{
    if (!m_writable)
        return MAPI_E_NO_ACCESS;
    auto& attachments = m_data.attachments;
    const auto found = std::find_if(attachments.begin(), attachments.end(),
                                    [number](const auto& each) { return each.number == number; });
    if (found == attachments.end())
        return MAPI_E_NOT_FOUND;
    // m_nextAttachment isn't lowered, so this object doesn't give the number to another
    // attachment.
    attachments.erase(found);
    return S_OK;
}

HRESULT CMessage::GetRecipientTable(ULONG flags, IMAPITable** table)
{
    if (!table)
        return E_INVALIDARG;
    std::vector<PropertyBag> rows;
    for (const mapistore::Recipient& recipient : m_data.recipients) {
        PropertyBag row = recipient.properties;
        row.setLong(PR_ROWID, std::int32_t(recipient.rowId));
        row.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_MAILUSER));
        rows.push_back(std::move(row));
    }
    *table = handOut<IMAPITable>(
        new CTable(std::move(rows), kRecipientColumns, (flags & MAPI_UNICODE) != 0));
    return S_OK;
}

HRESULT CMessage::ModifyRecipients(ULONG flags, const ADRLIST* recipients)
{
    if (!recipients)
        return E_INVALIDARG;
    if (!m_writable)
        return MAPI_E_NO_ACCESS;
    auto& rows = m_data.recipients;
    // Without any of the three flags the list replaces the old one: the rows are cleared and each
    // entry is added below.
    if (!(flags & (MODRECIP_ADD | MODRECIP_MODIFY | MODRECIP_REMOVE)))
        rows.clear();
    for (ULONG index = 0; index < recipients->cEntries; ++index) {
        const ADRENTRY& entry = recipients->aEntries[index];
        if (flags & (MODRECIP_REMOVE | MODRECIP_MODIFY)) {
            // An entry without PR_ROWID matches no row and is answered like an unknown number. If
            // both flags are set, removal wins over modification.
            const std::optional<ULONG> rowId = rowIdOf(entry);
            const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
                return rowId && row.rowId == *rowId;
            });
            if (found == rows.end())
                return MAPI_E_NOT_FOUND;
            if (flags & MODRECIP_REMOVE)
                rows.erase(found);
            else
                found->properties = bagOfEntry(entry);
            continue;
        }
        // An added recipient gets a fresh row number, whatever PR_ROWID its entry carries.
        rows.push_back({m_data.nextRowId(), bagOfEntry(entry)});
    }
    return S_OK;
}

HRESULT CMessage::SubmitMessage(ULONG)
{
    if (!isStored() || !m_writable)
        return MAPI_E_NO_ACCESS;
    if (m_data.recipients.empty())
        return MAPI_E_NO_RECIPIENTS;
    // Held over the move into the sent folder too, which follows the save's own hold.
    const standinfaults::WriteHold hold(m_store->path());
    const mapistore::FileTime now = mapistore::currentFileTime();
    // Missing flags count as 0 and are then set, so SaveChanges finds the property present and
    // doesn't put its unsent default back. Flags of 9, read and unsent, become 1.
    const std::int32_t flags = m_data.properties.number(PR_MESSAGE_FLAGS).value_or(0);
    m_data.properties.setLong(PR_MESSAGE_FLAGS, flags & ~std::int32_t(MSGFLAG_UNSENT));
    m_data.properties.setTime(PR_CLIENT_SUBMIT_TIME, now);
    m_data.properties.setTime(PR_MESSAGE_DELIVERY_TIME, now);
    const HRESULT saved = SaveChanges(KEEP_OPEN_READWRITE);
    if (saved != S_OK)
        return saved;
    const std::optional<std::uint64_t> sentFolder =
        m_store->numberOf(m_data.properties.binary(PR_SENTMAIL_ENTRYID));
    const mapistore::FolderInfo* destination = sentFolder ? m_store->folder(*sentFolder) : nullptr;
    // The message is saved by now; without a sent folder that the store knows it stays where it
    // is, and the call succeeds.
    if (!destination)
        return S_OK;
    const HRESULT moved = m_store->moveMessage(m_number, *destination);
    // Follows the file, so that the properties shown from now on are those of the new folder.
    if (moved == S_OK)
        m_folder = destination->number;
    return moved;
}

HRESULT CMessage::SetReadFlag(ULONG flags)
{
    // Changes the read bit alone: 8 becomes 9, and with CLEAR_READ_FLAG 9 becomes 8. It is applied
    // twice, to the flags in memory and to those in the file, which may differ.
    auto applied = [flags](std::int32_t current) {
        return flags & CLEAR_READ_FLAG ? current & ~std::int32_t(MSGFLAG_READ)
                                       : current | std::int32_t(MSGFLAG_READ);
    };
    m_data.properties.setLong(PR_MESSAGE_FLAGS,
                              applied(m_data.properties.number(PR_MESSAGE_FLAGS).value_or(0)));
    // These have no file of their own yet; the flag goes out with their next SaveChanges.
    if (!isStored() || m_isNew)
        return S_OK;
    const standinfaults::WriteHold hold(m_store->path());
    if (const HRESULT refused = faultAnswer(m_store->path(), StoreAccess::Write); refused != S_OK)
        return refused;
    // The file's own contents are read and written back with only the flag changed. Writing m_data
    // instead would also store edits that the caller hasn't saved.
    mapistore::MessageData stored;
    const mapistore::FolderInfo* folder = nullptr;
    const HRESULT found = m_store->readMessage(m_number, stored, &folder);
    if (found != S_OK)
        return found == MAPI_E_NOT_FOUND ? MAPI_E_OBJECT_DELETED : found;
    stored.properties.setLong(PR_MESSAGE_FLAGS,
                              applied(stored.properties.number(PR_MESSAGE_FLAGS).value_or(0)));
    return m_store->writeMessage(*folder, m_number, stored);
}

} // namespace mapistandin
