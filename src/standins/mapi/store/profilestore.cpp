/*
 * Keeps a mail profile as a folder on disk: a profile file that lists the mail folders, one
 * directory for each of them, and one file per message, named by its number. Opening loads the
 * folder list once; messages are read from disk on each call, and a message is found by looking
 * for its file in each folder. Entry identifiers are made from the store's identifier and a
 * number, and can be turned back into it. Named properties get their identifiers from their
 * position in a names file that programs share, which is reread when its stamp changes and
 * extended under a lock.
 */
#include "profilestore.h"

#include "storefile.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/guid.h"
#include "platform/namedlock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <mutex>

namespace mapistore {

namespace {

const QString kProfileFile = u"profile.json"_qs;
const QString kNamesFile = u"names.json"_qs;
const QString kMessageSuffix = u".msg"_qs;
constexpr int kFlagBytes = 4;
constexpr int kUidBytes = 16;
constexpr int kNumberBytes = 8;
// 28 bytes in all. entryIdOf builds identifiers in this layout and numberOf refuses any other
// length.
constexpr int kEntryIdBytes = kFlagBytes + kUidBytes + kNumberBytes;
/// Message numbers have the top bit set, so that they never meet a folder's number.
constexpr std::uint64_t kMessageNumberBit = 0x8000000000000000ull;

struct RoleName
{
    FolderRole role;
    const char16_t* key;
};

// Read in both directions, by keyOfRole when a profile is written and by roleOfKey when it is
// loaded. The keys are stored in profile files, so changing one makes existing folders lose their
// role.
constexpr std::array kRoleNames{
    RoleName{FolderRole::Root, u"root"},
    RoleName{FolderRole::Top, u"top"},
    RoleName{FolderRole::Inbox, u"inbox"},
    RoleName{FolderRole::Outbox, u"outbox"},
    RoleName{FolderRole::Drafts, u"drafts"},
    RoleName{FolderRole::SentItems, u"sent"},
    RoleName{FolderRole::DeletedItems, u"deleted"},
    RoleName{FolderRole::Contacts, u"contacts"},
    RoleName{FolderRole::Calendar, u"calendar"},
    RoleName{FolderRole::Tasks, u"tasks"},
    RoleName{FolderRole::Notes, u"notes"},
    RoleName{FolderRole::Other, u"other"},
};

QString keyOfRole(FolderRole role)
{
    for (const RoleName& entry : kRoleNames) {
        if (entry.role == role)
            return QString::fromUtf16(entry.key);
    }
    return u"other"_qs;
}

// An unknown key counts as Other, so a profile with a role this table lacks still loads.
FolderRole roleOfKey(const QString& key)
{
    for (const RoleName& entry : kRoleNames) {
        if (key == QStringView(entry.key))
            return entry.role;
    }
    return FolderRole::Other;
}

struct DefaultFolder
{
    FolderRole role;
    // Serves as both the directory on disk and the name shown.
    const char16_t* name;
    const char16_t* containerClass;
};

/// The folders of a new profile, numbered from 1 in this order; the first two are the store's
/// root and the top of its personal folders, the others lie below the top.
constexpr std::array kDefaultFolders{
    DefaultFolder{FolderRole::Root, u"Root", u""},
    DefaultFolder{FolderRole::Top, u"Top of Personal Folders", u""},
    DefaultFolder{FolderRole::Inbox, u"Inbox", u"IPF.Note"},
    DefaultFolder{FolderRole::Outbox, u"Outbox", u"IPF.Note"},
    DefaultFolder{FolderRole::Drafts, u"Drafts", u"IPF.Note"},
    DefaultFolder{FolderRole::SentItems, u"Sent Items", u"IPF.Note"},
    DefaultFolder{FolderRole::DeletedItems, u"Deleted Items", u"IPF.Note"},
    DefaultFolder{FolderRole::Contacts, u"Contacts", u"IPF.Contact"},
    DefaultFolder{FolderRole::Calendar, u"Calendar", u"IPF.Appointment"},
    DefaultFolder{FolderRole::Tasks, u"Tasks", u"IPF.Task"},
    DefaultFolder{FolderRole::Notes, u"Notes", u"IPF.StickyNote"},
};

// Pads to 16 upper-case digits, so that a number has just one file name: 3 becomes
// 0000000000000003.
QString hexOfNumber(std::uint64_t number)
{
    return u"%1"_qs.arg(number, 16, 16, QChar(u'0')).toUpper();
}

// None for text that is not hexadecimal or does not fit in 64 bits.
std::optional<std::uint64_t> numberOfHex(const QString& text)
{
    bool ok = false;
    const std::uint64_t number = text.toULongLong(&ok, 16);
    return ok ? std::optional(number) : std::nullopt;
}

// The mark between set and name keeps the two kinds apart: number 5 ends in "#5" and the name "5"
// ends in ":5". Both values of a string name are filled in by one arg call, so a percent sign in
// the name is not taken for a place to fill.
QString nameKey(const platform::Guid& set, ULONG kind, std::int32_t id, const QString& name)
{
    const QString guid = QString::fromStdString(set.toString());
    return kind == mapi::MNID_ID ? u"%1#%2"_qs.arg(guid).arg(id) : u"%1:%2"_qs.arg(guid, name);
}

// Mixes modification time and size, so that a change of size shows even when the time is the same.
// -1 stands for a file that is not there.
qint64 stampOf(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() ^ info.size() : -1;
}

QString joinedRecipients(const MessageData& message, ULONG type)
{
    QStringList names;
    for (const Recipient& recipient : message.recipients) {
        // A recipient without a type matches none of the kinds and is left out.
        if (recipient.properties.number(mapi::PR_RECIPIENT_TYPE) == std::int32_t(type))
            names << recipient.properties.text(mapi::PR_DISPLAY_NAME);
    }
    return names.join(u"; ");
}

/// Why a message file did not read as a message, as its reading answered.
QString unreadableWords(const QString& path, HRESULT result)
{
    if (result == mapi::MAPI_E_NO_ACCESS)
        return u"may not be read"_qs;
    if (result == mapi::MAPI_E_NOT_FOUND)
        return u"went while it was read"_qs;
    // An empty file fails to decode just as a damaged one does; only its size tells them apart.
    return QFileInfo(path).size() == 0 ? u"is empty"_qs : u"is damaged or cut short"_qs;
}

} // namespace

QString profilesFolder()
{
    return platform::knownFolder(platform::Folder::LocalAppData) + u"/MAPI Profiles"_qs;
}

// Each subfolder counts as a profile, whether or not it can be opened. Finding the default means
// opening profiles in name order until one says it is the default, so callers that don't need it
// can pass null and spare the reads.
QStringList profileNames(int* defaultIndex)
{
    QStringList names =
        QDir(profilesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (defaultIndex) {
        *defaultIndex = -1;
        for (int index = 0; index < names.size() && *defaultIndex < 0; ++index) {
            HRESULT result = mapi::S_OK;
            const std::shared_ptr<ProfileStore> store = ProfileStore::open(names[index], result);
            if (store && store->isDefault())
                *defaultIndex = index;
        }
    }
    return names;
}

std::shared_ptr<ProfileStore> ProfileStore::open(const QString& name, HRESULT& result)
{
    result = mapi::MAPI_E_LOGON_FAILED;
    // The name becomes one step of a path below the profiles folder, so an empty name, a slash and
    // the two dot names are refused.
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return nullptr;
    std::shared_ptr<ProfileStore> store(new ProfileStore);
    store->m_name = name;
    store->m_path = profilesFolder() + u'/' + name;
    // The reason from load() goes to the caller through result, and a store that was loaded only
    // in part is dropped.
    result = store->load();
    return mapi::S_OK == result ? store : nullptr;
}

// Makes the directories first and writes the profile file last. A creation that fails halfway
// leaves no profile file, so it can be repeated: mkpath accepts directories that already exist.
HRESULT ProfileStore::create(const QString& name, bool unicode, bool makeDefault)
{
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return mapi::E_INVALIDARG;
    const QString path = profilesFolder() + u'/' + name;
    if (QFileInfo::exists(path + u'/' + kProfileFile))
        return mapi::E_FAIL;

    QByteArray uid(kUidBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<std::uint32_t*>(uid.data()),
                                          kUidBytes / 4);
    QJsonArray folders;
    std::uint64_t number = 1;
    for (const DefaultFolder& entry : kDefaultFolders) {
        const QString directory = QString::fromUtf16(entry.name);
        // Relies on the order of kDefaultFolders: the root is number 1 and has parent 0, which is
        // no folder; the top is number 2 below it; and the others, such as the inbox with number
        // 3, have parent 2.
        const std::uint64_t parent = entry.role == FolderRole::Root  ? 0
                                     : entry.role == FolderRole::Top ? 1
                                                                     : 2;
        folders.append(QJsonObject{{u"number"_qs, hexOfNumber(number++)},
                                   {u"directory"_qs, directory},
                                   {u"name"_qs, directory},
                                   {u"class"_qs, QString::fromUtf16(entry.containerClass)},
                                   {u"parent"_qs, hexOfNumber(parent)},
                                   {u"role"_qs, keyOfRole(entry.role)}});
        if (!QDir().mkpath(path + u'/' + directory))
            return mapi::E_FAIL;
    }
    const QJsonObject profile{
        {u"format"_qs, u"profile 1"_qs},
        {u"store"_qs, QJsonObject{{u"uid"_qs, QString::fromLatin1(uid.toHex().toUpper())},
                                  {u"name"_qs, u"Personal Folders"_qs},
                                  {u"unicode"_qs, unicode}}},
        {u"default"_qs, makeDefault},
        {u"folders"_qs, folders}};
    return platform::replaceFile(path + u'/' + kProfileFile,
                                 QJsonDocument(profile).toJson(QJsonDocument::Indented))
               ? mapi::S_OK
               : mapi::E_FAIL;
}

HRESULT ProfileStore::load()
{
    QFile file(m_path + u'/' + kProfileFile);
    if (!file.open(QIODevice::ReadOnly))
        return mapi::MAPI_E_LOGON_FAILED;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject profile = document.object();
    const QJsonObject store = profile.value(u"store").toObject();
    m_storeUid = QByteArray::fromHex(store.value(u"uid").toString().toLatin1());
    // Text that is not valid JSON gives an empty object, so it too fails here, as corrupt data.
    if (profile.value(u"format").toString() != u"profile 1" || m_storeUid.size() != kUidBytes)
        return mapi::MAPI_E_CORRUPT_DATA;
    m_storeName = store.value(u"name").toString();
    // A profile that does not say is taken as Unicode.
    m_unicode = store.value(u"unicode").toBool(true);
    m_default = profile.value(u"default").toBool();
    for (const QJsonValue& value : profile.value(u"folders").toArray()) {
        const QJsonObject entry = value.toObject();
        const std::optional<std::uint64_t> number = numberOfHex(entry.value(u"number").toString());
        const std::optional<std::uint64_t> parent = numberOfHex(entry.value(u"parent").toString());
        const QString directory = entry.value(u"directory").toString();
        // The directory is joined to the profile's path, so an empty one, one with a slash or one
        // that starts with a dot is refused. One bad entry fails the whole load rather than being
        // left out.
        if (!number || !parent || directory.isEmpty() || directory.contains(u'/')
            || directory.startsWith(u'.'))
            return mapi::MAPI_E_CORRUPT_DATA;
        m_folders.push_back({*number, directory, entry.value(u"name").toString(),
                             entry.value(u"class").toString(), *parent,
                             roleOfKey(entry.value(u"role").toString())});
    }
    return m_folders.empty() ? mapi::MAPI_E_CORRUPT_DATA : mapi::S_OK;
}

// Lays out four zero flag bytes, the store's 16 bytes and the number with its highest byte first.
// For folder 3 the last eight bytes are seven zeros and a 3.
QByteArray ProfileStore::entryIdOf(std::uint64_t number) const
{
    QByteArray id(kFlagBytes, '\0');
    id += m_storeUid;
    for (int shift = 56; shift >= 0; shift -= 8)
        id += char(std::uint8_t(number >> shift));
    return id;
}

// Reverses entryIdOf for identifiers of this store and gives none for others. The flag bytes are
// not compared, and a number that is returned need not belong to a folder or message that exists.
std::optional<std::uint64_t> ProfileStore::numberOf(const QByteArray& entryId) const
{
    if (entryId.size() != kEntryIdBytes || entryId.mid(kFlagBytes, kUidBytes) != m_storeUid)
        return std::nullopt;
    std::uint64_t number = 0;
    // The cast to an unsigned byte matters: a char of 0x80 or more could be negative, and its sign
    // bits would overwrite the bytes already gathered.
    for (int index = kFlagBytes + kUidBytes; index < kEntryIdBytes; ++index)
        number = (number << 8) | std::uint8_t(entryId[index]);
    return number;
}

// The pointer leads into the store's own list and must not outlive the store. Null when no folder
// has the number.
const FolderInfo* ProfileStore::folder(std::uint64_t number) const
{
    for (const FolderInfo& info : m_folders) {
        if (info.number == number)
            return &info;
    }
    return nullptr;
}

// Gives the first folder with the role in profile order, which matters for Other, since several
// folders can have it.
const FolderInfo* ProfileStore::folder(FolderRole role) const
{
    for (const FolderInfo& info : m_folders) {
        if (info.role == role)
            return &info;
    }
    return nullptr;
}

const FolderInfo* ProfileStore::findFolderByName(const QString& name) const
{
    for (const FolderInfo& info : m_folders) {
        // Both the shown name and the role's key count, in any case, so "sent" finds the folder
        // named "Sent Items". The first folder that fits either way wins.
        if (info.name.compare(name, Qt::CaseInsensitive) == 0
            || keyOfRole(info.role).compare(name, Qt::CaseInsensitive) == 0)
            return &info;
    }
    return nullptr;
}

// The folder list comes from the profile file, so a listed folder may have gone from disk since.
bool ProfileStore::folderExists(const FolderInfo& folder) const
{
    return QFileInfo(m_path + u'/' + folder.directory).isDir();
}

QString ProfileStore::messagePath(const FolderInfo& folder, std::uint64_t number) const
{
    return m_path + u'/' + folder.directory + u'/' + hexOfNumber(number) + kMessageSuffix;
}

std::optional<DecodedMessage> ProfileStore::readMessageFile(const QString& path,
                                                            HRESULT& result) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that exists but cannot be opened is a matter of access; otherwise it is gone.
        result = file.exists() ? mapi::MAPI_E_NO_ACCESS : mapi::MAPI_E_NOT_FOUND;
        return std::nullopt;
    }
    std::optional<DecodedMessage> decoded = decodeMessageFile(file.readAll());
    if (!decoded) {
        result = mapi::MAPI_E_CORRUPT_DATA;
        return std::nullopt;
    }
    // The time stored in the message dates from the store's own last write, so the file's time
    // replaces it. This changes only the message in memory; the file stays as it is.
    if (decoded->editedElsewhere) {
        const QDateTime changed = QFileInfo(file).lastModified();
        decoded->message.properties.setTime(
            mapi::PR_LAST_MODIFICATION_TIME,
            fileTimeOfUnixMilliseconds(changed.toMSecsSinceEpoch()));
    }
    result = mapi::S_OK;
    return decoded;
}

