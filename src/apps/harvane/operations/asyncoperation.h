#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <functional>

namespace harvane {

class QellAsyncManager;

/// One piece of long phone work on a thread of its own: a conversion, a copy, an installation or
/// the summary of a drop. The manager queues it under its resource name, starts it, and deletes
/// it once its thread has ended.
class QellAsyncOperation : public QThread
{
    Q_OBJECT

public:
    /// What an operation does.
    enum Kind { Summary = 0, CopyToPhone = 1, Convert = 2, InstallApplication = 3 };

    /// Takes the manager's next id; without a manager the id is 0. A dependency of 0 or less is
    /// none.
    QellAsyncOperation(QellAsyncManager* manager, int dependency);
    ~QellAsyncOperation() override;

    int operationId() const { return m_id; }
    int kind() const { return m_kind; }
    int dependency() const { return m_dependency; }
    QString resourceName() const { return m_resourceName; }
    int resourceIndex() const { return m_resourceIndex; }
    void setResourceIndex(int index) { m_resourceIndex = index; }

    /// Marks the operation cancelled; `run` notices it at its checkpoints, and a question on
    /// screen stays until it is answered. Does not follow dependencies; the manager's cancel(id)
    /// does.
    virtual void cancel();
    bool isCancelled() const;
    /// Milliseconds since the cancel; 0 before it.
    int cancelElapsed() const;
    /// The manager calls it, on its own thread, for a cancelled operation that it reaps or drops.
    virtual void onCancelled();

    /// The manager is going: every wait of the operation ends at once, and questions are answered
    /// 0 without being asked.
    virtual void release();
    bool isReleased() const;
    /// The manager lets go of an operation whose thread it leaves to end by itself: from then on
    /// the operation reaches no manager.
    void detachFromManager();

signals:
    void Sig_operationFinished(int iOperationID);
    void Sig_operationCancelled(int iOperationID);
    void Sig_progress(int iOperationID, int iProgress);
    /// A message or question for the user. The receiver answers through `retVal` and wakes the
    /// operation with answer(), only while the manager still holds the operation.
    void Sig_message(const QString& strText, int iButtons, int* retVal,
                     harvane::QellAsyncOperation* operation);
    void Sig_operationSuccess(int iOperationID);
    void Sig_operationFailed(int iOperationID);
    void Sig_fileSent(QString path);

public:
    /// The receiver of Sig_message: stores the pressed button's flag and wakes the operation.
    void answer(int* retVal, int button);

protected:
    /// Asks the user and waits for the answer: the flag of the button pressed (1 OK, 4 Yes,
    /// 8 No, 0x10 Yes to all, 0x20 No to all), or 0 once the manager has let go of the
    /// operation.
    int message(const QString& text, int buttons);
    /// Cancels this operation and its chain in the manager, on the manager's thread.
    void cancelChain();
    /// Runs `call` with the manager on the manager's thread, while there is one.
    void withManager(std::function<void(QellAsyncManager*)> call);

    QString m_resourceName;
    int m_kind = Summary;

private:
    QellAsyncManager* m_manager;
    int m_resourceIndex = -1;
    const int m_id;
    const int m_dependency;
    mutable QMutex m_stateMutex;
    bool m_cancelled = false;
    bool m_released = false;
    QElapsedTimer m_cancelTime;
    QMutex m_messageMutex;
    QWaitCondition m_messageWait;
    bool m_answered = false;
};

} // namespace harvane
