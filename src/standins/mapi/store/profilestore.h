#pragma once

// A profile of the messaging stand-in: a folder under the user's data folder that holds one
// message store. "profile.json" names the store and lists its folders; each folder is a
// sub-folder with one file per message, named after the message's number; "names.json" holds the
// store's named properties. Files are replaced atomically, and may be changed by hand while a
// program has the profile open.

#include "listfailure.h"
#include "messagedata.h"

#include "mapi/api/types.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
struct Guid;
}

namespace mapistore {

using mapi::HRESULT;

/// What a default folder is for.
enum class FolderRole {
    Root,
    Top,
    Inbox,
    Outbox,
    Drafts,
    SentItems,
    DeletedItems,
    Contacts,
    Calendar,
    Tasks,
    Notes,
    Other
};

struct FolderInfo
{
    std::uint64_t number = 0;
    /// The sub-folder of the profile that holds its messages.
    QString directory;
    QString name;
    QString containerClass;
    std::uint64_t parent = 0;
    FolderRole role = FolderRole::Other;
};

/// A message of a folder listing.
struct ListedMessage
{
    std::uint64_t number = 0;
    MessageData message;
};

/// The folder of all profiles.
QString profilesFolder();
/// The names of the profiles, in order, and the default one's index (-1 when none is).
QStringList profileNames(int* defaultIndex = nullptr);

class ProfileStore
{
public:
    /// MAPI_E_LOGON_FAILED for a profile that does not exist or whose file cannot be read.
    static std::shared_ptr<ProfileStore> open(const QString& name, HRESULT& result);
    /// A new profile with the default folders; E_FAIL when it exists or cannot be written.
    static HRESULT create(const QString& name, bool unicode, bool makeDefault);

    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }
    QString storeName() const { return m_storeName; }
    bool isUnicode() const { return m_unicode; }
    bool isDefault() const { return m_default; }

    QByteArray storeEntryId() const { return entryIdOf(0); }
    QByteArray entryIdOf(std::uint64_t number) const;
    /// The number that an identifier of this store names; none for another store's.
    std::optional<std::uint64_t> numberOf(const QByteArray& entryId) const;

    const std::vector<FolderInfo>& folders() const { return m_folders; }
    const FolderInfo* folder(std::uint64_t number) const;
    const FolderInfo* folder(FolderRole role) const;
    /// A default folder by its name or role name ("Sent" for Sent Items), in any letter case.
    const FolderInfo* findFolderByName(const QString& name) const;
    bool folderExists(const FolderInfo& folder) const;

    /// Every message of the folder, in one pass over its files. MAPI_E_NOT_FOUND when the
    /// folder's files are gone, MAPI_E_NO_ACCESS when the folder or a file may not be read,
    /// MAPI_E_CORRUPT_DATA when a file does not read as a message; `failure` then tells which
    /// and why.
    HRESULT listFolder(const FolderInfo& folder, std::vector<ListedMessage>& messages,
                       ListFailure* failure = nullptr) const;
    /// The message and the folder it lies in, found by its file name in each folder.
    HRESULT readMessage(std::uint64_t number, MessageData& message,
                        const FolderInfo** where = nullptr) const;
    HRESULT writeMessage(const FolderInfo& folder, std::uint64_t number,
                         const MessageData& message) const;
    HRESULT removeMessage(std::uint64_t number) const;
    /// Keeps the number, and so the entry identifier.
    HRESULT moveMessage(std::uint64_t number, const FolderInfo& destination) const;
    std::uint64_t newMessageNumber() const;

    /// The property identifier of a named property; with `create` a new name gets one, else 0.
    ULONG namedPropertyId(const platform::Guid& set, ULONG kind, std::int32_t id,
                          const QString& name, bool create);
    /// The keys of the named properties in the order of their identifiers from 0x8000:
    /// "{set}#number" or "{set}:name".
    QStringList namedPropertyKeys();

private:
    ProfileStore() = default;
    HRESULT load();
    QString messagePath(const FolderInfo& folder, std::uint64_t number) const;
    std::optional<DecodedMessage> readMessageFile(const QString& path, HRESULT& result) const;
    void loadNames();
    bool saveNames() const;

    QString m_name;
    QString m_path;
    QByteArray m_storeUid;
    QString m_storeName;
    bool m_unicode = true;
    bool m_default = false;
    std::vector<FolderInfo> m_folders;
    /// Each named property's key ("{set}#id" or "{set}:name"), in the order of their ids.
    QStringList m_names;
    QHash<QString, int> m_nameIndex;
    qint64 m_namesStamp = -1;
};

/// The properties of a message as the library shows them: its own, with its identifiers,
/// object type, attachment flag and recipient summaries.
PropertyBag presentedProperties(const ProfileStore& store, const FolderInfo& folder,
                                std::uint64_t number, const MessageData& message);
/// Fills what the store keeps of a message from its content: PR_HASATTACH, the recipient
/// summaries and the attachment bit of PR_MESSAGE_FLAGS.
void keepDerivedProperties(MessageData& message);

} // namespace mapistore
