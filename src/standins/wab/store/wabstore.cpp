/*
 * Keeps an address book as two contacts folders, with one JSON file per entry named after its
 * identifier. Saving gives a new entry its identifier and times and writes it with a checksum;
 * loading and listing both read through loadFile, which uses the checksum to notice files changed
 * by other means. Nothing is cached, so each call sees the folder as it is. A listing fails rather
 * than leave out what it cannot read.
 */
#include "wabstore.h"

#include "mapi/store/storefile.h"

#include "platform/folders.h"
#include "platform/registry.h"

#include "wab/wabapi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUuid>

namespace wabstore {

using namespace mapi;
using mapistore::failWith;
using mapistore::FileTime;
using mapistore::namedAs;

namespace {

const QString kFormat = u"Address book entry"_qs;
// Both pathOf and the filter in list use this suffix; files with another name are no entries and
// are passed over.
const QString kSuffix = u".wabentry"_qs;
/// Entry identifiers: four flag bytes, a kind byte and, for an entry, sixteen of its own.
constexpr char kContainerKind = 'C';
constexpr char kEntryKind = 'E';
// This makes 21 bytes, against 5 for the container, which has no bytes of its own.
constexpr int kEntryIdSize = 4 + 1 + 16;

// Taken over the compact text of the properties and not over the file's bytes, so a file that was
// only indented differently still matches.
QByteArray checksumOf(const QByteArray& properties)
{
    return QCryptographicHash::hash(properties, QCryptographicHash::Sha256).toHex();
}

// QJsonObject keeps its keys sorted, so equal properties give equal text, and with it the same
// checksum, in whatever order they were set.
QByteArray propertyText(const PropertyBag& properties)
{
    return QJsonDocument(properties.toJson()).toJson(QJsonDocument::Compact);
}

/// An address book is made with both its contacts folders, so that one of them missing later is
/// one that went; its folder may hold other files before, the settings of its faults among them.
void makeAddressBook(const QString& root)
{
    // mkpath also makes the missing parents and leaves a folder that exists as it is.
    for (const bool identity : {true, false})
        QDir().mkpath(contactsFolder(root, identity));
}

bool addressBookMade(const QString& root)
{
    // One of the two is enough: the book then counts as made, and list reports the other as gone
    // instead of empty.
    return QFileInfo::exists(contactsFolder(root, true))
           || QFileInfo::exists(contactsFolder(root, false));
}

/// Why the entry file's bytes that do not decode are no entry, in words that name the file.
QString damageOf(const QString& path, const QByteArray& bytes)
{
    // Tested first, because an empty file would otherwise fail to parse and be called damaged.
    if (bytes.isEmpty())
        return namedAs(u"entry file"_qs, path, u"is empty"_qs);
    // Parsed again, since decode tells only that it failed and not at which step.
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return namedAs(u"entry file"_qs, path, u"is damaged or cut short"_qs);
    return namedAs(u"entry file"_qs, path, u"does not hold an address book entry"_qs);
}

} // namespace

QString defaultAddressBook()
{
    const QString kept =
        platform::Registry::user().string(wab::kDefaultAddressBookKey).value_or(QString());
    // A value that is missing and one that is empty both lead to the folder under the user's local
    // application data.
    return kept.isEmpty()
               ? platform::knownFolder(platform::Folder::LocalAppData) + u"/Address Book"_qs
               : kept;
}

void makeDefaultAddressBook()
{
    const QString place = defaultAddressBook();
    if (!addressBookMade(place))
        makeAddressBook(place);
    // Written only when there is no value at all, so a place that is already recorded is not
    // overwritten.
    if (!platform::Registry::user().string(wab::kDefaultAddressBookKey))
        platform::Registry::user().setString(wab::kDefaultAddressBookKey, {}, place);
}

// For "D:/Book" this gives "D:/Book/Identities/Main Identity" with `identity`, and "D:/Book/Shared
// Contacts" without.
QString contactsFolder(const QString& addressBook, bool identity)
{
    const QString root = addressBook.isEmpty() ? defaultAddressBook() : addressBook;
    return root + (identity ? u"/Identities/Main Identity"_qs : u"/Shared Contacts"_qs);
}

// The default is looked up once, so a later change in the registry does not move an open store.
// The folder is made from m_addressBook, which must therefore be declared before m_folder.
WabStore::WabStore(const QString& addressBook, bool identity)
    : m_addressBook(addressBook.isEmpty() ? defaultAddressBook() : addressBook)
    , m_folder(contactsFolder(m_addressBook, identity))
{}

QByteArray WabStore::containerId()
{
    return QByteArray(4, '\0') + kContainerKind;
}

// Looks at the shape only; whether such an entry exists is for load to find out.
bool WabStore::isContactId(const QByteArray& entryId)
{
    return entryId.size() == kEntryIdSize && entryId.startsWith(QByteArray(4, '\0') + kEntryKind);
}

QString WabStore::pathOf(const QByteArray& entryId) const
{
    // Skips the four flag bytes and the kind byte; the sixteen left give a name of 32 hex digits.
    // Callers check the shape first, as another length would give a wrong name.
    return m_folder + u'/' + QString::fromLatin1(entryId.mid(5).toHex()) + kSuffix;
}

QByteArray WabStore::encode(const PropertyBag& properties)
{
    const QByteArray text = propertyText(properties);
    QJsonObject file{{u"format"_qs, kFormat},
                     {u"properties"_qs, properties.toJson()},
                     {u"checksum"_qs, QString::fromLatin1(checksumOf(text))}};
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

// Gives nothing unless the bytes are a JSON object of this format whose properties carry a
// well-formed entry identifier. `edited` is set only on success and may be null.
std::optional<PropertyBag> WabStore::decode(const QByteArray& bytes, bool* edited)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || document.object().value(u"format"_qs).toString() != kFormat)
        return std::nullopt;
    std::optional<PropertyBag> properties =
        PropertyBag::fromJson(document.object().value(u"properties"_qs).toObject());
    if (!properties || !isContactId(properties->binary(PR_ENTRYID)))
        return std::nullopt;
    // The checksum is worked out again from the properties just read. A file without one counts as
    // edited.
    if (edited)
        *edited = checksumOf(propertyText(*properties))
                  != document.object().value(u"checksum"_qs).toString().toLatin1();
    return properties;
}

