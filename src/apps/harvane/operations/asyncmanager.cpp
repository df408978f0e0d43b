#include "harvane/operations/asyncmanager.h"

#include "harvane/operations/asyncoperation.h"

#include "platform/abandonedthread.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace harvane {
namespace {

/// How long the manager's end lets its cancelled operations run before it leaves those still
/// running to end by themselves: they are then waiting for a slow phone.
constexpr int kDyingEndDelay = 200;

} // namespace

QellAsyncManager::QellAsyncManager() = default;

/// Nothing of the launcher is delivered from here on: what the operations queued for their
/// receivers goes with those receivers.
QellAsyncManager::~QellAsyncManager()
{
    cancelAll();
    for (QellAsyncOperation* op : std::as_const(m_operations))
        op->release();
    const QDeadlineTimer deadline(kDyingEndDelay);
    const QList<QellAsyncOperation*> operations = m_operations.values();
    for (QellAsyncOperation* op : operations)
        endWhileDying(op, deadline);
}

/// A queued operation never started and ends at once; a running one is waited for until the
/// deadline and then let go.
void QellAsyncManager::endWhileDying(QellAsyncOperation* op, QDeadlineTimer deadline)
{
    const bool ended = op->wait(deadline);
    remove(op);
    op->onCancelled();
    if (ended)
        delete op;
    else
        abandon(op);
}

int QellAsyncManager::addOperation(QellAsyncOperation* op)
{
    if (!op || op->operationId() == 0)
        return 0;
    if (op->resourceIndex() == -1)
        op->setResourceIndex(resolveResource(op->resourceName()));
    m_waiting[op->resourceIndex()].append(op->operationId());
    m_operations.insert(op->operationId(), op);
    return op->operationId();
}

int QellAsyncManager::resolveResource(const QString& name)
{
    if (const auto known = m_resources.constFind(name); known != m_resources.cend())
        return *known;
    const int index = int(m_running.size());
    m_resources.insert(name, index);
    m_running.append(QVector<int>(m_slotCount, 0));
    m_waiting.append(QList<int>());
    return index;
}

/// The operation may be gone already, so only its address is compared.
bool QellAsyncManager::holds(const QellAsyncOperation* op) const
{
    return op && std::ranges::find(m_operations, op) != m_operations.cend();
}

void QellAsyncManager::scheduleThreads()
{
    reapSlots();
    startWaiting();
}

/// Deletes the operations whose ends have arrived, and lets go of cancelled ones that keep
/// running past the limit.
void QellAsyncManager::reapSlots()
{
    for (QVector<int>& resourceSlots : m_running) {
        for (int& id : resourceSlots) {
            QellAsyncOperation* op = id ? getOperation(id) : nullptr;
            if (!op)
                continue;
            if (m_finishedOperations.contains(id)) {
                id = 0;
                if (op->isCancelled())
                    op->onCancelled();
                remove(op);
                delete op;
            } else if (op->isCancelled() && op->cancelElapsed() > kForcedEndDelay
                       && !op->isFinished()) {
                id = 0;
                op->onCancelled();
                remove(op);
                abandon(op);
            }
        }
    }
}

void QellAsyncManager::startWaiting()
{
    for (int resource = 0; resource < m_running.size(); ++resource) {
        for (int slot = 0; slot < m_running[resource].size(); ++slot) {
            if (m_running[resource][slot] == 0)
                startFirstReady(resource, slot);
        }
    }
}

/// Walks the resource's queue from its front: drops what is gone or cancelled, skips what waits
/// for another operation, and starts the first that may run.
bool QellAsyncManager::startFirstReady(int resource, int slot)
{
    QList<int>& queue = m_waiting[resource];
    for (qsizetype position = 0; position < queue.size();) {
        QellAsyncOperation* op = getOperation(queue[position]);
        if (!op) {
            queue.removeAt(position);
            continue;
        }
        if (op->isCancelled()) {
            queue.removeAt(position);
            op->onCancelled();
            remove(op);
            delete op;
            continue;
        }
        if (op->dependency() > 0 && getOperation(op->dependency())) {
            ++position;
            continue;
        }
        queue.removeAt(position);
        m_running[resource][slot] = op->operationId();
        connect(op, &QellAsyncOperation::Sig_operationFinished, this,
                &QellAsyncManager::operationFinished, Qt::UniqueConnection);
        op->start(QThread::InheritPriority);
        return true;
    }
    return false;
}

void QellAsyncManager::remove(QellAsyncOperation* op)
{
    m_operations.remove(op->operationId());
    m_finishedOperations.remove(op->operationId());
}

/// The operation is waiting for a phone that does not answer: it is cut off from the launcher
/// and deleted once it ends.
void QellAsyncManager::abandon(QellAsyncOperation* op)
{
    op->release();
    op->detachFromManager();
    op->disconnect();
    platform::abandonThread(op);
}

void QellAsyncManager::cancel(int id)
{
    QellAsyncOperation* op = getOperation(id);
    if (!op)
        return;
    op->cancel();
    for (QellAsyncOperation* up = op; up->dependency() > 0;) {
        up = getOperation(up->dependency());
        if (!up)
            break;
        up->cancel();
    }
    if (id == 0)
        return;
    for (int current = id;;) {
        QellAsyncOperation* dependant = nullptr;
        for (QellAsyncOperation* candidate : std::as_const(m_operations)) {
            if (candidate->dependency() == current) {
                dependant = candidate;
                break;
            }
        }
        if (!dependant)
            break;
        dependant->cancel();
        current = dependant->operationId();
    }
}

void QellAsyncManager::cancelAll()
{
    for (QellAsyncOperation* op : std::as_const(m_operations))
        op->cancel();
}

void QellAsyncManager::operationFinished(int id)
{
    if (QellAsyncOperation* op = getOperation(id)) {
        op->wait();
        m_finishedOperations.insert(id);
    }
    scheduleThreads();
}

} // namespace harvane
