#include "virtualphone/files/memoryusage.h"

#include "platform/filedescriptor.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QDirIterator>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace virtualphone {
namespace {

// A record is three lines: the plug id that it was made for, the bytes used, and the memory's
// folder, which may hold any character and so comes last.

/// More than any record takes: two numbers and the longest path.
constexpr qsizetype kLongestRecord = 4096 + 64;

struct Record
{
    qint64 plugId = 0;
    qint64 used = 0;
    QString folder;
};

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
    const qsizetype firstEnd = bytes.indexOf('\n');
    const qsizetype secondEnd = bytes.indexOf('\n', firstEnd + 1);
    if (firstEnd < 0 || secondEnd < 0)
        return std::nullopt;
    bool plugIdRead = false;
    bool usedRead = false;
    Record record;
    record.plugId = bytes.left(firstEnd).toLongLong(&plugIdRead);
    record.used = bytes.mid(firstEnd + 1, secondEnd - firstEnd - 1).toLongLong(&usedRead);
    record.folder = QString::fromUtf8(bytes.mid(secondEnd + 1));
    if (!plugIdRead || !usedRead)
        return std::nullopt;
    return record;
}

void writeRecord(const platform::FileDescriptor& file, const Record& record)
{
    const QByteArray bytes = QByteArray::number(record.plugId) + '\n'
                             + QByteArray::number(std::max<qint64>(record.used, 0)) + '\n'
                             + record.folder.toUtf8();
    // A record cut short is one that cannot be read, and the files are added up again.
    if (::pwrite(file.get(), bytes.constData(), size_t(bytes.size()), 0) == bytes.size())
        ::ftruncate(file.get(), off_t(bytes.size()));
}

/// The total that `file` holds, when it was kept for this folder since the phone was plugged in.
std::optional<qint64> recordedUse(const platform::FileDescriptor& file, const QString& folder,
                                  qint64 plugId)
{
    const std::optional<Record> record = readRecord(file);
    if (!record || record->plugId != plugId || record->folder != folder)
        return std::nullopt;
    return record->used;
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
    if (const auto recorded = recordedUse(file, m_folder, m_plugId))
        return *recorded;
    const qint64 used = measure(m_folder);
    writeRecord(file, {m_plugId, used, m_folder});
    return used;
}

bool MemoryUsage::reserve(qint64 growth, qint64 capacity) const
{
    const platform::FileDescriptor file = openLocked(m_record, true);
    if (!file)
        return growth <= 0 || measure(m_folder) + growth <= capacity;
    const std::optional<qint64> recorded = recordedUse(file, m_folder, m_plugId);
    const qint64 used = recorded ? *recorded : measure(m_folder);
    const bool fits = growth <= 0 || used + growth <= capacity;
    if (fits || !recorded)
        writeRecord(file, {m_plugId, fits ? used + growth : used, m_folder});
    return fits;
}

void MemoryUsage::changed(qint64 growth) const
{
    const platform::FileDescriptor file = openLocked(m_record, false);
    if (!file)
        return;
    if (const auto recorded = recordedUse(file, m_folder, m_plugId))
        writeRecord(file, {m_plugId, *recorded + growth, m_folder});
}

} // namespace virtualphone
