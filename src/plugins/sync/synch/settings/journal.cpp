#include "journal.h"

#include "platform/storage/stream.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>

using namespace platform;

namespace synch {

namespace {

constexpr char kMagic[] = "KVWJ";
constexpr qint32 kVersion = 1;
constexpr qsizetype kMagicLength = 4;
constexpr qsizetype kDigestLength = 16;
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Md5;

/// Which settings file a journal follows: its size and time of change at its last commit.
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = -1;

    static FileStamp of(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.exists())
            return {};
        return {info.size(), info.lastModified().toMSecsSinceEpoch()};
    }

    bool operator==(const FileStamp&) const = default;
};

QString keyOf(const JournalRecord& record)
{
    return record.storage + u'/' + record.stream;
}

QByteArray header(const FileStamp& stamp)
{
    QByteArray bytes(kMagic, kMagicLength);
    QDataStream out(&bytes, QIODevice::Append);
    out << kVersion << stamp.size << stamp.modified;
    return bytes;
}

QByteArray frame(const std::vector<JournalRecord>& records)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint32(records.size());
    for (const JournalRecord& record : records)
        out << record.storage << record.stream << record.bytes;
    QByteArray framed;
    QDataStream head(&framed, QIODevice::WriteOnly);
    head << quint32(payload.size());
    return framed + QCryptographicHash::hash(payload, kDigest) + payload;
}

/// The records of one whole frame at `at`, which moves past it; false at the end or at a frame
/// that a kill cut short.
bool readFrame(const QByteArray& journal, qsizetype& at, std::vector<JournalRecord>& records)
{
    constexpr qsizetype kLengthField = 4;
    if (journal.size() - at < kLengthField + kDigestLength)
        return false;
    QDataStream head(journal.mid(at, kLengthField));
    quint32 length = 0;
    head >> length;
    const qsizetype start = at + kLengthField + kDigestLength;
    if (journal.size() - start < qsizetype(length))
        return false;
    const QByteArray payload = journal.mid(start, length);
    if (QCryptographicHash::hash(payload, kDigest) != journal.mid(at + kLengthField, kDigestLength))
        return false;
    QDataStream in(payload);
    quint32 count = 0;
    in >> count;
    std::vector<JournalRecord> read;
    for (quint32 n = 0; n < count && in.status() == QDataStream::Ok; ++n) {
        JournalRecord record;
        in >> record.storage >> record.stream >> record.bytes;
        read.push_back(std::move(record));
    }
    if (in.status() != QDataStream::Ok)
        return false;
    records.insert(records.end(), std::make_move_iterator(read.begin()),
                   std::make_move_iterator(read.end()));
    at = start + length;
    return true;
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
    m_written.clear();
}

StorageStatus CWriteJournal::append(const std::vector<JournalRecord>& streams)
{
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
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        forget();
        return STG_E_WRITEFAULT;
    }
    for (const JournalRecord& record : changed)
        m_written.insert(keyOf(record), record.bytes);
    return 0;
}

StorageStatus CWriteJournal::start()
{
    if (m_file.isOpen())
        return 0;
    m_file.setFileName(pathOf(m_settingsFile));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return STG_E_WRITEFAULT;
    // Some engines' passwords lie in the settings: only the owner reads them.
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray head = header(FileStamp::of(m_settingsFile));
    if (m_file.write(head) != head.size()) {
        forget();
        return STG_E_WRITEFAULT;
    }
    return 0;
}

std::vector<JournalRecord> CWriteJournal::pending() const
{
    QFile file(pathOf(m_settingsFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray journal = file.readAll();
    const QByteArray expected = header(FileStamp::of(m_settingsFile));
    if (!journal.startsWith(expected))
        return {};
    std::vector<JournalRecord> records;
    qsizetype at = expected.size();
    while (readFrame(journal, at, records)) {
    }
    return records;
}

void CWriteJournal::forget()
{
    release();
    QFile::remove(pathOf(m_settingsFile));
}

} // namespace synch
