#include "virtualphone/imageexchange/transferlog.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"
#include "platform/filedescriptor.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

namespace virtualphone::imageexchange {
namespace {

using namespace phone;

constexpr qint64 kLargestLog = 64 * 1024 * 1024;

/// The whole file; empty when it does not exist. ESARV_FILE_DATA_INVALID when it cannot be read.
Result<QByteArray> readWhole(const QString& file)
{
    QFile input(file);
    if (!input.exists())
        return QByteArray();
    if (!input.open(QIODevice::ReadOnly) || input.size() > kLargestLog)
        return ESARV_FILE_DATA_INVALID;
    return input.readAll();
}

/// One whole line of a journal.
struct JournalLine
{
    bool fetching = false; ///< A fetch whose copy is not named yet; otherwise a fetched file.
    LoggedFile file;
    QString pcPath;
    QString temporary; ///< A fetch's copy while it is written.
};

/// One line of the journal: an element that holds the phone file and its copy.
QByteArray journalLine(const JournalLine& entry)
{
    QByteArray line;
    QXmlStreamWriter writer(&line);
    writer.writeEmptyElement(entry.fetching ? u"fetching"_qs : u"file"_qs);
    writer.writeAttribute(u"phone"_qs, entry.file.phonePath);
    writer.writeAttribute(u"size"_qs, QString::number(entry.file.bytes));
    writer.writeAttribute(u"modified"_qs, QString::number(entry.file.modified));
    writer.writeAttribute(u"path"_qs, entry.pcPath);
    if (entry.fetching)
        writer.writeAttribute(u"temp"_qs, entry.temporary);
    writer.writeEndDocument();
    return line.trimmed() + '\n';
}

/// Empty when the line is not one that journalLine() writes.
std::optional<JournalLine> readJournalLine(QByteArrayView text)
{
    QXmlStreamReader reader(text.toByteArray());
    if (!reader.readNextStartElement())
        return std::nullopt;
    JournalLine entry;
    entry.fetching = reader.name() == u"fetching";
    if (!entry.fetching && reader.name() != u"file")
        return std::nullopt;
    const QXmlStreamAttributes attributes = reader.attributes();
    entry.file = {attributes.value(u"phone"_qs).toString(),
                  attributes.value(u"size"_qs).toLongLong(),
                  attributes.value(u"modified"_qs).toULongLong()};
    entry.pcPath = attributes.value(u"path"_qs).toString();
    entry.temporary = attributes.value(u"temp"_qs).toString();
    reader.skipCurrentElement();
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError() || entry.file.phonePath.isEmpty() || entry.pcPath.isEmpty()
        || (entry.fetching && entry.temporary.isEmpty()))
        return std::nullopt;
    return entry;
}

/// Both names exist and are links of one file.
bool areOneFile(const QString& one, const QString& other)
{
    struct stat first = {};
    struct stat second = {};
    return ::lstat(QFile::encodeName(one).constData(), &first) == 0
           && ::lstat(QFile::encodeName(other).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

/// The copy, open, on the file system `device`; closed when it is not a file of `bytes` bytes.
platform::FileDescriptor openWholeCopy(const QString& path, qint64 bytes)
{
    platform::FileDescriptor copy(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status = {};
    if (!copy || ::fstat(copy.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size != bytes)
        return {};
    return copy;
}

/// In one write, so that a writer that dies leaves at most its last line cut.
Code appendLine(const QString& logFile, const QByteArray& line)
{
    QDir().mkpath(QFileInfo(logFile).path());
    QFile journal(TransferLog::journalOf(logFile));
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    const qint64 before = journal.size();
    if (journal.write(line) != line.size()) {
        // A full disk may take part of the line, which would join the next into one that is
        // neither and make the whole journal unreadable.
        journal.resize(before);
        return ESARV_NOT_ENOUGH_MEMORY;
    }
    return SARV_OK;
}

} // namespace

Result<TransferLog> TransferLog::load(const QString& file)
{
    const auto text = readWhole(file);
    if (!text)
        return text.error();
    auto log = QFile::exists(file) ? parse(*text) : Result<TransferLog>(TransferLog());
    if (!log)
        return log;
    const auto journal = readWhole(journalOf(file));
    if (!journal)
        return journal.error();
    if (journal->isEmpty())
        return log;
    if (const Code code = log->replayJournal(*journal); failed(code))
        return code;
    if (const Code code = log->save(file); failed(code))
        return code;
    return log;
}

QString TransferLog::journalOf(const QString& file)
{
    return file + u".journal"_qs;
}

Code TransferLog::replayJournal(QByteArrayView text)
{
    beginTransfer();
    // The fetches whose copies were not yet known to be named when the journal ended.
    std::vector<JournalLine> unnamed;
    const auto forget = [&](const LoggedFile& file) {
        std::erase_if(unnamed, [&](const JournalLine& fetch) {
            return keyOf(fetch.file.phonePath) == keyOf(file.phonePath);
        });
    };
    for (qsizetype start = 0, end = 0; (end = text.indexOf('\n', start)) >= 0; start = end + 1) {
        std::optional<JournalLine> entry = readJournalLine(text.sliced(start, end - start));
        if (!entry)
            return ESARV_FILE_DATA_INVALID;
        forget(entry->file);
        if (entry->fetching) {
            m_temporaries.append(entry->temporary);
            unnamed.push_back(std::move(*entry));
        } else {
            add(entry->file, entry->pcPath, Keeping::Written);
        }
    }
    // A writer that died between naming a copy and saying so leaves the copy under both names.
    for (const JournalLine& fetch : unnamed) {
        if (areOneFile(fetch.temporary, fetch.pcPath))
            add(fetch.file, fetch.pcPath, Keeping::Written);
    }
    m_temporaries.removeDuplicates();
    return SARV_OK;
}

Result<TransferLog> TransferLog::parse(QByteArrayView text)
{
    TransferLog log;
    QXmlStreamReader reader(text.toByteArray());
    if (!reader.readNextStartElement())
        return ESARV_FILE_DATA_INVALID;
    while (reader.readNextStartElement()) {
        const QStringView section = reader.name();
        if (section != u"previous-transfer" && section != u"fetched") {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == u"file" && section == u"previous-transfer") {
                log.m_previous.append(attributes.value(u"path"_qs).toString());
            } else if (reader.name() == u"file") {
                const LoggedFile file{attributes.value(u"phone"_qs).toString(),
                                      attributes.value(u"size"_qs).toLongLong(),
                                      attributes.value(u"modified"_qs).toULongLong()};
                if (!log.m_fetched.contains(keyOf(file.phonePath)))
                    log.m_order.append(keyOf(file.phonePath));
                log.m_fetched.insert(keyOf(file.phonePath), file);
            }
            reader.skipCurrentElement();
        }
    }
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return ESARV_FILE_DATA_INVALID;
    return log;
}

bool TransferLog::contains(const QString& phonePath, qint64 bytes, FileTime modified) const
{
    const auto found = m_fetched.constFind(keyOf(phonePath));
    return found != m_fetched.cend() && found->bytes == bytes && found->modified == modified;
}

void TransferLog::add(const LoggedFile& file, const QString& pcPath, Keeping keeping)
{
    if (!m_transferBegun)
        m_previous.clear();
    m_transferBegun = true;
    m_previous.append(pcPath);
    const QString key = keyOf(file.phonePath);
    if (keeping == Keeping::Written)
        m_unsynced.push_back({key, file.bytes, pcPath});
    if (!m_fetched.contains(key))
        m_order.append(key);
    m_fetched.insert(key, file);
    m_changed = true;
}

void TransferLog::syncCopies()
{
    platform::FileSystemFlushes flushes;
    std::vector<std::optional<dev_t>> fileSystemOf(m_unsynced.size());
    for (std::size_t index = 0; index < m_unsynced.size(); ++index) {
        const platform::FileDescriptor copy =
            openWholeCopy(m_unsynced[index].pcPath, m_unsynced[index].bytes);
        if (copy)
            fileSystemOf[index] = flushes.note(copy.get());
    }
    const std::set<dev_t> failed = flushes.flushEach();
    for (std::size_t index = 0; index < m_unsynced.size(); ++index) {
        if (!fileSystemOf[index] || failed.contains(*fileSystemOf[index]))
            forget(m_unsynced[index]);
    }
    m_unsynced.clear();
}

void TransferLog::forget(const UnsyncedCopy& copy)
{
    m_previous.removeOne(copy.pcPath);
    if (m_fetched.remove(copy.key) > 0)
        m_order.removeOne(copy.key);
}

Code TransferLog::journalFetching(const LoggedFile& file, const QString& pcPath,
                                  const QString& temporary, const QString& logFile)
{
    return appendLine(logFile, journalLine({true, file, pcPath, temporary}));
}

Code TransferLog::addToJournal(const LoggedFile& file, const QString& pcPath, Keeping keeping,
                               const QString& logFile)
{
    add(file, pcPath, keeping);
    return appendLine(logFile, journalLine({false, file, pcPath, {}}));
}

QByteArray TransferLog::toXml() const
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(u"transfer-log"_qs);
    writer.writeStartElement(u"previous-transfer"_qs);
    for (const QString& path : m_previous) {
        writer.writeEmptyElement(u"file"_qs);
        writer.writeAttribute(u"path"_qs, path);
    }
    writer.writeEndElement();
    writer.writeStartElement(u"fetched"_qs);
    for (const QString& key : m_order) {
        const LoggedFile& file = m_fetched[key];
        writer.writeEmptyElement(u"file"_qs);
        writer.writeAttribute(u"phone"_qs, file.phonePath);
        writer.writeAttribute(u"size"_qs, QString::number(file.bytes));
        writer.writeAttribute(u"modified"_qs, QString::number(file.modified));
    }
    writer.writeEndDocument();
    return text;
}

Code TransferLog::save(const QString& file)
{
    // Were the log on the disk before a copy that it holds, a power cut could take the copy and
    // leave its phone file held as fetched, never to be listed again.
    syncCopies();
    QFileDevice::FileError error = QFileDevice::NoError;
    if (!platform::replaceFile(file, toXml(), &error))
        return error == QFileDevice::OpenError ? ESARV_FILE_NO_PERMISSION_ON_PC
                                               : ESARV_NOT_ENOUGH_MEMORY;
    // The log now holds all that the journal held; replaying it again would change nothing.
    dropJournal(file);
    m_changed = false;
    return SARV_OK;
}

void TransferLog::dropJournal(const QString& file)
{
    for (const QString& temporary : std::as_const(m_temporaries)) {
        if (QFileInfo(temporary).fileName().startsWith(kCopyPrefix))
            QFile::remove(temporary);
    }
    m_temporaries.clear();
    QFile::remove(journalOf(file));
}

} // namespace virtualphone::imageexchange
