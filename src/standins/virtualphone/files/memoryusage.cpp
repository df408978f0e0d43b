#include "virtualphone/files/memoryusage.h"

#include "platform/filedescriptor.h"
#include "virtualphone/core/liveprocess.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace virtualphone {
namespace {

// A record is four lines: the plug id that it was made for, the bytes used, the writers that
// have room counted for files not written yet, and the memory's folder, which may hold any
// character and so comes last. A writer is "process:started:files:bytes", its process id and when
// that process started, since the system gives the id of a process that ended to later ones. The
// room of a writer that ended without giving it back or keeping it would be counted for ever: when
// the record names such a writer, the files are added up again.

/// More than any record takes: two numbers, the writers and the longest path.
constexpr qsizetype kLongestRecord = 64 * 1024;

/// The files that one process is writing, and the room counted for them.
struct Writer
{
    qint64 started = 0; ///< When the process started, which tells it from a later one of its id.
    int files = 0;
    qint64 bytes = 0;
};

struct Record
{
    qint64 plugId = 0;
    qint64 used = 0;
    QMap<qint64, Writer> writers; ///< By process id.
    QString folder;
};

QByteArray writersText(const QMap<qint64, Writer>& writers)
{
    QByteArrayList entries;
    for (auto writer = writers.begin(); writer != writers.end(); ++writer)
        entries.append(QByteArray::number(writer.key()) + ':' + QByteArray::number(writer->started)
                       + ':' + QByteArray::number(writer->files) + ':'
                       + QByteArray::number(writer->bytes));
    return entries.join(' ');
}

std::optional<QMap<qint64, Writer>> writersOf(const QByteArray& text)
{
    QMap<qint64, Writer> writers;
    for (const QByteArray& entry : text.split(' ')) {
        if (entry.isEmpty())
            continue;
        const QByteArrayList fields = entry.split(':');
        bool read[4] = {};
        if (fields.size() != 4)
            return std::nullopt;
        const qint64 process = fields[0].toLongLong(&read[0]);
        const Writer writer{fields[1].toLongLong(&read[1]), fields[2].toInt(&read[2]),
                            fields[3].toLongLong(&read[3])};
        if (!std::ranges::all_of(read, [](bool field) { return field; }))
            return std::nullopt;
        writers.insert(process, writer);
    }
    return writers;
}

QString recordPath(const PhoneState& phone, const Memory& memory)
{
    return phoneFolder(phone.serial) + u"/usage/"_qs + QString(memory.drive).remove(u':');
}

int openFile(const QByteArray& name, bool create)
{
    return ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), S_IRUSR | S_IWUSR);
}

/// The record's file, locked against every other thread and process until it is closed; closed
/// when it cannot be opened, or does not exist and `create` is false.
platform::FileDescriptor openLocked(const QString& path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    int file = openFile(name, create);
    if (file < 0 && create && errno == ENOENT && QDir().mkpath(QFileInfo(path).path()))
        file = openFile(name, create);
    platform::FileDescriptor descriptor(file);
    if (descriptor && ::flock(descriptor.get(), LOCK_EX) != 0)
        return {};
    return descriptor;
}

std::optional<Record> readRecord(const platform::FileDescriptor& file)
{
    QByteArray bytes(kLongestRecord, Qt::Uninitialized);
    const ssize_t size = ::pread(file.get(), bytes.data(), bytes.size(), 0);
    if (size <= 0 || size == bytes.size())
        return std::nullopt;
    bytes.truncate(size);
    const QByteArrayList lines = bytes.split('\n');
    if (lines.size() < 4)
        return std::nullopt;
    bool plugIdRead = false;
    bool usedRead = false;
    Record record;
    record.plugId = lines[0].toLongLong(&plugIdRead);
    record.used = lines[1].toLongLong(&usedRead);
    std::optional<QMap<qint64, Writer>> writers = writersOf(lines[2]);
    record.folder =
        QString::fromUtf8(bytes.mid(lines[0].size() + lines[1].size() + lines[2].size() + 3));
    if (!plugIdRead || !usedRead || !writers)
        return std::nullopt;
    record.writers = std::move(*writers);
    return record;
}

