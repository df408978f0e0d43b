#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

namespace harvane {

class QellAsyncOperation;

/// Holds the launcher's operations, queues them per resource and runs at most one of each
/// resource at a time. An operation waits while the one it depends on is held; a cancel follows
/// the chain of dependencies. The manager schedules only when asked: after additions and when an
/// operation ends. An operation that ran is deleted only once its Sig_operationFinished has come
/// through the event queue, behind every signal that its thread queued before, so that those
/// arrive before what the manager reports of it.
class QellAsyncManager : public QObject
{
    Q_OBJECT

public:
    QellAsyncManager();
    /// Cancels everything and returns once every operation is gone, without running the event
    /// loop. An operation still busy with the phone is left to end by itself.
    ~QellAsyncManager() override;

    /// Queues the operation and takes it over; 0 for null. Starts nothing: call scheduleThreads.
    int addOperation(QellAsyncOperation* op);
    void scheduleThreads();
    /// Cancels the operation and the chain of those it depends on and that depend on it.
    void cancel(int id);
    void cancelAll();
    QellAsyncOperation* getOperation(int id) const { return m_operations.value(id, nullptr); }
    /// Whether the manager holds this operation, compared by address only.
    bool holds(const QellAsyncOperation* op) const;
    int operationCount() const { return m_operations.size(); }

    /// Hands out the ids of the manager's operations.
    int takeNextId() { return m_nextId++; }

    /// How long a cancelled operation may go on running before it is left to end by itself.
    static constexpr int kForcedEndDelay = 3000;

private slots:
    /// The operation's run has ended, and the signals that it queued have been delivered.
    void operationFinished(int id);

private:
    int resolveResource(const QString& name);
    void reapSlots();
    void startWaiting();
    bool startFirstReady(int resource, int slot);
    void remove(QellAsyncOperation* op);
    void abandon(QellAsyncOperation* op);
    void endWhileDying(QellAsyncOperation* op, QDeadlineTimer deadline);

    QList<QList<int>> m_waiting;
    QList<QVector<int>> m_running;
    QMap<int, QellAsyncOperation*> m_operations;
    /// The operations whose end has arrived: only these are deleted when reaped.
    QSet<int> m_finishedOperations;
    QMap<QString, int> m_resources;
    int m_nextId = 1;
    int m_slotCount = 1;
};

} // namespace harvane
