#include "harvane/operations/asyncoperation.h"

#include "harvane/operations/asyncmanager.h"

namespace harvane {

QellAsyncOperation::QellAsyncOperation(QellAsyncManager* manager, int dependency)
    : m_manager(manager)
    , m_id(manager ? manager->takeNextId() : 0)
    , m_dependency(dependency)
{}

QellAsyncOperation::~QellAsyncOperation()
{
    QMutexLocker locker(&m_stateMutex);
    m_manager = nullptr;
}

void QellAsyncOperation::cancel()
{
    QMutexLocker locker(&m_stateMutex);
    if (!m_cancelled)
        m_cancelTime.start();
    m_cancelled = true;
}

bool QellAsyncOperation::isCancelled() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_cancelled;
}

int QellAsyncOperation::cancelElapsed() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_cancelTime.isValid() ? int(m_cancelTime.elapsed()) : 0;
}

void QellAsyncOperation::onCancelled() {}

void QellAsyncOperation::release()
{
    {
        QMutexLocker locker(&m_stateMutex);
        m_released = true;
    }
    QMutexLocker locker(&m_messageMutex);
    m_answered = true;
    m_messageWait.wakeAll();
}

bool QellAsyncOperation::isReleased() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_released;
}

void QellAsyncOperation::detachFromManager()
{
    QMutexLocker locker(&m_stateMutex);
    m_manager = nullptr;
}

int QellAsyncOperation::message(const QString& text, int buttons)
{
    QMutexLocker locker(&m_messageMutex);
    int answer = 0;
    if (isReleased())
        return answer;
    m_answered = false;
    emit Sig_message(text, buttons, &answer, this);
    while (!m_answered)
        m_messageWait.wait(&m_messageMutex);
    return isReleased() ? 0 : answer;
}

void QellAsyncOperation::answer(int* retVal, int button)
{
    QMutexLocker locker(&m_messageMutex);
    if (m_answered)
        return;
    if (retVal)
        *retVal = button;
    m_answered = true;
    m_messageWait.wakeOne();
}

void QellAsyncOperation::withManager(std::function<void(QellAsyncManager*)> call)
{
    QMutexLocker locker(&m_stateMutex);
    if (!m_manager)
        return;
    QellAsyncManager* manager = m_manager;
    QMetaObject::invokeMethod(
        manager, [manager, call = std::move(call)] { call(manager); }, Qt::QueuedConnection);
}

void QellAsyncOperation::cancelChain()
{
    const int id = m_id;
    withManager([id](QellAsyncManager* manager) { manager->cancel(id); });
}

} // namespace harvane
