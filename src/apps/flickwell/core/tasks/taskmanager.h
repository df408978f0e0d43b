#pragma once

#include "flickwell/core/tasks/taskitem.h"

#include <QSet>

namespace flickwell {

/// The queue of conversions, copies and deletions: one conversion and one copy at a time, deletions
/// at once. It and all its signals belong to the GUI thread. Destroying it stops what runs; do that
/// before destroying the PhoneDispatcher.
class CTaskManager : public QObject
{
    Q_OBJECT

public:
    explicit CTaskManager(QObject* parent = nullptr);
    ~CTaskManager() override;

    /// Queues a task for each of `items` and points the record at it. `shown` are the records of
    /// the Transfers view. Returns how many were skipped because they are under way there.
    int AddTasks(const QList<FileItem*>& items, const QList<FileItem*>& shown, TaskKind kind,
                 DeviceInfo* device);
    /// Pending tasks take the order of these records, behind all other tasks.
    void UpdateTaskOrder(const QList<FileItem*>& order);
    void CancelTasks(const QList<CTaskItem*>& tasks);
    /// Stops the tasks, waits for them, and deletes them from the event loop.
    void RemoveTasks(const QList<CTaskItem*>& tasks);

    /// The conversions and copies that wait or run.
    int GetOngoingTransfersCount() const;
    bool IsTaskEnded(const CTaskItem* task) const { return hasEnded(task->state()); }
    bool AllTasksEnded() const;
    /// The tasks that are not retired yet.
    qsizetype taskCount() const { return m_tasks.size(); }

    /// Lets the queue look at its tasks again, from the event loop.
    void NotifyTaskChanged();

signals:
    // For the views, which connectTaskQueue() connects.
    /// Before the task's first report.
    void taskCreated(flickwell::CTaskItem* task);
    void protectedFileRefused(const QString& fileName);
    /// Once for all the tasks that lost one phone.
    void transfersInterrupted();
    /// The player may hold a file that could not be deleted. It is tried again after this signal.
    void playerStopRequested();

    // For the main window.
    void NewTaskAdded();
    void taskFinished();
    void SetStatusFailedSignal();
    void Copy2PhoneDisconnectedSignal();

    // For the task progress bar.
    void conversionStarted(const QString& path, const QUuid& id, bool thenCopy);
    void conversionProgress(int percent);
    void conversionEnded(const QUuid& id, bool stopped);
    void copyStarted(const QString& fileName, const QUuid& id);
    void copyProgress(int percent);
    /// Also for a task that ends while it waits between its conversion and its copy.
    void copyEnded(const QUuid& id);

private:
    friend class CTaskItem;

    void enqueue(FileItem& item, TaskKind kind, DeviceInfo* device);
    void schedule();
    void retireEndedTasks();
    void startPendingSteps();
    void reportInterruption(const QString& serial);
    void Copy2PhoneDisconnected();

    /// In the order in which they are served. A retired task stays a child while a row may show it.
    QList<CTaskItem*> m_tasks;
    QSet<QString> m_interruptedPhones;
    bool m_schedulePending = false;
};

} // namespace flickwell
