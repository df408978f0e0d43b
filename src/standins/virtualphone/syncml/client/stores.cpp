/*
 * Maps the phone's kinds of items to the stores that a server syncs, and turns items into the
 * bytes that travel and back. A fixed table says which store a name, a path or a number means; the
 * row found then goes into typeOf(), toData() and fromData(), which choose the format by its kind
 * and, where it matters, by the protocol version and the form of notes. typeOf() and toData() have
 * to choose alike, since one labels the bytes that the other writes. Nothing is kept between calls
 * apart from the constant table.
 */
#include "virtualphone/syncml/client/stores.h"

#include "phone/api/conversions.h"
#include "virtualphone/pellucar/versit/versit.h"
#include "virtualphone/syncml/client/mail.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <algorithm>

namespace virtualphone::syncml {
namespace {

// The lookups below return pointers into this table, so a store can be passed by address for as
// long as the program runs. The order of the rows is the order of stores(). The type of notes here
// is that of plain text; typeOf() and typeVersionOf() put the vNote's in its place.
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
    // Pairs are folded to single line feeds first, or the second step would add another carriage
    // return to them: "a\r\nb\nc" gives "a\r\nb\r\nc".
    text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\n', u"\r\n"_qs);
    return text.toUtf8();
}

/// A server may break the lines of a plain-text note with the paragraph or line separator, and
/// end it with line ends of its own: a store that keeps each note as a text file adds one when it
/// writes the note and another when it sends it, so a note that came back as it arrived would
/// grow by two empty lines each time it passed. A note on the phone ends with its last line.
Note noteOf(QByteArrayView data)
{
    QString text = QString::fromUtf8(data);
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n');
    // Trailing ends of either sort go one at a time, so "Milk\r\n\r\n" leaves "Milk". Data of line
    // ends alone leaves an empty text, which is still a note.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return Note{.text = text, .modified = phone::toDateRecord(QDateTime::currentDateTimeUtc())};
}

/// The type of notes that travel as vNotes, as a SyncML server names it.
constexpr QByteArrayView kVNoteType = "text/vNote";
constexpr QByteArrayView kVNoteVersion = "1.1";

/// A note that a vNote gives, changed when it arrives where it gives no time of its own.
std::optional<Arrived> vNoteOf(QByteArrayView data, versit::Leftovers* leftovers)
{
    std::optional<Note> note = versit::readSyncNote(data, leftovers);
    if (!note)
        return std::nullopt;
    if (note->modified.isEmpty())
        note->modified = phone::toDateRecord(QDateTime::currentDateTimeUtc());
    return Arrived{std::move(*note)};
}

QByteArray escapedXml(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

/// A link as a vBookmark, a folder as an OMA DS folder object.
QByteArray bookmarkData(const Bookmark& bookmark)
{
    if (bookmark.isFolder)
        return "<Folder><name>" + escapedXml(bookmark.title) + "</name></Folder>";
    return "BEGIN:VBKM\r\nVERSION:1.0\r\nTITLE;CHARSET=UTF-8:" + bookmark.title.toUtf8()
           + "\r\nURL:" + bookmark.url.toUtf8() + "\r\nEND:VBKM\r\n";
}

// The title is the text of the first element called name, at whatever depth. Malformed XML ends
// the loop too, as the reader counts as at its end once it has met an error, and then there is no
// folder.
std::optional<Bookmark> folderOf(QByteArrayView data)
{
    QXmlStreamReader reader(data.toByteArray());
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"name")
            return Bookmark{.title = reader.readElementText().trimmed(), .isFolder = true};
    }
    return std::nullopt;
}

std::optional<Bookmark> bookmarkOf(QByteArrayView data)
{
    if (data.trimmed().startsWith("<"))
        return folderOf(data);
    Bookmark bookmark;
    for (const QByteArray& line : data.toByteArray().replace("\r\n", "\n").split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Only the first colon divides: "TITLE;CHARSET=UTF-8:News: today" has the name TITLE and
        // the value "News: today". Parameters are dropped, and the value is read as UTF-8 whatever
        // they say.
        const QByteArray head = line.first(colon);
        const QByteArray name =
            head.first(head.contains(';') ? head.indexOf(';') : head.size()).trimmed().toUpper();
        const QString value = QString::fromUtf8(line.sliced(colon + 1)).trimmed();
        if (name == "TITLE")
            bookmark.title = value;
        else if (name == "URL")
            bookmark.url = value;
    }
    // A link has to have an address, while its title may stay empty.
    if (bookmark.url.isEmpty())
        return std::nullopt;
    return bookmark;
}

