#include "contactfolder.h"

#include "wincontacts/contacts.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QHash>

#include <algorithm>
#include <mutex>

namespace contactstore {

namespace {

constexpr HRESULT kFailure = HRESULT(0x80004005u);
/// The system's "There is not enough space on the disk".
constexpr HRESULT kDiskFull = HRESULT(0x80070070u);

} // namespace

QString contactsFolder()
{
    return platform::knownFolder(platform::Folder::Contacts);
}

namespace {

/// Adds the contact files of `folder` and its sub-folders to `files`: false when one of these
/// folders cannot be listed, which would otherwise look like a folder without contacts.
bool collectContactFiles(const QString& folder, QStringList& files)
{
    const QFileInfo info(folder);
    const QDir listed(folder);
    if (!info.isDir() || !listed.isReadable())
        return false;
    for (const QFileInfo& file : listed.entryInfoList({u"*.contact"_qs}, QDir::Files))
        files << file.filePath();
    for (const QFileInfo& child : listed.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!child.isSymLink() && !collectContactFiles(child.filePath(), files))
            return false;
    }
    return true;
}

} // namespace

std::optional<QStringList> contactFiles(const QString& folder)
{
    QStringList files;
    // A folder that was never made holds no contacts yet.
    if (!QFileInfo::exists(folder))
        return files;
    if (!collectContactFiles(folder, files))
        return std::nullopt;
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<ContactData> readContactFile(const QString& path, HRESULT* failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (failure)
            *failure = file.exists() ? wincontacts::kContactAccessDenied
                                     : wincontacts::kContactFileNotFound;
        return std::nullopt;
    }
    std::optional<ContactData> contact = ContactData::fromXml(file.readAll());
    if (!contact && failure)
        *failure = wincontacts::kContactInvalidData;
    return contact;
}

QString damagedContactGuid(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ContactData::guidOfDamaged(file.readAll()) : QString();
}

HRESULT writeContactFile(const QString& path, const ContactData& contact)
{
    const QByteArray bytes = contact.toXml();
    QFileDevice::FileError error = QFileDevice::NoError;
    if (platform::replaceFile(path, bytes, &error))
        return 0;
    if (platform::isDiskFull(error, path, bytes.size()))
        return kDiskFull;
    return platform::isChangeRefused(error, path) ? wincontacts::kContactAccessDenied : kFailure;
}

namespace {

/// Where each id was last seen, by folder: a look-up checks the one file and walks the folder
/// again only when that file no longer holds the id, so that loading every contact of a folder
/// reads each file about once.
class ContactIndex
{
public:
    QString find(const QString& folder, const QString& guid)
    {
        const QString key = guid.toUpper();
        const std::lock_guard lock(m_mutex);
        QHash<QString, QString>& index = m_folders[folder];
        const QString known = index.value(key);
        if (!known.isEmpty() && holds(known, key))
            return known;
        index.clear();
        QString found;
        for (const QString& path : contactFiles(folder).value_or(QStringList())) {
            const std::optional<ContactData> contact = readContactFile(path);
            if (!contact)
                continue;
            const QString id = contact->guid().toUpper();
            if (!index.contains(id))
                index.insert(id, path);
            if (found.isEmpty() && id == key)
                found = path;
        }
        return found;
    }

private:
    static bool holds(const QString& path, const QString& guid)
    {
        const std::optional<ContactData> contact = readContactFile(path);
        return contact && contact->guid().toUpper() == guid;
    }

    std::mutex m_mutex;
    QHash<QString, QHash<QString, QString>> m_folders;
};

} // namespace

QString findContactFile(const QString& folder, const QString& guid)
{
    static ContactIndex index;
    return index.find(folder, guid);
}

QString contactIdText(const ContactData& contact, const QString& path)
{
    return contactIdText(contact.guid(), path);
}

QString contactIdText(const QString& guid, const QString& path)
{
    QString id = u"/GUID:\"%1\""_qs.arg(guid);
    if (!path.isEmpty())
        id += u" /PATH:\"%1\""_qs.arg(path);
    return id;
}

void parseContactId(const QString& id, QString& guid, QString& path)
{
    static const QRegularExpression guidPart(u"/GUID:\"?(\\{[^}\"]*\\})\"?"_qs);
    static const QRegularExpression pathPart(u"/PATH:\"([^\"]*)\""_qs);
    const QRegularExpressionMatch guidMatch = guidPart.match(id);
    guid = guidMatch.hasMatch() ? guidMatch.captured(1) : QString();
    const QRegularExpressionMatch pathMatch = pathPart.match(id);
    path = pathMatch.hasMatch() ? pathMatch.captured(1) : QString();
}

} // namespace contactstore
