#pragma once

#include "platform/export.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTimer>

class CAsyncOperation;

/// Runs operations on worker threads, oldest first and one at a time for each resource.
///
/// Used from its owner's thread only. Receivers of `operationFinished` may call back into the
/// manager, or delete it.
class KAVREL_EXPORT CAsyncManager : public QObject
{
    Q_OBJECT

public:
    /// A thread that runs on for longer than this after its cancel is abandoned.
    static constexpr int kCancelGraceMs = 3000;
    /// How long the manager's deletion waits, all threads together, for its cancelled operations;
    /// those still running then are abandoned.
    static constexpr int kDeletionWaitMs = 500;

    CAsyncManager();
    /// Cancels every operation and waits for the running ones until `kDeletionWaitMs` has passed,
    /// without serving events: a worker that waits for this thread is abandoned. Owners whose
    /// workers call them end through `endOperations` first.
    ~CAsyncManager() override;

    int createOperationID();
    int createResourceID(const QString& name);

    /// Takes over an operation that was made for this manager and returns its id; 0 for null.
    /// It starts in the next scheduling step, so callers follow this with `scheduleThreads`.
    int addOperation(CAsyncOperation* op);
    /// Lets go of the operations that have ended and starts those whose turn has come.
    void scheduleThreads();

    /// Cancels the operation, those it depends on, and the chain of its first dependents.
    void cancel(int id);
    void cancelAll();

    /// Null once the operation has been deleted or abandoned.
    CAsyncOperation* getOperation(int id) const;
    int getOperationCount() const;
    bool hasUserOperations() const;

    /// Cancels every operation, those added later included, and returns at once. `operationsEnded`
    /// follows, never from within this call, once the last has been deleted or abandoned; until
    /// then the caller's thread goes on serving events, so workers that wait for it can end.
    void endOperations();

signals:
    /// The end that `endOperations` asked for has come: no operation is left.
    void operationsEnded();

public slots:
    void onScheduleTimer();

private:
    struct Resource
    {
        QList<int> waiting;
        int running = 0;
    };

    /// The thread's end has come through this thread's event queue, behind every signal that
    /// the thread queued before it.
    void threadEnded(int id);
    bool reapOne();
    bool advanceOne();
    bool advanceQueue(Resource& resource);
    CAsyncOperation* release(int id);
    void deleteOperation(int id);
    CAsyncOperation* firstDependent(int id) const;
    void reportEnd();
    /// Lets go of every operation: those that end before the deadline are deleted, the others
    /// abandoned.
    void endWhileDying(QDeadlineTimer deadline);

    QTimer m_scheduleTimer;
    QList<Resource> m_resources;
    QMap<int, CAsyncOperation*> m_operations;
    /// Operations whose thread has ended and whose queued signals have all been delivered: only
    /// these are deleted, since the signals that their destructor emits arrive at once.
    QSet<int> m_endedThreads;
    QMap<QString, int> m_resourceIds;
    int m_nextOperationId = 1;
    bool m_ending = false;
};
