/*
 * Fills a store with numbered sample items, and turns messages described in JSON into MessageData
 * with the store's own property identifiers. For samples, seedProfile lets a Seeder make each item
 * and hands it to addMessage, which stamps, numbers and writes it. For described messages,
 * messageByName walks the message, its recipients and its attachments, and propertiesByName
 * resolves each key through taggedKey. That second path writes no message; storing the result is
 * up to the caller. Both paths may register new named properties in the store, and these stay even
 * when a later step fails.
 */
#include "seeding.h"

#include "platform/guid.h"

#include "mapi/api/codes.h"
#include "mapi/api/tags.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace mapistore {

namespace {

using namespace mapi;

// 3600 seconds of 10000000 ticks each.
constexpr std::int64_t kTicksPerHour = 36000000000;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
/// The Outlook item properties that the seeded items carry, by their set and number.
struct NamedTag
{
    const platform::Guid* set;
    std::int32_t number;
    // The type that the value is stored under. The value given to setNamed must be the variant's
    // alternative for it, because PropertyBag::set does not compare the two and writing the
    // message would fail on a mismatch.
    ULONG type;
};

constexpr NamedTag kEmail1Address{&PSETID_Address, PidLidEmail1EmailAddress, PT_UNICODE};
constexpr NamedTag kFileUnder{&PSETID_Address, PidLidFileUnder, PT_UNICODE};
constexpr NamedTag kAppointmentStart{&PSETID_Appointment, PidLidAppointmentStartWhole, PT_SYSTIME};
constexpr NamedTag kAppointmentEnd{&PSETID_Appointment, PidLidAppointmentEndWhole, PT_SYSTIME};
constexpr NamedTag kBusyStatus{&PSETID_Appointment, PidLidBusyStatus, PT_LONG};
constexpr NamedTag kLocation{&PSETID_Appointment, PidLidLocation, PT_UNICODE};
constexpr NamedTag kRecurring{&PSETID_Appointment, PidLidRecurring, PT_BOOLEAN};
constexpr NamedTag kAllDay{&PSETID_Appointment, PidLidAppointmentSubType, PT_BOOLEAN};
constexpr NamedTag kTaskDueDate{&PSETID_Task, PidLidTaskDueDate, PT_SYSTIME};
constexpr NamedTag kTaskStatus{&PSETID_Task, PidLidTaskStatus, PT_LONG};
constexpr NamedTag kNoteColour{&PSETID_Note, PidLidNoteColor, PT_LONG};

// Makes the sample items from their number alone, apart from the mails, which also depend on the
// time at which the seeder was built. It keeps a reference to the store, which must outlive it.
class Seeder
{
public:
    explicit Seeder(ProfileStore& store)
        : m_store(store)
        , m_now(currentFileTime())
    {}

    HRESULT add(FolderRole role, MessageData message)
    {
        // The folder is looked up by its role, so a profile whose folders have other names can be
        // seeded too.
        const FolderInfo* folder = m_store.folder(role);
        if (!folder)
            return MAPI_E_NOT_FOUND;
        std::uint64_t number = 0;
        return addMessage(m_store, *folder, std::move(message), number);
    }

    void setNamed(PropertyBag& bag, const NamedTag& tag, Value value)
    {
        // Asks the store to create the identifier if the name is new. When it gets 0, the property
        // is left out and the item is still made, without any sign of it to the caller.
        const ULONG id = m_store.namedPropertyId(*tag.set, MNID_ID, tag.number, {}, true);
        if (id)
            bag.set(id, {tag.type, std::move(value)});
    }

    // Number 7 gives "Given7 Family7", filed under "Family7, Given7", with the telephone number
    // "+4930000007".
    MessageData contact(int number)
    {
        MessageData message;
        PropertyBag& bag = message.properties;
        const QString given = u"Given%1"_qs.arg(number);
        const QString family = u"Family%1"_qs.arg(number);
        bag.setText(PR_MESSAGE_CLASS, u"IPM.Contact"_qs);
        bag.setText(PR_GIVEN_NAME, given);
        bag.setText(PR_SURNAME, family);
        bag.setText(PR_DISPLAY_NAME, given + u' ' + family);
        bag.setText(PR_SUBJECT, given + u' ' + family);
        bag.setText(PR_MOBILE_TELEPHONE_NUMBER, u"+4930%1"_qs.arg(number, 6, 10, QChar(u'0')));
        setNamed(bag, kEmail1Address, u"person%1@example.org"_qs.arg(number));
        setNamed(bag, kFileUnder, family + u", "_qs + given);
        return message;
    }

