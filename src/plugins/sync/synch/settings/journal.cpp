#include "journal.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"
#include "platform/fileidentity.h"
#include "platform/framedrecords.h"
#include "platform/storage/stream.h"

#include <QDataStream>

#include <algorithm>
#include <optional>

using namespace platform;

namespace synch {

namespace {

constexpr char kMagic[] = "KVWJ";
constexpr qsizetype kMagicLength = 4;
/// The first version tied the journal to the file's size and time alone, which a commit in the
/// same tick of the clock keeps; the second did not name the boot of the system that wrote it.
constexpr qint32 kVersion = 3;

QString keyOf(const JournalRecord& record)
{
    return record.storage + u'/' + record.stream;
}

/// The beginning of a journal that follows the file at `settingsFile` as it is now, up to the
/// boot of the system that wrote it.
QByteArray fileHeader(const QString& settingsFile)
{
    const FileIdentity file = fileIdentityOf(settingsFile).value_or(FileIdentity{});
    QByteArray bytes(kMagic, kMagicLength);
    QDataStream out(&bytes, QIODevice::Append);
    out << kVersion << quint64(file.device) << quint64(file.inode) << qint64(file.size)
        << qint64(file.modified);
    return bytes;
}

/// The whole beginning of a journal written in this boot of the system.
QByteArray header(const QString& settingsFile)
{
    QByteArray bytes = fileHeader(settingsFile);
    QDataStream out(&bytes, QIODevice::Append);
    out << bootIdentity();
    return bytes;
}

/// The boot named at `at` of `journal`, and `at` moved past it; nothing when it is cut short.
std::optional<QByteArray> readBoot(const QByteArray& journal, qsizetype& at)
{
    QDataStream in(journal.sliced(at));
    QByteArray boot;
    in >> boot;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    at += qsizetype(in.device()->pos());
    return boot;
}

/// A record of no streams, which append() never writes, is the durable mark: everything before it
/// was on the disk, with the files that it counts, before the mark was written.
QByteArray frame(const std::vector<JournalRecord>& records)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint32(records.size());
    for (const JournalRecord& record : records)
        out << record.storage << record.stream << record.bytes;
    return framedRecord(payload);
}

/// The records of a frame's payload; false when they do not fill it exactly.
bool readPayload(const QByteArray& payload, std::vector<JournalRecord>& records)
{
    QDataStream in(payload);
    quint32 count = 0;
    in >> count;
    for (quint32 n = 0; n < count && in.status() == QDataStream::Ok; ++n) {
        JournalRecord record;
        in >> record.storage >> record.stream >> record.bytes;
        records.push_back(std::move(record));
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

/// The records of the frame at `at`, which moves past it, as `readFramedRecord` tells.
FramedRead readFrame(const QByteArray& journal, qsizetype& at, std::vector<JournalRecord>& records)
{
    return readFramedRecord(journal, at, [&records](const QByteArray& payload) {
        std::vector<JournalRecord> read;
        if (!readPayload(payload, read))
            return false;
        records.insert(records.end(), std::make_move_iterator(read.begin()),
                       std::make_move_iterator(read.end()));
        return true;
    });
}

StorageStatus readFailureOf(const QFile& file)
{
    return file.error() == QFileDevice::PermissionsError || file.error() == QFileDevice::OpenError
               ? STG_E_ACCESSDENIED
               : STG_E_READFAULT;
}

} // namespace

Result<QByteArray, StorageStatus> ReadWholeStream(IStream* stream)
{
    std::uint64_t size = 0;
    if (const StorageStatus status = stream->size(size); status < 0)
        return status;
    if (const StorageStatus status = stream->seek(0, SeekOrigin::Start); status < 0)
        return status;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::uint32_t read = 0;
    if (const StorageStatus status = stream->read(bytes.data(), std::uint32_t(size), &read);
        status < 0)
        return status;
    if (read != size)
        return STG_E_READFAULT;
    return bytes;
}

QString CWriteJournal::pathOf(const QString& settingsFile)
{
    return settingsFile + u".journal"_qs;
}

void CWriteJournal::follow(const QString& settingsFile)
{
    release();
    m_settingsFile = settingsFile;
}

void CWriteJournal::release()
{
    m_file.close();
    m_whole = 0;
    m_unmarked = false;
    m_failure = 0;
    m_written.clear();
}

StorageStatus CWriteJournal::append(const std::vector<JournalRecord>& streams)
{
    if (m_failure < 0)
        return m_failure;
    std::vector<JournalRecord> changed;
    for (const JournalRecord& record : streams) {
        const auto written = m_written.constFind(keyOf(record));
        if (written == m_written.cend() || *written != record.bytes)
            changed.push_back(record);
    }
    if (changed.empty())
        return 0;
    if (StorageStatus started = start(); started < 0)
        return started;
    const QByteArray bytes = frame(changed);
    // Handed to the system, the record outlives this process; a commit makes it durable.
    if (m_file.write(bytes) != bytes.size())
        return failure();
    m_whole += bytes.size();
    m_unmarked = true;
    for (const JournalRecord& record : changed)
        m_written.insert(keyOf(record), record.bytes);
    return 0;
}

StorageStatus CWriteJournal::start()
{
    if (m_file.isOpen())
        return 0;
    m_file.setFileName(pathOf(m_settingsFile));
    // Unbuffered, each record reaches the system in the call that appends it, and nothing of a
    // record that failed stays behind to be written after a later one.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failure();
    // Some engines' passwords lie in the settings: only the owner reads them.
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray head = header(m_settingsFile);
    if (m_file.write(head) != head.size())
        return failure();
    m_whole = head.size();
    return 0;
}

bool CWriteJournal::markDurable()
{
    if (!m_unmarked || m_failure < 0 || !m_file.isOpen())
        return true;
    // The system may have dropped what it could not write: the records may be gone already, and a
    // later flush that succeeds would not say so.
    if (!syncFile(int(m_file.handle())))
        return false;
    const QByteArray mark = frame({});
    if (m_file.write(mark) != mark.size()) {
        failure();
        return false;
    }
    m_whole += mark.size();
    // The mark goes to the disk as well: lost to a power cut, it would take with it the records
    // since the mark before, which are there.
    if (!syncFile(int(m_file.handle())))
        return false;
    m_unmarked = false;
    return true;
}

/// The journal keeps its whole records, without the one that failed, and takes no more.
StorageStatus CWriteJournal::failure()
{
    const QFileDevice::FileError error = m_file.error();
    const QString path = pathOf(m_settingsFile);
    if (isDiskFull(error, path, 0))
        m_failure = STG_E_MEDIUMFULL;
    else if (isChangeRefused(error, path))
        m_failure = STG_E_ACCESSDENIED;
    else
        m_failure = STG_E_WRITEFAULT;
    // Should the cut fail as well, what is left of the record is the journal's cut end.
    if (m_file.isOpen())
        m_file.resize(m_whole);
    m_file.close();
    return m_failure;
}

Result<std::vector<JournalRecord>, StorageStatus> CWriteJournal::pending() const
{
    QFile file(pathOf(m_settingsFile));
    if (!file.exists())
        return std::vector<JournalRecord>{};
    if (!file.open(QIODevice::ReadOnly))
        return readFailureOf(file);
    const QByteArray journal = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return readFailureOf(file);
    const QByteArray expected = fileHeader(m_settingsFile);
    if (!journal.startsWith(QByteArray(kMagic, std::min(kMagicLength, journal.size()))))
        return STG_E_DOCFILECORRUPT;
    // Cut before its header was whole, it holds no record; made by another build or beside
    // another file, it holds none of this one's.
    if (!journal.startsWith(expected))
        return std::vector<JournalRecord>{};
    qsizetype at = expected.size();
    const std::optional<QByteArray> boot = readBoot(journal, at);
    if (!boot)
        return std::vector<JournalRecord>{};
    return readRecords(journal, at, *boot == bootIdentity());
}

namespace {

/// Whether a durable mark follows the record at `at` that does not read, each record after it
/// passed over by the length that it gives.
bool markFollows(const QByteArray& journal, qsizetype at)
{
    while (skipFramedRecord(journal, at)) {
        std::vector<JournalRecord> records;
        qsizetype next = at;
        if (readFrame(journal, next, records) == FramedRead::Whole && records.empty())
            return true;
    }
    return false;
}

} // namespace

/// The records from `at` on. Those of this boot are taken whole. Of an earlier boot only those
/// before the last durable mark are: a power cut may have kept a later record and lost the files
/// that it counts, or left anything after what was flushed, which is not taken for damage. What
/// lies before a mark was on the disk when the mark was written: damage there is the journal's.
Result<std::vector<JournalRecord>, StorageStatus>
CWriteJournal::readRecords(const QByteArray& journal, qsizetype at, bool thisBoot)
{
    std::vector<JournalRecord> records;
    std::size_t durable = 0;
    for (;;) {
        const std::size_t before = records.size();
        const FramedRead read = readFrame(journal, at, records);
        if (read == FramedRead::Whole) {
            if (records.size() == before)
                durable = records.size();
            continue;
        }
        if (read == FramedRead::Damaged && (thisBoot || markFollows(journal, at)))
            return STG_E_DOCFILECORRUPT;
        if (!thisBoot)
            records.resize(durable);
        return records;
    }
}

void CWriteJournal::forget()
{
    release();
    QFile::remove(pathOf(m_settingsFile));
}

} // namespace synch
