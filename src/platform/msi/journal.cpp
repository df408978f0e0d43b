/*
 * Keeps a write-ahead log of changes to files, folders and registry, so that unfinished work can
 * be undone. Each step goes to the disk as one line of JSON before its change is made, and files
 * to be replaced or removed are renamed into a numbered backup. A commit ends the log and deletes
 * the backups. Rollback, the destructor and the start of the next run all go through the same
 * recovery, which reads the steps back from the disk and reverses them from last to first.
 */
#include "platform/msi/journal.h"

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform::msi {
namespace {

const QString kJournalName = QStringLiteral("journal");
const QString kBackupFolder = QStringLiteral("backup");

QString partName(Registry::Part part)
{
    return part == Registry::Part::Machine ? QStringLiteral("machine") : QStringLiteral("user");
}

Registry registryOf(const QString& name)
{
    return name == u"machine" ? Registry::machine() : Registry::user();
}

/// A registry value as the journal keeps it.
QJsonObject valueRecord(const QVariant& value)
{
    // An absent value gets a kind of its own, so that undoing removes the value instead of leaving
    // an empty text.
    if (!value.isValid())
        return {{"kind", "absent"}};
    if (value.typeId() == QMetaType::QByteArray)
        return {{"kind", "binary"}, {"data", QString::fromLatin1(value.toByteArray().toBase64())}};
    // JSON numbers are doubles, which hold each 32-bit value exactly, up to 4294967295.
    if (value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Int)
        return {{"kind", "number"}, {"data", double(value.toUInt())}};
    return {{"kind", "text"}, {"data", value.toString()}};
}

void restoreValue(const QJsonObject& step)
{
    const Registry registry = registryOf(step["part"].toString());
    const QString key = step["key"].toString();
    const QString name = step["name"].toString();
    const QString kind = step["kind"].toString();
    if (kind == u"absent")
        registry.removeValue(key, name);
    else if (kind == u"binary")
        registry.setBinary(key, name, QByteArray::fromBase64(step["data"].toString().toLatin1()));
    else if (kind == u"number")
        registry.setNumber(key, name, std::uint32_t(step["data"].toDouble()));
    else
        registry.setString(key, name, step["data"].toString());
}

QList<QJsonObject> readSteps(const QString& path, bool& committed)
{
    committed = false;
    QList<QJsonObject> steps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return steps;
    // Compact JSON escapes line breaks within texts, so a newline byte only ever ends a step.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue; // the line that a killed process left half written
        const QJsonObject step = document.object();
        if (step["step"].toString() == u"commit")
            committed = true;
        else
            steps.append(step);
    }
    return steps;
}

} // namespace

Journal::~Journal()
{
    if (m_open)
        rollback();
}

QString Journal::folder()
{
    return knownFolder(Folder::CommonAppData) + QStringLiteral("/Installer/Journal");
}

// The path is the same for every process, so the caller must hold the execute lock, or the steps
// of a run still at work would be undone.
void Journal::recover()
{
    const QString path = folder() + u'/' + kJournalName;
    if (!QFileInfo::exists(path))
        return;
    bool committed = false;
    const QList<QJsonObject> steps = readSteps(path, committed);
    if (!committed)
        undo(steps);
    cleanUp();
}

bool Journal::begin()
{
    // Must come before the file is opened, since Truncate would wipe the steps of a killed run.
    recover();
    if (!QDir().mkpath(folder() + u'/' + kBackupFolder))
        return false;
    m_file.setFileName(folder() + u'/' + kJournalName);
    m_open = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_backups = 0;
    return m_open;
}

// Flushing hands the line to the system, where it outlives a killed process. After false the
// change must not be made, as nothing could undo it.
bool Journal::append(const QJsonObject& step)
{
    const QByteArray line = QJsonDocument(step).toJson(QJsonDocument::Compact) + '\n';
    return m_file.write(line) == line.size() && m_file.flush();
}

bool Journal::willCreate(const QString& path)
{
    return append({{"step", "created"}, {"path", path}});
}