    // One meeting a day, each an hour long: number 1 runs from 09:00 to 10:00 UTC on 2027-01-05,
    // as only number 0 would fall on the first day itself.
    MessageData appointment(int number)
    {
        MessageData message;
        PropertyBag& bag = message.properties;
        const FileTime start{firstAppointment().ticks + number * kTicksPerDay};
        const FileTime end{start.ticks + kTicksPerHour};
        bag.setText(PR_MESSAGE_CLASS, u"IPM.Appointment"_qs);
        bag.setText(PR_SUBJECT, u"Meeting %1"_qs.arg(number));
        bag.setTime(PR_START_DATE, start);
        bag.setTime(PR_END_DATE, end);
        // The same moments are stored again as named properties, so that a reader of either form
        // finds them; a change to one pair must be made to the other.
        setNamed(bag, kAppointmentStart, start);
        setNamed(bag, kAppointmentEnd, end);
        setNamed(bag, kBusyStatus, std::int32_t(2));
        // The rooms repeat after ten meetings: number 10 is in "Room 0" and number 11 in "Room 1".
        setNamed(bag, kLocation, u"Room %1"_qs.arg(number % 10));
        setNamed(bag, kRecurring, false);
        setNamed(bag, kAllDay, false);
        return message;
    }

    MessageData task(int number)
    {
        MessageData message;
        PropertyBag& bag = message.properties;
        bag.setText(PR_MESSAGE_CLASS, u"IPM.Task"_qs);
        bag.setText(PR_SUBJECT, u"Task %1"_qs.arg(number));
        // Due at midnight UTC, number 1 on 2027-01-05.
        setNamed(bag, kTaskDueDate, FileTime{firstDay().ticks + number * kTicksPerDay});
        setNamed(bag, kTaskStatus, std::int32_t(0));
        return message;
    }

    MessageData note(int number)
    {
        MessageData message;
        PropertyBag& bag = message.properties;
        bag.setText(PR_MESSAGE_CLASS, u"IPM.StickyNote"_qs);
        bag.setText(PR_SUBJECT, u"Note %1"_qs.arg(number));
        // The first line of the text repeats the subject. One call of arg fills in both places, as
        // it replaces every occurrence of the lowest mark.
        bag.setText(PR_BODY, u"Note %1\r\nThe text of note %1."_qs.arg(number));
        setNamed(bag, kNoteColour, std::int32_t(3));
        return message;
    }

