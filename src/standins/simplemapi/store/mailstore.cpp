#include "mailstore.h"

#include "mapi/helper/mailclient.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace mailstore {

namespace {

const QString kSuffix = u".mail"_qs;
constexpr int kNumberDigits = 12;
const QString kInbox = u"Inbox"_qs;
const QString kOutbox = u"Outbox"_qs;

/// A store is made with its folders, so that one of them missing later is one that went.
void makeStore(const QString& root)
{
    for (const QString& folder : {kInbox, kOutbox})
        QDir().mkpath(root + u'/' + folder);
}

QJsonObject personToJson(const MailPerson& person)
{
    return {{u"class"_qs, qint64(person.recipientClass)},
            {u"name"_qs, person.name},
            {u"address"_qs, person.address}};
}

MailPerson personFromJson(const QJsonObject& object)
{
    return {std::uint32_t(object.value(u"class"_qs).toInteger()),
            object.value(u"name"_qs).toString(), object.value(u"address"_qs).toString()};
}

} // namespace

QJsonObject MailMessage::toJson() const
{
    QJsonArray people;
    for (const MailPerson& person : recipients)
        people.append(personToJson(person));
    QJsonArray files;
    for (const MailAttachment& attachment : attachments)
        files.append(QJsonObject{{u"name"_qs, attachment.name},
                                 {u"bytes"_qs, QString::fromLatin1(attachment.bytes.toBase64())}});
    QJsonObject object{{u"subject"_qs, subject},
                       {u"body"_qs, body},
                       {u"type"_qs, type},
                       {u"date"_qs, date},
                       {u"conversation"_qs, conversation},
                       {u"flags"_qs, qint64(flags)},
                       {u"recipients"_qs, people},
                       {u"attachments"_qs, files}};
    if (from)
        object.insert(u"from"_qs, personToJson(*from));
    return object;
}