bool Journal::willCreateFolder(const QString& path)
{
    return append({{"step", "folder"}, {"path", path}});
}

bool Journal::willRemoveFolder(const QString& path)
{
    return append({{"step", "removedFolder"}, {"path", path}});
}

bool Journal::moveAside(const QString& path)
{
    const QString backup = folder() + u'/' + kBackupFolder + u'/' + QString::number(m_backups++);
    // QFile::rename does not overwrite, so a leftover under this number would make the move fail.
    QFile::remove(backup);
    if (!append({{"step", "moved"}, {"path", path}, {"backup", backup}}))
        return false;
    return QFile::rename(path, backup);
}

// Reads the present value, so it must be called before the change.
bool Journal::willChangeValue(const Registry& registry, const QString& key, const QString& name)
{
    QJsonObject step = valueRecord(registry.value(key, name));
    step["step"] = "value";
    step["part"] = partName(registry.part());
    step["key"] = key;
    step["name"] = name;
    return append(step);
}

// Records only the topmost missing key: for A\B\C where just A exists, the step names A\B. An
// existing key needs no step.
bool Journal::willCreateKey(const Registry& registry, const QString& key)
{
    QString missing;
    QString path;
    for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts)) {
        path = path.isEmpty() ? part : path + u'\\' + part;
        if (!registry.hasKey(path)) {
            missing = path;
            break;
        }
    }
    if (missing.isEmpty())
        return true;
    return append({{"step", "key"}, {"part", partName(registry.part())}, {"key", missing}});
}

// The step holds the key without its values; those need their own willChangeValue steps
// beforehand, which undoing then replays into the recreated key.
bool Journal::willRemoveKey(const Registry& registry, const QString& key)
{
    return append({{"step", "removedKey"}, {"part", partName(registry.part())}, {"key", key}});
}

void Journal::commit()
{
    if (!m_open)
        return;
    // From this line on, recovery only cleans up, even if the process is killed before the backups
    // are gone.
    append({{"step", "commit"}});
    m_file.close();
    m_open = false;
    cleanUp();
}

void Journal::rollback()
{
    if (!m_open)
        return;
    // Closed first, because recovery reads the file anew and deletes it.
    m_file.close();
    m_open = false;
    recover();
}

/// Undoes the steps, last first. Each step was written before its change, so a change that never
/// happened is undone harmlessly.
void Journal::undo(const QList<QJsonObject>& steps)
{
    // The order matters for repeated changes: a value going 1, 2, 3 has steps holding 1 and 2, so
    // undoing writes 2, then 1.
    for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
        const QString kind = (*step)["step"].toString();
        const QString path = (*step)["path"].toString();
        if (kind == u"created") {
            QFile::remove(path);
        } else if (kind == u"folder") {
            // Removes only an empty folder, so one that has gained other content stays.
            QDir().rmdir(path);
        } else if (kind == u"removedFolder") {
            QDir().mkpath(path);
        } else if (kind == u"moved") {
            const QString backup = (*step)["backup"].toString();
            // Without a backup the move never happened, and the file at the path is still the
            // original. A dangling link counts as missing for exists(), hence the second test.
            if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink()) {
                QFile::remove(path);
                QFile::rename(backup, path);
            }
        } else if (kind == u"value") {
            restoreValue(*step);
        } else if (kind == u"key") {
            registryOf((*step)["part"].toString()).removeKey((*step)["key"].toString());
        } else if (kind == u"removedKey") {
            registryOf((*step)["part"].toString()).createKey((*step)["key"].toString());
        }
    }
}

void Journal::cleanUp()
{
    // Backups go before the journal: without a journal recover returns at once and would leave
    // them behind.
    QDir(folder() + u'/' + kBackupFolder).removeRecursively();
    QFile::remove(folder() + u'/' + kJournalName);
    // The layer's folders go once nothing is in them: the last product removed leaves none.
    QDir().rmdir(folder());
    QDir().rmdir(QFileInfo(folder()).path());
}

} // namespace platform::msi
