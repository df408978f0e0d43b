#pragma once

// The jobs that copy and delete files. Each fails when its device is null or not connected.

#include "flickwell/core/tasks/taskjob.h"
#include "phone/phonepath.h"

namespace flickwell {

class DeviceInfo;

class CCopy2PhoneJob : public CTaskJob
{
public:
    CCopy2PhoneJob(const FileItem& record, const DeviceInfo* device);

    void applyTo(FileItem& record) const override;

private:
    Outcome Perform(std::stop_token stop) override;

    QString m_serial;
    QString m_pcFile;
    QStringList m_memoryFolders;
    int m_memoryIndex = 0;
    QString m_phoneFolder;
};

/// Copies into My collection, with a second try after a failure.
class CCopy2PCJob : public CTaskJob
{
public:
    CCopy2PCJob(const FileItem& record, const DeviceInfo* device);

    void applyTo(FileItem& record) const override;

private:
    Outcome Perform(std::stop_token stop) override;

    QString m_serial;
    phone::PhonePath m_file;
    bool m_listedByPhone;
    QString m_pcFolder;
    bool m_overwrite;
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
