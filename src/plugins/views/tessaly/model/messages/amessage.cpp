/*
 * Implements the shared part of a message: loading from phone records, copying, recipients,
 * contact links and requests. The LoadData overloads hash the record first and then fill the
 * members, and IsSameReadAs later compares those hashes instead of the records. Requests and
 * change notices go through emitAndRelay, which emits the signal and then calls the folder
 * directly. Contact passes visit the sender, To and Cc records in place and report at most one
 * content change per pass.
 */
#include "tessaly/model/messages/amessage.h"

#include "corbane/contacts/contactmanager.h"
#include "phone/api/messages.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/model/utils/windowsutils.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <string>

namespace {

constexpr std::uint32_t kDefaultFolder = phone::kFolderDrafts;
constexpr std::uint32_t kDefaultStatus = phone::kMessageDraft;
/// Lines of the multi-line recipients stay below this.
constexpr int kLineLength = 100;

/// Joins words with blanks into lines shorter than kLineLength; a word too long for any line
/// stands on a line of its own.
QString wrapWords(const QStringList& words)
{
    QString result;
    QString line;
    for (const QString& word : words) {
        // The first word of a line is taken whatever its length. After that the blank counts too:
        // a line of 60 takes a word of 38 (60 + 1 + 38 = 99), but a word of 39 makes 100 and
        // starts the next line.
        if (line.isEmpty()) {
            line = word;
        } else if (line.size() + 1 + word.size() < kLineLength) {
            line += u' ' + word;
        } else {
            result += line + u'\n';
            line = word;
        }
    }
    return result + line;
}

/// A random identity, of the kind that QUuid::createUuid makes, drawn from the process's own
/// generator rather than the system's: that one takes microseconds a call on some processors, and
/// a read of the phone makes an identity for every message. It names a message within the view
/// only.
QUuid newMessageId()
{
    constexpr std::size_t kSeedWords = 16;
    // The masks clear the bits that the fixed version and variant then fill: 0xABCD becomes
    // 0x4BCD, and a byte 0xFF becomes 0xBF. The other 122 bits stay random.
    constexpr std::uint16_t kVersionMask = 0x0FFF;
    constexpr std::uint16_t kRandomVersion = 0x4000;
    constexpr std::uint8_t kVariantMask = 0x3F;
    constexpr std::uint8_t kStandardVariant = 0x80;

    // The reading threads would take the process's generator in turns for every message: each
    // draws from a generator of its own, seeded in full from the process's.
    thread_local QRandomGenerator generator = [] {
        std::array<std::uint32_t, kSeedWords> seed;
        QRandomGenerator::global()->fillRange(seed.data(), qsizetype(seed.size()));
        return QRandomGenerator(seed.data(), qsizetype(seed.size()));
    }();
    std::array<std::uint32_t, 4> bits;
    generator.fillRange(bits.data(), qsizetype(bits.size()));
    // Cuts the last two words into eight bytes, lowest first: index 5 is bits[3] >> 8. The first
    // two words fill the leading groups of the identity.
    const auto byte = [&](int index) {
        return std::uint8_t(bits[2 + index / 4] >> (8 * (index % 4)));
    };
    return QUuid(bits[0], std::uint16_t(bits[1]),
                 std::uint16_t((bits[1] >> 16 & kVersionMask) | kRandomVersion),
                 std::uint8_t((byte(0) & kVariantMask) | kStandardVariant), byte(1), byte(2),
                 byte(3), byte(4), byte(5), byte(6), byte(7));
}

std::size_t hashOfText(const char16_t* text, std::size_t seed)
{
    // Null must be caught here, as length() would read through it. It still changes the seed, so a
    // missing address leaves its mark in the hash.
    if (!text)
        return qHash(-1, seed);
    return qHashBits(text, std::char_traits<char16_t>::length(text) * sizeof(char16_t), seed);
}

/// All that a message record holds, as one number: the same for two reads of an unchanged item.
std::size_t hashOfRecord(std::uint32_t info, const phone::CA_DATE_RECORD& date,
                         const phone::MessageAddressRecord* addresses, int addressCount,
                         const std::uint8_t* data, std::uint32_t dataLength)
{
    // The seed starts at a fixed 0, since hashes of separate reads are compared with each other.
    // Both counts go in, even when their pointers are null.
    std::size_t seed = qHashMulti(0, info, date.year, date.month, date.day, date.hour, date.minute,
                                  date.second, addressCount, dataLength);
    // Each hash seeds the next, so the order of the addresses counts as well as their text.
    for (int index = 0; addresses && index < addressCount; ++index)
        seed = hashOfText(addresses[index].address, seed);
    return data ? qHashBits(data, dataLength, seed) : seed;
}

} // namespace

