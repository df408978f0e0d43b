#include "virtualphone/content/items.h"

#include <algorithm>
#include <cstring>

namespace virtualphone {
namespace {

using namespace phone;

std::uint32_t categoryOf(std::uint32_t subType)
{
    if (subType < field::kGeneralPhone)
        return kCategoryPersonal;
    if (subType < field::kGeneralAddress)
        return kCategoryNumber;
    return subType < field::kNotes ? kCategoryAddress : kCategoryGeneral;
}

bool fitsCount(std::size_t count)
{
    return count <= kMaxFieldCount;
}

bool contactFitsRecord(const Contact& contact)
{
    const auto fits = [&](std::uint32_t category) {
        return fitsCount(std::ranges::count(contact.fields, category, &Field::category));
    };
    return fits(kCategoryPersonal) && fits(kCategoryNumber) && fits(kCategoryAddress)
           && fits(kCategoryGeneral);
}

} // namespace

Feature featureOf(Kind kind)
{
    switch (kind) {
    case Kind::Contact:
        return Contacts;
    case Kind::CalendarEntry:
        return Calendar;
    case Kind::TextMessage:
        return TextMessages;
    case Kind::MultimediaMessage:
        return MultimediaMessages;
    case Kind::Group:
        return Groups;
    case Kind::Note:
        return Notes;
    case Kind::Bookmark:
        return Bookmarks;
    case Kind::Email:
        return Mail;
    }
    return Feature(0);
}

namespace {

constexpr std::pair<std::uint32_t, QStringView> kEmailFolders[] = {{kEmailInbox, u"Inbox"},
                                                                   {kEmailOutbox, u"Outbox"},
                                                                   {kEmailDraft, u"Draft"},
                                                                   {kEmailSent, u"Sent"}};

} // namespace

QString emailFolderName(std::uint32_t folderId)
{
    for (const auto& [id, name] : kEmailFolders) {
        if (id == folderId)
            return name.toString();
    }
    return {};
}

QString Field::text() const
{
    const auto* text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

QString textOf(const Fields& fields, std::uint32_t subType)
{
    const auto found = std::ranges::find(fields, subType, &Field::subType);
    return found == fields.end() ? QString() : found->text();
}

void Contact::add(std::uint32_t subType, Field::Value value)
{
    fields.push_back({categoryOf(subType), subType, std::move(value)});
}

QString Contact::displayName() const
{
    QStringList parts;
    for (const std::uint32_t subType : {field::kFirstName, field::kMiddleName, field::kLastName})
        parts.append(textOf(fields, subType));
    parts.removeAll(QString());

    QString name = parts.join(u' ');
    for (const std::uint32_t subType :
         {field::kName, field::kFormattedName, field::kNickname, field::kCompany}) {
        if (name.isEmpty())
            name = textOf(fields, subType);
    }
    return name;
}

QString dialledForm(QStringView number)
{
    return number.toString().toCaseFolded().removeIf(
        [](QChar character) { return QStringView(u" -().").contains(character); });
}

void CalendarEntry::add(std::uint32_t subType, Field::Value value)
{
    fields.push_back({kCategoryCalendar, subType, std::move(value)});
}

bool CalendarEntry::lastsWholeDays() const
{
    return type == kEntryBirthday || type == kEntryAnniversary || type == kEntryMemo;
}

CA_RECURRENCE_RECORD CalendarEntry::rule() const
{
    // The interval counts for a daily rule; for the others the word's step does, if it has one.
    CA_RECURRENCE_RECORD rule = recurrence;
    const std::uint32_t step = CA_RECURRENCE_RECORD::fromWord(recurrenceWord).interval;
    const bool stepIsCutInterval = step == (rule.interval & 0xFF);
    if (step != 0 && !stepIsCutInterval && (rule.type != kRepeatDaily || rule.interval == 0))
        rule.interval = step;
    if (rule.type != kRepeatNone)
        rule.interval = std::max(rule.interval, 1u);
    return rule;
}

void CalendarEntry::setRule(const CA_RECURRENCE_RECORD& rule)
{
    recurrence = rule;
    recurrenceWord = rule.toWord();
}

Message Message::fromText(const QString& text, std::uint32_t type, std::uint32_t status)
{
    const bool isPlain =
        std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < 0x80; });
    const std::uint32_t format = kContentText | (isPlain ? kEncodingSevenBit : kEncodingUnicode);
    return {.info = messageInfo(format, status, type),
            .data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)};
}

Message Message::fromMultimedia(const QByteArray& encoded, std::uint32_t type, std::uint32_t status)
{
    return {.isMultimedia = true,
            .info = messageInfo(kContentMultimedia | kEncodingUnicode, status, type),
            .data = encoded};
}

QString Message::text() const
{
    QString text(data.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), data.constData(), std::size_t(text.size()) * 2);
    while (text.endsWith(u'\0'))
        text.chop(1);
    return text;
}

void Message::setStatus(std::uint32_t status)
{
    info = (info & ~messageInfo(0, ~0u, 0)) | messageInfo(0, status, 0);
}

Kind kindOf(const Content& content)
{
    return std::visit(Overloaded{[](const Contact&) { return Kind::Contact; },
                                 [](const Group&) { return Kind::Group; },
                                 [](const CalendarEntry&) { return Kind::CalendarEntry; },
                                 [](const Message& message) {
                                     return message.isMultimedia ? Kind::MultimediaMessage
                                                                 : Kind::TextMessage;
                                 },
                                 [](const Note&) { return Kind::Note; },
                                 [](const Bookmark&) { return Kind::Bookmark; },
                                 [](const Email&) { return Kind::Email; }},
                      content);
}

bool fitsRecord(const Content& content)
{
    if (const auto* contact = std::get_if<Contact>(&content))
        return contactFitsRecord(*contact);
    if (const auto* entry = std::get_if<CalendarEntry>(&content))
        return fitsCount(entry->fields.size()) && fitsCount(entry->exceptions.size());
    if (const auto* message = std::get_if<Message>(&content))
        return fitsCount(message->addresses.size());
    return true;
}

} // namespace virtualphone