void writeRecord(const platform::FileDescriptor& file, const Record& record)
{
    const QByteArray bytes = QByteArray::number(record.plugId) + '\n'
                             + QByteArray::number(std::max<qint64>(record.used, 0)) + '\n'
                             + writersText(record.writers) + '\n' + record.folder.toUtf8();
    // A record cut short is one that cannot be read, and the files are added up again.
    if (::pwrite(file.get(), bytes.constData(), size_t(bytes.size()), 0) == bytes.size())
        ::ftruncate(file.get(), off_t(bytes.size()));
}

bool runs(qint64 process, const Writer& writer)
{
    return isAlive(ProcessMark{process, writer.started});
}

bool anyHasEnded(const QMap<qint64, Writer>& writers)
{
    for (auto writer = writers.begin(); writer != writers.end(); ++writer) {
        if (!runs(writer.key(), *writer))
            return true;
    }
    return false;
}

/// The record that `file` holds, when it was kept for this folder since the phone was plugged in
/// and every writer that it names still runs.
std::optional<Record> keptRecord(const platform::FileDescriptor& file, const QString& folder,
                                 qint64 plugId)
{
    std::optional<Record> record = readRecord(file);
    if (!record || record->plugId != plugId || record->folder != folder
        || anyHasEnded(record->writers))
        return std::nullopt;
    return record;
}

/// The record of the folder's files under the lock of `file`, added up again when it cannot be
/// kept.
Record currentRecord(const platform::FileDescriptor& file, const QString& folder, qint64 plugId)
{
    if (std::optional<Record> record = keptRecord(file, folder, plugId))
        return *record;
    // The writers that still run keep the room counted for them; the files that they write are
    // not there yet.
    Record counted{plugId, MemoryUsage::measure(folder), {}, folder};
    if (const std::optional<Record> stale = readRecord(file); stale && stale->plugId == plugId) {
        for (auto writer = stale->writers.begin(); writer != stale->writers.end(); ++writer) {
            if (runs(writer.key(), *writer)) {
                counted.writers.insert(writer.key(), *writer);
                counted.used += writer->bytes;
            }
        }
    }
    writeRecord(file, counted);
    return counted;
}

} // namespace

MemoryUsage::MemoryUsage(const PhoneState& phone, const Memory& memory)
    : m_record(recordPath(phone, memory))
    , m_folder(memoryFolder(phone, memory))
    , m_plugId(phone.plugId)
{}

qint64 MemoryUsage::measure(const QString& folder)
{
    qint64 used = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        used += files.nextFileInfo().size();
    return used;
}

qint64 MemoryUsage::used() const
{
    const platform::FileDescriptor file = openLocked(m_record, true);
    if (!file)
        return measure(m_folder);
    return currentRecord(file, m_folder, m_plugId).used;
}

bool MemoryUsage::reserve(qint64 growth, qint64 capacity) const
{
    const platform::FileDescriptor file = openLocked(m_record, true);
    if (!file)
        return growth <= 0 || measure(m_folder) + growth <= capacity;
    Record record = currentRecord(file, m_folder, m_plugId);
    if (growth > 0 && record.used + growth > capacity)
        return false;
    record.used += growth;
    const ProcessMark self = thisProcess();
    Writer& writer = record.writers[self.id];
    writer.started = self.started;
    writer.files += 1;
    writer.bytes += growth;
    writeRecord(file, record);
    return true;
}

void MemoryUsage::settle(qint64 growth, bool written) const
{
    const platform::FileDescriptor file = openLocked(m_record, true);
    if (!file)
        return;
    Record record = currentRecord(file, m_folder, m_plugId);
    const auto writer = record.writers.find(::getpid());
    if (writer == record.writers.end())
        return;
    writer->bytes -= growth;
    if (--writer->files <= 0)
        record.writers.erase(writer);
    if (!written)
        record.used -= growth;
    writeRecord(file, record);
}

void MemoryUsage::changed(qint64 growth) const
{
    const platform::FileDescriptor file = openLocked(m_record, false);
    if (!file)
        return;
    if (auto record = keptRecord(file, m_folder, m_plugId)) {
        record->used += growth;
        writeRecord(file, *record);
    }
}

} // namespace virtualphone
