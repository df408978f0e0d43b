#pragma once

// The mail client's folders: an inbox and an outbox of message files, one JSON file each, in
// the order they arrived. A message's identifier is its folder and its file's name; the folder's
// index finds a message, and the one after it, in constant time.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace mailstore {

struct MailPerson
{
    std::uint32_t recipientClass = 0;
    QString name;
    QString address;
};

struct MailAttachment
{
    QString name;
    QByteArray bytes;
};

struct MailMessage
{
    QString subject;
    QString body;
    QString type;
    /// "YYYY/MM/DD HH:MM".
    QString date;
    QString conversation;
    std::uint32_t flags = 0;
    std::optional<MailPerson> from;
    std::vector<MailPerson> recipients;
    std::vector<MailAttachment> attachments;

    QJsonObject toJson() const;
    static std::optional<MailMessage> fromJson(const QJsonObject& object);
};

/// The mail folder of the user's own client, or of a profile's folder when one is given: where
/// the client made it, as its store key keeps it, or where it makes it when it has not yet.
QString mailFolder(const QString& profile);
/// Makes the store where it is kept, with its folders, as the client does at a logon, and keeps
/// its place when it is new. A store that went is made anew, and empty.
void makeMailFolder(const QString& profile);
/// Whether the client made the store of the profile: it keeps its place once it has.
bool mailStoreMade(const QString& profile);

class MailFolder
{
public:
    /// The folder `name` of the store at `root`, which `storeMade` tells was made.
    MailFolder(QString root, QString name, bool storeMade);

    /// Takes in the messages that other programs delivered or removed since: false, and an empty
    /// folder, when it cannot be listed, went from a store that is there or went with its store.
    bool refresh();

    const QString& name() const { return m_name; }
    /// The identifiers in the order the messages arrived.
    const std::vector<QString>& identifiers() const { return m_order; }
    /// The identifier after `seed`, the first for an empty one; none at the end or for an
    /// identifier that is not here.
    std::optional<QString> next(const QString& seed) const;
    bool contains(const QString& identifier) const { return m_positions.contains(identifier); }

    std::optional<MailMessage> read(const QString& identifier) const;
    /// Adds a message; its identifier, or none when it cannot be written.
    std::optional<QString> add(const MailMessage& message);
    /// Whether the last write that failed found the disk full.
    bool diskWasFull() const { return m_diskFull; }
    bool replace(const QString& identifier, const MailMessage& message);
    bool remove(const QString& identifier);

private:
    QString pathOf(const QString& identifier) const;
    bool write(const QString& identifier, const MailMessage& message);

    QString m_root;
    QString m_folder;
    QString m_name;
    bool m_storeMade;
    std::vector<QString> m_order;
    QHash<QString, std::size_t> m_positions;
    std::uint64_t m_nextNumber = 1;
    bool m_diskFull = false;
};

class MailStore
{
public:
    /// The store at `root`; `made` when the client made it, so that it missing later is a store
    /// that went, never an empty one, and is not made again by a write.
    MailStore(const QString& root, bool made);

    const QString& root() const { return m_root; }
    MailFolder& inbox() { return m_inbox; }
    MailFolder& outbox() { return m_outbox; }
    /// The folder that an identifier names, or null.
    MailFolder* folderOf(const QString& identifier);

private:
    QString m_root;
    MailFolder m_inbox;
    MailFolder m_outbox;
};

} // namespace mailstore
