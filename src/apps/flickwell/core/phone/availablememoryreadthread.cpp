/*
 * Runs one blocking memory reading of its device on a separate thread and reports by signal;
 * destroying it first detaches the device, then blocks until run() has returned.
 */
#include "flickwell/core/phone/availablememoryreadthread.h"

#include "flickwell/core/phone/deviceinfo.h"

namespace flickwell {

CAvailableMemoryReadThread::CAvailableMemoryReadThread(DeviceInfo* device)
    : QThread(device)
    , m_device(device)
{}

CAvailableMemoryReadThread::~CAvailableMemoryReadThread()
{
    disconnect(this, &CAvailableMemoryReadThread::sig_FinishedReadingMemory, m_device, nullptr);
    wait();
}

void CAvailableMemoryReadThread::run()
{
    emit sig_FinishedReadingMemory(m_device->readMemoryList());
}

} // namespace flickwell
