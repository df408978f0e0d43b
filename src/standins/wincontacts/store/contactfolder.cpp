#include "contactfolder.h"

#include "wincontacts/contacts.h"

#include "platform/folders.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace contactstore {

QString contactsFolder()
{
    return platform::knownFolder(platform::Folder::Contacts);
}

QStringList contactFiles(const QString& folder)
{
    QStringList files;
    QDirIterator walk(folder, {u"*.contact"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << walk.next();
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<ContactData> readContactFile(const QString& path, HRESULT* failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (failure)
            *failure = file.exists() ? HRESULT(0x80070005u) : wincontacts::kContactFileNotFound;
        return std::nullopt;
    }
    std::optional<ContactData> contact = ContactData::fromXml(file.readAll());
    if (!contact && failure)
        *failure = wincontacts::kContactInvalidData;
    return contact;
}

bool writeContactFile(const QString& path, const ContactData& contact)
{
    QSaveFile file(path);
    const QByteArray bytes = contact.toXml();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString findContactFile(const QString& folder, const QString& guid)
{
    for (const QString& path : contactFiles(folder)) {
        const std::optional<ContactData> contact = readContactFile(path);
        if (contact && contact->guid().compare(guid, Qt::CaseInsensitive) == 0)
            return path;
    }
    return {};
}

QString contactIdText(const ContactData& contact, const QString& path)
{
    QString id = u"/GUID:\"%1\""_qs.arg(contact.guid());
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
