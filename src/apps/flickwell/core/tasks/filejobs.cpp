#include "flickwell/core/tasks/filejobs.h"

#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/phone/fileworker.h"
#include "flickwell/core/tasks/scopetrace.h"

#include "platform/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>

using phone::PhonePath;

namespace flickwell {
namespace {

/// Empty for a phone that cannot be used.
QString serialOf(const DeviceInfo* device)
{
    return device && device->isConnected() ? device->serial() : QString();
}

void relayProgress(FileWorker& worker, CTaskJob* job)
{
    QObject::connect(&worker, &FileWorker::sig_CopyProgressChanged, job, &CTaskJob::progressChanged,
                     Qt::DirectConnection);
}

CTaskJob::Outcome doneIf(bool succeeded)
{
    return succeeded ? CTaskJob::Outcome::Done : CTaskJob::Outcome::Failed;
}

} // namespace

CCopy2PhoneJob::CCopy2PhoneJob(const FileItem& record, DeviceInfo* device)
    : m_serial(serialOf(device))
    , m_pcFile(record.pc.path)
    , m_device(device)
{
    if (m_serial.isEmpty())
        return;

    // The task's own phone decides; the user may have selected another since it was queued.
    if (const auto profile = readPhoneProfile(m_serial))
        m_profileMemory = profile->memory;
    if (device->knowsMemories())
        takeMemories();
}

void CCopy2PhoneJob::takeMemories()
{
    m_memoryIndex = m_profileMemory.value_or(m_device->memoryIndex());
    m_memoryFolders = m_device->memoryFolders();
}

CTaskJob::Outcome CCopy2PhoneJob::Perform(std::stop_token stop)
{
    const ScopeTrace trace("CCopy2PhoneJob::Perform", /*showThread=*/true);
    // Runs on the thread that terminates the job.
    const std::stop_callback traceTermination(
        stop, [] { qCDebug(taskTrace) << "CCopy2PhoneJob::Terminate()"; });
    if (m_serial.isEmpty())
        return Outcome::NoPhone;
    if (m_memoryFolders.isEmpty()) {
        // Waits for the reading under way, or makes one when none has told the memories.
        m_device->memoryList(/*reread=*/false, stop);
        takeMemories();
    }
    if (stop.stop_requested())
        return Outcome::Failed;

    m_phoneFolder = videoFolderOf(m_serial, m_memoryFolders, m_memoryIndex);
    if (m_phoneFolder.isEmpty())
        return Outcome::NoPhone;

    FileWorker worker(m_serial, std::move(stop));
    relayProgress(worker, this);
    if (worker.CopyToPhone(m_pcFile, PhonePath(m_phoneFolder)))
        return Outcome::Done;
    return phone::isPhoneGone(worker.lastResult()) ? Outcome::PhoneLost : Outcome::Failed;
}

void CCopy2PhoneJob::applyTo(FileItem& record) const
{
    PC copied = record.pc;
    copied.setFromFile(m_pcFile);
    record.phone.copyFrom(copied, m_phoneFolder);
    record.phone.exists = true;
    record.phone.outputPath = record.phone.path;
}

PcFileStamp PcFileStamp::of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {.exists = true,
            .size = info.size(),
            .changed = info.metadataChangeTime(),
            .modified = info.lastModified()};
}

CCopy2PCJob::CCopy2PCJob(const FileItem& record, const DeviceInfo* device,
                         const PcFileStamp& replaceable)
    : m_serial(serialOf(device))
    , m_file(record.phone.path)
    , m_listedByPhone(record.phone.exists)
    , m_pcFolder(FileManager::myCollectionFolder())
    , m_replaceable(replaceable)
{}

QString CCopy2PCJob::wantedPath(const FileItem& record)
{
    const PhonePath file(record.phone.path);
    return FileManager::myCollectionFolder() + '/' + platform::safeFileName(file.name());
}

CTaskJob::Outcome CCopy2PCJob::Perform(std::stop_token stop)
{
    if (m_serial.isEmpty())
        return Outcome::Failed;

    QDir().mkpath(m_pcFolder);
    const QTemporaryDir staging(m_pcFolder + "/.fetching-XXXXXX");
    if (!staging.isValid())
        return Outcome::Failed;

    FileWorker worker(m_serial, stop);
    relayProgress(worker, this);
    if (fetchInto(worker, staging.path(), /*report=*/false))
        return doneIf(putInPlace(staging.path()));
    if (stop.stop_requested())
        return Outcome::Failed;

    // A name that the phone never listed may still carry the suffix of a conversion's source.
    if (!m_listedByPhone)
        m_file = m_file.parent() / QString(m_file.name().section('.', 0, -2) + ".mp4");
    return doneIf(fetchInto(worker, staging.path(), /*report=*/true) && putInPlace(staging.path()));
}

bool CCopy2PCJob::fetchInto(FileWorker& worker, const QString& folder, bool report)
{
    return worker.CopyToPC(m_file, folder, phone::Overwrite::No,
                           report ? FileWorker::Report::Shown : FileWorker::Report::Silent);
}

bool CCopy2PCJob::putInPlace(const QString& stagingFolder)
{
    const QFileInfoList staged = QDir(stagingFolder).entryInfoList(QDir::Files | QDir::Hidden);
    if (staged.size() != 1)
        return false;

    const QString source = staged.first().filePath();
    const QString wanted = m_pcFolder + '/' + platform::safeFileName(m_file.name());
    if (m_replaceable.exists && PcFileStamp::of(wanted) == m_replaceable) {
        // Replaces the file in one step, so that it is never missing.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(source).toStdString(),
                                QFile::encodeName(wanted).toStdString(), error);
        m_placed = wanted;
        return !error;
    }

    // Another may take the free name first; the rename never replaces a file.
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        m_placed = FileManager::uniqueFilePath(wanted);
        if (QFile::rename(source, m_placed))
            return true;
    }
    return false;
}

void CCopy2PCJob::applyTo(FileItem& record) const
{
    record.phone.path = m_file.toString();
    record.phone.suffix = m_file.suffix();
    record.phone.exists = true;
    record.pc.copyFrom(record.phone, m_pcFolder);
    if (record.pc.path != m_placed)
        record.pc.setFromFile(m_placed);
}

CDeleteFileFromPhoneJob::CDeleteFileFromPhoneJob(const FileItem& record, const DeviceInfo* device)
    : m_serial(serialOf(device))
    , m_file(record.phone.path)
    , m_listedByPhone(record.phone.exists)
{}

CTaskJob::Outcome CDeleteFileFromPhoneJob::Perform(std::stop_token stop)
{
    const bool deleted = !m_serial.isEmpty() && !m_file.isRoot()
                         && FileWorker(m_serial, std::move(stop)).DeleteFromPhone(m_file);
    return doneIf(deleted || !m_listedByPhone);
}

void CDeleteFileFromPhoneJob::applyTo(FileItem& record) const
{
    record.phone.exists = false;
}

CDeleteFileFromPCJob::CDeleteFileFromPCJob(const FileItem& record)
    : m_file(record.pc.path)
{}

CTaskJob::Outcome CDeleteFileFromPCJob::Perform(std::stop_token)
{
    return doneIf(!QFileInfo::exists(m_file) || QFile::remove(m_file));
}

void CDeleteFileFromPCJob::applyTo(FileItem& record) const
{
    record.pc.exists = false;
}

} // namespace flickwell
