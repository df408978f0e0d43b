#include "notes/store/database.h"

#include "notes/store/timedate.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstring>

namespace notesstore {

namespace {

constexpr notes::NOTEID kFirstNoteId = 0x8F6;
constexpr notes::NOTEID kNoteIdStep = 4;
/// A note file changed later than this after its stamp was edited by hand.
constexpr qint64 kHandEditSlackMs = 2000;

const QString kHeaderName = u"database.json"_qs;
const QString kNotesFolder = u"notes"_qs;

std::map<QString, std::weak_ptr<Database>>& openDatabases()
{
    static std::map<QString, std::weak_ptr<Database>> databases;
    return databases;
}

QJsonArray idArray(const std::set<notes::NOTEID>& ids)
{
    QJsonArray array;
    for (const notes::NOTEID id : ids)
        array.append(QString::number(id, 16).toUpper());
    return array;
}

std::optional<std::set<notes::NOTEID>> idsOf(const QJsonValue& value)
{
    std::set<notes::NOTEID> ids;
    for (const QJsonValue& entry : value.toArray()) {
        bool ok = false;
        const uint id = entry.toString().toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        ids.insert(id);
    }
    return ids;
}

notes::TIMEDATE randomDbid()
{
    QRandomGenerator* random = QRandomGenerator::system();
    return notes::TIMEDATE{{random->generate(), random->generate()}};
}

/// A note stamped earlier than its file was last written was edited by hand.
void takeHandEdit(Note& note, const QFileInfo& file)
{
    const auto stamped = toDateTime(note.modified);
    const QDateTime written = file.lastModified().toUTC();
    if (!stamped || stamped->msecsTo(written) > kHandEditSlackMs)
        note.modified = toTimeDate(written);
}

} // namespace

notes::TIMEDATE now()
{
    return toTimeDate(QDateTime::currentDateTimeUtc());
}

Database::Database(QString folder)
    : m_folder(std::move(folder))
{}

std::variant<std::shared_ptr<Database>, notes::STATUS> Database::open(const QString& folder)
{
    const QString key = QFileInfo(folder).absoluteFilePath();
    if (auto held = openDatabases()[key].lock())
        return held;
    std::shared_ptr<Database> database(new Database(key));
    if (const notes::STATUS status = database->load(); status != notes::NOERROR)
        return status;
    openDatabases()[key] = database;
    return database;
}

bool Database::create(const QString& folder, const QString& title)
{
    if (QFileInfo::exists(folder + u'/' + kHeaderName))
        return false;
    Database database(QFileInfo(folder).absoluteFilePath());
    database.m_title = title;
    database.m_replicaId = randomDbid();
    database.m_nextNoteId = kFirstNoteId;
    return QDir().mkpath(folder + u'/' + kNotesFolder) && database.saveHeader();
}

notes::STATUS Database::load()
{
    QFile header(m_folder + u'/' + kHeaderName);
    if (!header.exists())
        return notes::ERR_NOEXIST;
    if (!header.open(QIODevice::ReadOnly))
        return notes::ERR_DBOPEN;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(header.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return notes::ERR_DAMAGED;
    const QJsonObject json = document.object();
    m_title = json[u"title"_qs].toString();
    bool ok = false;
    m_nextNoteId = json[u"nextNoteId"_qs].toString().toUInt(&ok, 16);
    const QStringList replica = json[u"replicaId"_qs].toString().split(u':');
    if (!ok || replica.size() != 2)
        return notes::ERR_DAMAGED;
    m_replicaId.Innards[1] = replica[0].toUInt(&ok, 16);
    m_replicaId.Innards[0] = ok ? replica[1].toUInt(&ok, 16) : 0;
    m_nextSequence = notes::DWORD(json[u"nextSequence"_qs].toInteger(1));
    if (!ok)
        return notes::ERR_DAMAGED;
    const QJsonObject unread = json[u"unread"_qs].toObject();
    for (auto it = unread.begin(); it != unread.end(); ++it) {
        const auto ids = idsOf(it.value());
        if (!ids)
            return notes::ERR_DAMAGED;
        m_unread[it.key()] = *ids;
    }

    const QDir notesFolder(m_folder + u'/' + kNotesFolder);
    if (!notesFolder.exists())
        return notes::ERR_DAMAGED;
    if (!notesFolder.isReadable())
        return notes::ERR_DBOPEN;
    for (const QFileInfo& file : notesFolder.entryInfoList({u"*.json"_qs}, QDir::Files)) {
        QFile noteFile(file.filePath());
        if (!noteFile.open(QIODevice::ReadOnly))
            return notes::ERR_DBOPEN;
        auto note = readNote(noteFile.readAll());
        if (!note || m_notes.contains(note->id))
            return notes::ERR_DAMAGED;
        takeHandEdit(*note, file);
        m_nextNoteId = std::max(m_nextNoteId, note->id + kNoteIdStep);
        m_notes.emplace(note->id, std::move(*note));
    }
    return notes::NOERROR;
}

bool Database::saveHeader()
{
    QJsonObject unread;
    for (const auto& [user, ids] : m_unread)
        unread[user] = idArray(ids);
    const QJsonObject json{
        {u"title"_qs, m_title},
        {u"replicaId"_qs, u"%1:%2"_qs.arg(m_replicaId.Innards[1], 8, 16, QChar(u'0'))
                              .arg(m_replicaId.Innards[0], 8, 16, QChar(u'0'))
                              .toUpper()},
        {u"nextNoteId"_qs, QString::number(m_nextNoteId, 16).toUpper()},
        {u"nextSequence"_qs, qint64(m_nextSequence)},
        {u"unread"_qs, unread},
    };
    return replace(m_folder + u'/' + kHeaderName,
                   QJsonDocument(json).toJson(QJsonDocument::Indented));
}

bool Database::replace(const QString& path, const QByteArray& bytes)
{
    QFileDevice::FileError error = QFileDevice::NoError;
    if (platform::replaceFile(path, bytes, &error)) {
        // A new note's name is on the disk with the next flush of what the process left for one,
        // before whatever counts the note commits.
        platform::noteUnflushedFolder(QFileInfo(path).absolutePath());
        return true;
    }
    m_writeFailure =
        platform::isDiskFull(error, path, bytes.size()) ? notes::ERR_DISK_FULL : notes::ERR_FILE;
    return false;
}

QString Database::notePath(notes::NOTEID id) const
{
    const QString name = QString::number(id, 16).toUpper().rightJustified(8, u'0');
    return u"%1/%2/%3.json"_qs.arg(m_folder, kNotesFolder, name);
}

bool Database::writeNote(const Note& note)
{
    return replace(notePath(note.id), notesstore::writeNote(note));
}

const Note* Database::find(notes::NOTEID id) const
{
    const auto it = m_notes.find(id);
    return it == m_notes.end() ? nullptr : &it->second;
}

const Note* Database::findByUnid(const notes::UNID& unid) const
{
    for (const auto& [id, note] : m_notes) {
        if (std::memcmp(&note.oid.File, &unid.File, sizeof unid.File) == 0
            && std::memcmp(&note.oid.Note, &unid.Note, sizeof unid.Note) == 0)
            return &note;
    }
    return nullptr;
}

const Note* Database::findDesign(const QByteArray& name, notes::WORD noteClass) const
{
    for (const auto& [id, note] : m_notes) {
        if (note.deleted || (note.noteClass & noteClass) == 0)
            continue;
        const auto title = note.text("$TITLE");
        if (!title)
            continue;
        for (const QByteArray& synonym : title->split('|')) {
            if (synonym == name)
                return &note;
        }
    }
    return nullptr;
}

notes::ORIGINATORID Database::newOid()
{
    notes::ORIGINATORID oid{};
    oid.File = m_replicaId;
    oid.Note = randomDbid();
    oid.Sequence = 1;
    oid.SequenceTime = now();
    return oid;
}

bool Database::save(Note& note)
{
    Note stored = note;
    const bool isNew = stored.id == 0;
    if (isNew) {
        stored.id = m_nextNoteId;
        m_nextNoteId += kNoteIdStep;
        if (!saveHeader()) {
            m_nextNoteId -= kNoteIdStep;
            return false;
        }
    } else if (const Note* old = find(stored.id)) {
        stored.oid.Sequence = old->oid.Sequence + 1;
    }
    stored.modified = now();
    stored.oid.SequenceTime = stored.modified;
    if (!writeNote(stored))
        return false;
    note = stored;
    m_notes[stored.id] = std::move(stored);
    return true;
}

notes::STATUS Database::remove(notes::NOTEID id)
{
    const auto it = m_notes.find(id);
    if (it == m_notes.end())
        return notes::ERR_INVALID_NOTE;
    if (it->second.deleted)
        return notes::ERR_NOTE_DELETED;
    Note record = it->second;
    record.deleted = true;
    record.items.clear();
    record.objects.clear();
    record.entries.clear();
    record.modified = now();
    if (!writeNote(record))
        return m_writeFailure;
    it->second = std::move(record);
    for (auto& [folderId, folder] : m_notes) {
        if (folder.entries.erase(id) > 0)
            writeNote(folder);
    }
    for (auto& [user, ids] : m_unread)
        ids.erase(id);
    saveHeader();
    return notes::NOERROR;
}

bool Database::setEntries(notes::NOTEID folder, const std::set<notes::NOTEID>& entries)
{
    const auto it = m_notes.find(folder);
    if (it == m_notes.end())
        return false;
    Note changed = it->second;
    changed.entries = entries;
    if (!writeNote(changed))
        return false;
    it->second = std::move(changed);
    return true;
}

std::set<notes::NOTEID> Database::unread(const QString& user) const
{
    const auto it = m_unread.find(user);
    return it == m_unread.end() ? std::set<notes::NOTEID>{} : it->second;
}

bool Database::setUnread(const QString& user, const std::set<notes::NOTEID>& ids)
{
    const auto old = m_unread[user];
    m_unread[user] = ids;
    if (saveHeader())
        return true;
    m_unread[user] = old;
    return false;
}

} // namespace notesstore
