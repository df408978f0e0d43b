#include "corbane/async/asyncmanager.h"

#include "corbane/async/asyncoperation.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kScheduleIntervalMs = 500;

} // namespace

CAsyncManager::CAsyncManager()
{
    connect(&m_scheduleTimer, &QTimer::timeout, this, &CAsyncManager::onScheduleTimer);
    m_scheduleTimer.start(kScheduleIntervalMs);
}

/// Nobody is told of an end that the manager's own deletion brings, and nothing that the threads
/// queued for the manager is delivered: it goes with the manager.
CAsyncManager::~CAsyncManager()
{
    m_ending = true; // An operation added by a receiver meanwhile never starts.
    try {
        cancelAll();
        endWhileDying(QDeadlineTimer(kDeletionWaitMs));
    } catch (...) {
        // An operation's own cancel code failed; there is nobody left to tell.
    }
}

void CAsyncManager::endWhileDying(QDeadlineTimer deadline)
{
    for (Resource& resource : m_resources)
        resource = Resource();
    // Deleting an operation runs foreign code, which may add another one.
    while (!m_operations.isEmpty()) {
        CAsyncOperation* op = release(m_operations.firstKey());
        // A thread that never started counts as ended.
        if (op->wait(deadline))
            delete op;
        else
            op->abandon();
    }
}

int CAsyncManager::createOperationID()
{
    return m_nextOperationId++;
}

int CAsyncManager::createResourceID(const QString& name)
{
    if (!m_resourceIds.contains(name)) {
        m_resourceIds.insert(name, static_cast<int>(m_resources.size()));
        m_resources.append(Resource());
    }
    return m_resourceIds.value(name);
}

int CAsyncManager::addOperation(CAsyncOperation* op)
{
    if (!op || op->m_manager != this)
        return 0;

    const int id = op->getOperationID();
    const int resource = op->getResourceID();
    m_resources[resource].waiting.append(id);
    m_operations.insert(id, op);
    if (m_ending)
        op->cancel();
    const auto ended = [this, id] { threadEnded(id); };
    connect(op, &QThread::finished, this, ended, Qt::QueuedConnection);
    return id;
}

void CAsyncManager::scheduleThreads()
{
    // Letting go of an operation runs foreign code, which may change the queues or delete this
    // manager. So each pass makes one change and the next one looks afresh.
    const QPointer<CAsyncManager> alive(this);
    bool changed = true;
    while (alive && changed)
        changed = reapOne() || advanceOne();
    if (alive)
        reportEnd();
}

void CAsyncManager::endOperations()
{
    m_ending = true;
    cancelAll();
    QTimer::singleShot(0, this, &CAsyncManager::scheduleThreads);
}

void CAsyncManager::reportEnd()
{
    if (m_ending && m_operations.isEmpty()) {
        m_ending = false;
        emit operationsEnded();
    }
}

void CAsyncManager::onScheduleTimer()
{
    scheduleThreads();
}

void CAsyncManager::threadEnded(int id)
{
    if (m_operations.contains(id))
        m_endedThreads.insert(id);
    scheduleThreads();
}

/// Frees one slot whose thread's end has arrived, or which hangs. False when there is none.
bool CAsyncManager::reapOne()
{
    for (Resource& resource : m_resources) {
        CAsyncOperation* op = getOperation(resource.running);
        if (!op)
            continue;
        if (m_endedThreads.contains(resource.running)) {
            deleteOperation(std::exchange(resource.running, 0));
            return true;
        }
        if (op->isCancelled() && op->getCancelledTime() > kCancelGraceMs) {
            release(std::exchange(resource.running, 0))->abandon();
            return true;
        }
    }
    return false;
}

/// Starts or drops one waiting operation of a free resource. False when there is none.
bool CAsyncManager::advanceOne()
{
    for (Resource& resource : m_resources) {
        if (resource.running == 0 && advanceQueue(resource))
            return true;
    }
    return false;
}

bool CAsyncManager::advanceQueue(Resource& resource)
{
    for (qsizetype position = 0; position < resource.waiting.size(); ++position) {
        CAsyncOperation* op = getOperation(resource.waiting.at(position));
        if (op->isCancelled()) {
            deleteOperation(resource.waiting.takeAt(position));
            return true;
        }
        if (!m_operations.contains(op->getDependency())) {
            resource.running = resource.waiting.takeAt(position);
            op->start();
            return true;
        }
    }
    return false;
}

/// Takes the operation out of the manager's care, telling it when it was cancelled.
CAsyncOperation* CAsyncManager::release(int id)
{
    CAsyncOperation* op = m_operations.take(id);
    m_endedThreads.remove(id);
    if (op->isCancelled())
        op->onCancelled();
    return op;
}

void CAsyncManager::deleteOperation(int id)
{
    CAsyncOperation* op = release(id);
    op->wait(); // A thread counts as finished slightly before it has left the object.
    delete op;
}

void CAsyncManager::cancel(int id)
{
    if (!getOperation(id))
        return;

    for (CAsyncOperation* op = getOperation(id); op; op = getOperation(op->getDependency()))
        op->cancel();
    for (CAsyncOperation* op = firstDependent(id); op; op = firstDependent(op->getOperationID()))
        op->cancel();
}

CAsyncOperation* CAsyncManager::firstDependent(int id) const
{
    // An operation can only depend on an older one.
    for (auto it = m_operations.upperBound(id); it != m_operations.end(); ++it) {
        if (it.value()->getDependency() == id)
            return it.value();
    }
    return nullptr;
}

void CAsyncManager::cancelAll()
{
    const QList<int> ids = m_operations.keys();
    for (const int id : ids) {
        if (CAsyncOperation* op = getOperation(id))
            op->cancel();
    }
}

CAsyncOperation* CAsyncManager::getOperation(int id) const
{
    return m_operations.value(id);
}

int CAsyncManager::getOperationCount() const
{
    return static_cast<int>(m_operations.size());
}

bool CAsyncManager::hasUserOperations() const
{
    return std::any_of(m_operations.begin(), m_operations.end(),
                       [](CAsyncOperation* op) { return op->isUserOperation() != 0; });
}