std::optional<MailMessage> MailMessage::fromJson(const QJsonObject& object)
{
    if (!object.value(u"subject"_qs).isString() || !object.value(u"recipients"_qs).isArray())
        return std::nullopt;
    MailMessage message;
    message.subject = object.value(u"subject"_qs).toString();
    message.body = object.value(u"body"_qs).toString();
    message.type = object.value(u"type"_qs).toString();
    message.date = object.value(u"date"_qs).toString();
    message.conversation = object.value(u"conversation"_qs).toString();
    message.flags = std::uint32_t(object.value(u"flags"_qs).toInteger());
    if (object.contains(u"from"_qs))
        message.from = personFromJson(object.value(u"from"_qs).toObject());
    for (const QJsonValue& person : object.value(u"recipients"_qs).toArray())
        message.recipients.push_back(personFromJson(person.toObject()));
    for (const QJsonValue& file : object.value(u"attachments"_qs).toArray()) {
        const QJsonObject attachment = file.toObject();
        const auto bytes =
            QByteArray::fromBase64Encoding(attachment.value(u"bytes"_qs).toString().toLatin1(),
                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return std::nullopt;
        message.attachments.push_back({attachment.value(u"name"_qs).toString(), *bytes});
    }
    return message;
}

namespace {

std::optional<QString> keptMailFolder(const QString& profile)
{
    return platform::Registry::user().string(mapi::simple::mailStoreKey(profile),
                                             mapi::simple::kStoreRootValue);
}

} // namespace

QString mailFolder(const QString& profile)
{
    if (const std::optional<QString> kept = keptMailFolder(profile); kept && !kept->isEmpty())
        return *kept;
    const QString root = platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail"_qs;
    return profile.isEmpty() ? root + u"/Main Identity"_qs : root + u"/Profiles/"_qs + profile;
}

void makeMailFolder(const QString& profile)
{
    const QString folder = mailFolder(profile);
    if (!QFileInfo::exists(folder))
        makeStore(folder);
    if (!keptMailFolder(profile))
        platform::Registry::user().setString(mapi::simple::mailStoreKey(profile),
                                             mapi::simple::kStoreRootValue, folder);
}

bool mailStoreMade(const QString& profile)
{
    return keptMailFolder(profile).has_value();
}

MailFolder::MailFolder(QString root, QString name, bool storeMade)
    : m_root(std::move(root))
    , m_folder(m_root + u'/' + name)
    , m_name(std::move(name))
    , m_storeMade(storeMade)
{
    refresh();
}

bool MailFolder::refresh()
{
    m_order.clear();
    m_positions.clear();
    // A store not made yet holds no mail; one that went, a folder that went from a store, or one
    // that cannot be listed is not an empty one.
    if (!QFileInfo::exists(m_root))
        return !m_storeMade;
    const QFileInfo folder(m_folder);
    if (!(folder.isDir() && QDir(m_folder).isReadable()))
        return false;
    const QStringList files =
        QDir(m_folder).entryList({u"*"_qs + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString stem = file.chopped(kSuffix.size());
        m_positions.insert(m_name + u'/' + stem, m_order.size());
        m_order.push_back(m_name + u'/' + stem);
        m_nextNumber =
            std::max<std::uint64_t>(m_nextNumber, stem.left(kNumberDigits).toULongLong() + 1);
    }
    return true;
}

std::optional<QString> MailFolder::next(const QString& seed) const
{
    std::size_t at = 0;
    if (!seed.isEmpty()) {
        const auto found = m_positions.constFind(seed);
        if (found == m_positions.cend())
            return std::nullopt;
        at = *found + 1;
    }
    for (; at < m_order.size(); ++at) {
        if (!m_order[at].isEmpty())
            return m_order[at];
    }
    return std::nullopt;
}

QString MailFolder::pathOf(const QString& identifier) const
{
    return m_folder + u'/' + identifier.section(u'/', 1) + kSuffix;
}

std::optional<MailMessage> MailFolder::read(const QString& identifier) const
{
    if (!contains(identifier))
        return std::nullopt;
    QFile file(pathOf(identifier));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? MailMessage::fromJson(document.object()) : std::nullopt;
}

bool MailFolder::write(const QString& identifier, const MailMessage& message)
{
    m_diskFull = false;
    if (!QFileInfo::exists(m_root)) {
        if (m_storeMade)
            return false;
        makeStore(m_root);
    }
    QDir().mkpath(m_folder);
    const QString path = pathOf(identifier);
    const QByteArray bytes = QJsonDocument(message.toJson()).toJson(QJsonDocument::Indented);
    QFileDevice::FileError error = QFileDevice::NoError;
    const bool written =
        platform::replaceFile(path, bytes, &error, platform::NewFileAccess::OwnerOnly);
    m_diskFull = !written && platform::isDiskFull(error, path, bytes.size());
    return written;
}

std::optional<QString> MailFolder::add(const MailMessage& message)
{
    const QString stem = QString::number(m_nextNumber).rightJustified(kNumberDigits, u'0') + u'-'
                         + QUuid::createUuid().toString(QUuid::Id128);
    const QString identifier = m_name + u'/' + stem;
    if (!write(identifier, message))
        return std::nullopt;
    ++m_nextNumber;
    m_positions.insert(identifier, m_order.size());
    m_order.push_back(identifier);
    return identifier;
}

bool MailFolder::replace(const QString& identifier, const MailMessage& message)
{
    return contains(identifier) && write(identifier, message);
}

bool MailFolder::remove(const QString& identifier)
{
    const auto found = m_positions.constFind(identifier);
    if (found == m_positions.cend() || !QFile::remove(pathOf(identifier)))
        return false;
    // The slot stays, so that the messages after it keep their places.
    m_order[*found].clear();
    m_positions.erase(found);
    return true;
}

MailStore::MailStore(const QString& root, bool made)
    : m_root(root)
    , m_inbox(root, kInbox, made)
    , m_outbox(root, kOutbox, made)
{}

MailFolder* MailStore::folderOf(const QString& identifier)
{
    if (identifier.startsWith(kInbox + u'/'))
        return &m_inbox;
    if (identifier.startsWith(kOutbox + u'/'))
        return &m_outbox;
    return nullptr;
}

} // namespace mailstore
