#include "virtualphone/syncml/client/stores.h"

#include "phone/api/conversions.h"
#include "virtualphone/pellucar/versit/versit.h"

#include <QDateTime>

#include <algorithm>

namespace virtualphone::syncml {
namespace {

constexpr Store kStores[] = {
    {"Contacts", "./Contacts", Kind::Contact, Contacts, "text/x-vcard", "2.1", 0x000007},
    {"Calendar", "./Calendar", Kind::CalendarEntry, Calendar, "text/x-vcalendar", "1.0", 0x000006},
    {"Notes", "./Notes", Kind::Note, Notes, "text/plain", "1.0", 0x000003},
    {"Email", "./Email", Kind::Email, Mail, "application/vnd.omads-email+xml", "1.2", 0x000306},
    {"Bookmarks", "./Bookmarks", Kind::Bookmark, Bookmarks, "text/x-vbookmark", "1.0", 0x000000},
};

QByteArray noteData(const Note& note)
{
    QString text = note.text;
    text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\n', u"\r\n"_qs);
    return text.toUtf8();
}

Note noteOf(QByteArrayView data)
{
    QString text = QString::fromUtf8(data);
    text.replace(u"\r\n"_qs, u"\n"_qs);
    return Note{.text = text, .modified = phone::toDateRecord(QDateTime::currentDateTimeUtc())};
}

std::optional<Content> versitItem(Kind kind, QByteArrayView data)
{
    std::vector<Content> items = versit::readClassic(kind, data);
    if (items.size() != 1)
        return std::nullopt;
    return std::move(items.front());
}

} // namespace

std::span<const Store> stores()
{
    return kStores;
}

const Store* findStore(QByteArrayView name)
{
    // A server may name a store as a path below its own address.
    const QByteArrayView plain = name.startsWith("./") ? name.sliced(2) : name;
    const auto found = std::ranges::find_if(kStores, [&](const Store& store) {
        return plain.compare(store.name, Qt::CaseInsensitive) == 0;
    });
    return found == std::end(kStores) ? nullptr : found;
}

const Store* storeOfContentType(std::uint32_t contentType)
{
    const auto found = std::ranges::find(kStores, contentType, &Store::contentType);
    return found == std::end(kStores) ? nullptr : found;
}

const Store* storeOfLocalUri(QByteArrayView uri)
{
    const auto found = std::ranges::find(kStores, uri, &Store::localUri);
    return found == std::end(kStores) ? findStore(uri) : found;
}

QByteArray toData(const Store& store, const Content& content)
{
    switch (store.kind) {
    case Kind::Contact:
    case Kind::CalendarEntry:
        return versit::writeClassic(content);
    case Kind::Note:
        return noteData(std::get<Note>(content));
    default:
        return {};
    }
}

std::optional<Content> fromData(const Store& store, QByteArrayView data)
{
    switch (store.kind) {
    case Kind::Contact:
    case Kind::CalendarEntry:
        return versitItem(store.kind, data);
    case Kind::Note:
        return noteOf(data);
    default:
        return std::nullopt;
    }
}

} // namespace virtualphone::syncml