    MessageData mail(int number)
    {
        MessageData message;
        PropertyBag& bag = message.properties;
        // Higher numbers are older: message 1 came an hour before the seeder was built, message 24
        // a day before.
        const FileTime delivered{m_now.ticks - number * kTicksPerHour};
        bag.setText(PR_MESSAGE_CLASS, u"IPM.Note"_qs);
        bag.setText(PR_SUBJECT, u"Message %1"_qs.arg(number));
        bag.setText(PR_BODY, u"The text of message %1."_qs.arg(number));
        bag.setText(PR_SENDER_NAME, u"Sender %1"_qs.arg(number));
        bag.setText(PR_SENDER_EMAIL_ADDRESS, u"sender%1@example.org"_qs.arg(number));
        bag.setText(PR_SENDER_ADDRTYPE, u"SMTP"_qs);
        bag.setText(PR_SENT_REPRESENTING_NAME, u"Sender %1"_qs.arg(number));
        bag.setText(PR_SENT_REPRESENTING_EMAIL_ADDRESS, u"sender%1@example.org"_qs.arg(number));
        bag.setText(PR_SENT_REPRESENTING_ADDRTYPE, u"SMTP"_qs);
        bag.setTime(PR_CLIENT_SUBMIT_TIME, delivered);
        bag.setTime(PR_MESSAGE_DELIVERY_TIME, delivered);
        // Set although it is 0, because addMessage marks a message without flags as read; this way
        // the seeded mails stay unread.
        bag.setLong(PR_MESSAGE_FLAGS, 0);
        Recipient recipient;
        recipient.rowId = 1;
        recipient.properties.setText(PR_DISPLAY_NAME, u"Kavrel User"_qs);
        recipient.properties.setText(PR_EMAIL_ADDRESS, u"user@example.org"_qs);
        recipient.properties.setText(PR_ADDRTYPE, u"SMTP"_qs);
        recipient.properties.setText(PR_SMTP_ADDRESS, u"user@example.org"_qs);
        recipient.properties.setLong(PR_RECIPIENT_TYPE, std::int32_t(MAPI_TO));
        message.recipients.push_back(std::move(recipient));
        return message;
    }

private:
    // A fixed day in UTC, so that appointments and tasks get the same times on each run and in
    // every time zone.
    static FileTime firstDay()
    {
        return fileTimeOfUnixMilliseconds(
            QDateTime(QDate(2027, 1, 4), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    }
    static FileTime firstAppointment() { return {firstDay().ticks + 9 * kTicksPerHour}; }

    ProfileStore& m_store;
    // Taken once, so that the mails lie exactly an hour apart however long the seeding takes.
    FileTime m_now;
};

/// A named property's key of a dump's form: "{set}#number/TYPE", or "{set}:name/TYPE" for one
/// named by a string.
std::optional<QString> taggedKey(ProfileStore& store, const QString& key)
{
    const qsizetype brace = key.indexOf(u'}');
    // The last slash is taken because a name may hold slashes itself: "{set}:a/b/001F" has the
    // name "a/b" and the type 001F.
    const qsizetype slash = key.lastIndexOf(u'/');
    const QChar mark = brace >= 0 && brace + 1 < key.size() ? key.at(brace + 1) : QChar();
    // A key without this form is passed on unchanged, as it may already be one of the store's own,
    // such as "0037001F"; propertiesByName has it checked afterwards.
    if (!key.startsWith(u'{') || (mark != u'#' && mark != u':'))
        return key;
    const std::optional<platform::Guid> set =
        platform::Guid::parse(key.left(brace + 1).toStdString());
    bool typed = false;
    const ULONG type = key.mid(slash + 1).toUInt(&typed, 16);
    // A key without a slash has -1 here and is refused by the comparison with the brace.
    if (!set || slash < brace || !typed)
        return std::nullopt;
    const QString named = key.mid(brace + 2, slash - brace - 2);
    ULONG id = 0;
    if (mark == u':') {
        id = store.namedPropertyId(*set, MNID_STRING, 0, named, true);
    } else {
        bool numbered = false;
        // Read as a decimal number, so "0x8005" is refused.
        const std::int32_t number = named.toInt(&numbered);
        if (!numbered)
            return std::nullopt;
        id = store.namedPropertyId(*set, MNID_ID, number, {}, true);
    }
    if (!id)
        return std::nullopt;
    // The form that PropertyBag reads, with both halves filled up to four digits: identifier
    // 0x8001 and type "1F" give "8001001F". Whether the store keeps the type is not checked here
    // but in PropertyBag::readingOf.
    return u"%1%2"_qs.arg(id, 4, 16, QChar(u'0')).arg(type, 4, 16, QChar(u'0')).toUpper();
}

} // namespace

// Replaces the creation and modification times that the message came with, while flags already set
// are kept. The number is handed out before the write, so it is set even when the result is a
// failure.
HRESULT addMessage(ProfileStore& store, const FolderInfo& folder, MessageData message,
                   std::uint64_t& number)
{
    const FileTime now = currentFileTime();
    message.properties.setTime(PR_CREATION_TIME, now);
    message.properties.setTime(PR_LAST_MODIFICATION_TIME, now);
    if (!message.properties.contains(PROP_ID(PR_MESSAGE_FLAGS)))
        message.properties.setLong(PR_MESSAGE_FLAGS, std::int32_t(MSGFLAG_READ));
    // Has to follow the default flags, since it adjusts the attachment bit within them.
    keepDerivedProperties(message);
    number = store.newMessageNumber();
    return store.writeMessage(folder, number, message);
}

// Stops at the first property that cannot be read and reports its key as the caller wrote it, not
// as resolved, with whether the value was at fault. On success `unread` is left as it was.
std::optional<PropertyBag> propertiesByName(ProfileStore& store, const QJsonObject& properties,
                                            UnreadProperty* unread)
{
    QJsonObject tagged;
    for (auto property = properties.begin(); property != properties.end(); ++property) {
        const std::optional<QString> key = taggedKey(store, property.key());
        const PropertyReading reading =
            key ? PropertyBag::readingOf(*key, property.value()) : PropertyReading::UnknownKey;
        if (reading != PropertyReading::Read) {
            if (unread)
                *unread = {property.key(), reading == PropertyReading::UnfitValue};
            return std::nullopt;
        }
        tagged.insert(*key, property.value());
    }
    // Each entry has passed readingOf by now, so no property of the result is damaged.
    return PropertyBag::fromJson(tagged);
}

namespace {

// Declared ahead because messages and attachments call each other: an attachment may hold a
// message that has attachments again.
std::optional<MessageData> messageByNameAt(ProfileStore& store, const QJsonObject& given, int depth,
                                           UnreadProperty* unread);

std::optional<Attachment> attachmentByName(ProfileStore& store, const QJsonObject& given,
                                           ULONG number, int depth, UnreadProperty* unread)
{
    std::optional<PropertyBag> properties =
        propertiesByName(store, given.value(u"properties").toObject(), unread);
    if (!properties)
        return std::nullopt;
    Attachment attachment{number, std::move(*properties), nullptr};
    if (!given.contains(u"message"))
        return attachment;
    // The outermost message has depth 0 and each embedded one a depth higher, which bounds the
    // recursion. A refusal here leaves `unread` untouched, so a caller can get none without a
    // property to blame.
    if (depth >= kMaxEmbeddingDepth || !given.value(u"message").isObject())
        return std::nullopt;
    std::optional<MessageData> embedded =
        messageByNameAt(store, given.value(u"message").toObject(), depth + 1, unread);
    if (!embedded)
        return std::nullopt;
    attachment.embedded = std::make_shared<MessageData>(std::move(*embedded));
    // Set after the given properties, so it overrides any other method that they name.
    attachment.properties.setLong(PR_ATTACH_METHOD, std::int32_t(ATTACH_EMBEDDED_MSG));
    return attachment;
}

std::optional<MessageData> messageByNameAt(ProfileStore& store, const QJsonObject& given, int depth,
                                           UnreadProperty* unread)
{
    std::optional<PropertyBag> properties =
        propertiesByName(store, given.value(u"properties").toObject(), unread);
    if (!properties)
        return std::nullopt;
    MessageData message;
    message.properties = std::move(*properties);
    for (const QJsonValue& value : given.value(u"recipients").toArray()) {
        std::optional<PropertyBag> row =
            propertiesByName(store, value.toObject().value(u"properties").toObject(), unread);
        // A row that is not an object reads as one without properties above, so it has to be
        // refused here by its kind.
        if (!value.isObject() || !row)
            return std::nullopt;
        message.recipients.push_back({message.nextRowId(), std::move(*row)});
    }
    for (const QJsonValue& value : given.value(u"attachments").toArray()) {
        // Attachments are numbered by their position, from 0.
        std::optional<Attachment> attachment = attachmentByName(
            store, value.toObject(), ULONG(message.attachments.size()), depth, unread);
        if (!value.isObject() || !attachment)
            return std::nullopt;
        message.attachments.push_back(std::move(*attachment));
    }
    // The outermost message gets these from addMessage when it is stored. An embedded one never
    // passes through there, so it is completed here.
    if (depth > 0)
        keepDerivedProperties(message);
    return message;
}

} // namespace

std::optional<MessageData> messageByName(ProfileStore& store, const QJsonObject& message,
                                         UnreadProperty* unread)
{
    return messageByNameAt(store, message, 0, unread);
}

// Stops at the first item that cannot be added and returns its result; the items written before it
// stay in the store. A count of 0 or less adds none of that kind.
HRESULT seedProfile(ProfileStore& store, const SeedCounts& counts)
{
    Seeder seeder(store);
    struct Kind
    {
        int count;
        FolderRole role;
        // The method that makes one item from its number, so that a single loop serves all the
        // kinds.
        MessageData (Seeder::*make)(int);
    };
    const Kind kinds[] = {
        {counts.contacts, FolderRole::Contacts, &Seeder::contact},
        {counts.appointments, FolderRole::Calendar, &Seeder::appointment},
        {counts.tasks, FolderRole::Tasks, &Seeder::task},
        {counts.notes, FolderRole::Notes, &Seeder::note},
        {counts.mail, FolderRole::Inbox, &Seeder::mail},
    };
    for (const Kind& kind : kinds) {
        for (int number = 1; number <= kind.count; ++number) {
            const HRESULT added = seeder.add(kind.role, (seeder.*kind.make)(number));
            if (added != S_OK)
                return added;
        }
    }
    return S_OK;
}

} // namespace mapistore