// A replacement is read against the item held; new data has to hold exactly one item, so two cards
// in one piece give nothing rather than the first.
std::optional<Content> versitItem(Kind kind, QByteArrayView data, versit::Leftovers* leftovers,
                                  const Content* held)
{
    if (held)
        return versit::readReplacement(kind, data, *held, leftovers);
    std::vector<Content> items = versit::readClassic(kind, data, leftovers);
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

// The phone's own path is compared exactly; anything else goes to findStore(), which ignores case,
// so "./contacts" still finds the contacts. Null when neither knows it.
const Store* storeOfLocalUri(QByteArrayView uri)
{
    const auto found = std::ranges::find(kStores, uri, &Store::localUri);
    return found == std::end(kStores) ? findStore(uri) : found;
}

QByteArray typeOf(const Store& store, Version version, NoteForm notes)
{
    if (store.kind == Kind::Email && version == Version::V11)
        return "message/x-rfc822";
    if (store.kind == Kind::Note && notes == NoteForm::VNote)
        return kVNoteType.toByteArray();
    return store.type.toByteArray();
}

QByteArray typeVersionOf(const Store& store, NoteForm notes)
{
    if (store.kind == Kind::Note && notes == NoteForm::VNote)
        return kVNoteVersion.toByteArray();
    return store.typeVersion.toByteArray();
}

// Only a bookmark can be a folder here; for other content get_if() gives null and the store's own
// type holds.
QByteArray typeOf(const Store& store, const Item& item, Version version, NoteForm notes)
{
    const auto* bookmark = std::get_if<Bookmark>(&item.content);
    return bookmark && bookmark->isFolder ? kFolderType.toByteArray()
                                          : typeOf(store, version, notes);
}

// The item's content has to be of the store's kind, since std::get throws on another.
QByteArray toData(const Store& store, const Item& item, Version version, versit::TimeForm times,
                  NoteForm notes)
{
    switch (store.kind) {
    case Kind::Contact:
    case Kind::CalendarEntry:
        return versit::writeClassic(item.content, times);
    case Kind::Note:
        if (notes == NoteForm::VNote)
            return versit::writeSyncNote(std::get<Note>(item.content));
        return noteData(std::get<Note>(item.content));
    case Kind::Bookmark:
        return bookmarkData(std::get<Bookmark>(item.content));
    case Kind::Email: {
        const FiledEmail mail{std::get<Email>(item.content), item.place.folderId};
        return version == Version::V12 ? writeEmailObject(mail) : writeMessage(mail);
    }
    default:
        return {};
    }
}

// Only cards and calendar entries use `held`, and a plain-text note reports no leftovers. The
// folder is set for e-mail alone; other items keep the default root.
std::optional<Arrived> fromData(const Store& store, NoteForm notes, QByteArrayView data,
                                versit::Leftovers* leftovers, const Content* held)
{
    switch (store.kind) {
    case Kind::Contact:
    case Kind::CalendarEntry:
        if (std::optional<Content> item = versitItem(store.kind, data, leftovers, held))
            return Arrived{std::move(*item)};
        return std::nullopt;
    case Kind::Note:
        if (notes == NoteForm::VNote)
            return vNoteOf(data, leftovers);
        return Arrived{noteOf(data)};
    case Kind::Bookmark:
        if (std::optional<Bookmark> bookmark = bookmarkOf(data))
            return Arrived{std::move(*bookmark)};
        return std::nullopt;
    case Kind::Email:
        if (std::optional<FiledEmail> mail = readEmailObject(data))
            return Arrived{std::move(mail->email), mail->folder};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace virtualphone::syncml
