#include "virtualphone/content/storedform.h"

#include <cstring>
#include <tuple>

namespace virtualphone {
namespace {

template<typename Type, typename Plain>
concept Is = std::same_as<std::remove_const_t<Type>, Plain>;

// The stored members of each type, in their stored order.

auto members(Is<Picture> auto& picture)
{
    return std::tie(picture.format, picture.data);
}

auto members(Is<PostalAddress> auto& address)
{
    return std::tie(address.poBox, address.extension, address.street, address.city, address.state,
                    address.postalCode, address.country);
}

auto members(Is<Impp> auto& impp)
{
    return std::tie(impp.first, impp.second, impp.address);
}

auto members(Is<std::monostate> auto&)
{
    return std::tie();
}

auto members(Is<Field> auto& field)
{
    return std::tie(field.category, field.subType, field.source, field.value);
}

auto members(Is<Contact> auto& contact)
{
    return std::tie(contact.fields);
}

auto members(Is<Group> auto& group)
{
    return std::tie(group.name);
}

auto members(Is<CalendarEntry> auto& entry)
{
    return std::tie(entry.type, entry.start, entry.end, entry.alarmState, entry.alarm,
                    entry.recurrenceWord, entry.recurrence, entry.recurrenceEnd, entry.exceptions,
                    entry.fields);
}

auto members(Is<MessageAddress> auto& address)
{
    return std::tie(address.address, address.info);
}

auto members(Is<Message> auto& message)
{
    return std::tie(message.isMultimedia, message.info, message.addresses, message.date,
                    message.data);
}

auto members(Is<Note> auto& note)
{
    return std::tie(note.text, note.modified);
}

auto members(Is<Bookmark> auto& bookmark)
{
    return std::tie(bookmark.title, bookmark.url, bookmark.isFolder, bookmark.parent);
}

auto members(Is<Attachment> auto& attachment)
{
    return std::tie(attachment.name, attachment.mimeType, attachment.data);
}

auto members(Is<Email> auto& email)
{
    return std::tie(email.isRead, email.from, email.to, email.cc, email.subject, email.body,
                    email.date, email.attachments);
}

/// Numbers, and records of numbers without gaps, are stored as they lie in memory.
template<typename Type>
concept Plain = std::has_unique_object_representations_v<Type>;

static_assert(Plain<Date> && sizeof(Date) == 20);
static_assert(Plain<phone::CA_RECURRENCE_RECORD> && sizeof(phone::CA_RECURRENCE_RECORD) == 20);

template<typename Type>
concept Sequence = std::ranges::contiguous_range<Type>;

template<typename Type>
concept Choice = requires(Type value)
{
    value.valueless_by_exception();
};

template<typename Type>
void write(QByteArray& out, const Type& value)
{
    if constexpr (Plain<Type>) {
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
    } else if constexpr (Is<Type, QString> || Is<Type, QByteArray>) {
        write(out, std::uint32_t(value.size()));
        out.append(reinterpret_cast<const char*>(value.data()),
                   value.size() * sizeof *value.data());
    } else if constexpr (Sequence<Type>) {
        write(out, std::uint32_t(value.size()));
        for (const auto& element : value)
            write(out, element);
    } else if constexpr (Choice<Type>) {
        write(out, std::uint8_t(value.index()));
        std::visit([&](const auto& chosen) { write(out, chosen); }, value);
    } else {
        std::apply([&](const auto&... member) { (write(out, member), ...); }, members(value));
    }
}

bool readBytes(QByteArrayView& in, void* target, std::size_t size)
{
    if (size > std::size_t(in.size()))
        return false;
    std::memcpy(target, in.data(), size);
    in = in.sliced(qsizetype(size));
    return true;
}

template<std::size_t index = 0, Choice Variant>
bool selectAlternative(Variant& variant, std::size_t wanted)
{
    if constexpr (index < std::variant_size_v<Variant>) {
        if (index != wanted)
            return selectAlternative<index + 1>(variant, wanted);
        variant.template emplace<index>();
        return true;
    }
    return false;
}

template<typename Type>
bool read(QByteArrayView& in, Type& value)
{
    if constexpr (Is<Type, bool>) {
        std::uint8_t byte = 0;
        const bool isRead = read(in, byte);
        value = byte != 0;
        return isRead;
    } else if constexpr (Plain<Type>) {
        return readBytes(in, &value, sizeof value);
    } else if constexpr (Sequence<Type>) {
        std::uint32_t count = 0;
        if (!read(in, count) || count > in.size())
            return false;
        value.resize(count);
        if constexpr (Is<Type, QString> || Is<Type, QByteArray>)
            return readBytes(in, value.data(), count * sizeof *value.data());
        else
            return std::ranges::all_of(value, [&](auto& element) { return read(in, element); });
    } else if constexpr (Choice<Type>) {
        std::uint8_t index = 0;
        return read(in, index) && selectAlternative(value, index)
               && std::visit([&](auto& chosen) { return read(in, chosen); }, value);
    } else {
        return std::apply([&](auto&... member) { return (read(in, member) && ...); },
                          members(value));
    }
}

} // namespace

QByteArray toStoredForm(const Content& content)
{
    QByteArray bytes;
    write(bytes, content);
    return bytes;
}

std::optional<Content> fromStoredForm(const QByteArray& bytes)
{
    QByteArrayView in = bytes;
    Content content;
    if (!read(in, content))
        return std::nullopt;
    return content;
}

} // namespace virtualphone