std::optional<PropertyBag> WabStore::loadFile(const QString& path, ListFailure* failure) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(failure, {mapi::MAPI_E_NO_ACCESS, path,
                                  namedAs(u"entry file"_qs, path, u"may not be read"_qs)});
    const QByteArray bytes = file.readAll();
    bool edited = false;
    std::optional<PropertyBag> properties = decode(bytes, &edited);
    if (!properties)
        return failWith(failure, {mapi::MAPI_E_CORRUPT_DATA, path, damageOf(path, bytes)});
    // The time stored in an edited file is out of date, so the file's own time takes its place.
    // Only the returned bag is changed; the file stays as it is until the next save.
    if (edited) {
        const QDateTime changed = QFileInfo(path).lastModified();
        properties->setTime(PR_LAST_MODIFICATION_TIME,
                            mapistore::fileTimeOfUnixMilliseconds(changed.toMSecsSinceEpoch()));
    }
    return properties;
}

std::optional<std::vector<PropertyBag>> WabStore::list(ListFailure* failure) const
{
    // An address book not made yet holds nobody; a folder that went from one, or that cannot be
    // listed, is not an empty address book.
    if (!addressBookMade(m_addressBook))
        return std::vector<PropertyBag>();
    const QFileInfo folder(m_folder);
    if (!folder.exists())
        return failWith(failure, {mapi::MAPI_E_NOT_FOUND, m_folder,
                                  namedAs(u"contacts folder"_qs, m_folder, u"is not there"_qs)});
    if (!(folder.isDir() && QDir(m_folder).isReadable()))
        return failWith(failure, {mapi::MAPI_E_NO_ACCESS, m_folder,
                                  namedAs(u"contacts folder"_qs, m_folder, u"may not be read"_qs)});
    std::vector<PropertyBag> entries;
    // Sorted by file name, that is by the hex digits of the identifier and not by the people's
    // names.
    const QStringList names =
        QDir(m_folder).entryList({u"*"_qs + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        std::optional<PropertyBag> entry = loadFile(m_folder + u'/' + name, failure);
        // One bad entry fails the whole listing, and `failure` names its file, so a caller does
        // not take a part for the whole.
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<PropertyBag> WabStore::load(const QByteArray& entryId) const
{
    if (!isContactId(entryId))
        return std::nullopt;
    std::optional<PropertyBag> entry = loadFile(pathOf(entryId));
    // The identifier within must agree with the file name, so a file copied under another entry's
    // name is not handed out as that entry.
    if (entry && entry->binary(PR_ENTRYID) != entryId)
        return std::nullopt;
    return entry;
}

// Changes the caller's bag as well as the file: it comes back with its identifier, type and times,
// so that the next save finds the same file.
mapi::HRESULT WabStore::save(PropertyBag& properties) const
{
    // Read once, so that a new entry has exactly the same creation and modification time.
    const FileTime now = mapistore::currentFileTime();
    if (!isContactId(properties.binary(PR_ENTRYID))) {
        properties.setBinary(PR_ENTRYID,
                             QByteArray(4, '\0') + kEntryKind + QUuid::createUuid().toRfc4122());
        properties.setTime(PR_CREATION_TIME, now);
    }
    if (!properties.number(PR_OBJECT_TYPE))
        properties.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_MAILUSER));
    properties.setTime(PR_LAST_MODIFICATION_TIME, now);
    // A new book gets both folders before the line below. Making only this store's folder would
    // mark the book as made, and listing the other one would then fail as gone.
    if (!addressBookMade(m_addressBook))
        makeAddressBook(m_addressBook);
    // In a book made earlier, this brings back a contacts folder that has since been removed.
    QDir().mkpath(m_folder);
    return mapistore::replaceStoreFile(pathOf(properties.binary(PR_ENTRYID)), encode(properties));
}

bool WabStore::remove(const QByteArray& entryId) const
{
    // The shape is checked before a path is made of it, so the container's identifier or a
    // malformed one gives false and touches no file.
    return isContactId(entryId) && mapistore::removeStoreFile(pathOf(entryId));
}

} // namespace wabstore