// Lists the whole folder or fails: the first file that cannot be read ends it, and messages may
// then hold the ones read before it. Files without the message suffix are passed over.
HRESULT ProfileStore::listFolder(const FolderInfo& folder, std::vector<ListedMessage>& messages,
                                 ListFailure* failure) const
{
    const auto fail = [failure](HRESULT result, const QString& place, const QString& why) {
        failWith(failure, {result, place, why});
        return result;
    };
    messages.clear();
    const QString directory = m_path + u'/' + folder.directory;
    if (!QFileInfo(directory).isDir())
        return fail(mapi::MAPI_E_NOT_FOUND, directory,
                    namedAs(u"folder"_qs, directory, u"is not there"_qs));
    if (!QDir(directory).isReadable())
        return fail(mapi::MAPI_E_NO_ACCESS, directory,
                    namedAs(u"folder"_qs, directory, u"may not be read"_qs));
    const QStringList files = QDir(directory).entryList({u"*"_qs + kMessageSuffix},
                                                        QDir::Files | QDir::Hidden, QDir::Name);
    messages.reserve(std::size_t(files.size()));
    for (const QString& fileName : files) {
        const QString path = directory + u'/' + fileName;
        const std::optional<std::uint64_t> number =
            numberOfHex(fileName.chopped(kMessageSuffix.size()));
        // A name must be a number with the message bit set. 0000000000000003.msg parses, but it is
        // a folder's number and fails the listing.
        if (!number || !(*number & kMessageNumberBit))
            return fail(mapi::MAPI_E_CORRUPT_DATA, path,
                        namedAs(u"message file"_qs, path, u"has a name that no message has"_qs));
        HRESULT result = mapi::S_OK;
        std::optional<DecodedMessage> decoded = readMessageFile(path, result);
        // A file that vanished after the directory was read is reported as corrupt data, because
        // MAPI_E_NOT_FOUND from this method means that the folder itself is missing.
        if (!decoded)
            return fail(result == mapi::MAPI_E_NOT_FOUND ? mapi::MAPI_E_CORRUPT_DATA : result, path,
                        namedAs(u"message file"_qs, path, unreadableWords(path, result)));
        messages.push_back({*number, std::move(decoded->message)});
    }
    return mapi::S_OK;
}

