#include "corbane/async/asyncoperation.h"

#include "corbane/async/asyncmanager.h"
#include "platform/abandonedthread.h"

CAsyncOperation::CAsyncOperation(CAsyncManager* manager, int dependency)
    : m_operationId(manager ? manager->createOperationID() : 0)
    , m_dependency(dependency)
    , m_manager(manager)
{}

CAsyncOperation::~CAsyncOperation()
{
    if (!m_abandoned)
        emit operationFinished(m_operationId);
}

int CAsyncOperation::getResourceID()
{
    if (m_resourceId < 0 && m_manager)
        m_resourceId = m_manager->createResourceID(getResourceName());
    return m_resourceId;
}

QString CAsyncOperation::getResourceName()
{
    return QStringLiteral("Default");
}

void CAsyncOperation::cancel()
{
    const QMutexLocker locker(&m_lock);
    m_cancelled = true;
    m_cancelClock.start();
}

int CAsyncOperation::isUserOperation()
{
    return 0;
}

bool CAsyncOperation::isCancelled() const
{
    const QMutexLocker locker(&m_lock);
    return m_cancelled;
}

int CAsyncOperation::getCancelledTime() const
{
    const QMutexLocker locker(&m_lock);
    return m_cancelled ? static_cast<int>(m_cancelClock.elapsed()) : 0;
}

void CAsyncOperation::onCancelled() {}

void CAsyncOperation::abandon()
{
    m_abandoned = true;
    m_manager = nullptr;
    emit operationFinished(m_operationId);
    disconnect();
    platform::abandonThread(this);
}
