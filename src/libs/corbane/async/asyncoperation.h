#pragma once

#include "platform/export.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

class CAsyncManager;

/// A unit of work that a `CAsyncManager` runs on a thread of its own and deletes afterwards.
///
/// A subclass supplies `run`, polls `isCancelled` between items and reports through signals.
/// An operation that hangs after its cancel is abandoned: it loses its connections and may outlive
/// both its manager and whoever started it. So `run` must use only what the operation itself owns,
/// its own initialisation of the phone libraries included.
class KAVREL_EXPORT CAsyncOperation : public QThread
{
    Q_OBJECT

public:
    /// `dependency` names an operation that must be gone before this one starts; 0 for none.
    explicit CAsyncOperation(CAsyncManager* manager, int dependency = 0);
    ~CAsyncOperation() override;

    int getOperationID() const { return m_operationId; }
    int getDependency() const { return m_dependency; }
    /// The manager's queue for `getResourceName`, which is asked only once; -1 without a manager.
    int getResourceID();

    /// Operations with the same resource name never run at the same time.
    virtual QString getResourceName();
    /// Callable from any thread. An override calls this first, then wakes whatever `run` waits on.
    virtual void cancel();
    /// Non-zero for an operation that the user started.
    virtual int isUserOperation();

    bool isCancelled() const;
    /// Milliseconds since the last `cancel`.
    int getCancelledTime() const;

public slots:
    /// Called once, in the manager's thread, when the manager lets go of a cancelled operation.
    virtual void onCancelled();

signals:
    void progress(int iOperationID, int iProgress);
    /// Asks a receiver to show a message box and to put the answer into `*retVal`.
    void message(QString strTitle, QString strText, int iButtons, int iDefaultButton,
                 QString strCheckboxMsg, int iMsgType, int* retVal, CAsyncOperation* pOperation);
    /// Emitted exactly once: when the operation is deleted or abandoned, whether it ran or not.
    void operationFinished(int iOperationID);

private:
    friend class CAsyncManager;

    /// Reports the end now, falls silent, and deletes the operation once its thread has ended.
    void abandon();

    int m_resourceId = -1;
    const int m_operationId;
    const int m_dependency;
    mutable QMutex m_lock;
    bool m_cancelled = false;
    QElapsedTimer m_cancelClock;
    CAsyncManager* m_manager;
    bool m_abandoned = false;
};