// Looks through the folders in profile order and stops at the first that has the file, even if it
// cannot be read. message and where are set only on success.
HRESULT ProfileStore::readMessage(std::uint64_t number, MessageData& message,
                                  const FolderInfo** where) const
{
    // Folder numbers lack this bit, so they are turned away without touching the disk.
    if (!(number & kMessageNumberBit))
        return mapi::MAPI_E_NOT_FOUND;
    for (const FolderInfo& folder : m_folders) {
        const QString path = messagePath(folder, number);
        if (!QFileInfo::exists(path))
            continue;
        HRESULT result = mapi::S_OK;
        std::optional<DecodedMessage> decoded = readMessageFile(path, result);
        if (!decoded)
            return result;
        message = std::move(decoded->message);
        if (where)
            *where = &folder;
        return mapi::S_OK;
    }
    return mapi::MAPI_E_NOT_FOUND;
}

HRESULT ProfileStore::writeMessage(const FolderInfo& folder, std::uint64_t number,
                                   const MessageData& message) const
{
    // A missing folder is reported, not created again.
    if (!folderExists(folder))
        return mapi::MAPI_E_NOT_FOUND;
    return replaceStoreFile(messagePath(folder, number), encodeMessageFile(message));
}

HRESULT ProfileStore::removeMessage(std::uint64_t number) const
{
    MessageData message;
    const FolderInfo* where = nullptr;
    const HRESULT found = readMessage(number, message, &where);
    // A damaged message can still be deleted. readMessage does not tell where it found the file,
    // so the path in each folder is tried until a removal succeeds; if none does, the corrupt
    // result is returned below.
    if (found == mapi::MAPI_E_CORRUPT_DATA) {
        for (const FolderInfo& folder : m_folders) {
            if (removeStoreFile(messagePath(folder, number)))
                return mapi::S_OK;
        }
    }
    if (found != mapi::S_OK)
        return found;
    return removeStoreFile(messagePath(*where, number)) ? mapi::S_OK : mapi::MAPI_E_NO_ACCESS;
}