// Members are initialised in the order of their declaration, m_dateCreated before the other two
// dates, so these can copy it. All three dates of a new message are therefore equal.
AMessage::AMessage()
    : m_id(newMessageId())
    , m_dateCreated(CUtils::LocalNow())
    , m_dateModified(m_dateCreated)
    , m_dateReceived(m_dateCreated)
    , m_folderId(kDefaultFolder)
    , m_status(kDefaultStatus)
{}

AMessage::~AMessage()
{
    // Must come before the context is cleared, because without one DeleteTempFile returns at once
    // and the file would stay. A context that is set must therefore outlive the message.
    DeleteTempFile();
    mp_context = nullptr;
}

int AMessage::SaveToFile(const QString&)
{
    // The base class refuses every path; a derived class overrides this to write a file.
    return tessaly::kErrorInvalidParameter;
}

int AMessage::LoadFromFile(const QString&)
{
    return tessaly::kErrorInvalidParameter;
}

void AMessage::CopyFrom(const AMessage* source, int mode)
{
    if (!source)
        return;
    // Must run before the mode is looked at: it brings over the source's id and dates, which
    // CopyAsNew then replaces. The other way round, a new message would end up with the source's
    // identity.
    CopyCommonData(source);
    if (mode == CopyAsNew) {
        m_copy = false;
        m_dateCreated = CUtils::LocalNow();
        m_dateModified = m_dateCreated;
        CreateNewUuid();
    } else if (mode == CopyWorking) {
        m_copy = true;
    }
    // Copied in every mode, so even a new message starts with the source's folder, status and uid.
    // The pinned flag, temporary file, relay folder and record hash are not taken over.
    m_temporaryId = source->m_temporaryId;
    m_folderId = source->m_folderId;
    m_status = source->m_status;
    m_uid = source->m_uid;
    // Sharing the parent means that the copy is deleted with it, unless it is deleted earlier.
    setParent(source->parent());
}

void AMessage::CopyCommonData(const AMessage* source)
{
    if (!source || source == this)
        return;
    m_id = source->m_id;
    m_unread = source->m_unread;
    m_dateCreated = source->m_dateCreated;
    m_dateModified = source->m_dateModified;
    m_dateReceived = source->m_dateReceived;
    m_sender = source->m_sender;
    m_to = source->m_to;
    m_cc = source->m_cc;
}

void AMessage::SetUnread(bool unread)
{
    // Setting the same value again sends no signal and does not reach the folder.
    if (m_unread == unread)
        return;
    m_unread = unread;
    emitAndRelay([&] { emit Changed_Unread(this); },
                 [&](CMessageFolder& folder) { folder.MessageChanged_Unread(this); });
}

template<typename Emit, typename Relay>
void AMessage::emitAndRelay(const Emit& emitSignal, const Relay& relay)
{
    // Remembered before emitting, so that the check afterwards can tell whether a receiver moved
    // the message to another folder or out of this one.
    CMessageFolder* const folder = mp_relayFolder;
    if (!folder) {
        emitSignal();
        return;
    }
    // Turns null if a receiver deletes the message. It must be tested first below, since the other
    // conditions read members. As the message may be gone on return, callers touch nothing of it
    // afterwards.
    const QPointer<AMessage> self(this);
    emitSignal();
    if (self && !signalsBlocked() && mp_relayFolder == folder)
        relay(*folder);
}

