#pragma once

// The jobs that copy and delete files. Each fails when its device is null or not connected.

#include "flickwell/core/tasks/taskjob.h"
#include "phone/phonepath.h"

#include <QDateTime>

#include <optional>

namespace flickwell {

class DeviceInfo;
class FileWorker;

/// A phone whose memories are still being read when the job is made gives its folders once that
/// reading has ended, on the job's own thread.
class CCopy2PhoneJob : public CTaskJob
{
public:
    /// `device` outlives the job: the dispatcher keeps every phone until the queue is gone.
    CCopy2PhoneJob(const FileItem& record, DeviceInfo* device);

    void applyTo(FileItem& record) const override;

private:
    Outcome Perform(std::stop_token stop) override;
    void takeMemories();

    QString m_serial;
    QString m_pcFile;
    DeviceInfo* m_device = nullptr;
    std::optional<int> m_profileMemory;
    QStringList m_memoryFolders;
    int m_memoryIndex = 0;
    QString m_phoneFolder;
};

/// A file on the PC as it is at one moment, so that a later look tells whether it was replaced.
struct PcFileStamp
{
    static PcFileStamp of(const QString& path);
    bool operator==(const PcFileStamp&) const = default;

    bool exists = false;
    qint64 size = 0;
    /// Renewed by every replacement of the file, which no copy can set back.
    QDateTime changed;
    QDateTime modified;
};

/// Copies into My collection, with a second try after a failure. The copy arrives in a folder of
/// its own and is then put in place: over `replaceable` when that file is still as the user agreed
/// to lose it, and otherwise under a name that no file has, so that no video is lost to another
/// of the same name.
class CCopy2PCJob : public CTaskJob
{
public:
    CCopy2PCJob(const FileItem& record, const DeviceInfo* device, const PcFileStamp& replaceable);

    /// Where the record's phone file goes when no other file is in the way.
    static QString wantedPath(const FileItem& record);

    void applyTo(FileItem& record) const override;

private:
    Outcome Perform(std::stop_token stop) override;
    bool fetchInto(FileWorker& worker, const QString& folder, bool report);
    bool putInPlace(const QString& stagingFolder);

    QString m_serial;
    phone::PhonePath m_file;
    bool m_listedByPhone;
    QString m_pcFolder;
    PcFileStamp m_replaceable;
    QString m_placed;
};

class CDeleteFileFromPhoneJob : public CTaskJob
{
public:
    CDeleteFileFromPhoneJob(const FileItem& record, const DeviceInfo* device);

    void applyTo(FileItem& record) const override;

private:
    Outcome Perform(std::stop_token stop) override;

    QString m_serial;
    phone::PhonePath m_file;
    bool m_listedByPhone;
};

/// A file that is gone already counts as deleted.
class CDeleteFileFromPCJob : public CTaskJob
{
public:
    explicit CDeleteFileFromPCJob(const FileItem& record);

    void applyTo(FileItem& record) const override;

private:
    Outcome Perform(std::stop_token stop) override;

    QString m_file;
};

} // namespace flickwell