HRESULT ProfileStore::moveMessage(std::uint64_t number, const FolderInfo& destination) const
{
    MessageData message;
    const FolderInfo* where = nullptr;
    const HRESULT found = readMessage(number, message, &where);
    if (found != mapi::S_OK)
        return found;
    // Must come before the write and removal below: with the same folder, both would act on one
    // path and the message would be lost.
    if (where->number == destination.number)
        return mapi::S_OK;
    message.properties.setBinary(mapi::PR_PARENT_ENTRYID, entryIdOf(destination.number));
    // The new copy is written before the old file is removed, so an interruption in between leaves
    // the message twice rather than not at all.
    const HRESULT written = writeMessage(destination, number, message);
    if (written != mapi::S_OK)
        return written;
    return removeStoreFile(messagePath(*where, number)) ? mapi::S_OK : mapi::MAPI_E_NO_ACCESS;
}

std::uint64_t ProfileStore::newMessageNumber() const
{
    // Leaves 63 random bits, so the profile needs no counter for its messages.
    return QRandomGenerator::system()->generate64() | kMessageNumberBit;
}

// Refreshes the cached names only when the file's stamp differs from that of the last read. The
// position of a name in the array decides its identifier, so the order in the file must be kept.
void ProfileStore::loadNames()
{
    const QString path = m_path + u'/' + kNamesFile;
    // Taken before the file is read: if the file changes during the read, the next call sees
    // another stamp and reads again.
    const qint64 stamp = stampOf(path);
    if (stamp == m_namesStamp)
        return;
    m_names.clear();
    m_nameIndex.clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray names = QJsonDocument::fromJson(file.readAll()).array();
        for (const QJsonValue& name : names) {
            // The size before the name is appended is the name's position, so this line must come
            // before the append.
            m_nameIndex.insert(name.toString(), int(m_names.size()));
            m_names << name.toString();
        }
    }
    m_namesStamp = stamp;
}