void AMessage::NotifyContentChanged()
{
    emitAndRelay([&] { emit Changed_Content(this); },
                 [&](CMessageFolder& folder) { folder.MessageChanged_Content(this); });
}

void AMessage::RequestSave(QWidget* parent)
{
    // The parent widget reaches only the receivers of the signal; the folder is given just the
    // message.
    emitAndRelay([&] { emit Request_Save(this, parent); },
                 [&](CMessageFolder& folder) { folder.MessageRequest_Save(this); });
}

void AMessage::RequestSend(QWidget* parent)
{
    emitAndRelay([&] { emit Request_Send(this, parent); },
                 [&](CMessageFolder& folder) { folder.MessageRequest_Send(this); });
}

void AMessage::RequestReplace(AMessage* newMessage)
{
    emitAndRelay([&] { emit Request_Replace(this, newMessage); },
                 [&](CMessageFolder& folder) { folder.MessageRequest_Replace(this, newMessage); });
}

void AMessage::RequestDelete()
{
    // Nothing is deleted here, but a receiver or the folder may do so before this returns.
    emitAndRelay([&] { emit Request_Delete(this); },
                 [&](CMessageFolder& folder) { folder.MessageRequest_Delete(this); });
}

void AMessage::RequestMove(CMessageFolder* target)
{
    emitAndRelay([&] { emit Request_Move(this, target); },
                 [&](CMessageFolder& folder) { folder.MessageRequest_Move(this, target); });
}

bool AMessage::IsDraft() const
{
    // Goes by the folder alone; m_status plays no part.
    return m_folderId == phone::kFolderDrafts;
}

bool AMessage::IsInInbox() const
{
    return m_folderId == phone::kFolderInbox;
}

void AMessage::SetUidData(std::uint32_t length, const std::uint8_t* bytes)
{
    if (!bytes)
        return;
    // Copies the bytes, so the caller may release its buffer afterwards. A length of 0 with bytes
    // given empties the uid.
    m_uid = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length));
}

void AMessage::GetItemId(phone::CA_ITEM_ID* out) const
{
    if (!out)
        return;
    *out = phone::CA_ITEM_ID{};
    // A folder id of 0 is reported as the drafts folder, while m_folderId itself stays 0.
    out->folderId = m_folderId == 0 ? kDefaultFolder : m_folderId;
    out->temporaryId = m_temporaryId;
    out->uidLength = std::uint32_t(m_uid.size());
    // Points into m_uid's own buffer without copying, and is null for an empty uid.
    out->uid = m_uid.isEmpty() ? nullptr : reinterpret_cast<const std::uint8_t*>(m_uid.constData());
    out->status = phone::kMessageSending;
}

void AMessage::SetSender(const QString& address)
{
    SetSender(CContactInfo(address, nullptr));
}

void AMessage::SetSender(const CContactInfo& sender)
{
    m_sender = sender;
    // Links the stored record, not the argument, which is const. No Changed_Content is emitted;
    // that is left to the caller.
    CMessageUtils::RelinkContact(&m_sender, this);
}

QList<CContactInfo>* AMessage::RecipientList(int list)
{
    // The cast is sound because this overload runs only on a message that is not const, so its
    // lists are not const either.
    return const_cast<QList<CContactInfo>*>(std::as_const(*this).RecipientList(list));
}

const QList<CContactInfo>* AMessage::RecipientList(int list) const
{
    if (list == ListTo)
        return &m_to;
    if (list == ListCc)
        return &m_cc;
    // ListBoth and unknown values end here too, so methods that rely on this lookup do nothing or
    // return an empty result for them. ClearRecipients and GetRecipients handle ListBoth
    // themselves.
    return nullptr;
}

void AMessage::ClearRecipients(int list)
{
    if (list == ListBoth || list == ListTo)
        m_to.clear();
    if (list == ListBoth || list == ListCc)
        m_cc.clear();
}

void AMessage::AddRecipient(int list, const QString& address)
{
    AddRecipient(list, CContactInfo(address, nullptr), false);
}

