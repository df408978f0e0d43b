#pragma once

#include <QThread>

namespace flickwell {

class DeviceInfo;

/// Reads the memories of one phone off the GUI thread. The device is its parent and waits for it
/// before it goes.
class CAvailableMemoryReadThread : public QThread
{
    Q_OBJECT

public:
    explicit CAvailableMemoryReadThread(DeviceInfo* device);
    ~CAvailableMemoryReadThread() override;

signals:
    /// Whether the phone answered; its memory list is then the new one.
    void sig_FinishedReadingMemory(bool status);

protected:
    void run() override;

private:
    DeviceInfo* const m_device;
};

} // namespace flickwell