bool ProfileStore::saveNames() const
{
    const QByteArray text =
        QJsonDocument(QJsonArray::fromStringList(m_names)).toJson(QJsonDocument::Indented);
    return platform::replaceFile(m_path + u'/' + kNamesFile, text);
}

// Gives the identifier of a name, or 0 when the kind is unknown, the name is missing and not to be
// created, the table is full or the file cannot be written. New names go at the end, so
// identifiers given out earlier keep their meaning.
ULONG ProfileStore::namedPropertyId(const platform::Guid& set, ULONG kind, std::int32_t id,
                                    const QString& name, bool create)
{
    constexpr int kNamedIdCount = 0x7FFE;
    if (kind != mapi::MNID_ID && kind != mapi::MNID_STRING)
        return 0;
    const QString key = nameKey(set, kind, id, name);
    loadNames();
    // A known name is answered without taking the lock.
    auto found = m_nameIndex.constFind(key);
    if (found != m_nameIndex.constEnd())
        return mapi::kFirstNamedPropertyId + ULONG(*found);
    if (!create)
        return 0;
    // Another program may be adding names to the same store: the table is read again and
    // written under the store's lock, so that no identifier is given out twice.
    platform::NamedLock lock(u"mapi-names-"_qs + QString::fromLatin1(m_storeUid.toHex()));
    const std::lock_guard guard(lock);
    // Makes loadNames read an existing file even if its stamp looks the same, since a change that
    // leaves time and size alike would go unnoticed.
    m_namesStamp = -1;
    loadNames();
    // Looked up again because another program may have added the same name before the lock was
    // taken.
    found = m_nameIndex.constFind(key);
    if (found != m_nameIndex.constEnd())
        return mapi::kFirstNamedPropertyId + ULONG(*found);
    if (m_names.size() >= kNamedIdCount)
        return 0;
    m_nameIndex.insert(key, int(m_names.size()));
    m_names << key;
    if (!saveNames()) {
        m_namesStamp = -1;
        return 0;
    }
    // Records the stamp of the file just written, so the next call does not read back what is
    // already in memory.
    m_namesStamp = stampOf(m_path + u'/' + kNamesFile);
    // The new name is the last one: as the third name it has position 2 and gets the first
    // identifier plus 2.
    return mapi::kFirstNamedPropertyId + ULONG(m_names.size() - 1);
}

