#include "notes/store/datafolder.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace notesstore {

namespace {

const QString kRuntimeKey = u"SOFTWARE\\Lotus\\Notes\\8.0"_qs;
const QString kSection = u"[Notes]"_qs;
constexpr qsizetype kSaltLength = 16;

QByteArray hashOf(const QByteArray& salt, const QByteArray& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password);
    return hash.result().toHex();
}

/// A server's folder: its common name, as one safe name.
std::optional<QString> serverFolderName(const QString& server)
{
    QString name = commonName(server).trimmed();
    name.replace(u'/', u'_').replace(u'\\', u'_');
    if (name.isEmpty() || name == u"."_qs || name == u".."_qs)
        return std::nullopt;
    return name;
}

/// A file below a folder, with "\" or "/" between its names; none when it would leave it.
std::optional<QString> relativeFile(const QString& file)
{
    QStringList parts = QString(file).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    for (const QString& part : parts) {
        if (part == u".."_qs)
            return std::nullopt;
    }
    parts.removeAll(u"."_qs);
    return parts.isEmpty() ? std::nullopt : std::optional(parts.join(u'/'));
}

} // namespace

std::optional<NotesIni> NotesIni::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    NotesIni ini;
    ini.m_path = QFileInfo(path).absoluteFilePath();
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || line.startsWith(u'['))
            continue;
        ini.m_values.emplace_back(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return ini;
}

bool NotesIni::create(const QString& path, const std::vector<std::pair<QString, QString>>& values)
{
    NotesIni ini;
    ini.m_path = QFileInfo(path).absoluteFilePath();
    ini.m_values = values;
    return ini.write();
}

QString NotesIni::folder() const
{
    return QFileInfo(m_path).absolutePath();
}

QString NotesIni::value(const QString& name) const
{
    for (const auto& [key, value] : m_values) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool NotesIni::setValue(const QString& name, const QString& value)
{
    QString clean = value;
    clean.remove(u'\n').remove(u'\r');
    bool found = false;
    for (auto& [key, stored] : m_values) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            stored = clean;
            found = true;
        }
    }
    if (!found)
        m_values.emplace_back(name, clean);
    return write();
}

bool NotesIni::write() const
{
    QString text = kSection + u'\n';
    for (const auto& [key, value] : m_values)
        text += key + u'=' + value + u'\n';
    return platform::replaceFile(m_path, text.toUtf8());
}

QString defaultIniPath()
{
    if (const auto path = platform::Registry::machine().string(kRuntimeKey, u"NotesIni"_qs);
        path && !path->isEmpty())
        return *path;
    return platform::knownFolder(platform::Folder::LocalAppData)
           + u"/Lotus/Notes/Data/notes.ini"_qs;
}

bool IdFile::checkPassword(const QByteArray& password) const
{
    return !hasPassword() || hashOf(salt, password) == passwordHash;
}

void IdFile::setPassword(const QByteArray& password)
{
    if (password.isEmpty()) {
        salt.clear();
        passwordHash.clear();
        return;
    }
    salt.resize(kSaltLength);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltLength / 4);
    passwordHash = hashOf(salt, password);
}

std::optional<IdFile> IdFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    IdFile id;
    id.userName = json[u"userName"_qs].toString();
    id.salt = QByteArray::fromHex(json[u"salt"_qs].toString().toLatin1());
    id.passwordHash = json[u"passwordHash"_qs].toString().toLatin1();
    if (id.userName.isEmpty())
        return std::nullopt;
    return id;
}

bool IdFile::write(const QString& path) const
{
    QJsonObject json{{u"userName"_qs, userName}};
    if (hasPassword()) {
        json[u"salt"_qs] = QString::fromLatin1(salt.toHex());
        json[u"passwordHash"_qs] = QString::fromLatin1(passwordHash);
    }
    return platform::replaceFile(path, QJsonDocument(json).toJson(), nullptr,
                                 platform::NewFileAccess::OwnerOnly);
}

QString joinDatabasePath(const QString& server, const QString& file)
{
    return server.isEmpty() ? file : server + u"!!"_qs + file;
}

namespace {

/// Database names ignore letter case, as the runtime's file names do elsewhere.
QString inAnyCase(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    const QString found = platform::findPath(path);
    return found.isEmpty() ? path : found;
}

} // namespace

std::optional<QString> databaseFolder(const QString& dataFolder, const QString& path)
{
    const auto folder = databaseFolderAsNamed(dataFolder, path);
    return folder ? std::optional(inAnyCase(*folder)) : std::nullopt;
}

std::optional<QString> databaseFolderAsNamed(const QString& dataFolder, const QString& path)
{
    const qsizetype separator = path.indexOf(u"!!"_qs);
    // No file names the data folder itself, which a directory search opens.
    if (separator < 0) {
        if (path.isEmpty())
            return dataFolder;
        if (QDir::isAbsolutePath(path))
            return QDir::cleanPath(path);
        const auto file = relativeFile(path);
        return file ? std::optional(dataFolder + u'/' + *file) : std::nullopt;
    }
    const auto server = serverFolderName(path.left(separator));
    if (server && path.mid(separator + 2).isEmpty())
        return dataFolder + u'/' + *server;
    const auto file = relativeFile(path.mid(separator + 2));
    if (!server || !file)
        return std::nullopt;
    return dataFolder + u'/' + *server + u'/' + *file;
}

QString commonName(const QString& name)
{
    const QString first = name.section(u'/', 0, 0);
    return first.startsWith(u"CN="_qs, Qt::CaseInsensitive) ? first.mid(3) : first;
}

QString abbreviatedName(const QString& name)
{
    if (!name.startsWith(u"CN="_qs, Qt::CaseInsensitive))
        return name;
    QStringList parts = name.split(u'/');
    for (QString& part : parts) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals > 0 && equals <= 2)
            part = part.mid(equals + 1);
    }
    return parts.join(u'/');
}

std::optional<QString> canonicalName(const QString& name)
{
    if (name.contains(u'@') || name.startsWith(u"CN="_qs, Qt::CaseInsensitive))
        return name.startsWith(u"CN="_qs, Qt::CaseInsensitive) ? std::optional(name) : std::nullopt;
    const QStringList parts = name.split(u'/');
    if (parts.size() < 2 || parts.contains(QString()))
        return std::nullopt;
    QStringList labelled{u"CN="_qs + parts.first()};
    for (qsizetype index = 1; index < parts.size() - 1; ++index)
        labelled.append(u"OU="_qs + parts[index]);
    labelled.append(u"O="_qs + parts.last());
    return labelled.join(u'/');
}

} // namespace notesstore
