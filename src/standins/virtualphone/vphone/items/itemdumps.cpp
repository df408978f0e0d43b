/*
 * Turns a phone's stored items into JSON rows. Each public function names the kinds it wants;
 * `dumpItems` gathers them within one reading of the store, sorts them by number, and lets the
 * `describe` overload for each content type build the row, to which it adds the uid. Folders and
 * calls are no items and have no uid, so they go straight through `dump`. A reading that fails
 * ends in a CommandError, not in a shorter list.
 */
#include "virtualphone/vphone/items/itemdumps.h"

#include "phone/api/calls.h"
#include "phone/api/conversions.h"
#include "virtualphone/content/itemstore.h"

namespace virtualphone {
namespace {

using namespace phone;

// An empty date becomes null. Otherwise the text is ISO 8601, and for a time that is not UTC the
// part from the "Z" on is cut off: "2024-05-01T00:00:00Z" becomes "2024-05-01T00:00:00". The clock
// time itself is not converted.
QJsonValue timeJson(const Date& date, bool isUtc = true)
{
    if (date.isEmpty())
        return {};
    const QString text = fromDateRecord(date).toString(Qt::ISODate);
    return isUtc ? text : text.section(u'Z', 0, 0);
}

// Gives each type that a field can hold its own JSON form; a new alternative in Field::Value needs
// a lambda here, or the visit does not compile. A field without a value becomes null.
QJsonValue toJson(const Field::Value& value)
{
    return std::visit(Overloaded{[](const QString& text) -> QJsonValue { return text; },
                                 [](const Date& date) -> QJsonValue {
                                     // A date in a field is written as its day alone, such as
                                     // "2024-05-01", unlike the times that `timeJson` writes.
                                     return fromDateRecord(date).date().toString(Qt::ISODate);
                                 },
                                 [](const Picture& picture) -> QJsonValue {
                                     // JSON strings hold text, not raw bytes, so the picture goes
                                     // out as Base64.
                                     return QString::fromLatin1(picture.data.toBase64());
                                 },
                                 [](const Impp& impp) -> QJsonValue { return impp.address; },
                                 [](std::uint32_t number) -> QJsonValue { return qint64(number); },
                                 [](std::monostate) -> QJsonValue { return {}; },
                                 [](const PostalAddress& address) -> QJsonValue {
                                     return QJsonObject{{"poBox", address.poBox},
                                                        {"extension", address.extension},
                                                        {"street", address.street},
                                                        {"city", address.city},
                                                        {"state", address.state},
                                                        {"postalCode", address.postalCode},
                                                        {"country", address.country}};
                                 }},
                      value);
}

// The place is unused, but the parameter stays: `dumpItems` calls all overloads with the same two
// arguments.
QJsonObject describe(const Contact& contact, const ItemPlace&)
{
    QJsonArray fields;
    for (const Field& field : contact.fields)
        fields.append(QJsonObject{{"category", qint64(field.category)},
                                  {"subType", qint64(field.subType)},
                                  {"value", toJson(field.value)}});
    // The fields keep their stored order, and repeated sub-types each get an entry, so two phone
    // numbers of one type both appear.
    return {{"name", contact.displayName()}, {"fields", fields}};
}

QJsonObject describe(const Group& group, const ItemPlace&)
{
    QJsonArray members;
    // Members are given by uid, which matches the "uid" of the rows that `dumpContacts` returns
    // for contacts.
    for (const GroupMember& member : group.members)
        members.append(QString::fromLatin1(member.uid));
    return {{"name", group.name}, {"members", members}};
}

QJsonObject describe(const CalendarEntry& entry, const ItemPlace& place)
{
    // The first field with this sub-type, or null when the entry has none. A further field with
    // the same sub-type is not shown.
    const auto valueOf = [&](std::uint32_t subType) {
        const auto found = std::ranges::find(entry.fields, subType, &Field::subType);
        return found == entry.fields.end() ? QJsonValue() : toJson(found->value);
    };
    QJsonArray exceptions;
    for (const Date& date : entry.exceptions)
        exceptions.append(timeJson(date));
    const CA_RECURRENCE_RECORD rule = entry.rule();
    // The recurrence object is written for entries that do not repeat too; its type then tells
    // them apart, and an empty end becomes null.
    const QJsonObject recurrence{{"type", qint64(rule.type)},
                                 {"interval", qint64(rule.interval)},
                                 {"weekdays", qint64(rule.weekdays)},
                                 {"weekOfMonth", qint64(rule.weekOfMonth)},
                                 {"end", timeJson(entry.recurrenceEnd)}};
    // Start and end lose their "Z" when the entry lasts whole days, since such a day belongs to no
    // zone: read as UTC, it could slip to the day before or after. Alarm, exceptions and the
    // recurrence's end keep theirs.
    return {{"id", place.number},
            {"type", qint64(entry.type)},
            {"subject", valueOf(field::kSubject)},
            {"location", valueOf(field::kLocation)},
            {"description", valueOf(field::kDescription)},
            {"priority", valueOf(field::kPriority)},
            {"status", valueOf(field::kTodoStatus)},
            {"start", timeJson(entry.start, !entry.lastsWholeDays())},
            {"end", timeJson(entry.end, !entry.lastsWholeDays())},
            {"alarmState", qint64(entry.alarmState)},
            {"alarm", timeJson(entry.alarm)},
            {"recurrence", recurrence},
            {"exceptions", exceptions}};
}

// The folder comes from the place, because the message itself does not carry it. Type and status
// are written as numbers.
QJsonObject describe(const Message& message, const ItemPlace& place)
{
    QJsonArray addresses;
    for (const MessageAddress& address : message.addresses)
        addresses.append(address.address);
    QJsonObject object{{"kind", message.isMultimedia ? "mms" : "sms"},
                       {"folder", qint64(place.folderId)},
                       {"type", qint64(message.type())},
                       {"status", qint64(message.status())},
                       {"addresses", addresses},
                       {"date", timeJson(message.date)}};
    // A multimedia message gives its whole encoded body as Base64 under "data"; a text message
    // gives "text" and "unicode" instead. Readers must look at "kind" before they expect either.
    if (message.isMultimedia) {
        object.insert(u"data", QString::fromLatin1(message.data.toBase64()));
    } else {
        object.insert(u"text", message.text());
        // `info` holds more than the encoding, so the other bits are masked off before the
        // comparison.
        object.insert(u"unicode", (message.info & kEncodingMask) == kEncodingUnicode);
    }
    return object;
}

QJsonObject describe(const Note& note, const ItemPlace&)
{
    return {{"text", note.text}, {"modified", timeJson(note.modified)}};
}

QJsonObject describe(const Bookmark& bookmark, const ItemPlace&)
{
    // The parent is a folder's item number, not its uid.
    return {{"title", bookmark.title},
            {"url", bookmark.url},
            {"isFolder", bookmark.isFolder},
            {"parent", bookmark.parent}};
}

// Unlike a message, a mail names its folder and its read status in words. Attachments carry their
// full data as Base64, so a row can grow large.
QJsonObject describe(const Email& email, const ItemPlace& place)
{
    QJsonArray attachments;
    for (const Attachment& attachment : email.attachments)
        attachments.append(QJsonObject{{"name", attachment.name},
                                       {"mimeType", attachment.mimeType},
                                       {"data", QString::fromLatin1(attachment.data.toBase64())}});
    return {{"folder", emailFolderName(place.folderId)},
            {"status", email.isRead ? "READ" : "UNREAD"},
            {"from", email.from},
            {"to", QJsonArray::fromStringList(email.to)},
            {"cc", QJsonArray::fromStringList(email.cc)},
            {"subject", email.subject},
            {"body", email.body},
            {"date", timeJson(email.date)},
            {"attachments", attachments}};
}

// Runs `addRows` within one reading of the store, so that all rows come from the same reading. The
// array is built inside and handed out only when the reading succeeds.
QJsonArray dump(const PhoneState& phone,
                const std::function<void(ItemStore&, QJsonArray&)>& addRows)
{
    ItemStore store(phone.serial);
    const auto rows = store.reading([&] {
        QJsonArray result;
        addRows(store, result);
        return result;
    });
    if (!rows)
        throw CommandError(u"the phone's items cannot be read"_qs);
    return *rows;
}

// All kinds are read first and sorted together, so kinds mix by number: text messages 2 and 5 and
// multimedia message 3 come out as 2, 3, 5.
QJsonArray dumpItems(const PhoneState& phone, std::initializer_list<Kind> kinds)
{
    return dump(phone, [&](ItemStore& store, QJsonArray& rows) {
        std::vector<Item> items;
        for (const Kind kind : kinds)
            std::ranges::move(store.all(kind), std::back_inserter(items));
        std::ranges::sort(items, {}, [](const Item& item) { return item.place.number; });

        for (const Item& item : items) {
            // The visit picks the overload by the content's type at compile time, so a new type of
            // Content needs a `describe` of its own here.
            QJsonObject row = std::visit(
                [&](const auto& content) { return describe(content, item.place); }, item.content);
            // The uid is added in this one place, so the overloads need not know the store.
            row.insert(u"uid", QString::fromLatin1(store.uidOf(item.place.number)));
            rows.append(row);
        }
    });
}

} // namespace

QJsonArray dumpContacts(const PhoneState& phone)
{
    return dumpItems(phone, {Kind::Contact});
}

QJsonArray dumpGroups(const PhoneState& phone)
{
    return dumpItems(phone, {Kind::Group});
}

QJsonArray dumpCalendar(const PhoneState& phone)
{
    return dumpItems(phone, {Kind::CalendarEntry});
}

QJsonArray dumpMessages(const PhoneState& phone)
{
    // Both kinds share one list and one overload; "kind" in the row tells them apart.
    return dumpItems(phone, {Kind::TextMessage, Kind::MultimediaMessage});
}

QJsonArray dumpNotes(const PhoneState& phone)
{
    return dumpItems(phone, {Kind::Note});
}

QJsonArray dumpBookmarks(const PhoneState& phone)
{
    return dumpItems(phone, {Kind::Bookmark});
}

QJsonArray dumpEmail(const PhoneState& phone)
{
    return dumpItems(phone, {Kind::Email});
}

QJsonArray dumpFolders(const PhoneState& phone)
{
    return dump(phone, [](ItemStore& store, QJsonArray& rows) {
        for (const UserFolder& folder : store.userFolders())
            rows.append(QJsonObject{{"id", qint64(folder.id)}, {"name", folder.name}});
    });
}

// A state that the table lacks is shown as its number in text, so the row still has a "state".
QString callStateName(std::uint32_t state)
{
    static const QMap<std::uint32_t, QString> names = {
        {phone::kCallIncoming, "ringing"},    {phone::kCallWaiting, "waiting"},
        {phone::kCallConnected, "connected"}, {phone::kCallReleased, "released"},
        {phone::kCallRejected, "rejected"},   {phone::kCallMissed, "missed"},
    };
    return names.value(state, QString::number(state));
}

/// The calls made from the phone, then the last call that came in, with what became of it.
QJsonArray dumpCalls(const PhoneState& phone)
{
    QJsonArray rows = dump(phone, [](ItemStore& store, QJsonArray& rows) {
        for (const Call& call : store.calls())
            rows.append(
                QJsonObject{{"number", call.number}, {"time", call.time.toString(Qt::ISODate)}});
    });
    // The incoming call comes from the phone's state and not from its store, so it is added after
    // the reading, as the last row. An id of 0 means that there is none. This row has a name and a
    // state but no time.
    if (phone.call.id != 0)
        rows.append(QJsonObject{{"number", phone.call.number},
                                {"name", phone.call.name},
                                {"state", callStateName(phone.call.state)}});
    return rows;
}

} // namespace virtualphone