// In order of identifier: the key at position n belongs to kFirstNamedPropertyId plus n.
QStringList ProfileStore::namedPropertyKeys()
{
    loadNames();
    return m_names;
}

PropertyBag presentedProperties(const ProfileStore& store, const FolderInfo& folder,
                                std::uint64_t number, const MessageData& message)
{
    // Works on a copy. The identifiers set below replace those stored with the message, so they
    // follow from the number and folder given here even if the file says otherwise.
    PropertyBag bag = message.properties;
    const QByteArray entryId = store.entryIdOf(number);
    bag.setBinary(mapi::PR_ENTRYID, entryId);
    bag.setBinary(mapi::PR_LONGTERM_ENTRYID_FROM_TABLE, entryId);
    bag.setBinary(mapi::PR_PARENT_ENTRYID, store.entryIdOf(folder.number));
    bag.setBinary(mapi::PR_STORE_ENTRYID, store.storeEntryId());
    bag.setLong(mapi::PR_OBJECT_TYPE, std::int32_t(mapi::MAPI_MESSAGE));
    return bag;
}

// Recomputes the properties that follow from the recipients and attachments and overwrites their
// old values, so it has to run again after either list changes.
void keepDerivedProperties(MessageData& message)
{
    const bool hasAttachments = !message.attachments.empty();
    message.properties.setBoolean(mapi::PR_HASATTACH, hasAttachments);
    message.properties.setText(mapi::PR_DISPLAY_TO, joinedRecipients(message, mapi::MAPI_TO));
    message.properties.setText(mapi::PR_DISPLAY_CC, joinedRecipients(message, mapi::MAPI_CC));
    message.properties.setText(mapi::PR_DISPLAY_BCC, joinedRecipients(message, mapi::MAPI_BCC));
    std::int32_t flags = message.properties.number(mapi::PR_MESSAGE_FLAGS).value_or(0);
    // Only the attachment bit is set or cleared; the other flags stay, and missing flags count as
    // 0.
    flags = hasAttachments ? flags | std::int32_t(mapi::MSGFLAG_HASATTACH)
                           : flags & ~std::int32_t(mapi::MSGFLAG_HASATTACH);
    message.properties.setLong(mapi::PR_MESSAGE_FLAGS, flags);
}

} // namespace mapistore