void AMessage::AddRecipient(int list, const CContactInfo& recipient, bool resolved)
{
    QList<CContactInfo>* recipients = RecipientList(list);
    if (recipient.IsEmpty() || !recipients)
        return;
    // Works on a copy, as looking up the contact changes the record. Recipients already in the
    // list are not searched for, so duplicates are kept.
    CContactInfo added = recipient;
    if (!resolved)
        CMessageUtils::RelinkContact(&added, this);
    recipients->append(added);
}

void AMessage::SetRecipientNumber(int list, const QString& address, int index)
{
    QList<CContactInfo>* recipients = RecipientList(list);
    // An index outside the list is ignored: with two recipients only 0 and 1 have an effect.
    if (recipients && index >= 0 && index < recipients->size())
        (*recipients)[index].SetNumber(address);
}

QList<CContactInfo> AMessage::GetRecipients(int list) const
{
    if (list == ListBoth)
        return m_to + m_cc;
    const QList<CContactInfo>* recipients = RecipientList(list);
    return recipients ? *recipients : QList<CContactInfo>();
}

QString AMessage::GetRecipientsString(int list) const
{
    const QList<CContactInfo>* recipients = RecipientList(list);
    if (!recipients)
        return {};
    QStringList names;
    for (const CContactInfo& recipient : *recipients)
        names.append(recipient.GetName());
    return names.join(u", ");
}

QString AMessage::GetRecipientsMultiLine(int list) const
{
    const QString line = GetRecipientsString(list);
    // 99 characters are returned unchanged, 100 are wrapped. The split is at white space, not at
    // commas, so a name of several words can be spread over two lines.
    if (line.size() < kLineLength)
        return line;
    static const QRegularExpression whiteSpace(u"\\s"_qs);
    return wrapWords(line.split(whiteSpace));
}

QPixmap AMessage::GetRecipientThumbnail(int list) const
{
    const QList<CContactInfo>* recipients = RecipientList(list);
    // A picture stands for one person, so none or several recipients give an empty pixmap.
    if (!recipients || recipients->size() != 1)
        return {};
    return recipients->first().GetThumbnail();
}

QString AMessage::GetDateTimeString() const
{
    if (!m_dateReceived.isValid())
        return QCoreApplication::translate("Label text", "No date given",
                                           "Label text: the message carries no date");
    return m_dateReceived.toString(CWindowsUtils::GetDateTimeFormat());
}

int AMessage::GetSizeInKilobytes()
{
    return CUtils::GetSizeInKilobytes(GetSize());
}

void AMessage::DeleteTempFile()
{
    if (!mp_context)
        return;
    mp_context->RemoveTempFile(m_tempFilePath);
    // Forgetting the path keeps a later call, such as the destructor's, from removing the same
    // file again. Without a context the path is kept.
    m_tempFilePath.clear();
}

QList<CContactInfo*> AMessage::AllContactRecords()
{
    QList<CContactInfo*> records{&m_sender};
    for (QList<CContactInfo>* list : {&m_to, &m_cc}) {
        // Going through an empty list for writing would have Qt allocate it anew, each time.
        if (list->isEmpty())
            continue;
        // Iterating for writing detaches a list that shares its data with a copy, so changes stay
        // within this message. The pointers hold only until a list is next changed.
        for (CContactInfo& recipient : *list)
            records.append(&recipient);
    }
    return records;
}

void AMessage::RefreshContacts()
{
    bool changed = false;
    // The |= makes the call for every record, even after one has changed; a short-circuiting ||
    // would leave the rest unlinked.
    for (CContactInfo* record : AllContactRecords())
        changed |= CMessageUtils::RelinkContact(record, this);
    if (changed)
        NotifyContentChanged();
}

void AMessage::UpdateContacts(int event, CContact* contact)
{
    if (ApplyContactsEvent(event, contact))
        NotifyContentChanged();
}

