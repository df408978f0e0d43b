#include "virtualphone/content/records.h"

#include "phone/api/conversions.h"
#include "virtualphone/content/fieldrecords.h"
#include "virtualphone/core/heap.h"

#include <algorithm>
#include <cstring>

namespace virtualphone {
namespace {

using namespace phone;

/// Sets a record's array and its count from `values`.
template<typename Value, typename Element, typename Count, typename Convert>
void fillArray(const std::vector<Value>& values, Element*& array, Count& count, Convert convert)
{
    count = Count(values.size());
    array = heap::newRecords<Element>(count);
    std::transform(values.begin(), values.begin() + count, array, convert);
}

// Contacts.

struct FieldList
{
    std::uint32_t category;
    std::uint8_t CA_DATA_CONTACT::*count;
    CA_FIELD_RECORD* CA_DATA_CONTACT::*fields;
};

constexpr FieldList kFieldLists[] = {
    {kCategoryPersonal, &CA_DATA_CONTACT::personalCount, &CA_DATA_CONTACT::personalFields},
    {kCategoryNumber, &CA_DATA_CONTACT::numberCount, &CA_DATA_CONTACT::numberFields},
    {kCategoryAddress, &CA_DATA_CONTACT::addressCount, &CA_DATA_CONTACT::addressFields},
    {kCategoryGeneral, &CA_DATA_CONTACT::generalCount, &CA_DATA_CONTACT::generalFields},
};

Content copy(const CA_DATA_CONTACT& record)
{
    Contact contact;
    for (const FieldList& list : kFieldLists) {
        for (const CA_FIELD_RECORD& field : elementsOf(record.*list.fields, record.*list.count)) {
            contact.fields.push_back(fromFieldRecord(field, contactValueKind(field.subType)));
            contact.fields.back().category = list.category;
        }
    }
    return contact;
}

void fill(const Contact& contact, CA_DATA_CONTACT& record)
{
    for (const FieldList& list : kFieldLists) {
        Fields fields;
        std::ranges::copy_if(contact.fields, std::back_inserter(fields),
                             [&](const Field& field) { return field.category == list.category; });
        fillArray(fields, record.*list.fields, record.*list.count, toFieldRecord);
    }
}

void release(CA_DATA_CONTACT& record)
{
    for (const FieldList& list : kFieldLists) {
        for (CA_FIELD_RECORD& field : elementsOf(record.*list.fields, record.*list.count))
            releaseFieldValue(field.value, contactValueKind(field.subType));
        heap::release(record.*list.fields);
    }
}

// Groups.

Content copy(const CA_DATA_CONTACT_GROUP& record)
{
    Group group{fromWide(record.name), {}};
    for (const GroupMemberRecord& member : elementsOf(record.members, record.memberCount)) {
        if (member.uid && member.uidLength > 0)
            group.members.push_back({fromBytes(member.uid, member.uidLength),
                                     fromBytes(member.extra.data(), member.extra.size())});
    }
    return group;
}

void fill(const Group& group, CA_DATA_CONTACT_GROUP& record)
{
    record.name = heap::copyText(group.name);
    fillArray(group.members, record.members, record.memberCount, [](const GroupMember& member) {
        GroupMemberRecord result{.uidLength = std::uint32_t(member.uid.size()),
                                 .uid = heap::copyBytes(member.uid)};
        std::ranges::copy(member.extra.left(result.extra.size()), result.extra.begin());
        return result;
    });
}

void release(CA_DATA_CONTACT_GROUP& record)
{
    for (GroupMemberRecord& member : elementsOf(record.members, record.memberCount))
        heap::release(member.uid);
    heap::release(record.members);
    heap::release(record.name);
}

// Calendar entries.

Content copy(const CA_CALENDAR_ENTRY& record)
{
    CalendarEntry entry{.type = record.type,
                        .start = normalized(record.start),
                        .end = normalized(record.end),
                        .alarmState = record.alarmState,
                        .alarm = normalized(record.alarm),
                        .recurrenceWord = record.recurrenceWord,
                        .recurrence = record.recurrence,
                        .recurrenceEnd = normalized(record.recurrenceEnd)};
    entry.recurrence.size = sizeof entry.recurrence;
    if (entry.recurrence.type == kRepeatNone)
        entry.recurrence = CA_RECURRENCE_RECORD::fromWord(entry.recurrenceWord);
    else if (entry.recurrenceWord == 0)
        entry.recurrenceWord = entry.recurrence.toWord();

    for (const Date& exception : elementsOf(record.exceptions, record.exceptionCount))
        entry.exceptions.push_back(normalized(exception));
    for (const CA_FIELD_RECORD& field : elementsOf(record.fields, record.fieldCount)) {
        entry.fields.push_back(
            fromFieldRecord(field, calendarValueKind(entry.type, field.subType)));
        entry.fields.back().category = kCategoryCalendar;
    }
    return entry;
}

void fill(const CalendarEntry& entry, CA_CALENDAR_ENTRY& record)
{
    record.type = entry.type;
    record.start = entry.start;
    record.end = entry.end;
    record.alarmState = entry.alarmState;
    record.alarm = entry.alarm;
    record.recurrenceWord = entry.recurrenceWord;
    record.recurrence = entry.recurrence;
    record.recurrenceEnd = entry.recurrenceEnd;
    fillArray(entry.exceptions, record.exceptions, record.exceptionCount, std::identity());
    fillArray(entry.fields, record.fields, record.fieldCount, toFieldRecord);
}

void release(CA_CALENDAR_ENTRY& record)
{
    for (CA_FIELD_RECORD& field : elementsOf(record.fields, record.fieldCount))
        releaseFieldValue(field.value, calendarValueKind(record.type, field.subType));
    heap::release(record.fields);
    heap::release(record.exceptions);
}

// Messages, whose two records have the same members.

template<typename Record>
concept MessageRecord = std::same_as<Record, CA_DATA_MSG> || std::same_as<Record, CA_MMS_DATA>;

template<MessageRecord Record>
Content copy(const Record& record)
{
    Message message{.isMultimedia = std::same_as<Record, CA_MMS_DATA>,
                    .info = record.info,
                    .date = normalized(record.date),
                    .data = fromBytes(record.data, record.dataLength)};
    for (const MessageAddressRecord& address : elementsOf(record.addresses, record.addressCount)) {
        if (address.address)
            message.addresses.push_back({fromWide(address.address), address.info});
    }
    return message;
}

void fill(const Message& message, MessageRecord auto& record)
{
    record.info = message.info;
    record.date = message.date;
    record.dataLength = std::uint32_t(message.data.size());
    record.data = heap::copyBytes(message.data);
    fillArray(message.addresses, record.addresses, record.addressCount, [](const auto& address) {
        return MessageAddressRecord{.info = address.info,
                                    .address = heap::copyText(address.address)};
    });
}

void release(MessageRecord auto& record)
{
    // Without a count the pointer is not ours: callers preset it to an element of their own.
    if (record.addressCount > 0) {
        for (MessageAddressRecord& address : elementsOf(record.addresses, record.addressCount))
            heap::release(address.address);
        heap::release(record.addresses);
    }
    heap::release(record.data);
}

/// What can be done to the record of one kind, without knowing its type.
struct RecordType
{
    Kind kind;
    std::uint32_t size;
    Content (*copyOut)(const void* record);
    void (*fillIn)(const Content& content, void* record);
    void (*reset)(void* record);
    void (*releaseBlocks)(void* record);
};

template<typename Item, typename Record>
constexpr RecordType recordType(Kind kind)
{
    return {kind,
            sizeof(Record),
            [](const void* record) { return copy(*static_cast<const Record*>(record)); },
            [](const Content& content, void* record) {
                fill(std::get<Item>(content), *static_cast<Record*>(record));
            },
            [](void* record) { *static_cast<Record*>(record) = Record(); },
            [](void* record) { release(*static_cast<Record*>(record)); }};
}

constexpr RecordType kRecordTypes[] = {
    recordType<Contact, CA_DATA_CONTACT>(Kind::Contact),
    recordType<Group, CA_DATA_CONTACT_GROUP>(Kind::Group),
    recordType<CalendarEntry, CA_CALENDAR_ENTRY>(Kind::CalendarEntry),
    recordType<Message, CA_DATA_MSG>(Kind::TextMessage),
    recordType<Message, CA_MMS_DATA>(Kind::MultimediaMessage),
};

const RecordType& typeOf(Kind kind)
{
    return *std::ranges::find(kRecordTypes, kind, &RecordType::kind);
}

std::uint32_t sizeOf(const void* record)
{
    std::uint32_t size = 0;
    if (record)
        std::memcpy(&size, record, sizeof size);
    return size;
}

} // namespace

bool isRecordOf(Kind kind, const void* record)
{
    return sizeOf(record) == typeOf(kind).size;
}

std::optional<Content> fromRecord(Kind kind, const void* record)
{
    if (!isRecordOf(kind, record))
        return std::nullopt;
    return typeOf(kind).copyOut(record);
}

void fillRecord(const Content& content, void* record)
{
    const RecordType& type = typeOf(kindOf(content));
    type.reset(record);
    type.fillIn(content, record);
}

void resetRecord(Kind kind, void* record)
{
    typeOf(kind).reset(record);
}

void releaseRecord(void* record)
{
    const auto type = std::ranges::find(kRecordTypes, sizeOf(record), &RecordType::size);
    if (type == std::end(kRecordTypes))
        return;
    type->releaseBlocks(record);
    type->reset(record);
}

void fillVersitRecord(const QByteArray& text, VersitRecord& record)
{
    record = {.dataLength = std::uint32_t(text.size()), .data = heap::copyBytes(text)};
}

void releaseVersitRecord(VersitRecord& record)
{
    heap::release(record.data);
    record.dataLength = 0;
}

} // namespace virtualphone