template<typename Apply>
bool AMessage::applyToContactRecords(const Apply& apply)
{
    // Every message is asked whenever the contacts are read again, so no list is made here.
    bool changed = apply(&m_sender);
    // Sender, To and Cc are visited in the same order as in AllContactRecords, and every record
    // gets its call whatever the earlier ones returned.
    for (QList<CContactInfo>* list : {&m_to, &m_cc}) {
        if (list->isEmpty())
            continue; // as in AllContactRecords
        for (CContactInfo& recipient : *list)
            changed |= apply(&recipient);
    }
    return changed;
}

bool AMessage::ApplyContactsEvent(int event, CContact* contact)
{
    return applyToContactRecords([&](CContactInfo* record) {
        return CMessageUtils::ApplyContactsEvent(this, record, event, contact);
    });
}

bool AMessage::LinkContacts(CContactManager* contacts)
{
    return applyToContactRecords(
        [&](CContactInfo* record) { return CMessageUtils::RelinkContact(record, contacts); });
}

bool AMessage::LoadCommonData(std::uint32_t info, const void* date, std::uint32_t folderId)
{
    // The date must point to a CA_DATE_RECORD and not be null, since it is cast unchecked. Type
    // and unread state are both unpacked from info. m_status is not touched, and m_unread is set
    // without a signal.
    m_folderId = folderId;
    m_messageType = std::int32_t(phone::messageTypeOf(info));
    m_dateReceived = CUtils::FromCADate(*static_cast<const phone::CA_DATE_RECORD*>(date));
    m_unread = phone::messageStatusOf(info) == phone::kMessageUnread;
    return true;
}

void AMessage::CreateNewUuid()
{
    m_id = newMessageId();
}

bool AMessage::IsSameReadAs(const AMessage& other) const
{
    // Both must come from records, so a message created in the view never matches. The unread flag
    // is compared besides the hash because SetUnread changes it without updating the hash: a
    // message marked read here differs from a new read that still says unread.
    return m_loadedFromRecord && other.m_loadedFromRecord && m_recordHash == other.m_recordHash
           && m_dateReceived.offsetFromUtc() == other.m_dateReceived.offsetFromUtc()
           && metaObject() == other.metaObject() && m_folderId == other.m_folderId
           && m_temporaryId == other.m_temporaryId && m_status == other.m_status
           && m_uid == other.m_uid && m_unread == other.m_unread;
}

template<typename Record>
void AMessage::RememberRecord(const Record& record)
{
    // A template, as the two record types share these field names but no common base is needed.
    m_recordHash = hashOfRecord(record.info, record.date, record.addresses, record.addressCount,
                                record.data, record.dataLength);
    m_loadedFromRecord = true;
}

bool AMessage::LoadData(const phone::CA_MMS_DATA* record, std::uint32_t folderId)
{
    if (!record)
        return false;
    // Addresses and data count towards the hash here but are not put into the message; only the
    // common members are filled.
    RememberRecord(*record);
    return LoadCommonData(record->info, &record->date, folderId);
}

bool AMessage::LoadData(const phone::CA_DATA_MSG* record, std::uint32_t folderId)
{
    if (!record)
        return false;
    RememberRecord(*record);
    LoadCommonData(record->info, &record->date, folderId);
    for (int index = 0; index < record->addressCount; ++index) {
        // A missing array or address becomes an empty string, so the loop still runs addressCount
        // times.
        const char16_t* text = record->addresses ? record->addresses[index].address : nullptr;
        const QString address = text ? QString::fromUtf16(text) : QString();
        if (m_messageType == phone::kMessageReceived) {
            // Each address replaces the one before, so the last one stays as sender. It is set
            // without a contact lookup, which RefreshContacts or LinkContacts can do later.
            m_sender = CContactInfo(address, nullptr);
        } else if (m_messageType == phone::kMessageOutgoing) {
            // Clearing at the first address keeps a repeated load from doubling the recipients.
            // With no addresses the old list stays, and Cc is left alone in any case.
            if (index == 0)
                m_to.clear();
            AddRecipient(ListTo, address);
        }
    }
    return true;
}
